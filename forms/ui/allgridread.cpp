// Reading the record field grid back into field values: numbers and links from the columns' value
// arrays, texts, Booleans and dates from the cell texts, list items, molecules and pictures from
// the cell objects.
#include <cstdlib>
#include <cstring>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"

namespace {

const char* const RangeMark = "...";

// The size of T decides how many bytes go out, four for the numbers and item ids and eight for a
// TDateTime, so the type passed must match the stride used in the caller's offset. Copying bytes
// avoids any demand on the alignment of At.
template <class T>
void WriteCell(uint8_t* At, T Value) {
  std::memcpy(At, &Value, sizeof Value);
}

// The two texts of a range cell: "a...b", or one text for both.
void SplitRange(const AnsiString& Text, AnsiString& First, AnsiString& Last) {
  // The first mark splits: "1...5" gives "1" and "5", while "a...b...c" gives "a" and "b...c". The
  // 3 below is the length of RangeMark and must change with it.
  const size_t mark = Text.find(RangeMark);
  First = mark == AnsiString::npos ? Text : Text.substr(0, mark);
  Last = mark == AnsiString::npos ? Text : Text.substr(mark + 3);
}

// A date cell: empty is the undefined date, text that is no date too (and false).
bool ReadDate(const AnsiString& Text, TDateTime& Value) {
  const AnsiString trimmed = Trim(Text);
  Value = UndefReal;
  if (trimmed.empty()) return true;
  if (TryStrToDate(trimmed, Value)) return true;
  // Whatever the failed conversion left in Value is overwritten, so a caller that ignores the
  // result still gets the undefined date.
  Value = UndefReal;
  return false;
}

// Only the first letter counts, in either case. The text is not trimmed, so an empty cell or one
// with a leading blank reads as false.
bool IsTrue(const AnsiString& Text) {
  return UpperCase(Text).starts_with("T");
}

// The list item of a cell; a cell without one holds the undefined item.
int32_t ItemOf(TObjSlot Object) {
  return Object ? static_cast<int32_t>(Object.AsInt()) : UndefInteger;
}

}  // namespace

// Fields are overwritten one after another with no way back: after a false result SEntry may
// already hold some of the new values.
bool TAllGrid::GetData(TSingleEntry* SEntry) {
  if (!SEntry || !FManager || !FManager->FDBContent || FColomnInfo.empty()) return false;
  if (SEntry->FFieldType == ftv::Record && !FManager->FOneEntry) return false;
  try {
    bool result = true;
    // A hidden grid counts as having no rows: single values stay as EntryZero left them, and array
    // values become empty.
    const int32_t rows = Visible() ? DataRows() : 0;
    const bool fitting = ForEachField(SEntry, [&](TSingleEntry& Value, const std::vector<int32_t>& Columns) {
      // A formula or a calculated value is computed whenever it is shown.
      if (Value.FFieldType == ftv::BruttoFormula || Value.FFieldType == ftv::Calculated) return;
      // The reset has to come first, because ReadField leaves a single value untouched when there
      // are no rows or its molecule or picture cell is empty.
      Value.EntryZero(false, "");
      // A failed field is remembered, but the remaining fields and the atom assignment are still
      // read.
      if (!ReadField(Value, Columns, rows)) result = false;
    });
    if (!fitting) return false;
    ReadAssignment(*SEntry, rows);
    return result;
  } catch (const std::exception&) {
    return false;
  }
}

// Columns holds the grid columns of this one field and must not be empty, since a single value
// takes its first entry. Data rows count from 1.
bool TAllGrid::ReadField(TSingleEntry& Value, const std::vector<int32_t>& Columns, int32_t Rows) {
  const int32_t type = Value.FFieldType;
  const bool range = Value.FIsRange;
  // Values stored per column. With four-byte numbers, the column at e = 1 starts at byte 4; as a
  // range its ends lie at bytes 8 and 12.
  const int32_t ends = range ? 2 : 1;
  const int32_t n = static_cast<int32_t>(Columns.size());
  bool result = true;
  // Units are taken before the row check below, so a unit chosen in a grid without rows is kept.
  if (type == ftv::RealUnits)
    for (int32_t e = 0; e < n && e < static_cast<int32_t>(Value.FUnitMeasure.size()); ++e)
      Value.FUnitMeasure[static_cast<size_t>(e)] = Column(Columns[static_cast<size_t>(e)]).StoredUnit;
  // A row beyond the column's value array yields a default value. It is static because the lambda
  // returns a reference that must outlive the call.
  auto item = [this](int32_t col, int32_t row) -> const TGridValue& {
    static const TGridValue fresh;
    const TColomnInfo& info = Column(col);
    return row >= 1 && row <= static_cast<int32_t>(info.Values.size())
               ? info.Values[static_cast<size_t>(row - 1)]
               : fresh;
  };

  if (!Value.IsArrayValue()) {
    if (Rows == 0) return true;
    const int32_t col = Columns[0];
    const AnsiString text = Cells(col, 1);
    switch (type) {
      case ftv::Structure:
      case ftv::ChemStructure:
        if (TDrawMolecule* molecule = CellMolecule(col, 1)) {
          if (!Value.FMolecule) Value.FMolecule = std::make_unique<TDrawMolecule>();
          Value.FMolecule->MoleculeCopy(molecule);
        }
        break;
      case ftv::Real:
      case ftv::RealUnits:
        Value.FR[0] = item(col, 1).R[0];
        if (range) Value.FR[1] = item(col, 1).R[1];
        break;
      case ftv::Integer:
        Value.FL[0] = item(col, 1).L[0];
        if (range) Value.FL[1] = item(col, 1).L[1];
        break;
      case ftv::ANSIString:
        if (range)
          SplitRange(text, Value.FS[0], Value.FS[1]);
        else
          Value.FS[0] = text;
        break;
      case ftv::List:
        Value.FL[0] = ItemOf(Objects(col, 1));
        // A list cell holds one item, so both ends of the range get the same id.
        if (range) Value.FL[1] = Value.FL[0];
        break;
      case ftv::Boolean:
        Value.FB = IsTrue(text);
        break;
      case ftv::Picture:
        if (TPicture* picture = CellPicture(col, 1)) {
          if (!Value.FPicture) Value.FPicture = std::make_unique<TPicture>();
          Value.FPicture->Assign(picture);
        }
        break;
      case ftv::Date:
        if (!ReadDate(text, Value.FD)) result = false;
        break;
      case ftv::DatabaseLink:
      case ftv::WWWLink:
        Value.FS[0] = item(col, 1).AText;
        Value.FS[1] = item(col, 1).ALink;
        // The id keeps its sign here, whereas the array branch splits it into magnitude and flag.
        Value.FL[0] = item(col, 1).ListID;
        break;
      default:
        break;
    }
    return result;
  }

  Value.FNRow = static_cast<uint16_t>(Rows);
  // Row pointers are fetched only after this resize.
  if (Value.FRows && !Value.FRows->ReDim(static_cast<uint32_t>(Rows))) return false;
  // The containers are appended to below, so without clearing, a second read would add its rows
  // behind the old ones.
  if (Value.FStrings) Value.FStrings->Clear();
  Value.FRowPictures.clear();
  Value.FRowMolecules.clear();
  for (int32_t r = 1; r <= Rows; ++r) {
    uint8_t* cells = Value.FRows ? Value.FRows->ItemPtr(static_cast<uint32_t>(r)) : nullptr;
    // Bytes that no case below writes are thereby zero.
    if (cells) std::memset(cells, 0, Value.FRows->ItemSize());
    for (int32_t e = 0; e < n; ++e) {
      const int32_t col = Columns[static_cast<size_t>(e)];
      const AnsiString text = Cells(col, r);
      switch (type) {
        case ftv::Real:
        case ftv::RealUnits:
          WriteCell(cells + e * ends * 4, item(col, r).R[0]);
          if (range) WriteCell(cells + (e * 2 + 1) * 4, item(col, r).R[1]);
          break;
        case ftv::Integer:
          WriteCell(cells + e * ends * 4, item(col, r).L[0]);
          if (range) WriteCell(cells + (e * 2 + 1) * 4, item(col, r).L[1]);
          break;
        case ftv::ANSIString:
          // Strings lie row by row, two per column for a range: with two columns, the second
          // column of row 2 has indexes 6 and 7.
          if (range) {
            AnsiString first, last;
            SplitRange(text, first, last);
            Value.FStrings->Add(first);
            Value.FStrings->Add(last);
          } else {
            Value.FStrings->Add(text);
          }
          break;
        case ftv::List: {
          const int32_t id = ItemOf(Objects(col, r));
          WriteCell(cells + e * ends * 4, id);
          if (range) WriteCell(cells + (e * 2 + 1) * 4, id);
          break;
        }
        case ftv::Boolean:
          cells[e] = IsTrue(text) ? 1 : 0;
          break;
        case ftv::Picture: {
          // An empty cell still adds a picture object, keeping the picture of row r and column e
          // at index (r - 1) * n + e.
          auto picture = std::make_unique<TPicture>();
          if (TPicture* shown = CellPicture(col, r)) picture->Assign(shown);
          Value.FRowPictures.push_back(std::move(picture));
          break;
        }
        case ftv::Date: {
          AnsiString first = text, last = text;
          if (range) SplitRange(text, first, last);
          TDateTime low = UndefReal, high = UndefReal;
          ReadDate(first, low);
          ReadDate(last, high);
          // Dates take eight bytes: for a range, the column at e = 1 has its ends at bytes 16 and
          // 24.
          WriteCell(cells + e * ends * 8, low);
          if (range) WriteCell(cells + (e * 2 + 1) * 8, high);
          break;
        }
        case ftv::ChemStructure: {
          // One molecule per row, from the first column; a row without one adds a null pointer, so
          // index r - 1 still belongs to row r.
          if (e > 0) break;
          std::unique_ptr<TDrawMolecule> copy;
          if (TDrawMolecule* molecule = CellMolecule(col, r)) {
            copy = std::make_unique<TDrawMolecule>();
            copy->MoleculeCopy(molecule);
          }
          Value.FRowMolecules.push_back(std::move(copy));
          break;
        }
        case ftv::DatabaseLink:
        case ftv::WWWLink: {
          const TGridValue& link = item(col, r);
          // The sign is stored apart: -12 becomes 12 with flag 1, and 12 becomes 12 with flag 0.
          // Widening first lets even the lowest 32-bit number lose its sign without overflow.
          const int64_t id = link.ListID;
          Value.FStrings->AddObject(link.AText, TObjSlot::FromInt(static_cast<intptr_t>(std::llabs(id))));
          Value.FStrings->AddObject(link.ALink, TObjSlot::FromInt(id < 0 ? 1 : 0));
          break;
        }
        default:
          break;
      }
    }
  }
  return result;
}

void TAllGrid::ReadAssignment(TSingleEntry& SEntry, int32_t Rows) const {
  if (SEntry.FFieldType != ftv::Record) return;
  // Set before the assignment check, so a record array without assigned atoms gets its row count
  // too.
  if (SEntry.FArraySize > 0) SEntry.FNRow = static_cast<uint16_t>(Rows);
  if (!SEntry.FIsAtomAssigned) return;
  if (SEntry.FArraySize == 0) {
    if (Rows == 0 || !SEntry.FAAss) return;
    // Emptied first, so that a row without atoms does not keep the earlier ones.
    SEntry.FAAss->ReDim(0);
    if (const TListar* atoms = RowAtoms(1)) SEntry.FAAss->Assign(*atoms);
    return;
  }
  SEntry.FRowAtoms.clear();
  for (int32_t r = 1; r <= Rows; ++r) {
    // Each row adds a list, empty when it has no atoms, so entries are never null and index r - 1
    // matches row r.
    auto copy = std::make_unique<TListar>(0);
    if (const TListar* atoms = RowAtoms(r)) copy->Assign(*atoms);
    SEntry.FRowAtoms.push_back(std::move(copy));
  }
}
