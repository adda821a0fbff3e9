/*
 * Implements two kinds of glyph button. The bitmap button passes caption, result and icon to a Qt
 * push button, while the speed button paints itself and turns mouse events into a pressed look, a
 * group choice and a click. Both cut their pictures from a strip of one to four equal frames. In
 * the speed button FDown holds the lasting choice and FState the look that Paint draws, so code
 * that changes one must keep the other in step.
 */
#include "platform/gui/buttons.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "platform/graphics/painterdevice.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"

namespace {

// One frame of a glyph strip as it is stored.
QImage StripFrame(const TBitmap& glyph, int32_t numGlyphs, int32_t index) {
  const QImage& image = glyph.Image();
  if (image.isNull()) return {};
  // Frames have equal width: a strip 64 pixels wide with 4 glyphs gives 16 each, so index 2 starts
  // at x = 32. An index past the end takes the last frame.
  int32_t w = image.width() / std::max(1, numGlyphs);
  return image.copy(w * std::min(index, numGlyphs - 1), 0, w, image.height());
}

// One frame of a glyph strip; the glyph's transparent colour (by default that of its bottom-left
// pixel) is see-through.
QImage GlyphFrame(const TBitmap& glyph, int32_t numGlyphs, int32_t index) {
  QImage frame = StripFrame(glyph, numGlyphs, index);
  if (frame.isNull()) return {};
  // The conversion gives each pixel an alpha channel to clear. The key is fully opaque, so only
  // opaque pixels of exactly that colour match.
  frame = frame.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = ToQColor(ColorToRGB(glyph.TransparentColor())).rgb();
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (frame.pixel(x, y) == key) frame.setPixel(x, y, qRgba(0, 0, 0, 0));
  return frame;
}

struct TKindFace {
  const char* Caption;
  TModalResult Result;
  bool Default;
  bool Cancel;
  QStyle::StandardPixmap Icon;
};

// SetKind indexes this table directly with TBitBtnKind, so the rows must keep the order of that
// enumeration.
const TKindFace kKinds[] = {
    {"", mrNone, false, false, QStyle::SP_CustomBase},
    {"OK", mrOk, true, false, QStyle::SP_DialogOkButton},
    {"Cancel", mrCancel, false, true, QStyle::SP_DialogCancelButton},
    {"&Help", mrNone, false, false, QStyle::SP_DialogHelpButton},
    {"&Yes", mrYes, true, false, QStyle::SP_DialogYesButton},
    {"&No", mrNo, false, true, QStyle::SP_DialogNoButton},
    {"&Close", mrNone, false, false, QStyle::SP_DialogCloseButton},
    {"Abort", mrAbort, false, false, QStyle::SP_DialogAbortButton},
    {"&Retry", mrRetry, false, false, QStyle::SP_DialogRetryButton},
    {"&Ignore", mrIgnore, false, false, QStyle::SP_DialogIgnoreButton},
    {"&All", mrAll, false, false, QStyle::SP_DialogYesToAllButton},
};

}  // namespace

// Paints the face and returns the rectangle left for the content. The raised form has a second,
// one-pixel frame inside the bevel: for a client area of 23 by 22 and bevel width 1 that frame
// starts from (1, 1, 22, 21). The style and isRounded arguments have no effect.
TRect DrawButtonFace(TCanvas* canvas, const TRect& client, int32_t bevelWidth, TButtonStyle style,
                     bool isRounded, bool isDown, bool isFocused) {
  (void)style;
  (void)isRounded;
  TRect r = client;
  canvas->Pen()->SetStyle(psSolid);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(r);
  if (isDown) {
    Frame3D(canvas, r, clBtnShadow, clBtnHighlight, bevelWidth);
  } else {
    Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, bevelWidth);
    r.Right += bevelWidth;
    r.Bottom += bevelWidth;
    InflateRect(r, -bevelWidth, -bevelWidth);
    TRect inner = Rect(client.Left + bevelWidth, client.Top + bevelWidth, client.Right - bevelWidth,
                       client.Bottom - bevelWidth);
    Frame3D(canvas, inner, clBtnFace, clBtnShadow, 1);
    r = inner;
  }
  if (isFocused) {
    TRect f = r;
    InflateRect(f, -1, -1);
    canvas->DrawFocusRect(f);
  }
  return r;
}

// ---------------------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  FGlyph.OnChange = [this](TObject*) { GlyphChanged(); };
}

void TBitBtn::SetKind(TBitBtnKind v) {
  FKind = v;
  // A custom kind leaves caption, result and icon as they are.
  if (v == bkCustom) return;
  const TKindFace& face = kKinds[v];
  SetCaption(face.Caption);
  SetModalResult(face.Result);
  if (face.Default) SetDefault(true);
  if (face.Cancel) SetCancel(true);
  if (FGlyph.Empty()) Button()->setIcon(QApplication::style()->standardIcon(face.Icon));
}

void TBitBtn::SetNumGlyphs(int32_t v) {
  FNumGlyphs = std::clamp(v, 1, 4);
  GlyphChanged();
}

void TBitBtn::SetLayout(TButtonLayout v) {
  FLayout = v;
  // Qt puts the icon on the leading side, so a right-to-left direction moves it to the right of
  // the caption.
  Button()->setLayoutDirection(v == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

// Qt gets just the first frame. An empty glyph removes the icon, and the icon size follows the
// frame so that Qt does not shrink a large one.
void TBitBtn::GlyphChanged() {
  QImage frame = GlyphFrame(FGlyph, FNumGlyphs, 0);
  Button()->setIcon(frame.isNull() ? QIcon() : QIcon(QPixmap::fromImage(frame)));
  if (!frame.isNull()) Button()->setIconSize(frame.size());
}

void TBitBtn::Click() {
  // A close button closes its form and does not reach TButton::Click; without a parent form it
  // acts as an ordinary button.
  if (FKind == bkClose) {
    if (TForm* form = GetParentForm(this)) {
      form->Close();
      return;
    }
  }
  TButton::Click();
}

// ---------------------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  FGlyph.OnChange = [this](TObject*) { Invalidate(); };
}

void TSpeedButton::SetGroupIndex(int32_t v) {
  FGroupIndex = v;
  UpdateExclusive();
}

// A button outside a group cannot stay down, and one that is down refuses to come up unless
// FAllowAllUp is set, so a group keeps its choice. Pressing another member releases it through
// UpdateExclusive instead.
void TSpeedButton::SetDown(bool v) {
  if (FGroupIndex == 0) v = false;
  if (v == FDown) return;
  if (FDown && !FAllowAllUp) return;
  FDown = v;
  FState = v ? bsExclusive : bsUp;
  Invalidate();
  if (v) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !FDown || !Parent()) return;
  for (int32_t i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (!other || other == this || other->FGroupIndex != FGroupIndex) continue;
    if (other->FDown) {
      // The fields are written directly because SetDown would refuse to raise this button while
      // FAllowAllUp is false.
      other->FDown = false;
      other->FState = bsUp;
      other->Invalidate();
    }
    other->FAllowAllUp = FAllowAllUp;
  }
}

void TSpeedButton::SetAllowAllUp(bool v) {
  FAllowAllUp = v;
  UpdateExclusive();
}
void TSpeedButton::SetFlat(bool v) {
  FFlat = v;
  Invalidate();
}
void TSpeedButton::SetNumGlyphs(int32_t v) {
  FNumGlyphs = std::clamp(v, 1, 4);
  Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout v) {
  FLayout = v;
  Invalidate();
}
void TSpeedButton::SetMargin(int32_t v) {
  FMargin = v;
  Invalidate();
}
void TSpeedButton::SetSpacing(int32_t v) {
  FSpacing = v;
  Invalidate();
}

void TSpeedButton::SetEnabled(bool value) {
  TGraphicControl::SetEnabled(value);
  // Enabling derives the look from FDown, so a chosen button comes back as chosen.
  FState = value ? (FDown ? bsExclusive : bsUp) : bsDisabled;
  Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // A button already down keeps its look while pressed, but FDragging is still set so that MouseUp
  // handles the release.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  bool inside = ClientRect().Contains(Point(X, Y));
  // The pressed look follows the pointer: leaving the button with the mouse held raises it, and
  // coming back lowers it again.
  TButtonState s = inside ? bsDown : (FDown ? bsExclusive : bsUp);
  if (!FDown && s != FState) {
    FState = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging || Button != mbLeft) return;
  FDragging = false;
  bool doClick = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (doClick) {
    // SetDown may refuse to raise the button; the click below is still fired. As Click comes last,
    // its handler sees the settled state.
    SetDown(!FDown);
    if (FDown) Invalidate();
  } else {
    if (FDown) FState = bsExclusive;
    Invalidate();
  }
  if (doClick) Click();
}

void TSpeedButton::MouseEnter() {
  FMouseInControl = true;
  // Only a flat button looks different under the pointer, so others need no repaint.
  if (FFlat) Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  FMouseInControl = false;
  if (FFlat) Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  bool down = FState == bsDown || FState == bsExclusive;
  TRect r = ClientRect();
  if (!FFlat || FMouseInControl || down) {
    r = DrawButtonFace(canvas, ClientRect(), 1, bsNew, false, down, false);
  } else {
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
  }
  if (down) OffsetRect(r, 1, 1);
  // Frames run up, disabled, pressed, chosen. A strip too short for the state falls back to the
  // first: with 2 glyphs a pressed button wants frame 2 and gets frame 0.
  int32_t frameIndex = !Enabled() ? 1 : (FState == bsDown ? 2 : (FState == bsExclusive ? 3 : 0));
  // The bitmap's own transparency keys the frame by its bottom-left colour; a frame already made
  // transparent would key black and lose the glyph's black pixels.
  QImage frame = StripFrame(FGlyph, FNumGlyphs, FNumGlyphs > frameIndex ? frameIndex : 0);
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsClear);
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  TRect textRect = r;
  if (!frame.isNull()) {
    TBitmap glyph;
    glyph.SetImage(frame);
    // The key colour is taken from the whole strip, so all its frames share one transparent
    // colour.
    glyph.SetTransparentColor(FGlyph.TransparentColor());
    glyph.SetTransparent(true);
    // Without text the glyph is centred: 16 pixels in a width of 23 start 3 from the left. With
    // text it sits at FMargin, or at 4 when that is negative, and the text follows after FSpacing.
    int32_t gx =
        FText.empty() ? r.Left + (r.Width() - frame.width()) / 2 : r.Left + (FMargin >= 0 ? FMargin : 4);
    int32_t gy = r.Top + (r.Height() - frame.height()) / 2;
    canvas->Draw(gx, gy, &glyph);
    textRect.Left = gx + frame.width() + FSpacing;
  }
  if (!FText.empty())
    DrawText(canvas->Handle(), FText, textRect,
             DT_SINGLELINE | DT_VCENTER | (frame.isNull() ? DT_CENTER : DT_LEFT));
}
