/*
 * Drives the controls through simulated mouse and keyboard input and through their own setters,
 * then checks the events, state and geometry that result. The fixture gives each test a fresh 400
 * by 300 form, and Make puts controls on it. Handlers mostly append to a log or raise a counter,
 * so both the number and the order of events can be compared. Several tests hold input from the
 * user against the same change made in code, because the two differ in which events they fire.
 * Some look at the Qt widget underneath to check what is really displayed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/sysutils.h"

using namespace gui_test;

namespace {

// The form owns the controls that Make creates, so deleting it in TearDown frees those a test has
// not freed itself.
class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetCaption("Test form");
    form->SetBounds(100, 100, 400, 300);
  }
  void TearDown() override { delete form; }

  template <class T>
  T* Make(int32_t l, int32_t t, int32_t w, int32_t h, TWinControl* parent = nullptr) {
    // The owner is the form even when another parent is given: the owner decides where
    // FindComponent looks, the parent where the control sits. The parent is set first because the
    // bounds are relative to it.
    auto* c = new T(form);
    c->SetParent(parent ? parent : form);
    c->SetBounds(l, t, w, h);
    return c;
  }

  TForm* form = nullptr;
};

// One record type serves every mouse event; moves and clicks carry no button, so their entries
// hold mbLeft as a filler.
struct MouseRecord {
  AnsiString what;
  TMouseButton button;
  TShiftState shift;
  int32_t x, y;
};

TEST_F(ControlsTest, MouseEventsCarryButtonShiftAndClientCoordinates) {
  auto* box = Make<TCustomControl>(50, 40, 120, 80);
  form->Show();
  std::vector<MouseRecord> log;
  box->OnMouseDown = [&](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
    EXPECT_EQ(s, box);
    log.push_back({"down", b, sh, x, y});
  };
  box->OnMouseMove = [&](TObject*, TShiftState sh, int32_t x, int32_t y) {
    log.push_back({"move", mbLeft, sh, x, y});
  };
  box->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
    log.push_back({"up", b, sh, x, y});
  };
  box->OnClick = [&](TObject*) { log.push_back({"click", mbLeft, {}, 0, 0}); };

  MouseDown(box, 10, 20, mbLeft, {ssShift});
  MouseMove(box, 15, 25, {ssShift, ssLeft});
  MouseUp(box, 15, 25, mbLeft, {ssShift});
  MouseDown(box, 3, 4, mbRight);
  MouseUp(box, 3, 4, mbRight);

  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].what, "down");
  EXPECT_EQ(log[0].button, mbLeft);
  // The helper was given just ssShift: a press counts its own button as held, whereas the release
  // below no longer does.
  EXPECT_EQ(log[0].shift, (TShiftState{ssShift, ssLeft}));
  EXPECT_EQ(log[0].x, 10);
  EXPECT_EQ(log[0].y, 20);
  EXPECT_EQ(log[1].what, "move");
  EXPECT_EQ(log[1].x, 15);
  EXPECT_EQ(log[2].what, "up");
  EXPECT_EQ(log[2].shift, TShiftState{ssShift});
  EXPECT_EQ(log[3].what, "click");  // a left press and release inside click
  EXPECT_EQ(log[4].button, mbRight);
  EXPECT_EQ(log[5].what, "up");  // the right button does not click
}

TEST_F(ControlsTest, ClickOutsideAfterPressDoesNotClick) {
  auto* panel = Make<TCustomControl>(10, 10, 50, 50);
  form->Show();
  int clicks = 0;
  panel->OnClick = [&](TObject*) { ++clicks; };
  MouseDown(panel, 5, 5);
  // The panel is 50 wide, so x = 80 lies outside it although the coordinates are still the panel's
  // own.
  MouseUp(panel, 80, 5);
  EXPECT_EQ(clicks, 0);
  Click(panel);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, DoubleClickGivesDoubleShiftAndDblClick) {
  auto* box = Make<TCustomControl>(10, 10, 50, 50);
  form->Show();
  std::vector<AnsiString> log;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int32_t, int32_t) {
    log.push_back(s.Contains(ssDouble) ? "down2" : "down");
  };
  box->OnClick = [&](TObject*) { log.push_back("click"); };
  box->OnDblClick = [&](TObject*) { log.push_back("dbl"); };
  DblClick(box);
  // The first press and release make a full click. The second press carries ssDouble, OnDblClick
  // follows it, and the second release still brings its own OnClick.
  EXPECT_EQ(log, (std::vector<AnsiString>{"down", "click", "down2", "dbl", "click"}));
}

// With key preview on, the form's OnKeyDown runs before the edit's for every key. Key codes name
// the key and not the character, so typing b logs 66, the code of B, and then press b. Ctrl with
// the left arrow makes no character and so no OnKeyPress.
TEST_F(ControlsTest, KeysReachTheControlWithVirtualCodesAndFormPreviewFirst) {
  auto* edit = Make<TEdit>(10, 10, 100, 21);
  form->Show();
  std::vector<AnsiString> log;
  form->SetKeyPreview(true);
  form->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    log.push_back("form " + std::to_string(key));
  };
  edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState shift) {
    log.push_back("edit " + std::to_string(key) + (shift.Contains(ssCtrl) ? " ctrl" : ""));
  };
  edit->OnKeyPress = [&](TObject*, char& ch) {
    log.push_back(AnsiString("press ") + ch);
    if (ch == 'x') ch = 0;  // swallowed: the edit does not get it
  };
  PressKey(edit, VK_LEFT, {ssCtrl});
  PressKey(edit, 'A');
  TypeText(edit, "bx");
  EXPECT_EQ(log, (std::vector<AnsiString>{"form 37", "edit 37 ctrl", "form 65", "edit 65", "press a",
                                          "form 66", "edit 66", "press b", "form 88", "edit 88", "press x"}));
  // The a came from PressKey and the b from TypeText; x is missing because its handler set the
  // character to 0.
  EXPECT_EQ(edit->Text(), "ab");
}

TEST_F(ControlsTest, EditTextChangesFireOnChangeAndModified) {
  auto* edit = Make<TEdit>(10, 10, 100, 21);
  form->Show();
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("abc");
  EXPECT_EQ(changes, 1);
  // Setting the text in code fires OnChange but does not count as an edit by the user; the typed d
  // below does both.
  EXPECT_FALSE(edit->Modified());
  TypeText(edit, "d");
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(edit->Modified());
  edit->SetPasswordChar('*');
  EXPECT_EQ(edit->PasswordChar(), '*');
  // The mask changes what is displayed and not the text, so removing it brings abcd back.
  EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->displayText(), "****");
  edit->SetPasswordChar(0);
  EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->displayText(), "abcd");
  // Window text outside ASCII goes through Windows-1252.
  edit->SetText("\xE9t\xE9 \x80");
  // Byte 0x80 is the euro sign in Windows-1252 but a control code in Latin-1, so it tells the two
  // conversions apart where 0xE9 would not.
  EXPECT_EQ(edit->Text(), "\xE9t\xE9 \x80");
}

TEST_F(ControlsTest, MemoLinesAndTextUseCrLf) {
  auto* memo = Make<TMemo>(10, 10, 200, 100);
  memo->Lines().Add("one");
  memo->Lines().Add("two");
  EXPECT_EQ(memo->Lines().Count(), 2);
  // The memo's text has CR LF between lines only, while the text of Lines ends the last line with
  // one too.
  EXPECT_EQ(memo->Text(), "one\r\ntwo");
  EXPECT_EQ(memo->Lines().Text(), "one\r\ntwo\r\n");
  memo->Lines().Delete(0);
  EXPECT_EQ(memo->Lines().Strings(0), "two");
  memo->Clear();
  EXPECT_EQ(memo->Lines().Count(), 0);
}

// Selection positions count each line end as CR LF, as the memo's text holds it.
TEST_F(ControlsTest, MemoSelectionCountsLineEndsAsCrLf) {
  auto* memo = Make<TMemo>(10, 10, 200, 100);
  memo->SetText("ab\r\ncd\r\n\r\nef");
  // The text is 12 characters long: ab at 0, cd at 4, an empty line at 8 and ef at 10. Start 3
  // falls between CR and LF and moves back to 2; a length of 1 then ends at 3, which moves back as
  // well, so nothing is selected. A length of 99 from 10 is cut to the two characters left. The
  // caret is given as column and line, at the selection's end.
  struct {
    int32_t Start, Length;
    const char* Selected;
    TPoint Caret;
  } cases[] = {{0, 2, "ab", {2, 0}}, {4, 2, "cd", {2, 1}},         {1, 5, "b\r\ncd", {2, 1}},
               {3, 1, "", {2, 0}},   {6, 6, "\r\n\r\nef", {2, 3}}, {10, 99, "ef", {2, 3}},
               {99, 0, "", {2, 3}}};
  for (const auto& c : cases) {
    memo->SetSelStart(c.Start);
    memo->SetSelLength(c.Length);
    // A position between CR and LF stands at the line's end.
    const int32_t start = c.Start == 3 ? 2 : std::min(c.Start, 12);
    EXPECT_EQ(memo->SelStart(), start) << c.Start;
    EXPECT_EQ(memo->SelText(), c.Selected) << c.Start;
    EXPECT_EQ(memo->SelLength(), static_cast<int32_t>(AnsiString(c.Selected).size())) << c.Start;
    EXPECT_EQ(memo->CaretPos(), c.Caret) << c.Start;
  }
  memo->SetSelStart(4);
  memo->SetSelLength(2);
  // The replacement adds a line, and a single Undo must take back both the removal of cd and the
  // insertion.
  memo->SetSelText("x\r\ny");
  EXPECT_EQ(memo->Text(), "ab\r\nx\r\ny\r\n\r\nef");
  EXPECT_TRUE(memo->CanUndo());
  memo->Undo();
  EXPECT_EQ(memo->Text(), "ab\r\ncd\r\n\r\nef");
}

TEST_F(ControlsTest, MemoReportsAndSetsItsFirstVisibleLine) {
  auto* memo = Make<TMemo>(10, 10, 200, 100);
  // Without wrapping each line takes one row, so line numbers and the block numbers of the Qt
  // editor agree.
  memo->SetWordWrap(false);
  memo->SetScrollBars(ssBoth);
  AnsiString text;
  for (int32_t i = 0; i < 60; ++i) text += "line " + IntToStr(i) + "\r\n";
  memo->SetText(text);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
  // Set before the window shows, the line is still the top one once it shows.
  memo->SetFirstVisibleLine(12);
  form->Show();
  ProcessEvents();
  EXPECT_EQ(memo->FirstVisibleLine(), 12);
  auto* edit = qobject_cast<QPlainTextEdit*>(memo->Widget());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->cursorForPosition(QPoint(4, 4)).blockNumber(), 12);  // what the user sees at the top
  // The user's scrolling is reported; a line beyond the text scrolls only as far as it reaches.
  edit->verticalScrollBar()->setValue(20);
  EXPECT_EQ(memo->FirstVisibleLine(), 20);
  memo->SetFirstVisibleLine(1000);
  EXPECT_GT(memo->FirstVisibleLine(), 12);
  EXPECT_LT(memo->FirstVisibleLine(), 60);
  memo->SetFirstVisibleLine(0);
  EXPECT_EQ(memo->FirstVisibleLine(), 0);
}

TEST_F(ControlsTest, ButtonsCheckBoxesAndRadioButtonsClick) {
  auto* button = Make<TButton>(10, 10, 75, 25);
  auto* check = Make<TCheckBox>(10, 50, 100, 17);
  auto* r1 = Make<TRadioButton>(10, 80, 100, 17);
  auto* r2 = Make<TRadioButton>(10, 100, 100, 17);
  form->Show();
  std::vector<AnsiString> log;
  button->OnClick = [&](TObject*) { log.push_back("button"); };
  check->OnClick = [&](TObject*) { log.push_back(check->Checked() ? "checked" : "unchecked"); };
  r1->OnClick = [&](TObject*) { log.push_back("r1"); };
  r2->OnClick = [&](TObject*) { log.push_back("r2"); };
  Click(button);
  Click(check, 5, 8);
  check->SetChecked(false);  // in code it clicks as well
  Click(r1, 5, 8);
  Click(r2, 5, 8);
  // Checking r2 unchecks r1 without another r1 entry: a radio button that loses its mark to a
  // neighbour does not click.
  EXPECT_EQ(log, (std::vector<AnsiString>{"button", "checked", "unchecked", "r1", "r2"}));
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r2->Checked());
  button->SetEnabled(false);
  Click(button);
  // A disabled button ignores the press, so the log keeps its five entries.
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(ControlsTest, ComboBoxSelectionAndItemsWithObjects) {
  auto* combo = Make<TComboBox>(10, 10, 120, 21);
  combo->SetStyle(csDropDownList);
  form->Show();
  TObject marker;
  combo->Items().Add("alpha");
  combo->Items().AddObject("beta", &marker);
  EXPECT_EQ(combo->ItemIndex(), -1);  // adding items selects nothing
  EXPECT_EQ(combo->Text(), "");
  std::vector<AnsiString> log;
  combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
  combo->SetItemIndex(0);  // in code: no event
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(combo->Text(), "alpha");
  PressKey(combo, VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // The handler reads the text while it runs, so this also shows that the new selection is in
  // place before OnChange fires.
  EXPECT_EQ(log, std::vector<AnsiString>{"change beta"});
  EXPECT_EQ(combo->Items().Objects(1), TObjSlot(&marker));
  EXPECT_EQ(combo->Items().IndexOfObject(&marker), 1);
}

TEST_F(ControlsTest, EditableComboBoxKeepsItsTextWhenItemsArrive) {
  auto* combo = Make<TComboBox>(10, 10, 120, 21);
  combo->SetText("typed");
  combo->Items().Add("alpha");
  combo->Items().Insert(0, "omega");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "typed");
  // The items are omega and alpha at this point, so index 1 is alpha. The insertion at 0 pushes it
  // to 2, and the text stays with it.
  combo->SetItemIndex(1);
  combo->Items().Insert(0, "first");  // the selection follows its item
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "alpha");
}

TEST_F(ControlsTest, ListBoxClickSelectsAndReportsItemChanges) {
  auto* list = Make<TListBox>(10, 10, 120, 100);
  form->Show();
  std::vector<std::pair<TListChange, int32_t>> changes;
  int key = 0;
  // The hook is filed under the address of key, whose value does not matter; the same address
  // removes it later.
  list->ChangeHooks().Add(&key, [&](TListChange c, int32_t i) { changes.push_back({c, i}); });
  list->Items().Add("a");
  list->Items().Add("b");
  list->Items().Insert(0, "z");
  list->Items().Delete(1);
  list->Items().Clear();
  using P = std::pair<TListChange, int32_t>;
  // Each change reports the index it happened at: after z is inserted the list is z, a, b, so
  // deleting 1 takes out a. Clear concerns no single item and reports -1.
  EXPECT_EQ(changes, (std::vector<P>{{lcAdd, 0}, {lcAdd, 1}, {lcInsert, 0}, {lcDelete, 1}, {lcClear, -1}}));
  // Taken out before the list is filled again, and while the vector the hook writes to still
  // exists.
  list->ChangeHooks().Remove(&key);

  list->Items().SetText("one\r\ntwo\r\nthree");
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  TRect r = list->ItemRect(2);
  Click(list, 5, r.Top + 2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list->ItemAtPos(Point(5, r.Top + 2), true), 2);
  // The point lies inside the box, which is 100 high, but below the third row. With true a point
  // on no item gives -1; with false it gives the item count, the position just after the last
  // item.
  EXPECT_EQ(list->ItemAtPos(Point(5, 95), true), -1);
  EXPECT_EQ(list->ItemAtPos(Point(5, 95), false), 3);
  list->SetItemIndex(0);  // in code: no click
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, MultiSelectListBoxKeepsSelections) {
  auto* list = Make<TListBox>(10, 10, 120, 100);
  list->SetMultiSelect(true);
  list->Items().SetText("a\r\nb\r\nc");
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_TRUE(list->Selected(2));
  EXPECT_FALSE(list->Selected(1));
  // Three items have the indexes 0 to 2, so 3 is out of range and raises an error instead of
  // returning false.
  EXPECT_THROW(list->Selected(3), EListError);
}

TEST_F(ControlsTest, SortedItemsGoToTheirPlace) {
  auto* list = Make<TListBox>(10, 10, 120, 100);
  list->SetSorted(true);
  list->Items().Add("pear");
  list->Items().Add("Apple");
  list->Items().Add("banana");
  // Each Add finds its own place: Apple goes ahead of pear, and banana then lands between them.
  EXPECT_EQ(list->Items().Text(), "Apple\r\nbanana\r\npear\r\n");
}

TEST_F(ControlsTest, CheckListBoxReportsCheckClicks) {
  auto* list = Make<TCheckListBox>(10, 10, 120, 100);
  list->Items().SetText("a\r\nb");
  int checks = 0;
  list->OnClickCheck = [&](TObject*) { ++checks; };
  list->SetChecked(1, true);  // in code: no event
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(checks, 0);
}

TEST_F(ControlsTest, AlignedChildrenFillTheirParentInVclOrder) {
  auto* top = Make<TCustomControl>(0, 0, 10, 30);
  top->SetAlign(alTop);
  auto* bottom = Make<TCustomControl>(0, 0, 10, 20);
  bottom->SetAlign(alBottom);
  auto* left = Make<TCustomControl>(0, 0, 50, 10);
  left->SetAlign(alLeft);
  auto* client = Make<TCustomControl>(0, 0, 10, 10);
  client->SetAlign(alClient);
  // Top and bottom take the full width first, left takes the height that remains, from 30 to 280,
  // and client gets the rest. The size given to Make survives just in the direction the alignment
  // leaves free, such as the 30 of top's height.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 280, 400, 300));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, 280));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 400, 280));
  form->SetBounds(100, 100, 500, 400);
  EXPECT_EQ(client->BoundsRect(), Rect(50, 30, 500, 380));
  EXPECT_EQ(bottom->Top(), 380);
}

TEST_F(ControlsTest, AnchoredChildrenFollowTheParentsEdges) {
  auto* right = Make<TButton>(300, 250, 75, 25);
  right->SetAnchors(akRight | akBottom);
  auto* stretch = Make<TEdit>(10, 10, 380, 21);
  stretch->SetAnchors(akLeft | akTop | akRight);
  form->SetBounds(100, 100, 500, 350);
  // The form grows by 100 across and 50 down. The button holds its distance to the right and
  // bottom edges and so moves by that much, while the edit is tied to both sides and widens from
  // 380 to 480.
  EXPECT_EQ(right->BoundsRect(), Bounds(400, 300, 75, 25));
  EXPECT_EQ(stretch->BoundsRect(), Bounds(10, 10, 480, 21));
}

TEST_F(ControlsTest, FreeingAParentFreesItsChildren) {
  auto* panel = Make<TCustomControl>(0, 0, 100, 100);
  auto* child = Make<TButton>(5, 5, 20, 20, panel);
  child->SetName("Child");
  EXPECT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(form->FindComponent("Child"), child);
  // The child belongs to the form as owner and to the panel as parent. Freed through the panel, it
  // must also leave the form's list, or TearDown would free it a second time.
  delete panel;
  EXPECT_EQ(form->FindComponent("Child"), nullptr);
}

TEST_F(ControlsTest, HintsSplitIntoShortAndLong) {
  EXPECT_EQ(GetShortHint("Open|Opens a database"), "Open");
  EXPECT_EQ(GetLongHint("Open|Opens a database"), "Opens a database");
  // Without a bar the whole hint serves as the long one.
  EXPECT_EQ(GetLongHint("Open"), "Open");
}

TEST_F(ControlsTest, PointerPositionCanBeSetAndRead) {
  SetCursorPos(123, 45);
  EXPECT_EQ(GetCursorPos(), Point(123, 45));
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
}

}  // namespace

namespace {

TEST_F(ControlsTest, CapturedControlGetsThePointerEverywhere) {
  auto* box = Make<TCustomControl>(10, 10, 50, 50);
  auto* other = Make<TCustomControl>(100, 10, 50, 50);
  form->Show();
  std::vector<TPoint> moves;
  box->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) { moves.push_back(Point(x, y)); };
  int otherMoves = 0;
  other->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { ++otherMoves; };
  box->SetMouseCapture(true);
  MouseMove(other, 5, 5);
  EXPECT_EQ(otherMoves, 0);
  // The point 5,5 on other is 105,15 on the form; less the box's own origin of 10,10 that makes
  // 95,5.
  EXPECT_EQ(moves, std::vector<TPoint>{Point(95, 5)});  // in the captured control's coordinates
  box->SetMouseCapture(false);
  MouseMove(other, 5, 5);
  EXPECT_EQ(otherMoves, 1);
}

TEST_F(ControlsTest, ApplicationHookSeesPressesFirstAndMaySwallowThem) {
  auto* box = Make<TCustomControl>(10, 10, 50, 50);
  form->Show();
  int downs = 0;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++downs; };
  std::vector<TMsg> seen;
  bool swallow = false;
  // The hook records left presses alone but sets handled for every message it sees, so swallow is
  // switched on just around the second press and the release after it goes through.
  Application->OnMessage = [&](TMsg& msg, bool& handled) {
    if (msg.message == WM_LBUTTONDOWN) seen.push_back(msg);
    handled = swallow;
  };
  MouseDown(box, 4, 6);
  MouseUp(box, 4, 6);
  swallow = true;
  MouseDown(box, 4, 6);
  swallow = false;
  MouseUp(box, 4, 6);
  // Application outlives the test, and the hook refers to locals that are about to go.
  Application->OnMessage = nullptr;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].hwnd, box->Handle());
  EXPECT_EQ(seen[0].pt, box->ClientToScreen(Point(4, 6)));
  // Packs the client position with y in the high word and x in the low one, while pt holds the
  // same point in screen coordinates.
  EXPECT_EQ(seen[0].lParam, (6 << 16) | 4);
  EXPECT_EQ(seen[0].wParam & MK_LBUTTON, MK_LBUTTON);
  // Two presses were seen by the hook and one reached the box.
  EXPECT_EQ(downs, 1);
}

TEST_F(ControlsTest, EnteringAControlShowsItsLongHint) {
  auto* box = Make<TCustomControl>(10, 10, 50, 50);
  box->SetHint("Short|The long hint");
  form->Show();
  int hints = 0;
  Application->OnHint = [&](TObject*) { ++hints; };
  // The event goes straight to the widget, so the test does not depend on where the pointer really
  // is.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(box->Widget(), &enter);
  Application->OnHint = nullptr;
  EXPECT_EQ(Application->Hint(), "The long hint");
  EXPECT_EQ(hints, 1);
}

}  // namespace

namespace {

TEST_F(ControlsTest, ScreenListsTheFontsAndListsScrollSideways) {
  TStringList* fonts = Screen->Fonts();
  EXPECT_GE(fonts->IndexOf("Arial"), 0);  // drawn with Liberation Sans
  auto* list = Make<TListBox>(10, 10, 100, 80);
  list->Items().Add("a rather long item that does not fit");
  list->SetScrollWidth(400);
  form->Show();
  EXPECT_EQ(list->ScrollWidth(), 400);
}

}  // namespace

TEST_F(ControlsTest, ListBoxItemRectsAreTheDrawnRows) {
  for (TListBoxStyle style : {lbStandard, lbOwnerDrawFixed}) {
    auto* list = Make<TListBox>(10, 10, 120, 200);
    list->SetStyle(style);
    for (int i = 0; i < 12; ++i) list->Items().Add("item " + IntToStr(i));
    form->Show();
    QCoreApplication::processEvents();
    // The client widget is the viewport inside the Qt list, so its parent is the view that knows
    // where the rows are drawn.
    auto* view = qobject_cast<QListWidget*>(list->ClientWidget()->parentWidget());
    ASSERT_NE(view, nullptr);
    for (int i : {0, 5, 11}) {
      const QRect drawn = view->visualItemRect(view->item(i));
      const TRect r = list->ItemRect(i);
      EXPECT_EQ(r.Top, drawn.top()) << "style " << style << " item " << i;
      // QRect::bottom() is the last row of pixels inside the rectangle, while TRect's Bottom lies
      // one past it.
      EXPECT_EQ(r.Bottom, drawn.bottom() + 1) << "style " << style << " item " << i;
      EXPECT_EQ(list->ItemAtPos(TPoint{5, drawn.center().y()}, true), i);
    }
    // Removes this list before the next style puts another one at the same place on the form.
    delete list;
  }
}
