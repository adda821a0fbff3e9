/*
 * Checks finding, loading, replacing and appending single records in files that hold several, and
 * detecting a file's format and record count. Sample files are built from the three shared
 * molfiles, whose 3, 7 and 6 atoms tell the records apart. Loads put their molecule into the
 * window double and saves take it from there, while formats the window handles itself show up in
 * its call log. Expected offsets and bytes are computed from the sample text, so a change to the
 * samples carries through.
 */
#include "formats/structfiles/structrecords.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "core/tests/scratchfolder.h"
#include "formats/jcampcs.h"
#include "formats/sdfwrite.h"
#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/tests/testenv.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"

namespace {

using structtest::Window;

const std::string Mol = "MOL (Molfile MDL)";
const std::string Jcamp = "JCAMP-CS";

// Passes the text through the reader and the writer, so the result has the writer's own layout and
// line ends, as a saved record must have.
std::string Molfile(const char* text) {
  auto m = structtest::FromMolfile(text);
  AnsiString molfile;
  StructureToMolfile(m.get(), nullptr, false, molfile);
  return molfile;
}

// Three records with LF line ends and a data item, so that any rewriting of them would show.
std::string ThreeRecordSd() {
  std::string sd;
  for (const char* text : {structtest::EthanolMolfile, structtest::IonsMolfile, structtest::WedgesMolfile}) {
    sd += std::string(text) + "> <NAME>\nrecord\n\n$$$$\n";
  }
  return sd;
}

// Each block is written on its own and simply appended, so a block starts at its "##TITLE" and
// runs up to the next one.
std::string ThreeBlockJcamp() {
  std::string cs;
  for (const char* text : {structtest::EthanolMolfile, structtest::IonsMolfile, structtest::WedgesMolfile}) {
    AnsiString block;
    StructureToJCAMPCS(structtest::FromMolfile(text).get(), nullptr, block);
    cs += block;
  }
  return cs;
}

// Adds 1 for each newline in front of the offset, which gives the zero-based number of the line
// that starts there.
int LinesBefore(const std::string& text, size_t offset) {
  int lines = 0;
  for (size_t i = 0; i < offset; ++i) lines += text[i] == '\n';
  return lines;
}

// n counts from 1, and n = 0 gives npos. A search that finds nothing makes the next one start
// again at the top, so n must not exceed the number of occurrences.
size_t NthOffset(const std::string& text, const std::string& what, int n) {
  size_t at = std::string::npos;
  for (int k = 0; k < n; ++k) at = text.find(what, at == std::string::npos ? 0 : at + 1);
  return at;
}

TEST(StructureRecords, FindRecordStartInSdAndJcampFiles) {
  ScratchFolder dir;
  const std::string sd = ThreeRecordSd(), cs = ThreeBlockJcamp();
  const AnsiString sdName = dir.Write("three.sdf", sd), csName = dir.Write("three.cs", cs);
  EXPECT_EQ(FindStructureRecordStart(sdName, Mol, 1), 0);
  // The 5 steps over "$$$$" and its LF. The ethanol record has 10 molfile lines, 3 data item lines
  // and the separator, so record 2 starts after 14 lines; the ions record adds 25, which puts
  // record 3 at 39.
  EXPECT_EQ(FindStructureRecordStart(sdName, Mol, 2), LinesBefore(sd, NthOffset(sd, "$$$$", 1) + 5));
  EXPECT_EQ(FindStructureRecordStart(sdName, Mol, 3), LinesBefore(sd, NthOffset(sd, "$$$$", 2) + 5));
  EXPECT_EQ(FindStructureRecordStart(sdName, Mol, 5), -1);
  EXPECT_EQ(FindStructureRecordStart(csName, Jcamp, 1), 0);
  EXPECT_EQ(FindStructureRecordStart(csName, Jcamp, 2), LinesBefore(cs, NthOffset(cs, "##TITLE", 2)));
  EXPECT_EQ(FindStructureRecordStart(csName, Jcamp, 5), -1);
  EXPECT_EQ(FindStructureRecordStart(dir.Name("missing.sdf"), Mol, 2), -1);
  // A format without numbered records gives 0 whatever the number, not the -1 of a record that is
  // not there.
  EXPECT_EQ(FindStructureRecordStart(sdName, "HIN (HyperCube Inc.)", 3), 0);
}

TEST(StructureRecords, LoadRecordNWithItsTitles) {
  ScratchFolder dir;
  const AnsiString sdName = dir.Write("three.sdf", ThreeRecordSd());
  const AnsiString csName = dir.Write("three.cs", ThreeBlockJcamp());
  TStringList titles;
  ASSERT_TRUE(LoadStructureRecord(sdName, Mol, 2, &titles, nullptr));
  EXPECT_EQ(Window().Molecule.FAtom->NAtoms(), 7u);
  // The title is the first line of the record's molfile.
  EXPECT_EQ(titles[0], "ions");
  ASSERT_TRUE(LoadStructureRecord(csName, Jcamp, 3, &titles, nullptr));
  EXPECT_EQ(Window().Molecule.FAtom->NAtoms(), 6u);
  ASSERT_TRUE(LoadStructureRecord(sdName, Mol, 1, &titles, nullptr));
  EXPECT_EQ(Window().Molecule.FAtom->NAtoms(), 3u);
  EXPECT_FALSE(LoadStructureRecord(sdName, Mol, 5, &titles, nullptr));
  EXPECT_FALSE(LoadStructureRecord("", Mol, 1, &titles, nullptr));
  // Formats of the window's own are handed to it with their number.
  Window().Calls.clear();
  // False is expected although the double's loader returns true; the logged call is what proves
  // the hand-over.
  EXPECT_FALSE(LoadStructureRecord(sdName, "Templates", 1, &titles, nullptr));
  ASSERT_EQ(Window().Calls.size(), 1u);
  EXPECT_EQ(Window().Calls[0], "load " + sdName + " 1");
}

// Puts the wedges molecule into the window before each test, because the window is shared by all
// of them and keeps what an earlier test loaded. NewRecord is the text that saving this molecule
// must produce.
class SaveRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    auto m = structtest::FromMolfile(structtest::WedgesMolfile);
    Window().Molecule.MoleculeCopy(m.get());
    NewRecord = Molfile(structtest::WedgesMolfile);
  }
  ScratchFolder Dir;
  std::string NewRecord;
};

TEST_F(SaveRecord, SdRecordIsReplacedAndEveryOtherByteKept) {
  const std::string sd = ThreeRecordSd();
  const AnsiString name = Dir.Write("three.sdf", sd);
  ASSERT_TRUE(SaveStructureRecord(nullptr, name, Mol, nullptr, 2));
  // The replaced range runs from just after the first separator to just after the second, so the
  // old record's data item goes with it. The new separator ends in CRLF while the untouched
  // records keep their LF.
  const size_t from = NthOffset(sd, "$$$$", 1) + 5, to = NthOffset(sd, "$$$$", 2) + 5;
  EXPECT_EQ(structtest::ReadFile(name), sd.substr(0, from) + NewRecord + "$$$$\r\n" + sd.substr(to));
  EXPECT_EQ(std::filesystem::directory_entry(Dir.Path()).exists(), true);
  // A single directory entry means that the save left no temporary or backup file beside the
  // result.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

TEST_F(SaveRecord, SdRecordBeyondTheLastIsAppended) {
  const std::string sd = ThreeRecordSd();
  const AnsiString name = Dir.Write("three.sdf", sd);
  // Record 7 of a file with three becomes the fourth: no empty records fill the gap.
  ASSERT_TRUE(SaveStructureRecord(nullptr, name, Mol, nullptr, 7));
  EXPECT_EQ(structtest::ReadFile(name), sd + NewRecord + "$$$$\r\n");
}

TEST_F(SaveRecord, SingleMolfileStaysWithoutSeparator) {
  const AnsiString name = Dir.Write("one.mol", structtest::EthanolMolfile);
  ASSERT_TRUE(SaveStructureRecord(nullptr, name, Mol, nullptr, 1));
  EXPECT_EQ(structtest::ReadFile(name), NewRecord);
}

// The existing molfile has no separator, so one has to be written after it as well as after the
// new record; otherwise the two would run together.
TEST_F(SaveRecord, AppendingToASingleMolfileSeparatesBoth) {
  const AnsiString name = Dir.Write("one.mol", structtest::EthanolMolfile);
  ASSERT_TRUE(SaveStructureRecord(nullptr, name, Mol, nullptr, 2));
  EXPECT_EQ(structtest::ReadFile(name),
            std::string(structtest::EthanolMolfile) + "$$$$\r\n" + NewRecord + "$$$$\r\n");
}

TEST_F(SaveRecord, JcampBlockIsReplacedAndEveryOtherByteKept) {
  const std::string cs = ThreeBlockJcamp();
  const AnsiString name = Dir.Write("three.cs", cs);
  ASSERT_TRUE(SaveStructureRecord(nullptr, name, Jcamp, nullptr, 2));
  const std::string now = structtest::ReadFile(name);
  const size_t from = NthOffset(cs, "##TITLE", 2), to = NthOffset(cs, "##TITLE", 3);
  EXPECT_EQ(now.substr(0, from), cs.substr(0, from));
  // The new block may differ in length from the old one, so the tail is measured from the end of
  // the file: cs.size() - to bytes must equal the old third block.
  EXPECT_EQ(now.substr(now.size() - (cs.size() - to)), cs.substr(to));
  TSimpleMolecule back;
  ASSERT_TRUE(JCAMPCSToStructure(&back, now.substr(from), nullptr));
  // The old second block had 7 atoms, so 6 shows that the new molecule took its place.
  EXPECT_EQ(back.FAtom->NAtoms(), 6u);
}

TEST_F(SaveRecord, EmptyNamesGiveFalseAndOtherFormatsGoToTheWindow) {
  const AnsiString name = Dir.Write("three.sdf", ThreeRecordSd());
  EXPECT_FALSE(SaveStructureRecord(nullptr, "", Mol, nullptr, 1));
  EXPECT_FALSE(SaveStructureRecord(nullptr, name, "", nullptr, 1));
  Window().Calls.clear();
  // Here the result is the one the double's saver returns. The record number is not part of what
  // the saver receives, only the file name and the format.
  EXPECT_TRUE(SaveStructureRecord(nullptr, name, "Query structure", nullptr, 1));
  ASSERT_EQ(Window().Calls.size(), 1u);
  EXPECT_EQ(Window().Calls[0], "save " + name + " Query structure");
}

TEST_F(SaveRecord, FailedSaveLeavesTheOriginalAndNoStrayFile) {
  const std::string sd = ThreeRecordSd();
  const AnsiString name = Dir.Write("three.sdf", sd);
  // An unwritable folder.
  std::filesystem::permissions(Dir.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root may write despite the folder's permissions, so this half is skipped for it.
  const bool asRoot = geteuid() == 0;
  if (!asRoot) {
    EXPECT_FALSE(SaveStructureRecord(nullptr, name, Mol, nullptr, 2));
  }
  // Write access must be back before the second half, or the save there would fail because of the
  // folder and not the size limit.
  std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(structtest::ReadFile(name), sd);
  // A full disk: the process may not write files beyond a few bytes.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process; when it is ignored, a write beyond the limit returns an
  // error that the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, since an ordinary process can raise that again but not a
  // lowered hard limit.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept and checked after the limit is lifted, so that test output sent to a file
  // is not cut off too.
  const bool saved = SaveStructureRecord(nullptr, name, Mol, nullptr, 2);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(structtest::ReadFile(name), sd);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

TEST(StructureRecords, DetectFormatAndCount) {
  ScratchFolder dir;
  int32_t count = -1;
  AnsiString format;
  // The extension .txt names no format, so the content has to decide. The count starts at -1 to
  // show that it is really set.
  DetectStructureFileFormat(dir.Write("three.txt", ThreeRecordSd()), count, format);
  EXPECT_EQ(format, Mol);
  EXPECT_EQ(count, 3);
  DetectStructureFileFormat(dir.Write("three.txt", ThreeBlockJcamp()), count, format);
  EXPECT_EQ(format, Jcamp);
  EXPECT_EQ(count, 3);
  DetectStructureFileFormat(dir.Write("one.txt", structtest::EthanolMolfile), count, format);
  EXPECT_EQ(format, Mol);
  // A lone molfile without a separator counts as 0 records, not 1.
  EXPECT_EQ(count, 0);
  AnsiString hin;
  StructureToHin(structtest::FromMolfile(structtest::EthanolMolfile).get(), hin);
  DetectStructureFileFormat(dir.Write("e.txt", hin), count, format);
  EXPECT_EQ(format, "HIN (HyperCube Inc.)");
  // Nothing reads it: the extension decides.
  DetectStructureFileFormat(dir.Write("junk.smd", "junk"), count, format);
  EXPECT_EQ(format, "SMD (Standard Molecular Data)");
  // An empty name must clear both results, which still hold values from the call before.
  DetectStructureFileFormat("", count, format);
  EXPECT_EQ(format, "");
  EXPECT_EQ(count, 0);
}

TEST(StructureRecords, LargeFileIsTakenByItsFirstSeparatorWithoutParsing) {
  ScratchFolder dir;
  // 70,000 bytes of lines that no reader takes, then a separator.
  std::string text;
  while (text.size() < 70000) text += "not a molfile line at all\n";
  // The loop stops at 2,693 lines of 26 bytes, 70,018 in all. The separator comes before the JCAMP
  // label and so decides the format; the text after it does not count as a second record.
  text += "$$$$\nmore\n##ATOMLIST=\n";
  int32_t count = -1;
  AnsiString format;
  DetectStructureFileFormat(dir.Write("big.dat", text), count, format);
  EXPECT_EQ(format, Mol);
  EXPECT_EQ(count, 1);
}

}  // namespace
