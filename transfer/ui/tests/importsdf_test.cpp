// The SD import of the document window: a new database takes the file's items as its fields and
// holds the records as the file has them (structures judged by their InChIKeys from Open Babel and
// their canonical SMILES from RDKit, through an SD export of the database); the log, its summaries and the "Import results" window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/dbmanager.h"
#include "formats/inchiintf.h"
#include "platform/rtl/process.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/importrun.h"
#include "transfer/ui/tests/exportrun.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// The lines a program writes on its standard output.
std::vector<std::string> OutputLines(const AnsiString& Program, const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = Program;
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << Program << ": " << result.Error;
  std::vector<std::string> lines;
  std::istringstream text(result.Output);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// The InChIKeys Open Babel gives the records of an SD file, one a record.
std::vector<std::string> OpenBabelKeys(const std::string& File) {
  std::vector<std::string> keys = OutputLines("/usr/bin/obabel", {File, "-oinchikey"});
  for (std::string& key : keys) key = key.substr(0, 27);
  return keys;
}

// The canonical SMILES RDKit gives the records of an SD file, one a record ("-" for one it cannot
// read). Debian's RDKit is built without InChI.
std::vector<std::string> RDKitSmiles(const std::string& File) {
  return OutputLines("/usr/bin/python3",
                     {"-c",
                      "import sys\nfrom rdkit import Chem, RDLogger\nRDLogger.DisableLog('rdApp.*')\n"
                      "for m in Chem.SDMolSupplier(sys.argv[1]):\n    print(Chem.MolToSmiles(m) if m else '-')",
                      File});
}

// The first Count records of the NCI sample as the file has them (LF line ends); the first
// record gets a title, a comment and a structure text.
std::string SampleText(int32_t Count) {
  std::string text;
  for (int32_t k = 1; k <= Count; ++k) text += NCISDRecord(k);
  const size_t end1 = text.find('\n'), end2 = text.find('\n', end1 + 1), end3 = text.find('\n', end2 + 1);
  std::string counts = text.substr(end3 + 1, text.find('\n', end3 + 1) - end3 - 1);
  counts.replace(15, 3, "  1");
  text = "first one\n" + text.substr(end1 + 1, end2 - end1) + "made by hand\n" + counts +
         text.substr(text.find('\n', end3 + 1));
  const size_t mend = text.find("M  END");
  return text.insert(mend, "    1.0000    2.0000\nnear the ring\n");
}

class ImportSDFTest : public ImportWindowTest {};

TEST_F(ImportSDFTest, ANewDatabaseTakesTheFileItemsAndHoldsItsRecords) {
  ASSERT_TRUE(LoadInChILibrary());
  OpenNew();
  ProgramOptions().ImportDouplicated = 1;
  const AnsiString source = WriteSD("source.sdf", SampleText(40));
  ASSERT_TRUE(ImportSDF(*child, source, true));
  EXPECT_EQ(matchings, 0);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(db()->NTotalPhysical(), 40);

  // Every item, the chiral flag, the title, the comment and the structure text became fields.
  const TFullDBContent& fields = *db()->FDBContent;
  std::map<std::string, int32_t> at;
  for (int32_t i = 3; i < fields.Count(); ++i) at[fields.SingleBase(i)->FieldName] = i;
  for (const char* name : {"CHIRAL", "$MNAME", "$MCOMMENT", "Structure comment", "AMW", "SMILES", "CLOGP"})
    EXPECT_TRUE(at.count(name)) << name;
  ASSERT_TRUE(db()->ReadEntry(1));
  TFullEntryContent& first = *db()->FOneEntry;
  EXPECT_EQ(first.EntryContent(static_cast<uint32_t>(at["$MNAME"]))->AsString(), "first one");
  EXPECT_EQ(first.EntryContent(static_cast<uint32_t>(at["$MCOMMENT"]))->AsString(), "made by hand");
  EXPECT_EQ(first.EntryContent(static_cast<uint32_t>(at["Structure comment"]))->AsString(), "near the ring");

  // The items of every record read back as the file holds them.
  for (int32_t r = 1; r <= 40; ++r) {
    ASSERT_TRUE(db()->ReadEntry(r));
    for (const auto& [name, value] : NCISampleRecord(r).Items) {
      TSingleEntry* stored = db()->FOneEntry->EntryContent(static_cast<uint32_t>(at[name]));
      // The value readers take "..." in a text line for the gap of a range and keep what stands
      // before it; that is theirs, not the import's.
      if (value.find("...") != std::string::npos) continue;
      // Reals are kept as 32-bit numbers.
      if (stored->FFieldType == ftv::Real)
        EXPECT_EQ(stored->AsSingle(), std::stof(value)) << "record " << r << " item " << name;
      else
        EXPECT_EQ(Trim(stored->AsStringText()), Trim(value)) << "record " << r << " item " << name;
    }
  }

  // The structures: an SD export of the database gives Open Babel the keys of the source.
  auto exported = std::make_unique<TInt32List>();
  for (int32_t i = 0; i < fields.Count(); ++i) exported->Add(i == 0 ? 1 : 0);
  const AnsiString target = folder.Name("export.sdf");
  TExportOutcome outcome;
  RunExport(new TWatchedExport<TSDFThread>(outcome, target, "", "", db(), nullptr, *exported, -1, 0, 0, nullptr,
                                           true, false, false, false, 0, sdfNoSplit),
            outcome);
  ASSERT_EQ(outcome.ErrCode, 0);
  const std::vector<std::string> want = OpenBabelKeys(source), got = OpenBabelKeys(target);
  ASSERT_EQ(want.size(), 40u);
  EXPECT_EQ(got, want);
  // RDKit reads no structure text: it judges the records without them.
  std::string plain;
  for (int32_t k = 1; k <= 40; ++k) plain += NCISDRecord(k);
  const std::vector<std::string> rdkitWant = RDKitSmiles(WriteSD("plain.sdf", plain)), rdkitGot = RDKitSmiles(target);
  ASSERT_EQ(rdkitWant.size(), 40u);
  EXPECT_EQ(rdkitGot, rdkitWant);
}

TEST_F(ImportSDFTest, TheLogNamesEachRecordAndIsShownInImportResults) {
  OpenNew();
  ProgramOptions().ImportDouplicated = 1;
  const AnsiString source = WriteSD("source.sdf", WithCRLF(SampleText(8)));
  ASSERT_TRUE(ImportSDF(*child, source, true));
  const std::string log = LogText();
  EXPECT_NE(log.find("Import source file: " + source), std::string::npos);
  EXPECT_NE(log.find("The number of records in the source file: 8"), std::string::npos);
  EXPECT_NE(log.find("<AMW> type of "), std::string::npos);
  EXPECT_NE(log.find("Record number=7 was appended"), std::string::npos);
  EXPECT_NE(log.find("import from file " + source + " was successfull"), std::string::npos);
  // The summaries stand in the separators: no errors at the top, the statistics behind the options
  // and the record counts behind the number of source records.
  EXPECT_EQ(log.find("---"), std::string::npos);
  const size_t statistics = log.find("Statistics: \r\nappended: 8\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 0");
  EXPECT_LT(log.find("duplicated records: append"), statistics);
  EXPECT_LT(statistics, log.find("The number of records in the source file"));
  EXPECT_NE(log.find("before the import: 0\r\nafter the import: 8"), std::string::npos);
  const auto results = Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]->Visible());
  EXPECT_NE(results[0]->MemoText->Lines().Text().find("Record number=7 was appended"), std::string::npos);
  const char* shots = std::getenv("ZARN_SCREENSHOT_DIR");
  EXPECT_TRUE(gui_test::GrabToPng(results[0], (shots ? std::string(shots) : ::testing::TempDir()) + "/import_results.png"));
}

// The import gives back what it held as it ends, and the log's text once the user closes the
// results window that shows it: the memo is empty by then, and the window goes.
TEST_F(ImportSDFTest, ClosingImportResultsLetsGoOfTheLogAndGivesTheMemoryBack) {
  OpenNew();
  ProgramOptions().ImportDouplicated = 1;
  const AnsiString source = WriteSD("source.sdf", SampleText(8));
  std::vector<size_t> shownLines;  // at each return: the lines the results windows still show
  ImportMemoryReturnedHook = [&] {
    size_t lines = 0;
    for (TFormTextEdit* w : Results()) lines += static_cast<size_t>(w->MemoText->Lines().Count());
    shownLines.push_back(lines);
  };
  struct TUnhook {
    ~TUnhook() { ImportMemoryReturnedHook = nullptr; }
  } unhook;
  ASSERT_TRUE(ImportSDF(*child, source, true));
  ASSERT_EQ(shownLines.size(), 1u);
  ASSERT_EQ(Results().size(), 1u);
  EXPECT_GT(Results()[0]->MemoText->Lines().Count(), 8);
  Results()[0]->Close();
  gui_test::ProcessEvents();
  ASSERT_EQ(shownLines.size(), 2u);
  EXPECT_EQ(shownLines[1], 0u);
  EXPECT_TRUE(Results().empty());
}

}  // namespace
