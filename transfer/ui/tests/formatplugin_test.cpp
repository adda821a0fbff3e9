// Transfers through a format plug-in: the test plug-in (formatplugin/) writes an SD-like file with
// the record blocks in it and reads them back, and misbehaves as each case tells it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "core/int32list.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/gui/modal.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/customexportthread.h"
#include "transfer/formatplugins.h"
#include "transfer/ui/formatplugintransfer.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formmultimatch.h"
#include "transfer/ui/tests/exportrun.h"
#include "transfer/ui/tests/formatplugin/testformatconfig.h"
#include "transfer/ui/tests/importwindow.h"
#include "transfer/ui/tests/matchdrag.h"

namespace {

constexpr int32_t kPlugin = 20;  // the code of the only format of the list

TTestFormatConfig FixtureFields() {
  TTestFormatConfig config;
  config.Fields[0] = {"SMILES", ftv::ANSIString};
  config.Fields[1] = {"Index", ftv::Integer};
  config.FieldCount = 2;
  return config;
}

class FormatPluginTest : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    library = dlopen(ZARN_TEST_FORMAT_PLUGIN, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    configure = reinterpret_cast<TConfigureTestFormat>(dlsym(library, "ConfigureTestFormat"));
    stats = reinterpret_cast<TTestFormatStatsProc>(dlsym(library, "TestFormatStats"));
    ASSERT_TRUE(configure && stats);
    ImportExportObject().Clear();
    ImportExportObject().Add({"Test records", "trx", ZARN_TEST_FORMAT_PLUGIN, -1});
    Configure(FixtureFields());
  }
  void TearDown() override {
    ImportExportObject().Clear();
    if (library) dlclose(library);
    ImportWindowTest::TearDown();
  }
  void Configure(const TTestFormatConfig& Config) { configure(&Config); }
  TTestFormatStats Stats() const {
    TTestFormatStats s;
    stats(&s);
    return s;
  }
  // Answers the next "Fields matching" with its equal names connected.
  static void MatchByName() {
    PushModalHook([](TForm* form) {
      auto* dialog = dynamic_cast<TFormMultiFieldsMatching*>(form);
      ASSERT_NE(dialog, nullptr);
      dialog->BitAutoMatchClick(dialog->BitAutoMatch);
      dialog->BitOK->Click();
    });
  }
  // The export through the window as the dispatch starts it, run to its end; its error code.
  int32_t Export(const AnsiString& FileName) {
    MatchByName();
    TCustomExportThread* thread = ExportWithFormatPlugin(*child, kPlugin, FileName);
    EXPECT_NE(thread, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int32_t code = 0;
    if (thread) {
      const TNotifyEvent end = thread->OnTerminate;
      thread->OnTerminate = [&code, end](TObject* Sender) {
        code = static_cast<TExportThread*>(Sender)->ErrCode();
        end(Sender);
      };
    }
    while (!child->FCustomListThread.empty() && std::chrono::steady_clock::now() < deadline) {
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    EXPECT_TRUE(child->FCustomListThread.empty());
    return code;
  }
  // A second window over a new database, where the import goes.
  TMDIChild* OpenTarget() {
    TMDIChild* source = child;
    OpenNew();
    return source;
  }
  static std::string StructureBytes(TFullEntryContent& Record) {
    TMemoryStream stream;
    Record.GetEntryContent(0)->SaveToStream(stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }

  void* library = nullptr;
  TConfigureTestFormat configure = nullptr;
  TTestFormatStatsProc stats = nullptr;
};

// The plug-in record layout: the fixed fields, then the fields GetFieldInfo accepted.
TEST_F(FormatPluginTest, TheFieldListKeepsTheAcceptedFieldsWithTheirFlagsAndImportIDs) {
  TTestFormatConfig config;
  config.Fields[0] = {"First", ftv::Real, -4, true, false, true};
  config.Fields[1] = {"Second", ftv::Integer};
  config.Fields[2] = {"Third", ftv::Real, 3, false, true, false};
  config.FieldCount = 3;
  config.RefusedField = 2;
  Configure(config);
  TFormatPluginLibrary library(ZARN_TEST_FORMAT_PLUGIN);
  ASSERT_TRUE(library.Loaded() && library.HasFieldExports());
  for (const bool forImport : {false, true}) {
    SCOPED_TRACE(forImport ? "import" : "export");
    TInt32List required;
    const auto fields = PluginFieldList(library, "x.trx", forImport, &required);
    ASSERT_EQ(fields->Count(), 5);
    EXPECT_EQ(fields->GetItem(3)->FieldName, "First");
    EXPECT_EQ(fields->GetItem(4)->FieldName, "Third");
    EXPECT_EQ(fields->GetItem(3)->ArraySize, 0);  // a negative size
    EXPECT_EQ(fields->GetItem(4)->ArraySize, 3);
    EXPECT_EQ(fields->GetItem(3)->TypeFlag, 0x01);
    EXPECT_EQ(fields->GetItem(4)->TypeFlag, 0x02);
    EXPECT_EQ(fields->GetItem(3)->ThisID, forImport ? 4 : 0);
    EXPECT_EQ(fields->GetItem(4)->ThisID, forImport ? 6 : 0);
    ASSERT_EQ(required.Count(), 2);
    EXPECT_EQ(required.getAsLongint(0), 1);
    EXPECT_EQ(required.getAsLongint(1), 0);
  }
}

// A name buffer that the plug-in fills to its end is read up to its end.
TEST_F(FormatPluginTest, ANameWithoutItsZeroIsReadToTheBufferEnd) {
  TTestFormatConfig config = FixtureFields();
  config.Hostile = kHostileName;
  Configure(config);
  TFormatPluginLibrary library(ZARN_TEST_FORMAT_PLUGIN);
  const auto fields = PluginFieldList(library, "x.trx", true, nullptr);
  ASSERT_EQ(fields->Count(), 5);
  EXPECT_EQ(fields->GetItem(3)->FieldName, AnsiString(1001, 'N'));
}

// What the export thread does with each answer of the plug-in.
struct TExportCase {
  const char* Name;
  int32_t StopAfter;
  bool PrepareFails, FinalizeFails;
  int32_t Writes, ErrCode;
};

class FormatPluginExportTest : public FormatPluginTest, public testing::WithParamInterface<TExportCase> {};

TEST_P(FormatPluginExportTest, TheThreadEndsAsThePluginAnswers) {
  const TExportCase& c = GetParam();
  OpenFilled(5);
  TTestFormatConfig config = FixtureFields();
  config.StopAfter = c.StopAfter;
  config.PrepareFails = c.PrepareFails;
  config.FinalizeFails = c.FinalizeFails;
  Configure(config);
  EXPECT_EQ(Export(folder.Name("out.trx")), c.ErrCode);
  const TTestFormatStats s = Stats();
  EXPECT_EQ(s.WriteCalls, c.Writes);
  EXPECT_EQ(s.FinalizeCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, FormatPluginExportTest,
                         testing::Values(TExportCase{"AllWritten", 0, false, false, 5, 0},
                                         TExportCase{"WriteRefusedStopsAfterThatRecord", 2, false, false, 2,
                                                     -1},
                                         TExportCase{"PrepareRefusedWritesNothing", 0, true, false, 0, -1},
                                         TExportCase{"FinalizeRefused", 0, false, true, 5, -1}),
                         [](const testing::TestParamInfo<TExportCase>& p) { return p.param.Name; });

// A record whose structure is empty and whose plug-in fields are all unmatched still goes to the
// plug-in, with two zero handles.
TEST_F(FormatPluginTest, AnEmptyRecordIsWrittenWithZeroHandles) {
  OpenFilled(3);
  TTestFormatConfig config;
  config.Fields[0] = {"Nowhere", ftv::ANSIString};
  config.FieldCount = 1;
  Configure(config);
  TInt32List list;
  list.Add(1);
  // Only the first record, with its structure emptied.
  ASSERT_TRUE(db()->ReadEntry(1));
  db()->FOneEntry->GetEntryContent(0)->EntryZero(false, "");
  ASSERT_TRUE(db()->EditEntry(1));
  TInt32List match;
  for (int32_t k = 0; k < 4; ++k) match.Add(k < 3 ? k : -1);
  TExportOutcome outcome;
  auto* thread = new TWatchedExport<TCustomExportThread>(
      outcome, folder.Name("empty.trx"), ZARN_TEST_FORMAT_PLUGIN, db(), &list, nullptr, match);
  RunExport(thread, outcome);
  EXPECT_EQ(outcome.ErrCode, 0);
  EXPECT_EQ(Stats().WriteCalls, 1);
  EXPECT_EQ(Stats().EmptyWrites, 1);
}

// A cancel in the progress window ends the export after the records written, without an error.
TEST_F(FormatPluginTest, ACancelledExportEndsWithoutAnError) {
  OpenFilled(25);
  TInt32List match;
  for (int32_t k = 0; k < 5; ++k) match.Add(k);  // SMILES and Index to themselves
  auto* progress = new TFormDataMove(child, "work", "cancel.trx", 25);
  progress->SetConfirmCancel(false);
  progress->BitCancelClick(progress->BitCancel);
  TExportOutcome outcome;
  auto* thread = new TWatchedExport<TCustomExportThread>(outcome, folder.Name("cancel.trx"), ZARN_TEST_FORMAT_PLUGIN,
                                                         db(), nullptr, progress, match);
  RunExport(thread, outcome);
  EXPECT_EQ(outcome.ErrCode, 0);
  EXPECT_EQ(Stats().WriteCalls, 10);  // the progress is shown, and the cancel seen, every 10 records
  EXPECT_EQ(Stats().FinalizeCalls, 1);
  delete progress;
}

// Export and import again into a new database: it takes the plug-in's fields without a dialog and
// holds the same records; RDKit reads the file's molfiles as the source's structures.
TEST_F(FormatPluginTest, ARoundTripIntoANewDatabaseGivesTheSameRecords) {
  OpenFilled(12);
  const AnsiString file = folder.Name("round.trx");
  ASSERT_EQ(Export(file), 0);
  TMDIChild* source = OpenTarget();
  ImportWithFormatPlugin(*child, kPlugin, file);
  EXPECT_EQ(PendingModalHooks(), 0);
  TDBManager& target = *child->Manager();
  TDBManager& from = *source->Manager();
  ASSERT_EQ(target.FDBContent->Count(), 5);
  EXPECT_EQ(target.FDBContent->GetItem(3)->FieldName, "SMILES");
  ASSERT_EQ(target.NTotalPhysical(), 12);
  for (int32_t k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(from.ReadEntry(k));
    const std::string structure = StructureBytes(*from.FOneEntry);
    const AnsiString smiles = from.FOneEntry->ContentFromName("SMILES")->AsString();
    const AnsiString index = from.FOneEntry->ContentFromName("Index")->AsString();
    ASSERT_TRUE(target.ReadEntry(k));
    EXPECT_EQ(StructureBytes(*target.FOneEntry), structure);
    EXPECT_EQ(target.FOneEntry->ContentFromName("SMILES")->AsString(), smiles);
    EXPECT_EQ(target.FOneEntry->ContentFromName("Index")->AsString(), index);
    EXPECT_GT(target.FOneEntry->GetEntryContent(2)->FR[0], 0.0f);  // the weight recomputed
  }
  // RDKit: the file's molfiles against the NCI sample's molfiles of the same records, by canonical
  // SMILES.
  std::string reference;
  for (int32_t k = 1; k <= 12; ++k) reference += NCISDRecord(k);
  WriteImportFile(folder.Name("reference.sdf"), reference);
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem\n"
                       "mols = list(Chem.SDMolSupplier(sys.argv[1]))\n"
                       "refs = list(Chem.SDMolSupplier(sys.argv[2]))\n"
                       "same = sum(1 for m, r in zip(mols, refs) if m is not None and r is not None and "
                       "Chem.MolToSmiles(m) == Chem.MolToSmiles(r))\n"
                       "print(len(mols), same)\n",
                       file, folder.Name("reference.sdf")};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult judged = RunProcess(options);
  EXPECT_EQ(judged.ExitCode, 0) << judged.Error;
  EXPECT_EQ(judged.Output, "12 12\n") << judged.Error;
  delete source;
}

// A record without a data block gets its plug-in fields empty, not the record's before.
TEST_F(FormatPluginTest, ARecordWithoutADataBlockImportsWithEmptyFields) {
  OpenFilled(3);
  const AnsiString file = folder.Name("drop.trx");
  ASSERT_EQ(Export(file), 0);
  TMDIChild* source = OpenTarget();
  TTestFormatConfig config = FixtureFields();
  config.DropDataOf = 2;
  Configure(config);
  ImportWithFormatPlugin(*child, kPlugin, file);
  TDBManager& target = *child->Manager();
  ASSERT_EQ(target.NTotalPhysical(), 3);
  ASSERT_TRUE(target.ReadEntry(2));
  EXPECT_EQ(target.FOneEntry->ContentFromName("SMILES")->AsString(), "");
  ASSERT_TRUE(target.ReadEntry(3));
  EXPECT_NE(target.FOneEntry->ContentFromName("SMILES")->AsString(), "");
  delete source;
}

// During the import: the progress window's total, and a cancel after the first record.
TEST_F(FormatPluginTest, ANegativeCountShowsATotalOf1000AndCancelStopsAfterTheRecordRead) {
  OpenFilled(4);
  const AnsiString file = folder.Name("cancel.trx");
  ASSERT_EQ(Export(file), 0);
  TMDIChild* source = OpenTarget();
  TTestFormatConfig config = FixtureFields();
  config.NegativeCount = true;
  Configure(config);
  int32_t total = 0;
  QTimer::singleShot(0, [&] {
    for (int32_t i = 0; i < child->ComponentCount(); ++i)
      if (auto* progress = dynamic_cast<TFormShowProcess*>(child->Components(i))) {
        total = progress->TotalItems();
        progress->BitBtn1Click(progress->BitBtn1);
      }
  });
  ImportWithFormatPlugin(*child, kPlugin, file);
  EXPECT_EQ(total, 1000);
  EXPECT_EQ(Stats().ReadCalls, 1);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 1);
  delete source;
}

// Codes that name no format do nothing.
TEST_F(FormatPluginTest, CodesWithoutAFormatDoNothing) {
  OpenFilled(2);
  for (const int32_t code : {19, 21}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ExportWithFormatPlugin(*child, code, folder.Name("none.trx")), nullptr);
    ImportWithFormatPlugin(*child, code, folder.Name("none.trx"));
  }
  EXPECT_EQ(Stats().FieldInfoCalls, 0);
  EXPECT_EQ(db()->NTotalPhysical(), 2);
}

// A required plug-in field keeps OK disabled until it is connected.
TEST_F(FormatPluginTest, ARequiredFieldKeepsOKDisabledUntilConnected) {
  OpenFilled(2);
  // "SMILES" connects by its name; "Number" must be connected by hand.
  TTestFormatConfig config = FixtureFields();
  config.Fields[1] = {"Number", ftv::Integer, 0, false, false, true};
  Configure(config);
  bool before = true, after = false;
  PushModalHook([&](TForm* form) {
    auto* dialog = dynamic_cast<TFormMultiFieldsMatching*>(form);
    ASSERT_NE(dialog, nullptr);
    before = dialog->BitOK->Enabled();
    DragMatchLine(dialog->GraphMatch, 1, dialog->ListDBContent->Items().IndexOf("Index"));
    after = dialog->BitOK->Enabled();
    dialog->BitCancel->Click();
  });
  EXPECT_EQ(ExportWithFormatPlugin(*child, kPlugin, folder.Name("req.trx")), nullptr);
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

// A plug-in whose answers do not hold what it declared: each bad record is named in the history log
// and left out, the good ones are appended, and the database opens afterwards.
struct THostileCase {
  const char* Name;
  int32_t Hostile;
  int32_t Records;
  const char* Logged;
};

class FormatPluginHostileTest : public FormatPluginTest, public testing::WithParamInterface<THostileCase> {};

TEST_P(FormatPluginHostileTest, BadAnswersAreReportedAndSkipped) {
  const THostileCase& c = GetParam();
  OpenFilled(2);
  TTestFormatConfig config;
  config.Fields[0] = {"Note", ftv::ANSIString};
  config.FieldCount = 1;
  config.Hostile = c.Hostile;
  Configure(config);
  const AnsiString file = folder.Name("hostile.trx");
  WriteImportFile(file, "");
  if (c.Hostile != kHostileFieldCount) MatchByName();
  ImportWithFormatPlugin(*child, kPlugin, file);
  ClearModalHooks();
  EXPECT_EQ(db()->NTotalPhysical(), 2 + c.Records);
  EXPECT_NE(Story().find(c.Logged), std::string::npos) << Story();
  const AnsiString base = db()->BaseName();
  delete child;
  child = nullptr;
  const auto reopened = OpenFixtureDatabase(base);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->NTotalPhysical(), 2 + c.Records);
  for (int32_t k = 1; k <= reopened->NTotalPhysical(); ++k) EXPECT_TRUE(reopened->ReadEntry(k)) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FormatPluginHostileTest,
    testing::Values(THostileCase{"ShortAndOverlongBlocks", kHostileBlocks, 1, "was not imported"},
                    THostileCase{"AMillionFields", kHostileFieldCount, 0, "declares 1000000 fields"}),
    [](const testing::TestParamInfo<THostileCase>& p) { return p.param.Name; });

}  // namespace
