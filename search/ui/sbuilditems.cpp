// The query form's list page: rows of list items picked in a list editor over the cell or read as
// item identifiers from a file.
#include <algorithm>
#include <charconv>
#include <vector>

#include "core/undef.h"
#include "platform/graphics/geometry.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/ui/listcontrols.h"
#include "search/ui/queryrows.h"
#include "search/ui/queryservices.h"
#include "search/ui/querytextfile.h"
#include "search/ui/sbuild.h"

namespace {

constexpr int32_t sReallyClear = 5926;

// The item identifier a line begins with (after blanks); false when it begins with none.
bool LeadingIdentifier(const AnsiString& Line, int32_t& ID) {
  // Leading blanks and tabs are passed over, and the identifier ends at the next one, so "  12
  // abc" is read as 12.
  size_t at = 0;
  while (at < Line.size() && (Line[at] == ' ' || Line[at] == '\t')) ++at;
  size_t end = at;
  while (end < Line.size() && Line[end] != ' ' && Line[end] != '\t') ++end;
  const char* first = Line.data() + at;
  const char* last = Line.data() + end;
  // std::from_chars does not take a leading plus sign, so it is skipped by hand.
  if (first < last && *first == '+') ++first;
  const auto [p, error] = std::from_chars(first, last, ID);
  // The whole word has to be a number: "12abc" stops early and fails, a lone "+" leaves nothing to
  // read, and a number too large for int32_t comes back as an error.
  return first < last && error == std::errc() && p == last;
}

// The name a list cell shows for an item: a single blank for an unnamed one.
AnsiString CellName(const TListMain* List, int32_t ID) {
  const AnsiString name = TListMain::GetIDName(List, ID);
  return name.empty() ? AnsiString(" ") : name;
}

}  // namespace

// The lists of the first open document serve the whole page; the result is null when no document
// is open.
TListMaintain* TFormSearch::FirstValueLists() const {
  TSearchDocument* first = FMDIChildStore.empty() ? nullptr : DocumentAt(0);
  return first ? first->ValueLists() : nullptr;
}

// The result depends on FColN, so callers set that column first.
TListMain* TFormSearch::ChosenFieldList() const {
  const TSingleBase* field = ChosenField();
  TListMaintain* lists = FirstValueLists();
  if (!field || !lists) return nullptr;
  // Each column of a list array has a list of its own.
  const size_t column = field->ArraySize > 1 ? static_cast<size_t>(std::clamp(FColN + 1, 1, 9)) : 1;
  // List names count from 1 here: column 0 of a list array uses ListName[1], and column 12 is held
  // at 9.
  return lists->GetListFromName(field->ListName[column]);
}

// FListEditor is a bare pointer and may outlive its editor. The token tells whether the editor
// still exists, so other methods ask here.
TListEditCombo* TFormSearch::ListEditor() const {
  return FListEditorAlive.expired() ? nullptr : FListEditor;
}

void TFormSearch::BitAddRowListClick(TObject*) {
  AddQueryRow(StringGridList, " ");
  BitAddRowList->SetEnabled(StringGridList->RowCount() < MaxQueryRows);
  BitClearList->SetEnabled(true);
  RadioRowMatchList->SetEnabled(true);
}

void TFormSearch::BitDeleteRowListClick(TObject*) {
  if (!DeleteQueryRow(StringGridList)) BitClearList->SetEnabled(false);
  BitAddRowList->SetEnabled(true);
  // Combining rows makes sense from two data rows on, which with the header is more than 2.
  RadioRowMatchList->SetEnabled(StringGridList->RowCount() > 2);
}

void TFormSearch::BitClearListClick(TObject*) {
  if (MessageDlg(GetResString(sReallyClear), mtWarning, {mbYes, mbNo}) != mrYes) return;
  ResetQueryRows(StringGridList);
  BitClearList->SetEnabled(false);
  RadioRowMatchList->SetEnabled(false);
}

void TFormSearch::StringGridListMouseDown(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
  int32_t col = 0, row = 0;
  StringGridList->MouseToCell(X, Y, col, row);
  if (row < StringGridList->FixedRows() || col < StringGridList->FixedCols() || !ChosenField()) return;
  // An editor still open over another cell (it ends when it loses the focus) stays with its cell.
  if (ListEditor()) return;
  const int32_t previousCol = FColN;
  FColN = col;
  TListMain* list = ChosenFieldList();
  if (!list) {
    // FColN was set early because ChosenFieldList reads it; without a list the old column is put
    // back.
    FColN = previousCol;
    return;
  }
  // 1.
  TRect cell = StringGridList->CellRect(col, row);
  // CellRect counts from the grid's corner, but the editor is placed on the page. With the grid at
  // 8, 8 the shift is 9 both ways.
  OffsetRect(cell, StringGridList->Left() + 1, StringGridList->Top() + 1);
  auto* editor =
      new TListEditCombo(QueryList, list, cell, [this](TObject* Sender) { ListComboEndEdit(Sender); });
  editor->Font()->SetColor(clBlack);
  // The editor opens on the item already stored in the cell.
  editor->SetSelection(static_cast<int32_t>(StringGridList->Objects(col, row).AsInt()));
  FListEditor = editor;
  FListEditorAlive = editor->AliveToken();
  editor->BringToFront();
  if (editor->CanFocus()) editor->SetFocus();
  // 2.
  FRowN = row;
}

void TFormSearch::ListComboEndEdit(TObject* Sender) {
  auto* editor = dynamic_cast<TListEditCombo*>(Sender);
  if (!editor) return;
  // Taken before the fields are cleared. An editor that is no longer the current one writes
  // nothing to the grid but is still released below.
  const bool current = editor == ListEditor();
  if (current) {
    FListEditor = nullptr;
    FListEditorAlive.reset();
  }
  // 4.
  const int32_t chosen = editor->Selection();
  // Rows may have gone while the editor was open, so the cell is checked again, and an unchanged
  // choice writes nothing.
  if (current && FRowN >= 1 && FRowN < StringGridList->RowCount() && FColN < StringGridList->ColCount() &&
      chosen != StringGridList->Objects(FColN, FRowN).AsInt())
    if (const TListMain* list = ChosenFieldList()) {
      StringGridList->SetCells(FColN, FRowN, CellName(list, chosen));
      StringGridList->SetObjects(FColN, FRowN, TObjSlot::FromInt(chosen));
    }
  // 5. The editor is inside its own event: the form frees it once that is over.
  PostMessage(Handle(), WM_RELEASE_LIST_COMBO, static_cast<WPARAM>(editor->Handle()), 0,
              TListComboRelease{editor->Handle(), editor, editor->AliveToken()});
}

void TFormSearch::Label16Click(TObject*) {
  TOpenDialog dialog(nullptr);
  if (!dialog.Execute()) return;
  std::vector<AnsiString> lines;
  bool opened = false;
  try {
    // The file is read completely before the grid is touched, so a failed read leaves the user's
    // rows as they were.
    opened = ReadQueryFileLines(dialog.FileName(), lines);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK});
    return;
  }
  if (!opened) {
    MessageDlg(Format("Can not open file %s", dialog.FileName()), mtError, {mbOK});
    return;
  }
  ResetQueryRows(StringGridList);
  // File data goes into the first column, and the list looked up next depends on it.
  FColN = 0;
  const TListMain* list = ChosenFieldList();
  // The header takes one of the MaxQueryRows rows; further lines are dropped.
  const size_t count = std::min(lines.size(), static_cast<size_t>(MaxQueryRows - 1));
  for (size_t i = 0; i < count; ++i) {
    const auto row = static_cast<int32_t>(i + 1);
    // The row is added before its line is parsed, so a line without an identifier leaves a blank
    // row and the third line stays in row 3.
    if (row >= StringGridList->RowCount()) StringGridList->SetRowCount(row + 1);
    int32_t id = 0;
    if (!list || !LeadingIdentifier(lines[i], id)) continue;
    StringGridList->SetCells(0, row, CellName(list, id));
    StringGridList->SetObjects(0, row, TObjSlot::FromInt(id));
  }
  const bool several = StringGridList->RowCount() > 2;
  // A single row counts as something to clear just when an item is stored in it.
  BitClearList->SetEnabled(StringGridList->RowCount() > 1 && (several || StringGridList->Objects(0, 1)));
  RadioRowMatchList->SetEnabled(several);
}
