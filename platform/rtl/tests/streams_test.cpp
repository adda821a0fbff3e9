#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/rtl/tests/testfiles.h"

TEST(Streams, ShortReadIsReportedNotPadded) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("ten"), "0123456789");
  TMemoryStream mem;
  mem.WriteBytes("0123456789");
  mem.SetPosition(0);
  TStringStream str("0123456789");
  TFileStream file(dir.Path("ten"), fmOpenRead | fmShareDenyWrite);
  for (TStream* s : std::initializer_list<TStream*>{&mem, &str, &file}) {
    char buf[4];
    EXPECT_EQ(s->Read(buf, 4), 4);
    EXPECT_EQ(s->Read(buf, 4), 4);
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(s->Read(buf, 4), 2);
    EXPECT_EQ(std::string(buf, 4), "89##");  // nothing past the data was written
    EXPECT_EQ(s->Read(buf, 4), 0);
    EXPECT_EQ(s->Position(), 10);
    s->SetPosition(8);
    EXPECT_THROW(s->ReadBuffer(buf, 4), EReadError);
  }
}

TEST(Streams, LittleEndianValuesHaveFixedBytes) {
  TMemoryStream s;
  s.WriteInt32(-2);
  s.WriteUInt16(0x1234);
  s.WriteSingle(1.0f);
  s.WriteDouble(-2.5);
  s.WriteBool(true);
  s.WriteInt64(0x0102030405060708);
  const std::string expected(
      "\xFE\xFF\xFF\xFF"
      "\x34\x12"
      "\x00\x00\x80\x3F"
      "\x00\x00\x00\x00\x00\x00\x04\xC0"
      "\x01"
      "\x08\x07\x06\x05\x04\x03\x02\x01",
      4 + 2 + 4 + 8 + 1 + 8);
  ASSERT_EQ(s.Size(), static_cast<int64_t>(expected.size()));
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), expected.size()), expected);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt32(), -2);
  EXPECT_EQ(s.ReadUInt16(), 0x1234);
  EXPECT_EQ(s.ReadSingle(), 1.0f);
  EXPECT_EQ(s.ReadDouble(), -2.5);
  EXPECT_TRUE(s.ReadBool());
  EXPECT_EQ(s.ReadInt64(), 0x0102030405060708);
  EXPECT_THROW(s.ReadUInt8(), EReadError);
}

TEST(Streams, OpenAndCreateErrorsNameTheFile) {
  ScratchDir dir;
  const std::string missing = dir.Path("missing.dat");
  try {
    TFileStream s(missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". No such file or directory");
  }
  EXPECT_THROW(TFileStream(dir.Path("no/such/folder.dat"), fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(dir.Folder(), fmOpenRead), EFOpenError);
}

// Mixed small reads, writes and seeks through the file buffer must match the same work on memory.
TEST(Streams, BufferedFileStreamMatchesMemoryStream) {
  ScratchDir dir;
  TFileStream file(dir.Path("mixed.bin"), fmCreate);
  TMemoryStream mem;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  std::string chunk;
  for (int step = 0; step < 4000; ++step) {
    const uint32_t r = next();
    const int64_t size = mem.Size();
    switch (r % 4) {
      case 0:
      case 1: {  // write a piece, sometimes larger than the buffer
        const int64_t len = (r >> 8) % 13 == 0 ? 70000 + (r >> 12) % 1000 : (r >> 8) % 300;
        chunk.assign(static_cast<std::size_t>(len), static_cast<char>('a' + (r >> 4) % 26));
        ASSERT_EQ(file.Write(chunk.data(), len), len);
        ASSERT_EQ(mem.Write(chunk.data(), len), len);
        break;
      }
      case 2: {  // read a piece
        const int64_t len = (r >> 8) % 2 == 0 ? (r >> 9) % 500 : 80000;
        std::string a(static_cast<std::size_t>(len), '\0'), b(static_cast<std::size_t>(len), '\0');
        const int64_t ra = file.Read(a.data(), len);
        ASSERT_EQ(ra, mem.Read(b.data(), len));
        ASSERT_EQ(a.substr(0, static_cast<std::size_t>(ra)), b.substr(0, static_cast<std::size_t>(ra)));
        break;
      }
      default: {  // seek anywhere within the data
        const int64_t pos = size == 0 ? 0 : static_cast<int64_t>((r >> 8) % static_cast<uint32_t>(size));
        ASSERT_EQ(file.Seek(pos, soBeginning), mem.Seek(pos, soBeginning));
        break;
      }
    }
    ASSERT_EQ(file.Position(), mem.Position()) << "step " << step;
    ASSERT_EQ(file.Size(), mem.Size()) << "step " << step;
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("mixed.bin")),
            std::string(static_cast<const char*>(mem.Memory()), static_cast<std::size_t>(mem.Size())));
}

TEST(Streams, HandleStreamFollowsTheHandle) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("h"), "abcdef");
  const int fd = ::open(dir.Path("h").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  {
    THandleStream s(fd);
    ::lseek(fd, 2, SEEK_SET);
    EXPECT_EQ(s.Position(), 2);
    char c;
    EXPECT_EQ(s.Read(&c, 1), 1);
    EXPECT_EQ(c, 'c');
    s.SetSize(4);
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(s.Size(), 4);
  }
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 4);  // the caller's handle stays open
  ::close(fd);
}

TEST(Streams, FileStreamHandleIsAtTheStreamPosition) {
  ScratchDir dir;
  TFileStream s(dir.Path("f"), fmCreate);
  s.WriteBytes("hello world");
  s.SetPosition(6);
  const int fd = s.Handle();
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 6);
  EXPECT_EQ(ReadFileBytes(dir.Path("f")), "hello world");
  ::lseek(fd, 1, SEEK_SET);  // moved outside: the stream picks the position up
  EXPECT_EQ(s.ReadBytes(4), "ello");
}

TEST(Streams, CopyFromAndMemoryStreamFiles) {
  ScratchDir dir;
  TStringStream src("payload-bytes");
  src.SetPosition(3);
  TMemoryStream dst;
  EXPECT_EQ(dst.CopyFrom(src, 0), 13);  // 0 copies all from the start
  dst.SaveToFile(dir.Path("copy"));
  TMemoryStream back;
  back.LoadFromFile(dir.Path("copy"));
  EXPECT_EQ(std::string(static_cast<const char*>(back.Memory()), 13), "payload-bytes");
  src.SetPosition(8);
  EXPECT_THROW(dst.CopyFrom(src, 10), EReadError);
  back.SetSize(4);
  EXPECT_EQ(back.Position(), 0);
  back.Seek(0, soEnd);
  back.WriteBytes("!");
  EXPECT_EQ(std::string(static_cast<const char*>(back.Memory()), 5), "payl!");
}

TEST(Streams, StringStreamReadsAndWritesItsText) {
  TStringStream s("abcdef");
  EXPECT_EQ(s.ReadString(2), "ab");
  s.WriteString("XYZW!");
  EXPECT_EQ(s.DataString(), "abXYZW!");
  s.Seek(-3, soEnd);
  EXPECT_EQ(s.ReadString(100), "ZW!");
}

TEST(Streams, FileNamesAreWindows1252OnTheProgramSide) {
  ScratchDir dir;
  {
    TFileStream s(dir.Path("caf\xE9.txt"), fmCreate);
    s.WriteBytes("x");
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("caf\xC3\xA9.txt")), "x");  // UTF-8 on disk
}

// Writes reach the file at once and a seek drops what was read ahead, so two streams on one
// file see each other's changes as unbuffered handles do.
TEST(Streams, FileStreamsOnOneFileSeeEachOthersWrites) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("shared"), std::string(10000, '.'));
  TFileStream reader(dir.Path("shared"), fmOpenRead | fmShareDenyNone);
  TFileStream writer(dir.Path("shared"), fmOpenReadWrite | fmShareDenyNone);
  EXPECT_EQ(reader.ReadBytes(4), "....");  // reads ahead past these bytes
  writer.SetPosition(4);
  writer.WriteBytes("NEW!");
  EXPECT_EQ(ReadFileBytes(dir.Path("shared")).substr(0, 8), "....NEW!");
  reader.SetPosition(4);
  EXPECT_EQ(reader.ReadBytes(4), "NEW!");
  EXPECT_EQ(reader.Write("x", 1), 0);  // opened for reading: the write is reported short
  EXPECT_THROW(reader.WriteBytes("x"), EWriteError);
}

namespace {

// A memory stream laid over a caller's buffer, as record readers do to decode in place.
class TViewStream : public TMemoryStream {
 public:
  void Include(void* memory, int64_t size) {
    SetPointer(memory, size);
    SetPosition(0);
  }
};

}  // namespace

TEST(Streams, MemoryStreamOverAForeignBuffer) {
  char buffer[] = "abcdef";
  {
    TViewStream view;
    view.Include(buffer, 6);
    EXPECT_EQ(view.Memory(), buffer);
    EXPECT_EQ(view.ReadBytes(3), "abc");
    view.WriteBytes("XY");  // inside the buffer: in place
    EXPECT_STREQ(buffer, "abcXYf");
    view.WriteBytes("123");  // past its end: the stream copies into a block of its own
    EXPECT_NE(view.Memory(), buffer);
    EXPECT_EQ(std::string(static_cast<const char*>(view.Memory()), 8), "abcXY123");
    EXPECT_STREQ(buffer, "abcXYf");
    view.Include(buffer, 6);
    TStringStream source("loaded");
    view.LoadFromStream(source);  // never into the foreign buffer
    EXPECT_STREQ(buffer, "abcXYf");
    view.Include(buffer, 6);
  }  // destroying a stream over a foreign buffer leaves the buffer alone (ASan checks)
  EXPECT_STREQ(buffer, "abcXYf");
}
