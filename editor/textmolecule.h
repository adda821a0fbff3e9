#pragma once
// An edited molecule that also carries free text lines placed in the drawing, each at a point in
// the molecule's own coordinates (the top-left corner of the text). The lines move and scale with
// the structure, are drawn bold and green beside it and are stored after the molecule record:
// a 32-bit count, then per line the single X and Y, a 16-bit length and the characters.

#include <cstdint>
#include <memory>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/stringlist.h"

class TTextMolecule : public TEditedMolecule {
 public:
  // The colour of the text lines.
  static constexpr TColor TextColor = 32768;

  TTextMolecule();
  ~TTextMolecule() override;

  std::unique_ptr<TSimpleMolecule> NewMolecule() const override;

  // Appends a line at the screen point (Xpix, Ypix), taken into the molecule's coordinates.
  void AddText(const AnsiString& Text, int32_t Xpix, int32_t Ypix);
  void MoleculeZero() override;
  // The molecule record, then the text part when the record was written; the bytes written. The
  // text points are written in the units in which the record's atoms read back.
  int SaveToStream(TStream& Stream) override;
  // The molecule record, then the text part; a stream that ends after the record gives no lines.
  // A count or a length larger than the bytes that remain raises EReadError.
  int LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection) override;
  void FragmentOut(TCanvas* Canvas, const TListar* AE, const TListar* BE, const TVirtArray* BL) override;
  // Fits the atoms as the drawable molecule does (never for print) and moves the text points with
  // them.
  float RectResize(float XMin, float YMin, float XMax, float YMax, bool forPrint) override;

  int32_t TextCount() const { return FTextList->Count(); }
  // Line i (0-based) lies at entry i + 1 of the coordinate lists.
  const TStringList& TextList() const { return *FTextList; }
  const TFloatListar& CoorX() const { return *FCoorX; }
  const TFloatListar& CoorY() const { return *FCoorY; }

 private:
  std::unique_ptr<TStringList> FTextList;
  std::unique_ptr<TFloatListar> FCoorX;
  std::unique_ptr<TFloatListar> FCoorY;
};
