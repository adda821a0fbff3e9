#include "core/readfast.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"

namespace {

// Bytes 0, 1, 2, … (mod 251) so that every offset is recognisable.
AnsiString Pattern(size_t n) {
  AnsiString s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

uint8_t At(size_t offset) {
  return static_cast<uint8_t>(offset % 251);
}

class ReadFastTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
};

TEST_F(ReadFastTest, ShortFileInSmallPiecesReportsTheMissingBytes) {
  const AnsiString name = folder.Write("ten.bin", Pattern(10));
  const int handle = FileOpen(name, fmOpenRead);
  ASSERT_GT(handle, 0);
  TReadFast reader;
  uint8_t buf[4] = {99, 99, 99, 99};
  EXPECT_TRUE(reader.ReadHandle(handle, buf, 4));
  EXPECT_EQ(buf[3], 3);
  EXPECT_TRUE(reader.ReadHandle(handle, buf, 4));
  EXPECT_EQ(buf[0], 4);
  std::fill(std::begin(buf), std::end(buf), 99);
  EXPECT_FALSE(reader.ReadHandle(handle, buf, 4));  // two valid bytes, two missing
  EXPECT_EQ(buf[0], 8);
  EXPECT_EQ(buf[1], 9);
  EXPECT_EQ(buf[2], 99);
  // Reading on past the end stays false and never runs outside the buffer.
  for (int i = 0; i < 20000; ++i) ASSERT_FALSE(reader.ReadHandle(handle, buf, 4));
  FileClose(handle);
  EXPECT_FALSE(reader.ReadHandle(0, buf, 4));
  EXPECT_FALSE(reader.ReadHandle(-1, buf, 4));
}

TEST_F(ReadFastTest, PiecesAcrossRefillsAndLargeReadsKeepTheLogicalPosition) {
  const size_t size = 300000;
  const AnsiString name = folder.Write("big.bin", Pattern(size));
  const int handle = FileOpen(name, fmOpenRead);
  ASSERT_GT(handle, 0);
  TReadFast reader;
  std::vector<uint8_t> buf(70000);
  ASSERT_TRUE(reader.ReadHandle(handle, buf.data(), 100));
  ASSERT_TRUE(reader.ReadHandle(handle, buf.data(), 70000));  // continues at byte 101
  EXPECT_EQ(buf[0], At(100));
  EXPECT_EQ(buf[69999], At(70099));
  EXPECT_EQ(reader.CP(), 1);
  EXPECT_EQ(reader.NT(), 0);
  // Odd-sized pieces across several refills: every byte arrives once and in order.
  size_t offset = 70100;
  for (int32_t piece = 1; offset + piece <= size; piece = piece % 997 + 13) {
    ASSERT_TRUE(reader.ReadHandle(handle, buf.data(), piece)) << offset;
    for (int32_t k = 0; k < piece; ++k) ASSERT_EQ(buf[k], At(offset + k)) << offset + k;
    offset += piece;
  }
  EXPECT_FALSE(reader.ReadHandle(handle, buf.data(), static_cast<int32_t>(size - offset + 1)));
  FileClose(handle);
}

TEST_F(ReadFastTest, ReadsPascalFilesAndTheCallerHeldForm) {
  const size_t size = 140000;
  const AnsiString name = folder.Write("blocks.bin", Pattern(size));
  File file;
  AssignFile(file, name);
  Reset(file, 1);
  TReadFast reader;
  std::vector<uint8_t> buf(66000);
  ASSERT_TRUE(reader.Read(file, buf.data(), 50));
  ASSERT_TRUE(reader.Read(file, buf.data(), 66000));
  EXPECT_EQ(buf[0], At(50));
  ASSERT_TRUE(reader.Read(file, buf.data(), 7));
  EXPECT_EQ(buf[0], At(66050));
  CloseFile(file);

  // The caller-held form: 1,000-byte records through a buffer that refills past 50,000.
  Reset(file, 1);
  TDescrType buffer;
  uint16_t count = 0, pos = 0;
  std::vector<uint8_t> record(1000);
  for (size_t offset = 0; offset + 1000 <= size; offset += 1000) {
    BufferedBlockRead(file, record.data(), 1000, buffer, count, pos);
    ASSERT_EQ(record[0], At(offset));
    ASSERT_EQ(record[999], At(offset + 999));
  }
  // Past the end only the buffered bytes arrive; nothing is read outside the buffer.
  std::fill(record.begin(), record.end(), 7);
  for (int i = 0; i < 200; ++i) BufferedBlockRead(file, record.data(), 1000, buffer, count, pos);
  EXPECT_EQ(record[0], 7);
  CloseFile(file);
}

}  // namespace
