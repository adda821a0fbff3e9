#pragma once
// A picture stretched onto the object's rectangle. Bitmaps and metafiles are stored with it;
// other kinds of graphic (icons, JPEG, PNG) are stored as no picture.

#include "platform/graphics/pictures.h"
#include "printing/graphicobject.h"

class TPictureGraphicObject : public TGraphicObject {
 public:
  TPictureGraphicObject();
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  // Like every other kind, -1 when the picture part cannot be written or read completely.
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Picture"; }
  int32_t ObjectType() const override { return 0; }

  TPicture* Picture() const { return FPicture.get(); }
  // nil empties the picture; otherwise the given picture's graphic is copied.
  void SetPicture(const TPicture* Value);

 private:
  std::unique_ptr<TPicture> FPicture;
};
