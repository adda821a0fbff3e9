// Pointer input of the structure window: the hover highlight and the selection protocol of the
// button presses.
#include <cmath>
#include <cstdlib>

#include "core/planegeom.h"
#include "editor/ui/structw.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"

namespace {

// Left and top edges inside, right and bottom edges outside.
bool InRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return left <= x && x < right && top <= y && y < bottom;
}

}  // namespace

// Finds what lies under the pointer in up to three passes. The nearest bond closer than t pixels
// comes first, then atoms, which may take over from the bond, and brackets only if neither was
// found. Kinds whose flag is off are skipped, and an empty result means nothing is near enough.
TStructureWindow::THighlight TStructureWindow::FindHighlight(int32_t cx, int32_t cy) const {
  const TEditedMolecule& m = *FMolecule;
  auto px = [&](uint32_t a) { return TSimpleMolecule::XRoundForDC(m.FAtom->RX(a)); };
  auto py = [&](uint32_t a) { return TSimpleMolecule::YRoundForDC(m.FAtom->RY(a)); };
  int32_t t = std::max<int32_t>(m.FontBoxSize(), 6);
  int32_t best = t;
  // Larger than any distance expected inside a box, so the first atom box that holds the pointer
  // wins even over a nearer bond.
  int32_t bestInBox = 1000000;
  THighlight candidate;
  if (FIsHighlightBond) {
    for (uint32_t b = 1; b <= m.FBond->NBonds(); b++) {
      const uint16_t a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
      const int32_t x1 = px(a1), y1 = py(a1), x2 = px(a2), y2 = py(a2);
      // The distance below is to the line through both atoms, so this box keeps out points far
      // beyond the ends of the bond.
      if (!InRect(cx, cy, std::min(x1, x2) - t, std::min(y1, y2) - t, std::max(x1, x2) + t,
                  std::max(y1, y2) + t))
        continue;
      // Atoms on the same pixel define no line; the large value keeps such a bond from being
      // chosen.
      const int32_t d = x1 == x2 && y1 == y2
                            ? 32500
                            : static_cast<int32_t>(std::lround(std::fabs(PointLineDistance(
                                  static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(x1),
                                  static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2)))));
      if (d < best) {
        best = d;
        candidate = {THighlightKind::Bond, static_cast<uint16_t>(b)};
      }
    }
  }
  if (candidate.Kind == THighlightKind::Bond) {
    // A short bond shrinks the atom boxes so that its middle still selects it.
    const uint16_t a1 = m.FBond->AT(candidate.Number, 1), a2 = m.FBond->AT(candidate.Number, 2);
    const int64_t dx = px(a2) - px(a1), dy = py(a2) - py(a1);
    const int64_t l2 = dx * dx + dy * dy;
    // The limit is a length of 2.5 t. With t = 6 a level bond of 10 pixels qualifies (100 against
    // 225) and t becomes 4, so the pointer at the middle, 5 pixels from both atoms, is in neither
    // box and the bond stays chosen.
    if (l2 <= std::llround(6.25 * t * t))
      t = std::max<int32_t>(1, static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(l2)) / 2.5)));
  }
  if (FIsHighlightAtom) {
    for (uint32_t a = 1; a <= m.FAtom->NAtoms(); a++) {
      const int32_t x = px(a), y = py(a);
      const int32_t d = std::abs(cx - x) + std::abs(cy - y);
      if (d < best) {
        best = d;
        candidate = {THighlightKind::Atom, static_cast<uint16_t>(a)};
      }
      if (InRect(cx, cy, x - t, y - t, x + t, y + t) && d < bestInBox) {
        bestInBox = d;
        candidate = {THighlightKind::Atom, static_cast<uint16_t>(a)};
      }
    }
  }
  if (FIsHighlightBracket && candidate.Kind == THighlightKind::None) {
    for (uint32_t k = 1; k <= m.FBrackets->MaxIndex(); k++) {
      const TSingleBracket br = m.FBrackets->Data(k);
      for (int32_t x : {br.X1, br.X2}) {
        // Each of the two uprights has its own strip: with DeltaX 8 and the upright at 100, the
        // pointer hits from 96 to 103.
        const int32_t half = br.DeltaX / 2;
        const int32_t d = std::abs(cx - x);
        if (InRect(cx, cy, x - half, br.YMin, x + half, br.YMax) && d < bestInBox) {
          bestInBox = d;
          candidate = {THighlightKind::Bracket, static_cast<uint16_t>(k)};
        }
      }
    }
  }
  return candidate;
}

TStructureWindow::THighlight TStructureWindow::CurrentHighlight() const {
  if (FHighlightAtom != 0) return {THighlightKind::Atom, FHighlightAtom};
  if (FHighlightBond != 0) return {THighlightKind::Bond, FHighlightBond};
  if (FHighlightBracket != 0) return {THighlightKind::Bracket, FHighlightBracket};
  return {};
}

// Sets all three fields at once, so at most one is other than 0.
void TStructureWindow::SetHighlight(const THighlight& h) {
  FHighlightAtom = h.Kind == THighlightKind::Atom ? h.Number : 0;
  FHighlightBond = h.Kind == THighlightKind::Bond ? h.Number : 0;
  FHighlightBracket = h.Kind == THighlightKind::Bracket ? h.Number : 0;
}

void TStructureWindow::ClearHighlight() {
  if (!AnyHighlight()) return;
  SetHighlight({});
  Invalidate();
}

// Hovering highlights only while someone listens to OnSelection. While notification is off the
// candidate is empty, so an old highlight is removed, and the window is redrawn only when the
// highlight changes.
void TStructureWindow::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TAutoSizeWindow::MouseMove(Shift, X, Y);
  if (Moving() || !(FIsHighlightAtom || FIsHighlightBond || FIsHighlightBracket) ||
      FMolecule->FontBoxSize() == 0 || !OnSelection)
    return;
  const THighlight candidate = FNotificationEnable ? FindHighlight(X, Y) : THighlight{};
  if (candidate == CurrentHighlight()) return;
  SetHighlight(candidate);
  Invalidate();
}

// Notification is off while the handler runs, so a press that arrives meanwhile, for example from
// a dialog's message loop, does not raise the event again. The flag must come back on after an
// exception too, or the window would stop reporting selections.
void TStructureWindow::RaiseSelection(TShiftState Shift, int32_t X, int32_t Y) {
  FNotificationEnable = false;
  try {
    OnSelection(this, FHighlightBracket, Shift, X, Y, FHighlightAtom, FHighlightBond);
  } catch (...) {
    FNotificationEnable = true;
    throw;
  }
  FNotificationEnable = true;
}

// The order differs by button: for the left one the event replaces the inherited handling, for the
// right and middle ones it follows it. The notify flag is taken before the inherited handling
// runs.
void TStructureWindow::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (CanFocus()) SetFocus();
  const bool notify = FNotificationEnable && OnSelection;
  switch (Button) {
    case mbLeft:
      // Ctrl+Shift with the left button puts the structure's key on the clipboard as text; the
      // press then goes on as an ordinary one.
      if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0 && InChILibraryLoaded())
        Clipboard()->SetAsText(GetStructureKey(*FMolecule, InChIAtomLimit, false));
      if (notify && (AnyHighlight() || FEmptyNotify))
        RaiseSelection(Shift, X, Y);
      else
        TAutoSizeWindow::MouseDown(Button, Shift, X, Y);
      break;
    case mbRight:
      TAutoSizeWindow::MouseDown(Button, Shift, X, Y);
      if (notify && AnyHighlight()) {
        RaiseSelection(Shift, X, Y);
      } else if (AnyHighlight() || !FShowPopupMenu) {
        // Reached with a highlight that cannot be reported, or with the popup menu turned off. A
        // highlight thus keeps the menu from opening even when nobody is notified.
        if (FEmptyNotify && notify) RaiseSelection(Shift, X, Y);
      } else if (PopupMenu() != nullptr) {
        const TPoint at = ClientToScreen(Point(X, Y));
        PopupMenu()->SetPopupComponent(this);
        PopupMenu()->Popup(at.X, at.Y);
      }
      break;
    case mbMiddle:
      TAutoSizeWindow::MouseDown(Button, Shift, X, Y);
      // Reported with or without a highlight, whatever FEmptyNotify says.
      if (notify) RaiseSelection(Shift, X, Y);
      break;
  }
}
