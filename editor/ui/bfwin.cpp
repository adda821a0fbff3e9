/*
 * Draws a formula from left to right, advancing x by the width of each symbol and count. Setters
 * store their value and invalidate; Paint fits the font to the client height and, when a molecule
 * is set, takes the formula from it again.
 */
#include "editor/ui/bfwin.h"

#include <cmath>

#include "molecule/atomarray.h"
#include "platform/rtl/sysutils.h"

TFormulaDrawWindow::TFormulaDrawWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(DefaultColor);
}

void TFormulaDrawWindow::SetMolecule(TDrawMolecule* value) {
  FMolecule = value;
  if (FMolecule) {
    FMolecule->DetermineFormula();
    FFormula = FMolecule->BFormula();
  } else {
    FFormula = TFormula{};
  }
  Invalidate();
}

void TFormulaDrawWindow::SetFormula(const TFormula& value) {
  // While a molecule is set, the next Paint replaces this value with the molecule's formula.
  FFormula = value;
  Invalidate();
}

void TFormulaDrawWindow::SetFontColor(TColor value) {
  FFontColor = value;
  Invalidate();
}

void TFormulaDrawWindow::Paint() {
  const int32_t H = ClientHeight();
  if ((FMolecule == nullptr && FFormula.ND == 0) || H <= 9) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->Font()->Assign(*Font());
  canvas->Font()->SetColor(FFontColor);
  const int32_t h = canvas->TextHeight("C");
  int32_t d = h / 3;
  int32_t y = static_cast<int32_t>(std::lround((H - h - d) / 2.0));
  if (y < 0) {
    // Too low for the font: shrink it so that the letters fit, and drop the counts by what is left.
    const double x = (H - 1) / 1.25;
    // With H = 39 and h = 30 the first d of 10 gives y = -1, but 30 is within 38 / 1.25 = 30.4, so
    // the font stays and d becomes 7.
    if (h > x) {
      canvas->Font()->SetHeight(static_cast<int32_t>(std::lround(x * canvas->Font()->Height() / h)));
      d = H - canvas->TextHeight("C");
    } else {
      d = h / 4;
    }
    y = 0;
  }
  if (FMolecule) {
    FMolecule->DetermineFormula();
    FFormula = FMolecule->BFormula();
  }
  int32_t x = 1;
  if (d >= 1) {
    for (int k = 0; k < FFormula.ND; k++) {
      const AnsiString symbol = TAtomArray::SymbolOfAtom(FFormula.EList[k]);
      canvas->TextOut(x, y, symbol);
      const int32_t next = x + canvas->TextWidth(symbol) + 1;
      // A count of one is left out, as usual in formulas.
      if (FFormula.ENumber[k] > 1) {
        const AnsiString count = IntToStr(FFormula.ENumber[k]);
        canvas->TextOut(next, y + d, count);
        x = next + canvas->TextWidth(count) + 1;
      } else {
        x = next;
      }
    }
  }
  if (FFormula.IQ != 0) canvas->TextOut(x, y, "+?");
}
