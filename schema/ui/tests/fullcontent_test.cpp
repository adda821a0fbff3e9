/*
 * Drives the database content dialog, TFullContent, through its real controls and checks the tree,
 * the lists of deleted and converted fields, and the working field list behind them. The fixture
 * fills a content object, a test opens the dialog on it, and clicks, keys and drags then change
 * the dialog's own list, NewDBContent. Modal answers must be arranged before the click that needs
 * them, because that click returns only once the modal window has closed. The EditContent test
 * goes the whole way, from the content object through the dialog to the engine callback and back.
 */
#include "schema/ui/fullcontent.h"

#include <gtest/gtest.h>

#include "core/ui/drophighlight.h"
#include "platform/gui/application.h"
#include "platform/gui/drag.h"
#include "platform/gui/dragtargets.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "schema/ui/fielddefs.h"
#include "schema/ui/tests/listdialogstest.h"

using namespace gui_test;

namespace {

// With the three fixed fields in slots 0 to 2, the fields added in SetUp take slots 3 to 6:
// "Sample", "Part", "Note", "Mp". The tests use these slot numbers directly, so adding or
// reordering a field here shifts their expectations.
class FullContentTest : public ListDialogTest {
 protected:
  void SetUp() override {
    ListDialogTest::SetUp();
    presenter = std::make_shared<TScriptedMessageBoxPresenter>();
    scope = std::make_unique<TScopedMessageBoxPresenter>(presenter);
    // The fixed fields, a "Record" "Sample" (ID 4, an array) holding "Part" and "Note", a "Real" "Mp".
    Field("Sample", ftRecord, 4, 0).ArraySize = 1;
    Field("Part", 5, 5, 4).ArraySize = 1;
    Field("Note", 6, 6, 4).ArraySize = 1;
    Field("Mp", 3, 7, 0);
  }
  void TearDown() override {
    // The scripted presenter is taken away before the base fixture is torn down, and the empty
    // services replace whatever a test registered, so neither carries over into the next test.
    scope.reset();
    RegisterContentDialogServices({});
    ListDialogTest::TearDown();
  }
  // Returns the list's own last item rather than the local f, so that a caller's ".ArraySize = 1"
  // changes the data the dialog will read.
  TSingleBase& Field(const AnsiString& name, int32_t type, int32_t id, int32_t parent) {
    TSingleBase f;
    f.FieldName = name;
    f.FieldType = type;
    f.ThisID = id;
    f.ParentID = parent;
    content.Add(&f);
    return *content.GetItem(content.Count() - 1);
  }
  // The form works with pointers to content and directory, so it has to be destroyed before them.
  // Held as a local in the test body, it is gone before TearDown runs.
  std::unique_ptr<TFullContent> Open(int32_t records = 10) {
    std::unique_ptr<TFullContent> d(
        CreateForm<TFullContent>(Application, &content, directory.get(), records));
    d->Show();
    return d;
  }
  // Finds the first node with this exact text, in display order, so node texts in a test need to
  // be unique. The root's text begins with a space. A missing node records a failure and gives
  // null.
  static TTreeNode* Node(TFullContent& d, const AnsiString& text) {
    for (TTreeNode* n = d.TreeList->Items().GetFirstNode(); n; n = n->GetNext())
      if (n->Text() == text) return n;
    ADD_FAILURE() << "no node " << text;
    return nullptr;
  }
  static void Select(TFullContent& d, const AnsiString& text) { d.TreeList->SetSelected(Node(d, text)); }
  // The tree as "parent/child" lines in display order.
  static std::vector<AnsiString> Outline(TFullContent& d) {
    // Only the direct parent is named, so a nested field reads "Sample/Part" and not "
    // MAIN/Sample/Part".
    std::vector<AnsiString> lines;
    for (TTreeNode* n = d.TreeList->Items().GetFirstNode(); n; n = n->GetNext())
      lines.push_back(n->Parent() ? n->Parent()->Text() + "/" + n->Text() : n->Text());
    return lines;
  }
  static std::vector<AnsiString> Entries(TListBox* list) {
    std::vector<AnsiString> texts;
    for (int32_t i = 0; i < list->Items().Count(); i++) texts.push_back(list->Items().Strings(i));
    return texts;
  }
  // Appends a field through the field definition dialog.
  static void Append(TFullContent& d, const AnsiString& name, const AnsiString& type = "Integer") {
    // The handler is queued first, since the click on BitAppend below opens the field dialog
    // modally. Select() follows SetItemIndex so that the dialog reacts as it would to a user's
    // pick. The new field goes under whatever node is selected, so tests call Select beforehand.
    OnNextModal([name, type](TForm* form) {
      auto* f = static_cast<TSingleFieldDefs*>(form);
      TypeText(f->FieldName, name);
      f->ComboType->SetItemIndex(f->ComboType->Items().IndexOf(type));
      f->ComboType->Select();
      Click(f->BitOK);
    });
    Click(d.BitAppend);
  }
  // Gives the middle of the node's text in the tree's client coordinates. Recompute it after a
  // move, because nodes shift.
  static TPoint Centre(const TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  TFullDBContent content;
  std::unique_ptr<TListMaintain> directory = MakeDirectory();
  std::shared_ptr<TScriptedMessageBoxPresenter> presenter;
  std::unique_ptr<TScopedMessageBoxPresenter> scope;
};

// Checks the initial outline, which buttons the fixed nodes leave enabled, and the index question
// for the structure field.
TEST_F(FullContentTest, BuildsTheTreeAndGuardsTheFixedFields) {
  auto d = Open();
  EXPECT_EQ(Outline(*d), (std::vector<AnsiString>{" MAIN", " MAIN/Structure", " MAIN/Brutto-formula",
                                                  " MAIN/Molecular weight", " MAIN/Sample", "Sample/Part",
                                                  "Sample/Note", " MAIN/Mp"}));
  EXPECT_FALSE(d->Label3->Visible());
  for (const char* fixed : {" MAIN", "Structure", "Brutto-formula", "Molecular weight"}) {
    Select(*d, fixed);
    EXPECT_FALSE(d->BitDelete->Enabled()) << fixed;
    // Starts as true so that the handler has to refuse actively. The target is the root, which
    // takes "Sample" in the dragging test, so the refusal here comes from the selected node and
    // not from the place.
    bool accept = true;
    const TPoint to = Centre(Node(*d, " MAIN"));
    d->TreeListDragOver(d->TreeList, d->TreeList, to.X, to.Y, dsDragMove, accept);
    EXPECT_FALSE(accept) << fixed;
  }
  Select(*d, "Molecular weight");
  EXPECT_FALSE(d->BitEdit->Enabled());
  Select(*d, "Mp");
  EXPECT_TRUE(d->BitDelete->Enabled());
  EXPECT_EQ(d->LabelType->Caption(), "Real");

  // The structure field only switches its index flag, after the question.
  Select(*d, "Structure");
  ASSERT_TRUE(d->BitEdit->Enabled());
  // The flag starts as tfIndex. No leaves it, the first Yes clears it to 0 and the second Yes sets
  // it again. Three clicks give three requests, and the wording of the question follows the
  // current state of the flag.
  presenter->Answer(mrNo);
  Click(d->BitEdit);
  EXPECT_EQ(d->NewDBContent()->GetItem(0)->TypeFlag, tfIndex);
  presenter->Answer(mrYes);
  Click(d->BitEdit);
  EXPECT_EQ(d->NewDBContent()->GetItem(0)->TypeFlag, 0);
  presenter->Answer(mrYes);
  Click(d->BitEdit);
  EXPECT_EQ(d->NewDBContent()->GetItem(0)->TypeFlag, tfIndex);
  ASSERT_EQ(presenter->Requests().size(), 3u);
  EXPECT_TRUE(presenter->Requests()[0].Text.starts_with(
      "You may change only the Index Field flag for the field. Make the field non-index?"));
  EXPECT_TRUE(presenter->Requests()[2].Text.starts_with(
      "You may change only the Index Field flag for the field. Make the field index?"));

  auto fresh = std::make_unique<TFullDBContent>();
  // Declared after fresh, so the form is destroyed before the content it points to. Label3 shows
  // here with zero records and was hidden above with ten.
  std::unique_ptr<TFullContent> empty(CreateForm<TFullContent>(Application, fresh.get(), directory.get(), 0));
  EXPECT_TRUE(empty->Label3->Visible());
}

TEST_F(FullContentTest, DeletingListsTheDatabaseFieldsOnly) {
  auto d = Open();
  // The count is 7, so the field appended next lands in slot 7 and raises the count to 8.
  const int32_t count = content.Count();
  Select(*d, "Sample");
  Append(*d, "Added");
  EXPECT_EQ(Node(*d, "Added")->Parent(), Node(*d, "Sample"));
  EXPECT_EQ(d->NewDBContent()->Count(), count + 1);
  const TSingleBase* added = d->NewDBContent()->GetItem(count);
  // The new field takes both its parent ID and its array size from the record "Sample".
  EXPECT_EQ(added->ParentID, 4);
  EXPECT_EQ(added->ArraySize, 1);
  // Both fields are integers, but a field not yet in the database gets a shifted image: "Part"
  // shows 5, "Added" shows 5 + NExistingCount - 1.
  EXPECT_EQ(Node(*d, "Added")->ImageIndex(), 5 + TFullContent::NExistingCount - 1);
  EXPECT_EQ(Node(*d, "Part")->ImageIndex(), 5);

  Select(*d, "Sample");
  presenter->Answer(mrYes);
  Click(d->BitDelete);
  ASSERT_EQ(presenter->Requests().size(), 1u);
  // "Added" is deleted with its record too, but is not listed: it has no stored data to lose.
  EXPECT_EQ(presenter->Requests()[0].Text,
            "Warning! Data for the fields listed below will be deleted from the database. Continue?"
            "\r\n     Sample\r\n     Part\r\n     Note");
  EXPECT_EQ(Entries(d->ListDeleted), (std::vector<AnsiString>{"Sample", "Part", "Note"}));
  EXPECT_TRUE(d->BitUndelete->Enabled());
  // Database fields leave null in their slots, while the new field's slot is removed. The count
  // therefore goes from 8 back to 7, with slots 3 and 5 empty.
  EXPECT_EQ(d->NewDBContent()->Count(), count);
  EXPECT_EQ(d->NewDBContent()->GetItem(3), nullptr);
  EXPECT_EQ(d->NewDBContent()->GetItem(5), nullptr);

  // Only new fields: nothing asked.
  Select(*d, " MAIN");
  Append(*d, "Scratch");
  Select(*d, "Scratch");
  Click(d->BitDelete);
  // The count of requests stays at 1 from the earlier deletion, which shows that no question came
  // up.
  EXPECT_EQ(presenter->Requests().size(), 1u);
  EXPECT_EQ(d->NewDBContent()->Count(), count);

  // "Part" comes back under the root, its parent still deleted, with its old parent ID.
  d->ListDeleted->SetSelected(0, false);
  d->ListDeleted->SetSelected(1, true);
  d->ListDeleted->SetSelected(2, false);
  Click(d->BitUndelete);
  EXPECT_EQ(Entries(d->ListDeleted), (std::vector<AnsiString>{"Sample", "Note"}));
  EXPECT_EQ(Outline(*d).back(), " MAIN/Part");
  ASSERT_NE(d->NewDBContent()->GetItem(4), nullptr);
  EXPECT_EQ(d->NewDBContent()->GetItem(4)->ParentID, 4);
}

// Covers the conversion list, which compares with the stored type, and renaming in place in the
// tree.
TEST_F(FullContentTest, EditingTracksConversionsAndRenamingRefusesTakenNames) {
  auto d = Open();
  const auto edit = [&](const AnsiString& type) {
    Select(*d, "Mp");
    OnNextModal([type](TForm* form) {
      auto* f = static_cast<TSingleFieldDefs*>(form);
      f->ComboType->SetItemIndex(f->ComboType->Items().IndexOf(type));
      f->ComboType->Select();
      Click(f->BitOK);
    });
    Click(d->BitEdit);
  };
  edit("Integer");
  EXPECT_EQ(Entries(d->ListConverted), std::vector<AnsiString>{"Mp:Real-->Mp:Integer"});
  EXPECT_EQ(d->LabelType->Caption(), "Integer");
  edit("Real");
  // Going from Real to Integer and back to Real leaves no entry: the list holds the net difference
  // from the original and not the steps taken.
  EXPECT_EQ(Entries(d->ListConverted), std::vector<AnsiString>{});

  TTreeNode* mp = Node(*d, "Mp");
  d->TreeList->SetSelected(mp);
  PressKey(d->TreeList, VK_F2);
  ASSERT_NE(d->TreeList->EditControl(), nullptr);
  // "Note" is taken inside "Sample" while "Mp" sits under the root, so names must differ across
  // the whole database. The comparison ignores case and outer spaces.
  d->TreeList->EditControl()->SetText(" note ");
  PressKey(d->TreeList->EditControl(), VK_RETURN);
  EXPECT_EQ(mp->Text(), "Mp");
  EXPECT_EQ(d->NewDBContent()->GetItem(6)->FieldName, "Mp");
  ASSERT_EQ(presenter->Requests().size(), 1u);
  EXPECT_EQ(presenter->Requests()[0].Text, GetResString(4199));
  PressKey(d->TreeList, VK_F2);
  d->TreeList->EditControl()->SetText(" Melting point ");
  PressKey(d->TreeList->EditControl(), VK_RETURN);
  // The accepted name is stored without its outer spaces.
  EXPECT_EQ(d->NewDBContent()->GetItem(6)->FieldName, "Melting point");
}

TEST_F(FullContentTest, DraggingMovesFieldsBetweenRecordsAndTheRoot) {
  // Set before Open, because the dialog edits a list of its own and the change must be in the
  // source when that list is made.
  content.GetItem(6)->TypeFlag = tfAtomAssigned;
  auto d = Open();
  // A top-level field dropped on the root goes to the end of the root's children.
  Drag(d->TreeList, Centre(Node(*d, "Sample")), d->TreeList, Centre(Node(*d, " MAIN")), 6);
  EXPECT_EQ(Outline(*d), (std::vector<AnsiString>{" MAIN", " MAIN/Structure", " MAIN/Brutto-formula",
                                                  " MAIN/Molecular weight", " MAIN/Mp", " MAIN/Sample",
                                                  "Sample/Part", "Sample/Note"}));
  // Into a record: the field follows the record's array flag and loses atom assignment.
  Drag(d->TreeList, Centre(Node(*d, "Mp")), d->TreeList, Centre(Node(*d, "Part")), 6);
  // The drop was on "Part", an ordinary field, so the moved field becomes its sibling, at the end
  // of the same record.
  EXPECT_EQ(Outline(*d).back(), "Sample/Mp");
  EXPECT_EQ(d->TreeList->Selected(), Node(*d, "Mp"));
  const TSingleBase* mp = d->NewDBContent()->GetItem(6);
  EXPECT_EQ(mp->ParentID, 4);
  EXPECT_EQ(mp->ArraySize, 1);
  EXPECT_EQ(mp->TypeFlag & tfAtomAssigned, 0);
  // Moving changes the parent ID but not the slot: "Mp" stays at 6, so tree order and list order
  // may differ.
  EXPECT_EQ(d->NewDBContent()->GetItemIndex(mp), 6);
}

// Checks that the tree is among the collected drag targets, then runs a code-started drag past the
// highlighter.
TEST_F(FullContentTest, TheTreeIsADropTargetForTheHighlighter) {
  auto d = Open();
  TList targets;
  CollectDragOverControls(&targets);
  EXPECT_GE(targets.IndexOf(d->TreeList), 0);

  // A drag started by code and announced: the highlight finds the tree and lets the drag go on.
  TDropHighlight highlight(Application);
  std::vector<TObject*> started;
  // Set before the drag begins, so that the single expected notification is caught.
  highlight.StartDragNotify = [&](TObject* sender) { started.push_back(sender); };
  Select(*d, "Mp");
  d->TreeList->BeginDrag(false);
  // SetCursorPos needs screen coordinates, while MouseMove below takes the tree's client
  // coordinates.
  const TPoint from = d->TreeList->ClientToScreen(Centre(Node(*d, "Mp")));
  SetCursorPos(from.X, from.Y);
  SimulateLeftButtonDown();
  const TPoint to = Centre(Node(*d, " MAIN"));
  MouseMove(d->TreeList, to.X, to.Y, {ssLeft});
  EXPECT_EQ(started, std::vector<TObject*>{d->TreeList});
  EXPECT_TRUE(d->TreeList->Dragging());
  SimulateLeftButtonUp();
  // Ends the drag so that it does not outlive the form.
  CancelDrag();
}

TEST_F(FullContentTest, EditContentHandsTheResultToTheEngine) {
  // Registers the dialog that content.EditContent opens; TearDown clears the services again.
  RegisterContentDialog();
  struct Call {
    bool OldConvert, NewAdded, Index;
  };
  std::vector<Call> calls;
  // Stands for the engine's verdict. The lambdas hold it by reference, so changing it later
  // affects the next session.
  bool answer = false;
  const TEditAction action = [&](TFullDBContent* oldList, TFullDBContent* newList, bool oldConvert,
                                 bool newAdded, bool index) {
    EXPECT_EQ(oldList, &content);
    EXPECT_NE(newList, nullptr);
    calls.push_back({oldConvert, newAdded, index});
    return answer;
  };
  // Runs one editing session: adds "Code", turns "Mp" into an indexed Integer, deletes "Note",
  // then confirms or cancels. The outer handler runs inside the content dialog and queues the
  // handlers for the field dialogs it opens in turn.
  const auto session = [&](bool ok) {
    OnNextModal([this, ok](TForm* form) {
      auto* d = static_cast<TFullContent*>(form);
      Select(*d, " MAIN");
      Append(*d, "Code", "ANSIString");
      Select(*d, "Mp");
      OnNextModal([](TForm* f) {
        auto* defs = static_cast<TSingleFieldDefs*>(f);
        defs->ComboType->SetItemIndex(defs->ComboType->Items().IndexOf("Integer"));
        defs->ComboType->Select();
        Click(defs->CheckIndex);
        Click(defs->BitOK);
      });
      Click(d->BitEdit);
      Select(*d, "Note");
      presenter->Answer(mrYes);
      Click(d->BitDelete);
      Click(ok ? d->BitOK : d->BitCancel);
    });
    return content.EditContent(nullptr, directory.get(), action, 10);
  };
  const int32_t count = content.Count();
  EXPECT_FALSE(session(false));
  // Cancel never reaches the action, and the content keeps its fields.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(content.Count(), count);

  EXPECT_FALSE(session(true));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].OldConvert);
  EXPECT_TRUE(calls[0].NewAdded);
  EXPECT_TRUE(calls[0].Index);
  // The action was called but returned false, so the edits are dropped: "Mp" is still type 3,
  // "Note" is present and "Code" is absent.
  EXPECT_EQ(content.SBFromName("Mp")->FieldType, 3);
  EXPECT_NE(content.SBFromName("Note"), nullptr);
  EXPECT_EQ(content.SBFromName("Code"), nullptr);

  answer = true;
  EXPECT_TRUE(session(true));
  EXPECT_EQ(content.SBFromName("Note"), nullptr);
  EXPECT_EQ(content.SBFromName("Mp")->TypeFlag, tfIndex);
  ASSERT_NE(content.SBFromName("Code"), nullptr);
  // One field added and one deleted: 7 + 1 - 1 = 7. The deleted field's empty slot is not carried
  // into the content.
  EXPECT_EQ(content.Count(), count);
}

}  // namespace

namespace {

// Puts an added, a deleted and a selected existing field into one picture.
TEST_F(FullContentTest, ScreenshotOfARecordWithItsChildren) {
  auto d = Open();
  Select(*d, "Sample");
  Append(*d, "Added");
  Select(*d, "Note");
  presenter->Answer(mrYes);
  Click(d->BitDelete);
  Select(*d, "Part");
  // Lets pending paint and layout messages run before the window is captured.
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(d.get(), ScreenshotName("schema_database_content.png")));
  EXPECT_EQ(d->LabelType->Caption(), "Integer");
}

}  // namespace
