/*
 * Keeps connections between the items of two list boxes as packed pairs of item numbers, draws
 * them as lines and lets the mouse change them. Changes in a list box arrive in ListChanged, which
 * renumbers the pairs and rebuilds that side's coordinate table. Pointer positions pass through
 * UpdateHighlight, and the item highlighted there steers pressing, dragging and dropping.
 * AppendPair and DeletePair report the new count but leave repainting to their callers.
 */
#include "core/ui/graphmatch.h"

#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "core/undef.h"
#include "platform/graphics/gdidevice.h"
#include "platform/gui/application.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"

namespace {

// The overlay layer on a list box that shows its highlighted item inverted.
constexpr int32_t InvertedItemLayer = 0x4D41;

constexpr int32_t AnchorMargin = 10;  // anchor centres from the control's edges
constexpr int32_t AnchorHalf = 5;     // half the side of an anchor square
// Position of item 0. It differs from UndefInteger, so a caller that may pass 0 to GetAnchor has
// to test the item too, as InvalidateAnchor does.
constexpr int32_t NoAnchor = -32500;

// A pair holds the left item's number in its low 16 bits and the right item's in the high 16, both
// counted from 1: left 3 with right 5 is 5 * 65536 + 3 = 327683.
int32_t LowHalf(int32_t pair) {
  return pair & 0xFFFF;
}
// Shifted unsigned, because a right number above 32767 sets the sign bit and would otherwise come
// back negative.
int32_t HighHalf(int32_t pair) {
  return static_cast<int32_t>(static_cast<uint32_t>(pair) >> 16);
}
// Both numbers must lie in 0 to 65535; a larger left number would spill into the right one's half.
int32_t MakePair(int32_t leftNumber, int32_t rightNumber) {
  return static_cast<int32_t>(static_cast<uint32_t>(leftNumber) | (static_cast<uint32_t>(rightNumber) << 16));
}

}  // namespace

TGraphMatch::TGraphMatch(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
}

TGraphMatch::~TGraphMatch() {
  BeginDestroy();
  try {
    // The list boxes are not owned and may live on, while their hooks and overlays refer to this
    // object's members, so they are detached before those members go.
    ReleaseList(true);
    ReleaseList(false);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a list box half gone must not stop the release
  }
}

// ---------------------------------------------------------------------------------------------
// The list boxes

void TGraphMatch::SetLeftList(TListBox* value) {
  // Needed even when the same list is set again: HookList would otherwise save this control's own
  // hook as the previous handler, and the hook would call itself without end.
  ReleaseList(true);
  FLeftList = value;
  if (!value) return;
  HookList(true);
  PlaceList(true);
  RebuildCoordinates(true);
}

void TGraphMatch::SetRightList(TListBox* value) {
  ReleaseList(false);
  FRightList = value;
  if (!value) return;
  HookList(false);
  // Placed before measuring, since the coordinates depend on where the list ends up.
  PlaceList(false);
  RebuildCoordinates(false);
}

void TGraphMatch::HookList(bool left) {
  TListBox* list = left ? FLeftList : FRightList;
  list->FreeNotification(this);
  list->ChangeHooks().Add(
      this, [this, left](TListChange change, int32_t index) { ListChanged(left, change, index); });
  // The pointer moving into a list box moves the highlight too; the list's own handler follows.
  TMouseMoveEvent& old = left ? FOldMouseMoveLeft : FOldMouseMoveRight;
  old = list->OnMouseMove;
  // A named type rather than a lambda, so that ReleaseList can recognise it through
  // std::function's target.
  list->OnMouseMove = TListMoveHook{this, left};
}

void TGraphMatch::TListMoveHook::operator()(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) const {
  TListBox* list = Left ? Owner->FLeftList : Owner->FRightList;
  // For a list placed directly beside the control the converted point misses both anchor strips,
  // so the highlight goes out.
  if (list && list->Items().Count() > 0)
    Owner->UpdateHighlight(Owner->ScreenToClient(list->ClientToScreen(Point(X, Y))));
  const TMouseMoveEvent& previous = Left ? Owner->FOldMouseMoveLeft : Owner->FOldMouseMoveRight;
  if (previous) previous(Sender, Shift, X, Y);
}

void TGraphMatch::ReleaseList(bool left) {
  TListBox*& list = left ? FLeftList : FRightList;
  TMouseMoveEvent& old = left ? FOldMouseMoveLeft : FOldMouseMoveRight;
  if (list) {
    list->ChangeHooks().Remove(this);
    // Put the list's handler back unless someone has set another one since.
    const auto* hook = list->OnMouseMove.target<TListMoveHook>();
    // The owner is compared too, for the handler may be the hook of another TGraphMatch on the
    // same list box.
    if (hook && hook->Owner == this) list->OnMouseMove = old;
    list->RemoveOverlay(InvertedItemLayer);
    list->RemoveFreeNotification(this);
  }
  old = nullptr;
  list = nullptr;
  (left ? FInvertedLeft : FInvertedRight).clear();
}

void TGraphMatch::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // A list box going away takes its hooks with it; only forget it.
  for (bool left : {true, false}) {
    // Both sides are checked, since one list box may be set as left and right.
    TListBox*& list = left ? FLeftList : FRightList;
    if (component != list) continue;
    list = nullptr;
    (left ? FOldMouseMoveLeft : FOldMouseMoveRight) = nullptr;
    (left ? FInvertedLeft : FInvertedRight).clear();
  }
}

// The list may sit inside a container. The walk goes up to the ancestor that shares this control's
// parent, and that one is moved. Nothing moves without such an ancestor or before this control has
// a parent.
void TGraphMatch::PlaceList(bool left) {
  TListBox* list = left ? FLeftList : FRightList;
  TControl* w = list;
  while (w && w->Parent() != Parent()) w = w->Parent();
  if (!w || !Parent()) return;
  int32_t x = left ? Left() - list->Width() : Left() + Width();
  w->SetBounds(x, Top(), w->Width(), Height());
}

// The table has one entry more than the list has items: entry 0 is the top of the first item,
// entry i the bottom of the i-th, in the parent's client coordinates. Item k thus lies between
// entries k - 1 and k. An empty or missing list leaves a single entry, and loops over k from 1 do
// nothing.
void TGraphMatch::RebuildCoordinates(bool left) {
  TListBox* list = left ? FLeftList : FRightList;
  TInt32List& table = left ? FLeftParentCoor : FRightParentCoor;
  int32_t n = list ? list->Items().Count() : 0;
  if (table.Count() != n + 1) {
    table.Clear();
    for (int32_t i = 0; i <= n; ++i) table.Add(1);
  }
  if (n > 0 && Parent()) {
    auto toParent = [&](int32_t y) { return Parent()->ScreenToClient(list->ClientToScreen(Point(0, y))).Y; };
    table.setAsLongint(0, toParent(list->ItemRect(0).Top));
    for (int32_t i = 1; i <= n; ++i) table.setAsLongint(i, toParent(list->ItemRect(i - 1).Bottom));
  }
  Invalidate();
}

void TGraphMatch::ListChanged(bool left, int32_t change, int32_t index) {
  TListBox* list = left ? FLeftList : FRightList;
  if (!list || list->Destroying()) return;
  auto number = [left](int32_t pair) { return left ? LowHalf(pair) : HighHalf(pair); };
  auto withNumber = [left](int32_t pair, int32_t value) {
    return left ? MakePair(value, HighHalf(pair)) : MakePair(LowHalf(pair), value);
  };
  // An item added to a sorted list lands in the middle: the later items move as on an insert.
  if (change == lcAdd && index < list->Items().Count() - 1) change = lcInsert;
  switch (change) {
    case lcDelete:
      // Runs backwards because DeletePair moves later pairs down. When index 2 is deleted, a pair
      // with number 3 goes and number 5 becomes 4.
      for (int32_t i = CoupledPairs.Count() - 1; i >= 0; --i) {
        int32_t pair = CoupledPairs.AsLongint(i);
        if (number(pair) == index + 1) {
          DeletePair(i);
        } else if (number(pair) > index + 1) {
          CoupledPairs.setAsLongint(i, withNumber(pair, number(pair) - 1));
        }
      }
      break;
    case lcInsert:
      for (int32_t i = 0; i < CoupledPairs.Count(); ++i) {
        int32_t pair = CoupledPairs.AsLongint(i);
        // The index counts from 0 and the stored number from 1, so this picks the items from the
        // insert position on: for index 2, number 3 becomes 4 and number 2 stays.
        if (number(pair) > index) CoupledPairs.setAsLongint(i, withNumber(pair, number(pair) + 1));
      }
      break;
    // These keep the numbers in the pairs and only have the coordinates rebuilt.
    case lcAdd:
    case lcClear:
    case lcScroll:
      break;
    default:
      return;
  }
  // The list repainted its items: the inverted one is gone, and the next pointer move finds the
  // highlight afresh.
  if (!(left ? FInvertedLeft : FInvertedRight).empty()) {
    (left ? FInvertedLeft : FInvertedRight).clear();
    list->RemoveOverlay(InvertedItemLayer);
  }
  // Only a highlight on this list's side is dropped. It is reset directly, because UpdateHighlight
  // would toggle the old item and invert it again.
  if (FLastHighlight != 0 && (FLastHighlight > 0) == left) FLastHighlight = 0;
  RebuildCoordinates(left);
}

// ---------------------------------------------------------------------------------------------
// Pairs

int32_t TGraphMatch::GetMatch(uint32_t index) const {
  for (int32_t i = 0; i < CoupledPairs.Count(); ++i) {
    int32_t pair = CoupledPairs.AsLongint(i);
    // Number 0 is not stored, so an index that wraps to 0 here finds nothing.
    if (static_cast<uint32_t>(LowHalf(pair)) == index + 1u) return HighHalf(pair) - 1;
  }
  return -1;
}

void TGraphMatch::SetMatch(uint32_t index, int32_t Value) {
  if (!FLeftList || !FRightList) return;
  int32_t leftNumber = static_cast<int32_t>(index + 1u);
  if (leftNumber < 1 || leftNumber > FLeftList->Items().Count()) return;
  // Compared in 64 bits so that the largest Value does not overflow; below this line Value + 1
  // fits.
  if (static_cast<int64_t>(Value) + 1 > FRightList->Items().Count()) return;
  for (int32_t i = CoupledPairs.Count() - 1; i >= 0; --i) {
    int32_t pair = CoupledPairs.AsLongint(i);
    // For a negative Value the right-hand test matches no pair, as Value + 1 is then at most 0.
    if (LowHalf(pair) == leftNumber || HighHalf(pair) == Value + 1) DeletePair(i);
  }
  if (Value >= 0) AppendPair(leftNumber - 1, Value);
}

int32_t TGraphMatch::MatchCount() const {
  return FLeftList ? FLeftList->Items().Count() : 0;
}

void TGraphMatch::ClearAllMatches() {
  CoupledPairs.Clear();
  Invalidate();
  if (OnCountChange) OnCountChange(this, 0);
}

// Later pairs move down by one, so positions found earlier, FPartnerStoreNumber included, must be
// looked up again.
void TGraphMatch::DeletePair(int32_t position) {
  CoupledPairs.Delete(position);
  if (OnCountChange) OnCountChange(this, CoupledPairs.Count());
}

// Takes indexes from 0 and does not look for existing pairs. Callers must have removed those of
// both items, or an item would end up in two.
void TGraphMatch::AppendPair(int32_t leftIndex, int32_t rightIndex) {
  CoupledPairs.Add(MakePair(leftIndex + 1, rightIndex + 1));
  if (OnCountChange) OnCountChange(this, CoupledPairs.Count());
}

void TGraphMatch::AutoListMatch() {
  if (!FLeftList || !FRightList) return;
  TStrings& lefts = FLeftList->Items();
  TStrings& rights = FRightList->Items();
  // With either list empty the existing pairs stay.
  if (lefts.Count() == 0 || rights.Count() == 0) return;
  CoupledPairs.Clear();
  if (OnCountChange) OnCountChange(this, 0);
  // Marks the right items already taken, so equal texts pair up in order: with equal objects, left
  // a, A and right A, b, a give 0 with 0 and 1 with 2.
  std::vector<bool> used(static_cast<size_t>(rights.Count()), false);
  for (int32_t i = 0; i < lefts.Count(); ++i) {
    AnsiString text = lefts.Strings(i);
    for (int32_t j = 0; j < rights.Count(); ++j) {
      if (used[static_cast<size_t>(j)]) continue;
      if (!(lefts.Objects(i) == rights.Objects(j)) || AnsiCompareText(text, rights.Strings(j)) != 0) continue;
      AppendPair(i, j);
      used[static_cast<size_t>(j)] = true;
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Geometry

int32_t TGraphMatch::ItemCentre(const TInt32List& table, int32_t k) const {
  int32_t n = table.Count() - 1;
  if (k <= 0 || k > n || !Parent()) return UndefInteger;
  int32_t top = table.AsLongint(k - 1);
  int32_t y = (table.AsLongint(k) - top) / 2 + top;
  return ScreenToClient(Parent()->ClientToScreen(Point(0, y))).Y;
}

void TGraphMatch::GetAnchor(int32_t Item, TPoint& P) {
  if (Item > 0)
    P = Point(AnchorMargin, ItemCentre(FLeftParentCoor, Item));
  else if (Item < 0)
    P = Point(ClientWidth() - AnchorMargin, ItemCentre(FRightParentCoor, -Item));
  else
    P = Point(NoAnchor, NoAnchor);
}

// A hit lies within 5 pixels of an anchor's centre: x from 5 to 15 on the left and, at a client
// width of 100, 85 to 95 on the right. Where squares overlap, the earlier item wins.
int32_t TGraphMatch::ItemAtPoint(const TPoint& P) {
  auto scan = [&](const TInt32List& table, int32_t sign) {
    for (int32_t k = 1; k < table.Count(); ++k) {
      int32_t y = ItemCentre(table, k);
      if (y == UndefInteger) continue;
      if (y - AnchorHalf <= P.Y && P.Y <= y + AnchorHalf) return sign * k;
    }
    return 0;
  };
  if (P.X >= AnchorMargin - AnchorHalf && P.X <= AnchorMargin + AnchorHalf && FLeftParentCoor.Count() > 1)
    return scan(FLeftParentCoor, 1);
  int32_t w = ClientWidth();
  if (P.X >= w - AnchorMargin - AnchorHalf && P.X <= w - AnchorMargin + AnchorHalf &&
      FRightParentCoor.Count() > 1)
    return scan(FRightParentCoor, -1);
  return 0;
}

// The result has the opposite sign: with left 3 joined to right 5, item 3 gives -5 and item -5
// gives 3. The pair's position is left in FPartnerStoreNumber for MouseUp to delete.
int32_t TGraphMatch::FindPartner(int32_t Item) {
  FPartnerStoreNumber = -1;
  if (CoupledPairs.Count() == 0 || Item == 0) return 0;
  for (int32_t i = 0; i < CoupledPairs.Count(); ++i) {
    int32_t pair = CoupledPairs.AsLongint(i);
    if (Item > 0 && LowHalf(pair) == Item) {
      FPartnerStoreNumber = i;
      return -HighHalf(pair);
    }
    if (Item < 0 && HighHalf(pair) == -Item) {
      FPartnerStoreNumber = i;
      return LowHalf(pair);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TGraphMatch::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(clWhite);
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  TPoint a, b;
  // Lines are drawn before the squares, so that the filled squares cover their ends.
  for (int32_t i = 0; i < CoupledPairs.Count(); ++i) {
    int32_t pair = CoupledPairs.AsLongint(i);
    GetAnchor(LowHalf(pair), a);
    GetAnchor(-HighHalf(pair), b);
    if (a.Y == UndefInteger || b.Y == UndefInteger) continue;
    c->MoveTo(a.X, a.Y);
    c->LineTo(b.X, b.Y);
  }
  auto square = [&](int32_t item) {
    GetAnchor(item, a);
    if (a.Y == UndefInteger) return;
    c->MoveTo(a.X - AnchorHalf, a.Y - AnchorHalf);
    c->LineTo(a.X + AnchorHalf, a.Y - AnchorHalf);
    c->LineTo(a.X + AnchorHalf, a.Y + AnchorHalf);
    c->LineTo(a.X - AnchorHalf, a.Y + AnchorHalf);
    c->LineTo(a.X - AnchorHalf, a.Y - AnchorHalf);
    c->Rectangle(a.X - AnchorHalf, a.Y - AnchorHalf, a.X + AnchorHalf, a.Y + AnchorHalf);
  };
  for (int32_t k = 1; k < FLeftParentCoor.Count(); ++k) square(k);
  for (int32_t k = 1; k < FRightParentCoor.Count(); ++k) square(-k);
  if (FLastHighlight != 0) {
    c->Brush()->SetColor(clAqua);
    square(FLastHighlight);
  }
  c->Brush()->SetColor(Color());
}

void TGraphMatch::InvalidateAnchor(int32_t item) {
  TPoint p;
  GetAnchor(item, p);
  if (item == 0 || p.Y == UndefInteger || !Widget()) return;
  // Reaches one pixel beyond the square on each side: 13 by 13 pixels, from -6 to +6 around the
  // centre.
  Widget()->update(QRect(p.X - AnchorHalf - 1, p.Y - AnchorHalf - 1, 2 * AnchorHalf + 3, 2 * AnchorHalf + 3));
}

void TGraphMatch::InvertListItem(int32_t Index, TListBox* ListBox) {
  if (!ListBox || Index < 0 || Index >= ListBox->Items().Count()) return;
  if (ListBox != FLeftList && ListBox != FRightList) return;
  std::set<int32_t>& inverted = ListBox == FLeftList ? FInvertedLeft : FInvertedRight;
  // erase returns 0 for an item not in the set, and only then is it inserted, so two calls with
  // the same index cancel out.
  if (!inverted.erase(Index)) inverted.insert(Index);
  if (inverted.empty()) {
    ListBox->RemoveOverlay(InvertedItemLayer);
    return;
  }
  // The overlay holds a reference to the member set, not a copy, and must be removed before this
  // object goes; ReleaseList does so.
  ListBox->SetOverlay(InvertedItemLayer, [ListBox, &inverted](TCanvas* canvas) {
    for (int32_t i : inverted) InvertRect(canvas->Handle(), ListBox->ItemRect(i));
  });
}

void TGraphMatch::UpdateHighlight(const TPoint& P) {
  int32_t h = ItemAtPoint(P);
  if (h == FLastHighlight) return;
  int32_t old = FLastHighlight;
  FLastHighlight = h;
  // Going from left item 2 to right item 3 takes the highlight from 2 to -3: left index 1 is
  // toggled back and right index 2 inverted. A missed toggle would leave an item inverted.
  if (old != 0) {
    InvalidateAnchor(old);
    InvertListItem(std::abs(old) - 1, old > 0 ? FLeftList : FRightList);
  }
  if (h != 0) {
    InvalidateAnchor(h);
    InvertListItem(std::abs(h) - 1, h > 0 ? FLeftList : FRightList);
  }
}

// The rubber band is drawn over the control in XOR: the line from the fixed end to where the
// picked-up line ended takes that line away, and the line to the pointer shows the band.
void TGraphMatch::ShowRubberBand() {
  SetOverlay(0, [this](TCanvas* canvas) {
    // XOR with the control's colour turns a background of that colour to 0, black, and a black
    // line back into background. When no line was picked up, the first line starts and ends at the
    // same point.
    canvas->Pen()->SetColor(Color());
    canvas->Pen()->SetMode(pmXor);
    canvas->MoveTo(FStartDragPoint.X, FStartDragPoint.Y);
    canvas->LineTo(FPickedPoint.X, FPickedPoint.Y);
    canvas->MoveTo(FStartDragPoint.X, FStartDragPoint.Y);
    canvas->LineTo(FDragPoint.X, FDragPoint.Y);
  });
}

// ---------------------------------------------------------------------------------------------
// The mouse

void TGraphMatch::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // The press applies to the highlighted anchor, set by an earlier pointer move, not to one looked
  // up from X and Y.
  if (Button != mbLeft || FDragging || FLastHighlight == 0) return;
  int32_t partner = FindPartner(FLastHighlight);
  TPoint pressed;
  GetAnchor(FLastHighlight, pressed);
  SetCursorPos(ClientToScreen(pressed).X, ClientToScreen(pressed).Y);
  FDragPoint = pressed;
  FPickedPoint = pressed;
  FDragging = true;
  // On a connected anchor the pressed end is picked up and the partner's end stays fixed: with
  // left 3 joined to right 5, pressing right 5 starts the line at left 3.
  if (partner != 0)
    GetAnchor(partner, FStartDragPoint);
  else
    FStartDragPoint = pressed;
  FCanDrop = true;
  SetCursor(crDrag);
}

void TGraphMatch::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!FLeftList || !FRightList || FLeftList->Items().Count() == 0 || FRightList->Items().Count() == 0)
    return;
  TPoint p = Point(X, Y);
  // Comes before the drag test, so the highlight follows the pointer without a drag too.
  UpdateHighlight(p);
  if (!(Shift.Contains(ssLeft) || Shift.Contains(ssShift)) || !FDragging) return;
  FDragPoint = p;
  ShowRubberBand();
  if (FLastHighlight != 0) {
    int32_t s = ItemAtPoint(FStartDragPoint);
    // Numbers of the same side have a positive product and are refused: left 3 to left 2 gives 6.
    // Left 3 to right 5 gives -15, and the handler gets 2 and 4.
    if (static_cast<int64_t>(s) * FLastHighlight <= 0) {
      FCanDrop = true;
      if (DragNotify) {
        int32_t leftItem = FLastHighlight > 0 ? FLastHighlight : s;
        int32_t rightItem = FLastHighlight < 0 ? -FLastHighlight : -s;
        DragNotify(this, leftItem - 1, rightItem - 1, FCanDrop);
      }
    } else {
      FCanDrop = false;
    }
  } else {
    FCanDrop = true;
  }
  if (Screen) Screen->SetCursor(FCanDrop ? crDrag : crNoDrop);
}

void TGraphMatch::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  // Cleared before the handlers below are called, so they run with the drag already over.
  FDragging = false;
  RemoveOverlay(0);
  if (Screen) Screen->SetCursor(crDefault);
  int32_t s = ItemAtPoint(FStartDragPoint);
  int32_t h = FLastHighlight;
  if (h != 0 && FCanDrop && s != 0 && static_cast<int64_t>(s) * h < 0) {
    // Both ends lose their old pairs before the new one is added. The second search must follow
    // the first deletion, which shifts positions; if the two ends were already joined, it finds
    // nothing more.
    if (FindPartner(h) != 0) DeletePair(FPartnerStoreNumber);
    if (FindPartner(s) != 0) DeletePair(FPartnerStoreNumber);
    int32_t leftItem = h > 0 ? h : s;
    int32_t rightItem = h < 0 ? -h : -s;
    AppendPair(leftItem - 1, rightItem - 1);
    if (DropNotify) DropNotify(this);
  } else if (h == 0 && s != 0) {
    // Dropped away from the anchors, a picked-up connection is removed, while a line begun at a
    // free anchor leaves no trace.
    if (FindPartner(s) != 0) DeletePair(FPartnerStoreNumber);
  }
  SetCursor(crDefault);
  Invalidate();
}
