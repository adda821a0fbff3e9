// The test seam for write failures: every writer of the platform meets an armed fault, only on files
// whose names match, as often as the fault says; and DiskFree reports the free space a test set.
#include "platform/rtl/filefaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/tests/testfiles.h"

namespace {

namespace fs = std::filesystem;

// One operation of one writer on the file at Path, which holds "old"; true when it succeeded.
struct WriterCase {
  // Also serves as the test's name suffix, so it must be unique and alphanumeric. A name starting
  // with "Atomic" makes the test treat the writer as one that does all three operations.
  const char* Name;
  // The operation whose fault must make Run report failure.
  TFileOperation Operation;
  std::function<bool(const std::string& Path)> Run;
};

// Runs use only on a handle that opened, so a failed open counts as a failed operation. The handle
// is closed before returning, which lets the caller read the file afterwards.
bool WithHandle(const std::string& path, const std::function<bool(int)>& use) {
  const int fd = FileOpen(path, fmOpenReadWrite);
  const bool ok = fd >= 0 && use(fd);
  FileClose(fd);
  return ok;
}

// Turns the platform's exceptions into false, so throwing writers fit the same table as those that
// return a result.
bool Succeeds(const std::function<void()>& run) {
  try {
    run();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Switches I/O checking off so that Pascal-style calls keep their error for IOResult instead of
// raising it. The result must be read after run, once the closing of the file has had its chance
// to fail too.
bool NoIOError(const std::function<void()>& run) {
  TIOCheckScope unchecked(false);
  run();
  return IOResult() == 0;
}

const WriterCase kWriters[] = {
    {"FileWrite", TFileOperation::Write,
     [](const std::string& p) { return WithHandle(p, [](int fd) { return FileWrite(fd, "new", 3) == 3; }); }},
    {"FileStream", TFileOperation::Write,
     [](const std::string& p) {
       // The stream is a temporary, so it is destroyed, and its file closed, at the end of this
       // statement.
       return Succeeds([&] { TFileStream(p, fmOpenReadWrite).WriteBuffer("new", 3); });
     }},
    {"BlockWrite", TFileOperation::Write,
     [](const std::string& p) {
       return NoIOError([&] {
         File f;
         AssignFile(f, p);
         // A record size of 1 makes the count in BlockWrite a number of bytes.
         Reset(f, 1);
         BlockWrite(f, "new", 3);
         CloseFile(f);
       });
     }},
    {"TextFile", TFileOperation::Write,
     [](const std::string& p) {
       return NoIOError([&] {
         TextFile f;
         AssignFile(f, p);
         Rewrite(f);
         Write(f, "new");
         CloseFile(f);
       });
     }},
    {"AtomicFileWrite", TFileOperation::Write,
     [](const std::string& p) {
       // One replacement writes, flushes and renames, so the same call appears in three rows, each
       // meeting the fault at another step.
       return Succeeds([&] { AtomicReplace(p, [](TStream& s) { s.WriteBytes("new"); }); });
     }},
    {"FileFlush", TFileOperation::Flush,
     [](const std::string& p) { return WithHandle(p, [](int fd) { return FileFlush(fd); }); }},
    // Three flushes at once (one handle three times): the fault meets the first.
    {"FileFlushAll", TFileOperation::Flush,
     [](const std::string& p) { return WithHandle(p, [](int fd) {
                                  return FileFlushAll({fd, fd, fd});
                                }); }},
    {"FlushToDisk", TFileOperation::Flush,
     [](const std::string& p) { return Succeeds([&] { TFileStream(p, fmOpenReadWrite).FlushToDisk(); }); }},
    {"AtomicFileFlush", TFileOperation::Flush,
     [](const std::string& p) {
       return Succeeds([&] { AtomicReplace(p, [](TStream& s) { s.WriteBytes("new"); }); });
     }},
    {"AtomicFileWrittenByNameFlush", TFileOperation::Flush,
     [](const std::string& p) {
       return Succeeds([&] {
         TAtomicFile file(p);
         // The bytes arrive through the temporary file's name rather than through its stream;
         // Commit must still flush them, or the armed fault would go unnoticed.
         WriteFileBytes(file.TempFileName(), "new");
         file.Commit();
       });
     }},
    {"RenameFile", TFileOperation::Rename, [](const std::string& p) { return RenameFile(p, p + ".moved"); }},
    {"RenameFileOver", TFileOperation::Rename,
     [](const std::string& p) {
       // This preparation happens while the rename fault is armed; it only writes, so the fault is
       // still there for the rename.
       WriteFileBytes(p + ".new", "new");
       return RenameFileOver(p + ".new", p);
     }},
    {"PascalRename", TFileOperation::Rename,
     [](const std::string& p) {
       return NoIOError([&] {
         File f;
         AssignFile(f, p);
         Rename(f, p + ".moved");
       });
     }},
    {"AtomicFileRename", TFileOperation::Rename,
     [](const std::string& p) {
       return Succeeds([&] { AtomicReplace(p, [](TStream& s) { s.WriteBytes("new"); }); });
     }},
};

// Gives each writer its own folder and its own scope of faults, so nothing armed for one case
// reaches the next.
class FileFaultWriters : public testing::TestWithParam<WriterCase> {
 protected:
  // The folder's entries besides the file itself (a new file left behind shows here).
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Folder()))
      if (e.path().filename() != "chem.zov") names.push_back(e.path().filename().string());
    return names;
  }
  // Puts the folder back to a single file holding "old". Armed faults and the count of fired ones
  // stay as they are, which the last phase of the test depends on.
  void Reset() {
    for (const auto& e : fs::directory_iterator(dir.Folder())) fs::remove(e.path());
    WriteFileBytes(path, "old");
  }

  // Must be declared before path, whose initializer asks it for the file's name.
  ScratchDir dir;
  std::string path = dir.Path("chem.zov");
  TScopedFileFaults faults;
};

// Runs one writer three times: with faults that do not apply to it, with one that does, and again
// after that one has fired.
TEST_P(FileFaultWriters, FailsOnceOnAMatchingNameOnly) {
  const WriterCase& c = GetParam();
  const TFileOperation others[] = {TFileOperation::Write, TFileOperation::Flush, TFileOperation::Rename};

  Reset();
  // Right operation, wrong name: chem.zov does not match this pattern.
  AddFileFault({c.Operation, "*.dbp"});
  const bool atomic = std::string(c.Name).starts_with("Atomic");  // writes, flushes and renames
  // Right name, wrong operation. Atomic writers are left out because they perform all three
  // operations and would rightly fail.
  for (TFileOperation op : others)
    if (op != c.Operation && !atomic) AddFileFault({op, "*.zov"});
  EXPECT_TRUE(c.Run(path)) << "another name or another operation";
  EXPECT_EQ(FileFaultsFired(), 0);

  ClearFileFaults();
  Reset();
  // The upper-case pattern still matches chem.zov, so case is ignored in names. Without further
  // fields the fault fires once.
  AddFileFault({c.Operation, "CHEM.*", EIO});
  EXPECT_FALSE(c.Run(path));
  EXPECT_EQ(FileFaultsFired(), 1);
  // A failed flush or rename must leave the old bytes under the name. Write faults are exempt,
  // since a writer such as Rewrite has already emptied the file by then.
  if (c.Operation != TFileOperation::Write) {
    EXPECT_EQ(ReadFileBytes(path), "old");
  }
  // A failed replacement must also remove its temporary file.
  if (atomic) {
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }

  // No ClearFileFaults here: the fault stays listed but is used up, so the writer succeeds and the
  // count remains 1.
  Reset();
  EXPECT_TRUE(c.Run(path)) << "the fault is spent";
  EXPECT_EQ(FileFaultsFired(), 1);
}

INSTANTIATE_TEST_SUITE_P(Writers, FileFaultWriters, testing::ValuesIn(kWriters),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(FileFaults, AFailingWriteCanWritePartOfItsBufferFirst) {
  ScratchDir dir;
  TScopedFileFaults faults;
  const std::string path = dir.Path("data.000");
  WriteFileBytes(path, "");
  // After the error code come the matching operations to let pass, the times to fail and the bytes
  // a failing write still puts down: 0, 1 and 4.
  AddFileFault({TFileOperation::Write, "*.000", ENOSPC, 0, 1, 4});
  const int fd = FileOpen(path, fmOpenReadWrite);
  errno = 0;
  // The short count and errno together tell the caller how far the write got and why it stopped.
  EXPECT_EQ(FileWrite(fd, "0123456789", 10), 4);
  EXPECT_EQ(errno, ENOSPC);
  FileClose(fd);
  EXPECT_EQ(ReadFileBytes(path), "0123");

  AddFileFault({TFileOperation::Write, "*.000", ENOSPC, 0, 1, 3});
  {
    TFileStream s(path, fmOpenReadWrite);
    // Without the seek the partial write would land on "0123" instead of after it.
    s.Seek(0, soEnd);
    EXPECT_THROW(s.WriteBuffer("abcdef", 6), EWriteError);
  }
  EXPECT_EQ(ReadFileBytes(path), "0123abc");

  TIOCheckScope unchecked(false);
  AddFileFault({TFileOperation::Write, "*.000", ENOSPC, 0, 1, 2});
  TextFile t;
  AssignFile(t, path);
  // Rewrite empties the file first, so only the two bytes let through remain at the end.
  Rewrite(t);
  Write(t, "text");
  CloseFile(t);
  EXPECT_EQ(IOResult(), 101);  // the disk is full
  EXPECT_EQ(ReadFileBytes(path), "te");

  // A fault that fails every write lets each write its first bytes, once.
  ClearFileFaults();
  AddFileFault({TFileOperation::Write, "*.000", ENOSPC, 0, kFailAlways, 2});
  {
    TFileStream s(path, fmOpenReadWrite);
    s.Seek(0, soEnd);
    EXPECT_THROW(s.WriteBuffer("xyz", 3), EWriteError);
  }
  // Two bytes were added, not three: a stream that went on with the rest after the short write
  // would have added the "z" as well.
  EXPECT_EQ(ReadFileBytes(path), "texy");
}

// A positioned write leaves the handle's position; failing, or killed, it writes its first bytes
// at its offset, as a disk filling up or a process killed in the write leaves them.
TEST(FileFaults, APositionedWriteMeetsItsFaultAtItsOffset) {
  ScratchDir dir;
  const std::string path = dir.Path("data.000");
  WriteFileBytes(path, "..........");
  {
    TScopedFileFaults faults;
    const int fd = FileOpen(path, fmOpenReadWrite);
    EXPECT_EQ(FileWriteAt(fd, 2, "ab", 2), 2);
    // Moving by 0 from the current position only reports it; it is still 0 after the write at
    // offset 2.
    EXPECT_EQ(FileSeek(fd, 0, 1), 0);
    AddFileFault({TFileOperation::Write, "*.000", ENOSPC, 0, 1, 2});
    errno = 0;
    EXPECT_EQ(FileWriteAt(fd, 6, "wxyz", 4), 2);
    EXPECT_EQ(errno, ENOSPC);
    FileClose(fd);
  }
  EXPECT_EQ(ReadFileBytes(path), "..ab..wx..");

  // The killing fault takes its whole process down, so it is armed in a child. The child's faults
  // are its own copy, and the parent reads what was left on disk.
  const pid_t child = fork();
  if (child == 0) {
    const int fd = FileOpen(path, fmOpenReadWrite);
    // The final true asks for a kill after the 3 bytes. "KLM" lands at offsets 7 to 9 and replaces
    // the "x" written above.
    AddFileFault({TFileOperation::Write, "*.000", ENOSPC, 0, 1, 3, true});
    FileWriteAt(fd, 7, "KLMN", 4);
    // Reached only if the kill did not happen; the parent then sees a normal exit and the test
    // fails. Using _exit keeps the child from running the rest of the test program.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(ReadFileBytes(path), "..ab..wKLM");
}

TEST(FileFaults, SkipTimesAndAlways) {
  ScratchDir dir;
  TScopedFileFaults faults;
  const std::string path = dir.Path("data.000");
  WriteFileBytes(path, "");
  const int fd = FileOpen(path, fmOpenReadWrite);
  const auto writes = [&] { return FileWrite(fd, "x", 1) == 1; };
  // Lets one write pass and fails the next two, so four writes go true, false, false, true.
  AddFileFault({TFileOperation::Write, "data.000", EIO, 1, 2});
  EXPECT_TRUE(writes());
  EXPECT_FALSE(writes());
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(writes());
  EXPECT_TRUE(writes());
  EXPECT_EQ(FileFaultsFired(), 2);

  AddFileFault({TFileOperation::Write, "data.000", ENOSPC, 0, kFailAlways});
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(writes());
  ClearFileFaults();
  EXPECT_TRUE(writes());
  FileClose(fd);
}

// Any counts writes, flushes and renames alike; a killing fault ends the process at its operation,
// after the bytes it lets a write write.
TEST(FileFaults, AnyOperationCountsAndAKillEndsTheProcessThere) {
  ScratchDir dir;
  const std::string path = dir.Path("data.000");
  WriteFileBytes(path, "");
  // Exactly three countable operations: a write, a flush and a rename. Renaming the file onto
  // itself keeps the bytes readable under the same name.
  const auto operations = [&] {
    const int fd = FileOpen(path, fmOpenReadWrite);
    FileWrite(fd, "0123456789", 10);
    FileFlush(fd);
    FileClose(fd);
    RenameFileOver(path, path);
  };
  {
    TScopedFileFaults faults;
    // A skip this large never runs out, so the fault only counts matching operations without
    // disturbing them.
    AddFileFault({TFileOperation::Any, "*", ENOSPC, INT_MAX, 1, 0, false});
    operations();
    EXPECT_EQ(FileOperationsMatched(), 3);
    EXPECT_EQ(FileFaultsFired(), 0);
  }
  // The skip picks the operation that dies. At 0 the write is killed after 4 bytes; at 1 and 2 the
  // flush and the rename are, with all 10 bytes already written.
  for (const int skip : {0, 1, 2}) {
    WriteFileBytes(path, "");
    const pid_t child = fork();
    if (child == 0) {
      AddFileFault({TFileOperation::Any, "*", ENOSPC, skip, 1, 4, true});
      operations();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << skip;
    EXPECT_EQ(ReadFileBytes(path), skip == 0 ? "0123" : "0123456789") << skip;
  }
}

// Reads meet only Read faults: a firing one fails a handle read and a stream read of the matching
// file; one that never fires counts them; Any leaves reads alone.
TEST(FileFaults, ReadFaultsFailOrCountTheReadsOfAFile) {
  ScratchDir dir;
  TScopedFileFaults faults;
  const std::string path = dir.Path("data.000"), other = dir.Path("data.zov");
  WriteFileBytes(path, "0123456789");
  WriteFileBytes(other, "0123456789");
  const auto handleRead = [](const std::string& Name) {
    char buffer[4];
    const int fd = FileOpen(Name, fmOpenRead);
    const int64_t got = FileRead(fd, buffer, 4);
    FileClose(fd);
    return got;
  };
  const auto streamRead = [](const std::string& Name) {
    TFileStream stream(Name, fmOpenRead);
    char buffer[4];
    return stream.Read(buffer, 4);
  };
  // Any covers the operations that change files, so even a fault that fails always lets this read
  // through.
  AddFileFault({TFileOperation::Any, "*", EIO, 0, kFailAlways});
  EXPECT_EQ(handleRead(path), 4);
  ClearFileFaults();
  AddFileFault({TFileOperation::Read, "data.0??", EIO, 0, kFailAlways});
  EXPECT_EQ(handleRead(path), -1);
  EXPECT_EQ(errno, EIO);
  // Only a short result is required of the stream, while the handle read must return -1 and set
  // errno.
  EXPECT_LT(streamRead(path), 4);
  EXPECT_EQ(handleRead(other), 4);
  ClearFileFaults();
  AddFileFault({TFileOperation::Read, "data.0??", EIO, INT_MAX, 1});
  EXPECT_EQ(handleRead(path), 4);
  EXPECT_EQ(streamRead(path), 4);
  EXPECT_EQ(handleRead(other), 4);
  // The handle read and the stream read of data.000 count; the read of data.zov does not match the
  // pattern.
  EXPECT_EQ(FileOperationsMatched(), 2);
}

TEST(FileFaults, APatternWithAFolderMatchesTheWholeName) {
  ScratchDir dir;
  TScopedFileFaults faults;
  fs::create_directories(dir.Path("sub"));
  for (const char* name : {"a.dat", "sub/a.dat"}) WriteFileBytes(dir.Path(name), "");
  AddFileFault({TFileOperation::Flush, "*/sub/*.dat", EIO, 0, kFailAlways});
  // Both files are called a.dat, so only the folder part of the pattern can tell them apart.
  EXPECT_TRUE(WithHandle(dir.Path("a.dat"), FileFlush));
  EXPECT_FALSE(WithHandle(dir.Path("sub/a.dat"), FileFlush));
  // Through a link the file's own name counts.
  fs::create_directory_symlink(dir.Path("sub"), dir.Path("link"));
  EXPECT_FALSE(WithHandle(dir.Path("link/a.dat"), FileFlush));
}

TEST(FileFaults, DiskFreeReportsWhatATestSet) {
  TScopedFileFaults faults;
  const int64_t real = DiskFree("/tmp");
  SetDiskFree(100000);
  EXPECT_EQ(DiskFree("/tmp"), 100000);
  // A set value answers for any folder asked here, even one that does not exist.
  EXPECT_EQ(DiskFree("/no/such/folder"), 100000);
  ClearDiskFree();
  // Other programs may use the disk between the two calls, hence the margin of 256 million bytes.
  EXPECT_NEAR(static_cast<double>(DiskFree("/tmp")), static_cast<double>(real), 256e6);
  // Zero is a real setting, a full disk, and must not be taken for "nothing set".
  SetDiskFree(0);
  EXPECT_EQ(DiskFree("/tmp"), 0);
  ClearFileFaults();
  // Clearing the faults also drops the set value, so the missing folder reports its real failure
  // again.
  EXPECT_EQ(DiskFree("/no/such/folder"), -1);
}

}  // namespace
