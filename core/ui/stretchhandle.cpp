/*
 * Keeps a frame and its child control in step while the user drags or presses arrow keys. Hovering
 * picks the drag style, pressing the button fixes the starting point, and moving with the button
 * down only reports a prospective frame; the release applies it. SetBounds is the one place that
 * moves child and handle together, so mouse and keyboard changes both end there, and the lock is
 * enforced there too. Handles find each other through their common parent, which is how several of
 * them move as a group and take the secondary colour.
 */
#include "core/ui/stretchhandle.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"

namespace {

// A child at 10 with width 50 gets a handle at 8 with width 55, so the frame stands out 2 pixels
// on the left and 3 on the right. Attach, SetBounds and KeyDown must use the same pair, or the
// child would creep with each change.
constexpr int32_t FrameGap = 2;    // the child stands this far inside the handle
constexpr int32_t FrameExtra = 5;  // the handle is this much larger than the child
constexpr int32_t Square = 5;      // side of the squares, and the reach of a corner or edge
// Equal to FrameExtra, so a handle sized down to the minimum gives its child a size of 0, not a
// negative one.
constexpr int32_t MinSize = 5;

}  // namespace

TStretchHandle::TStretchHandle(TComponent* AOwner) : TCustomControl(AOwner) {
  // Only the squares are painted: the child shows through the rest.
  Widget()->setAutoFillBackground(false);
  SetBounds(Left(), Top(), 24, 24);
  SetEnabled(false);
  SetVisible(false);
}

void TStretchHandle::SetGridX(GridValues value) {
  // A step of 0 becomes 1; otherwise the arrow keys, which move by the step, would do nothing.
  FGridX = std::clamp<GridValues>(value, 1, 100);
}

void TStretchHandle::SetGridY(GridValues value) {
  FGridY = std::clamp<GridValues>(value, 1, 100);
}

void TStretchHandle::SetGridState(bool Value) {
  // Overwrites both steps, so individual values set before are lost.
  FGridX = FGridY = Value ? 8 : 1;
}

std::vector<TStretchHandle*> TStretchHandle::OtherHandles(bool attachedOnly) const {
  std::vector<TStretchHandle*> out;
  if (!Parent()) return out;
  for (int32_t i = 0; i < Parent()->ControlCount(); ++i) {
    auto* h = dynamic_cast<TStretchHandle*>(Parent()->Controls(i));
    if (h && h != this && (!attachedOnly || h->Attached())) out.push_back(h);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

void TStretchHandle::Attach(TControl* ChildControl) {
  // Tested before anything changes, so a refused form leaves the present attachment as it was. A
  // null pointer passes this cast and is handled after the Detach.
  if (dynamic_cast<TForm*>(ChildControl)) throw EBadChild("Handles can not be attached to this component");
  if (Attached()) Detach();
  if (!ChildControl) return;
  FChildControl = ChildControl;
  // Asks to be told when the child is destroyed; Notification then clears the pointer before it
  // can dangle.
  ChildControl->FreeNotification(this);
  SetParent(ChildControl->Parent());
  // FChildControl is already set, so this also sets the child's bounds, to the values it has: Left
  // - 2 + 2 and Width + 5 - 5.
  SetBounds(ChildControl->Left() - FrameGap, ChildControl->Top() - FrameGap,
            ChildControl->Width() + FrameExtra, ChildControl->Height() + FrameExtra);
  FColor = FPrimaryColor;
  // Needs the parent set above, since OtherHandles searches the parent's controls. One other
  // attached handle is enough to turn both it and this one to the secondary colour.
  for (TStretchHandle* other : OtherHandles(true)) {
    FColor = FSecondaryColor;
    other->SwitchColor();
  }
  FDragRect = TRect{};
  SetEnabled(true);
  SetVisible(true);
  // The base version raises the handle alone; the class's own BringToFront would raise the child
  // too and change its place among its siblings.
  TControl::BringToFront();
  if (CanFocus()) SetFocus();
}

// Also works with nothing attached. The lock does not outlive the attachment, and without a parent
// this handle no longer counts in the searches of the others.
void TStretchHandle::Detach() {
  if (FChildControl) FChildControl->RemoveFreeNotification(this);
  FChildControl = nullptr;
  FLocked = false;
  SetEnabled(false);
  SetVisible(false);
  SetParent(nullptr);
  FDragRect = TRect{};
}

void TStretchHandle::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove || component != FChildControl) return;
  // The framed control is going away: the handle lets go of it.
  FChildControl = nullptr;
  // The pointer is cleared first so that Detach does not call RemoveFreeNotification on a control
  // being destroyed. While the handle or its parent is itself being destroyed, the rest of Detach
  // is skipped, as it would change the parent's list of controls.
  if (!Destroying() && !(Parent() && Parent()->Destroying())) Detach();
}

void TStretchHandle::SetColors(TColor Color1, TColor Color2) {
  FPrimaryColor = Color1;
  FSecondaryColor = Color2;
  // Handles without a child count here too, unlike in Attach.
  FColor = OtherHandles(false).empty() ? FPrimaryColor : FSecondaryColor;
}

void TStretchHandle::SwitchColor() {
  FColor = FSecondaryColor;
}

void TStretchHandle::BringToFront() {
  if (FChildControl) FChildControl->BringToFront();
  // The handle goes up after the child, or the child would cover the squares.
  TControl::BringToFront();
  if (CanFocus()) SetFocus();
}

void TStretchHandle::SendToBack() {
  if (FChildControl) FChildControl->SendToBack();
  // The handle still goes to the front, so its squares stay visible above whatever now covers the
  // child.
  TControl::BringToFront();
  if (CanFocus()) SetFocus();
}

void TStretchHandle::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  bool wasVisible = Visible();
  // While locked, neither child nor handle moves, whoever calls: a drag, an arrow key or another
  // handle's MoveOthers.
  if (!FLocked) {
    if (FChildControl)
      FChildControl->SetBounds(ALeft + FrameGap, ATop + FrameGap, AWidth - FrameExtra, AHeight - FrameExtra);
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  }
  if (!Visible() && wasVisible) SetVisible(true);
}

// ---------------------------------------------------------------------------------------------

void TStretchHandle::Paint() {
  TCanvas* c = Canvas();
  TRect r = Rect(0, 0, Width() - 1, Height() - 1);
  c->Brush()->SetColor(FColor);
  c->Brush()->SetStyle(bsSolid);
  if (FDragOnly) return;
  c->FillRect(Rect(r.Left, r.Top, r.Left + Square, r.Top + Square));
  c->FillRect(Rect(r.Right - Square, r.Top, r.Right, r.Top + Square));
  c->FillRect(Rect(r.Right - Square, r.Bottom - Square, r.Right, r.Bottom));
  c->FillRect(Rect(r.Left, r.Bottom - Square, r.Left + Square, r.Bottom));
  if (FIsIsotropic) return;
  // For a handle 45 wide r.Right is 44 and mx is 22, so the middle square runs from 20 to 25, the
  // same 5 pixels as a corner.
  int32_t mx = static_cast<int32_t>(std::trunc((r.Right - r.Left) / 2.0));
  int32_t my = static_cast<int32_t>(std::trunc((r.Bottom - r.Top) / 2.0));
  c->FillRect(Rect(mx - 2, r.Top, mx + 3, r.Top + Square));
  c->FillRect(Rect(mx - 2, r.Bottom - Square, mx + 3, r.Bottom));
  c->FillRect(Rect(r.Left, my - 2, r.Left + Square, my + 3));
  c->FillRect(Rect(r.Right - Square, my - 2, r.Right, my + 3));
}

// ---------------------------------------------------------------------------------------------

TPoint TStretchHandle::Snap(int32_t x, int32_t y) const {
  // With a step of 8, x = 21 gives 2 * 8 - 2 = 14 and x = 30 gives 22. A drag uses the difference
  // between two such points, here 8, so the frame moves in whole steps from where it started.
  if (FGridX > 1) x = (x / FGridX) * FGridX - FrameGap;
  if (FGridY > 1) y = (y / FGridY) * FGridY - FrameGap;
  return Point(x, y);
}

TPoint TStretchHandle::Clamp(TPoint p) const {
  if (!Parent()) return p;
  // The point is relative to the handle, so the parent's left edge lies at -Left(). With Left 30
  // and a parent 200 wide, X stays within -30 and 170.
  p.X = std::clamp(p.X, -Left(), Parent()->Width() - Left());
  p.Y = std::clamp(p.Y, -Top(), Parent()->Height() - Top());
  return p;
}

TRect TStretchHandle::FrameFor(TPoint p) const {
  // Computes from the handle's present bounds, which stay unchanged during the drag, so each call
  // gives the whole change since MouseDown and rounding does not add up.
  int32_t a = p.X, b = p.Y;
  const TPoint& o = FDragOffset;
  int32_t left = Left(), top = Top(), width = Width(), height = Height();
  switch (FDragStyle) {
    case dsMove:
      left = Left() + a - o.X;
      top = Top() + b - o.Y;
      break;
    case dsSizeTopLeft:
      if (FIsIsotropic) b = a;
      left = Left() + a - o.X;
      top = Top() + b - o.Y;
      // The width gives up what the left edge gains, which holds the right edge still: from Left
      // 50 and Width 40, a pull of 10 to the right gives 60 and 30, and the edge stays at 90.
      width = Width() - (left - Left());
      height = Height() - (top - Top());
      break;
    case dsSizeTopRight:
      // Mirrors the movement, because at this corner growing means X up but Y down. With Width 40,
      // X going from 38 to 48 takes b from 2 to -8, so the top rises by 10 while the width grows
      // by 10.
      if (FIsIsotropic) b = Width() - a;
      top = Top() + b - o.Y;
      width = Width() + a - o.X;
      height = Height() - (top - Top());
      break;
    case dsSizeBottomLeft:
      if (FIsIsotropic) b = Width() - a;
      left = Left() + a - o.X;
      width = Width() - (left - Left());
      height = Height() + b - o.Y;
      break;
    case dsSizeBottomRight:
      if (FIsIsotropic) b = a;
      width = Width() + a - o.X;
      height = Height() + b - o.Y;
      break;
    // An edge style left over from before Isotropic was switched on sizes that edge alone.
    case dsSizeTop:
      top = Top() + b - o.Y;
      height = Height() - (top - Top());
      break;
    case dsSizeLeft:
      left = Left() + a - o.X;
      width = Width() - (left - Left());
      break;
    case dsSizeBottom:
      height = Height() + b - o.Y;
      break;
    case dsSizeRight:
      width = Width() + a - o.X;
      break;
  }
  return TRect{left, top, std::max(width, MinSize), std::max(height, MinSize)};
}

void TStretchHandle::ReportFrame(const TRect& r) {
  FDragRect = r;
  if (OnDragNotify) OnDragNotify(this, r);
}

void TStretchHandle::MoveOthers(int32_t dx, int32_t dy) {
  for (TStretchHandle* other : OtherHandles(true)) {
    other->Invalidate();
    // The other handle's SetBounds takes its child along; sizes are kept, and a locked handle
    // stays where it is.
    other->SetBounds(other->Left() + dx, other->Top() + dy, other->Width(), other->Height());
  }
}

void TStretchHandle::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && !FLocked) {
    TPoint p = Snap(X, Y);
    X = p.X;
    Y = p.Y;
    // The offset is snapped like the later points; a raw one would leave a remainder smaller than
    // a grid step in each difference.
    FDragOffset = p;
    FDragging = true;
    ReportFrame(FrameFor(p));
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStretchHandle::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // The style is chosen only while no drag runs, so it cannot change when the pointer leaves the
  // square it started on.
  if (!FDragging) {
    SetCursor(DragCursor());
    TDragStyle style = dsMove;
    // With another handle on the parent, or in move-only mode, the style stays dsMove wherever the
    // pointer is.
    if (OtherHandles(false).empty() && !FDragOnly) {
      const int32_t l = 0, t = 0, r = ClientWidth(), b = ClientHeight();
      auto near = [](int32_t v, int32_t edge) { return std::abs(v - edge) < Square; };
      auto nearMid = [](int32_t v, int32_t extent) { return std::fabs(v - extent / 2.0) < 3; };
      TCursor cursor = DragCursor();
      auto pick = [&](TDragStyle s, TCursor c) {
        style = s;
        cursor = c;
      };
      // A later match replaces an earlier one, so on a tiny handle, where the areas overlap, an
      // edge wins over a corner. At width 10, X = 3 is near both the left side and the middle.
      if (near(X, l) && near(Y, t)) pick(dsSizeTopLeft, crSizeNWSE);
      if (near(X, r) && near(Y, b)) pick(dsSizeBottomRight, crSizeNWSE);
      if (near(X, r) && near(Y, t)) pick(dsSizeTopRight, crSizeNESW);
      if (near(X, l) && near(Y, b)) pick(dsSizeBottomLeft, crSizeNESW);
      if (!FIsIsotropic) {
        if (nearMid(X, r - l) && near(Y, t)) pick(dsSizeTop, crSizeNS);
        if (nearMid(X, r - l) && near(Y, b)) pick(dsSizeBottom, crSizeNS);
        if (nearMid(Y, b - t) && near(X, l)) pick(dsSizeLeft, crSizeWE);
        if (nearMid(Y, b - t) && near(X, r)) pick(dsSizeRight, crSizeWE);
      }
      SetCursor(cursor);
    }
    FDragStyle = style;
    if (FLocked) SetCursor(crNoDrop);
  } else {
    TPoint p = Clamp(Snap(X, Y));
    X = p.X;
    Y = p.Y;
    ReportFrame(FrameFor(p));
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TStretchHandle::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    TPoint p = Clamp(Snap(X, Y));
    X = p.X;
    Y = p.Y;
    if (FDragging) {
      TRect frame = FrameFor(p);
      // The empty frame tells the listener that the drag is over before the real bounds change.
      ReportFrame(TRect{});
      if (frame.Left != Left() || frame.Top != Top()) Invalidate();
      // Must come before SetBounds: the distance is taken from the old Left and Top, and
      // afterwards it would be 0.
      if (FDragStyle == dsMove) MoveOthers(frame.Left - Left(), frame.Top - Top());
      // Right and Bottom hold the width and the height here, as FrameFor returns them.
      SetBounds(frame.Left, frame.Top, frame.Right, frame.Bottom);
      FDragging = false;
      if (CanFocus()) SetFocus();
    }
    SetMouseCapture(false);
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------------------------

void TStretchHandle::KeyDown(uint16_t& Key, TShiftState Shift) {
  int32_t dx = 0, dy = 0;
  switch (Key) {
    case VK_LEFT:
      dx = -FGridX;
      break;
    case VK_RIGHT:
      dx = FGridX;
      break;
    case VK_UP:
      dy = -FGridY;
      break;
    case VK_DOWN:
      dy = FGridY;
      break;
    default:
      break;
  }
  if (dx != 0 || dy != 0) {
    if (FChildControl) FChildControl->Invalidate();
    Invalidate();
    SetBounds(Left() + dx, Top() + dy, Width(), Height());
    MoveOthers(dx, dy);
  }
  // Built from the child's actual bounds after the move, so a locked handle reports its unchanged
  // place.
  if (FChildControl && OnDragNotify)
    OnDragNotify(this, TRect{FChildControl->Left() - FrameGap, FChildControl->Top() - FrameGap,
                             FChildControl->Width() + FrameExtra, FChildControl->Height() + FrameExtra});
  // The inherited handler gets Key by reference and may change it; the child is sent the value
  // that arrived.
  uint16_t key = Key;
  TCustomControl::KeyDown(Key, Shift);
  PostToChild(WM_KEYDOWN, key);
}

void TStretchHandle::KeyUp(uint16_t& Key, TShiftState Shift) {
  uint16_t key = Key;
  TCustomControl::KeyUp(Key, Shift);
  PostToChild(WM_KEYUP, key);
}

void TStretchHandle::KeyPress(char& Key) {
  char key = Key;
  TCustomControl::KeyPress(Key);
  // Without the cast a char above 127 could be negative where char is signed and widen to a huge
  // parameter; byte E9 must arrive as E9.
  PostToChild(WM_CHAR, static_cast<uint8_t>(key));
}

// Keys the handle takes go on to a windowed child as well.
void TStretchHandle::PostToChild(uint32_t msg, uintptr_t param) {
  // The cast gives null both for no child and for a child without a window of its own, and then
  // nothing is posted.
  if (auto* child = dynamic_cast<TWinControl*>(FChildControl))
    PostMessage(child->Handle(), msg, static_cast<WPARAM>(param), 0);
}
