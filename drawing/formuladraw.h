#pragma once
// Gross formulas written with lowered counts on a canvas, alone or with a caption fitted into a
// rectangle of a printed page (canvas units of 1/2540 inch).

#include <cstdint>

#include "molecule/formula.h"
#include "platform/rtl/types.h"

class TCanvas;

// Writes the formula from (X, Y) with the canvas's current font.
void DrawFormula(int X, int Y, const TFormula& Formula, TCanvas* Canvas);
// Writes the caption and the formula into the rectangle (inches), shrinking the font to fit.
// Alignment codes: 0 left or top, 1 right, 2 centred.
void DrawFormulaCaption(TCanvas* Canvas, const AnsiString& Caption, float Left, float Top, float Right, float Bottom,
                        int CaptionAlign, int FormulaAlign, const TFormula& Formula, int FontHeight);
