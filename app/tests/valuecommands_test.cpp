// The started program on a database of NCI records opened through File > Open: Edit > Insert
// values... writes a value into every record of the set, Search > Find duplicates... marks or drops
// the records that repeat a value, and Shift+Ctrl+M opens the common-fragment search over the set.
// With ZARN_SCREENSHOT_DIR set, the dialogs are saved as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ui/commonfragopt.h"
#include "app/tests/documentmenus.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "molecule/atomarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/insertvalues.h"
#include "recordsets/ui/singlefieldselect.h"
#include "schema/dbcontent.h"

using namespace gui_test;

namespace {

class ValueCommandsProgramTest : public DocumentMenusTest {
 protected:
  // The fixture database of Count records; Smiles, when given, are the records' SMILES values.
  AnsiString MakeBase(int32_t Count, const std::vector<AnsiString>& Smiles = {}) {
    std::filesystem::create_directory(std::string(folder.Name("base")));
    base = MakeFixtureDatabase(folder.Name("base"), "compounds", Count);
    if (!Smiles.empty()) {
      std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
      for (size_t k = 0; k < Smiles.size(); ++k) {
        TInt32List one;
        one.Add(static_cast<int32_t>(k + 1));
        EXPECT_EQ(db->SubstituteValues("SMILES", Smiles[k], 0, &one, nullptr), 0);
      }
    }
    return base + ".zov";
  }
  // The values of field Name of every record as the window's engine reads them from disk.
  static std::vector<std::string> StoredValues(TMDIChild& Child, const char* Name) {
    TDBManager* db = Child.Manager();
    const int32_t field = db->FDBContent->FindField(Name, -1);
    std::vector<std::string> values;
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) {
      if (!db->ReadEntry(r)) {
        values.push_back("unreadable");
        continue;
      }
      const TSingleEntry& e = *db->FOneEntry->EntryContent(static_cast<uint32_t>(field));
      values.push_back(e.FFieldType == ftv::Integer ? std::to_string(e.FL[0]) : std::string(e.FS[0]));
    }
    return values;
  }
  static bool TurnUpdateOn(TMDIChild& Child) {
    Child.rxSwitchUpdate->SetStateOn(true);
    ProcessEvents();
    return Child.UpdateEnable();
  }
  // The duplicates dialog chooses field Name and the way to treat the duplicates.
  static void ChooseDuplicates(const AnsiString& Name, bool Mark, const std::string& ShotName = "") {
    OnNextModal([=](TForm* Form) {
      auto* dialog = dynamic_cast<TFormSelectSingleField*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      EXPECT_EQ(dialog->Caption(), "Select a database field");
      dialog->ComboFields->SetItemIndex(dialog->ComboFields->Items().IndexOf(Name));
      (Mark ? dialog->RadioMarkAll : dialog->RadioSubset)->SetChecked(true);
      ProcessEvents();
      if (!ShotName.empty()) Shot(ShotName);
      Click(dialog->BitOK);
    });
  }
  AnsiString base;
};

TEST_F(ValueCommandsProgramTest, InsertValuesWritesTheFieldOfEveryRecordInUpdateMode) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase(4));
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(EnabledWhenOpened(child->Edit1, "Insertvalues1"));
  ASSERT_TRUE(TurnUpdateOn(*child));
  ASSERT_TRUE(EnabledWhenOpened(child->Edit1, "Insertvalues1"));

  bool shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* dialog = dynamic_cast<TFormInsertValues*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    shown = dialog->Caption() == "Change value of selected field in current dataset";
    dialog->ListFields->SetItemIndex(dialog->ListFields->Items().IndexOf("Index"));
    dialog->EditValue->SetText("40");
    dialog->RadioReplaceType->SetItemIndex(1);
    ProcessEvents();
    Shot("valuecommands_1_insert_values.png");
    Click(dialog->BitOK);
  });
  const size_t before = Boxes().size();
  PickMenuItem(Item(child->Edit1, "Insertvalues1"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Boxes(before), (std::vector<std::string>{"Success"}));
  EXPECT_EQ(StoredValues(*child, "Index"), (std::vector<std::string>{"40", "41", "42", "43"}));
}

TEST_F(ValueCommandsProgramTest, FindDuplicatesMarksTheRepeatsAndKeepsTheSet) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase(5, {"A", "B", "A", "C", "B"}));
  ASSERT_NE(child, nullptr);
  ChooseDuplicates("SMILES", true, "valuecommands_2_find_duplicates.png");
  PickMenuItem(Item(child->Search1, "Removedublicates1"));
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  ASSERT_EQ(child->ENumerator()->Count(), 5);
  std::vector<int32_t> marked;
  for (int32_t k = 1; k <= 5; ++k)
    if (child->DBNavigator()->GetBookmark(k)) marked.push_back(k);
  EXPECT_EQ(marked, (std::vector<int32_t>{3, 5}));
}

TEST_F(ValueCommandsProgramTest, FindDuplicatesRemovesTheRepeatsOrSaysTheValuesAreUnique) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase(5, {"A", "B", "A", "C", "B"}));
  ASSERT_NE(child, nullptr);
  // The Index values are all different.
  ChooseDuplicates("Index", false);
  PickMenuItem(Item(child->Search1, "Removedublicates1"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "All values for field Index in current dataset are unique-nothing to remove"}));
  EXPECT_EQ(child->ENumerator()->Count(), 5);

  ChooseDuplicates("SMILES", false);
  PickMenuItem(Item(child->Search1, "Removedublicates1"));
  EXPECT_EQ(
      Boxes(1),
      (std::vector<std::string>{
          "It was removed 2 records from current dataset. Now dataset has unique values for field SMILES"}));
  ASSERT_EQ(child->ENumerator()->Count(), 3);
  std::vector<int32_t> kept;
  for (int32_t k = 1; k <= 3; ++k) kept.push_back(child->ENumerator()->LogicalToPhysical(k));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 3);
}

TEST_F(ValueCommandsProgramTest, CommonFragmentsKeyOpensTheOptionsOverEveryStructureOfTheSet) {
  constexpr int32_t kRecords = 4;
  TMDIChild* child = OpenThroughFileMenu(MakeBase(kRecords));
  ASSERT_NE(child, nullptr);
  ASSERT_FALSE(Item(child->Search1, "Commonfragments1")->Visible());
  bool shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* dialog = dynamic_cast<TFormCommonFragment*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    shown = dialog->Caption() == "Common fragments search options";
    ProcessEvents();
    Shot("valuecommands_3_common_fragments.png");
    // Closed without a search, as by its window's close box.
    dialog->SetModalResult(mrCancel);
  });
  PressKey(child->ComboForm, 'M', {ssShift, ssCtrl});
  ProcessEvents();
  EXPECT_TRUE(shown);

  // The structure source hands out every record of the set in turn, the last one included.
  std::vector<uint32_t> atoms;
  TSimpleMolecule molecule;
  child->ReadSetStructure(nullptr, 0);
  while (child->ReadSetStructure(&molecule, -1)) atoms.push_back(molecule.FAtom->NAtoms());
  std::vector<uint32_t> wanted;
  for (int32_t k = 0; k < kRecords; ++k) wanted.push_back(FixtureStructure(k)->FAtom->NAtoms());
  EXPECT_EQ(atoms, wanted);
  // Asked by number, the last record is read as well.
  EXPECT_TRUE(child->ReadSetStructure(&molecule, kRecords));
  EXPECT_FALSE(child->ReadSetStructure(&molecule, -1));
  child->ReadSetStructure(nullptr, 0);
}

}  // namespace
