// The set-operations dialog: its datasets on one database, its checks on OK, and two databases paired
// through their indexed ID fields.
#include "recordsets/ui/setmanipulate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/indexmanager.h"
#include "engine/tests/testdatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/setoperations.h"

using namespace gui_test;

namespace {

using V = std::vector<int32_t>;
using S = std::vector<std::string>;

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// Copies the records into a vector, which the test library can compare and print in full when a
// check fails.
V Items(const TInt32List& list) {
  return V(list.List(), list.List() + list.Count());
}

// The caller owns the list. Where it goes into a string list as an object, release hands it over,
// and someone has to delete it from there.
std::unique_ptr<TInt32List> ListOf(const V& records) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t r : records) list->Add(r);
  return list;
}

S Texts(TStrings& items) {
  S texts;
  for (int32_t i = 0; i < items.Count(); ++i) texts.push_back(items.Strings(i));
  return texts;
}

// A database in memory whose records hold the given text IDs (field "Name") and their positions in
// the list, counted from 1 (field "Count"); both fields indexed unless told otherwise.
class TIDDatabase {
 public:
  TIDDatabase(const std::string& Name, const S& IDs, const char* TextField = "Name",
              const char* IntegerField = "Count", bool Indexed = true) {
    TDBManager& db = d.db;
    db.FName = Name;
    db.FDBContent->GetItem(kNameField)->FieldName = TextField;
    db.FDBContent->GetItem(kCountField)->FieldName = IntegerField;
    // The flags are set before the index manager receives the field list below, since they mark
    // the fields to be indexed.
    if (Indexed)
      for (int32_t field : {kNameField, kCountField}) db.FDBContent->GetItem(field)->TypeFlag |= tfIndex;
    d.AddList(0, static_cast<int32_t>(IDs.size()));
    db.FIM = std::make_unique<TIndexManager>();
    db.FIM->EmptyIndexFields(db.FDBContent.get());
    // One entry serves for all the records: its two values are overwritten before each ReadEntry.
    TFullEntryContent entry(db.FDBContent.get(), nullptr, 0, 0);
    for (size_t k = 0; k < IDs.size(); ++k) {
      entry.EntryContent(kNameField)->FS[0] = IDs[k];
      entry.EntryContent(kCountField)->FL[0] = static_cast<int32_t>(k + 1);
      db.FIM->ReadEntry(0, &entry);
    }
    // Comes after the loop, so that it covers every record read in.
    db.FIM->SynchronizeAppended();
  }
  // The reference points into this object, so a dialog may use it only while the TIDDatabase
  // lives.
  TDBManager& DB() { return d.db; }

 private:
  TTestDatabase d;
};

class SetManipulateDialog : public ::testing::Test {
 protected:
  // The form goes first, because it still uses the lists and takes its own entries out of them
  // when destroyed. What is left in FData belongs to the test, including search results that
  // SetData moved there, and is deleted here, as the string list does not free its objects.
  void TearDown() override {
    FForm.reset();
    for (int32_t i = 0; i < FData.Count(); ++i) delete FData.Objects(i).Object();
  }
  // A dataset of the caller's, owned by the test.
  void AddDataset(TStrings& data, const std::string& name, const V& records) {
    data.AddObject(name, ListOf(records).release());
  }
  // Both sides may name the same database and the same list of datasets, as OneDatabase does. The
  // current sets stay with the caller, which must keep them while the form exists.
  void Open(TDBManager& a, TDBManager& b, TStrings& dataA, TStrings& dataB, const TInt32List* currentA,
            const TInt32List* currentB) {
    FForm.reset(CreateForm<TFormSetManipulate>(Application));
    FForm->SetData(&a, &b, &dataA, &dataB, currentA, currentB);
    FForm->Show();
    ProcessEvents();
  }
  // Chooses datasets and an operation and presses OK: the warning shown, "" when the dialog closed.
  AnsiString PressOK(int32_t a, int32_t b, int32_t operation) {
    FForm->ListBoxA->SetItemIndex(a);
    FForm->ListBoxB->SetItemIndex(b);
    FForm->RadioOperation->SetItemIndex(operation);
    // The form is used for several cases in a row, and an mrOk left by the last one would hide a
    // refusal.
    FForm->SetModalResult(mrNone);
    AnsiString warning;
    // The answer is prepared before the click, because a message box would otherwise wait for a
    // user. If no box appears, the warning stays empty, and that is how an accepted choice is told
    // from a refused one.
    AnswerNextMessageBox(mrOk, &warning);
    Click(FForm->BitOK);
    ProcessEvents();
    EXPECT_EQ(FForm->ModalResult(), warning.empty() ? mrOk : mrNone) << warning;
    ClearModalHooks();  // the answer nobody asked for
    return warning;
  }

  // The datasets of side A, and in OneDatabase of both sides. The objects are TInt32List instances
  // on the heap.
  TStringList FData;
  std::unique_ptr<TFormSetManipulate> FForm;
};

// One database of ten records; the caller's dataset "Screen" and a search's result.
class OneDatabase : public SetManipulateDialog {
 protected:
  void SetUp() override {
    // The records are out of order on purpose, here and in the current set: the results of the
    // operations are expected in ascending order.
    AddDataset(FData, "Screen", {9, 5});
    FDB.DB().FSearchStore->AddObject("Search 1", ListOf({5, 6}).release());
    FCurrent = ListOf({7, 2, 5});
    Open(FDB.DB(), FDB.DB(), FData, FData, FCurrent.get(), FCurrent.get());
  }
  // All ten records hold the same text, which does no harm: within one database the records are
  // compared by number and no ID field is used.
  TIDDatabase FDB{"Ten", S(10, "x")};
  std::unique_ptr<TInt32List> FCurrent;
};

TEST_F(OneDatabase, OffersTheFullSetTheDatasetsTheCurrentSetAndTheSearchResults) {
  const S items{"<full set>", "Screen", "<currrent set>", "Search 1"};
  EXPECT_EQ(Texts(FForm->ListBoxA->Items()), items);
  EXPECT_EQ(Texts(FForm->ListBoxB->Items()), items);
  // A begins on the current set and B on the full set, so the two sides start with different
  // datasets.
  EXPECT_EQ(FForm->ListBoxA->ItemIndex(), 2);
  EXPECT_EQ(FForm->ListBoxB->ItemIndex(), 0);
  // The search's result has been moved and not copied: the store is empty and its list now stands
  // among the caller's datasets.
  EXPECT_EQ(FDB.DB().FSearchStore->Count(), 0);
  EXPECT_FALSE(FForm->ComboIDA->Visible());
  FForm.reset();
  // The dialog takes its current set back; the search's result stays with the caller's datasets.
  EXPECT_EQ(Texts(FData), (S{"Screen", "Search 1"}));
  EXPECT_EQ(Items(*FData.Objects(1).As<TInt32List>()), (V{5, 6}));
}

TEST_F(OneDatabase, GivesTheResultOfTheChosenOperation) {
  struct Case {
    const char* Name;
    int32_t A, B, Operation;
    V Result;
  };
  // A is the current set 2, 5, 7 (item 2), B the dataset 5, 9 (item 1).
  const Case cases[] = {
      {"Not A", 2, 1, opNotA, {1, 3, 4, 6, 8, 9, 10}}, {"A - B", 2, 1, opAMinusB, {2, 7}},
      {"A + B", 2, 1, opAPlusB, {2, 5, 7, 9}},         {"A and B", 2, 1, opAAndB, {5}},
      {"A xor B", 2, 1, opAXorB, {2, 7, 9}},           {"B - A with the full set as A", 0, 1, opBMinusA, {}},
  };
  // The cases share one form, so each OK must replace the last result. "A xor B" drops 5, the
  // record found in both sets. Taking the full set from B leaves nothing, and this empty result is
  // accepted without a warning. The second list stays empty, as it serves only a second database.
  for (const Case& c : cases) {
    EXPECT_EQ(PressOK(c.A, c.B, c.Operation), "") << c.Name;
    EXPECT_EQ(Items(*FForm->GetFinalList()), c.Result) << c.Name;
    EXPECT_EQ(FForm->OtherSetList().Count(), 0) << c.Name;
  }
}

TEST_F(OneDatabase, OKRefusesTheSameDatasetTwiceAndTheInversionOfTheFullSet) {
  struct Case {
    const char* Name;
    int32_t A, B, Operation;
    const char* Warning;
  };
  const char* same = "You should select different datasets for this operation";
  const char* empty = "Empty set will be generated as inversion of main set";
  // An inversion looks at one side only, so "Not A" passes with the same dataset on both sides,
  // and "Not B" passes with the full set as A. It is refused when the inverted side itself is the
  // full set. Operations on two sets need two different items, and the full set twice counts as
  // the same dataset.
  const Case cases[] = {
      {"the same dataset, A - B", 1, 1, opAMinusB, same},
      {"the same dataset, A xor B", 3, 3, opAXorB, same},
      {"the same dataset, Not A", 1, 1, opNotA, ""},
      {"the full set twice, A and B", 0, 0, opAAndB, same},
      {"Not A of the full set", 0, 1, opNotA, empty},
      {"Not B of the full set", 1, 0, opNotB, empty},
      {"Not B of a dataset", 0, 2, opNotB, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PressOK(c.A, c.B, c.Operation), c.Warning) << c.Name;
}

// Database A: records 1..4 with IDs p, q, r, s; database B: records 1..5 with q, x, s, q, t.
class TwoDatabases : public SetManipulateDialog {
 protected:
  // The base class destroys the form first, and only then may the lists of side B be deleted, as
  // the form refers to them.
  void TearDown() override {
    SetManipulateDialog::TearDown();
    for (int32_t i = 0; i < FDataB.Count(); ++i) delete FDataB.Objects(i).Object();
  }
  void OpenBoth(TIDDatabase& a, TIDDatabase& b) {
    Open(a.DB(), b.DB(), FData, FDataB, FCurrentA.get(), FCurrentB.get());
  }
  // The text IDs go into the first field named here. The second field holds the positions, so
  // IDNumber is 1 to 4 and OldID is 1 to 5, and the two databases can be paired by either kind of
  // field.
  TIDDatabase FA{"Alpha", {"p", "q", "r", "s"}, "Name", "IDNumber"};
  TIDDatabase FB{"Beta", {"q", "x", "s", "q", "t"}, "RegID", "OldID"};
  std::unique_ptr<TInt32List> FCurrentA = ListOf({1, 2, 3, 4});
  std::unique_ptr<TInt32List> FCurrentB = ListOf({4, 5});
  TStringList FDataB;
};

TEST_F(TwoDatabases, PairsTheRecordsThroughTheChosenIDFields) {
  OpenBoth(FA, FB);
  // A: "IDNumber" begins with ID; B: none does, "OldID" is the last that holds it.
  EXPECT_TRUE(FForm->ComboIDA->Visible());
  EXPECT_EQ(Texts(FForm->ComboIDA->Items()), (S{"Name", "IDNumber"}));
  EXPECT_EQ(FForm->ComboIDA->Text(), "IDNumber");
  EXPECT_EQ(FForm->ComboIDB->Text(), "OldID");
  EXPECT_EQ(FForm->LabelDatabaseA->Caption(), "Alpha");
  EXPECT_EQ(FForm->LabelDatabaseB->Caption(), "Beta");
  EXPECT_EQ(Texts(FForm->ListBoxB->Items()), (S{"<full set>", "<currrent set>"}));
  EXPECT_EQ(FForm->ListBoxB->ItemIndex(), 1);
  // Item 0 on each side is the text field, so from here on the records are paired by their letters
  // and no longer by position.
  FForm->ComboIDA->SetItemIndex(0);
  FForm->ComboIDB->SetItemIndex(0);
  struct Case {
    const char* Name;
    int32_t B, Operation;
    V Result, Other;
  };
  // The current set of B is q and t. "A xor B" therefore keeps p, r and s from A and t from B,
  // each in the list of its own database. With the full set of B, q and s are common: records 2
  // and 4 in A, but 1 and 3 in B, where only the first q is given. "B - A" puts records of B into
  // the final list and leaves the other one empty.
  const Case cases[] = {
      // q occurs twice in database B (records 1 and 4); only record 4 lies in its current set.
      {"A and B", 1, opAAndB, {2}, {4}},
      {"A and B with the full set of B", 0, opAAndB, {2, 4}, {1, 3}},
      {"A xor B", 1, opAXorB, {1, 3, 4}, {5}},
      {"B - A", 1, opBMinusA, {5}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PressOK(0, c.B, c.Operation), "") << c.Name;
    EXPECT_EQ(Items(*FForm->GetFinalList()), c.Result) << c.Name;
    EXPECT_EQ(Items(FForm->OtherSetList()), c.Other) << c.Name;
  }
}

TEST_F(TwoDatabases, OKRefusesIDFieldsOfTwoTypesAndTheUnionOfTwoDatabases) {
  OpenBoth(FA, FB);
  FForm->ComboIDA->SetItemIndex(0);  // a text line
  FForm->ComboIDB->SetItemIndex(1);  // an integer
  EXPECT_EQ(PressOK(0, 1, opAAndB), "Type of fields for both ID have to be the same (integer or ANSIString)");
  FForm->ComboIDB->SetItemIndex(0);
  // The union is refused even though the ID fields now match.
  EXPECT_EQ(PressOK(0, 1, opAPlusB), "Can not perform logical operation A+B with different databases");
  // Item 0 of A is the full set, so the rule about inversions holds for two databases too.
  EXPECT_EQ(PressOK(0, 1, opNotA), "Empty set will be generated as inversion of main set");
  EXPECT_EQ(PressOK(0, 1, opAAndB), "");
  EXPECT_TRUE(GrabToPng(FForm.get(), ScreenshotName("recordsets_setmanipulate.png")));
}

TEST_F(TwoDatabases, WithoutAnIndexedIDFieldOnlyTheInversionsRemain) {
  TIDDatabase plain{"Plain", {"q", "s"}, "Name", "Count", false};
  // The dataset becomes item 1 of list A, after the full set, which is why the cases below choose
  // 1.
  AddDataset(FData, "Hits", {2, 3});
  OpenBoth(FA, plain);
  EXPECT_EQ(FForm->ComboIDB->Items().Count(), 0);
  const char* noID = "No indexed integer or text line field pairs the records of the two databases";
  EXPECT_EQ(PressOK(1, 0, opAAndB), noID);
  EXPECT_EQ(PressOK(1, 0, opAXorB), noID);
  // The inversion needs no partner in the other database: four records without 2 and 3 leave 1 and
  // 4.
  EXPECT_EQ(PressOK(1, 0, opNotA), "");
  EXPECT_EQ(Items(*FForm->GetFinalList()), (V{1, 4}));
}

TEST_F(TwoDatabases, ShownModallyClosesWithOKOnceTheChoiceHolds) {
  AnsiString warning;
  // Runs inside the modal run. The first OK is refused and must leave the dialog open, otherwise
  // the second click would have no form to work on.
  OnNextModal([&](TForm* f) {
    auto* form = static_cast<TFormSetManipulate*>(f);
    form->RadioOperation->SetItemIndex(opAPlusB);
    AnswerNextMessageBox(mrOk, &warning);
    Click(form->BitOK);
    ProcessEvents();
    form->RadioOperation->SetItemIndex(opAAndB);
    Click(form->BitOK);
  });
  FForm.reset(CreateForm<TFormSetManipulate>(Application));
  // Open is not used here, because it would show the form before ShowModal does. The ID fields
  // stay as the dialog preselects them.
  FForm->SetData(&FA.DB(), &FB.DB(), &FData, &FDataB, FCurrentA.get(), FCurrentB.get());
  EXPECT_EQ(FForm->ShowModal(), mrOk);
  EXPECT_EQ(warning, "Can not perform logical operation A+B with different databases");
  // IDNumber of A holds 1..4, OldID of B 1..5: the current sets pair records 4 with 4.
  EXPECT_EQ(Items(*FForm->GetFinalList()), (V{4}));
  EXPECT_EQ(Items(FForm->OtherSetList()), (V{4}));
}

}  // namespace
