/*
 * Tests the path, folder, temporary-file, atomic-replace, search and GUID helpers against the real
 * file system. Tests that touch files work in their own ScratchDir, and FolderEntries lists such a
 * folder afterwards to show that no helper file was left behind. EnvScope changes an environment
 * variable for one block, so the folder lookups can be steered and then put back. Process-wide
 * settings such as the umask are restored by the tests that change them, because later tests run
 * in the same process.
 */
#include "platform/rtl/files.h"
#include "platform/rtl/programwrites.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/tests/testfiles.h"

namespace {

// The iterator skips "." and ".." but gives dot files, so a leftover temporary file shows up here
// even when its name is hidden.
std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// Sets a variable, or removes it when value is null, and puts the earlier state back on
// destruction. The name is kept as a bare pointer and must outlive the scope; the callers pass
// literals.
struct EnvScope {
  EnvScope(const char* name, const char* value) : FName(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer that
    // getenv gave.
    if (const char* old = std::getenv(name)) FOld = old, FHad = true;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvScope() {
    if (FHad) {
      ::setenv(FName, FOld.c_str(), 1);
    } else {
      ::unsetenv(FName);
    }
  }
  const char* FName;
  std::string FOld;
  // Tells a variable that was set but empty from one that was absent; the first is set again, the
  // second removed.
  bool FHad = false;
};

}  // namespace

TEST(Files, NameParts) {
  struct Case {
    AnsiString name, path, dir, file, ext, changed;
  };
  // The last dot after the last separator starts the extension: "archive.tar.gz" gives ".gz",
  // while the dot in "/data/v1.2/readme" belongs to the folder and gives none. A backslash
  // separates as well. The extension of ".hidden" is the whole name, so changing it leaves
  // "dir/.sdf".
  const Case cases[] = {
      {"/data/mol/benzene.mol", "/data/mol/", "/data/mol", "benzene.mol", ".mol", "/data/mol/benzene.sdf"},
      {"/data/v1.2/readme", "/data/v1.2/", "/data/v1.2", "readme", "", "/data/v1.2/readme.sdf"},
      {"archive.tar.gz", "", "", "archive.tar.gz", ".gz", "archive.tar.sdf"},
      {"/top", "/", "/", "top", "", "/top.sdf"},
      {"C:\\TEMP\\x.db", "C:\\TEMP\\", "C:\\TEMP", "x.db", ".db", "C:\\TEMP\\x.sdf"},
      {"dir/.hidden", "dir/", "dir", ".hidden", ".hidden", "dir/.sdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
    // The folder loses its closing separator except at the root, where "/" stays "/".
    EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
    EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(ChangeFileExt(c.name, ".sdf"), c.changed) << c.name;
    // There are no drives here: even "C:\\TEMP\\x.db" gives an empty one.
    EXPECT_EQ(ExtractFileDrive(c.name), "");
  }
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  // "." is dropped, "b/.." cancels out and the double slash collapses, which leaves /a/c/d. The
  // path need not exist.
  EXPECT_EQ(ExpandFileName("/a/./b/../c//d"), "/a/c/d");
  // A closing separator survives the expansion, and ".." at the root stays at the root.
  EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
  EXPECT_EQ(ExpandFileName("/.."), "/");
}

TEST(Files, MasksIgnoreCase) {
  EXPECT_TRUE(MatchesMask("Benzene.MOL", "*.mol"));
  // "*.*" also takes names without a dot, as on Windows.
  EXPECT_TRUE(MatchesMask("noext", "*.*"));
  EXPECT_TRUE(MatchesMask("a1b.txt", "a?b.*"));
  EXPECT_TRUE(MatchesMask("caf\xC9.txt", "CAF\xE9*"));  // Windows-1252 letters too
  // The mask has to cover the whole name, so the "2" after ".mol" rules it out. A "?" stands for
  // exactly one character, and "ab" has none between its letters.
  EXPECT_FALSE(MatchesMask("a.mol2", "*.mol"));
  EXPECT_FALSE(MatchesMask("ab", "a?b"));
}

TEST(Files, SameFileNameComparesCanonicalPaths) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("real.txt"), "x");
  std::filesystem::create_directory(dir.Path("sub"));
  std::filesystem::create_symlink(dir.Path("real.txt"), dir.Path("link.txt"));
  EXPECT_TRUE(SameFileName(dir.Path("link.txt"), dir.Path("sub/../real.txt")));
  EXPECT_TRUE(SameFileName(dir.Path("sub/../new.txt"), dir.Path("new.txt")));  // not there yet
  // Unlike masks, file names are compared with regard to case.
  EXPECT_FALSE(SameFileName(dir.Path("real.txt"), dir.Path("REAL.txt")));
}

TEST(Files, FoldersOfTheProgramAndTheUser) {
  const AnsiString program = ProgramFileName();
  EXPECT_EQ(program.front(), '/');
  EXPECT_TRUE(FileExists(program));
  EXPECT_EQ(ProgramFolder(), ExtractFilePath(program));
  ScratchDir dir;
  {
    // XDG_DATA_HOME comes first; the next block removes it so that the fallback under HOME is
    // reached.
    EnvScope xdg("XDG_DATA_HOME", dir.Folder().c_str());
    EXPECT_EQ(UserDataFolder(), dir.Folder() + "/zarn/");
  }
  {
    EnvScope xdg("XDG_DATA_HOME", nullptr);
    EnvScope home("HOME", "/home/someone");
    EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share/zarn/");
  }
  {
    EnvScope tmp("TMPDIR", dir.Folder().c_str());
    // TMPDIR is given without a closing slash and the result has one, so callers can append a name
    // directly.
    EXPECT_EQ(TempFolder(), dir.Folder() + "/");
    // Both files exist once the calls return, so their names are already taken. An empty folder
    // argument means the temporary folder.
    const AnsiString a = CreateTempFile();
    const AnsiString b = CreateTempFile("", "zarn", ".sdf");
    EXPECT_NE(a, b);
    EXPECT_EQ(ExtractFilePath(a), dir.Folder() + "/");
    EXPECT_EQ(ExtractFileExt(b), ".sdf");
    EXPECT_TRUE(FileExists(a));
    EXPECT_TRUE(FileExists(b));
  }
  {
    EnvScope tmp("TMPDIR", nullptr);
    EXPECT_EQ(TempFolder(), "/tmp/");
  }
  // A folder that does not exist gives an empty name, not an exception; callers have to test for
  // it.
  EXPECT_EQ(CreateTempFile(dir.Path("missing")), "");
  // A program folder that is writable keeps the program's files there; a test program keeps them
  // in its sandbox's data folder.
  EXPECT_EQ(WritableProgramFileName("PSTORY.TXT"), UserDataFolder() + "PSTORY.TXT");
  SetWritesInProgramFolder(true);
  // The program's folder may be read-only where the tests run, so the result is checked just when
  // it can be written.
  if (::access(ProgramFolder().c_str(), W_OK) == 0) {
    EXPECT_EQ(WritableProgramFileName("PSTORY.TXT"), ProgramFolder() + "PSTORY.TXT");
  }
  // Switched back so that tests after this one keep their files in the sandbox again.
  SetWritesInProgramFolder(false);
  EXPECT_TRUE(ForceDirectories(dir.Path("a/b/c")));
  EXPECT_TRUE(DirectoryExists(dir.Path("a/b/c")));
  // Folders that exist already count as success, with or without a closing slash. A plain file in
  // the path gives false.
  EXPECT_TRUE(ForceDirectories(dir.Path("a/b/c/")));
  WriteFileBytes(dir.Path("file"), "");
  EXPECT_FALSE(ForceDirectories(dir.Path("file/sub")));
}

TEST(Files, AtomicReplaceWritesTheNewContentAndKeepsTheMode) {
  ScratchDir dir;
  const std::string name = dir.Path("data.db");
  // Longer than the new content, so a file overwritten without being cut would show a leftover
  // tail.
  WriteFileBytes(name, "old content");
  ::chmod(name.c_str(), 0640);
  AtomicReplace(name, [](TStream& s) { s.WriteBytes("new"); });
  EXPECT_EQ(ReadFileBytes(name), "new");
  struct stat st {};
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  // st_mode also holds the file type; the mask leaves the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FolderEntries(dir.Folder()), (std::set<std::string>{"data.db"}));
  // Through a link, the link stays and its target gets the content.
  std::filesystem::create_symlink(name, dir.Path("link.db"));
  // Replacing the link's own name would turn it into a plain file and leave data.db with the old
  // content.
  AtomicReplace(dir.Path("link.db"), [](TStream& s) { s.WriteBytes("via link"); });
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.db")));
  EXPECT_EQ(ReadFileBytes(name), "via link");
  // A new file is made as well.
  AtomicReplace(dir.Path("fresh.txt"), [](TStream& s) { s.WriteBytes("1"); });
  EXPECT_EQ(ReadFileBytes(dir.Path("fresh.txt")), "1");
}

TEST(Files, AtomicReplaceThatFailsHalfwayLeavesTheOriginal) {
  ScratchDir dir;
  const std::string name = dir.Path("data.db");
  WriteFileBytes(name, "original");
  // The writer fails after writing part of the new content (more than the stream buffer holds).
  EXPECT_THROW(AtomicReplace(name,
                             [](TStream& s) {
                               const std::string big(200000, 'n');
                               s.WriteBytes(big);
                               throw std::runtime_error("disk trouble");
                             }),
               std::runtime_error);
  EXPECT_EQ(ReadFileBytes(name), "original");
  // The half-written file is gone as well, although the writer left by an exception.
  EXPECT_EQ(FolderEntries(dir.Folder()), (std::set<std::string>{"data.db"}));
  // Putting the new file in place fails: the target is a folder.
  std::filesystem::create_directories(dir.Path("busy/inside"));
  // A file cannot be renamed over a folder, so the failure comes after the writer has finished, at
  // the last step, as EWriteError.
  EXPECT_THROW(AtomicReplace(dir.Path("busy"), [](TStream& s) { s.WriteBytes("x"); }), EWriteError);
  EXPECT_TRUE(DirectoryExists(dir.Path("busy/inside")));
  EXPECT_EQ(FolderEntries(dir.Folder()), (std::set<std::string>{"busy", "data.db"}));
  // The folder cannot take a new file: nothing changes.
  if (::geteuid() != 0) {
    ::chmod(dir.Folder().c_str(), 0555);
    // Root passes over permission bits, hence the user check. In a 0555 folder the new file cannot
    // be created, so the writer's content is never put in place. The mode is set back because the
    // next step writes here again.
    EXPECT_THROW(AtomicReplace(name, [](TStream& s) { s.WriteBytes("x"); }), EFCreateError);
    ::chmod(dir.Folder().c_str(), 0755);
    EXPECT_EQ(ReadFileBytes(name), "original");
  }
  // A writer that opens the file by name, then commits.
  {
    // The target keeps its old content until Commit, however the temporary file was filled.
    TAtomicFile file(name);
    WriteFileBytes(file.TempFileName(), "by name");
    EXPECT_EQ(ReadFileBytes(name), "original");
    file.Commit();
  }
  EXPECT_EQ(ReadFileBytes(name), "by name");
}

// A temporary file is its owner's alone; a file that replaces another takes that file's rights, and
// one under a new name those of any new file, so that the owner-only rights of the file being
// written never reach the result.
TEST(Files, TemporaryFilesAreTheOwnersAloneAndReplacementsKeepTheirRights) {
  ScratchDir dir;
  // Gives 0 when the file cannot be examined, so a missing file fails the comparisons below.
  auto mode = [](const AnsiString& Name) {
    struct stat st {};
    return ::stat(Name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
  };
  // With a mask of 022 a new file gets 0666 & ~022 = 0644, which the checks below rely on. The
  // mask belongs to the whole process and is restored at the end.
  const mode_t mask = ::umask(022);
  const AnsiString temp = CreateTempFile(dir.Folder());
  EXPECT_EQ(mode(temp), 0600u);
  const AnsiString shared = dir.Path("shared.db");
  WriteFileBytes(shared, "old");
  ::chmod(shared.c_str(), 0664);
  {
    // The old file's 0664 has the group write bit that the mask would strip, so finding it again
    // shows that the rights were copied and not made afresh.
    TAtomicFile file(shared);
    EXPECT_EQ(mode(file.TempFileName()), 0600u);
    file.Stream().WriteBytes("new");
    file.Commit();
  }
  EXPECT_EQ(mode(shared), 0664u);
  AtomicReplace(dir.Path("fresh.db"), [](TStream& s) { s.WriteBytes("x"); });
  EXPECT_EQ(mode(dir.Path("fresh.db")), 0644u);
  const AnsiString other = CreateTempFile(dir.Folder());
  // The temporary file starts at 0600; under a name that was free it ends at 0644, and over
  // shared.db at that file's 0664.
  ASSERT_TRUE(ReplaceFileWith(other, dir.Path("renamed.db")));
  EXPECT_EQ(mode(dir.Path("renamed.db")), 0644u);
  const AnsiString again = CreateTempFile(dir.Folder());
  ASSERT_TRUE(ReplaceFileWith(again, shared));
  EXPECT_EQ(mode(shared), 0664u);
  ::umask(mask);
}

TEST(Files, FindFirstHonoursAttributesAndMasks) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("a.mol"), "12345");
  WriteFileBytes(dir.Path("B.MOL"), "");
  WriteFileBytes(dir.Path("c.sdf"), "");
  WriteFileBytes(dir.Path(".hidden.mol"), "");
  std::filesystem::create_directory(dir.Path("sub.mol"));
  // Collects the names a search gives and checks details of two known entries on the way.
  // FindClose ends each search, including one that found nothing.
  auto find = [&](const std::string& mask, int32_t attr) {
    std::set<std::string> names;
    TSearchRec sr;
    int r = FindFirst(dir.Path(mask), attr, sr);
    while (r == 0) {
      names.insert(sr.Name);
      if (sr.Name == "a.mol") {
        EXPECT_EQ(sr.Size, 5);
        EXPECT_EQ(sr.Attr & faDirectory, 0);
        EXPECT_NE(sr.Time, 0);
      }
      if (sr.Name == "sub.mol") {
        EXPECT_NE(sr.Attr & faDirectory, 0);
      }
      r = FindNext(sr);
    }
    // With no names r still comes from FindFirst, which gives 2 for no match; otherwise it comes
    // from the last FindNext, which gives 18 after the final entry.
    EXPECT_EQ(r, names.empty() ? 2 : 18);
    FindClose(sr);
    return names;
  };
  // Attribute 0 leaves out folders and names that begin with a dot.
  EXPECT_EQ(find("*.mol", 0), (std::set<std::string>{"a.mol", "B.MOL"}));
  EXPECT_EQ(find("*.mol", faAnyFile), (std::set<std::string>{"a.mol", "B.MOL", ".hidden.mol", "sub.mol"}));
  // Attributes add to the result and do not narrow it: faDirectory brings in folders, "." and ".."
  // while plain files stay. The dot file still needs its own attribute.
  EXPECT_EQ(find("*", faDirectory), (std::set<std::string>{".", "..", "a.mol", "B.MOL", "c.sdf", "sub.mol"}));
  EXPECT_EQ(find("*.xyz", faAnyFile), (std::set<std::string>{}));
  // A name without wildcards is matched with regard to case, although "*.mol" finds B.MOL.
  EXPECT_EQ(find("b.mol", faAnyFile), (std::set<std::string>{}));
  EXPECT_EQ(find("B.MOL", faAnyFile), (std::set<std::string>{"B.MOL"}));
  TSearchRec sr;
  // A missing folder gives 3, distinct from the 2 for a folder without a match.
  EXPECT_EQ(FindFirst(dir.Path("nowhere/*"), faAnyFile, sr), 3);
}

TEST(Files, DiskFreeAndGuids) {
  EXPECT_GT(DiskFree("/tmp"), 0);
  EXPECT_EQ(DiskFree("/no/such/folder"), -1);
  TGUID a{}, b{};
  ASSERT_EQ(CreateGUID(a), 0);
  ASSERT_EQ(CreateGUID(b), 0);
  const AnsiString s = GUIDToString(a);
  EXPECT_NE(s, GUIDToString(b));
  // 32 hex digits, 4 hyphens and 2 braces.
  ASSERT_EQ(s.size(), 38u);
  EXPECT_EQ(s[0], '{');
  // Index 15 is the first digit of the third group: one brace, 8 digits, a hyphen, 4 digits and a
  // hyphen come before it.
  EXPECT_EQ(s[15], '4');  // version 4
  const TGUID fixed{0x01234567, 0x89AB, 0xCDEF, {0, 1, 2, 3, 4, 5, 0xFE, 0xFF}};
  // The first two bytes of the array form the fourth group and the other six the last. Digits are
  // upper case and leading zeros are kept.
  EXPECT_EQ(GUIDToString(fixed), "{01234567-89AB-CDEF-0001-02030405FEFF}");
}

TEST(Files, GuidsReadBackFromTheirText) {
  const TGUID fixed{0x01234567, 0x89AB, 0xCDEF, {0, 1, 2, 3, 4, 5, 0xFE, 0xFF}};
  TGUID read{};
  // Digits are read in either case, though they are written in upper case.
  ASSERT_TRUE(TryStringToGUID("{01234567-89ab-CDEF-0001-02030405feff}", read));
  EXPECT_TRUE(read == fixed);
  // In turn: empty, no braces, no closing brace, a missing hyphen made up to the right length of
  // 38, a digit that is not hex, and a trailing blank.
  for (const char* bad : {"", "01234567-89AB-CDEF-0001-02030405FEFF", "{01234567-89AB-CDEF-0001-02030405FEFF",
                          "{01234567-89AB-CDEF-000102030405FEFF0}", "{0123456G-89AB-CDEF-0001-02030405FEFF}",
                          "{01234567-89AB-CDEF-0001-02030405FEFF} "})
    EXPECT_FALSE(TryStringToGUID(bad, read)) << bad;
}
