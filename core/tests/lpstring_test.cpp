/*
 * Tests strings stored behind their length, which takes one byte in the short form and two bytes,
 * lowest first, in the long form. The same text forms are written to and read from memory streams,
 * binary files and file handles. Results count the prefix as well as the text, and -1 reports data
 * or room that ran out. Short input comes from truncated bytes, short output from a stream with
 * limited room.
 */
#include "core/lpstring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"

namespace {

std::vector<uint8_t> Bytes(TMemoryStream& s) {
  auto p = static_cast<const uint8_t*>(s.Memory());
  return std::vector<uint8_t>(p, p + s.Size());
}

// A stream that takes at most `room` bytes.
class TFullStream : public TMemoryStream {
 public:
  explicit TFullStream(int64_t room) : FRoom(room) {}
  int64_t Write(const void* buffer, int64_t count) override {
    // With room for 3 bytes and 2 already held, a write of 3 is cut to 1. A full stream takes 0
    // bytes and raises nothing, so the caller must look at the returned count.
    int64_t n = std::min(count, FRoom - Size());
    return n <= 0 ? 0 : TMemoryStream::Write(buffer, n);
  }

 private:
  int64_t FRoom;
};

}  // namespace

TEST(LengthPrefixedString, ShortFormOnStreams) {
  TMemoryStream s;
  EXPECT_EQ(WriteStr8Stream(s, "abc"), 4);
  EXPECT_EQ(WriteStr8Stream(s, ""), 1);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{3, 'a', 'b', 'c', 0}));

  TMemoryStream longText;
  // The length byte cannot exceed 255, so the text is cut there; with the prefix that makes 256
  // bytes.
  EXPECT_EQ(WriteStr8Stream(longText, AnsiString(300, 'x')), 256);
  EXPECT_EQ(longText.Size(), 256);
  EXPECT_EQ(Bytes(longText)[0], 255);
  longText.SetPosition(0);
  AnsiString back;
  EXPECT_EQ(ReadStr8Stream(longText, back), 256);
  EXPECT_EQ(back, AnsiString(255, 'x'));
}

TEST(LengthPrefixedString, LongFormOnStreams) {
  TMemoryStream s;
  EXPECT_EQ(WriteStr16Stream(s, ""), 2);
  EXPECT_EQ(WriteStr16Stream(s, AnsiString(300, '\xE9')), 302);
  std::vector<uint8_t> bytes = Bytes(s);
  // The two zeros are the empty string. Then 300, which is 0x012C, appears as 2C 01 ahead of the
  // text.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5),
            (std::vector<uint8_t>{0, 0, 0x2C, 0x01, 0xE9}));
  s.SetPosition(0);
  // Reading an empty string must replace the old text, not leave it.
  AnsiString text = "old";
  EXPECT_EQ(ReadStr16Stream(s, text), 2);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ReadStr16Stream(s, text), 302);
  EXPECT_EQ(text, AnsiString(300, '\xE9'));

  TMemoryStream big;
  // The long form cuts at 65,500 characters, a little below what two bytes could count.
  EXPECT_EQ(WriteStr16Stream(big, AnsiString(70000, 'y')), 65502);
  EXPECT_EQ(big.Size(), 65502);
  EXPECT_EQ(Bytes(big)[0], 0xDC);  // 65,500 = 0xFFDC
  EXPECT_EQ(Bytes(big)[1], 0xFF);
}

TEST(LengthPrefixedString, StreamReadersKeepZeroBytesAndReportShortData) {
  TMemoryStream s;
  // The explicit size keeps the bytes after the inner zero. The literal is split because a and b
  // are hexadecimal digits and would otherwise join the \x05 escape.
  s.WriteBytes(
      AnsiString("\x05"
                 "ab\0cd",
                 6));
  s.SetPosition(0);
  AnsiString text;
  EXPECT_EQ(ReadStr8Stream(s, text), 6);
  EXPECT_EQ(text, AnsiString("ab\0cd", 5));

  TMemoryStream cut;
  cut.WriteBytes(
      "\x05"
      "ab");
  cut.SetPosition(0);
  EXPECT_EQ(ReadStr8Stream(cut, text), -1);
  TMemoryStream empty;
  EXPECT_EQ(ReadStr16Stream(empty, text), -1);
  TMemoryStream half;
  // Half of a two-byte prefix is as short as no data at all.
  half.WriteUInt8(3);
  half.SetPosition(0);
  EXPECT_EQ(ReadStr16Stream(half, text), -1);
}

TEST(LengthPrefixedString, ShortWritesGiveMinusOne) {
  TFullStream noRoom(0);
  EXPECT_EQ(WriteStr8Stream(noRoom, "abc"), -1);
  TFullStream someRoom(3);
  EXPECT_EQ(WriteStr16Stream(someRoom, "abc"), -1);
}

namespace {

// A file in a fresh temporary folder, removed with it.
class TempFile {
 public:
  TempFile() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char folder[] = "/tmp/zarn-lpstring-XXXXXX";
    FFolder = mkdtemp(folder);
    FName = FFolder + "/data.bin";
  }
  ~TempFile() { std::filesystem::remove_all(FFolder); }
  const AnsiString& Name() const { return FName; }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a reader opens it.
  void Write(const AnsiString& bytes) const { std::ofstream(FName, std::ios::binary) << bytes; }
  AnsiString Read() const {
    std::ifstream in(FName, std::ios::binary);
    return AnsiString(std::istreambuf_iterator<char>(in), {});
  }

 private:
  AnsiString FFolder, FName;
};

}  // namespace

TEST(LengthPrefixedString, BinaryFiles) {
  TempFile temp;
  File f;
  AssignFile(f, temp.Name());
  // A record size of 1 makes the file count in bytes.
  Rewrite(f, 1);
  EXPECT_EQ(WriteStr8File(f, "ab"), 3);
  EXPECT_EQ(WriteStr16File(f, "xyz"), 5);
  EXPECT_EQ(WriteStr8File(f, AnsiString(300, 'q')), 256);
  EXPECT_EQ(WriteStr16File(f, ""), 2);
  CloseFile(f);
  AnsiString bytes = temp.Read();
  EXPECT_EQ(bytes.substr(0, 8), AnsiString("\x02"
                                           "ab\x03\x00xyz",
                                           8));
  // The first two strings take 3 + 5 bytes, the cut one 256 and the empty one its 2-byte prefix.
  EXPECT_EQ(bytes.size(), 8u + 256u + 2u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 255);
}

TEST(LengthPrefixedString, HandleReadersCutAtAZeroByte) {
  TempFile temp;
  temp.Write(
      AnsiString("\x05"
                 "ab\0cd"
                 "\x03\x00xyz"
                 "\x04"
                 "ab",
                 14));
  int handle = FileOpen(temp.Name(), fmOpenRead);
  ASSERT_GE(handle, 0);
  AnsiString text;
  // All six bytes are consumed although the text ends at the zero byte. The next read therefore
  // starts at the following prefix.
  EXPECT_EQ(ReadStr8Handle(handle, text), 6);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(ReadStr16Handle(handle, text), 5);
  EXPECT_EQ(text, "xyz");
  EXPECT_EQ(ReadStr8Handle(handle, text), -1);  // ends inside the text
  // A failed read leaves the text from the previous call in place.
  EXPECT_EQ(text, "xyz");
  EXPECT_EQ(ReadStr16Handle(handle, text), -1);
  FileClose(handle);
}
