// The started program on a database of NCI records opened through File > Open: Edit > Insert
// values... writes a value into every record of the set, Search > Find duplicates... marks or drops
// the records that repeat a value, and Shift+Ctrl+M opens the common-fragment search over the set.
// With ZARN_SCREENSHOT_DIR set, the dialogs are saved as pictures.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ui/commonfragopt.h"
#include "app/tests/valuecommands.h"
#include "core/int32list.h"
#include "core/ui/showprocess.h"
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

// A user's Cancel in the progress window stops the writing and is reported. (A field that does not
// exist, the engine's answer 4, cannot be reached from the window: the dialog offers only the fields
// of the open database's definition, which cannot change while it is shown.)
TEST_F(ValueCommandsProgramTest, InsertValuesReportsACancelInItsProgressWindow) {
  TMDIChild* child = OpenThroughFileMenu(MakeBase(25));
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(TurnUpdateOn(*child));
  OnNextModal([child](TForm* Form) {
    auto* dialog = dynamic_cast<TFormInsertValues*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    dialog->ListFields->SetItemIndex(dialog->ListFields->Items().IndexOf("Index"));
    dialog->EditValue->SetText("7");
    dialog->RadioReplaceType->SetItemIndex(0);
    Click(dialog->BitOK);
  });
  // The user presses Cancel as soon as the progress window shows.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [child, &watch] {
    if (!child->FSM) return;
    watch.stop();
    Click(child->FSM->BitBtn1);
  });
  watch.start();
  const size_t before = Boxes().size();
  PickMenuItem(Item(child->Edit1, "Insertvalues1"));
  EXPECT_EQ(Boxes(before), (std::vector<std::string>{"Cancelled by user"}));
  const std::vector<std::string> stored = StoredValues(*child, "Index");
  EXPECT_EQ(stored.back(), "25") << "the last records keep their values";
  EXPECT_EQ(child->FSM, nullptr);
  EXPECT_TRUE(MainZarnForm->Enabled());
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
