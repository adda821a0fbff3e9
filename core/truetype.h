#pragma once
// Whether the font selected into a device context is a TrueType font. Header-only, so that the
// core library stays free of the graphics layer; code that calls it links zarn_graphics.

#include "platform/graphics/gdidevice.h"

inline bool IsTrueTypeFont(HDC dc) {
  if (dc == nullptr) return false;
  TEXTMETRICW metrics;
  return GetTextMetrics(dc, &metrics) && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
