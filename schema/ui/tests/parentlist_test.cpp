/*
 * Drives the tree editor for hierarchical lists. Tests of the form alone fill it through Open and
 * work on it without a modal loop; two others call ExecuteParentListDialog and check what comes
 * back to the caller. The input is a pair of parallel arrays, where the parent of names[i] is the
 * ID at position i + 1 of parents, which counts from 1. Trees are compared as indented text lines,
 * so one expectation covers order, level and name.
 */
#include "schema/ui/parentlist.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/strtable.h"
#include "schema/listmain.h"
#include "schema/ui/tests/listuitest.h"

using namespace gui_test;

namespace {

// Tests that need another tree replace names and parents before the form is filled. Items are
// linked by ID, not by position, and parent 0 means the top level.
class TreeEditorTest : public ListUiTest {
 protected:
  // Names with IDs and their parents: Metals 1 (Iron 2, Copper 3 (Brass 5)), Gases 4.
  void SetUp() override {
    ListUiTest::SetUp();
    Fill(names, {{1, "Metals"}, {2, "Iron"}, {3, "Copper"}, {4, "Gases"}, {5, "Brass"}});
    SetParents({0, 1, 1, 0, 3});
  }
  void SetParents(std::initializer_list<int32_t> ids) {
    // Emptied first, because Append would otherwise add to the five parents that SetUp has stored.
    parents.ReDim(0);
    for (int32_t id : ids) parents.Append(&id, 1);
  }
  std::unique_ptr<TParentList> Open() {
    std::unique_ptr<TParentList> d(CreateForm<TParentList>(Application));
    d->FillTree(names, parents);
    d->Show();
    ProcessEvents();
    return d;
  }
  // The node texts in tree order, indented by level.
  static std::vector<AnsiString> Outline(TParentList* d) {
    std::vector<AnsiString> lines;
    // GetNext walks the whole tree, children before the next sibling. The first node's own text
    // begins with a blank, so it shows as " Undefined" although its level is 0.
    for (TTreeNode* n = d->TreeList->Items().GetFirstNode(); n; n = n->GetNext())
      lines.push_back(AnsiString(static_cast<size_t>(n->Level()) * 2, ' ') + n->Text());
    return lines;
  }
  static void AddChild(TParentList* d, TTreeNode* parent, const AnsiString& name) {
    d->TreeList->SetSelected(parent);
    Click(d->ButtonAppend);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(d->TreeList->EditControl(), nullptr);
    d->TreeList->EditControl()->SetText(name);
    PressKey(d->TreeList->EditControl(), VK_RETURN);
  }
  static TPoint LabelCentre(const TTreeNode* node) {
    // With true the rectangle covers the text alone, without the indent. The difference matters,
    // because a drop on the indent means something else than a drop on the label.
    const TRect r = node->DisplayRect(true);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  TStringList names;
  TLongListar parents{0};
};

TEST_F(TreeEditorTest, ItemsStandUnderTheirParentsWhereverTheParentComesInTheList) {
  // Copper (3) hangs under Alloys (9), stored after it; 6 and 7 are each other's parents; 8's
  // parent is undefined.
  Fill(names, {{3, "  Copper "}, {6, "Loop A"}, {7, "Loop B"}, {8, "Unknown"}, {9, "Alloys"}});
  SetParents({9, 7, 6, UndefInteger, 0});
  auto d = Open();
  // The stored blanks around Copper are trimmed, and the two shown here stand for level 1. The
  // members of the loop go to the top level, and the item with the undefined parent goes under the
  // first node.
  EXPECT_EQ(Outline(d.get()),
            (std::vector<AnsiString>{" Undefined", "  Unknown", "Loop A", "Loop B", "Alloys", "  Copper"}));
}

TEST_F(TreeEditorTest, ADropOntoADescendantIsRefusedAndOthersMove) {
  auto d = Open();
  TTreeNode* metals = d->NodeOfID(1);
  TTreeNode* brass = d->NodeOfID(5);
  TTreeNode* gases = d->NodeOfID(4);
  d->TreeList->SetSelected(metals);
  // Brass lies under Copper, which lies under Metals, so this move would make Metals its own
  // ancestor.
  Drag(d->TreeList, LabelCentre(metals), d->TreeList, LabelCentre(brass), 6);
  EXPECT_EQ(brass->Parent(), d->NodeOfID(3));
  EXPECT_EQ(metals->Parent(), nullptr);
  EXPECT_FALSE(d->Changed());
  // Nor onto the first node.
  Drag(d->TreeList, LabelCentre(gases), d->TreeList, LabelCentre(d->FirstNode()), 6);
  EXPECT_EQ(gases->Parent(), nullptr);

  // Onto a label: the last child of that node; onto an indent: before that node; onto empty space:
  // the last top-level node.
  Drag(d->TreeList, LabelCentre(gases), d->TreeList, LabelCentre(brass), 6);
  EXPECT_EQ(gases->Parent(), brass);
  // At x = 3 the drop is left of Iron's label but on its row, so Gases becomes the sibling just
  // before Iron.
  Drag(d->TreeList, LabelCentre(gases), d->TreeList, Point(3, LabelCentre(d->NodeOfID(2)).Y), 6);
  EXPECT_EQ(gases->Parent(), metals);
  EXPECT_EQ(gases->getNextSibling(), d->NodeOfID(2));
  // A point 20 pixels under the last row hits no node.
  const int32_t below =
      d->TreeList->Items()[d->TreeList->Items().Count() - 1]->DisplayRect(false).Bottom + 20;
  Drag(d->TreeList, LabelCentre(d->NodeOfID(2)), d->TreeList, Point(40, below), 6);
  EXPECT_EQ(Outline(d.get()),
            (std::vector<AnsiString>{" Undefined", "Metals", "  Gases", "  Copper", "    Brass", "Iron"}));
  EXPECT_TRUE(d->Changed());
  EXPECT_EQ(d->TreeList->DropTarget(), nullptr);
}

TEST_F(TreeEditorTest, UndeleteRestoresASubtreeUnderItsOldParentsOnce) {
  int32_t id = 3;
  bool changed = false;
  OnNextModal([this](TForm* form) {
    auto* d = static_cast<TParentList*>(form);
    EXPECT_EQ(d->Caption(), GetResString(4120) + " MATERIALS");
    EXPECT_EQ(d->TreeList->Selected(), d->NodeOfID(3));
    // Bronze takes ID 6, the one after the highest, 5.
    AddChild(d, d->NodeOfID(3), "Bronze");  // Copper now has two children
    d->TreeList->SetSelected(d->NodeOfID(3));
    AnsiString question;
    AnswerNextMessageBox(mrYes, &question);
    Click(d->ButtonDelete);
    EXPECT_EQ(question, GetResString(4121));
    // Deleting Copper takes its children with it.
    EXPECT_EQ(d->NodeOfID(5), nullptr);
    EXPECT_TRUE(d->ButtonUndelete->Enabled());
    Click(d->ButtonUndelete);
    EXPECT_FALSE(d->ButtonUndelete->Enabled());
    // Copper is back under Metals after Iron, with both children in their old order.
    EXPECT_EQ(Outline(d), (std::vector<AnsiString>{" Undefined", "Metals", "  Iron", "  Copper", "    Brass",
                                                   "    Bronze", "Gases"}));
    Click(d->ButtonUndelete);
    // The first node and six items; a second undelete would have made more.
    EXPECT_EQ(d->TreeList->Items().Count(), 7);
    // The node selected at OK gives the returned ID.
    d->TreeList->SetSelected(d->NodeOfID(6));
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("schema_tree_editor.png")));
    Click(d->BitOK);
  });
  EXPECT_TRUE(ExecuteParentListDialog(Application, "MATERIALS", names, id, changed, &parents));
  EXPECT_TRUE(changed);
  EXPECT_EQ(id, 6);
  const std::pair<int32_t, const char*> stored[] = {{1, "Metals"}, {2, "Iron"},  {3, "Copper"},
                                                    {4, "Gases"},  {5, "Brass"}, {6, "Bronze"}};
  // Brass 5 and Bronze 6 both point to Copper 3. The first node is not stored, so six names come
  // back from seven nodes.
  const int32_t storedParents[] = {0, 1, 1, 0, 3, 3};
  ASSERT_EQ(names.Count(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(IDAt(names, i), stored[i].first);
    EXPECT_EQ(names[i], stored[i].second);
    EXPECT_EQ(parents.GetData(static_cast<uint32_t>(i + 1)), storedParents[i]);
  }
}

TEST_F(TreeEditorTest, ASearchWrapsWithAQuestionAndEndsWithNotFound) {
  auto d = Open();
  d->TreeList->SetSelected(d->NodeOfID(3));
  TypeText(d->EditSubstring, "IRON");
  ASSERT_TRUE(d->ButtonSearch->Enabled());
  AnsiString wrap;
  // Iron stands before the selected Copper, so the search runs to the end and asks before it goes
  // on from the top. It finds "Iron" for "IRON" because case does not count yet.
  AnswerNextMessageBox(mrYes, &wrap);
  Click(d->ButtonSearch);
  EXPECT_EQ(wrap, GetResString(4122));
  EXPECT_EQ(d->TreeList->Selected(), d->NodeOfID(2));

  d->EditSubstring->SetText("Nickel");
  AnsiString notFound;
  // The answers are used in the order they are queued: first for the question about wrapping, then
  // for the message that nothing was found.
  AnswerNextMessageBox(mrYes);
  AnswerNextMessageBox(mrOk, &notFound);
  Click(d->ButtonSearch);
  EXPECT_EQ(notFound, GetResString(4123));
  EXPECT_EQ(d->TreeList->Selected(), d->NodeOfID(2));

  // Case and whole words.
  d->EditSubstring->SetText("Bras");
  // As a whole word "Bras" does not match "Brass", and below, with case counting, neither does
  // "bras". Each of these searches goes through both message boxes and leaves Iron selected.
  d->CheckWord->SetChecked(true);
  AnswerNextMessageBox(mrYes);
  AnswerNextMessageBox(mrOk);
  Click(d->ButtonSearch);
  d->CheckWord->SetChecked(false);
  d->CheckCase->SetChecked(true);
  d->EditSubstring->SetText("bras");
  AnswerNextMessageBox(mrYes);
  AnswerNextMessageBox(mrOk);
  Click(d->ButtonSearch);
  EXPECT_EQ(d->TreeList->Selected(), d->NodeOfID(2));
  d->EditSubstring->SetText("Bras");
  // No answer is queued, since Brass comes after Iron and is reached without wrapping.
  Click(d->ButtonSearch);
  EXPECT_EQ(d->TreeList->Selected(), d->NodeOfID(5));
  // Without text the search goes to the parent.
  d->EditSubstring->SetText("");
  Click(d->ButtonSearch);
  EXPECT_EQ(d->TreeList->Selected(), d->NodeOfID(3));
}

TEST_F(TreeEditorTest, NamesAreEditedInPlaceTrimmedAndTheFirstNodeKeepsItsName) {
  auto d = Open();
  EXPECT_FALSE(d->FirstNode()->EditText());
  d->TreeList->SetSelected(d->FirstNode());
  // With the first node selected the new item goes to the top level, not under that node.
  Click(d->ButtonAppend);
  TTreeNode* added = d->TreeList->Selected();
  ASSERT_TRUE(added->IsEditing());
  EXPECT_EQ(added->Parent(), nullptr);
  EXPECT_EQ(added->Data(), IntToObj(6));
  TypeText(d->TreeList->EditControl(), "  Noble gases ");
  PressKey(d->TreeList->EditControl(), VK_RETURN);
  EXPECT_EQ(added->Text(), "Noble gases");
  Click(d->CheckSort);
  // Siblings are sorted within their own parent and the first node keeps its place. Clearing the
  // box brings back the earlier order, which here is the order of the IDs.
  EXPECT_EQ(Outline(d.get()), (std::vector<AnsiString>{" Undefined", "Gases", "Metals", "  Copper",
                                                       "    Brass", "  Iron", "Noble gases"}));
  Click(d->CheckSort);
  EXPECT_EQ(Outline(d.get()), (std::vector<AnsiString>{" Undefined", "Metals", "  Iron", "  Copper",
                                                       "    Brass", "Gases", "Noble gases"}));
}

TEST_F(TreeEditorTest, MismatchedArraysKeepTheEditorClosed) {
  // Two parents for five names. As no handler is queued, the call must refuse before showing a
  // form, and it must also reset changed, which starts as true. An empty list of names is refused
  // as well.
  SetParents({0, 1});
  int32_t id = 1;
  bool changed = true;
  EXPECT_FALSE(ExecuteParentListDialog(Application, "X", names, id, changed, &parents));
  EXPECT_FALSE(changed);
  TStringList none;
  EXPECT_FALSE(ExecuteParentListDialog(Application, "X", none, id, changed, &parents));
}

}  // namespace
