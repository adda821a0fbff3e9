#pragma once
// A molecule and a picture made to travel like spectra in drag thumbnails: each is a bitmap holding
// the 16 × 16 picture of its kind, with the data it stands for.

#include <memory>

#include "drawing/drawmolecule.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"

class TStructureIcon : public TBitmap {
 public:
  TStructureIcon();
  ~TStructureIcon() override;

  TDrawMolecule* Molecule() const { return FMolecule.get(); }
  // Copies the molecule into the own one.
  void SetMolecule(const TSimpleMolecule* value);

  // Fills DrawRect with the canvas brush and fits the molecule into its middle.
  virtual void DrawStructure(TCanvas* DrawCanvas, const TRect& DrawRect);
  // A new icon with a copy of the molecule.
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  std::unique_ptr<TDrawMolecule> FMolecule;
};

class TPictureIcon : public TBitmap {
 public:
  TPictureIcon();
  ~TPictureIcon() override;

  TPicture* Picture() const { return FPicture.get(); }
  // Takes a copy of the picture's content.
  void SetPicture(const TPicture* value);

  // Fills DrawRect with the canvas brush; a metafile or bitmap is scaled into it, an icon drawn at
  // its own size at the canvas origin.
  virtual void DrawPicture(TCanvas* DrawCanvas, const TRect& DrawRect);
  // A new icon with a copy of the picture.
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  std::unique_ptr<TPicture> FPicture;
};
