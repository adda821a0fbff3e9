#pragma once
// Pascal-style files: untyped files of fixed-size records (File) and text files (TextFile),
// with the runtime's I/O error codes. With I/O checks on (the default), a failing call raises
// EInOutError; inside a TIOCheckScope(false) it leaves the code for IOResult() instead.
//
// A text file reads through its own buffer; the bytes read ahead and not yet consumed are
// open to inspection (BufPtr()[BufPos() .. BufEnd()-1]) without consuming anything.
// Lines end at CR LF, LF or a lone CR; Writeln ends lines with CR LF.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/bufferedfile.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

// File states, as the runtime's file records keep them.
constexpr int fmClosed = 0xD7B0;
constexpr int fmInput = 0xD7B1;
constexpr int fmOutput = 0xD7B2;
constexpr int fmInOut = 0xD7B3;

// Access mode with which Reset opens untyped files: 0 read, 1 write, 2 read and write.
extern int FileMode;

// ---- I/O result mode ----

// The pending I/O error code of this thread, cleared by the call (0 when none).
int IOResult();
// The pending code without clearing it.
int InOutRes();
bool IOChecks();
// Switches I/O checks for this thread while in scope (false: codes go to IOResult).
class TIOCheckScope {
 public:
  explicit TIOCheckScope(bool enabled);
  ~TIOCheckScope();
  TIOCheckScope(const TIOCheckScope&) = delete;
  TIOCheckScope& operator=(const TIOCheckScope&) = delete;

 private:
  bool FSaved;
};
// Reports an I/O error code as the file routines do: raised with checks on, kept otherwise.
void InOutError(int code);
// The message of an I/O error code ("File not found", "I/O error 103", ...).
AnsiString InOutErrorMessage(int code);

// ---- untyped files ----

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();
  const AnsiString& Name() const { return FName; }
  int Mode() const { return FMode; }
  int32_t RecSize() const { return FRecSize; }

 private:
  friend struct PascalFileAccess;
  AnsiString FName;
  int FMode = fmClosed;
  int32_t FRecSize = 128;
  std::unique_ptr<BufferedFile> FFile;
};

void AssignFile(File& f, const AnsiString& fileName);
void Reset(File& f, int32_t recSize = 128);
void Rewrite(File& f, int32_t recSize = 128);
// count records; without a result, fewer whole records is error 100 (read) or 101 (write).
void BlockRead(File& f, void* buffer, int64_t count);
void BlockRead(File& f, void* buffer, int64_t count, int32_t& result);
void BlockWrite(File& f, const void* buffer, int64_t count);
void BlockWrite(File& f, const void* buffer, int64_t count, int32_t& result);
void Seek(File& f, int64_t recordIndex);
int64_t FilePos(File& f);   // in records
int64_t FileSize(File& f);  // in whole records
bool Eof(File& f);
void Truncate(File& f);  // at the current position
void CloseFile(File& f);
void Erase(File& f);
void Rename(File& f, const AnsiString& newName);

// ---- text files ----

class TextFile {
 public:
  static constexpr int32_t kDefaultBufSize = 4096;

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();
  const AnsiString& Name() const { return FName; }
  int Mode() const { return FMode; }

  // The buffer: for reading, bytes BufPos() .. BufEnd()-1 are read ahead and not yet consumed.
  const char* BufPtr() const { return FBuf.data(); }
  int32_t BufPos() const { return FBufPos; }
  int32_t BufEnd() const { return FBufEnd; }
  int32_t BufSize() const { return static_cast<int32_t>(FBuf.size()); }
  void SetBufPos(int32_t pos) { FBufPos = pos < 0 ? 0 : (pos > FBufEnd ? FBufEnd : pos); }
  std::string_view Ahead() const {
    return {FBuf.data() + FBufPos, static_cast<std::size_t>(FBufEnd - FBufPos)};
  }

 private:
  friend struct PascalFileAccess;
  AnsiString FName;
  int FMode = fmClosed;
  int FFd = -1;
  AnsiString* FText = nullptr;  // an in-memory file (AssignText), not owned
  std::size_t FTextPos = 0;
  std::vector<char> FBuf = std::vector<char>(kDefaultBufSize);
  int32_t FBufPos = 0;
  int32_t FBufEnd = 0;
};

void AssignFile(TextFile& f, const AnsiString& fileName);
// Makes text the file's contents: Reset reads it, Rewrite empties it and Append writes behind it;
// the text must outlive the file's use.
void AssignText(TextFile& f, AnsiString* text);
void Reset(TextFile& f);
void Rewrite(TextFile& f);
void Append(TextFile& f);
void CloseFile(TextFile& f);
void Flush(TextFile& f);
void Erase(TextFile& f);
void Rename(TextFile& f, const AnsiString& newName);
// A buffer of size bytes (at least the unread bytes it already holds).
void SetTextBuf(TextFile& f, int32_t size);
// Reads ahead without consuming anything until at least count unread bytes are held (the buffer
// grows when it is smaller) or the file ends; true when count bytes are held. Lets a reader look
// past the current buffer's end (BufPtr()[BufPos() .. BufEnd()-1] then shows them).
bool FillAhead(TextFile& f, int32_t count);
bool Eof(TextFile& f);
bool Eoln(TextFile& f);
bool SeekEof(TextFile& f);   // skips blanks, tabs and line ends first
bool SeekEoln(TextFile& f);  // skips blanks and tabs first

// Values read by Read/Readln: a string takes the rest of the line (the line end stays);
// a char takes one byte; numbers skip blanks and line ends and take one token (error 106
// when it is not a number).
void ReadItem(TextFile& f, AnsiString& value);
void ReadItem(TextFile& f, char& value);
void ReadItem(TextFile& f, int64_t& value);
void ReadItem(TextFile& f, double& value);
void ReadItem(TextFile& f, float& value);
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, int64_t> && !std::is_same_v<T, char> &&
         !std::is_same_v<T, bool>) void ReadItem(TextFile& f, T& value) {
  int64_t v = 0;
  ReadItem(f, v);
  if (std::in_range<T>(v)) {
    value = static_cast<T>(v);
  } else {
    value = 0;
    InOutError(106);
  }
}
void ReadLineEnd(TextFile& f);  // skips to the start of the next line

template <class... Args>
void Read(TextFile& f, Args&... args) {
  (ReadItem(f, args), ...);
}
template <class... Args>
void Readln(TextFile& f, Args&... args) {
  (ReadItem(f, args), ...);
  ReadLineEnd(f);
}

// A value written right-aligned in a field of width characters; for reals, decimals >= 0
// writes fixed-point with that many decimals, otherwise the exponent form.
template <class T>
struct TPadded {
  T value;
  int width;
  int decimals;
};
template <class T>
TPadded<T> Padded(T value, int width, int decimals = -1) {
  return {value, width, decimals};
}

void WriteItem(TextFile& f, std::string_view text, int width = 0);
inline void WriteItem(TextFile& f, const AnsiString& text) {
  WriteItem(f, std::string_view(text));
}
inline void WriteItem(TextFile& f, const char* text) {
  WriteItem(f, std::string_view(text));
}
void WriteItem(TextFile& f, char c, int width = 0);
void WriteItem(TextFile& f, bool value, int width = 0);  // TRUE / FALSE
void WriteItem(TextFile& f, int64_t value, int width = 0);
void WriteItem(TextFile& f, double value, int width = 0, int decimals = -1);
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, int64_t> && !std::is_same_v<T, char> &&
         !std::is_same_v<T, bool>) void WriteItem(TextFile& f, T value, int width = 0) {
  WriteItem(f, static_cast<int64_t>(value), width);
}
inline void WriteItem(TextFile& f, float value, int width = 0, int decimals = -1) {
  WriteItem(f, static_cast<double>(value), width, decimals);
}
template <class T>
void WriteItem(TextFile& f, const TPadded<T>& p) {
  if constexpr (std::is_floating_point_v<T>) {
    WriteItem(f, p.value, p.width, p.decimals);
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    WriteItem(f, std::string_view(p.value), p.width);
  } else {
    WriteItem(f, p.value, p.width);
  }
}
void WriteLineEnd(TextFile& f);

template <class... Args>
void Write(TextFile& f, const Args&... args) {
  (WriteItem(f, args), ...);
}
template <class... Args>
void Writeln(TextFile& f, const Args&... args) {
  (WriteItem(f, args), ...);
  WriteLineEnd(f);
}
