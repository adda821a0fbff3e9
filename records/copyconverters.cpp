// Conversions of ReadDataFrom between flags, pictures, OLE objects, dates, records, links and
// molecules. Each starts from an emptied value; shapes follow the converters' common rules: a
// single value from an array's first row, an array from a single value as one row, arrays row by
// row with the columns the source lacks left empty.

#include <algorithm>
#include <cstdlib>

#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "records/convertcells.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

constexpr double NoDate = UndefReal;

bool IsLinkType(int32_t type) {
  return type == ftv::DatabaseLink || type == ftv::WWWLink;
}

std::unique_ptr<TListar> CopyOf(const TListar* atoms) {
  auto copy = std::make_unique<TListar>(0);
  if (atoms != nullptr) copy->Assign(*atoms);
  return copy;
}

std::unique_ptr<TPicture> CopyOf(const TPicture* picture) {
  auto copy = std::make_unique<TPicture>();
  if (picture != nullptr) copy->Assign(picture);
  return copy;
}

// The rows of a row table that the value counts and holds.
uint32_t StoredRows(const TSingleEntry& E) {
  return E.FRows ? std::min<uint32_t>(E.FNRow, E.FRows->MaxIndex()) : 0;
}

}  // namespace

bool TSingleEntry::BooleanToNumber(const TSingleEntry& S) {
  if ((FFieldType != ftv::Real && FFieldType != ftv::Integer) || S.FFieldType != ftv::Boolean) return false;
  if (!IsArrayValue() && S.IsArrayValue() && StoredRows(S) == 0) {
    // A flag array without rows counts as false.
    if (FFieldType == ftv::Real) {
      FR = {0, FIsRange ? 0.0f : FR[1]};
    } else {
      FL = {0, FIsRange ? 0 : FL[1]};
    }
    return true;
  }
  return ConvertValueCells(*this, S, THighEnd::SameAsLow, [](const TCell& raw, uint32_t) { return raw; });
}

bool TSingleEntry::BooleanToString(const TSingleEntry& S) {
  if ((FFieldType != ftv::ANSIString && FFieldType != ftv::FileLink) || S.FFieldType != ftv::Boolean)
    return false;
  return ConvertValueCells(*this, S, THighEnd::SameAsLow, [](const TCell& raw, uint32_t) {
    TCell cell;
    cell.Defined = true;
    cell.Text = raw.Flag ? "True" : "False";
    return cell;
  });
}

bool TSingleEntry::BooleanToBoolean(const TSingleEntry& S) {
  if (FFieldType != ftv::Boolean || S.FFieldType != ftv::Boolean) return false;
  return ConvertValueCells(*this, S, THighEnd::SameAsLow, [](const TCell& raw, uint32_t) { return raw; });
}

bool TSingleEntry::PictureToPicture(const TSingleEntry& S) {
  if (FFieldType != ftv::Picture || S.FFieldType != ftv::Picture) return false;
  const bool sArray = S.IsArrayValue();
  if (!sArray && !S.FPicture) return false;
  const auto sourceAtoms = [&S](int32_t row) {
    return S.FIsAtomAssigned ? S.ReturnAssignment(row) : TRowAssignment();
  };
  if (!IsArrayValue()) {
    const TPicture* picture =
        sArray ? (S.FNRow > 0 && !S.FRowPictures.empty() ? S.FRowPictures[0].get() : nullptr)
               : S.FPicture.get();
    if (sArray && S.FNRow == 0) return true;
    FPicture->Assign(picture);
    if (FAAss) FAAss = CopyOf(sourceAtoms(1).get());
    return true;
  }
  EmptyArray();
  FNRow = 0;
  const uint32_t rows =
      sArray ? std::min<size_t>(S.FNRow, S.FRowPictures.size() / std::max<int>(S.FArraySize, 1)) : 1;
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < FArraySize; ++c) {
      const TPicture* picture = nullptr;
      if (!sArray && c == 0) picture = S.FPicture.get();
      if (sArray && c < S.FArraySize) picture = S.FRowPictures[r * S.FArraySize + c].get();
      FRowPictures.push_back(CopyOf(picture));
    }
    if (FIsAtomAssigned) FRowAtoms.push_back(CopyOf(sourceAtoms(static_cast<int32_t>(r + 1)).get()));
  }
  FNRow = static_cast<uint16_t>(rows);
  return true;
}

bool TSingleEntry::ObjectToObject(const TSingleEntry& S) {
  if (FFieldType != ftv::Object || S.FFieldType != ftv::Object) return false;
  FBlock.reset();
  if (!S.FBlock) return true;
  try {
    TMemoryStream stream;
    if (WriteOleObjectData(stream, S.FBlock.get()) < 0) return false;
    stream.SetPosition(0);
    ReadOleObjectData(stream, FBlock);
    return true;
  } catch (...) {
    FBlock.reset();
    return false;
  }
}

bool TSingleEntry::StringToDate(TSingleEntry& S) {
  if (FFieldType != ftv::Date || (S.FFieldType != ftv::ANSIString && S.FFieldType != ftv::Text)) return false;
  bool result = true;
  // A blank cell, as added rows hold, is as empty as an empty one.
  const auto dateOf = [&result](AnsiString text) {
    TrimBlanks(text);
    TDateTime date;
    if (text.empty()) return NoDate;
    if (TryStrToDate(text, date)) return static_cast<double>(date);
    result = false;
    return NoDate;
  };
  const uint32_t ends = FIsRange ? 2 : 1;
  if (S.FFieldType == ftv::ANSIString && S.IsArrayValue() && IsArrayValue()) {
    if (!S.FStrings || !FRows) return false;
    const uint32_t sEnds = S.FIsRange ? 2 : 1;
    const auto text = [&S](uint32_t k) {
      return k < static_cast<uint32_t>(S.FStrings->Count()) ? S.FStrings->Strings(static_cast<int32_t>(k))
                                                            : AnsiString();
    };
    for (uint32_t r = 1; r <= S.FNRow; ++r) {
      AddEmptyRow();
      for (uint32_t j = 0; j < std::min<uint32_t>(FArraySize, S.FArraySize); ++j) {
        const uint32_t k = ((r - 1) * S.FArraySize + j) * sEnds;
        PutRowCell(*FRows, FNRow, j * ends, dateOf(text(k)));
        if (FIsRange && S.FIsRange && !Trim(text(k + 1)).empty())
          PutRowCell(*FRows, FNRow, j * ends + 1, dateOf(text(k + 1)));
      }
    }
    return result;
  }
  AnsiString line = S.AsString();
  line.resize(std::min(line.size(), line.find("\r\n")));
  const double date = dateOf(line);
  if (!IsArrayValue()) {
    FD = date;
  } else if (date != NoDate && FRows) {
    AddEmptyRow();
    PutRowCell(*FRows, FNRow, 0, date);
    if (FIsRange) PutRowCell(*FRows, FNRow, 1, date);
  }
  return result;
}

bool TSingleEntry::DateToDate(const TSingleEntry& S) {
  if (FFieldType != ftv::Date || S.FFieldType != ftv::Date) return false;
  const bool sArray = S.IsArrayValue();
  const uint32_t ends = FIsRange ? 2 : 1, sEnds = S.FIsRange ? 2 : 1;
  if (!IsArrayValue()) {
    FD = !sArray ? S.FD : StoredRows(S) > 0 ? RowCell<double>(*S.FRows, 1, 0) : NoDate;
    return true;
  }
  if (!FRows) return false;
  if (!sArray) {
    if (IsUndefReal(S.FD)) return true;
    AddEmptyRow();
    PutRowCell(*FRows, FNRow, 0, S.FD);
    if (FIsRange) PutRowCell(*FRows, FNRow, 1, S.FD);
    return true;
  }
  for (uint32_t r = 1; r <= StoredRows(S); ++r) {
    AddEmptyRow();
    for (uint32_t j = 0; j < std::min<uint32_t>(FArraySize, S.FArraySize); ++j) {
      PutRowCell(*FRows, FNRow, j * ends, RowCell<double>(*S.FRows, r, j * sEnds));
      if (FIsRange)
        PutRowCell(*FRows, FNRow, j * ends + 1,
                   S.FIsRange ? RowCell<double>(*S.FRows, r, j * sEnds + 1) : NoDate);
    }
  }
  return true;
}

bool TSingleEntry::RecordToRecord(const TSingleEntry& S) {
  if (FFieldType != ftv::Record || S.FFieldType != ftv::Record) return false;
  const auto hasAtoms = [](const TListar* atoms) { return atoms != nullptr && atoms->MaxIndex() > 0; };
  const bool sArray = S.IsArrayValue();
  if (!IsArrayValue()) {
    const TListar* atoms = !sArray ? S.FAAss.get() : S.FNRow > 0 ? S.ReturnAssignment(1).get() : nullptr;
    if (FAAss) FAAss = CopyOf(atoms);
    return true;
  }
  EmptyArray();
  FNRow = 0;
  if (!sArray) {
    if (!hasAtoms(S.FAAss.get())) return true;
    FRowAtoms.push_back(CopyOf(S.FAAss.get()));
    FNRow = 1;
    return true;
  }
  // A row whose list has no atoms keeps an empty one: the stored form is the same.
  for (int32_t r = 1; r <= S.FNRow; ++r) FRowAtoms.push_back(CopyOf(S.ReturnAssignment(r).get()));
  FNRow = S.FNRow;
  return true;
}

int32_t TSingleEntry::MapItemID(const TSingleEntry& S, int32_t ID, int Column) {
  const TListMain* from = S.FUnitPointer[static_cast<size_t>(Column)];
  TListMain* to = FUnitPointer[static_cast<size_t>(Column)];
  if (ID == UndefInteger || from == nullptr || to == nullptr) return ID;
  return to->SetName(from->GetIDName(ID), UndefReal, UndefReal, true);
}

bool TSingleEntry::LinkToLink(const TSingleEntry& S) {
  if (!IsLinkType(FFieldType) || S.FFieldType != FFieldType) return false;
  if (S.IsEmpty()) return true;
  const bool reference = FFieldType == ftv::DatabaseLink;
  struct Row {
    AnsiString first, second;
    int32_t id;
  };
  std::vector<Row> rows;
  if (!S.IsArrayValue()) {
    rows.push_back({S.FS[0], S.FS[1], S.FL[0]});
  } else {
    if (!S.FStrings) return false;
    for (int32_t r = 0; r < S.FNRow && 2 * r + 1 < S.FStrings->Count(); ++r)
      rows.push_back(
          {S.FStrings->Strings(2 * r), S.FStrings->Strings(2 * r + 1), reference ? S.LinkRowID(r) : 0});
  }
  for (Row& row : rows)
    if (reference) row.id = MapItemID(S, row.id, 0);
  if (!IsArrayValue()) {
    if (rows.empty()) return true;
    FS = {rows[0].first, rows[0].second};
    if (reference) FL[0] = rows[0].id;
    return true;
  }
  if (!FStrings) return false;
  for (const Row& row : rows) {
    if (reference) {
      FStrings->AddObject(row.first, IntToObj(static_cast<intptr_t>(std::abs(int64_t{row.id}))));
      FStrings->AddObject(row.second, IntToObj(row.id < 0 ? 1 : 0));
    } else {
      FStrings->Add(row.first);
      FStrings->Add(row.second);
    }
  }
  FNRow = static_cast<uint16_t>(rows.size());
  return true;
}

bool TSingleEntry::ChemStructureToStructure(const TSingleEntry& S) {
  if (S.FFieldType != ftv::ChemStructure || !FMolecule) return false;
  const TDrawMolecule* molecule = S.FMolecule.get();
  if (S.IsArrayValue()) molecule = S.FRowMolecules.empty() ? nullptr : S.FRowMolecules[0].get();
  if (molecule != nullptr) {
    FMolecule->MoleculeCopy(molecule);
  } else {
    FMolecule->MoleculeZero();
  }
  return true;
}

bool TSingleEntry::ChemStructureToArray(const TSingleEntry& S) {
  if (FFieldType != ftv::ChemStructure || !IsArrayValue()) return false;
  FRowMolecules.clear();
  FNRow = 0;
  const bool sArray = S.IsArrayValue();
  const uint32_t rows = sArray ? S.FNRow : 1;
  try {
    for (uint32_t r = 0; r < rows; ++r) {
      const TDrawMolecule* molecule = !sArray                      ? S.FMolecule.get()
                                      : r < S.FRowMolecules.size() ? S.FRowMolecules[r].get()
                                                                   : nullptr;
      auto copy = std::make_unique<TDrawMolecule>();
      if (molecule != nullptr) copy->MoleculeCopy(molecule);
      FRowMolecules.push_back(std::move(copy));
      ++FNRow;
    }
  } catch (...) {
    return false;  // the molecules copied so far stay
  }
  return true;
}
