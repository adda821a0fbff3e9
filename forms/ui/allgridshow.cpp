// Showing a value in the record field grid, and taking the content of another grid.
#include <algorithm>
#include <cstring>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/refedit.h"
#include "molecule/formula.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

// Stands between the two ends of a range, so an integer range from 1 to 5 reads "1...5".
const char* const RangeMark = "...";

template <class T>
T ReadCell(const uint8_t* At) {
  // Copying the bytes works at any address, while a cast pointer would need an aligned one. T must
  // be trivially copyable.
  T value;
  std::memcpy(&value, At, sizeof value);
  return value;
}

AnsiString IntegerText(int32_t Value) {
  // An undefined end becomes an empty text, so a range with only the lower end 3 shows as "3...".
  return Value == UndefInteger ? AnsiString() : IntToStr(Value);
}

AnsiString DateText(TDateTime Value) {
  return IsUndefReal(Value) ? AnsiString() : DateToStr(Value);
}

// A copy of a molecule with atoms; nil for none.
TDrawMolecule* MoleculeCopy(const TSimpleMolecule* Source) {
  // The caller gets a new object, so a cell does not share its molecule with the record value or
  // with another grid.
  if (!Source || Source->FAtom->NAtoms() == 0) return nullptr;
  auto* copy = new TDrawMolecule();
  copy->MoleculeCopy(Source);
  return copy;
}

// A copy of a picture that holds a graphic; nil for none.
TPicture* PictureCopy(const TPicture* Source) {
  if (!Source || !Source->Graphic()) return nullptr;
  auto* copy = new TPicture();
  copy->Assign(Source);
  return copy;
}

}  // namespace

// Gives the columns of one field in element order, so that a position in Columns is also the
// zero-based element in the value. Columns 2, 4 and 5 with ElementNo 3, 1 and 2 come out as 4, 5,
// 2. Only columns from k rightwards are searched, so k has to be the field's first column; an
// ElementNo of 0 means the column stands alone.
void TAllGrid::FieldColumns(int32_t k, std::vector<int32_t>& Columns) const {
  Columns.assign(1, k);
  if (Column(k).ElementNo == 0) return;
  for (int32_t j = k + 1; j <= ColumnCount(); ++j)
    if (Column(j).FieldIndex == Column(k).FieldIndex) Columns.push_back(j);
  std::sort(Columns.begin(), Columns.end(),
            [this](int32_t a, int32_t b) { return Column(a).ElementNo < Column(b).ElementNo; });
}

// Calls Visit once for a field, at its leftmost column, and marks the field in done so that its
// other columns are passed over. Columns without a matching value are skipped. A false result
// means that a field with several columns had another element count; fields visited before it stay
// shown, later ones are not reached.
bool TAllGrid::ForEachField(TSingleEntry* SEntry, const TFieldVisit& Visit) {
  std::vector<bool> done(static_cast<size_t>(FManager->FDBContent->Count()), false);
  for (int32_t k = 1; k <= ColumnCount(); ++k) {
    const size_t field = static_cast<size_t>(Column(k).FieldIndex);
    if (field < done.size() && done[field]) continue;
    if (field < done.size()) done[field] = true;
    std::vector<int32_t> columns;
    FieldColumns(k, columns);
    TSingleEntry* value = ValueOfColumn(SEntry, Column(k));
    if (!value) continue;
    if (columns.size() > 1 && value->FArraySize != columns.size()) return false;
    Visit(*value, columns);
  }
  return true;
}

// For a record the value comes from the manager's FOneEntry, not from SEntry; otherwise SEntry is
// itself the value. The ID check keeps a value out of a column made for another field, even when
// the index leads to it.
TSingleEntry* TAllGrid::ValueOfColumn(TSingleEntry* SEntry, const TColomnInfo& Info) const {
  TSingleEntry* value = SEntry;
  if (SEntry->FFieldType == ftv::Record)
    value = FManager->FOneEntry ? FManager->FOneEntry->EntryContent(static_cast<uint32_t>(Info.FieldIndex))
                                : nullptr;
  if (!value || !value->FSingleField || value->FSingleField->ThisID != Info.FieldID) return nullptr;
  return value;
}

void TAllGrid::SetData(TSingleEntry* SEntry, bool IsClear) {
  if (!SEntry || !FManager || !FManager->FDBContent || FColomnInfo.empty()) return;
  const bool isRecord = SEntry->FFieldType == ftv::Record;
  if (isRecord && !FManager->FOneEntry) return;
  CloseHint();
  // The link editor belongs to the value shown before.
  if (ELink) ELink->SetVisible(false);
  // Showing is no change of the user's.
  TNotifyEvent modify = std::move(OnModify);
  // A moved-from handler need not be empty, so it is cleared explicitly. The early returns stand
  // above this point because a return from here on would lose the handler, which is given back at
  // the end.
  OnModify = nullptr;
  const bool array = SEntry->FArraySize > 0;
  if (IsClear) {
    ClearCellObjects();
    int32_t rows = 1;
    if (array) {
      // The grid needs as many rows as its longest field: values of 3 and 5 rows give 5. Columns
      // without a value, or with one that is no array, do not count, and if nothing is left the
      // rows stay 0 and ZeroData takes over.
      rows = 0;
      if (isRecord) {
        for (const TColomnInfo& info : FColomnInfo)
          if (TSingleEntry* value = ValueOfColumn(SEntry, info); value && value->FArraySize > 0)
            rows = std::max<int32_t>(rows, value->NRow());
      } else {
        rows = SEntry->NRow();
      }
    }
    if (rows > 0) {
      SetVisible(true);
      SetRowCount(FixedRows() + rows);
      for (int32_t r = FixedRows(); r < RowCount(); ++r)
        for (int32_t c = FixedCols(); c < ColCount(); ++c) {
          SetObjects(c, r, nullptr);
          SetCells(c, r, "");
        }
      NumberRows(1);
      for (TColomnInfo& info : FColomnInfo)
        if (info.HasValues) info.Values.assign(static_cast<size_t>(rows), TGridValue());
    } else {
      ZeroData();
    }
  } else if (array) {
    // A hidden grid still has a row but stands for an empty value, so its rows count as none. With
    // 3 rows present and 5 wanted the user is asked; on yes, rows 4 and 5 are added and cleared,
    // on no, ShowField fills just the rows that exist.
    const int32_t present = Visible() ? DataRows() : 0;
    const int32_t wanted = SEntry->NRow();
    if (wanted > present && MessageDlg(StrExpandRows, mtConfirmation, {mbYes, mbNo}) == mrYes) {
      SetVisible(true);
      SetRowCount(FixedRows() + wanted);
      for (int32_t r = FixedRows() + present; r < RowCount(); ++r)
        for (int32_t c = FixedCols(); c < ColCount(); ++c) ClearCell(c, r);
      NumberRows(1);
      for (TColomnInfo& info : FColomnInfo)
        if (info.HasValues) {
          // Cutting to the present rows first drops leftovers, such as the value of a hidden
          // grid's kept row. Growing alone would keep them, as resize only makes the added items
          // fresh.
          info.Values.resize(static_cast<size_t>(present));
          info.Values.resize(static_cast<size_t>(wanted));
        }
    }
  }
  // A field of other elements than the grid has columns ends the showing.
  ForEachField(SEntry, [this](TSingleEntry& Value, const std::vector<int32_t>& Columns) {
    ShowField(Value, Columns);
  });
  ShowAssignment(*SEntry);
  // Data shown over existing content without clearing leaves the flag as it was.
  if (IsClear) FIsModified = false;
  OnModify = std::move(modify);
  Invalidate();
}

void TAllGrid::ShowField(TSingleEntry& Value, const std::vector<int32_t>& Columns) {
  const int32_t type = Value.FFieldType;
  if (type == ftv::RealUnits) {
    for (size_t e = 0; e < Columns.size(); ++e) {
      TColomnInfo& info = Column(Columns[e]);
      // Elements beyond the last unit take the last unit: with two units, three columns use units
      // 0, 1 and 1. At least one unit must be there. The title is set afterwards because it is
      // made from the column's updated info.
      info.StoredUnit = info.ShownUnit =
          Value.FUnitMeasure[std::min<size_t>(e, Value.FUnitMeasure.size() - 1)];
      SetCells(Columns[e], 0, ColumnTitle(Columns[e]));
    }
  }
  const bool array = Value.FArraySize > 0;
  // A single value fills only the first row, and nothing if the grid has no data rows.
  int32_t rows = array ? DataRows() : std::min(DataRows(), 1);
  // Calculated fields are left out because their cells are computed row by row rather than read
  // from stored rows, so they fill every data row.
  if (array && type != ftv::Calculated && Value.NRow() < rows) {
    // Rows the value does not have are emptied in every column of the field, so that nothing of
    // an earlier value is left in them.
    for (int32_t r = Value.NRow() + 1; r <= rows; ++r)
      for (int32_t c : Columns) {
        ClearCell(c, r);
        if (Column(c).HasValues && r <= static_cast<int32_t>(Column(c).Values.size()))
          Column(c).Values[static_cast<size_t>(r - 1)] = TGridValue();
      }
    rows = Value.NRow();
  }
  // ShowCell takes the address of the row's item in Values, so the items must exist before the
  // loop.
  ResizeValues(DataRows());
  for (int32_t r = 1; r <= rows; ++r)
    for (size_t e = 0; e < Columns.size(); ++e)
      ShowCell(Value, Columns[e], static_cast<int32_t>(e), r, array);
}

// Shows one element of a value in one cell. Row counts from 1 and is both the data row and the
// grid row, below the title row 0; Element counts from 0. The text and object are worked out
// first, and a case that finds no data returns before ClearCell, leaving the cell as it was.
void TAllGrid::ShowCell(TSingleEntry& Value, int32_t Col, int32_t Element, int32_t Row, bool Array) {
  TColomnInfo& info = Column(Col);
  const bool range = Value.FIsRange;
  const int32_t ends = range ? 2 : 1;
  const int32_t n = std::max<int32_t>(1, Value.FArraySize);
  // Null for columns without HasValues. The number and link cases write through it unchecked, so
  // columns of those types must have HasValues set.
  TGridValue* item = info.HasValues ? &info.Values[static_cast<size_t>(Row - 1)] : nullptr;
  const uint8_t* cells = Array && Value.FRows && static_cast<uint32_t>(Row) <= Value.FRows->MaxIndex()
                             ? Value.FRows->ItemPtr(static_cast<uint32_t>(Row))
                             : nullptr;
  AnsiString text;
  TObjSlot object;
  switch (Value.FFieldType) {
    case ftv::Structure:
      if (!Array) object = MoleculeCopy(Value.FMolecule.get());
      break;
    case ftv::BruttoFormula:
      if (Value.FFormula) text = FormulaToString(*Value.FFormula);
      break;
    case ftv::Real:
    case ftv::RealUnits: {
      std::array<float, 2> v = Value.FR;
      if (Array) {
        if (!cells) return;
        // A row is packed as 4-byte numbers, with both ends of a range side by side. For element 1
        // of a range the lower end is at byte 8 and the upper at byte 12; without a range it is at
        // byte 4.
        v[0] = ReadCell<float>(cells + Element * ends * 4);
        v[1] = range ? ReadCell<float>(cells + (Element * 2 + 1) * 4) : v[0];
      }
      item->R = v;
      text = RealToTextStyle(info.RealStyle, v[0]);
      if (range) text += RangeMark + RealToTextStyle(info.RealStyle, v[1]);
      break;
    }
    case ftv::Integer: {
      std::array<int32_t, 2> v = Value.FL;
      if (Array) {
        if (!cells) return;
        v[0] = ReadCell<int32_t>(cells + Element * ends * 4);
        v[1] = range ? ReadCell<int32_t>(cells + (Element * 2 + 1) * 4) : v[0];
      }
      item->L = v;
      text = IntegerText(v[0]);
      if (range) text += RangeMark + IntegerText(v[1]);
      break;
    }
    case ftv::ANSIString: {
      std::array<AnsiString, 2> v = Value.FS;
      if (Array) {
        if (!Value.FStrings) return;
        // Strings of all rows lie in one flat list. Row 2, element 1, with 3 elements per row and
        // ranges, gives (3 + 1) * 2 = 8, with the upper end at 9. Missing strings read as empty.
        const int32_t at = ((Row - 1) * n + Element) * ends;
        const TStringList& strings = *Value.FStrings;
        v[0] = at < strings.Count() ? strings.Strings(at) : AnsiString();
        v[1] = range && at + 1 < strings.Count() ? strings.Strings(at + 1) : AnsiString();
      }
      // Both texts of a range, so that the second one is read back too.
      text = range ? v[0] + RangeMark + v[1] : v[0];
      break;
    }
    case ftv::List: {
      int32_t id = Value.FL[0];
      if (Array) {
        if (!cells) return;
        id = ReadCell<int32_t>(cells + Element * ends * 4);
      }
      // The slot carries the list ID itself instead of a pointer, and the text is only its name.
      object = TObjSlot::FromInt(id);
      text = TListMain::GetIDName(info.List, id);
      if (text.empty()) text = " ";
      break;
    }
    case ftv::Boolean: {
      bool v = Value.FB;
      if (Array) {
        if (!cells) return;
        // Booleans take one byte per element, so Element is the offset.
        v = cells[Element] != 0;
      }
      text = v ? "True" : "False";
      break;
    }
    case ftv::Calculated: {
      const TSingleBase* field = Value.FSingleField;
      if (!field || !FManager->FOneEntry) return;
      // NoRow asks for the equation's value for the record as a whole, a row number for that row
      // of its arrays.
      const int32_t index = Array ? Row : NoRow;
      if (UpperCase(field->Equation).find("BRUTTOFORMULA") != AnsiString::npos) {
        TFormula formula{};
        CalculateFormulaField(field->SimpleEquation, *FManager->FOneEntry, index, formula);
        text = FormulaToString(formula);
      } else {
        text = RealToText(CalculateFieldValue(field->SimpleEquation, *FManager->FOneEntry, index, 0));
      }
      break;
    }
    case ftv::Picture: {
      // Pictures are stored flat by row and element: row 3, element 1, with 2 per row, is index 5.
      const size_t at = static_cast<size_t>((Row - 1) * n + Element);
      const TPicture* picture =
          Array ? (at < Value.FRowPictures.size() ? Value.FRowPictures[at].get() : nullptr)
                : Value.FPicture.get();
      object = PictureCopy(picture);
      break;
    }
    case ftv::Date: {
      TDateTime v = Value.FD;
      if (Array) {
        if (!cells) return;
        // Dates are 8-byte doubles, so element 1 of a range starts at byte 16 and its upper end at
        // byte 24.
        v = ReadCell<double>(cells + Element * ends * 8);
        text = DateText(v);
        if (range) text += RangeMark + DateText(ReadCell<double>(cells + (Element * 2 + 1) * 8));
      } else {
        text = DateText(v);
      }
      break;
    }
    case ftv::ChemStructure: {
      const size_t at = static_cast<size_t>(Row - 1);
      const TSimpleMolecule* molecule =
          Array ? (Element == 0 && at < Value.FRowMolecules.size() ? Value.FRowMolecules[at].get() : nullptr)
                : Value.FMolecule.get();
      object = MoleculeCopy(molecule);
      break;
    }
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      if (Array) {
        if (!Value.FStrings) return;
        // An element takes two strings, the shown text and then the link: row 2 with one element
        // per row uses strings 2 and 3. The object of the first holds the ID, and a nonzero object
        // at the second turns it negative, so 17 with 1 gives -17.
        const int32_t at = 2 * ((Row - 1) * n + Element);
        const TStringList& strings = *Value.FStrings;
        if (at + 1 >= strings.Count()) return;
        item->AText = strings.Strings(at);
        item->ALink = strings.Strings(at + 1);
        const auto id = static_cast<int32_t>(strings.Objects(at).AsInt());
        item->ListID = strings.Objects(at + 1).AsInt() != 0 ? -id : id;
      } else {
        item->AText = Value.FS[0];
        item->ALink = Value.FS[1];
        item->ListID = Value.FL[0];
      }
      text = item->AText;
      break;
    default:
      return;
  }
  ClearCell(Col, Row);
  // A cell with an object gets a space, so that its text is not empty.
  if (object && text.empty()) text = " ";
  SetCells(Col, Row, text);
  SetObjects(Col, Row, object);
}

void TAllGrid::ShowAssignment(const TSingleEntry& SEntry) {
  if (!SEntry.FIsAtomAssigned || SEntry.FFieldType != ftv::Record) return;
  auto give = [this](int32_t row, const TListar* atoms) {
    // The old list goes even if the new value has none, otherwise the row would keep the atoms of
    // the value shown before. Atom lists sit in column 0, beside the row number.
    FreeRowAtoms(row);
    if (!atoms) return;
    auto* copy = new TListar(0);
    copy->Assign(*atoms);
    SetObjects(0, row, copy);
    if (Cells(0, row).empty()) SetCells(0, row, " ");
  };
  if (SEntry.FArraySize == 0) {
    give(1, SEntry.FAAss.get());
    return;
  }
  for (int32_t r = 1; r <= DataRows() && r <= static_cast<int32_t>(SEntry.FRowAtoms.size()); ++r)
    give(r, SEntry.FRowAtoms[static_cast<size_t>(r - 1)].get());
}

// Takes over rows, units, values and cell objects from a grid with equal column counts; with other
// counts nothing changes. Columns are matched by field and element, not by position, so the two
// grids may order them differently.
void TAllGrid::AssignArrays(TAllGrid* Source) {
  if (!Source || Source == this || Source->ColCount() != ColCount() || Source->ColumnCount() != ColumnCount())
    return;
  TNotifyEvent modify = std::move(OnModify);
  OnModify = nullptr;
  // The objects are cleared while the old rows are still there, since rows cut off by a smaller
  // count can no longer be reached.
  ClearCellObjects();
  SetRowCount(Source->RowCount());
  FManager = Source->FManager;
  FSingleForm = Source->FSingleForm;
  NumberRows(1);
  for (int32_t r = 1; r <= DataRows(); ++r) {
    const TListar* atoms = Source->RowAtoms(r);
    if (!atoms || atoms->MaxIndex() == 0) continue;
    auto* copy = new TListar(0);
    copy->Assign(*atoms);
    SetObjects(0, r, copy);
  }
  for (int32_t k = 1; k <= ColumnCount(); ++k) {
    TColomnInfo& info = Column(k);
    int32_t j = 1;
    while (j <= Source->ColumnCount() &&
           (Source->Column(j).FieldID != info.FieldID || Source->Column(j).ElementNo != info.ElementNo))
      ++j;
    // The search ran past the last column, so the source has no such column and this one is
    // emptied.
    if (j > Source->ColumnCount()) {
      for (int32_t r = 1; r <= DataRows(); ++r) ClearCell(k, r);
      if (info.HasValues) info.Values.assign(static_cast<size_t>(DataRows()), TGridValue());
      continue;
    }
    const TColomnInfo& from = Source->Column(j);
    info.StoredUnit = from.StoredUnit;
    info.ShownUnit = from.ShownUnit;
    info.List = from.List;
    if (info.FieldType == ftv::RealUnits) SetCells(k, 0, ColumnTitle(k));
    if (info.HasValues) {
      info.Values = from.Values;
      // Values may be shorter than the row count; the added items are fresh ones.
      info.Values.resize(static_cast<size_t>(DataRows()));
    }
    for (int32_t r = 1; r <= DataRows(); ++r) {
      AnsiString text = Source->Cells(j, r);
      TObjSlot object = Source->Objects(j, r);
      if (object) {
        if (text.empty()) text = " ";
        // Molecules and pictures are copied so that each grid has its own; other slots, such as
        // list IDs, are carried over as they are.
        if (auto* molecule = object.As<TDrawMolecule>())
          object = MoleculeCopy(molecule);
        else if (auto* picture = object.As<TPicture>())
          object = PictureCopy(picture);
      }
      SetCells(k, r, text);
      SetObjects(k, r, object);
    }
  }
  // A hidden array grid means an empty value, so visibility is part of the content taken over.
  if (FIsArray) SetVisible(Source->Visible());
  OnModify = std::move(modify);
  FIsModified = false;
}
