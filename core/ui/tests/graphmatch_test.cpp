#include "core/ui/graphmatch.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class TTestGraphMatch : public TGraphMatch {
 public:
  using TGraphMatch::TGraphMatch;
  TPoint Anchor(int32_t item) {
    TPoint p;
    GetAnchor(item, p);
    return p;
  }
  int32_t At(TPoint p) { return ItemAtPoint(p); }
};

class GraphMatchTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 420, 260);
    left = MakeList(5, 40, "Name\r\nWeight\r\nFormula\r\nCAS");
    right = MakeList(300, 10, "formula\r\nNAME\r\nMelting point\r\nWeight");
    match = new TTestGraphMatch(form);
    match->SetParent(form);
    match->SetBounds(150, 20, 100, 180);
    match->OnCountChange = [this](TObject*, int32_t n) { counts.push_back(n); };
    match->SetLeftList(left);
    match->SetRightList(right);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override { delete form; }

  TListBox* MakeList(int32_t x, int32_t y, const char* items) {
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(x, y, 120, 150);
    list->Items().SetText(items);
    return list;
  }

  // Presses on the anchor of one item, moves over to the point and releases there.
  void DragTo(int32_t from, TPoint to) {
    TPoint a = match->Anchor(from);
    MouseMove(match, a.X, a.Y);
    MouseDown(match, a.X, a.Y);
    MouseMove(match, (a.X + to.X) / 2, (a.Y + to.Y) / 2, {ssLeft});
    MouseMove(match, to.X, to.Y, {ssLeft});
    MouseUp(match, to.X, to.Y);
    ProcessEvents();
  }
  void DragLine(int32_t from, int32_t to) { DragTo(from, match->Anchor(to)); }
  std::vector<int32_t> Matches() {
    std::vector<int32_t> m;
    for (int32_t i = 0; i < match->MatchCount(); ++i) m.push_back(match->Match(static_cast<uint32_t>(i)));
    return m;
  }

  TForm* form = nullptr;
  TListBox* left = nullptr;
  TListBox* right = nullptr;
  TTestGraphMatch* match = nullptr;
  std::vector<int32_t> counts;
};

TEST_F(GraphMatchTest, ListsArePlacedBesideTheControlAndAnchorsFollowTheirItems) {
  EXPECT_EQ(left->BoundsRect(), Rect(30, 20, 150, 200));
  EXPECT_EQ(right->BoundsRect(), Rect(250, 20, 370, 200));
  for (int32_t k = 1; k <= 4; ++k) {
    TPoint l = match->Anchor(k), r = match->Anchor(-k);
    EXPECT_EQ(l.X, 10);
    EXPECT_EQ(r.X, match->ClientWidth() - 10);
    // The anchor stands level with the middle of its item.
    TRect item = left->ItemRect(k - 1);
    TPoint mid = match->ScreenToClient(left->ClientToScreen(Point(0, (item.Top + item.Bottom) / 2)));
    EXPECT_NEAR(l.Y, mid.Y, 1);
    EXPECT_EQ(r.Y, l.Y);
    EXPECT_EQ(match->At(l), k);
    EXPECT_EQ(match->At(Point(r.X + 5, r.Y - 5)), -k);
  }
  EXPECT_EQ(match->Anchor(0), Point(-32500, -32500));
  EXPECT_EQ(match->Anchor(5).Y, static_cast<int32_t>(0x80000001u));  // no such item
  EXPECT_EQ(match->At(Point(50, match->Anchor(1).Y)), 0);
  EXPECT_EQ(match->At(Point(16, match->Anchor(1).Y)), 0);
}

TEST_F(GraphMatchTest, ADragBetweenTheSidesConnectsTwoItems) {
  int drops = 0;
  match->DropNotify = [&](TObject*) { ++drops; };
  DragLine(1, -3);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{2, -1, -1, -1}));
  DragLine(-4, 2);  // either way round
  EXPECT_EQ(Matches(), (std::vector<int32_t>{2, 3, -1, -1}));
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
}

TEST_F(GraphMatchTest, PickingUpAnEndMovesOrRemovesTheConnection) {
  DragLine(1, -3);
  DragLine(1, 4);  // pick up the L1 end (R3 stays), drop it on L4
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, 2}));
  DragLine(-3, -1);  // pick up R3 (L4 stays), drop it on R1
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, 0}));
  DragTo(-1, Point(50, 60));  // into empty space
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));
  // A press and release on an unconnected anchor, or a drop on the same side, connects nothing.
  DragLine(2, 2);
  DragLine(2, 3);
  DragLine(-2, -4);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, -1}));
  EXPECT_EQ(counts.size(), 6u);
}

TEST_F(GraphMatchTest, DroppingOnAConnectedItemReplacesItsConnection) {
  DragLine(1, -1);
  DragLine(2, -2);
  DragLine(3, -1);  // R1 was L1's: L1 is freed
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, 1, 0, -1}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1, 2}));
  // Picking up L2's end (R2 fixed) and dropping on L3 (held by R1) leaves one pair L3-R2.
  counts.clear();
  DragLine(2, 3);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, 1, -1}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(GraphMatchTest, DragNotifyNamesBothItemsAndMayRefuse) {
  std::vector<std::pair<int32_t, int32_t>> asked;
  match->DragNotify = [&](TObject* sender, int32_t l, int32_t r, bool& canDrop) {
    EXPECT_EQ(sender, match);
    EXPECT_TRUE(canDrop);
    asked.emplace_back(l, r);
    canDrop = r != 3;
  };
  DragLine(-4, 2);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, -1}));
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), std::make_pair(1, 3));
  DragLine(2, -2);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, 1, -1, -1}));
  EXPECT_EQ(asked.back(), std::make_pair(1, 1));
}

TEST_F(GraphMatchTest, SetMatchKeepsEachItemInOnePair) {
  EXPECT_EQ(match->MatchCount(), 4);
  match->SetMatch(0, 1);
  match->SetMatch(2, 3);
  match->SetMatch(3, 1);  // R1 leaves L0
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, 3, 1}));
  match->SetMatch(2, -1);  // disconnects L2 only
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, 1}));
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1, 2, 1}));
  // Out of range: ignored.
  match->SetMatch(4, 0);
  match->SetMatch(0, 4);
  match->SetMatch(0xFFFFFFFFu, 0);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, 1}));
  EXPECT_EQ(match->Match(4), -1);
  match->ClearAllMatches();
  EXPECT_EQ(counts.back(), 0);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(GraphMatchTest, ListChangesRenumberThePairs) {
  for (uint32_t i = 0; i < 4; ++i) match->SetMatch(i, static_cast<int32_t>(3 - i));
  counts.clear();
  left->Items().Delete(1);  // L1-R2 goes, L2 and L3 move up
  EXPECT_EQ(Matches(), (std::vector<int32_t>{3, 1, 0}));
  EXPECT_EQ(counts, (std::vector<int32_t>{3}));
  right->Items().Insert(1, "Density");  // R1.. move down
  EXPECT_EQ(Matches(), (std::vector<int32_t>{4, 2, 0}));
  right->Items().Add("Colour");  // appending renumbers nothing
  left->Items().Add("Colour");
  EXPECT_EQ(Matches(), (std::vector<int32_t>{4, 2, 0, -1}));
  // A sorted list puts an added item in the middle: the pairs follow their items.
  left->SetSorted(true);
  EXPECT_EQ(left->Items().Strings(0), "CAS");
  match->ClearAllMatches();
  match->SetMatch(2, 2);  // Formula - Weight
  left->Items().Add("Boiling point");
  EXPECT_EQ(left->Items().Strings(3), "Formula");
  EXPECT_EQ(match->Match(3), 2);
  // Clearing a list keeps the pairs for the caller to clear.
  left->Items().Clear();
  EXPECT_EQ(match->MatchCount(), 0);
  left->Items().Add("x");
  EXPECT_EQ(match->Match(3), 2);
}

TEST_F(GraphMatchTest, AutoListMatchPairsEqualTextsFirstComeFirstServed) {
  left->Items().Clear();
  left->Items().SetText("weight\r\nName\r\nname\r\nFormula\r\nCAS");
  right->Items().Clear();
  right->Items().SetText("formula\r\nNAME\r\nMelting point\r\nWeight\r\nCAS");
  right->Items().SetObjects(4, IntToObj(7));  // associated objects must be the same too
  match->SetMatch(4, 2);
  counts.clear();
  match->AutoListMatch();
  EXPECT_EQ(Matches(), (std::vector<int32_t>{3, 1, -1, 0, -1}));
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 3}));
  // Without items on one side nothing changes.
  right->Items().Clear();
  counts.clear();
  match->AutoListMatch();
  EXPECT_TRUE(counts.empty());
}

TEST_F(GraphMatchTest, TheAnchorUnderThePointerLightsUpWithItsListItem) {
  match->SetMatch(0, 0);
  match->Invalidate();
  TPoint a = match->Anchor(2);
  TRect item = left->ItemRect(1);
  QImage before = Grab(left);
  QColor normal = before.pixelColor(item.Right - 5, (item.Top + item.Bottom) / 2);
  MouseMove(match, a.X, a.Y);
  ProcessEvents();
  QImage lit = Grab(match);
  EXPECT_EQ(lit.pixelColor(a.X, a.Y), QColor(0, 255, 255));
  EXPECT_EQ(lit.pixelColor(match->Anchor(3).X, match->Anchor(3).Y), QColor(255, 255, 255));
  QColor inverted = Grab(left).pixelColor(item.Right - 5, (item.Top + item.Bottom) / 2);
  EXPECT_EQ(inverted, QColor(255 - normal.red(), 255 - normal.green(), 255 - normal.blue()));
  // The connection is a black line between its anchors.
  TPoint l = match->Anchor(1), r = match->Anchor(-1);
  EXPECT_EQ(lit.pixelColor((l.X + r.X) / 2, l.Y), QColor(0, 0, 0));
  // Moving on into the list box puts the highlight out.
  MouseMove(left, 20, item.Top + 3);
  ProcessEvents();
  EXPECT_EQ(Grab(match).pixelColor(a.X, a.Y), QColor(255, 255, 255));
  EXPECT_EQ(Grab(left).pixelColor(item.Right - 5, (item.Top + item.Bottom) / 2), normal);
}

TEST_F(GraphMatchTest, TheRubberBandReplacesThePickedUpLineWhileDragging) {
  match->SetMatch(0, 0);
  TPoint l = match->Anchor(1), r = match->Anchor(-1), to = Point(40, match->Anchor(4).Y);
  auto black = [](const QImage& image, int32_t x, int32_t y) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (image.pixelColor(x + dx, y + dy) == QColor(0, 0, 0)) return true;
    return false;
  };
  EXPECT_TRUE(black(Grab(match), (l.X + r.X) / 2, l.Y));
  MouseMove(match, l.X, l.Y);
  MouseDown(match, l.X, l.Y);
  MouseMove(match, to.X, to.Y, {ssLeft});
  ProcessEvents();
  QImage dragging = Grab(match);
  EXPECT_FALSE(black(dragging, (l.X + r.X) / 2, l.Y));               // the picked-up line is gone
  EXPECT_TRUE(black(dragging, (r.X + to.X) / 2, (r.Y + to.Y) / 2));  // the band runs to the pointer
  MouseUp(match, to.X, to.Y);
  ProcessEvents();
  QImage after = Grab(match);
  EXPECT_FALSE(black(after, (r.X + to.X) / 2, (r.Y + to.Y) / 2));
  EXPECT_EQ(match->Match(0), -1);
}

TEST_F(GraphMatchTest, ListBoxesMayGoFirst) {
  int moves = 0;
  right->OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { ++moves; };
  match->SetRightList(right);  // hooked anew: its own handler still runs
  MouseMove(right, 10, 10);
  EXPECT_EQ(moves, 1);
  match->SetRightList(nullptr);
  MouseMove(right, 10, 12);
  EXPECT_EQ(moves, 2);
  EXPECT_TRUE(static_cast<bool>(right->OnMouseMove));
  delete left;
  EXPECT_EQ(match->LeftList(), nullptr);
  EXPECT_EQ(match->MatchCount(), 0);
  match->AutoListMatch();
}

}  // namespace
