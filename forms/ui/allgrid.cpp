// The record field grid's columns and rows: building the columns from the field, the stored column
// order and widths, and every change of rows and columns.
#include "forms/ui/allgrid.h"

#include <algorithm>

#include "drawing/drawmolecule.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/menus.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

namespace {

constexpr int32_t TitleRowHeight = 19;
constexpr int32_t TallRowHeight = 48;
constexpr int32_t MinTitleWidth = 48;
constexpr TColor LightYellow = static_cast<TColor>(RGB(255, 255, 128));

// For these types the cell's object slot is a pointer the grid must delete. List cells use the
// same slot for an integer ID, so a type added here by mistake would have a number deleted as a
// pointer.
bool HoldsObjects(int32_t Type) {
  return Type == ftv::Structure || Type == ftv::ChemStructure || Type == ftv::Picture;
}

bool HasValueArray(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits || Type == ftv::Integer || Type == ftv::DatabaseLink ||
         Type == ftv::WWWLink;
}

bool HasList(int32_t Type) {
  return Type == ftv::RealUnits || Type == ftv::List || Type == ftv::DatabaseLink;
}

}  // namespace

TAllGrid::TAllGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm)
    : TCommonGrid(AOwner, AManager, ASingleForm),
      fStrMol(std::make_unique<TDrawMolecule>()),
      FShownMolecule(std::make_unique<TDrawMolecule>()) {
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  fStrMol->FReferenceColor[rcBackground] = LightYellow;
  SetRowCount(2);
  SetFixedRows(1);
  // The form's field ID must name a field of the database content, as the result is used without a
  // test.
  const TSingleBase* field = FManager->FDBContent->SBFromID(FSingleForm.FFieldID);
  FIsArray = field->ArraySize != 0;
  BuildColumns(*field);
  // The order has to be settled before SetTitles, which matches stored widths to columns by
  // position alone.
  ApplyStoredOrder();

  const bool tall = std::any_of(FColomnInfo.begin(), FColomnInfo.end(),
                                [](const TColomnInfo& c) { return HoldsObjects(c.FieldType); });
  SetDefaultRowHeight(std::max<int32_t>(FSingleForm.FRowHeight, tall ? TallRowHeight : TitleRowHeight));
  fBadGrid = FColomnInfo.empty();
  // A grid without columns still gets one ordinary column beside the fixed one; ColumnCount()
  // stays 0, so loops over the column records do nothing.
  SetColCount(fBadGrid ? 2 : ColumnCount() + 1);
  SetFixedCols(1);
  SetRowHeights(0, TitleRowHeight);
  SetTitles();
  NumberRows(1);
  SetDefaultDrawing(false);
  SetOptions(Options() | goDrawFocusSelected | goRowSizing | goColSizing | goRowMoving | goColMoving);
  SetVisible(true);
  MakeEditors();
  MakePopup();
  OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                      bool& Accept) { GridDragOver(Sender, Source, X, Y, State, Accept); };
  OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
    GridDragDrop(Sender, Source, X, Y);
  };
  // Cleared last, so that nothing done while building counts as a change of data.
  FIsModified = false;
}

// The cell objects go while FColomnInfo still exists, since it tells which slots hold pointers.
// The menu is detached before it is deleted, so the control keeps no pointer to a freed menu.
TAllGrid::~TAllGrid() {
  CloseHint();
  ClearCellObjects();
  SetPopupMenu(nullptr);
  delete FPopup;
  FreeEditors();
}

// An ArraySize of 0 or 1 gives one column with ElementNo 0, which is titled by the field name; a
// size of 3 gives three columns numbered 1 to 3, titled by their element descriptions.
void TAllGrid::AddColumns(const TSingleBase& Field, int32_t FieldIndex) {
  const int32_t elements = std::max<int32_t>(1, Field.ArraySize);
  for (int32_t j = 1; j <= elements; ++j) {
    TColomnInfo& info = FColomnInfo.emplace_back();
    info.FieldType = Field.FieldType;
    info.FieldID = Field.ThisID;
    info.FieldIndex = FieldIndex;
    info.ElementNo = elements > 1 ? j : 0;
    info.RealStyle = FSingleForm.FRealStyle;
    info.IsRange = (Field.TypeFlag & tfRange) != 0;
    info.HasValues = HasValueArray(Field.FieldType);
    // One item matches the single data row the grid starts with.
    if (info.HasValues) info.Values.resize(1);
    if (HasList(Field.FieldType) && FManager->FAllList) {
      // Each element has a list of its own; one without a name shares the first one's.
      info.List = FManager->FAllList->GetListFromName(
          Field.ListName[static_cast<size_t>(std::min(j, MaxArrayColumns))]);
      if (!info.List) info.List = FManager->FAllList->GetListFromName(Field.ListName[1]);
    }
  }
}

// A Record takes its columns from the fields that name it as parent, in field list order. Other
// types outside the cases leave FColomnInfo empty, which the constructor turns into a bad grid.
void TAllGrid::BuildColumns(const TSingleBase& Field) {
  const TFullDBContent& fields = *FManager->FDBContent;
  switch (Field.FieldType) {
    case ftv::Record:
      for (int32_t i = 0; i < fields.Count(); ++i) {
        const TSingleBase* sub = fields.GetItem(i);
        // The last test keeps out a Record field that is its own parent.
        if (sub && sub->ParentID == Field.ThisID && sub != &Field) AddColumns(*sub, i);
      }
      break;
    case ftv::ChemStructure:
    case ftv::DatabaseLink:
    case ftv::WWWLink: {
      AddColumns(Field, fields.GetItemIndex(&Field));
      // The array is one column whatever its size.
      FColomnInfo.resize(1);
      FColomnInfo[0].ElementNo = 0;
      break;
    }
    default:
      MessageBox(StrUnrecognizedDataType, "", MB_OK);
      break;
  }
}

// The first pass closes the gaps left by fields that no longer exist, moving IDs and widths
// together. The second swaps each stored field into place: columns 11, 12, 13 with the stored
// order 13, 11 become 13, 12, 11 and then 13, 11, 12. Columns without a stored place end up
// behind, not always in their first order.
void TAllGrid::ApplyStoredOrder() {
  const TFullDBContent& fields = *FManager->FDBContent;
  TSingleForm& f = FSingleForm;
  int32_t kept = 0;
  for (int32_t k = 1; k <= std::min<int32_t>(f.FNWidth, MaxGridColumns); ++k) {
    if (!fields.SBFromID(f.FRecordID[static_cast<size_t>(k)])) continue;
    ++kept;
    f.FRecordID[static_cast<size_t>(kept)] = f.FRecordID[static_cast<size_t>(k)];
    f.FColWidth[static_cast<size_t>(kept)] = f.FColWidth[static_cast<size_t>(k)];
  }
  f.FNWidth = static_cast<uint8_t>(kept);
  for (int32_t k = 1; k <= std::min(kept, ColumnCount()); ++k) {
    // The search starts at k, so columns already placed stay put, and an ID stored several times
    // takes the next element column of that field each time.
    for (int32_t j = k; j <= ColumnCount(); ++j) {
      if (Column(j).FieldID != f.FRecordID[static_cast<size_t>(k)]) continue;
      std::swap(Column(j), Column(k));
      break;
    }
  }
}

AnsiString TAllGrid::ColumnTitle(int32_t k) const {
  const TColomnInfo& info = Column(k);
  const TSingleBase* field = FManager->FDBContent->SBFromID(info.FieldID);
  if (!field) return AnsiString();
  AnsiString title =
      info.ElementNo > 0
          ? field->ColomnDescription[static_cast<size_t>(std::min(info.ElementNo, MaxArrayColumns))]
          : field->FieldName;
  // A shown unit of -1 means none is chosen yet, and the list's first item is named. A list item
  // "g" turns the title "Mass" into "Mass[g]".
  if (info.FieldType == ftv::RealUnits && info.List) {
    const AnsiString unit =
        info.ShownUnit == -1 ? info.List->ListItem(1) : info.List->GetIDName(info.ShownUnit);
    title += "[" + unit + "]";
  }
  return title;
}

void TAllGrid::SetTitles() {
  for (int32_t k = 1; k <= ColumnCount(); ++k) {
    const AnsiString title = ColumnTitle(k);
    SetCells(k, 0, title);
    // Widths are stored halved: a stored 40 gives 80 pixels. Columns past the stored ones are as
    // wide as their title, but at least MinTitleWidth.
    if (k <= FSingleForm.FNWidth)
      SetColWidths(k, 2 * int32_t{FSingleForm.FColWidth[static_cast<size_t>(k)]});
    else
      SetColWidths(k, std::max(MinTitleWidth, Canvas()->TextWidth(title)));
  }
  SetColWidths(0, Canvas()->TextWidth("9999"));
}

void TAllGrid::NumberRows(int32_t From) {
  for (int32_t r = std::max(From, FixedRows()); r < RowCount(); ++r) SetCells(0, r, IntToStr(r));
}

int32_t TAllGrid::RecordFieldID(int32_t Index) const {
  return Index >= 1 && Index <= ColumnCount() ? Column(Index).FieldID : 0;
}

TDrawMolecule* TAllGrid::CellMolecule(int32_t ACol, int32_t ARow) const {
  return Objects(ACol, ARow).As<TDrawMolecule>();
}

TPicture* TAllGrid::CellPicture(int32_t ACol, int32_t ARow) const {
  return Objects(ACol, ARow).As<TPicture>();
}

// The slot is emptied after the delete so that no later clearing frees the object again. The
// column's value array is left alone; DeleteRow handles it separately.
void TAllGrid::ClearCell(int32_t ACol, int32_t ARow) {
  if (ACol >= 1 && ACol <= ColumnCount() && HoldsObjects(Column(ACol).FieldType))
    delete Objects(ACol, ARow).Object();
  SetObjects(ACol, ARow, nullptr);
  SetCells(ACol, ARow, "");
}

// Cell texts stay, so a caller that wants empty cells blanks them itself, as ZeroData does.
void TAllGrid::ClearCellObjects() {
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    FreeRowAtoms(r);
    for (int32_t k = 1; k <= ColumnCount(); ++k) {
      if (!HoldsObjects(Column(k).FieldType)) continue;
      delete Objects(k, r).Object();
      SetObjects(k, r, nullptr);
    }
  }
}

// At least one item is kept, because the grid keeps one data row even when it is hidden.
void TAllGrid::ResizeValues(int32_t Rows) {
  for (TColomnInfo& info : FColomnInfo)
    if (info.HasValues) info.Values.resize(static_cast<size_t>(std::max(Rows, 1)));
}

void TAllGrid::Modified() {
  FIsModified = true;
  if (OnModify) OnModify(this);
}

void TAllGrid::AddRow() {
  TCommonGrid::AddRow();
  ResizeValues(DataRows());
  // When the base shows its kept row instead of appending one, the resize changes nothing and the
  // last item still holds old values, so it is overwritten in either case.
  for (TColomnInfo& info : FColomnInfo)
    if (info.HasValues) info.Values.back() = TGridValue();
  SetCells(0, RowCount() - 1, IntToStr(RowCount() - 1));
  FIsModified = true;
}

// The cells are cleared first, while ARow still names the row. The only row is not removed, so its
// values are reset instead of erased.
void TAllGrid::DeleteRow(int32_t ARow) {
  if (ARow < FixedRows() || ARow >= RowCount()) return;
  for (int32_t c = FixedCols(); c < ColCount(); ++c) ClearCell(c, ARow);
  // Taken before the base call, which changes the row count.
  const bool removed = DataRows() > 1;
  // The base moves the row to the end before dropping it. If RowMoved followed that, values a, b,
  // c would become b, c, a on deleting row 1, and the erase below would then remove b instead of
  // a.
  FDeletingRow = true;
  TCommonGrid::DeleteRow(ARow);
  FDeletingRow = false;
  for (TColomnInfo& info : FColomnInfo) {
    if (!info.HasValues) continue;
    if (removed && info.Values.size() > 1)
      info.Values.erase(info.Values.begin() + (ARow - 1));
    else
      info.Values.assign(1, TGridValue());
  }
  NumberRows(ARow);
  if (ARow < RowCount()) SetRow(ARow);
  FIsModified = true;
}

// Keeps each value array in step with the rows. Moving row 1 to 3 turns a, b, c into b, c and then
// b, c, a: ToIndex counts places after the removal, so it needs no correction.
void TAllGrid::RowMoved(int32_t FromIndex, int32_t ToIndex) {
  TCommonGrid::RowMoved(FromIndex, ToIndex);
  if (FDeletingRow || FromIndex < 1 || ToIndex < 1) return;
  for (TColomnInfo& info : FColomnInfo) {
    if (!info.HasValues || FromIndex > static_cast<int32_t>(info.Values.size()) ||
        ToIndex > static_cast<int32_t>(info.Values.size()))
      continue;
    const TGridValue moved = info.Values[static_cast<size_t>(FromIndex - 1)];
    info.Values.erase(info.Values.begin() + (FromIndex - 1));
    info.Values.insert(info.Values.begin() + (ToIndex - 1), moved);
  }
}

void TAllGrid::ColumnMoved(int32_t FromIndex, int32_t ToIndex) {
  // Moving a column changes the layout, not the data.
  const bool modified = FIsModified;
  TCommonGrid::ColumnMoved(FromIndex, ToIndex);
  FIsModified = modified;
  if (FromIndex < 1 || ToIndex < 1 || FromIndex > ColumnCount() || ToIndex > ColumnCount()) return;
  // A copy, since the erase below would leave a reference pointing at another column's record. The
  // records must follow the move because Column(k) stands for grid column k.
  const TColomnInfo moved = Column(FromIndex);
  FColomnInfo.erase(FColomnInfo.begin() + (FromIndex - 1));
  FColomnInfo.insert(FColomnInfo.begin() + (ToIndex - 1), moved);
  if (Showing() && OnFormChange) OnFormChange(this);
}

// The current row's height becomes the height of all data rows. Setting heights can call this
// method again, which fisBusy stops, and the title row's height is put back because the new
// default reaches it too.
void TAllGrid::RowHeightsChanged() {
  if (fisBusy) return;
  fisBusy = true;
  const int32_t title = RowHeights(0);
  SetDefaultRowHeight(RowHeights(Row()));
  SetRowHeights(0, title);
  fisBusy = false;
  if (Showing() && OnFormChange) OnFormChange(this);
}

void TAllGrid::SetCanModify(bool Value) {
  TCommonGrid::SetCanModify(Value);
  SetOptions(Value ? Options() | goRowMoving : Options() & ~goRowMoving);
  if (!Value || !Visible()) return;
  for (int32_t k = 1; k <= ColumnCount(); ++k)
    if (Column(k).FieldType == ftv::RealUnits && Column(k).ShownUnit != Column(k).StoredUnit)
      ShowInStoredUnit(k);
}

// The texts are made anew from the exact values, not converted back from the shown ones, so
// switching units adds no rounding. ShownUnit is set before the title is asked for, as ColumnTitle
// reads it.
void TAllGrid::ShowInStoredUnit(int32_t k) {
  TColomnInfo& info = Column(k);
  for (int32_t r = 1; r <= DataRows() && r <= static_cast<int32_t>(info.Values.size()); ++r) {
    const TGridValue& v = info.Values[static_cast<size_t>(r - 1)];
    AnsiString text = RealToTextStyle(info.RealStyle, v.R[0]);
    if (info.IsRange) text += "..." + RealToTextStyle(info.RealStyle, v.R[1]);
    SetCells(k, r, text);
  }
  info.ShownUnit = info.StoredUnit;
  SetCells(k, 0, ColumnTitle(k));
}

// Objects are freed before the row count shrinks, while every row can still be reached. The slots
// of the remaining row are then emptied for all columns, which also drops list IDs.
void TAllGrid::ZeroData() {
  ClearCellObjects();
  for (TColomnInfo& info : FColomnInfo)
    if (info.HasValues) info.Values.assign(1, TGridValue());
  SetRowCount(FixedRows() + 1);
  for (int32_t c = FixedCols(); c < ColCount(); ++c) {
    SetObjects(c, 1, nullptr);
    SetCells(c, 1, "");
  }
  NumberRows(1);
  if (FIsArray) SetVisible(false);
}

// Numbers come from the value array, not from the cell text, which may be rounded or in another
// unit. A row without an item yet gives an empty variant.
Variant TAllGrid::Value(int32_t ColNo, int32_t RowNo) const {
  if (ColNo < 1 || ColNo > ColumnCount() || RowNo < 1 || RowNo > DataRows()) return {};
  const TColomnInfo& info = Column(ColNo);
  if (info.IsRange) return {};
  const size_t row = static_cast<size_t>(RowNo - 1);
  switch (info.FieldType) {
    case ftv::Structure:
      if (TDrawMolecule* molecule = CellMolecule(ColNo, RowNo)) return molecule->MoleculeToVariant();
      return {};
    case ftv::Real:
    case ftv::RealUnits:
      return row < info.Values.size() ? Variant(info.Values[row].R[0]) : Variant();
    case ftv::Integer:
      return row < info.Values.size() ? Variant(info.Values[row].L[0]) : Variant();
    case ftv::ANSIString:
      return Variant(Cells(ColNo, RowNo));
    default:
      return {};
  }
}

void TAllGrid::SetValue(int32_t ColNo, int32_t RowNo, const Variant& NewValue) {
  if (ColNo < 1 || ColNo > ColumnCount() || RowNo < 1 || RowNo > DataRows()) return;
  TColomnInfo& info = Column(ColNo);
  if (info.IsRange) return;
  // Makes sure that the item at row exists before the cases below write to it.
  ResizeValues(DataRows());
  const size_t row = static_cast<size_t>(RowNo - 1);
  switch (info.FieldType) {
    case ftv::Structure: {
      TDrawMolecule* molecule = CellMolecule(ColNo, RowNo);
      if (!molecule) {
        molecule = new TDrawMolecule();
        SetObjects(ColNo, RowNo, molecule);
        SetCells(ColNo, RowNo, " ");
      }
      molecule->VariantToMolecule(NewValue);
      Invalidate();
      break;
    }
    case ftv::Real:
    case ftv::RealUnits: {
      const auto value = static_cast<float>(NewValue.AsDouble());
      // Both places get the number, so the second never keeps an older one. The value is held as a
      // float, with about seven significant digits.
      info.Values[row].R = {value, value};
      SetCells(ColNo, RowNo, RealToTextStyle(info.RealStyle, value));
      break;
    }
    case ftv::Integer: {
      const int32_t value = NewValue.AsInteger();
      info.Values[row].L = {value, value};
      // The undefined marker is kept in the array but shown as an empty cell.
      SetCells(ColNo, RowNo, value == UndefInteger ? AnsiString() : IntToStr(value));
      break;
    }
    case ftv::List: {
      // Text is looked up by name in the column's list; any other value, or text in a column
      // without a list, is taken as the ID itself.
      const int32_t id = VarType(NewValue) == varString && info.List
                             ? info.List->GetNameID(NewValue.AsString())
                             : NewValue.AsInteger();
      SetObjects(ColNo, RowNo, TObjSlot::FromInt(id));
      SetCells(ColNo, RowNo, TListMain::GetIDName(info.List, id));
      break;
    }
    case ftv::ANSIString:
      SetCells(ColNo, RowNo, NewValue.AsString());
      break;
    case ftv::Boolean:
      SetCells(ColNo, RowNo, NewValue.AsBoolean() ? "True" : "False");
      break;
    default:
      // Returning here skips Modified(), as nothing was changed.
      return;
  }
  Modified();
}
