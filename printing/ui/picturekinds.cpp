/*
 * Names the picture kinds, picks those that suit an array's column count and fills preview images
 * for built-in kinds and graphic plug-ins. The kind number is also the offset into the string
 * resources and the suffix of the bitmap's name, so renumbering a kind means renumbering these
 * resources.
 */
#include "printing/ui/picturekinds.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"

AnsiString PictureKindName(int32_t Kind) {
  // The names lie in a row from 4354, so kind 2 reads string 4356.
  return GetResString(4354 + Kind);
}

std::vector<int32_t> ArrayPictureKinds(int32_t Columns) {
  switch (Columns) {
    case 1:
      return {PictureTable, PictureHistogram};
    case 2:
      return {PictureTable, PictureSpline, PicturePeaks, PicturePoints, PicturePointsLS};
    default:
      return {PictureTable, PictureContours};
  }
}

void ShowPictureKindPreview(TImage* Image, int32_t Kind) {
  QImage image;
  if (FindBitmapResource("BPICTURE" + IntToStr(Kind), image)) {
    TBitmap bitmap;
    bitmap.SetImage(image);
    Image->Picture()->SetGraphic(&bitmap);
  } else {
    Image->Picture()->SetGraphic(nullptr);
  }
  // Set in both cases, so a kind without a bitmap still explains itself.
  Image->SetHint(GetResString(4365 + Kind));
}

void ShowGraphicPreview(TImage* Image, const TCustomGraphics* Graphic) {
  Image->Picture()->SetGraphic(Graphic && Graphic->ABitmap() ? Graphic->ABitmap() : nullptr);
}
