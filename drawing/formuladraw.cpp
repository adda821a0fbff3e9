/*
 * Draws a chemical formula with lowered counts, alone or together with a caption fitted into a
 * rectangle. The captioned form measures the formula as plain text, shrinks the font where needed,
 * chooses between one line and two, and leaves the symbol-by-symbol output to DrawFormula. Both
 * work directly on the canvas font, so the order of measuring and font changes matters. The font
 * style is restored at the end, while the height stays as last set.
 */
#include "drawing/formuladraw.h"

#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "drawing/canvasstate.h"
#include "molecule/atomarray.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/sysutils.h"

namespace {

// Plain text used for measuring. A count of 1 is left out: the pairs C 2, H 6, O 1 give C2H6O.
AnsiString FormulaText(const TFormula& f) {
  AnsiString s;
  for (int k = 1; k <= f.ND; k++) {
    s += TAtomArray::SymbolOfAtom(f.EList[k - 1]);
    if (f.ENumber[k - 1] != 1) s += IntToStr(f.ENumber[k - 1]);
  }
  return s;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundI(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void DrawFormula(int X, int Y, const TFormula& Formula, TCanvas* Canvas) {
  if (!CanvasReady(Canvas) || Formula.ND == 0) return;
  // Counts keep the symbol's font size and are only lowered, by 0.3 of the digit height: 6 units
  // for a height of 20.
  const int d = RoundI(Canvas->TextHeight("1") * 0.3);
  int x = X;
  for (int k = 1; k <= Formula.ND; k++) {
    const AnsiString sym = TAtomArray::SymbolOfAtom(Formula.EList[k - 1]);
    Canvas->TextOut(x, Y, sym);
    const int w = Canvas->TextWidth(sym);
    const int n = Formula.ENumber[k - 1];
    // Widths are stretched by 1.2 to leave gaps. With a symbol 10 wide and a count 6 wide, the
    // count starts at x + 13 and the next symbol at x + 21; without a count the next symbol starts
    // at x + 13.
    if (n >= 2) {
      const AnsiString cnt = IntToStr(n);
      Canvas->TextOut(x + RoundI(1.2 * w) + 1, Y + d, cnt);
      x += RoundI(1.2 * Canvas->TextWidth(cnt)) + RoundI(1.2 * w) + 2;
    } else {
      x += RoundI(1.2 * w) + 1;
    }
  }
}

void DrawFormulaCaption(TCanvas* Canvas, const AnsiString& Caption, float Left, float Top, float Right, float Bottom,
                        int CaptionAlign, int FormulaAlign, const TFormula& Formula, int FontHeight) {
  if (!CanvasReady(Canvas)) return;
  if (IsUndefReal(Left) || IsUndefReal(Top) || IsUndefReal(Right) || IsUndefReal(Bottom)) return;
  if (Left == Right || Top == Bottom) return;
  if (Caption.empty() && Formula.ND == 0) return;
  const TFontStyles style = Canvas->Font()->Style();
  const int L = RoundI(Left * 2540), T = RoundI(Top * 2540), R = RoundI(Right * 2540), B = RoundI(Bottom * 2540);
  const int W = RoundI((Right - Left) * 2540), H = RoundI((Bottom - Top) * 2540);
  const AnsiString F = FormulaText(Formula);
  try {
    Canvas->Font()->SetHeight(FontHeight);
    // Measures with the font set at the time of the call, so it must run after any shrinking. The
    // factor 4/3 reserves height for the lowered counts: a text 30 high counts as 40 and starts 30
    // below the top of a box of 100.
    auto positionOf = [&](const AnsiString& text, int& x, int& y) {
      const TSize sz = Canvas->TextExtent(text);
      if (FormulaAlign == 1) {
        x = R - sz.cx;
        y = T;
      } else if (FormulaAlign == 2) {
        x = L + (W - sz.cx) / 2;
        y = T + (H - sz.cy * 4 / 3) / 2;
      } else {
        x = L;
        y = T;
      }
    };
    if (Caption.empty()) {
      const TSize sz = Canvas->TextExtent(F);
      // The tighter of height and width decides, and the font is only ever reduced. The lower
      // bound of 1 avoids division by a zero width.
      const double s = std::min(H / (sz.cy * 4.0 / 3), static_cast<double>(W) / std::max(1, sz.cx));
      if (s < 1) Canvas->Font()->SetHeight(RoundI(FontHeight * s));
      int x, y;
      positionOf(F, x, y);
      DrawFormula(x, y, Formula, Canvas);
    } else {
      const TSize cs = Canvas->TextExtent(Caption), fs = Canvas->TextExtent(F);
      const AnsiString& longer = Caption.size() >= F.size() ? Caption : F;
      const double s1 = std::min(H / (cs.cy + fs.cy * 4.0 / 3), static_cast<double>(W) / std::max(1, Canvas->TextWidth(longer)));
      const AnsiString Tt = Caption + ": " + F;
      const TSize ts = Canvas->TextExtent(Tt);
      const double s2 = std::min(H / (ts.cy * 4.0 / 3), static_cast<double>(W) / std::max(1, ts.cx));
      // The layout that allows the larger scale wins, and a tie goes to one line. In a 100 by 100
      // box with two texts 80 wide and 30 high, stacking gives 1.25 and one line less than 1, so
      // they are stacked. Both scales may exceed 1; they then choose only the layout.
      if (s1 > s2) {
        if (s1 < 1) Canvas->Font()->SetHeight(RoundI(FontHeight * s1));
        const int full = Canvas->Font()->Height();
        // Measured before the caption font is reduced, so the formula starts a full line height
        // below the top.
        const int hc = Canvas->TextHeight(Caption);
        Canvas->Font()->SetHeight(full * 2 / 3);
        TFontStyles italic = style;
        Canvas->Font()->SetStyle(italic.Include(fsItalic));
        const int cw = Canvas->TextWidth(Caption);
        const int cx = CaptionAlign == 1 ? R - cw : (CaptionAlign == 2 ? L + (W - cw) / 2 : L);
        Canvas->TextOut(cx, T, Caption);
        Canvas->Font()->SetHeight(full);
        Canvas->Font()->SetStyle(style);
        if (Formula.ND > 0) {
          const TSize f2 = Canvas->TextExtent(F);
          // Align 2 centres the formula in the height left under the caption; a value other than
          // 0, 1 or 2 starts it at the caption's left edge.
          if (FormulaAlign == 0)
            DrawFormula(L, T + hc, Formula, Canvas);
          else if (FormulaAlign == 1)
            DrawFormula(R - f2.cx, T + hc, Formula, Canvas);
          else if (FormulaAlign == 2)
            DrawFormula(L + (W - f2.cx) / 2, T + hc + (B - T - hc - f2.cy * 4 / 3) / 2, Formula, Canvas);
          else
            DrawFormula(cx, T + hc, Formula, Canvas);
        }
      } else {
        if (s2 < 1) Canvas->Font()->SetHeight(RoundI(FontHeight * s2));
        int x, y;
        positionOf(Tt, x, y);
        const int full = Canvas->Font()->Height();
        const int hFull = Canvas->TextHeight(Caption);
        Canvas->Font()->SetHeight(full * 2 / 3);
        TFontStyles italic = style;
        Canvas->Font()->SetStyle(italic.Include(fsItalic));
        const int hSmall = Canvas->TextHeight(Caption);
        // The smaller caption moves down by half the height difference to sit level with the
        // formula: 5 units for heights of 30 and 20.
        Canvas->TextOut(x, y + (hFull - hSmall) / 2, Caption + ":");
        // Must be measured while the small italic font is still set, as the formula starts where
        // that caption ends.
        const int cw = Canvas->TextWidth(Caption + ": ");
        Canvas->Font()->SetHeight(full);
        Canvas->Font()->SetStyle(style);
        DrawFormula(x + cw, y, Formula, Canvas);
      }
    }
  } catch (...) {
    // A failed drawing call must not leave the canvas italic, so the style is put back before the
    // exception goes on.
    Canvas->Font()->SetStyle(style);
    throw;
  }
  Canvas->Font()->SetStyle(style);
}
