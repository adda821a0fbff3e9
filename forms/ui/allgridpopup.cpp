// The record field grid's popup menu: rows added and deleted, cells, columns, rows and the whole
// grid cleared, cells and columns loaded from and saved to files, copied and pasted, the grid shown
// in a larger window, sorted by a column, and the drawing of picture columns.
#include <algorithm>
#include <memory>

#include "core/datafolders.h"
#include "core/ui/sortsel.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/gridpictures.h"
#include "forms/ui/highlightstructure.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "records/ui/fielddatadialogs.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The captions are the strings from this number on, "Copy &table" aside.
constexpr int32_t FirstCaption = 4790;
// Once the grid has this many rows, "new row" is shown but disabled.
constexpr int32_t MaxRows = 65500;
constexpr char CopyTableCaption[] = "Copy &table";

// The string number of the item at Position; 0 for "Copy &table".
int32_t CaptionNumber(int32_t Position) {
  // "Copy table" has a place in the menu but no string number, so the items after it use the
  // number of the place before. The item right after it gets FirstCaption + agCopyTable.
  if (Position == agCopyTable) return 0;
  return FirstCaption + (Position < agCopyTable ? Position : Position - 1);
}

// Cells of these types keep their content as an object in the cell's slot, not as text.
bool HoldsObject(int32_t Type) {
  return Type == ftv::Structure || Type == ftv::ChemStructure || Type == ftv::Picture;
}

bool IsStructure(int32_t Type) {
  return Type == ftv::Structure || Type == ftv::ChemStructure;
}

}  // namespace

// Builds the menu once. An item's place, its Tag and its ag constant are the same number: MenuItem
// finds items by place and RunCommand gets the Tag, so items must be added in this order.
void TAllGrid::MakePopup() {
  FPopup = new TPopupMenu(this);
  FPopup->SetName(AllGridMenuName);
  for (int32_t p = 0; p < agCount; ++p) {
    auto* item = new TMenuItem(FPopup);
    const int32_t number = CaptionNumber(p);
    item->SetCaption(number ? GetResString(number) : AnsiString(CopyTableCaption));
    if (number) item->SetName(AllGridMenuName + std::to_string(number - FirstCaption));
    item->SetTag(p);
    item->OnClick = [this](TObject* Sender) { PopupClick(Sender); };
    FPopup->Items()->Add(item);
  }
  // An array grid gets a separator and the two SD file items after the common ones. Their tags are
  // 1 and 2 and go to SDFileClick, so they do not clash with the numbers of RunCommand.
  if (FIsArray) {
    const char* captions[] = {"-", "Import SD file...", "Export SD file..."};
    const char* names[] = {"", "SDImport", "SDExport"};
    for (int32_t k = 0; k < 3; ++k) {
      auto* item = new TMenuItem(FPopup);
      item->SetCaption(captions[k]);
      if (k > 0) {
        item->SetName(names[k]);
        item->SetTag(k);
        item->OnClick = [this](TObject* Sender) { SDFileClick(Sender); };
      }
      FPopup->Items()->Add(item);
    }
    MenuItem(agSDImport)->SetEnabled(false);
  }
  // PopupClick serves both the opening menu and a clicked item, and tells them apart by the
  // sender's type.
  FPopup->OnPopup = [this](TObject* Sender) { PopupClick(Sender); };
  SetPopupMenu(FPopup);
}

TMenuItem* TAllGrid::MenuItem(int32_t Position) const {
  // Position is not checked here. The SD items exist only if FIsArray is set, so callers must test
  // that first.
  return FPopup->Items()->Items(Position);
}

// Tells whether the clipboard has something the column can take, following the same split by type
// as PasteCell. ACol must be a valid column; EnableItems checks it before calling.
bool TAllGrid::ClipboardFits(int32_t ACol) const {
  const int32_t type = Column(ACol).FieldType;
  TClipboard* clipboard = Clipboard();
  if (IsStructure(type)) {
    uint32_t format = 0;
    return FHighlight && FHighlight->HasValidClipboardData(format, nullptr);
  }
  if (type == ftv::Picture) return clipboard->HasFormat(CF_BITMAP) || clipboard->HasFormat(CF_ENHMETAFILE);
  if (FIsArray) {
    // Registering a format name again returns the same number, so this finds blocks put there by
    // CopyCell.
    if (const char* format = ArrayFormatName(type);
        format && clipboard->HasFormat(RegisterClipboardFormat(format)))
      return true;
    return clipboard->HasFormat(CF_TEXT);
  }
  return type == ftv::ANSIString && clipboard->HasFormat(CF_TEXT);
}

// Brings every item in line with the selected cell each time the menu opens. Items that make no
// sense for the kind of grid or column are hidden; those that cannot be used just now are only
// disabled.
void TAllGrid::EnableItems() {
  const int32_t col = Col(), row = Row();
  const bool column = col >= 1 && col <= ColumnCount();
  const int32_t type = column ? Column(col).FieldType : 0;
  const bool dataCell = IsDataCell(col, row);
  // The order of the tests matters: Objects is asked only for a cell that is known to exist.
  const bool object = dataCell && HoldsObject(type) && Objects(col, row);
  const bool visible = Visible();
  auto show = [this](int32_t p, bool Visible, bool Enabled = true) {
    MenuItem(p)->SetVisible(Visible);
    MenuItem(p)->SetEnabled(Enabled);
  };
  show(agNewRow, FIsArray, FCanModify && RowCount() < MaxRows);
  show(agDeleteRow, FIsArray, dataCell && visible && FCanModify);
  show(agLine1, FIsArray);
  // Offered only for what ClearCurrentCell can clear: a picture or structure that is there, or a
  // date that is not empty.
  show(agClearCell, dataCell && FCanModify && (object || (type == ftv::Date && !Cells(col, row).empty())));
  const bool clearing = visible && FCanModify;
  show(agClearColumn, FIsArray, clearing);
  show(agClearRow, FIsArray, clearing);
  show(agClearAll, true, clearing);
  // Pictures and structures are loaded into one cell in any grid; other types load a whole column,
  // which only an array grid has.
  show(agLoad, true, column && FCanModify && (HoldsObject(type) || FIsArray));
  show(agSave, true, column && visible && (HoldsObject(type) ? object : FIsArray));
  bool copy = false;
  if (column && visible) {
    // Objects are copied from one cell, other types in an array grid as a whole column, and in a
    // plain grid only text that is not blank.
    if (HoldsObject(type))
      copy = object;
    else if (FIsArray)
      copy = true;
    else if (type == ftv::ANSIString)
      copy = dataCell && !Trim(Cells(col, row)).empty();
  }
  show(agCopy, true, copy);
  show(agCopyTable, true, FManager && visible);
  // ClipboardFits comes last, so it is called only for a valid column that can be changed.
  show(agPaste, true,
       column && FCanModify && (FIsArray || HoldsObject(type) || type == ftv::ANSIString) &&
           ClipboardFits(col));
  show(agDialogEdit, true, OnWindowRequired && FCanModify);
  show(agFullScreen, true, OnWindowRequired && visible);
  // Sorting needs two rows to compare and one value per cell, so range columns are left out.
  const bool sortable = column && DataRows() >= 2 && !Column(col).IsRange &&
                        (type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer ||
                         type == ftv::ANSIString || type == ftv::Date);
  const bool picture = column && type == ftv::Picture;
  show(agSort, sortable);
  show(agDrawCentered, picture);
  show(agStretchDraw, picture);
  show(agLine4, sortable || picture);
  // In a plain grid these positions lie past the end of the menu.
  if (FIsArray) {
    MenuItem(agSDExport)->SetEnabled(visible && RowCount() >= 2);
    MenuItem(agSDImport)->SetEnabled(FCanModify);
  }
  if (picture) {
    // The check marks are more than display: RunCommand takes the new setting as the opposite of
    // the mark set here.
    MenuItem(agDrawCentered)->SetChecked(Column(col).DrawCentered);
    MenuItem(agStretchDraw)->SetChecked(Column(col).StretchPicture);
  }
}

void TAllGrid::PopupClick(TObject* Sender) {
  auto* menu = dynamic_cast<TPopupMenu*>(Sender);
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  // Only the grid's own menu is served, recognised by the name given in MakePopup.
  if (menu && menu->Name() != AllGridMenuName) {
    MessageDlg(StrUnknownPopupMenu, mtError, {mbOK});
    return;
  }
  if (menu) {
    EnableItems();
    return;
  }
  if (!item) return;
  // Must stay a named variable: it lives until the end of the method and so spans the whole
  // command.
  const TCommandRestore restore(this);
  RunCommand(static_cast<int32_t>(item->Tag()));
}

bool TAllGrid::Confirm(const char* Question) const {
  return MessageDlg(Question, mtWarning, {mbYes, mbNo}) == mrYes;
}

// Carries out one menu command on the selected cell. Positions are tested again here and not left
// to the disabled items, and deleting a row or clearing more than one cell asks first.
void TAllGrid::RunCommand(int32_t Position) {
  const int32_t col = Col(), row = Row();
  const bool column = col >= 1 && col <= ColumnCount();
  switch (Position) {
    case agNewRow:
      AddRow();
      break;
    case agDeleteRow:
      if (IsDataCell(col, row) && Confirm("Selected row will be deleted irrecoverably. Really delete?"))
        DeleteRow(row);
      break;
    case agClearCell:
      ClearCurrentCell();
      break;
    case agClearColumn:
      if (column && Confirm("Selected column will be cleared irrecoverably. Really clear?")) ClearColumn(col);
      break;
    case agClearRow:
      if (row >= FixedRows() && row < RowCount() &&
          Confirm("Selected row will be cleared irrecoverably. Really clear?"))
        ClearRow(row);
      break;
    case agClearAll:
      if (Confirm("All data will be deleted irrecoverably. Really delete?")) ClearAll();
      break;
    case agLoad:
      if (column) LoadColumn(col);
      break;
    case agSave:
      if (column) SaveCell(col, row);
      break;
    case agCopy:
      if (column) CopyCell(col, row);
      break;
    case agCopyTable:
      CopyTableClick(this);
      break;
    case agPaste:
      if (column) PasteCell(col, row);
      break;
    case agDialogEdit:
    case agFullScreen:
      // The same handler serves both commands; its last argument is true for editing in the dialog
      // and false for viewing full screen.
      if (OnWindowRequired) OnWindowRequired(this, Position == agDialogEdit);
      break;
    case agSort:
      if (column) SortCommand(col);
      break;
    case agDrawCentered:
      // Turns the setting round by the mark that EnableItems set when the menu opened; the grid is
      // then redrawn with it.
      if (column) Column(col).DrawCentered = !MenuItem(agDrawCentered)->Checked();
      Invalidate();
      break;
    case agStretchDraw:
      if (column) Column(col).StretchPicture = !MenuItem(agStretchDraw)->Checked();
      Invalidate();
      break;
    default:
      break;
  }
}

void TAllGrid::ClearCurrentCell() {
  const int32_t col = Col(), row = Row();
  if (!IsDataCell(col, row)) return;
  const int32_t type = Column(col).FieldType;
  // Of the other types only a date is emptied here, by its text; numbers and lists keep theirs.
  if (HoldsObject(type) && Objects(col, row))
    ClearCell(col, row);
  else if (type == ftv::Date)
    SetCells(col, row, "");
  FIsModified = true;
  Invalidate();
}

void TAllGrid::ClearColumn(int32_t ACol) {
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    ClearCell(ACol, r);
    // The stored numbers go together with the text. If they stayed, CommitUnit could write them
    // back into the cleared cells.
    if (Column(ACol).HasValues) ValueItem(ACol, r) = TGridValue();
  }
  FIsModified = true;
  Invalidate();
}

void TAllGrid::ClearRow(int32_t ARow) {
  for (int32_t k = 1; k <= ColumnCount(); ++k) {
    ClearCell(k, ARow);
    if (Column(k).HasValues) ValueItem(k, ARow) = TGridValue();
  }
  FreeRowAtoms(ARow);
  FIsModified = true;
  Invalidate();
}

void TAllGrid::ClearAll() {
  // Nothing is asked here; the question is put in RunCommand, so any other caller has to ask for
  // itself.
  ZeroData();
  FIsModified = true;
  Invalidate();
}

// Makes an empty value with the type, array size and flags of the column's field, for the load,
// save, copy and paste commands to fill. Returns null if the field is not found. FManager must be
// set, as it is used without a test.
std::unique_ptr<TSingleEntry> TAllGrid::NewFieldValue(int32_t k) const {
  TSingleBase* field = FManager->FDBContent->SBFromID(Column(k).FieldID);
  if (!field) return nullptr;
  return std::make_unique<TSingleEntry>(field, field->FieldType, field->ArraySize,
                                        (field->TypeFlag & tfRange) != 0,
                                        (field->TypeFlag & tfAtomAssigned) != 0, FManager->FAllList);
}

// Reads all grid columns of the field that column k belongs to into one value. Callers must expect
// null: for an unknown field, for one the grid shows only in part, or if the cells cannot be read.
std::unique_ptr<TSingleEntry> TAllGrid::ColumnValue(int32_t k) {
  std::unique_ptr<TSingleEntry> value = NewFieldValue(k);
  if (!value) return nullptr;
  std::vector<int32_t> columns;
  FieldColumns(k, columns);
  // A field of more elements than the grid shows columns of cannot be read whole.
  if (value->IsArrayValue() && columns.size() != std::max<size_t>(1, value->FArraySize)) return nullptr;
  // A hidden grid is read as having no rows.
  if (!ReadField(*value, columns, Visible() ? DataRows() : 0)) return nullptr;
  return value;
}

// Puts a whole field value into its columns. Unit is the unit its numbers are in, or -1 to keep
// the units the columns had.
void TAllGrid::InsertFieldValue(TSingleEntry& Value, int32_t k, int32_t Unit) {
  std::vector<int32_t> columns;
  FieldColumns(k, columns);
  std::vector<std::pair<int32_t, int32_t>> units;
  // Noted before SetData, which fills the columns anew; the loop below then sets each column's
  // units again.
  for (int32_t c : columns) units.emplace_back(Column(c).StoredUnit, Column(c).ShownUnit);
  SetData(&Value, false);
  for (size_t i = 0; i < columns.size(); ++i) {
    TColomnInfo& info = Column(columns[i]);
    info.StoredUnit = Unit != -1 ? Unit : units[i].first;
    info.ShownUnit = Unit != -1 ? Unit : units[i].second;
    // The title is rewritten after the units are set, since it is built from the column's present
    // state.
    if (info.FieldType == ftv::RealUnits) SetCells(columns[i], 0, ColumnTitle(columns[i]));
  }
  FIsModified = true;
  Invalidate();
}

void TAllGrid::LoadColumn(int32_t ACol) {
  const int32_t type = Column(ACol).FieldType;
  if (HoldsObject(type)) {
    if (!IsDataCell(ACol, Row())) return;
    // ButtonEditClick works on the edited cell, so the selected one is made the edited one first.
    FColEdited = ACol;
    FRowEdited = Row();
    ButtonEditClick(this);
    return;
  }
  if (!FIsArray) return;
  std::unique_ptr<TSingleEntry> value = NewFieldValue(ACol);
  if (!value || !LoadFieldDataDialog(value.get())) return;
  // The loaded numbers are taken to be in the unit the column shows, which becomes the stored unit
  // too.
  InsertFieldValue(*value, ACol, Column(ACol).ShownUnit);
}

void TAllGrid::SaveCell(int32_t ACol, int32_t ARow) {
  const int32_t type = Column(ACol).FieldType;
  // What is saved is record data leaving the document window.
  auto granted = [this] { return !FManager || FManager->ExportAccess(); };
  if (type == ftv::Picture) {
    const TPicture* picture = IsDataCell(ACol, ARow) ? CellPicture(ACol, ARow) : nullptr;
    if (!picture || !picture->Graphic() || !granted()) return;
    SavePictureDialog(*picture);
  } else if (IsStructure(type)) {
    TDrawMolecule* molecule = IsDataCell(ACol, ARow) ? CellMolecule(ACol, ARow) : nullptr;
    if (!molecule || !FHighlight || !granted()) return;
    FHighlight->ReadMolecule(molecule);
    // The structure is saved through the hidden editor, which has just read the cell's molecule.
    FHighlight->SaveStructure("", "");
  } else if (FIsArray) {
    std::unique_ptr<TSingleEntry> value = ColumnValue(ACol);
    if (value) SaveFieldDataDialog(value.get(), granted);
  }
}

void TAllGrid::CopyCell(int32_t ACol, int32_t ARow) {
  const int32_t type = Column(ACol).FieldType;
  // Copying takes record data out of the program, so the right to export is asked before anything
  // is put on the clipboard.
  if (FManager && !FManager->ExportAccess()) return;
  if (type == ftv::Picture) {
    const TPicture* picture = IsDataCell(ACol, ARow) ? CellPicture(ACol, ARow) : nullptr;
    const TGraphic* graphic = picture ? picture->Graphic() : nullptr;
    CopyPictureToClipboard(graphic);
  } else if (IsStructure(type)) {
    TDrawMolecule* molecule = IsDataCell(ACol, ARow) ? CellMolecule(ACol, ARow) : nullptr;
    if (!molecule || !FHighlight) return;
    FHighlight->ReadMolecule(molecule);
    FHighlight->CopyClipboard();
  } else if (!FIsArray) {
    const AnsiString text = IsDataCell(ACol, ARow) ? Trim(Cells(ACol, ARow)) : AnsiString();
    // A blank cell leaves the clipboard as it was.
    if (type == ftv::ANSIString && !text.empty()) Clipboard()->SetAsText(text);
  } else {
    std::unique_ptr<TSingleEntry> value = ColumnValue(ACol);
    if (!value) return;
    TClipboard* clipboard = Clipboard();
    // Held open while both forms are added, so that the block joins the text and does not replace
    // it. Other programs can use the text; this grid prefers the block.
    clipboard->Open();
    clipboard->SetAsText(value->AsText());
    // The block names the field's own column count, so that it reads back only into a column of
    // the same field shape (and into the field's own array grid).
    if (const char* format = ArrayFormatName(type))
      clipboard->SetAsBytes(
          RegisterClipboardFormat(format),
          ArrayBlockOf(*value, static_cast<uint16_t>(std::max<int32_t>(1, value->FArraySize))));
    clipboard->Close();
  }
}

// Pictures and structures go into the selected cell. In an array grid a copied block replaces the
// whole column, while plain text fills one cell; in other grids only text columns take a paste.
void TAllGrid::PasteCell(int32_t ACol, int32_t ARow) {
  TColomnInfo& info = Column(ACol);
  const int32_t type = info.FieldType;
  TClipboard* clipboard = Clipboard();
  if (type == ftv::Picture) {
    if (!IsDataCell(ACol, ARow)) return;
    std::unique_ptr<TGraphic> pasted = ClipboardPicture();
    if (!pasted) return;
    // The cell's picture takes the graphic over, so nothing is left here to free.
    MakeCellPicture(ACol, ARow)->TakeGraphic(std::move(pasted));
    FIsModified = true;
    Invalidate();
    return;
  }
  if (IsStructure(type)) {
    if (!IsDataCell(ACol, ARow) || !FHighlight) return;
    // The paste is no edit of the cell being edited.
    TNotifyEvent edited = std::move(FHighlight->OnModify);
    // A handler that has been moved from is not sure to be empty, so it is cleared explicitly.
    FHighlight->OnModify = nullptr;
    TDrawMolecule empty;
    // Emptied first, so that a paste that brings nothing leaves no atoms. The test below then ends
    // the paste with the cell unchanged, instead of storing the molecule read last.
    FHighlight->ReadMolecule(&empty);
    FHighlight->PasteClipboard();
    FHighlight->OnModify = std::move(edited);
    if (FHighlight->Molecule()->FAtom->NAtoms() == 0) return;
    MakeCellMolecule(ACol, ARow)->MoleculeCopy(FHighlight->Molecule());
    FIsModified = true;
    Invalidate();
    return;
  }
  if (!FIsArray) {
    if (type == ftv::ANSIString && IsDataCell(ACol, ARow) && clipboard->HasFormat(CF_TEXT)) {
      SetCells(ACol, ARow, clipboard->AsText());
      FIsModified = true;
    }
    return;
  }
  // The block is tried before the text, as it carries the whole column. If it does not fit, the
  // paste ends with a message and does not fall back on the text.
  if (const char* format = ArrayFormatName(type);
      format && clipboard->HasFormat(RegisterClipboardFormat(format))) {
    std::unique_ptr<TSingleEntry> value = NewFieldValue(ACol);
    if (!value) return;
    const auto columns = static_cast<uint16_t>(std::max<int32_t>(1, value->FArraySize));
    if (!ReadArrayBlock(clipboard->GetAsBytes(RegisterClipboardFormat(format)), columns, *value)) {
      MessageDlg(kDifferentArraysMessage, mtError, {mbOK});
      return;
    }
    // With -1 the columns keep their units, so pasted numbers count as being in the column's
    // stored unit.
    InsertFieldValue(*value, ACol, -1);
    return;
  }
  if (!IsDataCell(ACol, ARow) || !clipboard->HasFormat(CF_TEXT)) return;
  const AnsiString text = clipboard->AsText();
  if (type == ftv::Real || type == ftv::RealUnits) {
    double number = 0;
    // Left before anything is stored, so an unreadable text changes neither the number nor the
    // cell.
    if (!TryStrToFloat(Trim(text), number)) return;
    const auto value = static_cast<float>(number);
    // Both ends are set, as when a single number is typed.
    ValueItem(ACol, ARow).R = {value, value};
  } else if (type == ftv::Integer) {
    int32_t number = 0;
    if (!TryStrToInt(Trim(text), number)) return;
    ValueItem(ACol, ARow).L = {number, number};
  } else if (type != ftv::ANSIString && type != ftv::Text) {
    // Dates, lists and the other remaining types take no plain text, as it would not be checked
    // here.
    return;
  }
  SetCells(ACol, ARow, text);
  FIsModified = true;
}

// Asks how to sort, starting from the last choices. These are kept in the grid and replaced only
// if the dialog is confirmed.
void TAllGrid::SortCommand(int32_t ACol) {
  if (DataRows() < 2) return;
  TSortSelection dialog(nullptr);
  dialog.SetCaption("Selection of sort type for " + Cells(ACol, 0));
  dialog.CheckCase->SetEnabled(Column(ACol).FieldType == ftv::ANSIString);
  dialog.RadioType->SetItemIndex(FIsAscendent ? 0 : 1);
  dialog.CheckCase->SetChecked(FIsCaseSensitive);
  const TPoint mouse = GetCursorPos();
  // Without this the dialog would choose its own place and ignore Left and Top. It is centred on
  // the mouse: at X = 500 a dialog 200 wide starts at 400.
  dialog.SetPosition(poDesigned);
  dialog.SetLeft(mouse.X - dialog.Width() / 2);
  dialog.SetTop(mouse.Y - dialog.Height() / 2);
  if (dialog.ShowModal() != mrOk) return;
  FIsAscendent = dialog.RadioType->ItemIndex() == 0;
  FIsCaseSensitive = dialog.CheckCase->Checked();
  SortGrid(ACol);
  // In a grid that cannot be modified, sorting only changes the view and leaves nothing to save.
  if (FCanModify) FIsModified = true;
}
