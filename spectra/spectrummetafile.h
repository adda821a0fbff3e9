#pragma once
// A whole spectrum plot on a metafile canvas whose logical unit is 0.01 mm: both axes, an optional
// grid, and the spectra overlapped, stacked or in perspective, each drawn with display settings
// the caller imposes for the picture (and given back afterwards).

#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/rtl/types.h"
#include "spectra/spectrumlayout.h"

class TList;

// The area X1, Y1 .. X2, Y2 is in inches; the ranges in data units, UndefReal in any of them
// taking all four from the spectra. FontHeight is in 0.01 mm (negative: the character height).
void DrawSpectraToMetafile(TCanvas* Canvas, const TList* Spectra, bool ShowScaleX, float X1, float Y1,
                           float X2, float Y2, float XLeft, float YTop, float XRight, float YBottom,
                           bool ShowScaleY, bool XAscendent, bool ClipY, bool NoFrame, bool LineShowLabels,
                           bool SplineShowPoints, bool SplineAsCurve, bool ContoursShow, bool ContourGauss,
                           const AnsiString& XName, const AnsiString& YName, const AnsiString& FontName,
                           TMultiDraw MultiDraw, int32_t FontHeight, int32_t IntervalNumber, bool DrawGrid);
