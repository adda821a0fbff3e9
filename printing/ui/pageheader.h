#pragma once
// The header band of report pages: the program's icon and title at the left, the page number and
// the date at the right, the document name between them, all above a rule.

#include <cstdint>

#include "platform/graphics/graphics.h"

// Draws the band into the box (Left, Top, Width, BandHeight) of Canvas, in the canvas's units.
// PageNo undefined: no page number. Nothing when the canvas has no handle; the canvas's font, pen
// and brush colour are given back afterwards.
void DrawPageHeader(const AnsiString& DocName, bool ShowDate, int32_t PageNo, int32_t Left, int32_t Top,
                    int32_t Width, int32_t BandHeight, TCanvas* Canvas);
