// The identifier search of a document window (the keys Open Babel gives for fixture records, CAS
// numbers, found flags, description lines) and its batch-operation dispatcher: marks cleared first,
// the progress window shown and released also when an operation raises, the catalogue operations
// reached with the window's arguments, and refusals for databases that may not change.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/ui/showprocess.h"
#include "docwindow/tests/cataloguedatabase.h"
#include "docwindow/tests/ncisamplekeys.h"
#include "docwindow/ui/documentoperations.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "docwindow/ui/transferservices.h"
#include "engine/enumerator.h"
#include "engine/passwords.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/msgbox.h"
#include "recordsets/idscan.h"
#include "transfer/ui/documentcommands.h"

using namespace grid_window_test;

namespace {

// The lists the main window's index-search button makes of a text.
struct TScanned {
  explicit TScanned(const std::string& Text) { ScanTextForIdentifiers(Text, Native, Keys, Found); }
  TStringList Native, Keys, Found;
};

class OperationsTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    RegisterDocumentTransferCommands();
    MakeDatabase(6, {{"", 120, 0}, {"Index", 60, 0}}, 6);
    Open();
  }
  void TearDown() override {
    DocumentOperations() = saved;
    Application->SetMainForm(mainForm);
    RegisterDocumentTransferServices(nullptr);
    GridWindowTest::TearDown();
  }
  std::vector<int32_t> Set() const {
    std::vector<int32_t> records;
    for (int32_t i = 0; i < child->ENumerator()->Count(); ++i)
      records.push_back(child->ENumerator()->getAsLongint(i));
    return records;
  }
  std::vector<std::pair<int32_t, std::string>> Lines() const {
    std::vector<std::pair<int32_t, std::string>> lines;
    const TStringList& d = child->CompoundDescription();
    for (int32_t i = 0; i < d.Count(); ++i) lines.emplace_back(ObjToInt(d.Objects(i)), d.Strings(i));
    return lines;
  }
  TDocumentOperations saved = DocumentOperations();
  TForm* mainForm = Application->MainForm();
};

// Three keys, one of them twice through its InChI-less text, and an unknown CAS number: the records
// of the keys are marked and become the set, one line each with its reasons in list order.
TEST_F(OperationsTest, TheRecordsOfTheKeysAreMarkedDescribedAndMadeTheSet) {
  const std::vector<std::string> keys = NCISampleOpenBabelKeys(6);
  ASSERT_EQ(keys.size(), 6u);
  TScanned lists("Found: " + keys[1] + ", " + keys[3] + "; again " + keys[5] + " and 7732-18-5.");
  ASSERT_EQ(lists.Keys.Count(), 3);
  child->indexSearch(lists.Native, lists.Keys, lists.Found);
  EXPECT_EQ(Set(), (std::vector<int32_t>{2, 4, 6}));
  EXPECT_EQ(Lines(),
            (std::vector<std::pair<int32_t, std::string>>{
                {2, "InChIkey: " + keys[1]}, {4, "InChIkey: " + keys[3]}, {6, "InChIkey: " + keys[5]}}));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ObjToInt(lists.Keys.Objects(i)), 32) << i;
  // The CAS number that no record holds keeps its kind.
  ASSERT_EQ(lists.Found.Count(), 4);
  EXPECT_EQ(ObjToInt(lists.Found.Objects(3)), 6);
  EXPECT_TRUE(child->DisplayMessage());

  // The same lists again: every record is searched, the flags stay, the lines are the new ones.
  child->indexSearch(lists.Native, lists.Keys, lists.Found);
  EXPECT_EQ(Set(), (std::vector<int32_t>{2, 4, 6}));
  EXPECT_EQ(Lines().size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ObjToInt(lists.Keys.Objects(i)), 32) << i;
}

// A key found twice in the text is kept once, and two kinds naming one record give one line of two
// reasons; no hit, or an empty text, marks nothing and leaves every record in the set.
TEST_F(OperationsTest, ReasonsJoinOnOneLineAndNoHitMarksNothing) {
  const std::vector<std::string> keys = NCISampleOpenBabelKeys(3);
  TStringList native, inchiKeys, found;
  inchiKeys.AddObject(keys[2], IntToObj(0));
  found.AddObject("InChI=1S/the record's own", IntToObj(2));
  inchiKeys.AddObject(keys[2], IntToObj(0));
  found.AddObject("C1=CC=CC=C1", IntToObj(3));
  child->indexSearch(native, inchiKeys, found);
  EXPECT_EQ(Lines(), (std::vector<std::pair<int32_t, std::string>>{
                         {3, "InChI: InChI=1S/the record's own; SMILES: C1=CC=CC=C1"}}));
  EXPECT_EQ(Set(), std::vector<int32_t>{3});

  for (const char* text : {"", "no identifier here", "AAAAAAAAAAAAAA-BBBBBBBBBB-N"}) {
    TScanned none(text);
    none.Found.AddObject("", IntToObj(6));
    child->indexSearch(none.Native, none.Keys, none.Found);
    EXPECT_EQ(Set(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << text;
    EXPECT_TRUE(Marked().empty()) << text;
    EXPECT_TRUE(Lines().empty()) << text;
    for (int32_t i = 0; i < none.Found.Count(); ++i)
      EXPECT_EQ(ObjToInt(none.Found.Objects(i)) & 32, 0) << text;
  }
}

// When the shown edit cannot be saved the set stays, and the marks land on the positions that hold
// the records found.
TEST_F(OperationsTest, WithAnEditThatCannotBeSavedTheMarksLandOnTheRecordsFound) {
  const std::vector<std::string> keys = NCISampleOpenBabelKeys(6);
  TInt32List list;
  for (const int32_t r : {5, 4, 2, 1}) list.Add(r);
  child->SetList(list);
  // Update mode is off: the edit cannot be written.
  child->WriteModified(true);
  auto answers = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter presenter(answers);
  TScanned lists(keys[1] + " " + keys[3] + " " + keys[2]);
  child->indexSearch(lists.Native, lists.Keys, lists.Found);
  // Records 4 and 2 stand at positions 2 and 3 of the list, record 3 not at all: the subset of the
  // marks holds 4 and 2.
  EXPECT_EQ(Set(), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(ObjToInt(lists.Keys.Objects(2)), 32);
}

// Every call clears the marks first; the progress window lives while the operation runs, with the
// main window disabled, and goes also when the operation raises, which the caller then sees.
TEST_F(OperationsTest, TheDispatcherClearsMarksAndReleasesItsProgressWindow) {
  struct TCall {
    int32_t Marks = -1;
    bool Progress = false, MainEnabled = true, Cancelled = true;
    TAnalogOperation Op;
    TDBManager* DB = nullptr;
    const TEnumerator* List = nullptr;
    int32_t Current = 0;
  };
  std::vector<TCall> calls;
  const auto record = [&] {
    TCall call;
    call.Marks = child->Navigator->BookmarkCount();
    call.Progress = child->FSM != nullptr;
    call.MainEnabled = Application->MainForm()->Enabled();
    return call;
  };
  DocumentOperations().BuildIDLookupFiles = [&](TDBManager& DB, const TDisplayRecCancelEvent& P) {
    calls.push_back(record());
    calls.back().DB = &DB;
    P(nullptr, 10, 5, calls.back().Cancelled);
  };
  DocumentOperations().WriteSupplierList = [&](TDBManager& DB, const TDisplayRecCancelEvent&) {
    calls.push_back(record());
    calls.back().DB = &DB;
    throw std::runtime_error("the list cannot be written");
  };
  DocumentOperations().FindAnalogsWithSuppliers =
      [&](const TAnalogOperation& Op, TDBManager& DB, const TEnumerator& List, int32_t Current,
          const TDisplayRecCancelEvent&, const TSetRecordBookmark& Mark) {
        calls.push_back(record());
        calls.back().Op = Op;
        calls.back().DB = &DB;
        calls.back().List = &List;
        calls.back().Current = Current;
        Mark(3, true);
        return 17;
      };
  // The frame stands for the main window.
  Application->SetMainForm(frame);
  child->Navigator->SetCurrentRecord(4);
  child->SetRecordBookmark(2, true);
  EXPECT_EQ(child->performOperation(4, "queries.sdf", "out", 1, 2, 3), 17);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Marks, 0);
  EXPECT_FALSE(calls[0].Progress);
  EXPECT_EQ(calls[0].Op.StringData1, "queries.sdf");
  EXPECT_EQ(calls[0].Op.StringData2, "out");
  EXPECT_EQ(calls[0].Op.IntData1, 1);
  EXPECT_EQ(calls[0].Op.intData2, 2);
  EXPECT_EQ(calls[0].Op.intData3, 3);
  EXPECT_EQ(calls[0].Op.Operation, 4);
  EXPECT_EQ(calls[0].DB, child->Manager());
  EXPECT_EQ(calls[0].List, child->ENumerator());
  EXPECT_EQ(calls[0].Current, 4);
  EXPECT_EQ(Marked(), std::vector<int32_t>{3});

  child->FDisplayProgress = true;
  EXPECT_EQ(child->performOperation(-100, "", "", 0, 0, 0), 0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].Marks, 0);
  EXPECT_TRUE(calls[1].Progress);
  EXPECT_FALSE(calls[1].MainEnabled);
  EXPECT_FALSE(calls[1].Cancelled);
  EXPECT_EQ(calls[1].DB, child->Manager());
  EXPECT_EQ(child->FSM, nullptr);
  EXPECT_TRUE(frame->Enabled());

  EXPECT_THROW(child->performOperation(-101, "", "", 0, 0, 0), std::runtime_error);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[2].Progress);
  EXPECT_FALSE(calls[2].MainEnabled);
  EXPECT_EQ(child->FSM, nullptr);
  EXPECT_TRUE(frame->Enabled());
}

// The operations that write records refuse a read-only database and a missing edit right with -14,
// changing nothing; the others still run.
TEST_F(OperationsTest, OperationsThatWriteRefuseADatabaseThatMayNotChange) {
  int32_t analogs = 0;
  DocumentOperations().FindAnalogsWithSuppliers =
      [&](const TAnalogOperation&, TDBManager&, const TEnumerator&, int32_t, const TDisplayRecCancelEvent&,
          const TSetRecordBookmark&) { return ++analogs; };
  const auto before = std::filesystem::file_size((base + ".000").c_str());
  TMessageBoxSilencer silent;
  child->Manager()->FIsReadOnly = true;
  for (const int32_t code : {-201, -202, 1, 2})
    EXPECT_EQ(child->performOperation(code, "C1", "", 0, 0, 0), -14) << code;
  EXPECT_EQ(analogs, 0);
  EXPECT_EQ(child->performOperation(4, "", "", 0, 0, 0), 1);
  child->Manager()->FIsReadOnly = false;
  child->Manager()->SetPassword(TPasswordKind::Edit, "secret");
  child->Manager()->FEditAccess = false;
  for (const int32_t code : {-201, -202, 1, 2})
    EXPECT_EQ(child->performOperation(code, "C1", "", 0, 0, 0), -14) << code;
  EXPECT_EQ(analogs, 1);
  EXPECT_EQ(std::filesystem::file_size((base + ".000").c_str()), before);
}

// A pass closes the window once its data files are replaced; the database opened again shows the
// new records. A database without the pass's fields is refused with their name, the window open.
TEST_F(OperationsTest, APassClosesTheWindowAndTheReopenedDatabaseShowsItsWork) {
  try {
    child->performOperation(-201, "", "", 0, 0, 0);
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.Message()).find("SupplierName"), std::string::npos) << e.Message();
  }
  gui_test::ProcessEvents();
  EXPECT_TRUE(child->Visible());

  TCatalogueFolder catalogue;
  catalogue.Create("catalogue", catalogue_pass_test::kCatalogueFields);
  catalogue.Write("catalogue", 0, 1, 3, catalogue_pass_test::kPlain);
  auto* window = new TMDIChild(catalogue.Open("catalogue"), 700, 500, false);
  window->Show();
  bool closed = false;
  window->CloseNotify = [&](TObject*) { closed = true; };
  gui_test::ProcessEvents();
  EXPECT_EQ(window->performOperation(-202, "C0009", "", 0, 0, 0), 0);
  gui_test::ProcessEvents();
  EXPECT_TRUE(closed);
  auto db = catalogue.Open("catalogue");
  for (int32_t k = 1; k <= 3; ++k) {
    ASSERT_TRUE(db->ReadEntry(k));
    EXPECT_EQ(catalogue_pass_test::Text(*db, "compoundID"), "C001" + std::to_string(k - 1)) << k;
  }
}

}  // namespace
