// The SD import with its records read and prepared ahead on other threads, and with their keys
// made in worker processes, stores, logs and copies exactly what the import one record after the
// other does: the same database files, the same log, the same duplicates and bad-records files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/gui/buttons.h"
#include "transfer/ui/formidentical.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

using TAnswer = TBitBtn* TFormIdentical::*;

struct TAheadCase {
  const char* Name;
  int32_t Mode;                  // of the second import, into the database the first one filled
  std::vector<TAnswer> Answers;  // of mode 4, one a dialog
};

const TAheadCase kAheadCases[] = {
    {"Append", 1, {}},
    {"Overwrite", 2, {}},
    {"Skip", 3, {}},
    {"AskEach",
     4,
     {&TFormIdentical::BitSkip, &TFormIdentical::BitAppend, &TFormIdentical::BitOverwrite, &TFormIdentical::BitSkipAll}},
    {"AskThenCancel", 4, {&TFormIdentical::BitAppend, &TFormIdentical::BitOverwrite, &TFormIdentical::BitBtn2}},
};

// The lines of NCI record K up to line N (0-based, not included), then "$$$$".
std::string CutRecord(int32_t K, size_t N) {
  const std::string text = NCISDRecord(K);
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + "$$$$\n";
}

// Real structures with broken records among them, structures repeated within the file, and a
// record cut off by the file's end.
std::string MixedSource() {
  const std::string broken[] = {
      CutRecord(40, 7),
      "garbage between the records\nand more of it\n$$$$\n",
      CutRecord(41, 3) + "  x  y  0  0  0  0  0  0  0  0999 V2000\n$$$$\n",
      std::string("\x01\x02\xff\xfe binary\x7f\x80\n$$$$\n"),
  };
  std::string text;
  for (int32_t k = 1; k <= 24; ++k) {
    text += NCISDRecord(k);
    if (k % 6 == 0) text += broken[k / 6 - 1];
  }
  text += NCISDRecord(3) + NCISDRecord(12) + NCISDRecord(5);
  // Items named like the computed fields: stored alike whether the codes are computed ahead or not.
  const std::string own = NCISDRecord(7);
  text += own.substr(0, own.size() - 5) + ">  <Molecular weight>\n1.5\n\n>  <Brutto-formula>\nC1\n\n$$$$\n";
  const std::string last = CutRecord(42, 9);
  return text + last.substr(0, last.size() - 5);
}

struct TRun {
  std::map<std::string, std::string> Files;  // the run folder's files but the log, by name
  std::string Log;                           // the second import's log, the run folder named RUN
  int32_t Records = 0;
};

class ImportAheadTest : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    ahead = ImportAheadOptions();
    SetNowOverride([] { return TDateTime(46000.5); });
  }
  void TearDown() override {
    SetNowOverride({});
    ImportAheadOptions() = ahead;
    ImportWindowTest::TearDown();
  }

  // Imports Source into a new database of the run's own folder with duplicates appended, then once
  // more with Mode and Answers, the records going through Threads threads and Workers key workers.
  TRun Import(const std::string& Name, const AnsiString& Source, int32_t Mode, const std::vector<TAnswer>& Answers,
              int Threads, int Workers, const AnsiString& Program = ZARN_INCHIKEY_WORKER) {
    ImportAheadOptions() = {Threads, Workers, Program};
    const std::string run = folder.Name(Name);
    std::filesystem::create_directories(run);
    TList none;
    child = new TMDIChild(CreateFixtureDatabase(run, "new", none), 700, 500, false);
    gui_test::ProcessEvents();
    ProgramOptions().ImportLogFileName = run + "/import.log";
    ProgramOptions().ImportDouplicated = 1;
    EXPECT_TRUE(ImportSDF(*child, Source, true));
    CloseResults();
    ProgramOptions().ImportDouplicated = Mode;
    dupName = run + "/dup.sdf";
    badName = run + "/bad.sdf";
    for (const TAnswer answer : Answers)
      gui_test::OnNextModal([answer](TForm* form) {
        auto* dialog = dynamic_cast<TFormIdentical*>(form);
        ASSERT_NE(dialog, nullptr);
        gui_test::Click(dialog->*answer);
      });
    EXPECT_TRUE(ImportSDF(*child, Source, false));
    EXPECT_EQ(PendingModalHooks(), 0);
    CloseResults();
    TRun result;
    result.Records = db()->NTotalPhysical();
    delete child;
    child = nullptr;
    gui_test::ProcessEvents();
    for (const auto& entry : std::filesystem::directory_iterator(run))
      if (entry.path().filename() != "import.log")
        result.Files[entry.path().filename().string()] = ImportFileText(entry.path().string());
    result.Log = ImportFileText(run + "/import.log");
    for (size_t at = result.Log.find(run); at != std::string::npos; at = result.Log.find(run, at))
      result.Log.replace(at, run.size(), "RUN");
    return result;
  }

  static void ExpectSame(const TRun& Expected, const TRun& Actual, const std::string& How) {
    EXPECT_EQ(Actual.Records, Expected.Records) << How;
    EXPECT_EQ(Actual.Log, Expected.Log) << How;
    ASSERT_EQ(Actual.Files.size(), Expected.Files.size()) << How;
    for (const auto& [name, bytes] : Expected.Files) {
      const auto file = Actual.Files.find(name);
      ASSERT_NE(file, Actual.Files.end()) << How << ": " << name;
      EXPECT_TRUE(file->second == bytes) << How << ": " << name << " differs";
    }
  }

  TImportAheadOptions ahead;
};

class ImportAheadModesTest : public ImportAheadTest, public testing::WithParamInterface<TAheadCase> {};

TEST_P(ImportAheadModesTest, StoresLogsAndCopiesWhatTheImportInTurnDoes) {
  const TAheadCase& c = GetParam();
  const AnsiString source = WriteSD("mixed.sdf", WithCRLF(MixedSource()));
  const TRun inTurn = Import("turn", source, c.Mode, c.Answers, 0, 0);
  ASSERT_GT(inTurn.Records, 24);
  ExpectSame(inTurn, Import("threads", source, c.Mode, c.Answers, 3, 0), "threads, keys made here");
  ExpectSame(inTurn, Import("workers", source, c.Mode, c.Answers, 2, 3), "threads and key workers");
  EXPECT_EQ(Story().find("InChIKey worker"), std::string::npos) << Story();
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportAheadModesTest, testing::ValuesIn(kAheadCases),
                         [](const testing::TestParamInfo<TAheadCase>& p) { return std::string(p.param.Name); });

// A key worker that ends, at once or in the middle of the import, leaves its keys to this process:
// nothing differs, and the history log says what became of the worker.
TEST_F(ImportAheadTest, AKeyWorkerThatEndsLeavesTheKeysToThisProcess) {
  const AnsiString source = WriteSD("mixed.sdf", WithCRLF(MixedSource()));
  const TRun inTurn = Import("turn", source, 3, {}, 0, 0);
  EXPECT_NE(inTurn.Files.at("bad.sdf").find("garbage between the records"), std::string::npos);
  ExpectSame(inTurn, Import("false", source, 3, {}, 2, 2, "/bin/false"), "a worker that ends at once");
  EXPECT_NE(Story().find("ended with exit code 1"), std::string::npos) << Story();
  // A worker killed after a moment, wherever the import then is.
  const AnsiString killed = folder.Name("killedworker");
  WriteImportFile(killed, "#!/bin/sh\n(sleep 0.05; kill -9 $$) &\nexec '" ZARN_INCHIKEY_WORKER "'\n");
  ASSERT_EQ(chmod(killed.c_str(), 0755), 0);
  ExpectSame(inTurn, Import("killed", source, 3, {}, 2, 2, killed), "a worker killed");
}

}  // namespace
