#pragma once
// The two length-prefixed string forms of the stored formats (little-endian, no terminator):
// short: a 1-byte length (texts cut to 255 bytes); long: a 2-byte length (texts cut to 65,500 bytes).
// Each call returns the bytes written or read, length field included, or -1 when a transfer was short.

#include <cstdint>

#include "platform/rtl/types.h"

class File;
class TStream;

inline constexpr int Str8MaxLength = 255;
inline constexpr int Str16MaxLength = 65500;

int WriteStr8Stream(TStream& stream, const AnsiString& text);
int WriteStr16Stream(TStream& stream, const AnsiString& text);
// The text takes all n stored bytes, zero bytes included.
int ReadStr8Stream(TStream& stream, AnsiString& text);
int ReadStr16Stream(TStream& stream, AnsiString& text);

// Binary files written byte-wise (record size 1).
int WriteStr8File(File& file, const AnsiString& text);
int WriteStr16File(File& file, const AnsiString& text);

// Operating-system file handles. The text ends at its first zero byte; on -1 text is unchanged.
int ReadStr8Handle(int handle, AnsiString& text);
int ReadStr16Handle(int handle, AnsiString& text);
