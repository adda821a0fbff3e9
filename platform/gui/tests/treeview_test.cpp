#include "platform/gui/treeview.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class TreeViewTest : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(new TForm(Application));
    form->SetBounds(0, 0, 300, 300);
    tree = new TTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 280, 260);
    // Fruit (Apple, Pear (Williams)), Nuts
    fruit = tree->Items().AddObject(nullptr, "Fruit", IntToObj(1));
    apple = tree->Items().AddChildObject(fruit, "Apple", IntToObj(2));
    pear = tree->Items().AddChildObject(fruit, "Pear", IntToObj(3));
    williams = tree->Items().AddChildObject(pear, "Williams", IntToObj(4));
    nuts = tree->Items().AddObject(nullptr, "Nuts", IntToObj(5));
    tree->FullExpand();
    form->Show();
    ProcessEvents();
  }

  // The texts in tree order, each indented by its level.
  std::vector<AnsiString> Outline() const {
    std::vector<AnsiString> lines;
    for (TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext())
      lines.push_back(AnsiString(static_cast<size_t>(n->Level()) * 2, ' ') + n->Text());
    return lines;
  }
  static TPoint LabelCentre(const TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  std::unique_ptr<TForm> form;
  TTreeView* tree = nullptr;
  TTreeNode *fruit = nullptr, *apple = nullptr, *pear = nullptr, *williams = nullptr, *nuts = nullptr;
};

TEST_F(TreeViewTest, NodesGoInTreeOrderAndMoveWithTheirSubtrees) {
  EXPECT_EQ(Outline(), (std::vector<AnsiString>{"Fruit", "  Apple", "  Pear", "    Williams", "Nuts"}));
  EXPECT_EQ(tree->Items().Count(), 5);
  EXPECT_EQ(tree->Items()[3], williams);
  EXPECT_EQ(williams->AbsoluteIndex(), 3);
  EXPECT_TRUE(williams->HasAsParent(fruit));
  EXPECT_FALSE(fruit->HasAsParent(williams));

  pear->MoveTo(nuts, naAddChild);
  EXPECT_EQ(Outline(), (std::vector<AnsiString>{"Fruit", "  Apple", "Nuts", "  Pear", "    Williams"}));
  pear->MoveTo(fruit, naInsert);
  EXPECT_EQ(Outline(), (std::vector<AnsiString>{"Pear", "  Williams", "Fruit", "  Apple", "Nuts"}));
  // A node never goes under its own subtree.
  pear->MoveTo(williams, naAddChild);
  EXPECT_EQ(williams->Parent(), pear);
  EXPECT_EQ(pear->Parent(), nullptr);
}

TEST_F(TreeViewTest, DeletingTheSelectedSubtreeSelectsTheNextSibling) {
  std::vector<AnsiString> deleted;
  tree->OnDeletion = [&](TObject*, TTreeNode* node) { deleted.push_back(node->Text()); };
  tree->SetSelected(williams);
  pear->Delete();
  EXPECT_EQ(deleted, (std::vector<AnsiString>{"Pear", "Williams"}));
  EXPECT_EQ(tree->Selected(), apple);
  apple->Delete();
  EXPECT_EQ(tree->Selected(), fruit);
}

// The hit test and GetNodeAt over one row: indent, button, label and the space right of it.
TEST_F(TreeViewTest, HitTestsTellIndentButtonLabelAndEmptySpace) {
  const TRect pearLabel = pear->DisplayRect(true);
  const int32_t y = (pearLabel.Top + pearLabel.Bottom) / 2;
  EXPECT_EQ(tree->GetHitTestInfoAt(2, y), htOnIndent);
  EXPECT_EQ(tree->GetHitTestInfoAt(pearLabel.Left - tree->Indent() / 2, y), htOnButton);
  EXPECT_EQ(tree->GetHitTestInfoAt(pearLabel.Left + 3, y), htOnItem | htOnLabel);
  EXPECT_EQ(tree->GetHitTestInfoAt(pearLabel.Right + 5, y), htOnRight);
  EXPECT_EQ(tree->GetNodeAt(2, y), pear);
  const int32_t below = nuts->DisplayRect(false).Bottom + 10;
  EXPECT_EQ(tree->GetHitTestInfoAt(10, below), htNowhere);
  EXPECT_EQ(tree->GetNodeAt(10, below), nullptr);
  // A leaf has no button: its button column is indent.
  const TRect appleLabel = apple->DisplayRect(true);
  EXPECT_EQ(tree->GetHitTestInfoAt(appleLabel.Left - tree->Indent() / 2, appleLabel.Top + 3), htOnIndent);

  std::vector<std::shared_ptr<TBitmap>> images{std::make_shared<TBitmap>()};
  images[0]->SetSize(16, 16);
  tree->SetImages(images);
  const TRect withIcon = pear->DisplayRect(true);
  EXPECT_EQ(tree->GetHitTestInfoAt(withIcon.Left - 8, y), htOnItem | htOnIcon);
}

TEST_F(TreeViewTest, AClickOnTheButtonCollapsesAndHidesTheRows) {
  const TRect r = pear->DisplayRect(true);
  Click(tree, r.Left - tree->Indent() / 2, (r.Top + r.Bottom) / 2);
  EXPECT_FALSE(pear->Expanded());
  EXPECT_TRUE(williams->DisplayRect(false).IsEmpty());
  EXPECT_EQ(tree->GetNodeAt(20, nuts->DisplayRect(false).Top - 3), pear);
}

// Automatic dragging: the pressed node is selected and dragged; the tree marks the node under the
// pointer while its handler accepts and clears the mark when the drag ends.
TEST_F(TreeViewTest, AutomaticDraggingDropsWhereTheHandlerSays) {
  tree->SetDragMode(dmAutomatic);
  std::vector<TTreeNode*> marked;
  TTreeNode* droppedOn = nullptr;
  THitTests droppedHit = 0;
  tree->OnDragOver = [&](TObject*, TObject* source, int32_t, int32_t, TDragState, bool& accept) {
    accept = source == tree;
    if (tree->DropTarget()) marked.push_back(tree->DropTarget());
  };
  tree->OnDragDrop = [&](TObject*, TObject*, int32_t x, int32_t y) {
    droppedOn = tree->GetNodeAt(x, y);
    droppedHit = tree->GetHitTestInfoAt(x, y);
  };
  Drag(tree, LabelCentre(apple), tree, LabelCentre(nuts), 6);
  EXPECT_EQ(tree->Selected(), apple);
  EXPECT_EQ(droppedOn, nuts);
  EXPECT_EQ(droppedHit, htOnItem | htOnLabel);
  ASSERT_FALSE(marked.empty());
  EXPECT_EQ(marked.back(), nuts);
  EXPECT_EQ(tree->DropTarget(), nullptr);
  EXPECT_EQ(Outline().size(), 5u);  // the tree itself moves nothing
}

TEST_F(TreeViewTest, InPlaceEditingAcceptsWithReturnAndCancelsWithEscape) {
  std::vector<AnsiString> edited;
  tree->OnEditing = [&](TObject*, TTreeNode* node, bool& allow) { allow = node != fruit; };
  tree->OnEdited = [&](TObject*, TTreeNode*, AnsiString& text) {
    edited.push_back(text);
    text += "!";
  };
  EXPECT_FALSE(fruit->EditText());
  tree->SetSelected(apple);
  PressKey(tree, VK_F2);
  ASSERT_NE(tree->EditControl(), nullptr);
  EXPECT_EQ(tree->EditControl()->Text(), "Apple");
  tree->EditControl()->SetText("Quince");
  PressKey(tree->EditControl(), VK_RETURN);
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(apple->Text(), "Quince!");
  EXPECT_EQ(edited, (std::vector<AnsiString>{"Quince"}));

  ASSERT_TRUE(nuts->EditText());
  tree->EditControl()->SetText("Seeds");
  PressKey(tree->EditControl(), VK_ESCAPE);
  EXPECT_EQ(nuts->Text(), "Nuts");
  EXPECT_EQ(edited.size(), 1u);

  // A click on the label of the node already selected opens the editor too.
  tree->SetSelected(pear);
  Click(tree, LabelCentre(pear).X, LabelCentre(pear).Y);
  EXPECT_TRUE(pear->IsEditing());
  tree->SetReadOnly(true);
  tree->EndEditing(true);
  EXPECT_FALSE(williams->EditText());
}

TEST_F(TreeViewTest, SortingKeepsEveryLevelInOrder) {
  tree->Items().AddChildObject(fruit, "banana", IntToObj(6));
  tree->SetSortType(stText);
  EXPECT_EQ(Outline(),
            (std::vector<AnsiString>{"Fruit", "  Apple", "  banana", "  Pear", "    Williams", "Nuts"}));
  apple->SetText("Zest");
  tree->Items().AddChildObject(fruit, "Cherry", IntToObj(7));
  EXPECT_EQ(Outline(), (std::vector<AnsiString>{"Fruit", "  banana", "  Cherry", "  Pear", "    Williams",
                                                "  Zest", "Nuts"}));
  tree->SetSortType(stNone);
  tree->CustomSort([](TTreeNode* a, TTreeNode* b,
                      intptr_t) { return static_cast<int32_t>(ObjToInt(b->Data()) - ObjToInt(a->Data())); },
                   0);
  EXPECT_EQ(Outline(), (std::vector<AnsiString>{"Nuts", "Fruit", "  Cherry", "  banana", "  Pear",
                                                "    Williams", "  Zest"}));
}

TEST(InputQueryTest, OkTakesTheTextAndCancelKeepsTheValue) {
  AnsiString value = "old";
  OnNextModal([](TForm* form) {
    EXPECT_EQ(form->Caption(), "Column name");
    TEdit* edit = InputQueryEdit(form);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), "old");
    edit->SetText("new");
    ClickModalButton(form, mrOk);
  });
  EXPECT_TRUE(InputQuery("Column name", "Edit name of column old", value));
  EXPECT_EQ(value, "new");
  OnNextModal([](TForm* form) {
    InputQueryEdit(form)->SetText("other");
    ClickModalButton(form, mrCancel);
  });
  EXPECT_FALSE(InputQuery("Column name", "Name", value));
  EXPECT_EQ(value, "new");
  OnNextModal([](TForm* form) { ClickModalButton(form, mrCancel); });
  EXPECT_EQ(InputBox("Set", "Name", "default"), "default");
}

}  // namespace
