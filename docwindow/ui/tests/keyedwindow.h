/*
 * Builds and opens a document window whose records can be told apart by number: each key is 100
 * plus the record's physical number, so a test can read the content and order of a set from the
 * grid or from the enumerator. OpenKeyed writes the database into the scratch folder, saves it,
 * and lets the inherited Open read it back through a second engine. From then on the window's
 * status bar writes collect in status and its message boxes in messages, where a test inspects
 * them after each step.
 */
#pragma once
// A document window on a fixture database with an indexed key field and a real field: record k
// holds NCI structure k - 1, its SMILES, the key "IDNumber" 100 + k and "Score" 0. The grid shows
// SMILES, IDNumber and Score; a second table view shows IDNumber alone. The main window records
// what the window writes into its status bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docwindow/ui/tests/gridwindow.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/menus.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"

namespace keyed_window_test {

using namespace grid_window_test;

// The key values of records at these physical numbers, before any record was deleted.
inline std::vector<std::string> Keys(const std::vector<int32_t>& Records) {
  std::vector<std::string> keys;
  for (int32_t k : Records) keys.push_back(std::to_string(100 + k));
  return keys;
}
// Both ends are included, so Range(1, 3) gives 1, 2, 3; a From above To gives an empty list.
inline std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> records;
  for (int32_t k = From; k <= To; ++k) records.push_back(k);
  return records;
}

class TStatusMainDouble : public TMainWindowDouble {
 public:
  struct TPanelCall {
    int32_t Index;
    int32_t Width;
    std::string Text;
  };
  void SetStatusPanel(int32_t Index, int32_t Width, const AnsiString& Text) override {
    Panels.push_back({Index, Width, Text});
  }
  std::vector<TPanelCall> Panels;
};

class KeyedWindowTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    // Has to follow the base SetUp, which registers main: the later registration is the one in
    // force. The inherited TearDown registers nullptr, so this class needs no TearDown of its own.
    RegisterMainWindowServices(&status);
  }

  static std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, int32_t ID, uint8_t Flags) {
    auto field = std::make_unique<TSingleBase>();
    field->FieldName = Name;
    field->FieldType = Type;
    field->ThisID = ID;
    field->TypeFlag = Flags;
    return field;
  }

  void MakeKeyedDatabase(int32_t Count) {
    const auto smiles = Field("SMILES", ftv::ANSIString, 4711, 0);
    const auto key = Field("IDNumber", ftv::Integer, 4712, tfIndex);
    const auto score = Field("Score", ftv::Real, 4713, 0);
    TList fields;
    // The list holds bare pointers; the three unique_ptrs own the fields until this function
    // returns. The order of adding matches the content numbers 3, 4 and 5 used below.
    fields.Add(smiles.get());
    fields.Add(key.get());
    fields.Add(score.get());
    auto db = CreateFixtureDatabase(folder.Path(), "keyed", fields);
    base = db->BaseName();
    TFullEntryContent& entry = *db->FOneEntry;
    for (int32_t k = 1; k <= Count; ++k) {
      // FixtureStructure counts from 0 and NCISampleRecord from 1, so k - 1 and k name the same
      // compound: record 1 gets structure 0 and key 101.
      entry.EntryContent(0)->FMolecule = FixtureStructure(k - 1);
      entry.EntryContent(3)->FS[0] = NCISampleRecord(k).Item("SMILES");
      entry.EntryContent(4)->FL[0] = 100 + k;
      entry.EntryContent(5)->FR[0] = 0;
      // The physical number must equal k, or the sum 100 + k used by Keys and SetKeys would no
      // longer lead back to the record.
      ASSERT_EQ(db->AppendEntry(true), k);
    }
    TTableDescription& table = *db->FDBTableContent->GetItem(0);
    table.Clear();
    // Columns refer to fields by identifier, so these numbers have to stay equal to those given to
    // Field above.
    for (const auto& [id, width] :
         std::vector<std::pair<int32_t, int32_t>>{{4711, 200}, {4712, 70}, {4713, 60}})
      table.SetData(table.DataCount() + 1, TSingleTable{id, width, 4, 0xFFFFFF});
    table.SetNRows(10);
    TTableDescription keys;
    keys.SetTableName("Keys");
    keys.SetData(1, TSingleTable{4712, 90, 2, 0xFFFFFF});
    keys.SetNRows(10);
    db->FDBTableContent->Add(&keys);
    // Open reads the database again by its base name, so the two views reach the window only
    // through this save.
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  void OpenKeyed(int32_t Count) {
    MakeKeyedDatabase(Count);
    Open();
  }
  void CloseWindow() {
    child->Close();
    gui_test::ProcessEvents();
    // The closed window must not be reached through child any more; a later Open sets child and
    // engine afresh.
    child = nullptr;
  }

  // Takes positions in the current set, counted from 1, not physical numbers. The marks are set in
  // the navigator, then the grid's mark cells are brought in line with them.
  void Mark(const std::vector<int32_t>& Records) {
    for (int32_t k : Records) child->Navigator->SetBookmark(k, true);
    child->SyncGridSelection();
  }
  // The key values of the records of the window's set, in its order.
  std::vector<std::string> SetKeys() const {
    std::vector<std::string> keys;
    // Positions count from 0 here and yield physical numbers: a set of records 3, 1 gives "103",
    // "101".
    for (int32_t k = 0; k < child->ENumerator()->Count(); ++k)
      keys.push_back(std::to_string(100 + child->ENumerator()->getAsLongint(k)));
    return keys;
  }
  std::vector<std::string> HeaderTexts() const {
    std::vector<std::string> texts;
    for (int32_t c = 0; c < Grid()->ColCount(); ++c) texts.push_back(Grid()->Cells(c, 0));
    return texts;
  }
  // Searches the top level of the menu for the exact caption. A missing item fails the test and
  // gives nullptr, which the caller has to check before picking it.
  TMenuItem* PopupItem(TPopupMenu* Menu, const AnsiString& Caption) const {
    for (int32_t i = 0; i < Menu->Items()->Count(); ++i)
      if (Menu->Items()->Items(i)->Caption() == Caption) return Menu->Items()->Items(i);
    ADD_FAILURE() << "no item " << Caption;
    return nullptr;
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : messages->Requests()) texts.push_back(request.Text);
    return texts;
  }

  TStatusMainDouble status;
  // Declared before scope, since members are initialised in this order and scope takes the
  // presenter from here.
  std::shared_ptr<TScriptedMessageBoxPresenter> messages = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{messages};
};

}  // namespace keyed_window_test
