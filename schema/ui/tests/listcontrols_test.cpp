/*
 * Tests the drop-down TListEditCombo and the label TListLabel that opens one over itself, using
 * small list files written for the test. A choice in the drop-down signals the end of editing, the
 * label takes the new item, and a posted message asks the parent window to free the drop-down.
 * That last step happens only when events are processed, so tests call ProcessEvents before
 * checking it. Sorting is a setting shared by the drop-downs, so the fixture resets it around each
 * test.
 */
#include "schema/ui/listcontrols.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/strtable.h"
#include "schema/listmain.h"
#include "schema/ui/listeditor.h"
#include "schema/ui/tests/listuitest.h"

using namespace gui_test;

namespace {

// A window that frees drop-downs as the data forms do on WM_RELEASE_LIST_COMBO.
class THost : public TPanel {
 public:
  explicit THost(TComponent* AOwner) : TPanel(AOwner) {}
  // ReleaseListEditCombo reports true when the message was a release request, and such a message
  // must not go on to the panel.
  void WndProc(TMessage& Message) override {
    if (ReleaseListEditCombo(Message)) {
      ++Released;
      return;
    }
    TPanel::WndProc(Message);
  }
  // Counts release messages handled, not drop-downs freed: a stale request raises it as well.
  int Released = 0;
};

class ListControlsTest : public ListUiTest {
 protected:
  void SetUp() override {
    ListUiTest::SetUp();
    // The sort flag is static and would otherwise carry over from a test that switched it on.
    TListEditCombo::SetSharedSorted(false);
    colours = std::make_unique<TListMain>(folder.Write("colours.lds", "1 Red\r\n2 Green\r\n"), ltAny);
    form.reset(new TForm(Application));
    form->SetBounds(0, 0, 320, 200);
    host = new THost(form.get());
    host->SetParent(form.get());
    host->SetBounds(0, 0, 300, 160);
    other = new TEdit(form.get());
    other->SetParent(host);
    other->SetBounds(10, 120, 100, 21);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // Destroying the form also destroys the host and the controls it owns. This comes first
    // because those controls use the colours list, which lives until the fixture itself goes.
    form.reset();
    TListEditCombo::SetSharedSorted(false);
    ListUiTest::TearDown();
  }
  // The host owns the drop-down, so tests do not delete it. Every end-of-editing signal adds one
  // to endEdits.
  TListEditCombo* MakeCombo(TListMain* list) {
    return new TListEditCombo(host, list, Rect(10, 10, 160, 31), [this](TObject*) { ++endEdits; });
  }
  static std::vector<AnsiString> Entries(TListEditCombo* combo) {
    std::vector<AnsiString> entries;
    for (int32_t i = 0; i < combo->Items().Count(); ++i) entries.push_back(combo->Items().Strings(i));
    return entries;
  }

  std::unique_ptr<TListMain> colours;
  std::unique_ptr<TForm> form;
  THost* host = nullptr;
  TEdit* other = nullptr;
  int endEdits = 0;
};

TEST_F(ListControlsTest, ASimpleListsDropDownPutsItsUndefinedEntryFirst) {
  TListEditCombo* combo = MakeCombo(colours.get());
  EXPECT_EQ(Entries(combo), (std::vector<AnsiString>{"    Undefined", "Red", "Green", "     Edit list..."}));
  EXPECT_EQ(combo->Style(), csDropDownList);
  EXPECT_EQ(combo->BoundsRect(), Rect(10, 10, 160, 31));
  // Selection is an item ID, ItemIndex a position. ID 2 sits at position 2 here, and two steps up
  // reach position 0, the undefined entry, whose selection is UndefInteger. Both key presses
  // signal, while setting the selection from code does not.
  combo->SetSelection(2);
  EXPECT_EQ(combo->Selection(), 2);
  PressKey(combo, VK_UP);
  PressKey(combo, VK_UP);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Selection(), UndefInteger);
  EXPECT_EQ(endEdits, 2);
  combo->SetSelection(77);  // not in the list: the first entry
  EXPECT_EQ(combo->ItemIndex(), 0);

  // A hierarchy gets an "Undefined" of its own; measure units and lists without a file none.
  TListMain tree(folder.Write("shapes.ldp", "1 0 Round\r\n2 1 Ball\r\n"), ltAny);
  combo->FillList(&tree);
  EXPECT_EQ(Entries(combo), (std::vector<AnsiString>{"Undefined", "Round", "Ball", "     Edit list..."}));
  TListMain units(folder.Write("length.lde", "1 1 0 m\r\n"), ltAny);
  combo->FillList(&units);
  EXPECT_EQ(Entries(combo), (std::vector<AnsiString>{"m", "     Edit list..."}));
  combo->FillList(nullptr);
  // Without a list even the "Edit list..." entry is gone.
  EXPECT_TRUE(Entries(combo).empty());
}

TEST_F(ListControlsTest, EditListRefillsTheEntriesAndEndsEditingOnce) {
  TListEditCombo* combo = MakeCombo(colours.get());
  combo->SetSelection(1);
  combo->SetFocus();
  // Queued before the key press: End moves to the last entry, "Edit list...", which opens the
  // editor modally.
  OnNextModal([](TForm* form) {
    auto* editor = static_cast<TFormList*>(form);
    Click(editor->ButtonAppend);
    editor->StringGridList->SetCells(2, 4, "Blue");
    Click(editor->BitOK);
  });
  PressKey(combo, VK_END);
  EXPECT_EQ(Entries(combo),
            (std::vector<AnsiString>{"    Undefined", "Red", "Green", "Blue", "     Edit list..."}));
  // The appended row got ID 3, and the drop-down selects it after refilling.
  EXPECT_EQ(combo->Selection(), 3);
  EXPECT_EQ(endEdits, 1);
  EXPECT_TRUE(combo->EndSignalled());
  // Loads the file afresh, which proves that the editor saved the new item and did not just change
  // the list in memory.
  EXPECT_EQ(TListMain(colours->FileName(), ltAny).GetIDName(3), "Blue");

  // Cancel in the editor keeps the last chosen item.
  combo->SetSelection(2);
  OnNextModal([](TForm* form) { ClickModalButton(form, mrCancel); });
  PressKey(combo, VK_END);
  // End had moved the drop-down onto "Edit list...", so it has to return to ID 2. Cancelling still
  // ends the editing, hence the second signal.
  EXPECT_EQ(combo->Selection(), 2);
  EXPECT_EQ(endEdits, 2);
}

TEST_F(ListControlsTest, LeavingWithTabEndsEditingOnce) {
  TListEditCombo* combo = MakeCombo(colours.get());
  combo->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(combo->Focused());
  PressKey(combo, VK_TAB);
  ProcessEvents();
  EXPECT_FALSE(combo->Focused());
  EXPECT_EQ(endEdits, 1);
  combo->SetFocus();
  other->SetFocus();
  ProcessEvents();
  // Once the end has been signalled, losing focus again does not repeat it. Choosing an item
  // differs: there, each pick signals.
  EXPECT_EQ(endEdits, 1);
}

TEST_F(ListControlsTest, SortingInOneDropDownSortsEveryLaterOne) {
  TListEditCombo* first = MakeCombo(colours.get());
  EXPECT_FALSE(first->Sorted());
  ASSERT_NE(first->SortItem(), nullptr);
  EXPECT_EQ(first->SortItem()->Caption(), "&Sort");
  PickMenuItem(first->SortItem());
  EXPECT_TRUE(first->Sorted());
  EXPECT_TRUE(first->SortItem()->Checked());
  TListEditCombo* later = MakeCombo(colours.get());
  EXPECT_TRUE(later->Sorted());
  EXPECT_TRUE(later->SortItem()->Checked());
  // The undefined and edit entries begin with spaces, which sort before letters, so both move to
  // the top and the real items come last.
  const std::vector<AnsiString> entries = Entries(later);
  EXPECT_EQ(std::vector<AnsiString>(entries.end() - 2, entries.end()),
            (std::vector<AnsiString>{"Green", "Red"}));
  PickMenuItem(later->SortItem());
  // Unsorting from the second drop-down also reaches a newly made one, so the setting belongs to
  // no single control.
  EXPECT_FALSE(MakeCombo(colours.get())->Sorted());
}

// The label's drop-down is freed by the parent through the posted message, exactly once.
TEST_F(ListControlsTest, ALabelsDropDownEndsAndIsFreedByItsParent) {
  auto* label = new TListLabel(host, colours.get(), 1);
  label->SetBounds(10, 40, 150, 20);
  EXPECT_EQ(label->Caption(), "Red");
  EXPECT_EQ(label->Color(), clWhite);
  EXPECT_FALSE(label->HierarchyItem()->Visible());
  int changes = 0;
  label->OnChange = [&](TObject*) { ++changes; };
  DblClick(label);
  TListEditCombo* combo = label->EditCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->BoundsRect(), label->BoundsRect());
  EXPECT_EQ(label->Color(), clBtnFace);
  EXPECT_EQ(combo->Selection(), 1);
  combo->SetDroppedDown(false);
  // Copied while the drop-down still exists, to replay its release later. The token does not keep
  // it alive, which is why it can be seen to expire below.
  const TListComboRelease again{combo->Handle(), combo, combo->AliveToken()};
  PressKey(combo, VK_DOWN);
  EXPECT_EQ(label->Selection(), 2);
  EXPECT_EQ(label->Caption(), "Green");
  EXPECT_TRUE(label->IsModified());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(label->Color(), clWhite);
  // The label lets go of the drop-down at once, but the object lives until the posted message
  // arrives. Freeing it straight away would destroy it inside its own key handling.
  EXPECT_EQ(label->EditCombo(), nullptr);
  ProcessEvents();
  EXPECT_EQ(host->Released, 1);
  EXPECT_TRUE(again.Alive.expired());
  // A second release of the same drop-down frees nothing.
  PostMessage(host->Handle(), WM_RELEASE_LIST_COMBO, 0, 0, again);
  ProcessEvents();
  // The message is handled and counted, but the expired token shows that the pointer in it must
  // not be used.
  EXPECT_EQ(host->Released, 2);

  label->SetCanModify(false);
  DblClick(label);
  EXPECT_EQ(label->EditCombo(), nullptr);
}

TEST_F(ListControlsTest, ALabelShowsNothingForAnItemTheListLacks) {
  auto* label = new TListLabel(host, colours.get(), 42);
  EXPECT_EQ(label->Caption(), "");
  // An unknown ID is not kept: 42 becomes UndefInteger.
  EXPECT_EQ(label->Selection(), UndefInteger);
  label->SetSelection(2);
  EXPECT_EQ(label->Caption(), "Green");
  auto* empty = new TListLabel(host, nullptr, 2);
  EXPECT_EQ(empty->Caption(), "");
  DblClick(empty);
  EXPECT_EQ(empty->EditCombo(), nullptr);
}

TEST_F(ListControlsTest, ExtendedEditOpensTheEditorAndShowsTheHierarchy) {
  TListMain tree(folder.Write("shapes.ldp", "1 0 Round\r\n2 1 Ball\r\n"), ltAny);
  auto* label = new TListLabel(host, &tree, 2);
  // Opens and closes the menu first, so that it has been through a popup before the item's
  // visibility is read.
  label->LabelPopupMenu()->Popup(0, 0);
  label->LabelPopupMenu()->ClosePopup();
  EXPECT_TRUE(label->HierarchyItem()->Visible());
  AnsiString path;
  // Queued before the pick, because the message box is modal; its text is captured in path.
  AnswerNextMessageBox(mrOk, &path);
  PickMenuItem(label->HierarchyItem());
  EXPECT_EQ(path, tree.GetHierarchy(2));

  int changes = 0;
  label->OnChange = [&](TObject*) { ++changes; };
  OnNextModal([](TForm* form) { ClickModalButton(form, mrOk); });  // OK on the same item
  PickMenuItem(label->EditItem());
  // OK in the editor reports a change even though the item is still 2, while IsModified stays
  // false because the selection did not move.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(label->IsModified());
  EXPECT_EQ(label->Caption(), "Ball");
}

}  // namespace
