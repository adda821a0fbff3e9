// Conversions of ReadDataFrom into and out of packed arrays, and number peaks into NMR multiplets.

#include "core/undef.h"
#include "platform/rtl/streams.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "spectra/multiplets.h"

namespace {

bool IsRealType(int32_t type) {
  return type == ftv::Real || type == ftv::RealUnits;
}

}  // namespace

bool TSingleEntry::PackedToDigit(const TSingleEntry& S) {
  const bool integer = FFieldType == ftv::Integer;
  // The target must be a plain two-column number array without range or atoms, since each packed
  // point fills exactly cells 0 and 1 of a row.
  if (S.FFieldType != ftv::PackedArray || !(integer || IsRealType(FFieldType)) || !IsArrayValue() ||
      FArraySize != 2 || FIsRange || FIsAtomAssigned || !FRows)
    return false;
  for (int32_t i = 1; i <= S.FNRow; ++i) {
    float x, y;
    S.GetPackedData(i, x, y);
    // The row is added before its cells are written, so FNRow already names the new row. A source
    // with a single row gives undefined numbers from GetPackedData.
    AddEmptyRow();
    if (integer) {
      PutRowCell(*FRows, FNRow, 0, RealToIntUndef(x));
      PutRowCell(*FRows, FNRow, 1, RealToIntUndef(y));
    } else {
      PutRowCell(*FRows, FNRow, 0, x);
      PutRowCell(*FRows, FNRow, 1, y);
    }
  }
  return true;
}

bool TSingleEntry::DigitToPacked(TSingleEntry& S) {
  const bool numbers = IsRealType(S.FFieldType) || S.FFieldType == ftv::Integer;
  if (FFieldType != ftv::PackedArray || !numbers || !S.IsArrayValue() || S.FArraySize != 2 || S.FIsRange ||
      !S.FRows || !FRows)
    return false;
  // Two points make no curve to sample: the packed array stays empty.
  if (S.FNRow <= 2) return true;
  TFloatListar X(0), Y(0), B(0), C(0), D(0);
  if (!S.CreateSpline(&X, &Y, &B, &C, &D)) return false;
  PackPoints(X, Y, X.MaxIndex());
  return true;
}

bool TSingleEntry::PackedToPacked(const TSingleEntry& S) {
  if (FFieldType != ftv::PackedArray || S.FFieldType != ftv::PackedArray || !S.FRows || !FRows) return false;
  // FR holds the x limits and FL the bits of the y limits. GetPackedData needs both to turn the
  // stored numbers back into points, so they travel with the rows.
  FR = S.FR;
  FL = S.FL;
  S.FRows->AssignTo(*FRows);
  FNRow = S.FNRow;
  return true;
}

bool TSingleEntry::PeaksToMultiplets(const TSingleEntry& S) {
  // The old bytes go first, so a refused source leaves an empty value.
  FL[0] = 0;
  FBlock.reset();
  if (FFieldType != ftv::NMRMultiplets || !IsRealType(S.FFieldType) || !S.IsArrayValue() ||
      S.FArraySize > 2 || !S.FIsAtomAssigned || !S.FRows)
    return false;
  // A range column takes two numbers, so the intensity column starts at cell 2 instead of cell 1.
  // The peak position is cell 0 in both cases, which for a range is its start.
  const uint32_t ends = S.FIsRange ? 2 : 1;
  try {
    TMultipletList list;
    for (uint32_t r = 1; r <= S.FNRow && r <= S.FRows->MaxIndex(); ++r) {
      const float intensity = S.FArraySize == 2 ? RowCell<float>(*S.FRows, r, ends) : UndefReal;
      list.AddPeak(RowCell<float>(*S.FRows, r, 0), intensity,
                   S.ReturnAssignment(static_cast<int32_t>(r)).get());
    }
    TMemoryStream stream;
    list.SaveToStream(stream);
    ReadCustomData(static_cast<int32_t>(stream.Size()), stream.Memory());
    return true;
  } catch (...) {
    FL[0] = 0;
    FBlock.reset();
    return false;
  }
}
