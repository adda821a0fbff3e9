// Rows added to array values (record synchronisation and record imports).

#include <cstring>

#include "core/undef.h"
#include "records/singleentry.h"

namespace {

template <class T>
void FillCells(uint8_t* row, uint32_t bytes, T value) {
  for (uint32_t k = 0; k + sizeof(T) <= bytes; k += sizeof(T)) std::memcpy(row + k, &value, sizeof(T));
}

}  // namespace

void TSingleEntry::AddEmptyRow() {
  if (!IsArrayValue()) return;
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
      if (FFieldType == ftv::Date) FillCells(row, bytes, static_cast<double>(UndefReal));
      if (FFieldType == ftv::Boolean) std::memset(row, 0, bytes);
      break;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (!FStrings) return;
      const int32_t cells = FArraySize * (FIsRange ? 2 : 1);
      for (int32_t k = 0; k < cells; ++k) {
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
