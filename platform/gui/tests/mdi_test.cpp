// Multi-document frames and children: the children's order and activation, the merged menu bar,
// shortcuts through the frame, the maximised child's caption and closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/dragtargets.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// Group becomes the item's group index, the number the merging tests turn on.
struct TMenuSpec {
  const char* Caption;
  uint8_t Group;
};

// A main menu whose top-level items each hold one item.
TMainMenu* MakeMenu(TComponent* owner, const std::vector<TMenuSpec>& specs) {
  auto* menu = new TMainMenu(owner);
  for (const TMenuSpec& spec : specs) {
    TMenuItem* top = NewItem(spec.Caption, scNone, false, true, nullptr);
    top->SetGroupIndex(spec.Group);
    // The extra entry, such as "&File item", takes index 0 of its top-level item. Tests that add
    // entries of their own or look into a menu by index count from it.
    top->Add(NewItem(std::string(spec.Caption) + " item", scNone, false, true, nullptr));
    menu->Items()->Add(top);
  }
  return menu;
}

// The captions of a bar's items, in order, without their accelerator marks.
std::vector<std::string> BarCaptions(TMainMenu* menu) {
  std::vector<std::string> captions;
  // The action's text still holds the accelerator mark, so "&File" is compared as "File".
  for (QAction* action : menu->MenuBar()->actions())
    captions.push_back(action->text().remove('&').toStdString());
  return captions;
}

// The group indexes rise 0, 1, 4, 6 and the last four items share 6. The gaps at 2, 3 and 5 leave
// room for a child's groups to land between the frame's.
const std::vector<TMenuSpec> kFrameMenu = {{"&File", 0},  {"&Edit", 1},      {"Adv.Search", 4},
                                           {"&Tools", 6}, {"&Diversity", 6}, {"&Window", 6},
                                           {"&Help", 6}};
// Group 1 also occurs in the frame's menu and so replaces; 3 and 5 do not and so are inserted.
const std::vector<TMenuSpec> kChildMenu = {{"&Edit", 1}, {"&Search", 3}, {"&View", 5}};
// What the bar shows when no child's menu is merged into it.
const std::vector<std::string> kFrameBar = {"File",      "Edit",   "Adv.Search", "Tools",
                                            "Diversity", "Window", "Help"};

// Gives each test a fresh, still hidden frame. Tests show it themselves, since some need the menu
// or the handlers in place first.
class MDITest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetCaption("Zarn");
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 640, 480);
    // A frame that is closed with caFree destroys itself during the test. Clearing the pointer
    // here keeps TearDown from deleting it a second time and lets a test see that it is gone.
    frame->OnDestroy = [this](TObject*) { frame = nullptr; };
  }
  void TearDown() override {
    // Screen outlives the test, while the handler a test installs refers to that test's local
    // event list, which no longer exists here. It has to go before the frame's deletion can change
    // the active form.
    Screen->OnActiveFormChange = nullptr;
    delete frame;
    ProcessEvents();
  }
  // The child comes back hidden, so a test can attach menus and handlers before Show. Its OnClose
  // answers caFree, which makes Close destroy the child; tests run ProcessEvents before they count
  // what is left.
  TForm* NewChild(const AnsiString& caption, int32_t left = 10, int32_t top = 10) {
    auto* child = CreateForm<TForm>(Application);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(left, top, 300, 200);
    child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    return child;
  }
  // Lists the children by MDIChildren index. The order is that of the stack, with the active child
  // first, not that of creation.
  std::vector<TForm*> Children() const {
    std::vector<TForm*> children;
    for (int32_t i = 0; i < frame->MDIChildCount(); ++i) children.push_back(frame->MDIChildren(i));
    return children;
  }
  TForm* frame;
};

TEST_F(MDITest, TheActiveChildsMenuMergesByGroupIndex) {
  TMainMenu* frameMenu = MakeMenu(frame, kFrameMenu);
  frame->SetMenu(frameMenu);
  frame->Show();
  TForm* first = NewChild("Compounds");
  TMainMenu* childMenu = MakeMenu(first, kChildMenu);
  first->SetMenu(childMenu);
  first->Show();
  // The child's Edit (1) stands where the frame's Edit stood, Search (3) comes before Adv.Search
  // (4), and View (5) falls between that and the group of 6.
  EXPECT_EQ(BarCaptions(frameMenu), (std::vector<std::string>{"File", "Edit", "Search", "Adv.Search", "View",
                                                              "Tools", "Diversity", "Window", "Help"}));
  // Both menus have an "Edit", so the captions alone can't tell them apart. Comparing the action
  // proves that the child's item is the one in the bar.
  EXPECT_EQ(frameMenu->MenuBar()->actions()[1], childMenu->Items()->Items(0)->Action());

  TForm* second = NewChild("Reactions", 40, 40);
  second->Show();
  EXPECT_EQ(frame->ActiveMDIChild(), second);
  // The second child has no menu of its own, so its activation takes the first child's items out
  // again.
  EXPECT_EQ(BarCaptions(frameMenu), kFrameBar);

  first->BringToFront();
  ASSERT_EQ(frame->ActiveMDIChild(), first);
  // The third entry is enough to tell the two states apart: "Search" when merged, "Adv.Search"
  // when not.
  EXPECT_EQ(BarCaptions(frameMenu)[2], "Search");
  first->Close();
  ProcessEvents();
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->ActiveMDIChild(), second);
  // Closing the active child hands activation to the one without a menu, and the merge must be
  // undone along with it.
  EXPECT_EQ(BarCaptions(frameMenu), kFrameBar);
}

// Name becomes the test's suffix, Child the menu to merge into kFrameMenu, and Bar the captions
// expected from left to right.
struct TMergeCase {
  const char* Name;
  std::vector<TMenuSpec> Child;
  std::vector<std::string> Bar;
};

// The parameter comes through WithParamInterface because MDITest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class MenuMergeTest : public MDITest, public ::testing::WithParamInterface<TMergeCase> {};

TEST_P(MenuMergeTest, GivesTheBar) {
  TMainMenu* frameMenu = MakeMenu(frame, kFrameMenu);
  frame->SetMenu(frameMenu);
  frame->Show();
  TForm* child = NewChild("Child");
  child->SetMenu(MakeMenu(child, GetParam().Child));
  child->Show();
  EXPECT_EQ(BarCaptions(frameMenu), GetParam().Bar);
}

// Records (6) displaces all four frame items of group 6, not just one. First (2) goes between Edit
// (1) and Adv.Search (4), and Last (9) goes to the end. Zero shares group 0 with File and so takes
// its place.
INSTANTIATE_TEST_SUITE_P(MDI, MenuMergeTest,
                         ::testing::Values(TMergeCase{"OneGroupReplacesEveryItemOfIt",
                                                      {{"&Records", 6}},
                                                      {"File", "Edit", "Adv.Search", "Records"}},
                                           TMergeCase{"NewGroupsGoBetween",
                                                      {{"&First", 2}, {"&Last", 9}},
                                                      {"File", "Edit", "First", "Adv.Search", "Tools",
                                                       "Diversity", "Window", "Help", "Last"}},
                                           TMergeCase{"LowerGroupGoesFirst",
                                                      {{"&Zero", 0}},
                                                      {"Zero", "Edit", "Adv.Search", "Tools", "Diversity",
                                                       "Window", "Help"}}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(MDITest, MergedItemsStayLiveAndActThroughTheFrame) {
  TMainMenu* frameMenu = MakeMenu(frame, kFrameMenu);
  frame->SetMenu(frameMenu);
  // A control of the frame itself, used below to send a shortcut while the focus is outside the
  // child.
  auto* toolbar = new TPanel(frame);
  toolbar->SetParent(frame);
  toolbar->SetAlign(alTop);
  toolbar->SetHeight(30);
  frame->Show();
  TForm* child = NewChild("Compounds");
  auto* menu = new TMainMenu(child);
  int opened = 0, fields = 0, down = 0, up = 0;
  TMenuItem* edit = NewItem("&Edit", scNone, false, true, nullptr);
  edit->SetGroupIndex(1);
  TMenuItem* fieldsItem = NewItem("&Fields...", scNone, false, true, [&](TObject*) { ++fields; });
  // Hidden keyboard items: the menu-open handler runs first, as when the user opens the menu.
  TMenuItem* downItem =
      NewItem("ArrowDown", ShortCut(VK_DOWN, {ssCtrl}), false, true, [&](TObject*) { ++down; });
  // Unlike ArrowDown, this item is disabled as well as hidden, so its shortcut must do nothing.
  TMenuItem* upItem = NewItem("ArrowUp", ShortCut(VK_UP, {ssCtrl}), false, false, [&](TObject*) { ++up; });
  for (TMenuItem* item : {fieldsItem, downItem, upItem}) edit->Add(item);
  downItem->SetVisible(false);
  upItem->SetVisible(false);
  // The click handler of the top-level item serves as the menu-open handler, and opened counts its
  // runs.
  edit->OnClick = [&](TObject*) { ++opened; };
  menu->Items()->Add(edit);
  child->SetMenu(menu);
  child->Show();

  PickMenuItem(fieldsItem);
  // Picking an entry opens its menu first, hence one run of the open handler for one pick.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(fields, 1);
  // The menu is already merged at this point. Both changes must reach the live bar without SetMenu
  // being called again.
  fieldsItem->SetEnabled(false);
  edit->SetCaption("&Records");
  EXPECT_FALSE(fieldsItem->Action()->isEnabled());
  EXPECT_EQ(BarCaptions(frameMenu)[1], "Records");

  PressKey(toolbar, VK_DOWN, {ssCtrl});  // the focus on the frame's own tool bar
  EXPECT_EQ(down, 1);
  // The shortcut of a hidden item ran the open handler once more, taking the count from 1 to 2.
  EXPECT_EQ(opened, 2);
  PressKey(child, VK_DOWN, {ssCtrl});
  EXPECT_EQ(down, 2);
  PressKey(child, VK_UP, {ssCtrl});
  EXPECT_EQ(up, 0);
}

TEST_F(MDITest, HoveringASubmenuItemTellsTheMenuAndClosingTheSubmenuTellsNone) {
  TMainMenu* menu = MakeMenu(frame, kFrameMenu);
  // Already holds "&File item" at index 0, so the nested submenu becomes its second entry.
  TMenuItem* file = menu->Items()->Items(0);
  TMenuItem* nested = NewItem("&Templates", scNone, false, true, nullptr);
  TMenuItem* deep = NewItem("Form A", scNone, false, true, nullptr);
  nested->Add(deep);
  file->Add(nested);
  frame->SetMenu(menu);
  frame->Show();
  std::vector<TMenuItem*> selected;
  menu->OnSelect = [&](TMenuItem* item) { selected.push_back(item); };
  // The signals are emitted by hand, so the notifications are tested without putting menus on the
  // screen.
  Q_EMIT file->SubMenu()->aboutToShow();
  file->Items(0)->Action()->hover();
  Q_EMIT nested->SubMenu()->aboutToShow();
  deep->Action()->hover();
  Q_EMIT nested->SubMenu()->aboutToHide();
  // Two hovers and one closing give three reports. Showing a submenu adds none, and its closing is
  // reported as nullptr.
  EXPECT_EQ(selected, (std::vector<TMenuItem*>{file->Items(0), deep, nullptr}));
}

TEST_F(MDITest, TheWindowMenuListsTheChildrenAndActivatesTheChosenOne) {
  TMainMenu* menu = MakeMenu(frame, kFrameMenu);
  // Index 5 is "&Window", the sixth entry of kFrameMenu.
  TMenuItem* window = menu->Items()->Items(5);
  frame->SetMenu(menu);
  frame->SetWindowMenu(window);
  frame->Show();
  // The menu's own item, then nothing but a hidden separator while there are no children.
  ASSERT_EQ(window->Count(), 2);
  EXPECT_FALSE(window->Items(1)->Visible());
  TForm* a = NewChild("A");
  TForm* b = NewChild("B");
  TForm* c = NewChild("C");
  for (TForm* child : {a, b, c}) child->Show();
  ProcessEvents();
  // Reads the menu afresh at each call. It starts at 1 to pass over the menu's own item, leaves
  // out hidden entries and separators, and marks the checked entry with " *".
  const auto listed = [&] {
    std::vector<std::string> entries;
    for (int32_t i = 1; i < window->Count(); ++i) {
      TMenuItem* entry = window->Items(i);
      if (entry->Visible() && !entry->IsLine())
        entries.push_back(entry->Caption() + (entry->Checked() ? " *" : ""));
    }
    return entries;
  };
  // In the order they were made, the active one checked; a separator stands before them.
  EXPECT_TRUE(window->Items(1)->IsLine());
  EXPECT_TRUE(window->Items(1)->Visible());
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A", "&2 B", "&3 C *"}));
  // With A minimised, choosing it has to restore the window as well as activate it.
  a->SetWindowState(wsMinimized);
  // Index 0 is the menu's own item and 1 the separator, so 2 is the entry of A.
  PickMenuItem(window->Items(2));
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  EXPECT_EQ(a->WindowState(), wsNormal);
  // Activation moves the check mark but not the entries, whereas MDIChildren would now have A
  // first.
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A *", "&2 B", "&3 C"}));
  b->SetCaption("Renamed");
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A *", "&2 Renamed", "&3 C"}));
  b->Close();
  ProcessEvents();
  // The numbers close up after B is gone: C moves from 3 to 2.
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 A *", "&2 C"}));
  a->Close();
  c->Close();
  ProcessEvents();
  EXPECT_TRUE(listed().empty());
  EXPECT_FALSE(window->Items(1)->Visible());
}

TEST_F(MDITest, ChildrenFollowCreationActivationAndClosingInTheVCLsOrder) {
  std::vector<std::string> events;
  frame->Show();
  std::vector<TForm*> made;
  for (const char* caption : {"A", "B", "C"}) {
    TForm* child = NewChild(caption);
    // The child is captured by value because the loop variable ends with each pass. A "+" records
    // activation and a "-" deactivation.
    child->OnActivate = [&events, child](TObject*) { events.push_back(child->Caption() + "+"); };
    child->OnDeactivate = [&events, child](TObject*) { events.push_back(child->Caption() + "-"); };
    made.push_back(child);
  }
  TForm *a = made[0], *b = made[1], *c = made[2];
  EXPECT_EQ(frame->MDIChildCount(), 3);
  // Children count from the moment they get their form style, but a hidden one can't be the active
  // child.
  EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
  Screen->OnActiveFormChange = [&events](TObject* sender) {
    events.push_back("change " + static_cast<TForm*>(sender)->Caption());
  };
  for (TForm* child : made) child->Show();
  // Each child shown goes to the front, which turns the order of showing A, B, C into C, B, A.
  EXPECT_EQ(Children(), (std::vector<TForm*>{c, b, a}));
  EXPECT_EQ(frame->ActiveMDIChild(), c);
  EXPECT_TRUE(c->Active());
  EXPECT_EQ(Screen->ActiveForm(), c);

  // Drops what the showing recorded, so that the next check sees the switch from C to A alone.
  events.clear();
  a->BringToFront();
  EXPECT_EQ(events, (std::vector<std::string>{"C-", "A+", "change A"}));
  // A moves to the front, and the other two keep their order behind it.
  EXPECT_EQ(Children(), (std::vector<TForm*>{a, c, b}));
  // Next sends the front child to the back, so {a, c, b} becomes {c, b, a}. Previous then fetches
  // the last one to the front, which undoes the step.
  frame->Next();
  EXPECT_EQ(Children(), (std::vector<TForm*>{c, b, a}));
  frame->Previous();
  EXPECT_EQ(Children(), (std::vector<TForm*>{a, c, b}));

  events.clear();
  a->Close();
  ProcessEvents();
  EXPECT_EQ(Children(), (std::vector<TForm*>{c, b}));
  // The closing child is deactivated before its successor is activated, and the screen's change
  // event comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"A-", "C+", "change C"}));
  b->Hide();
  // B was not the active child, so hiding it leaves the activation where it is.
  EXPECT_EQ(frame->ActiveMDIChild(), c);
  c->Hide();
  EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
  // Hidden children are no longer candidates for activation but still count.
  EXPECT_EQ(frame->MDIChildCount(), 2);
}

TEST_F(MDITest, TheFrameTilesCascadesAndLinesUpItsChildren) {
  frame->Show();
  TForm* a = NewChild("A");
  TForm* b = NewChild("B");
  TForm* c = NewChild("C");
  for (TForm* child : {a, b, c}) child->Show();
  c->SetWindowState(wsMinimized);
  ProcessEvents();
  // Taken before any tiling. With children made 300 wide the sum is 600, so the later check asks
  // each stacked tile to be wider than 300.
  const int32_t width = a->Width() + b->Width();
  // The minimised child keeps out of the tiles; the others share the client area.
  frame->SetTileMode(tbVertical);
  frame->Tile();
  EXPECT_EQ(a->Top(), b->Top());
  EXPECT_EQ(a->Height(), b->Height());
  // Side by side without gap or overlap, the left edges lie exactly one width apart. The absolute
  // value leaves open which child comes first.
  EXPECT_EQ(std::abs(a->Left() - b->Left()), a->Width());
  EXPECT_EQ(c->WindowState(), wsMinimized);
  frame->SetTileMode(tbHorizontal);
  frame->Tile();
  EXPECT_EQ(a->Left(), b->Left());
  EXPECT_EQ(a->Width(), b->Width());
  EXPECT_GT(a->Width(), width / 2);
  // The same check turned by a quarter: stacked tiles lie one height apart.
  EXPECT_EQ(std::abs(a->Top() - b->Top()), a->Height());
  frame->Cascade();
  EXPECT_NE(a->Left(), b->Left());
  EXPECT_NE(a->Top(), b->Top());
  // A second icon is needed before there is a row to line up.
  b->SetWindowState(wsMinimized);
  frame->ArrangeIcons();
  EXPECT_EQ(b->Top(), c->Top());
  // The icons share a row and stand edge to edge, in whichever order.
  EXPECT_EQ(std::abs(b->Left() - c->Left()), b->Width());
}

TEST_F(MDITest, AMaximisedChildPutsItsCaptionIntoTheFrames) {
  frame->SetMenu(MakeMenu(frame, kFrameMenu));
  frame->Show();
  // A second child that stays unmaximised; its caption must not get into the frame's title.
  TForm* other = NewChild("Reactions", 60, 60);
  other->Show();
  TForm* child = NewChild("Compounds");
  child->SetMenu(MakeMenu(child, kChildMenu));
  child->Show();
  child->SetWindowState(wsMaximized);
  ProcessEvents();
  EXPECT_EQ(child->WindowState(), wsMaximized);
  EXPECT_EQ(frame->Caption(), "Zarn - [Compounds]");
  // The form's caption and the title of the Qt window are checked apart, since both have to carry
  // the child's name.
  EXPECT_EQ(frame->Widget()->windowTitle().toStdString(), "Zarn - [Compounds]");
  child->SetCaption("Spectra");
  EXPECT_EQ(frame->Caption(), "Zarn - [Spectra]");
  // The pictures go to the folder named by the environment variable, or to the temporary folder if
  // it is unset. The test checks that they were written, not what they show.
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder());
  EXPECT_TRUE(GrabToPng(frame, folder + "mdi_maximised.png"));

  child->SetWindowState(wsNormal);
  ProcessEvents();
  EXPECT_EQ(child->WindowState(), wsNormal);
  // Restoring the child takes the bracketed part off again and leaves the frame's own caption.
  EXPECT_EQ(frame->Caption(), "Zarn");
  EXPECT_EQ(frame->Widget()->windowTitle().toStdString(), "Zarn");
  EXPECT_TRUE(GrabToPng(frame, folder + "mdi_normal.png"));
}

TEST_F(MDITest, ClosingTheFrameAsksEveryChild) {
  frame->Show();
  // Captured by reference below, so the same handler refuses at the first attempt and agrees at
  // the second.
  bool refuse = true;
  int destroyed = 0;
  for (const char* caption : {"A", "B"}) {
    TForm* child = NewChild(caption);
    child->OnDestroy = [&destroyed](TObject*) { ++destroyed; };
    child->Show();
  }
  // Index 1 is the child behind the active one, here A, since B was shown last. One refusal must
  // be enough to keep the frame and both children.
  frame->MDIChildren(1)->OnCloseQuery = [&refuse](TObject*, bool& canClose) { canClose = !refuse; };
  // Makes a successful Close destroy the frame, which sets the fixture's pointer to null.
  frame->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  frame->Close();
  ProcessEvents();
  // Fatal, because the lines that follow call through the pointer.
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->Visible());
  EXPECT_EQ(frame->MDIChildCount(), 2);
  refuse = false;
  frame->Close();
  ProcessEvents();
  EXPECT_EQ(frame, nullptr);
  // Both children went with the frame, though neither was closed on its own.
  EXPECT_EQ(destroyed, 2);
}

TEST_F(MDITest, ChildrenAreOrdinaryControlsToThePlatform) {
  frame->Show();
  TForm* child = NewChild("Compounds");
  auto* target = new TPanel(child);
  target->SetParent(child);
  target->SetBounds(20, 20, 100, 60);
  // Accepts whatever is dragged over it, which makes the panel a drop target.
  target->OnDragOver = [](TObject*, TObject*, int32_t, int32_t, TDragState, bool& accept) { accept = true; };
  child->Show();
  ProcessEvents();
  EXPECT_EQ(TWinControl::FindControl(child->Handle()), child);
  TList targets;
  CollectDragOverControls(&targets);
  // Other controls may be collected too, so just the panel's presence is checked.
  EXPECT_GE(targets.IndexOf(target), 0);
  // (50, 30) is the middle of the 100 by 60 panel, turned into screen coordinates for the lookup.
  EXPECT_EQ(FindDragTarget(target->ClientToScreen(Point(50, 30)), false), target);
}

// A plain TEST, because the MDITest fixture would create the very frame whose absence is tested.
// The form is still there after the exception and is deleted by hand.
TEST(MDI, AChildNeedsAFrame) {
  TForm* form = CreateForm<TForm>(Application);
  EXPECT_THROW(form->SetFormStyle(fsMDIChild), EInvalidOperation);
  delete form;
}

}  // namespace
