#pragma once
// The picture kinds of array fields (0 table, 1 spline, 2 peaks, 3 points, 4 points with the least
// squares line, 5 histogram, 6 contours) as the designers offer them, with their previews.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class TCustomGraphics;
class TImage;

inline constexpr int32_t PictureTable = 0, PictureSpline = 1, PicturePeaks = 2, PicturePoints = 3,
                         PicturePointsLS = 4, PictureHistogram = 5, PictureContours = 6;

// The kind's name ("Table", "Spline", …).
AnsiString PictureKindName(int32_t Kind);
// The kinds for a number array of that many columns: the table first, then the histogram for one
// column, the curves and points for two, the contours for more.
std::vector<int32_t> ArrayPictureKinds(int32_t Columns);
// The kind's example picture "BPICTURE<kind>", with the kind's explanation as the hint.
void ShowPictureKindPreview(TImage* Image, int32_t Kind);
// The graphic plug-in's icon; an empty preview when it has none.
void ShowGraphicPreview(TImage* Image, const TCustomGraphics* Graphic);
