/*
 * Runs the file helpers on real files: recursive search, name handling, access checks, copying,
 * free space and relative paths. gtest builds a new fixture for each TEST_F, so no test sees the
 * ScratchFolder object of another. Write creates a file and returns the path that the helpers are
 * then given. The large-stream test at the end needs no folder and works in memory.
 */
#include "core/filehelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

namespace {

// A GUID's text form without braces: 8-4-4-4-12 upper-case hexadecimal digits.
bool IsGuidText(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // One comparison rejects both a missing dash at the four fixed places and a stray dash
    // elsewhere.
    if (dash != (s[i] == '-')) return false;
    // The cast matters: isdigit is undefined for negative char values. Lower-case digits are
    // refused.
    if (!dash && !std::isdigit(static_cast<unsigned char>(s[i])) && (s[i] < 'A' || s[i] > 'F')) return false;
  }
  return true;
}

class FileHelpersTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
};

TEST_F(FileHelpersTest, FindFilesRecursiveListsOwnFilesBeforeSubfolders) {
  // A.SDF checks that case is ignored, z.sdfx that the whole extension must match, and the names
  // starting with a dot that hidden files and folders are skipped.
  for (const char* name : {"b.sdf", "A.SDF", "c.txt", ".hidden.sdf", "sub/x.sdf", "sub/deeper/y.sdf",
                           "sub/deeper/z.sdfx", ".secret/s.sdf", "empty/readme"})
    folder.Write(name, "x");
  // The link leads back to its own ancestor. A search that followed it would find x.sdf again
  // below loop, and so on without end.
  std::filesystem::create_directory_symlink(folder.Path() + "/sub", folder.Path() + "/sub/deeper/loop");
  TStringList list;
  FindFilesRecursive(folder.Path(), "sdf", list);
  const AnsiString p = folder.Path() + "/";
  std::vector<AnsiString> got;
  for (int i = 0; i < list.Count(); ++i) got.push_back(list.Strings(i));
  EXPECT_EQ(got,
            (std::vector<AnsiString>{p + "A.SDF", p + "b.sdf", p + "sub/x.sdf", p + "sub/deeper/y.sdf"}));
  EXPECT_THROW(FindFilesRecursive(folder.Name("missing"), "sdf", list), EInOutError);
}

TEST_F(FileHelpersTest, NamesAndExtensions) {
  struct Case {
    const char* name;
    const char* withoutExt;
    const char* ext;
  };
  const Case cases[] = {
      {"/data/base.zov", "/data/base", "zov"},
      {"/data.d/base", "/data.d/base", ""},  // the folder's dot is no extension
      {"a.b.c", "a.b", "c"},
      {"c:\\x.y\\file", "c:\\x.y\\file", ""},
      {"name.", "name", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoveFileExt(c.name), c.withoutExt) << c.name;
    EXPECT_EQ(FileExtNoDot(c.name), c.ext) << c.name;
  }
  // Only the extension of the given name survives: the folder becomes the temporary one and
  // "picture" gives way to a GUID.
  const AnsiString temp = MakeTempFileName("/some/where/picture.png");
  EXPECT_EQ(ExtractFilePath(temp), TempFolder());
  EXPECT_EQ(ExtractFileExt(temp), ".png");
  EXPECT_TRUE(IsGuidText(ChangeFileExt(ExtractFileName(temp), ""))) << temp;
  // Without an extension, or with just a trailing dot, the result is the bare GUID.
  for (const char* noExt : {"plain", "trailing.", "dir.d/plain"})
    EXPECT_TRUE(IsGuidText(ExtractFileName(MakeTempFileName(noExt)))) << noExt;
  EXPECT_NE(MakeTempFileName("a.txt"), MakeTempFileName("a.txt"));
  EXPECT_EQ(ModuleFileName(), ProgramFileName());
}

// The states seen here are 0 for an existing usable file, 1 for a file that could be created and 2
// for a name that cannot be used.
TEST_F(FileHelpersTest, FileAccessStateNeverHarmsAnExistingFile) {
  const AnsiString existing = folder.Write("there.txt", "keep");
  EXPECT_EQ(FileAccessState(existing), 0);
  EXPECT_EQ(FileAccessState(folder.Name("new.txt")), 1);
  // Finding out that a file could be created must not leave one behind.
  EXPECT_FALSE(FileExists(folder.Name("new.txt")));
  EXPECT_EQ(FileAccessState(""), 2);
  EXPECT_EQ(FileAccessState(folder.Name("no/folder/new.txt")), 2);
  if (geteuid() != 0) {  // permissions do not bind the superuser
    const AnsiString locked = folder.Write("locked.txt", "keep");
    // Write-only for the owner: a file that cannot be read counts as unusable. The mode is set
    // back below so that the content can be compared.
    chmod(locked.c_str(), 0200);
    EXPECT_EQ(FileAccessState(locked), 2);
    chmod(locked.c_str(), 0600);
    EXPECT_EQ(ScratchFolder::Read(locked), "keep");
  }
}

TEST_F(FileHelpersTest, CopyFileBlocksReplacesOnlyWithACompleteCopy) {
  std::string data(200000, '\0');
  // Multiples of 7 cut to a byte run through all 256 values, zero included, so a copy that treats
  // the data as text would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  const AnsiString source = folder.Write("src.bin", data), target = folder.Write("dst.bin", "old");
  EXPECT_TRUE(CopyFileBlocks(source, target));
  EXPECT_TRUE(ScratchFolder::Read(target) == data);
  // An empty source is a valid copy and leaves the target empty, unlike the missing source below,
  // which leaves the target as it was.
  EXPECT_TRUE(CopyFileBlocks(folder.Write("empty.bin", ""), target));
  EXPECT_EQ(ScratchFolder::Read(target), "");
  const AnsiString kept = folder.Write("kept.bin", "old");
  EXPECT_FALSE(CopyFileBlocks(folder.Name("missing.bin"), kept));
  EXPECT_EQ(ScratchFolder::Read(kept), "old");
  EXPECT_FALSE(CopyFileBlocks(source, folder.Name("no/folder/dst.bin")));
}

TEST_F(FileHelpersTest, HandleAtEndAndFreeSpace) {
  const int handle = FileOpen(folder.Write("f.bin", "12345"), fmOpenRead);
  ASSERT_GT(handle, 0);
  EXPECT_FALSE(IsHandleAtEnd(handle));
  FileSeek(handle, 3, 0);
  EXPECT_FALSE(IsHandleAtEnd(handle));
  // Moving by 0 from the current position (origin 1) only reports it. Testing for the end must not
  // move the handle, or the caller's next read would start elsewhere.
  EXPECT_EQ(FileSeek(handle, 0, 1), 3);  // the position is kept
  FileSeek(handle, 0, 2);
  EXPECT_TRUE(IsHandleAtEnd(handle));
  FileClose(handle);
  // Handles that are zero or negative count as being at the end, so a read loop on them stops at
  // once.
  EXPECT_TRUE(IsHandleAtEnd(0));
  EXPECT_TRUE(IsHandleAtEnd(-5));

  EXPECT_GT(DiskFreeBytes(0), 0);
  EXPECT_EQ(DiskFreeBytes(3), -1);
  // Other tests write meanwhile: the same file system shows nearly the same free space.
  const double free = static_cast<double>(DiskFree(folder.Path()));
  ASSERT_GT(free, 0);
  EXPECT_NEAR(static_cast<double>(DiskFreeForPath(folder.Path())), free, 256e6);
  // Neither the file nor its folders exist, yet the figure must be that of the file system they
  // would be on.
  EXPECT_NEAR(static_cast<double>(DiskFreeForPath(folder.Name("not/yet/made.zov"))), free, 256e6);
  EXPECT_EQ(DiskFreeForPath(""), -1);
}

TEST_F(FileHelpersTest, RelativePathsStayInsideTheBaseFolder) {
  const AnsiString base = folder.Write("db/base.zov", "");
  const AnsiString picture = folder.Write("db/pics/p1.png", "");
  // This file exists, so the cases that name it stay unexpanded because of where it lies, not
  // because it is missing.
  folder.Write("outside.png", "");
  struct Case {
    const char* name;
    AnsiString expected;
  };
  // A name is expanded only when it leads to an existing file inside the folder of the base.
  // Otherwise it comes back exactly as given, with its dots and backslashes.
  const Case cases[] = {
      {"pics/p1.png", picture},
      {"pics\\p1.png", picture},  // written on Windows
      {"./pics/../pics/p1.png", picture},
      {"pics/missing.png", "pics/missing.png"},
      {"../outside.png", "../outside.png"},  // never above the base folder
      {"pics/../../outside.png", "pics/../../outside.png"},
      {"c:\\data\\p1.png", "c:\\data\\p1.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandRelativePath(base, c.name), c.expected) << c.name;
  EXPECT_EQ(ExpandRelativePath(base, picture), picture);

  EXPECT_EQ(MakeRelativePath(base, picture), "pics/p1.png");
  EXPECT_EQ(MakeRelativePath(base, "pics/p1.png"), "pics/p1.png");
  // A file outside the base folder keeps its full path, so no relative path with leading dots is
  // produced.
  EXPECT_EQ(MakeRelativePath(base, folder.Name("outside.png")), folder.Name("outside.png"));
  EXPECT_EQ(ExpandRelativePath(base, MakeRelativePath(base, picture)), picture);
  // An empty base stands for the program's own folder.
  EXPECT_EQ(MakeRelativePath("", ProgramFolder() + "x/y.dat"), "x/y.dat");
}

TEST(LargeStreamTest, TransfersWholeBlocksAndReportsShortOnes) {
  TMemoryStream stream;
  const std::string data(100000, 'z');
  EXPECT_TRUE(StreamWriteLarge(stream, data.data(), static_cast<int64_t>(data.size())));
  EXPECT_EQ(stream.Size(), 100000);
  stream.SetPosition(0);
  std::string back(100000, '\0');
  EXPECT_TRUE(StreamReadLarge(stream, back.data(), 100000));
  EXPECT_EQ(back, data);
  // Ten bytes remain, one fewer than asked for, so the read reports failure. Asking for zero bytes
  // succeeds.
  stream.SetPosition(99990);
  EXPECT_FALSE(StreamReadLarge(stream, back.data(), 11));
  EXPECT_TRUE(StreamReadLarge(stream, back.data(), 0));
}

}  // namespace
