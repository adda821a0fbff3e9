/*
 * Edits a list's names, and for measure units their factors A and B, in a string grid that serves
 * as the working copy. FillGrid loads the grid and clears its modified flag; the buttons then
 * change only grid rows, and BitOKClick checks the factors and writes the rows back to the
 * caller's list and arrays. An item's ID travels as the object of its number cell, so it survives
 * sorting and renumbering. ExecuteListDialog ties these steps together and reads the chosen ID and
 * the modified flag once the form has closed with OK.
 */
#include "schema/ui/listeditor.h"

#include <algorithm>
#include <memory>

#include "core/ui/formfit.h"
#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Column 1 has no constant: it is the second fixed column, and AddRow leaves it blank.
constexpr int32_t ColNumber = 0, ColName = 2, ColA = 3, ColB = 4;
constexpr int32_t HelpWithFactors = 33, HelpWithoutFactors = 34;

// Reverses the IntToObj by which an ID is stored in an object slot.
int32_t IDOf(TObjSlot slot) {
  return static_cast<int32_t>(ObjToInt(slot));
}

// A factor as the grid shows it: the general number form, empty for the undefined real.
AnsiString FactorText(float value) {
  return IsUndefReal(value) ? AnsiString() : FloatToStr(value);
}

// A factor cell read as a real: "." as decimal separator, leading blanks allowed; an empty cell
// does not read.
bool ReadFactor(const AnsiString& text, float& value) {
  const size_t start = text.find_first_not_of(' ');
  if (start == AnsiString::npos) return false;
  double number = 0;
  if (!TryStrToFloat(std::string_view(text).substr(start), number)) return false;
  value = static_cast<float>(number);
  return true;
}

// Text that is no number gives 0, which can stand for "no line" because the grid's lines count
// from 1.
int32_t NumberOf(const AnsiString& text) {
  int32_t number = 0;
  return TryStrToInt(text, number) ? number : 0;
}

// Fills up with zeros on the left: 7 at width 3 gives "007", while 1234 at width 3 keeps its four
// digits. Among numbers of equal width, text order and numeric order agree.
AnsiString Padded(int32_t number, size_t width) {
  AnsiString text = IntToStr(number);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// The form becomes the control's owner, while parent is the control it sits in, so left and top
// count from that parent: inside GroupSearch they are relative to the group box.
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

void ShowListHelp(uint32_t Context) {
  WinHelp(ChangeFileExt(ProgramFileName(), ".hlp"), HELP_CONTEXT, Context);
}

// Factors count only as a pair. If either array is null both members become null, HasFactors is
// false, and the grid has three columns instead of five.
TFormList::TFormList(TComponent* AOwner, TStringList* Items, TFloatListar* AData, TFloatListar* BData)
    : TForm(AOwner),
      FItems(Items),
      FAValue(AData && BData ? AData : nullptr),
      FBValue(AData && BData ? BData : nullptr) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(393);

  StringGridList = Make<TModifiedStringGrid>(this, this, 8, 8, 414, 377);
  StringGridList->SetFixedCols(2);
  StringGridList->SetFixedRows(1);
  StringGridList->SetColCount(HasFactors() ? 5 : 3);
  StringGridList->SetRowCount(2);
  StringGridList->SetDefaultRowHeight(18);
  StringGridList->SetOptions(StringGridList->Options() | goEditing | goColSizing);
  const int32_t widths[] = {40, 31, 212, 55, 54};
  for (int32_t c = 0; c < StringGridList->ColCount(); ++c) StringGridList->SetColWidths(c, widths[c]);
  // Without factors the name column also takes the room of the two missing columns: 212 + 55 + 54
  // = 321.
  if (!HasFactors()) StringGridList->SetColWidths(ColName, widths[ColName] + widths[ColA] + widths[ColB]);
  StringGridList->SetCells(ColNumber, 0, GetResString(4110));
  StringGridList->SetCells(ColName, 0, GetResString(4111));
  if (HasFactors()) {
    StringGridList->SetCells(ColA, 0, GetResString(4112));
    StringGridList->SetCells(ColB, 0, GetResString(4113));
    // The header cells' colour paints their columns.
    StringGridList->SetObjects(ColA, 0, IntToObj(clYellow));
    StringGridList->SetObjects(ColB, 0, IntToObj(clYellow));
  }
  StringGridList->CanEdit = [this](int32_t ACol, int32_t ARow, bool& CanShow) {
    // The first row (the undefined entry of a simple list) keeps its name.
    if (ACol == ColNumber || (ARow == 1 && !HasFactors())) CanShow = false;
  };
  // A double-click picks the row by way of the OK button, so it passes through the same factor
  // check as OK.
  StringGridList->OnDblClick = [this](TObject*) { BitOK->Click(); };

  const int32_t x = 430, w = 122;
  LabelLine = Make<TLabel>(this, this, x, 8, w, 13, "&Go to this line number");
  EditLine = Make<TEdit>(this, this, x, 24, w, 21);
  LabelLine->SetFocusControl(EditLine);
  EditLine->OnChange = [this](TObject* sender) { EditLineChange(sender); };

  GroupSearch = Make<TGroupBox>(this, this, x, 52, w, 126);
  LabelSubstring = Make<TLabel>(this, GroupSearch, 8, 16, 106, 13, "&Substring:");
  EditSubstring = Make<TEdit>(this, GroupSearch, 8, 32, 106, 21);
  LabelSubstring->SetFocusControl(EditSubstring);
  EditSubstring->OnChange = [this](TObject* sender) { EditSubstringChange(sender); };
  CheckCase = Make<TCheckBox>(this, GroupSearch, 8, 58, 110, 17, "&Case-sensitive");
  CheckWord = Make<TCheckBox>(this, GroupSearch, 8, 77, 110, 17, "&Whole word only");
  ButtonSearch = Make<TButton>(this, GroupSearch, 8, 96, 106, 23, "Sea&rch");
  ButtonSearch->OnClick = [this](TObject* sender) { ButtonSearchClick(sender); };

  ButtonAppend = Make<TButton>(this, this, x, 186, w, 25, "&Append");
  ButtonAppend->OnClick = [this](TObject* sender) { ButtonAppendClick(sender); };
  ButtonDelete = Make<TButton>(this, this, x, 216, w, 25, "&Delete");
  ButtonDelete->OnClick = [this](TObject* sender) { ButtonDeleteClick(sender); };
  ButtonUndelete = Make<TButton>(this, this, x, 246, w, 25, "&Undelete");
  ButtonUndelete->OnClick = [this](TObject* sender) { ButtonUndeleteClick(sender); };
  CheckSort = Make<TCheckBox>(this, this, x, 278, w, 17, "Alphabetical s&ort");
  // Sorting rearranges the grid's rows, with their number cells showing each item's place in the
  // unsorted list.
  CheckSort->OnClick = [this](TObject* sender) { CheckSortClick(sender); };

  BitOK = Make<TBitBtn>(this, this, x, 300, w, 25);
  BitOK->SetKind(bkOK);
  BitOK->OnClick = [this](TObject* sender) { BitOKClick(sender); };
  BitCancel = Make<TBitBtn>(this, this, x, 330, w, 25);
  BitCancel->SetKind(bkCancel);
  BitCancel->OnClick = [this](TObject* sender) { BitCancelClick(sender); };
  BitHelp = Make<TBitBtn>(this, this, x, 360, w, 25);
  BitHelp->SetKind(bkHelp);
  BitHelp->OnClick = [this](TObject*) { ShowListHelp(HasFactors() ? HelpWithFactors : HelpWithoutFactors); };

  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  // Puts the buttons in their first state: Search is off while there is no search text, Undelete
  // while nothing has been deleted.
  UpdateButtons();
}

// Item i goes to row i + 1, below the header. The factor arrays count from 1 as well, so the same
// number addresses the row and its factor cell: item 0 has row 1 and cell 1.
void TFormList::FillGrid(const TStringList& LData, const TFloatListar* AData, const TFloatListar* BData) {
  const int32_t count = LData.Count();
  // Keeps at least one row under the header, even for an empty list.
  StringGridList->SetRowCount(std::max(2, count + 1));
  // The width comes from the highest number: with 12 items it is 2, and the rows run from "01" to
  // "12".
  const size_t width = IntToStr(count).size();
  FMaxID = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = i + 1;
    const int32_t id = IDOf(LData.Objects(i));
    StringGridList->SetCells(ColNumber, row, Padded(row, width));
    StringGridList->SetObjects(ColNumber, row, IntToObj(id));
    StringGridList->SetCells(ColName, row, LData[i]);
    if (HasFactors() && AData && BData) {
      const auto cell = static_cast<uint32_t>(row);
      // A row beyond the end of the array shows an empty factor instead of reading past it.
      StringGridList->SetCells(ColA, row, cell <= AData->MaxIndex() ? FactorText(AData->GetData(cell)) : "");
      StringGridList->SetCells(ColB, row, cell <= BData->MaxIndex() ? FactorText(BData->GetData(cell)) : "");
    }
    // The highest ID is gathered here because ButtonAppendClick numbers new items from it.
    FMaxID = std::max(FMaxID, id);
  }
  // Comes after the filling, so that Changed reports only what happens to the grid from here on.
  StringGridList->SetModified(false);
}

// Goes through the rows from the top; with a duplicate ID the first row wins.
int32_t TFormList::SelectionFromID(int32_t ID) const {
  for (int32_t row = 1; row <= StringGridList->DataRowCount(); ++row)
    if (IDOf(StringGridList->Objects(ColNumber, row)) == ID) return row;
  return UndefInteger;
}

int32_t TFormList::CurrentID() const {
  const int32_t row = StringGridList->Row();
  // A current row in the header or outside the grid has no ID to give.
  if (row < 1 || row >= StringGridList->RowCount()) return UndefInteger;
  return IDOf(StringGridList->Objects(ColNumber, row));
}

// Row 1 stands for all rows, since FillGrid pads them to one width.
int32_t TFormList::NumberWidth() const {
  return static_cast<int32_t>(StringGridList->Cells(ColNumber, 1).size());
}

AnsiString TFormList::RowNumber(int32_t number) const {
  return Padded(number, static_cast<size_t>(NumberWidth()));
}

void TFormList::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

// Showing the form again must not fit it a second time, so FFirstRun lets this run once.
void TFormList::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, PixelsPerInch);
}

void TFormList::UpdateButtons() {
  ButtonSearch->SetEnabled(!EditSubstring->Text().empty());
  ButtonUndelete->SetEnabled(FHasUndo);
}

// Reacts to each keystroke. An empty, unreadable or out-of-range number leaves the selection where
// it is, so typing a longer number does no harm on the way.
void TFormList::EditLineChange(TObject*) {
  const int32_t line = NumberOf(Trim(EditLine->Text()));
  if (line > 0 && line <= StringGridList->DataRowCount()) StringGridList->SetRowSelection(line);
}

void TFormList::EditSubstringChange(TObject*) {
  UpdateButtons();
}

void TFormList::ButtonSearchClick(TObject*) {
  StringGridList->StringSearch(EditSubstring->Text(), CheckCase->Checked(), CheckWord->Checked(), false,
                               ColName);
}

// Adds a row at the end for both Append and Undelete. Append passes an empty list and gets blank
// cells; Undelete passes the saved cells and gets back name and factors.
void TFormList::AddRow(int32_t ID, const TStringList& cells) {
  StringGridList->SetRowCount(StringGridList->RowCount() + 1);
  const int32_t row = StringGridList->RowCount() - 1;
  for (int32_t c = 0; c < StringGridList->ColCount(); ++c)
    StringGridList->SetCells(c, row, c < cells.Count() ? cells[c] : AnsiString());
  // Must follow the loop, which has just copied the old number. If row 3 of 5 was deleted, four
  // rows remain, and undeleting it makes it number 5 with its former ID.
  StringGridList->SetCells(ColNumber, row, RowNumber(StringGridList->DataRowCount()));
  StringGridList->SetCells(1, row, "");
  StringGridList->SetObjects(ColNumber, row, IntToObj(ID));
  StringGridList->SetRowSelection(StringGridList->DataRowCount());
  StringGridList->SetModified(true);
}

void TFormList::ButtonAppendClick(TObject*) {
  // FMaxID isn't lowered by a delete, so a new item can't take the ID of a row that may still be
  // undeleted.
  ++FMaxID;
  AddRow(FMaxID, TStringList());
}

void TFormList::ButtonDeleteClick(TObject*) {
  const int32_t row = StringGridList->RowSelection();
  // The first row can't be deleted, nor can anything below the last data row.
  if (row <= 1 || row > StringGridList->DataRowCount()) return;
  if (MessageDlg(GetResString(4114), mtConfirmation, mbYesNo) != mrYes) return;
  // Holds one row only: a second delete replaces what the first one saved. Cells are kept in
  // column order, the way AddRow reads them, and the ID goes with the number cell.
  FUndoList.Clear();
  for (int32_t c = 0; c < StringGridList->ColCount(); ++c)
    FUndoList.AddObject(StringGridList->Cells(c, row),
                        c == ColNumber ? StringGridList->Objects(c, row) : nullptr);
  FHasUndo = true;
  FRDeleted = row;
  // Read before DeleteRow, after which this row index belongs to another item.
  const int32_t deleted = NumberOf(StringGridList->Cells(ColNumber, row));
  StringGridList->DeleteRow(row);
  // The row numbers above the deleted one move down, keeping their width.
  for (int32_t r = 1; r <= StringGridList->DataRowCount(); ++r) {
    const AnsiString text = StringGridList->Cells(ColNumber, r);
    const int32_t number = NumberOf(text);
    if (number > deleted) StringGridList->SetCells(ColNumber, r, Padded(number - 1, text.size()));
  }
  // Selects the row that moved up into the gap, or the new last row if the last one was deleted.
  StringGridList->SetRowSelection(std::min(row, StringGridList->DataRowCount()));
  StringGridList->SetModified(true);
  UpdateButtons();
}

void TFormList::ButtonUndeleteClick(TObject*) {
  if (!FHasUndo) return;
  // Each deletion can be undone once; a second click would otherwise add another row with the same
  // ID.
  FHasUndo = false;
  AddRow(IDOf(FUndoList.Objects(ColNumber)), FUndoList);
  UpdateButtons();
}

void TFormList::CheckSortClick(TObject*) {
  StringGridList->SortRows(CheckSort->Checked() ? ColName : ColNumber, 2);
  StringGridList->Invalidate();
}

// Works in two stages, checking and then writing, so an unreadable factor leaves the caller's
// names and arrays as they were. FCanClose carries the outcome to FormCloseQuery.
void TFormList::BitOKClick(TObject*) {
  FCanClose = true;
  // Comes before any reading. Names, IDs and factors are all taken from the rows as they stand
  // after this, so position n means the same item in each of them.
  StringGridList->SortRows(-(ColNumber + 1), 2);
  const int32_t rows = StringGridList->DataRowCount();
  // Every factor must read before anything goes into the list.
  std::vector<float> a, b;
  if (HasFactors()) {
    for (int32_t row = 1; row <= rows; ++row) {
      float av = 0, bv = 0;
      const bool aRead = ReadFactor(StringGridList->Cells(ColA, row), av);
      // B is tried only if A reads, so the cursor lands on the first bad cell of the row: column A
      // if A fails, column B otherwise.
      if (!aRead || !ReadFactor(StringGridList->Cells(ColB, row), bv)) {
        StringGridList->SetRowSelection(row);
        StringGridList->SetCol(aRead ? ColB : ColA);
        FCanClose = false;
        MessageDlg(GetResString(4115), mtError, {mbOK});
        return;
      }
      a.push_back(av);
      b.push_back(bv);
    }
  }
  // An unchanged grid leaves the names alone. The factors below are written after each successful
  // check, changed or not.
  if (StringGridList->Modified()) {
    FItems->Clear();
    for (int32_t row = 1; row <= rows; ++row)
      FItems->AddObject(StringGridList->Cells(ColName, row), StringGridList->Objects(ColNumber, row));
  }
  if (HasFactors()) {
    FAValue->ReDim(static_cast<uint32_t>(rows));
    FBValue->ReDim(static_cast<uint32_t>(rows));
    for (int32_t row = 1; row <= rows; ++row) {
      // Array cells count from 1 and the vectors from 0: row 1 takes a[0] and b[0].
      FAValue->PutData(static_cast<uint32_t>(row), a[static_cast<size_t>(row - 1)]);
      FBValue->PutData(static_cast<uint32_t>(row), b[static_cast<size_t>(row - 1)]);
    }
  }
}

void TFormList::BitCancelClick(TObject*) {
  // Clears the refusal left by an earlier failed OK.
  FCanClose = true;
}

void TFormList::FormCloseQuery(TObject*, bool& CanClose) {
  // Only a close by OK can be refused; the dialog then stays open on the cell that didn't read.
  if (ModalResult() == mrOk && !FCanClose) CanClose = false;
}

bool ExecuteListDialog(TComponent* AOwner, const AnsiString& ListName, TStringList& Items,
                       TNotifyEvent OnSaveList, int32_t& ItemID, bool& Changed, TFloatListar* BData,
                       TFloatListar* AData) {
  (void)OnSaveList;
  Changed = false;
  const auto names = static_cast<uint32_t>(Items.Count());
  // Each name needs a factor cell: with 5 names a MaxIndex of 4 is refused, 5 or more is accepted.
  // Null arrays are skipped.
  if ((AData && AData->MaxIndex() < names) || (BData && BData->MaxIndex() < names)) return false;
  std::unique_ptr<TFormList> dialog(CreateForm<TFormList>(AOwner, &Items, AData, BData));
  dialog->SetCaption(GetResString(4116) + " " + ListName);
  dialog->FillGrid(Items, AData, BData);
  const int32_t row = dialog->SelectionFromID(ItemID);
  // An ID that isn't in the list starts the dialog on row 1.
  dialog->StringGridList->SetRowSelection(row == UndefInteger ? 1 : row);
  if (dialog->ShowModal() != mrOk) return false;
  ItemID = dialog->CurrentID();
  Changed = dialog->Changed();
  return true;
}
