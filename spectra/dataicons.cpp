/*
 * Builds bitmaps whose own pixels are a fixed resource image, loaded by the constructor, while the
 * data they stand for sits in a separately owned object. A setter copies data into that object, a
 * draw method paints it on the canvas passed in, and Clone runs constructor and setter again, so
 * the copy shares no data object with its source.
 */
#include "spectra/dataicons.h"

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"

TStructureIcon::TStructureIcon() : FMolecule(std::make_unique<TDrawMolecule>()) {
  LoadFromResourceName("STRUCTURE_GRAPHIC");
}

TStructureIcon::~TStructureIcon() = default;

void TStructureIcon::SetMolecule(const TSimpleMolecule* value) {
  FMolecule->MoleculeCopy(value);
}

void TStructureIcon::DrawStructure(TCanvas* DrawCanvas, const TRect& DrawRect) {
  DrawCanvas->FillRect(DrawRect);
  // The fill above has already run, so an empty molecule still leaves a blank rectangle; without
  // atoms there is nothing to fit.
  if (FMolecule->FAtom->NAtoms() == 0) return;
  const float W = static_cast<float>(DrawRect.Width()), H = static_cast<float>(DrawRect.Height());
  // A 100 × 200 rectangle at the origin gives the molecule columns 15 to 85 and rows 20 to 180.
  FMolecule->RectResize(DrawRect.Left + 0.15f * W, DrawRect.Top + 0.1f * H, DrawRect.Left + 0.85f * W,
                        DrawRect.Top + 0.9f * H, false);
  // Labels are cut out of the bonds in the colour the canvas really shows for its brush.
  FMolecule->FReferenceColor[rcBackground] =
      static_cast<TColor>(GetNearestColor(DrawCanvas->Handle(), ColorToRGB(DrawCanvas->Brush()->Color())));
  FMolecule->DisplayMolecule(DrawCanvas);
}

std::unique_ptr<TGraphic> TStructureIcon::Clone() const {
  auto icon = std::make_unique<TStructureIcon>();
  icon->SetMolecule(FMolecule.get());
  return icon;
}

TPictureIcon::TPictureIcon() : FPicture(std::make_unique<TPicture>()) {
  LoadFromResourceName("PICTURE_GRAPHIC");
}

TPictureIcon::~TPictureIcon() = default;

void TPictureIcon::SetPicture(const TPicture* value) {
  FPicture->Assign(value);
}

void TPictureIcon::DrawPicture(TCanvas* DrawCanvas, const TRect& DrawRect) {
  DrawCanvas->FillRect(DrawRect);
  const TGraphic* graphic = FPicture->Graphic();
  // No graphic, or one of another kind, matches none of the tests and leaves just the filled
  // rectangle.
  if (dynamic_cast<const TMetafile*>(graphic) != nullptr || dynamic_cast<const TBitmap*>(graphic) != nullptr)
    DrawCanvas->StretchDraw(DrawRect, graphic);
  else if (dynamic_cast<const TIcon*>(graphic) != nullptr)
    DrawCanvas->Draw(0, 0, graphic);
}

std::unique_ptr<TGraphic> TPictureIcon::Clone() const {
  auto icon = std::make_unique<TPictureIcon>();
  icon->SetPicture(FPicture.get());
  return icon;
}
