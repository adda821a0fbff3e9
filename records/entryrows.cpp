// Rows added to and removed from array values (record synchronisation, record imports and the
// override of one record by another).

#include <cstdlib>
#include <cstring>

#include "core/undef.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

namespace {

// Lays copies of value end to end: a 12-byte row takes three 4-byte values, at 0, 4 and 8. A rest
// shorter than T is left untouched. T must have the cell's width, as it alone sets the step.
template <class T>
void FillCells(uint8_t* row, uint32_t bytes, T value) {
  for (uint32_t k = 0; k + sizeof(T) <= bytes; k += sizeof(T)) std::memcpy(row + k, &value, sizeof(T));
}

}  // namespace

// Extends the storage that the field type uses and only then raises FNRow. A return before that
// point leaves FNRow unchanged, and AddRowData relies on this to see that no row was added.
void TSingleEntry::AddEmptyRow() {
  if (!IsArrayValue()) return;
  // Date and ChemStructure rows have no atom lists. ReadRows and WriteRows apply the same
  // condition, so a change here must be made there too.
  const bool atoms = FIsAtomAssigned && FFieldType != ftv::Date && FFieldType != ftv::ChemStructure;
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::List:
    case ftv::Boolean:
    case ftv::Date: {
      if (!FRows || !FRows->ReDim(FRows->MaxIndex() + 1)) return;
      uint8_t* row = FRows->ItemPtr(FRows->MaxIndex());
      const uint32_t bytes = FRows->ItemSize();
      if (FFieldType == ftv::Real || FFieldType == ftv::RealUnits) FillCells(row, bytes, UndefReal);
      if (FFieldType == ftv::Integer || FFieldType == ftv::List) FillCells(row, bytes, UndefInteger);
      // The cast makes T a double. Without it, 4-byte values would be laid into 8-byte date cells.
      if (FFieldType == ftv::Date) FillCells(row, bytes, static_cast<double>(UndefReal));
      if (FFieldType == ftv::Boolean) std::memset(row, 0, bytes);
      break;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (!FStrings) return;
      const int32_t cells = FArraySize * (FIsRange ? 2 : 1);
      for (int32_t k = 0; k < cells; ++k) {
        // The first string of the row carries the atom list, where WriteStringArray and atomsOf
        // look for it. A blank stands for a cell not filled yet.
        if (k == 0 && atoms) {
          FStrings->AddObject(" ", new TListar(0));
        } else {
          FStrings->Add(" ");
        }
      }
      ++FNRow;
      return;
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      if (!FStrings) return;
      FStrings->Add(" ");
      FStrings->Add(" ");
      ++FNRow;
      return;
    case ftv::Picture:
      for (int c = 0; c < FArraySize; ++c) FRowPictures.push_back(std::make_unique<TPicture>());
      break;
    case ftv::Record:
      // A Record row consists of nothing but its atom list, so without atoms there is no row to
      // add.
      if (!FIsAtomAssigned) return;
      break;
    case ftv::ChemStructure:
      FRowMolecules.push_back(nullptr);
      break;
    default:
      return;
  }
  if (atoms) FRowAtoms.push_back(std::make_unique<TListar>(0));
  ++FNRow;
}

// RowNo counts from 1, and a number outside the rows changes nothing. The cells, the atom list and
// FNRow must shrink together, or later rows would be paired with the wrong atoms.
void TSingleEntry::DeleteRow(int32_t RowNo) {
  if (!IsArrayValue() || RowNo < 1 || RowNo > FNRow) return;
  const auto r = static_cast<uint32_t>(RowNo);
  switch (FFieldType) {
    case ftv::ANSIString:
    case ftv::FileLink:
    case ftv::DatabaseLink:
    case ftv::WWWLink: {
      if (!FStrings) return;
      const bool links = FFieldType == ftv::DatabaseLink || FFieldType == ftv::WWWLink;
      const auto perRow = static_cast<int32_t>(links ? 2 : FArraySize * (FIsRange ? 2 : 1));
      const int32_t first = (RowNo - 1) * perRow;
      // Later strings move down after each deletion, so the same index is deleted every time: row
      // 2 of a link array removes index 2 twice. The count test ends the loop when fewer strings
      // are held.
      for (int32_t k = 0; k < perRow && first < FStrings->Count(); ++k)
        FStrings->Delete(first);  // frees the atom list
      break;
    }
    case ftv::Picture: {
      const size_t first = size_t{r - 1} * FArraySize;
      // The end is clamped to the pictures present, so a row held only in part loses just what it
      // has.
      const size_t last = std::min(first + FArraySize, FRowPictures.size());
      if (first < last)
        FRowPictures.erase(FRowPictures.begin() + static_cast<ptrdiff_t>(first),
                           FRowPictures.begin() + static_cast<ptrdiff_t>(last));
      break;
    }
    case ftv::ChemStructure:
      if (r <= FRowMolecules.size()) FRowMolecules.erase(FRowMolecules.begin() + (r - 1));
      break;
    default:
      if (FRows) FRows->Delete(r, 1);
      break;
  }
  // The size test skips types whose lists hang on strings and types that keep none.
  if (r <= FRowAtoms.size()) FRowAtoms.erase(FRowAtoms.begin() + (r - 1));
  --FNRow;
}

// Appends a copy of one source row. Atom numbers are not taken over: where the type keeps atom
// lists, the new row gets an empty one.
void TSingleEntry::AddRowData(const TSingleEntry& ASource, int32_t RowNo) {
  const TSingleEntry& S = ASource;
  if (!DataEqual(&S) || !IsArrayValue() || RowNo < 1 || RowNo > S.FNRow) return;
  if ((FFieldType == ftv::List || FFieldType == ftv::DatabaseLink) &&
      (FUnitPointer[0] == nullptr || S.FUnitPointer[0] == nullptr))
    return;
  const auto r = static_cast<uint32_t>(RowNo);
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::List:
    case ftv::Boolean:
    case ftv::Date: {
      if (!FRows || !S.FRows || r > S.FRows->MaxIndex()) return;
      // AddEmptyRow reports failure only by an unchanged count. Without this test the copy below
      // would overwrite the last row already there.
      const uint16_t rows = FNRow;
      AddEmptyRow();
      if (FNRow == rows) return;
      std::memcpy(FRows->ItemPtr(FNRow), S.FRows->ItemPtr(r), FRows->ItemSize());
      if (FFieldType == ftv::List) {
        const uint32_t ends = FIsRange ? 2 : 1;
        // The copied IDs belong to the source's lists, so each is mapped to this field's list.
        // Dividing by ends turns the value index into a column: with ranges, k = 3 is the high end
        // of column 1.
        for (uint32_t k = 0; k < FArraySize * ends; ++k)
          PutRowCell(*FRows, FNRow, k,
                     MapItemID(S, RowCell<int32_t>(*FRows, FNRow, k), static_cast<int>(k / ends)));
      }
      return;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      const auto perRow = static_cast<int32_t>(FArraySize * (FIsRange ? 2 : 1));
      const int32_t first = (RowNo - 1) * perRow;
      if (!FStrings || !S.FStrings || first + perRow > S.FStrings->Count()) return;
      for (int32_t k = 0; k < perRow; ++k) {
        if (k == 0 && FIsAtomAssigned) {
          FStrings->AddObject(S.FStrings->Strings(first), new TListar(0));
        } else {
          FStrings->Add(S.FStrings->Strings(first + k));
        }
      }
      ++FNRow;
      return;
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink: {
      const int32_t first = 2 * (RowNo - 1);
      if (!FStrings || !S.FStrings || first + 2 > S.FStrings->Count()) return;
      if (FFieldType == ftv::DatabaseLink) {
        // LinkRowID counts rows from 0, hence RowNo - 1. The mapped ID is split into size and
        // sign, so -12 is stored as 12 and 1. The 64-bit abs holds even for the lowest 32-bit
        // number.
        const int32_t id = MapItemID(S, S.LinkRowID(RowNo - 1), 0);
        FStrings->AddObject(S.FStrings->Strings(first),
                            IntToObj(static_cast<intptr_t>(std::abs(int64_t{id}))));
        FStrings->AddObject(S.FStrings->Strings(first + 1), IntToObj(id < 0 ? 1 : 0));
      } else {
        FStrings->Add(S.FStrings->Strings(first));
        FStrings->Add(S.FStrings->Strings(first + 1));
      }
      ++FNRow;
      return;
    }
    case ftv::Picture:
      for (uint32_t c = 0; c < FArraySize; ++c) {
        const size_t k = size_t{r - 1} * FArraySize + c;
        auto picture = std::make_unique<TPicture>();
        // A missing source picture still adds an empty one, because pictures are found by position
        // and every row must take FArraySize places.
        if (k < S.FRowPictures.size() && S.FRowPictures[k]) picture->Assign(S.FRowPictures[k].get());
        FRowPictures.push_back(std::move(picture));
      }
      break;
    case ftv::ChemStructure: {
      std::unique_ptr<TDrawMolecule> copy;
      if (r <= S.FRowMolecules.size() && S.FRowMolecules[r - 1]) {
        copy = std::make_unique<TDrawMolecule>();
        copy->MoleculeCopy(S.FRowMolecules[r - 1].get());
      }
      FRowMolecules.push_back(std::move(copy));
      break;
    }
    case ftv::Record:
      if (!FIsAtomAssigned) return;
      break;
    default:
      return;
  }
  // Date needs no exclusion here, since its case has already returned after AddEmptyRow.
  if (FIsAtomAssigned && FFieldType != ftv::ChemStructure) FRowAtoms.push_back(std::make_unique<TListar>(0));
  ++FNRow;
}
