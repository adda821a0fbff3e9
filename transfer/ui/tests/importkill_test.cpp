// An SD import killed (SIGKILL) at a seeded file operation, or meeting a failing write there, in a
// program of its own (child/importkillchild.cpp): the database then opens cleanly with every record
// whose append had returned, each equal to its source record (structure key and data items), and
// nothing of a record half written. CI runs a short series; ZARN_KILL_SEED and ZARN_KILL_RUNS
// choose a longer one.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/tests/killharness.h"
#include "formats/molfiletext.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/process.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "records/structurekeys.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/importcopies.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

constexpr int32_t kRecords = 12;

struct TChildReport {
  TProcessResult Process;
  int32_t Stored = 0;       // the records the database held when the child last said so
  int32_t Operations = -1;  // the file operations of an import without interruption
};

TChildReport RunImportChild(const AnsiString& Base, const AnsiString& Source, const std::vector<AnsiString>& Mode) {
  TProcessOptions options;
  options.Program = ZARN_IMPORT_KILL_CHILD;
  options.Arguments = {Base, Source};
  options.Arguments.insert(options.Arguments.end(), Mode.begin(), Mode.end());
  options.CaptureOutput = true;
  options.CaptureError = true;
  options.TimeoutMs = 300000;
  TChildReport report;
  report.Process = RunProcess(options);
  std::istringstream lines(report.Process.Output);
  for (std::string word; lines >> word;) {
    int32_t n = 0;
    if (word == "stored" && lines >> n) report.Stored = std::max(report.Stored, n);
    if (word == "operations" && lines >> n) report.Operations = n;
  }
  return report;
}

// A new database with the three standard fields; its path without extension.
AnsiString NewDatabase(const std::string& Folder) {
  const TList none;
  CreateFixtureDatabase(Folder, "import", none).reset();
  return Folder + "/import";
}

std::string StructureKey(const std::string& Molfile) {
  TDrawMolecule mol;
  if (!MolfileToStructure(&mol, Molfile, nullptr)) return "unreadable";
  CalculateStructureKeys(mol);
  return mol.inChIKey();
}

// What differs between stored record R and record R of the NCI sample; empty when nothing does.
std::string Mismatch(TDBManager& DB, int32_t R) {
  if (!DB.ReadEntry(R)) return "unreadable";
  TFullEntryContent& record = *DB.FOneEntry;
  const TNCIRecord& source = NCISampleRecord(R);
  const TDrawMolecule* mol = record.EntryContent(0)->FMolecule.get();
  const std::string key = mol ? mol->inChIKey() : "";
  if (key != StructureKey(source.Molfile)) return "structure key " + key;
  for (const auto& [name, value] : source.Items) {
    const int32_t field = DB.FDBContent->FindField(name, -1);
    if (field < 0) return "no field " + name;
    TSingleEntry* stored = record.EntryContent(static_cast<uint32_t>(field));
    // A text line takes "..." for the gap of a range; reals are kept as 32-bit numbers.
    if (value.find("...") != std::string::npos) continue;
    const bool same = stored->FFieldType == ftv::Real ? stored->AsSingle() == std::stof(value)
                                                      : Trim(stored->AsStringText()) == Trim(value);
    if (!same) return name + " " + stored->AsStringText();
  }
  return {};
}

TEST(ImportKillTest, EveryRecordWhoseAppendReturnedSurvivesAKillOrAFailingWrite) {
  ScratchFolder folder;
  std::string text;
  for (int32_t k = 1; k <= kRecords; ++k) text += NCISDRecord(k);
  const AnsiString source = folder.Write("source.sdf", WithCRLF(text));

  ScratchFolder counting;
  const TChildReport whole = RunImportChild(NewDatabase(counting.Path()), source, {"count"});
  ASSERT_EQ(whole.Process.ExitCode, 0) << whole.Process.Error;
  ASSERT_EQ(whole.Stored, kRecords) << whole.Process.Output;
  ASSERT_GT(whole.Operations, kRecords) << whole.Process.Output;
  {
    auto db = OpenFixtureDatabase(counting.Name("import"));
    for (int32_t r = 1; r <= kRecords; ++r) EXPECT_EQ(Mismatch(*db, r), "") << "record " << r;
  }

  for (const TInterruptedRun& run : InterruptedRuns(whole.Operations, 4)) {
    SCOPED_TRACE(DescribeRun(run));
    ScratchFolder place;
    const AnsiString base = NewDatabase(place.Path());
    const TChildReport child = RunImportChild(
        base, source, {IntToStr(run.Operation), IntToStr(static_cast<int32_t>(run.Bytes)), run.Kill ? "kill" : "fail"});
    if (run.Kill)
      EXPECT_EQ(child.Process.Signal, SIGKILL) << child.Process.Output << child.Process.Error;
    else
      EXPECT_EQ(child.Process.ExitCode, 0) << child.Process.Output << child.Process.Error;
    // A failing write stops the import or passes unnoticed (the log), but raises nothing.
    EXPECT_EQ(child.Process.Output.find("raised"), std::string::npos) << child.Process.Output;

    auto reopened = OpenFixtureDatabase(base);
    EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);  // no damaged record
    EXPECT_EQ(ImportFileText(base + ".intent"), "");
    const int32_t stored = reopened->NTotalPhysical();
    // The record whose append was under way, or had returned just before the end, is whole or absent.
    EXPECT_GE(stored, child.Stored);
    EXPECT_LE(stored, child.Stored + 1);
    for (int32_t r = 1; r <= stored; ++r) EXPECT_EQ(Mismatch(*reopened, r), "") << "record " << r;
  }
}


// A source with Unix line ends is imported from a converted copy in the temporary folder: a killed
// import leaves that copy, its owner's alone and named after the killed program, and the copies of
// programs that no longer run are what the next start removes.
TEST(ImportKillTest, AKilledImportLeavesItsCopyForTheNextStartToRemove) {
  ScratchFolder folder, temporary;
  std::string text;
  for (int32_t k = 1; k <= kRecords; ++k) text += NCISDRecord(k);
  const AnsiString source = folder.Write("source.sdf", text);
  const char* old = std::getenv("TMPDIR");
  const std::string oldTemporary = old ? old : "";
  ::setenv("TMPDIR", temporary.Path().c_str(), 1);
  ScratchFolder counting;
  const TChildReport whole = RunImportChild(NewDatabase(counting.Path()), source, {"count"});
  ASSERT_EQ(whole.Process.ExitCode, 0) << whole.Process.Error;
  ASSERT_EQ(whole.Stored, kRecords) << whole.Process.Output;
  // A whole import removes its copy.
  for (const auto& e : std::filesystem::directory_iterator(temporary.Path()))
    EXPECT_FALSE(e.path().filename().string().starts_with("zarnimport")) << e.path();

  ScratchFolder place;
  const TChildReport killed =
      RunImportChild(NewDatabase(place.Path()), source, {IntToStr(whole.Operations / 2), "0", "kill"});
  ::setenv("TMPDIR", oldTemporary.c_str(), 1);
  ASSERT_EQ(killed.Process.Signal, SIGKILL) << killed.Process.Output << killed.Process.Error;
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(temporary.Path()))
    if (e.path().filename().string().starts_with("zarnimport")) left.push_back(e.path().filename());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind("zarnimport", 0), 0u) << left[0];
  EXPECT_TRUE(left[0].ends_with(".sdf")) << left[0];
  EXPECT_EQ(std::filesystem::status(temporary.Name(left[0])).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ::setenv("TMPDIR", temporary.Path().c_str(), 1);
  EXPECT_EQ(RemoveStaleImportCopies(), 1);
  ::setenv("TMPDIR", oldTemporary.c_str(), 1);
  for (const auto& e : std::filesystem::directory_iterator(temporary.Path()))
    EXPECT_FALSE(e.path().filename().string().starts_with("zarnimport")) << e.path();
}

}  // namespace
