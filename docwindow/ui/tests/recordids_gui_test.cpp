// The document window's calls by record identifier for automation clients, the question before a
// split export and the transfer commands' services.
#include <gtest/gtest.h>

#include "core/int32list.h"
#include "docwindow/ui/tests/recordchangesfixture.h"
#include "docwindow/ui/transferservices.h"
#include "engine/enumerator.h"
#include "engine/tests/scriptedpasswords.h"
#include "platform/gui/buttons.h"
#include "platform/rtl/exception.h"

namespace {

class RecordIdTest : public RecordChangesTest {};

TEST_F(RecordIdTest, FindIDFieldMovesToTheRecordAndTellsTheMainWindow) {
  EXPECT_EQ(child->FindIDField(Variant(107)), 7);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 7);
  EXPECT_EQ(IdEdit()->Text(), "107");
  ASSERT_FALSE(main.Posted.empty());
  EXPECT_EQ(main.Posted.back().Msg, WM_SHOWDOCUMENT);
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(main.Posted.back().LParam)), child);
  // No record holds the identifier: the engine's code, and the window stays.
  main.Posted.clear();
  EXPECT_LE(child->FindIDField(Variant(999)), 0);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 7);
  EXPECT_TRUE(main.Posted.empty());
}

TEST_F(RecordIdTest, FindIDFieldGivesMinus15ForARecordOutsideTheSubset) {
  TInt32List kept;
  for (int32_t physical : {2, 5, 7}) kept.Add(physical);
  child->ENumerator()->Assign(kept);
  child->Navigator->SetRecordCount(3);
  ASSERT_EQ(IdEdit()->Text(), "102");
  EXPECT_EQ(child->FindIDField(Variant(104)), -15);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(IdEdit()->Text(), "102");
  EXPECT_EQ(child->FindIDField(Variant(107)), 7);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 3);
}

TEST_F(RecordIdTest, FindIDFieldGivesMinus7WhenTheEditCannotBeSaved) {
  child->Manager()->FIsUpdateEnabled = false;
  TypeSmiles("CCO");
  boxes->Answer(mrOk);
  EXPECT_EQ(child->FindIDField(Variant(107)), -7);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(SmilesEdit()->Text(), "CCO");
}

// The record goes into the engine's buffer for the client; the window still shows its record, and
// the edit of it is saved into it, not into the record read.
TEST_F(RecordIdTest, ReadEntryByIDLeavesTheShownRecord) {
  const TStored read = StoredRecord(base, 8);
  EXPECT_EQ(child->ReadEntryByID(Variant(108)), 8);
  EXPECT_EQ(child->Manager()->FOneEntry->EntryContent(IdAt)->FL[0], 108);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(IdEdit()->Text(), "102");
  EXPECT_EQ(child->Caption(), "changes [2 out of 10(all)]");
  TypeSmiles("CCO");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(StoredRecord(base, 2).Smiles, "CCO");
  EXPECT_EQ(StoredRecord(base, 8).Smiles, read.Smiles);
}

TEST_F(RecordIdTest, AppendRecordByIDRefusesATemporaryDatabase) {
  child->Manager()->FTemporaryDatabase = true;
  try {
    child->AppendRecordByID(Variant(103), "SMILES=C", false, false, true);
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Cannot copy or edit data to/from temporary database");
  }
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 10);
}

// Both changing calls need a database that may be changed and, when it has one, its edit password;
// the password is asked once.
TEST_F(RecordIdTest, ChangesByIDNeedTheEditRight) {
  struct TCase {
    const char* Name;
    bool ReadOnly;
    bool Password;
  };
  const auto append = [this] { return child->AppendRecordByID(Variant(555), "Note=x", false, false, true); };
  const auto override_ = [this] {
    return child->OverrideDataByID(Variant(555), Variant(), false, true, NoteAt);
  };
  for (const TCase c : {TCase{"read-only", true, false}, TCase{"without its password", false, true}}) {
    SCOPED_TRACE(c.Name);
    TDBManager& db = *child->Manager();
    db.FIsReadOnly = c.ReadOnly;
    if (c.Password) {
      db.SetPassword(TPasswordKind::Edit, "secret");
      db.FEditAccess = false;
    }
    TScriptedPasswords passwords;
    passwords.Typed = {AnsiString("wrong"), std::nullopt};
    EXPECT_EQ(append(), -14);
    EXPECT_EQ(override_(), -14);
    EXPECT_EQ(passwords.Prompts.size(), c.Password ? 2u : 0u);
    {
      // An automation client has no face to ask.
      TMessageBoxSilencer silent;
      EXPECT_EQ(append(), -14);
      EXPECT_EQ(override_(), -14);
    }
    EXPECT_EQ(db.NTotalPhysical(), 10);
    db.FIsReadOnly = false;
  }
  EXPECT_EQ(StoredCount(base), 10);
  // With the password given once, the change is made and the window's list stays. (The first
  // look-up by identifier chooses the identifier field.)
  EXPECT_LE(child->ReadEntryByID(Variant(555)), 0);
  TScriptedPasswords passwords;
  passwords.Typed = {AnsiString("secret")};
  EXPECT_EQ(override_(), -2);
  EXPECT_EQ(append(), -16);  // no array field to take the rows
  EXPECT_EQ(passwords.Prompts.size(), 1u);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 11);
  EXPECT_EQ(child->ENumerator()->Count(), 10);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(StoredRecord(base, 11).ID, 555);
  EXPECT_EQ(StoredRecord(base, 11).Note, NoteDefault);
}

// The question before an export of at most MaxPerFile records a file.
TEST_F(RecordIdTest, ConfirmSplitExportAsksAboutTheFilesTheListNeeds) {
  struct TCase {
    const char* Name;
    int32_t MaxPerFile;
    TModalResult Answer;  // when asked
    bool Asked, Result;
    const char* Text;
  };
  const TCase cases[] = {
      {"four a file: three files", 4, mrYes, true, true,
       "It was selected to export maximally 4 records per file. Instead of file out.sdf it will be generated "
       "3 "
       "files with names out_1.sdf, out_2.sdf... etc. Continue export?"},
      {"declined", 3, mrNo, true, false,
       "It was selected to export maximally 3 records per file. Instead of file out.sdf it will be generated "
       "4 "
       "files with names out_1.sdf, out_2.sdf... etc. Continue export?"},
      {"all in one file", 10, mrNo, false, true, ""},
      {"no limit", 0, mrNo, false, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const size_t asked = boxes->Requests().size();
    if (c.Asked) boxes->Answer(c.Answer);
    EXPECT_EQ(child->ConfirmSplitExport("/data/export/out.sdf", c.MaxPerFile), c.Result);
    const auto requests = boxes->Requests();
    ASSERT_EQ(requests.size(), asked + (c.Asked ? 1 : 0));
    if (!c.Asked) continue;
    EXPECT_EQ(requests.back().Text, c.Text);
    EXPECT_EQ(requests.back().DlgType, mtConfirmation);
  }
}

// 2,500 listed records at 1,000 a file.
TEST_F(RecordIdTest, ConfirmSplitExportOfALongList) {
  TInt32List many;
  for (int32_t k = 0; k < 2500; ++k) many.Add(k % 10 + 1);
  child->ENumerator()->Assign(many);
  boxes->Answer(mrYes);
  EXPECT_TRUE(child->ConfirmSplitExport("/data/export/big.txt", 1000));
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "It was selected to export maximally 1000 records per file. Instead of file big.txt it will be "
            "generated 3 files with names big_1.txt, big_2.txt... etc. Continue export?");
}

// The transfer commands reach the services registered for them, and do nothing without any.
TEST_F(RecordIdTest, TransferCommandsGoToTheRegisteredServices) {
  struct TDouble : TDocumentTransferServices {
    std::vector<std::string> Calls;
    TMDIChild* Child = nullptr;
    TObject* Sender = nullptr;
    void ExtractAllData(TMDIChild& C) override { Record("extract", C, nullptr); }
    void SortDatabase(TMDIChild& C) override { Record("sort", C, nullptr); }
    void FillWindowListPopup(TMDIChild& C, TObject* S) override { Record("popup", C, S); }
    void ImageAcceptorDragDrop(TMDIChild& C, TObject* S) override { Record("drop", C, S); }
    void Record(const char* Call, TMDIChild& C, TObject* S) {
      Calls.push_back(Call);
      Child = &C;
      Sender = S;
    }
  } services;
  child->ExtractAllData();
  RegisterDocumentTransferServices(&services);
  child->ExtractAllData();
  child->SortDatabase();
  child->ImageAcceptorDragDrop(child->ImageAcceptor, child->ImageLibrary, 0, 0);
  child->FillWindowListPopup(child->SpeedCompare);
  RegisterDocumentTransferServices(nullptr);
  child->SortDatabase();
  EXPECT_EQ(services.Calls, (std::vector<std::string>{"extract", "sort", "drop", "popup"}));
  EXPECT_EQ(services.Child, child);
  EXPECT_EQ(services.Sender, child->SpeedCompare);
}

}  // namespace
