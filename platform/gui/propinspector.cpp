/*
 * Shows an object's published properties as grid rows and writes edits back through property
 * editors. Rebuild pairs the class's properties, less the hidden names, with their editors in
 * FRows; ShowValues fills the cells from them, and the editing calls index the same rows. A
 * successful change ends in Changed, which sets the modified flag and notifies. The inspector
 * keeps a plain pointer to the object, so another object or nullptr must be set before that object
 * is freed.
 */
#include "platform/gui/propinspector.h"

#include "platform/rtl/ansi.h"

TZPropList::TZPropList(TComponent* AOwner) : TStringGrid(AOwner) {
  RegisterStandardPropertyEditors();
  SetColCount(2);
  SetFixedRows(0);
  SetFixedCols(1);
  SetRowCount(1);
  SetDefaultRowHeight(18);
  SetScrollBars(ssVertical);
  SetOptions((Options() | goEditing | goThumbTracking) & ~(goRangeSelect | goVertLine));
  FHiddenNames.OnChange = [this](TObject*) { Rebuild(); };
}

void TZPropList::SetCurrentObject(TObject* value) {
  FCurrentObject = value;
  Rebuild();
}

const AnsiString& TZPropList::PropertyName(int32_t index) const {
  // A negative index becomes a huge unsigned one, so at() throws for it as for one past the end.
  return FRows.at(static_cast<size_t>(index)).Property->Name;
}

int32_t TZPropList::IndexOfProperty(const AnsiString& name) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (AnsiSameText(FRows[i].Property->Name, name)) return static_cast<int32_t>(i);
  return -1;
}

void TZPropList::Rebuild() {
  // Closes the cell editor first, since its row number would refer to the old FRows.
  SetEditorMode(false);
  FRows.clear();
  const TPublishedClass* cls = FCurrentObject ? PublishedClassOf(FCurrentObject) : nullptr;
  if (cls) {
    for (const TPublishedProperty* p : cls->Properties()) {
      bool hidden = false;
      for (int32_t i = 0; i < FHiddenNames.Count() && !hidden; ++i)
        hidden = AnsiSameText(FHiddenNames.Strings(i), p->Name);
      if (!hidden) FRows.push_back({p, FindPropertyEditor(p->TypeName)});
    }
  }
  // One blank row remains when nothing is shown, so row numbers are checked against PropertyCount
  // elsewhere.
  SetRowCount(std::max<int32_t>(1, PropertyCount()));
  ShowValues();
  SetRow(0);
}

void TZPropList::ShowValues() {
  for (int32_t r = 0; r < RowCount(); ++r) {
    bool shown = r < PropertyCount();
    const TRow* row = shown ? &FRows[static_cast<size_t>(r)] : nullptr;
    SetCells(0, r, shown ? row->Property->Name : AnsiString());
    SetCells(1, r,
             !shown        ? AnsiString()
             : row->Editor ? row->Editor->GetValue(FCurrentObject, *row->Property)
                           : PropertyValueText(FCurrentObject, *row->Property));
  }
}

const TZPropList::TRow* TZPropList::CurrentRow() const {
  return Row() >= 0 && Row() < PropertyCount() ? &FRows[static_cast<size_t>(Row())] : nullptr;
}

bool TZPropList::CanEditShow() {
  const TRow* row = CurrentRow();
  return row && row->Editor && row->Editor->CanType() && TStringGrid::CanEditShow();
}

AnsiString TZPropList::GetEditText(int32_t ACol, int32_t ARow) {
  (void)ACol;
  return ARow < PropertyCount() ? Cells(1, ARow) : AnsiString();
}

void TZPropList::SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) {
  (void)ACol;
  // Each text that is a value of the property takes at once; other texts wait for more typing.
  if (ARow >= PropertyCount()) return;
  const TRow& row = FRows[static_cast<size_t>(ARow)];
  if (!row.Editor || !row.Editor->SetValue(FCurrentObject, *row.Property, Value)) return;
  // The text stays as typed: " 7" is not reformatted to "7" during typing.
  SetCells(1, ARow, Value);
  Changed();
}

void TZPropList::DblClick() {
  TStringGrid::DblClick();
  const TRow* row = CurrentRow();
  if (!row || !row->Editor || !row->Editor->Edit(FCurrentObject, *row->Property)) return;
  SetEditorMode(false);
  // Setting one property may alter others, so the values of all rows are read again.
  ShowValues();
  Changed();
}

void TZPropList::Resize() {
  TStringGrid::Resize();
  // Names get two fifths, at least 60: width 300 gives 120, width 100 gives 60 rather than 40.
  int32_t names = std::max(60, ClientWidth() * 2 / 5);
  SetColWidths(0, names);
  SetColWidths(1, std::max(20, ClientWidth() - names - GridLineWidth()));
}

void TZPropList::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}
