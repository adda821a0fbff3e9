/*
 * Builds a small database on disk, opens a document window on it and reads records back through a
 * second engine, so a test can set what the window shows against what the disk holds. The
 * fixture's setup goes from the frame and services through the history log and the database to the
 * window, which it moves on by one record. Window elements are reached by their place in the form
 * that the database builder lays out, so that form and the accessors must change together. Message
 * boxes go to a scripted presenter that lives as long as the fixture.
 */
#pragma once
// A database for the tests of the document window's appends, deletions and calls by identifier,
// and a window open on it at record 2 with the update switch on.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "molecule/atomarray.h"
#include "molecule/formula.h"
#include "platform/gui/application.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"
#include "schema/viewform.h"

// IDs name a field in a form element, places index the values of a record: SMILES has ID 4 but
// place 3. Places 0 to 2 hold structure, formula and mass.
inline constexpr int32_t StructureID = 1, SmilesID = 4, IdID = 5, NoteID = 6;
// The fields' places in a record.
inline constexpr uint32_t SmilesAt = 3, IdAt = 4, NoteAt = 5;
inline constexpr const char* NoteDefault = "unknown";
// Compared character by character with the text of the message box.
inline constexpr const char* UpdateForbidden =
    "Update is forbidden! Please, turn update mode to ON to save changes.";

inline std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, int32_t ID) {
  auto field = std::make_unique<TSingleBase>();
  field->FieldName = Name;
  field->FieldType = Type;
  field->ThisID = ID;
  return field;
}

// A database of Count records with the text field "SMILES", the integer identifier "ID" (100 + k
// for record k) and the text field "Note", which new records start as "unknown"; its form shows
// the structure and the three fields.
inline AnsiString MakeDatabase(const AnsiString& Folder, int32_t Count) {
  // Owns the field definitions, while the list below holds bare pointers to them. Being declared
  // before the engine, they are destroyed after it.
  std::vector<std::unique_ptr<TSingleBase>> fields;
  fields.push_back(Field("SMILES", ftv::ANSIString, SmilesID));
  fields.push_back(Field("ID", ftv::Integer, IdID));
  fields.push_back(Field("Note", ftv::ANSIString, NoteID));
  fields.back()->DefaultValue = NoteDefault;
  TList list;
  for (auto& field : fields) list.Add(field.get());
  auto db = CreateFixtureDatabase(Folder, "changes", list);
  TFullEntryContent& record = *db->FOneEntry;
  for (int32_t k = 1; k <= Count; ++k) {
    // FOneEntry is one working record refilled in every round. Structures are counted from 0 and
    // sample records from 1, hence k - 1 here and k in the next line.
    record.EntryContent(0)->FMolecule->MoleculeCopy(FixtureStructure(k - 1).get());
    record.EntryContent(SmilesAt)->FS[0] = NCISampleRecord(k).Item("SMILES");
    record.EntryContent(IdAt)->FL[0] = 100 + k;
    record.EntryContent(NoteAt)->FS[0] = "note " + std::to_string(k);
    // The engine must number the records 1, 2, 3 and so on, or the identifier 100 + k would no
    // longer lead to record k. A throw reports it because gtest's ASSERT macros need a void
    // function.
    if (db->AppendEntry(true) != k) throw std::runtime_error("cannot append");
  }
  TFormDescription form;
  form.SetFormName("Laid");
  form.SetPageName(0, "Main");
  int32_t top = 10;
  // This order fixes the element numbers 1 to 4 that the edit accessors use. The tops come out as
  // 10, 170, 220 and 270.
  for (int32_t id : {StructureID, SmilesID, IdID, NoteID}) {
    TSingleForm element;
    element.FFieldID = id;
    element.X = 10;
    element.Y = top;
    element.W = 400;
    element.H = id == StructureID ? 150 : 40;
    top += element.H + 10;
    form.SetData(form.DataCount() + 1, element);
  }
  db->FDBFormContent->SetItem(0, &form);
  db->FSelectedForm = form.FormName();
  if (!db->SaveDBFile("", db->FCurrentDataVersion)) throw std::runtime_error("cannot save");
  return IncludeTrailingPathDelimiter(Folder) + "changes";
}

// A record as an engine of its own reads it from disk.
struct TStored {
  uint32_t Atoms = 0;
  std::string Formula;
  float Mass = 0;
  std::string Smiles, Note;
  int32_t ID = 0;
};

inline TStored StoredRecord(const AnsiString& Base, int32_t EN) {
  auto db = OpenFixtureDatabase(Base);
  TStored s;
  // A record that cannot be read comes back with the default values: no atoms, mass 0 and empty
  // texts.
  if (!db->ReadEntry(EN)) return s;
  const TFullEntryContent& record = *db->FOneEntry;
  s.Atoms = record.EntryContent(0)->FMolecule->FAtom->NAtoms();
  s.Formula = FormulaToString(*record.EntryContent(1)->FFormula);
  s.Mass = record.EntryContent(2)->FR[0];
  s.Smiles = record.EntryContent(SmilesAt)->FS[0];
  s.ID = record.EntryContent(IdAt)->FL[0];
  s.Note = record.EntryContent(NoteAt)->FS[0];
  return s;
}

inline int32_t StoredCount(const AnsiString& Base) {
  return OpenFixtureDatabase(Base)->NTotalPhysical();
}

class RecordChangesTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 900);
    frame->Show();
    // The registered pointer leads into the fixture, so TearDown takes it back before the member
    // is destroyed.
    RegisterMainWindowServices(&main);
    StoryInitialize(IncludeTrailingPathDelimiter(folder.Path()) + "story.txt");
    base = MakeDatabase(folder.Path(), 10);
    child = new TMDIChild(OpenFixtureDatabase(base), 800, 700, false);
    // What turning the update switch on does to the engine and the navigator.
    child->Manager()->FIsUpdateEnabled = true;
    child->Navigator->SetCanUpdate(true);
    child->SetFormCanModify(true);
    // The navigator takes commands as negated codes. The step goes from record 1 to 2, and if it
    // fails gtest skips the test body.
    child->Navigator->Clickulator(-TZOVNavigator::cdNext);
    ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  }
  void TearDown() override {
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }

  // Elements count from 1. A number whose control is of another class gives null.
  TDataControl* Control(uint32_t Index) const {
    return dynamic_cast<TDataControl*>(child->ViewForm()->GetData(Index).FControlStore);
  }
  TEdit* Edit(uint32_t Index) const { return dynamic_cast<TEdit*>(Control(Index)->MainControl()); }
  TEdit* SmilesEdit() const { return Edit(2); }
  TEdit* IdEdit() const { return Edit(3); }
  TEdit* NoteEdit() const { return Edit(4); }
  std::string Story() {
    // The log is closed so that its lines can be read from the file, then opened again for what
    // the test does next.
    StoryClose();
    TStringList lines;
    lines.LoadFromFile(IncludeTrailingPathDelimiter(folder.Path()) + "story.txt");
    StoryOpen();
    return lines.Text();
  }
  // The user types into the SMILES element.
  void TypeSmiles(const AnsiString& Text) {
    SmilesEdit()->SelectAll();
    gui_test::TypeText(SmilesEdit(), Text);
    ASSERT_TRUE(child->Modified());
  }
  // Gives positions in the navigator's list, counted from 1, which differ from physical record
  // numbers when the window shows a subset.
  std::vector<int32_t> Marked() const {
    std::vector<int32_t> marked;
    for (int32_t r = 1; r <= child->Navigator->RecordCount(); ++r)
      if (child->Navigator->GetBookmark(r)) marked.push_back(r);
    return marked;
  }

  // Declared first and so destroyed last, after the members that may still refer to files in it.
  ScratchFolder folder;
  TMainWindowDouble main;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TForm* frame = nullptr;
  AnsiString base;
  TMDIChild* child = nullptr;
};
