/*
 * Exercises the handle-based file calls and the counters that other code can use to tell whether
 * kept handles or bytes are still current. Each counter test runs a table of changes from every
 * file layer and requires the counter to rise, then runs operations that must leave it alone. The
 * last test covers the packed DOS date form used for file times.
 */
#include "platform/rtl/filehandles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <functional>

#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/tests/testfiles.h"

// Follows one file through a handle; the numbers depend on the position each call leaves behind.
TEST(FileHandles, ReadWriteSeekTruncate) {
  ScratchDir dir;
  const std::string name = dir.Path("h.bin");
  const int h = FileCreate(name);
  ASSERT_GE(h, 0);
  EXPECT_EQ(FileWrite(h, "0123456789", 10), 10);
  // Origin 2 counts from the end: 10 bytes less 4 gives position 6, so the next read finds just 4
  // bytes.
  EXPECT_EQ(FileSeek(h, -4, 2), 6);
  char buf[8] = {};
  EXPECT_EQ(FileRead(h, buf, 8), 4);  // short at the end, reported as such
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(FileRead(h, buf, 8), 0);
  EXPECT_TRUE(FileTruncate(h, 3));
  FileClose(h);
  EXPECT_EQ(GetFileSize(name), 3);
  const int r = FileOpen(name, fmOpenRead | fmShareDenyNone);
  ASSERT_GE(r, 0);
  EXPECT_EQ(FileWrite(r, "x", 1), -1);  // opened for reading only
  FileClose(r);
  // Opening a folder fails even for reading, although the system itself would allow it.
  EXPECT_EQ(FileOpen(dir.Folder(), fmOpenRead), -1);
  EXPECT_EQ(FileOpen(dir.Path("missing"), fmOpenRead), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(FileHandles, ExistenceDeleteAndRenameNeverOverwrites) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("a"), "A");
  WriteFileBytes(dir.Path("b"), "B");
  EXPECT_TRUE(FileExists(dir.Path("a")));
  EXPECT_FALSE(FileExists(dir.Folder()));
  EXPECT_TRUE(DirectoryExists(dir.Folder()));
  EXPECT_FALSE(DirectoryExists(dir.Path("a")));
  // The target exists, so the rename is refused and the next line finds its bytes untouched.
  // RenameFileOver is the call that replaces.
  EXPECT_FALSE(RenameFile(dir.Path("a"), dir.Path("b")));
  EXPECT_EQ(ReadFileBytes(dir.Path("b")), "B");
  EXPECT_TRUE(RenameFile(dir.Path("a"), dir.Path("c")));
  EXPECT_FALSE(FileExists(dir.Path("a")));
  EXPECT_TRUE(DeleteFile(dir.Path("c")));
  EXPECT_FALSE(DeleteFile(dir.Path("c")));
  // A missing file has size -1, which keeps it apart from an empty one.
  EXPECT_EQ(GetFileSize(dir.Path("c")), -1);
}

// Handles kept open between uses stand for their names only while no name changed: every rename
// and deletion of each file layer is counted, also one that fails.
TEST(FileHandles, EveryRenameAndDeletionIsCounted) {
  ScratchDir dir;
  const std::string a = dir.Path("a"), b = dir.Path("b");
  // Each entry starts from fresh files a and b, so an entry may delete or move them without
  // affecting the next.
  const struct {
    const char* Name;
    std::function<void()> Change;
  } changes[] = {
      {"DeleteFile", [&] { DeleteFile(a); }},
      {"DeleteFileOfAMissingFile", [&] { DeleteFile(dir.Path("missing")); }},
      {"RenameFile", [&] { RenameFile(a, dir.Path("c")); }},
      {"RenameFileOntoAnExistingFile", [&] { RenameFile(a, b); }},
      {"RenameFileOver", [&] { RenameFileOver(a, b); }},
      {"AtomicReplace", [&] { AtomicReplace(b, [](TStream& s) { s.Write("new", 3); }); }},
      {"AtomicFileLeftUncommitted", [&] { TAtomicFile file(b); }},
      {"Erase",
       [&] {
         File f;
         AssignFile(f, a);
         // Keeps a failure from raising, so it stays for IOResult, which also clears it before the
         // next entry.
         const TIOCheckScope quiet(false);
         Erase(f);
         IOResult();
       }},
      {"Rename",
       [&] {
         File f;
         AssignFile(f, a);
         const TIOCheckScope quiet(false);
         Rename(f, dir.Path("d"));
         IOResult();
       }},
  };
  for (const auto& change : changes) {
    WriteFileBytes(a, "A");
    WriteFileBytes(b, "B");
    const uint64_t before = FileNamesChanged();
    change.Change();
    // Only growth is required, since one change may count more than once.
    EXPECT_GT(FileNamesChanged(), before) << change.Name;
  }
  // Opening, writing, appending and cutting keep every name on its file.
  const uint64_t before = FileNamesChanged();
  const int h = FileCreate(a);
  ASSERT_GE(h, 0);
  EXPECT_EQ(FileWrite(h, "more", 4), 4);
  EXPECT_TRUE(FileTruncate(h, 2));
  FileClose(h);
  FileClose(FileOpen(b, fmOpenRead));
  EXPECT_EQ(FileNamesChanged(), before);
}

// Bytes kept from a file stand for its contents only while nothing was written: every writer of
// each file layer counts, and so do cutting and creating a file.
TEST(FileHandles, EveryWriteTruncationAndCreationIsCounted) {
  ScratchDir dir;
  const std::string a = dir.Path("a");
  const struct {
    const char* Name;
    std::function<void()> Change;
  } changes[] = {
      {"FileWrite",
       [&] {
         const int h = FileOpen(a, fmOpenReadWrite);
         FileWrite(h, "x", 1);
         FileClose(h);
       }},
      {"FileTruncate",
       [&] {
         const int h = FileOpen(a, fmOpenReadWrite);
         FileTruncate(h, 0);
         FileClose(h);
       }},
      {"FileCreate", [&] { FileClose(FileCreate(a)); }},
      {"TFileStream",
       [&] {
         TFileStream stream(a, fmOpenReadWrite);
         stream.Write("x", 1);
       }},
      {"BlockWrite",
       [&] {
         File f;
         AssignFile(f, a);
         Reset(f, 1);
         BlockWrite(f, "x", 1);
         CloseFile(f);
       }},
      {"Truncate",
       [&] {
         File f;
         AssignFile(f, a);
         Reset(f, 1);
         // Cuts at the current position, which is 0 straight after Reset, so the whole file goes.
         Truncate(f);
         CloseFile(f);
       }},
      {"Writeln",
       [&] {
         TextFile f;
         AssignFile(f, a);
         Rewrite(f);
         Writeln(f, "x");
         CloseFile(f);
       }},
  };
  for (const auto& change : changes) {
    WriteFileBytes(a, "A");
    // Read after the file is prepared, as that preparation is itself a write and would hide a
    // change that does not count.
    const uint64_t before = FileContentsChanged();
    change.Change();
    EXPECT_GT(FileContentsChanged(), before) << change.Name;
  }
  // Reading and renaming leave every file's contents as they were.
  const uint64_t before = FileContentsChanged();
  // Opened for reading only; the handle is closed before the rename.
  const int h = FileOpen(a, fmOpenRead);
  char byte = 0;
  EXPECT_EQ(FileRead(h, &byte, 1), 1);
  FileClose(h);
  EXPECT_TRUE(RenameFile(a, dir.Path("b")));
  EXPECT_EQ(FileContentsChanged(), before);
}

// Checks the packed form against day numbers worked out by hand, then sends it through a real
// file's time.
TEST(FileHandles, DosDateTimesRoundTrip) {
  // 2024-02-29 13:45:58 packed: year 44, month 2, day 29, 13:45, 29 two-second units
  const int32_t packed =
      static_cast<int32_t>((44u << 25) | (2u << 21) | (29u << 16) | (13u << 11) | (45u << 5) | 29u);
  const TDateTime dt = FileDateToDateTime(packed);
  // Years count from 1980, so 44 is 2024, and 29 two-second units are 58 seconds. The date is day
  // 45351, and the time is its seconds divided by 86400.
  EXPECT_DOUBLE_EQ(dt, 45351.0 + (13 * 3600 + 45 * 60 + 58) / 86400.0);
  // Packing back is exact here because 58 is even; the form has no room for odd seconds.
  EXPECT_EQ(DateTimeToFileDate(dt), packed);
  // Year 20 is 2000, with month and day 1 and no time, which is day 36526.
  EXPECT_DOUBLE_EQ(FileDateToDateTime(static_cast<int32_t>((20u << 25) | (1u << 21) | (1u << 16))), 36526.0);

  ScratchDir dir;
  const std::string name = dir.Path("dated");
  WriteFileBytes(name, "x");
  // Returns 0 on success and another value on failure, unlike the calls here that return true.
  EXPECT_EQ(FileSetDate(name, packed), 0);
  EXPECT_EQ(FileAge(name), packed);
  TDateTime age = 0;
  ASSERT_TRUE(FileAge(name, age));
  // This overload returns the age as a date value; the margin of 1e-9 days is about 0.09 ms.
  EXPECT_NEAR(age, dt, 1e-9);
  EXPECT_EQ(FileAge(dir.Path("none")), -1);
  EXPECT_NE(FileSetDate(dir.Path("none"), packed), 0);
}
