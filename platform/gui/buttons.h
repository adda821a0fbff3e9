#pragma once
// Buttons with glyphs: bit buttons with their standard kinds, and speed buttons that stay down
// alone or in groups.

#include <cstdint>

#include "platform/graphics/bitmap.h"
#include "platform/gui/stdctrls.h"

enum TBitBtnKind : uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonStyle : uint8_t { bsAutoDetect, bsWin31, bsNew };

// Draws the face of a push button over the whole rectangle and answers the area inside its
// bevel.
TRect DrawButtonFace(TCanvas* canvas, const TRect& client, int32_t bevelWidth, TButtonStyle style,
                     bool isRounded, bool isDown, bool isFocused);

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
  TBitBtnKind Kind() const { return FKind; }
  // A kind sets the caption, the modal result and the default or cancel role.
  void SetKind(TBitBtnKind v);
  TBitmap* Glyph() { return &FGlyph; }
  int32_t NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int32_t v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t v) { FMargin = v; }
  int32_t Spacing() const { return FSpacing; }
  void SetSpacing(int32_t v) { FSpacing = v; }
  // A Close button closes its form.
  void Click() override;

 private:
  void GlyphChanged();
  TBitBtnKind FKind = bkCustom;
  TBitmap FGlyph;
  int32_t FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int32_t FMargin = -1;
  int32_t FSpacing = 4;
};

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t v);
  bool Down() const { return FDown; }
  // A grouped button that goes down brings the others of its group up.
  void SetDown(bool v);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  bool Flat() const { return FFlat; }
  void SetFlat(bool v);
  TBitmap* Glyph() { return &FGlyph; }
  int32_t NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int32_t v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  int32_t Margin() const { return FMargin; }
  void SetMargin(int32_t v);
  int32_t Spacing() const { return FSpacing; }
  void SetSpacing(int32_t v);
  TButtonState State() const { return FState; }
  void SetState(TButtonState v) { FState = v; }

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void SetEnabled(bool value) override;

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  bool ClicksOnRelease() const override { return false; }
  bool MouseInControl() const { return FMouseInControl; }

 private:
  void UpdateExclusive();
  int32_t FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FFlat = false;
  TBitmap FGlyph;
  int32_t FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int32_t FMargin = -1;
  int32_t FSpacing = 4;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FMouseInControl = false;
};
