#pragma once
// A combo box whose items show their text followed by a picture: the program's bitmap named like
// the item text (item "Show" shows the bitmap "SHOW"). Fixed item height 16, eight items dropped
// down.

#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/gui/stdctrls.h"

class TBitmapCombo : public TComboBox {
 public:
  explicit TBitmapCombo(TComponent* AOwner);
  ~TBitmapCombo() override;

  // The picture attached to an item; nullptr when there is none (or before the first drawing).
  const TBitmap* ItemPicture(int32_t Index) const;
  // The widest item text in pixels (0 before the first drawing).
  int32_t LeftMargin() const { return FLeftMargin; }

 protected:
  void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;

 private:
  // Measures the item texts and attaches the pictures, once.
  void LoadPictures(TCanvas* Canvas);

  bool FFirstRun = true;
  int32_t FLeftMargin = 0;
  std::vector<std::unique_ptr<TBitmap>> FPictures;
};
