#pragma once
// Fields of the plug-in cache file that the registries' blocks share: texts as a 32-bit length and
// that many bytes (the text up to its first zero byte, without a terminator), GUIDs as their 16
// bytes in memory order (all numbers little-endian).

#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

void WriteCacheText(TStream& Stream, const AnsiString& Text);
// EReadError for a negative length or one that runs past the end of the stream.
AnsiString ReadCacheText(TStream& Stream);
void WriteCacheGUID(TStream& Stream, const TGUID& GUID);
TGUID ReadCacheGUID(TStream& Stream);
// The 32-bit byte count and the bytes of a stored block (the graphic plug-ins' bitmaps).
void WriteCacheBytes(TStream& Stream, const AnsiString& Bytes);
AnsiString ReadCacheBytes(TStream& Stream);
