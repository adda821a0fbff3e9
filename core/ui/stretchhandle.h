#pragma once
// TStretchHandle frames another control (its child) on the same parent and lets the user move and
// resize the child with the mouse and move it with the arrow keys: small squares at the corners
// and edge midpoints, a grid to snap to, the parent's area as the limit, an isotropic (square) and
// a move-only mode. Several handles on one parent form a multi-selection that only moves, together.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/control.h"

ZARN_DECLARE_EXCEPTION(EBadChild, Exception)

enum TDragStyle : uint8_t {
  dsMove,
  dsSizeTopLeft,
  dsSizeTopRight,
  dsSizeBottomLeft,
  dsSizeBottomRight,
  dsSizeTop,
  dsSizeLeft,
  dsSizeBottom,
  dsSizeRight
};

// The prospective frame during a drag, as left, top, width and height (in Left, Top, Right and
// Bottom) in the parent's client coordinates; all zero when a drag ends.
using TNotifyDrag = std::function<void(TObject* Sender, TRect Rect)>;

// The grid step in pixels, 1 to 100; 1 is no grid.
using GridValues = uint8_t;

class TStretchHandle : public TCustomControl {
 public:
  explicit TStretchHandle(TComponent* AOwner);

  // Frames a control; a form raises EBadChild, nil only detaches.
  void Attach(TControl* ChildControl);
  void Detach();
  void SetColors(TColor Color1, TColor Color2);
  // Paints in the secondary colour from now on (one of several selected handles).
  void SwitchColor();
  // Brings (sends) the child to the front (back), the handle to the front, and focuses the handle.
  void BringToFront();
  void SendToBack();
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TControl* Child() const { return FChildControl; }
  void SetChild(TControl* value) { Attach(value); }
  bool Attached() const { return IsAttached(); }
  bool IsAttached() const { return FChildControl != nullptr; }

  TColor Color() const { return FPrimaryColor; }
  void SetColor(TColor value) { FPrimaryColor = value; }
  TColor SecondaryColor() const { return FSecondaryColor; }
  void SetSecondaryColor(TColor value) { FSecondaryColor = value; }
  // The colour the squares are painted in now.
  TColor PaintColor() const { return FColor; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool value) { FLocked = value; }
  GridValues GridX() const { return FGridX; }
  void SetGridX(GridValues value);
  GridValues GridY() const { return FGridY; }
  void SetGridY(GridValues value);
  bool SnapToGrid() const { return GetGridState(); }
  void SetSnapToGrid(bool value) { SetGridState(value); }
  bool Isotropic() const { return FIsIsotropic; }
  void SetIsotropic(bool value) { FIsIsotropic = value; }
  bool DragOnly() const { return FDragOnly; }
  void SetDragOnly(bool value) { FDragOnly = value; }
  TDragStyle DragStyle() const { return FDragStyle; }

  TNotifyDrag OnDragNotify;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;

 protected:
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void SetGridState(bool Value);
  bool GetGridState() const { return FGridX > 1 || FGridY > 1; }
  // The other handles on the same parent (attached ones only when asked).
  std::vector<TStretchHandle*> OtherHandles(bool attachedOnly) const;
  TPoint Snap(int32_t x, int32_t y) const;
  TPoint Clamp(TPoint p) const;
  TRect FrameFor(TPoint p) const;
  void ReportFrame(const TRect& r);
  void MoveOthers(int32_t dx, int32_t dy);
  void PostToChild(uint32_t msg, uintptr_t param);

  TPoint FDragOffset;
  TDragStyle FDragStyle = dsMove;
  bool FDragging = false;
  TRect FDragRect;
  bool FLocked = false;
  TColor FColor = clBlack;
  TColor FPrimaryColor = clBlack;
  TColor FSecondaryColor = clGray;
  GridValues FGridX = 1;
  GridValues FGridY = 1;
  TControl* FChildControl = nullptr;
  bool FIsIsotropic = false;
  bool FDragOnly = false;
};
