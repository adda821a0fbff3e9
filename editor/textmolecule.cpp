#include "editor/textmolecule.h"

#include <algorithm>
#include <cmath>

#include "drawing/canvasstate.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/streams.h"

namespace {

// X, Y and the length: what every stored line takes at least.
constexpr int64_t MinLineBytes = 10;

}  // namespace

TTextMolecule::TTextMolecule()
    : FTextList(std::make_unique<TStringList>()),
      FCoorX(std::make_unique<TFloatListar>(0)),
      FCoorY(std::make_unique<TFloatListar>(0)) {}

TTextMolecule::~TTextMolecule() = default;

std::unique_ptr<TSimpleMolecule> TTextMolecule::NewMolecule() const {
  return std::make_unique<TTextMolecule>();
}

void TTextMolecule::AddText(const AnsiString& Text, int32_t Xpix, int32_t Ypix) {
  float X = 0, Y = 0;
  FromScreenToInternal(TPoint{Xpix, Ypix}, X, Y);
  FTextList->Add(Text);
  const uint32_t n = static_cast<uint32_t>(FTextList->Count());
  FCoorX->ReDim(n);
  FCoorY->ReDim(n);
  FCoorX->PutData(n, X);
  FCoorY->PutData(n, Y);
}

void TTextMolecule::MoleculeZero() {
  TEditedMolecule::MoleculeZero();
  FTextList->Clear();
  FCoorX->ReDim(0);
  FCoorY->ReDim(0);
}

namespace {

// The molecule record keeps the shape, not the scale: its atoms read back with the largest
// absolute coordinate 16. The text points are written in the units the atoms read back in, so that
// they keep their place beside them.
float RecordUnitsFactor(const TAtomArray& atoms) {
  if (atoms.NAtoms() == 0) return 1;
  float largest = 0;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i)
    for (const float v : {atoms.RX(i), atoms.RY(i)})
      if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  return 16 / (largest == 0 ? 1 : largest);
}

}  // namespace

int TTextMolecule::SaveToStream(TStream& Stream) {
  const int record = TEditedMolecule::SaveToStream(Stream);
  if (record <= 0) return record;
  const float factor = RecordUnitsFactor(*FAtom);
  const int32_t count = FTextList->Count();
  Stream.WriteInt32(count);
  int bytes = 4;
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString& text = FTextList->Strings(i);
    const uint16_t length = static_cast<uint16_t>(std::min<size_t>(text.size(), UINT16_MAX));
    Stream.WriteSingle(FCoorX->GetData(static_cast<uint32_t>(i + 1)) * factor);
    Stream.WriteSingle(FCoorY->GetData(static_cast<uint32_t>(i + 1)) * factor);
    Stream.WriteUInt16(length);
    Stream.WriteBytes(text.substr(0, length));
    bytes += static_cast<int>(MinLineBytes) + length;
  }
  return record + bytes;
}

int TTextMolecule::LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection) {
  const int record = TEditedMolecule::LoadFromStream(Stream, IsOpen, IsConnection);
  if (record < 0) return record;
  FTextList->Clear();
  FCoorX->ReDim(0);
  FCoorY->ReDim(0);
  int64_t remaining = Stream.Size() - Stream.Position();
  if (remaining < 4) return record;
  const int32_t count = Stream.ReadInt32();
  remaining -= 4;
  // The count comes from outside: it must fit in the bytes that follow before anything is sized.
  if (count < 0 || count > remaining / MinLineBytes) throw EReadError("Stream read error");
  if (count > 16) FTextList->SetCapacity(count);
  FCoorX->ReDim(static_cast<uint32_t>(count));
  FCoorY->ReDim(static_cast<uint32_t>(count));
  int bytes = 4;
  try {
    for (int32_t i = 1; i <= count; ++i) {
      FCoorX->PutData(static_cast<uint32_t>(i), Stream.ReadSingle());
      FCoorY->PutData(static_cast<uint32_t>(i), Stream.ReadSingle());
      const uint16_t length = Stream.ReadUInt16();
      FTextList->Add(Stream.ReadBytes(length));
      bytes += static_cast<int>(MinLineBytes) + length;
    }
  } catch (...) {
    // The lines and their points keep one count.
    FTextList->Clear();
    FCoorX->ReDim(0);
    FCoorY->ReDim(0);
    throw;
  }
  return record + bytes;
}

void TTextMolecule::FragmentOut(TCanvas* Canvas, const TListar* AE, const TListar* BE, const TVirtArray* BL) {
  TEditedMolecule::FragmentOut(Canvas, AE, BE, BL);
  if (TextCount() == 0) return;
  TCanvasStateSaver saved(Canvas);
  Canvas->Font()->SetStyle(Canvas->Font()->Style().Include(fsBold));
  Canvas->Font()->SetColor(TextColor);
  for (int32_t i = 0; i < TextCount(); ++i) {
    const uint32_t n = static_cast<uint32_t>(i + 1);
    Canvas->TextOut(XRoundForDC(FCoorX->GetData(n)), YRoundForDC(FCoorY->GetData(n)), FTextList->Strings(i));
  }
}

float TTextMolecule::RectResize(float XMin, float YMin, float XMax, float YMax, bool /*forPrint*/) {
  // The drawable molecule leaves its transformation in the text fields only when it scales; with
  // one atom it just moves it, and without atoms or automatic scaling nothing moves.
  const float savedScale = FRText;
  const bool hasAtom = FAtom->NAtoms() > 0;
  const float x0 = hasAtom ? FAtom->RX(1) : 0, y0 = hasAtom ? FAtom->RY(1) : 0;
  FRText = 0;
  const float result = TEditedMolecule::RectResize(XMin, YMin, XMax, YMax, false);
  const bool scaled = FRText != 0;
  if (!scaled) FRText = savedScale;
  const float dx = hasAtom ? FAtom->RX(1) - x0 : 0, dy = hasAtom ? FAtom->RY(1) - y0 : 0;
  for (uint32_t n = 1; n <= FCoorX->MaxIndex(); ++n) {
    const float X = FCoorX->GetData(n), Y = FCoorY->GetData(n);
    if (scaled) {
      FCoorX->PutData(n, (X - FRXMinText) / FRText + FCorrXText + FXMinText);
      FCoorY->PutData(n, (Y - FRYMintext) / FRText + FCorrYText + FYMinText);
    } else {
      FCoorX->PutData(n, X + dx);
      FCoorY->PutData(n, Y + dy);
    }
  }
  return result;
}
