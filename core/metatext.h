#pragma once
// Text of one box of a printed page, drawn into a metafile canvas whose units are 0.01 mm
// (1/2540 inch, y downwards): an optional caption and either one value, wrapped over lines when
// that gives a larger font, or a table of values in columns and, where it fits better, in panels
// side by side. The font height is chosen so that everything fits into the box.

#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

// Canvas units per inch, and the magnitude that no converted coordinate may reach.
inline constexpr int32_t MetricUnitsPerInch = 2540;
inline constexpr int32_t MetricCoordinateLimit = 32500;

// The box in canvas units, normalised; all four fields -32501 when a value is undefined or a
// coordinate reaches the limit.
TRect InchRectToMetric(float Left, float Top, float Right, float Bottom);

// Results of DrawTextTableInRect.
enum : int32_t {
  dtrFitted = -1,       // drawn with the fitted font height
  dtrCaptionOnly = -2,  // no strings: only the caption was drawn
  dtrCapped = 0,        // drawn with the height capped at MaxHeight (also: nothing to draw)
  dtrNoHandle = 1,      // the canvas has no device
  dtrNoStrings = 2,     // no string list
  dtrNotMultiple = 3,   // the count of strings is not a multiple of the columns
  dtrFewerThanColumns = 4,
  dtrException = 5,
  dtrBadBox = 6,
  dtrNoFontHeight = 7
};

// Draws Caption and Strings into the box given in inches. CaptionAlign and TextAlign: 0 left,
// 1 right, 2 centre. ColCount columns (0 counts as 1), the strings given row by row; a single
// value may be replaced in Strings by its wrapped lines. MaxHeight caps the font height.
// NoBackground leaves the box unfilled (else white); FillHeight spreads the rows over the box and
// never wraps a single value; TenthCaption lets the caption take a tenth of the height instead of
// a third. Changes the canvas font's name, height and colour; its style comes back.
int32_t DrawTextTableInRect(TCanvas* Canvas, const AnsiString& Caption, const AnsiString& FontName,
                            float Left, float Top, float Right, float Bottom, uint8_t CaptionAlign,
                            uint8_t TextAlign, TStringList* Strings, int32_t ColCount, int32_t MaxHeight,
                            bool NoBackground, bool FillHeight, bool TenthCaption);

// Writes the caption line at the top of the box (inches), shrinking the font when it is too
// large, and moves Top below it. Font height and style and the brush colour come back.
void DrawFittedCaption(float& Left, float& Top, float Right, float Bottom, const AnsiString& Caption,
                       uint8_t Align, TCanvas* Canvas, bool NoBackground, bool TenthCaption);

// The font height at which the caption and strings fit the box (canvas units), and the number of
// panels a table is best laid out in; UndefInteger without a canvas device, list or valid box.
int32_t FitTextFontHeight(TCanvas* Canvas, const TRect& Box, const AnsiString& Caption,
                          const AnsiString& FontName, uint8_t CaptionAlign, TStringList* Strings,
                          int32_t ColCount, int32_t& Panels);

// Replaces the single value of Strings by the lines it wraps into at the box's width, and shrinks
// the font when the lines still do not fit. IsInline: the value fits on one line behind
// "Caption: ".
void WrapSingleValue(TCanvas* Canvas, const TRect& Box, const AnsiString& Caption, TStringList* Strings,
                     bool& IsInline);
