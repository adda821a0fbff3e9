// The document window's appends: the navigator's Add and a structure window's request store a new
// record only once the shown record's edit is saved.
#include <gtest/gtest.h>

#include "docwindow/ui/tests/recordchangesfixture.h"
#include "editor/ui/structw.h"
#include "engine/enumerator.h"
#include "forms/ui/highlightstructure.h"
#include "platform/gui/scrollbar.h"

namespace {

class RecordAppendTest : public RecordChangesTest {
 protected:
  TStructureWindow* Structure() const { return dynamic_cast<TStructureWindow*>(Control(1)->MainControl()); }
  // The structure editor's New: its molecule goes into the structure window without an edit of the
  // shown record being reported, and the window asks the document window for an append.
  int32_t AppendFromStructureWindow(TDrawMolecule& Molecule) {
    TStructureWindow* structure = Structure();
    TNotifyEvent modify = std::move(structure->OnModify);
    structure->OnModify = nullptr;
    structure->ReadMolecule(&Molecule);
    structure->SetIsModified(true);
    structure->OnModify = std::move(modify);
    int32_t code = scAppendRecord, value = 0;
    return child->StructureCommand(structure, code, value);
  }
};

TEST_F(RecordAppendTest, AppendStartsTheNewRecordWithTheFieldsDefaults) {
  child->Navigator->Clickulator(-TZOVNavigator::cdAdd);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 11);
  EXPECT_EQ(child->ENumerator()->Count(), 11);
  EXPECT_EQ(child->ENumerator()->LogicalToPhysical(11), 11);
  EXPECT_EQ(child->Navigator->RecordCount(), 11);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 11);
  EXPECT_EQ(child->Caption(), "changes [11 out of 11(all)]");
  EXPECT_EQ(NoteEdit()->Text(), NoteDefault);
  EXPECT_EQ(SmilesEdit()->Text(), "");
  EXPECT_EQ(Structure()->Molecule()->FAtom->NAtoms(), 0u);
  // The scroll bar reaches the new record, where it stands.
  EXPECT_EQ(child->ScrollBase->Max(), 11);
  EXPECT_EQ(child->ScrollBase->Position(), 11);
  EXPECT_NE(Story().find("new empty entry was appended"), std::string::npos);
  const TStored stored = StoredRecord(base, 11);
  EXPECT_EQ(stored.Note, NoteDefault);
  EXPECT_EQ(stored.Smiles, "");
  EXPECT_EQ(stored.Atoms, 0u);
  EXPECT_TRUE(boxes->Requests().empty());
}

// With the update switch off the shown edit cannot be saved: neither Add nor a structure window's
// append stores anything, and the edit stays.
TEST_F(RecordAppendTest, NothingIsAppendedWhileTheShownEditCannotBeSaved) {
  child->Manager()->FIsUpdateEnabled = false;
  TypeSmiles("CCO");
  auto molecule = FixtureStructure(40);
  for (const bool withStructure : {false, true}) {
    SCOPED_TRACE(withStructure ? "structure window" : "Add");
    boxes->Answer(mrOk);
    if (withStructure)
      AppendFromStructureWindow(*molecule);
    else
      child->Navigator->Clickulator(-TZOVNavigator::cdAdd);
    ASSERT_FALSE(boxes->Requests().empty());
    EXPECT_EQ(boxes->Requests().back().Text, UpdateForbidden);
    EXPECT_EQ(child->Manager()->NTotalPhysical(), 10);
    EXPECT_EQ(child->ENumerator()->Count(), 10);
    EXPECT_EQ(child->Navigator->RecordCount(), 10);
    EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
    EXPECT_TRUE(child->Modified());
  }
  EXPECT_EQ(SmilesEdit()->Text(), "CCO");
  EXPECT_EQ(StoredCount(base), 10);
  EXPECT_EQ(Story().find("new empty entry was appended"), std::string::npos);
}

// The shown record keeps its own structure and gets its pending edit; the new record holds the
// window's structure with its formula and mass, and the next Add is a plain one again.
TEST_F(RecordAppendTest, AppendWithAStructureSavesThePendingEditFirst) {
  const TStored shown = StoredRecord(base, 2);
  TypeSmiles("CCO");
  auto molecule = FixtureStructure(40);
  ASSERT_GT(molecule->FAtom->NAtoms(), 0u);
  EXPECT_EQ(AppendFromStructureWindow(*molecule), 1);
  const TStored saved = StoredRecord(base, 2);
  EXPECT_EQ(saved.Smiles, "CCO");
  EXPECT_EQ(saved.Atoms, shown.Atoms);
  EXPECT_EQ(saved.Formula, shown.Formula);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 11);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 11);
  const TStored appended = StoredRecord(base, 11);
  EXPECT_EQ(appended.Atoms, molecule->FAtom->NAtoms());
  EXPECT_EQ(appended.Formula, FormulaToString(molecule->BFormula()));
  EXPECT_FLOAT_EQ(appended.Mass, molecule->MolWeight());
  EXPECT_EQ(appended.Note, NoteDefault);
  EXPECT_EQ(appended.Smiles, "");
  EXPECT_EQ(Structure()->Molecule()->FAtom->NAtoms(), molecule->FAtom->NAtoms());
  EXPECT_FALSE(child->Modified());

  child->Navigator->Clickulator(-TZOVNavigator::cdAdd);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 12);
  EXPECT_EQ(StoredRecord(base, 12).Atoms, 0u);
}

TEST_F(RecordAppendTest, AStructureWindowCannotAppendWhenTheEngineCannot) {
  child->Manager()->FIsReadOnly = true;
  EXPECT_EQ(AppendFromStructureWindow(*FixtureStructure(40)), 0);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 10);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
}

// A database still loading in the background gets records added only once the loading ended.
TEST_F(RecordAppendTest, AddWaitsForTheEndOfLoading) {
  auto db = OpenFixtureDatabase(base);
  db->FIsLoadState = true;
  auto* loading = new TMDIChild(std::move(db), 800, 700, false);
  loading->Navigator->SetCanUpdate(true);
  EXPECT_FALSE(loading->Navigator->AddEnabled());
  loading->Manager()->FIsLoadState = false;
  loading->Manager()->FOnCountChange(-1, 0);
  EXPECT_TRUE(loading->Navigator->AddEnabled());
  loading->Manager()->FIsUpdateEnabled = true;
  loading->Navigator->Clickulator(-TZOVNavigator::cdAdd);
  EXPECT_EQ(loading->Navigator->RecordCount(), 11);
  EXPECT_EQ(StoredCount(base), 11);
}

}  // namespace
