#pragma once
// How several spectra share one plot area: overlapped on the whole area, stacked in equal bands
// with the first at the bottom, or in perspective, each two thirds of the area and shifted right
// and up by its depth (its Z value, or its place in the list when a Z value is missing).

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"

class TList;

enum TMultiDraw : uint8_t { sdPerspective, sdOverlapped, sdColumn };

// The depth of every entry of a list of spectra, from 0 (in front) to 1 (at the back); nil entries
// get 0. The Z values decide when every spectrum has one; the front is the smaller Z when the first
// spectrum's Z lies below the last one's, else the larger. Otherwise the list order decides.
std::vector<double> PerspectiveDepths(const TList& spectra);

// Band i (0-based) of count equal bands of plot, the first at the bottom.
TRect ColumnBand(const TRect& plot, int32_t i, int32_t count);
// The two-thirds rectangle of a spectrum at depth f in plot.
TRect PerspectiveRect(const TRect& plot, double f);
