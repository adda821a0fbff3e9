/*
 * Edits a table view on a preview grid that serves as the working copy. For each data column the
 * header cell holds the field name and, as its object, the colour; the object of row 1 holds the
 * real style, and the grid's column width is the view's. The constructor fills the grid from the
 * description, ShowColumn loads the controls for the selected column, and their handlers write
 * back into the grid. BitOKClick alone turns the grid into the description's name, row count and
 * columns, so the controls must not keep state of their own.
 */
#include "schema/ui/edittable.h"

#include <algorithm>

#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The height of the controls below the splitter.
constexpr int32_t kControlsHeight = 156;
constexpr int32_t kNumberColumnWidth = 44;

// The form owns the control, but its position is relative to the parent, so controls inside
// GroupColumn are placed from that box's corner.
template <class T>
T* Make(TForm* form, TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height,
        const AnsiString& caption = "") {
  T* control = new T(form);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

}  // namespace

// Fixed and selected cells keep the inherited look. The others get the brush colour from their
// header cell before the inherited drawing, and the old colour is put back afterwards so that it
// doesn't leak into the next cell.
void TTablePreviewGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  const TColor saved = canvas->Brush()->Color();
  if (ACol >= FixedCols() && ARow >= FixedRows() && !(AState & gdSelected)) {
    canvas->Brush()->SetColor(static_cast<TColor>(ObjToInt(Objects(ACol, 0))));
    canvas->FillRect(ARect);
  }
  TStringGrid::DrawCell(ACol, ARow, ARect, AState);
  canvas->Brush()->SetColor(saved);
}

TFormEditTable::TFormEditTable(TComponent* AOwner, TFullDBContent* DBContent, TTableDescription* Descr)
    : TForm(AOwner), FDBContent(DBContent), FDescr(Descr) {
  SetCaption("Table editing");
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(320);
  SetShowHint(true);

  StringGrid1 = new TTablePreviewGrid(this);
  StringGrid1->SetParent(this);
  StringGrid1->SetAlign(alTop);
  StringGrid1->SetColCount(2);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetScrollBars(ssHorizontal);
  // Dragging a header moves the cells, objects and width of the column together, so the new order
  // needs no record besides the grid.
  StringGrid1->SetOptions((StringGrid1->Options() | goColMoving | goColSizing) & ~goRangeSelect);
  StringGrid1->SetColWidths(0, kNumberColumnWidth);
  StringGrid1->SetHint(
      "Drag the right border of a column to change the column width. Drag a column header to move the "
      "column.");
  // The event comes before the grid's current column changes, so the handler passes on ACol and
  // doesn't ask for Col().
  StringGrid1->OnSelectCell = [this](TObject*, int32_t ACol, int32_t, bool&) { ShowColumn(ACol); };
  Splitter1 = new TSplitter(this);
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alTop);
  Splitter1->SetHeight(4);
  Splitter1->SetCursor(crVSplit);
  Splitter1->SetMinSize(1);
  Splitter1->OnMoved = [this](TObject* sender) { Splitter1Moved(sender); };
  PanelControls = new TPanel(this);
  PanelControls->SetParent(this);
  PanelControls->SetAlign(alClient);
  PanelControls->SetBevelOuter(bvNone);

  LabelName = Make<TLabel>(this, PanelControls, 8, 14, 40, 13, "N&ame");
  EditName = Make<TEdit>(this, PanelControls, 52, 10, 204, 21);
  EditName->SetHint("A unique name for the table should be typed here");
  LabelName->SetFocusControl(EditName);
  BitAdd = Make<TButton>(this, PanelControls, 8, 44, 120, 25, "&New column");
  BitAdd->SetHint("Click the button to add a new column");
  BitAdd->OnClick = [this](TObject* sender) { BitAddClick(sender); };
  BitDelete = Make<TButton>(this, PanelControls, 136, 44, 120, 25, "&Delete column");
  BitDelete->SetHint("Click the button to delete the selected column");
  BitDelete->OnClick = [this](TObject* sender) { BitDeleteClick(sender); };

  GroupColumn = Make<TGroupBox>(this, PanelControls, 268, 4, 284, 108, "Selected column");
  LabelField = Make<TLabel>(this, GroupColumn, 8, 22, 120, 13, "&Field");
  ComboField = Make<TComboBox>(this, GroupColumn, 136, 18, 140, 21);
  ComboField->SetStyle(csDropDownList);
  ComboField->SetHint("Change database field for selected column");
  LabelField->SetFocusControl(ComboField);
  ComboField->OnChange = [this](TObject* sender) { ComboFieldChange(sender); };
  LabelColor = Make<TLabel>(this, GroupColumn, 8, 50, 120, 13, "&Color");
  ColorCombo = Make<TColorComboBox>(this, GroupColumn, 136, 46, 140, 21);
  ColorCombo->SetHint("Change background color for the selected column");
  LabelColor->SetFocusControl(ColorCombo);
  ColorCombo->OnChange = [this](TObject* sender) { ColorComboChange(sender); };
  LabelReal = Make<TLabel>(this, GroupColumn, 8, 78, 124, 13, "F&ractional part digits");
  ComboReal = Make<TComboBox>(this, GroupColumn, 136, 74, 140, 21);
  ComboReal->SetStyle(csDropDownList);
  // The position in this list is the real style plus 2: "Auto" is -2, "Scientific" is -1 and "0"
  // to "6" stand for themselves. ShowColumn, ComboFieldChange and ComboRealChange rely on this
  // offset, so the order must stay.
  for (const char* item : {"Auto", "Scientific", "0", "1", "2", "3", "4", "5", "6"})
    ComboReal->Items().Add(item);
  ComboReal->SetHint("The number of digits after the decimal point for real numbers (fields of real type)");
  LabelReal->SetFocusControl(ComboReal);
  ComboReal->OnChange = [this](TObject* sender) { ComboRealChange(sender); };

  BitOK = Make<TBitBtn>(this, PanelControls, 8, 122, 90, 25);
  BitOK->SetKind(bkOK);
  BitOK->OnClick = [this](TObject* sender) { BitOKClick(sender); };
  BitCancel = Make<TBitBtn>(this, PanelControls, 106, 122, 90, 25);
  BitCancel->SetKind(bkCancel);
  BitCancel->OnClick = [this](TObject* sender) { BitCancelClick(sender); };
  BitHelp = Make<TBitBtn>(this, PanelControls, 204, 122, 90, 25);
  BitHelp->SetKind(bkHelp);

  // A description made here belongs to the form, so the pointer from Description() is valid only
  // as long as the form exists.
  if (!FDescr) {
    FOwnDescr = std::make_unique<TTableDescription>();
    FDescr = FOwnDescr.get();
  }
  FDescr->AddSingle();
  EditName->SetText(FDescr->TableName());
  // The grid already has a blank column 1. With this flag set, the first AddColumn call fills it
  // and doesn't append another.
  FNoColumn = true;
  // The description counts its columns from 1. One whose field is not found in the database is not
  // shown, and since OK rebuilds the columns from the grid, it is then dropped.
  for (uint32_t i = 1; i <= FDescr->DataCount(); ++i) {
    const TSingleTable column = FDescr->GetData(i);
    const TSingleBase* field = FDBContent ? FDBContent->SBFromID(column.FieldID) : nullptr;
    if (field)
      AddColumn(field->FieldName, static_cast<TColor>(column.ColColor), column.RealStyle, column.ColWidth);
  }
  // A view none of whose fields exists keeps one blank column of no width.
  if (FNoColumn) StringGrid1->SetColWidths(1, 0);

  // The grid shows NRows rows below its header; the splitter stands below the last.
  const int32_t unit = StringGrid1->DefaultRowHeight() + StringGrid1->GridLineWidth();
  // At least one data row is shown, plus one for the header. For 5 rows and a unit of 25 pixels
  // the client area becomes 6 * 25 = 150, to which borders and scroll bar are added; Rows()
  // divides it back into 6.
  const int32_t rows = std::max(1, FDescr->NRows()) + 1;
  StringGrid1->SetHeight(rows * unit + (StringGrid1->Height() - StringGrid1->ClientHeight()));
  Rows();
  StringGrid1->SetCol(1);
  // Called directly so that the controls are filled even if setting the column raised no selection
  // event.
  ShowColumn(StringGrid1->Col());
}

TColor TFormEditTable::ColumnColor(int32_t ACol) const {
  return static_cast<TColor>(ObjToInt(StringGrid1->Objects(ACol, 0)));
}

// The style sits in row 1, which exists at any height because Rows() never goes below two rows.
int32_t TFormEditTable::ColumnRealStyle(int32_t ACol) const {
  return static_cast<int32_t>(ObjToInt(StringGrid1->Objects(ACol, 1)));
}

// Array fields and fields flagged as range or atom-assigned are refused whatever their type. This
// governs what can be newly chosen; a column already in the view is shown without this test.
bool TFormEditTable::Listable(const TSingleBase& field) {
  const int32_t type = field.FieldType;
  const bool kind = (type >= 1 && type <= 7) || type == 9 || type == 11 || type == 14;
  return kind && field.ArraySize == 0 && !(field.TypeFlag & (tfRange | tfAtomAssigned));
}

// The grid knows its columns by name alone, so this is the way back to the field. Case is ignored
// and the first match wins; null means no content or no such field.
const TSingleBase* TFormEditTable::FieldNamed(const AnsiString& name) const {
  if (!FDBContent) return nullptr;
  for (int32_t i = 0; i < FDBContent->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field && AnsiSameText(field->FieldName, name)) return field;
  }
  return nullptr;
}

// Column 1 is reused while FNoColumn is set, and clearing the flag first makes DataColumns() count
// it. Later columns go to the right end.
void TFormEditTable::AddColumn(const AnsiString& header, TColor color, int32_t realStyle, int32_t width) {
  int32_t col = 1;
  if (FNoColumn) {
    FNoColumn = false;
  } else {
    StringGrid1->SetColCount(StringGrid1->ColCount() + 1);
    col = StringGrid1->ColCount() - 1;
  }
  StringGrid1->SetCells(col, 0, header);
  StringGrid1->SetObjects(col, 0, IntToObj(color));
  StringGrid1->SetCells(col, 1, " ");
  StringGrid1->SetObjects(col, 1, IntToObj(realStyle));
  StringGrid1->SetColWidths(col, width);
}

// Offers the fields no column uses yet, then the selected column's own field, last and selected.
// With fields A, B and C and columns A and B, selecting B gives C, B. BitAddClick and
// UpdateButtons depend on this order.
void TFormEditTable::FillFieldList(int32_t ACol) {
  auto& items = ComboField->Items();
  items.Clear();
  if (FDBContent) {
    for (int32_t i = 0; i < FDBContent->Count(); ++i) {
      const TSingleBase* field = FDBContent->GetItem(i);
      if (!field || !Listable(*field)) continue;
      bool shown = false;
      for (int32_t c = 1; c <= DataColumns() && !shown; ++c)
        shown = AnsiSameText(StringGrid1->Cells(c, 0), field->FieldName);
      if (!shown) items.Add(field->FieldName);
    }
  }
  // The own field is added without the Listable test, so an existing column always finds its field
  // in the list.
  if (IsDataColumn(ACol)) {
    items.Add(StringGrid1->Cells(ACol, 0));
    ComboField->SetItemIndex(items.Count() - 1);
  }
}

// The digits setting applies to the real-valued types tested here; for other fields, and for a
// name that matches none, the control is disabled while the stored style stays.
void TFormEditTable::UpdateDigits(int32_t ACol) {
  const TSingleBase* field = IsDataColumn(ACol) ? FieldNamed(StringGrid1->Cells(ACol, 0)) : nullptr;
  const bool real = field && (field->FieldType == 3 || field->FieldType == 4 || field->FieldType == 11);
  LabelReal->SetEnabled(real);
  ComboReal->SetEnabled(real);
}

void TFormEditTable::UpdateButtons() {
  // One entry is the selected column's own field, so a second one means that an unused field is
  // left to add.
  BitAdd->SetEnabled(ComboField->Items().Count() > 1);
  // The last column can't be deleted, which keeps a view from losing all its columns here.
  BitDelete->SetEnabled(DataColumns() > 1);
}

// The field list has to be filled first, because UpdateButtons counts its entries.
void TFormEditTable::ShowColumn(int32_t ACol) {
  FillFieldList(ACol);
  if (IsDataColumn(ACol)) {
    ColorCombo->SetColor(ColumnColor(ACol));
    ComboReal->SetItemIndex(ColumnRealStyle(ACol) + 2);
  }
  UpdateDigits(ACol);
  UpdateButtons();
}

void TFormEditTable::Rows() {
  const int32_t unit = StringGrid1->DefaultRowHeight() + StringGrid1->GridLineWidth();
  // A grid dragged too small is enlarged until the header and one data row fit.
  if (StringGrid1->ClientHeight() < 2 * unit)
    StringGrid1->SetHeight(StringGrid1->Height() + 2 * unit - StringGrid1->ClientHeight());
  // Only whole rows count, header included: 130 pixels at 25 each give 5 rows, so 4 data rows.
  // This count is what OK stores.
  StringGrid1->SetRowCount(std::max(2, StringGrid1->ClientHeight() / unit));
  for (int32_t r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, Format("%.6d", r));
  // The controls below the splitter keep their room.
  const int32_t needed = Splitter1->Top() + Splitter1->Height() + kControlsHeight;
  // The form grows when the splitter is dragged down, but it is never shrunk again.
  if (ClientHeight() < needed) SetClientHeight(needed);
}

void TFormEditTable::BitAddClick(TObject*) {
  if (ComboField->Items().Count() <= 1) return;
  // With a data column selected, entry 0 is the first unused field, as the selected column's own
  // comes last.
  const AnsiString header = ComboField->Items().Strings(0);
  // The canvas takes the grid's font so that the header is measured as it will be drawn; 4 pixels
  // are added to the text width.
  StringGrid1->Canvas()->SetFont(StringGrid1->Font());
  // A new column starts white and with two decimal digits.
  AddColumn(header, static_cast<TColor>(0xFFFFFF), 2, StringGrid1->Canvas()->TextWidth(header) + 4);
  StringGrid1->SetCol(DataColumns());
  ShowColumn(DataColumns());
}

void TFormEditTable::BitDeleteClick(TObject*) {
  if (MessageDlg(GetResString(4401), mtConfirmation, mbYesNo) == mrNo) return;
  // The column is read after the question has been answered, and the checks are made on that
  // value.
  const int32_t col = StringGrid1->Col();
  if (!IsDataColumn(col) || DataColumns() <= 1) return;
  StringGrid1->DeleteColumn(col);
  // Whichever column is current after the removal is loaded; the deleted column's field is then
  // offered again.
  ShowColumn(StringGrid1->Col());
  StringGrid1->Invalidate();
}

void TFormEditTable::ComboFieldChange(TObject*) {
  const int32_t col = StringGrid1->Col();
  if (!IsDataColumn(col) || ComboField->ItemIndex() < 0) return;
  // Only the name changes; colour, width and real style stay with the column.
  StringGrid1->SetCells(col, 0, ComboField->Items().Strings(ComboField->ItemIndex()));
  // The replaced field is free again and the new one is taken, so the list is rebuilt.
  FillFieldList(col);
  ComboReal->SetItemIndex(ColumnRealStyle(col) + 2);
  UpdateDigits(col);
  UpdateButtons();
}

void TFormEditTable::ColorComboChange(TObject*) {
  const int32_t col = StringGrid1->Col();
  if (!IsDataColumn(col)) return;
  StringGrid1->SetObjects(col, 0, IntToObj(ColorCombo->Color()));
  // The colour is stored on the header cell but painted in all rows below it, so the whole grid is
  // redrawn.
  StringGrid1->Invalidate();
}

void TFormEditTable::ComboRealChange(TObject*) {
  const int32_t col = StringGrid1->Col();
  if (!IsDataColumn(col) || ComboReal->ItemIndex() < 0) return;
  StringGrid1->SetObjects(col, 1, IntToObj(ComboReal->ItemIndex() - 2));
}

void TFormEditTable::Splitter1Moved(TObject*) {
  Rows();
}

void TFormEditTable::BitOKClick(TObject*) {
  const AnsiString name = Trim(EditName->Text());
  if (name.empty()) {
    MessageDlg(GetResString(4400), mtError, {mbOK});
    // The button has already set the modal result when this handler runs; mrNone takes it back, so
    // the dialog stays open with the user's input.
    SetModalResult(mrNone);
    return;
  }
  FDescr->SetTableName(name);
  // The header row is not part of the stored count.
  FDescr->SetNRows(StringGrid1->RowCount() - 1);
  FDescr->Clear();
  // Going from left to right stores the columns in the order the user dragged them into. Widths
  // are read from the grid, since dragging a border changes nothing else.
  for (int32_t c = 1; c <= DataColumns(); ++c) {
    const TSingleBase* field = FieldNamed(StringGrid1->Cells(c, 0));
    // A header that matches no field is stored with field ID 0.
    FDescr->SetData(0, TSingleTable{field ? field->ThisID : 0, StringGrid1->ColWidths(c), ColumnRealStyle(c),
                                    static_cast<int32_t>(ColumnColor(c))});
  }
}

void TFormEditTable::BitCancelClick(TObject*) {
  // Answering No keeps the dialog open. Otherwise nothing has to be undone, because name, row
  // count and column edits reach the description on OK alone.
  if (MessageDlg(GetResString(4389), mtWarning, mbYesNo) == mrNo) SetModalResult(mrNone);
}
