// The query form's database list and field list.
#include <algorithm>

#include "editor/ui/structw.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

namespace {

// Keeps the database list in step with the open search windows and derives the field list from the
// selected databases. A list row, its window in FMDIChildStore and its colour in FEntryColors
// share one position, so additions and deletions have to touch all three together. A change of
// selection leads to FillFieldList, which offers the fields usable in the selected databases, and
// on to ListFieldsClick, which fits the query pages to the chosen field. UpdateExecuteState then
// decides whether a search can be started.
constexpr TColor BusyColor = 255;
// Every database begins with the same three fields.
constexpr int32_t FixedFieldCount = 3;

}  // namespace

int32_t TFormSearch::EntryOf(TObject* Window) const {
  const auto it = std::find(FMDIChildStore.begin(), FMDIChildStore.end(), Window);
  return it == FMDIChildStore.end() ? -1 : static_cast<int32_t>(it - FMDIChildStore.begin());
}

// at() throws for a position outside the store; a negative Entry becomes a huge size_t and throws
// as well.
TSearchDocument* TFormSearch::DocumentAt(int32_t Entry) const {
  return SearchDocumentOf(FMDIChildStore.at(static_cast<size_t>(Entry)));
}

void TFormSearch::AddChildToList(TObject* Sender) {
  TSearchDocument* document = SearchDocumentOf(Sender);
  if (!document) return;
  ListDatabases->Items().Add(document->DatabaseName());
  // The colour doubles as the busy flag: ListDatabasesClick compares it with BusyColor to refuse a
  // selection.
  FEntryColors.push_back(document->CanUpdate() ? BusyColor : ListDatabases->Font()->Color());
  FMDIChildStore.push_back(Sender);
  UpdateExecuteState();
}

void TFormSearch::DeleteChildFromList(TObject* Sender) {
  const int32_t entry = EntryOf(Sender);
  if (entry < 0) return;
  if (FMDIChildStore.size() == 1 && !CheckStayOnTop->Checked()) Hide();
  // Read before the row is deleted, because afterwards the same index names the next row.
  const bool wasSelected = ListDatabases->Selected(entry);
  // FSearchEntry is a position, so it moves up with the rows behind the deleted one: 3 becomes 2
  // when row 1 goes. If row 3 itself goes, it stays 3 and names the row that followed.
  if (entry < FSearchEntry) --FSearchEntry;
  ListDatabases->Items().Delete(entry);
  FMDIChildStore.erase(FMDIChildStore.begin() + entry);
  FEntryColors.erase(FEntryColors.begin() + entry);
  if (FCurrentSearchWindow == Sender) SetCurrentSearchWindow(nullptr);
  if (wasSelected) {
    FillFieldList();
    // FillFieldList skips this call when it restores one of the first three positions, so the
    // pages are refreshed here in any case.
    ListFieldsClick(ListFields);
  }
  UpdateExecuteState();
}

void TFormSearch::SelectChild(TObject* Sender) {
  const int32_t entry = EntryOf(Sender);
  if (entry >= 0) ListDatabases->SetSelected(entry, true);
  FillFieldList();
  UpdateExecuteState();
}

void TFormSearch::ChangeUpdateState(TObject* Sender, bool NewState) {
  const int32_t entry = EntryOf(Sender);
  if (entry < 0) return;
  // Read before the row is deselected; the refill test further down would otherwise never be true.
  const bool wasSelected = ListDatabases->Selected(entry);
  ListDatabases->SetSelected(entry, false);
  FEntryColors[static_cast<size_t>(entry)] = NewState ? BusyColor : ListDatabases->Font()->Color();
  ListDatabases->Invalidate();
  if (NewState && wasSelected) FillFieldList();
  UpdateExecuteState();
}

void TFormSearch::SetCurrentSearchWindow(TObject* Window) {
  FCurrentSearchWindow = Window;
  if (!Window) FBlink = false;
  ListDatabases->Invalidate();
}

void TFormSearch::ListDatabasesDrawItem(TWinControl*, int32_t Index, const TRect& Rect,
                                        TOwnerDrawState State) {
  TCanvas* canvas = ListDatabases->Canvas();
  // The canvas is shared by the rows, so both colours are saved here and put back after the text
  // is drawn.
  const TColor fontColor = canvas->Font()->Color(), brushColor = canvas->Brush()->Color();
  canvas->FillRect(Rect);
  const size_t entry = static_cast<size_t>(Index);
  // The size checks cover a row that the list box has but the stores lack, as between the three
  // additions in AddChildToList.
  if (entry < FMDIChildStore.size() && FMDIChildStore[entry] == FCurrentSearchWindow && FBlink) {
    canvas->Brush()->SetColor(clAqua);
    canvas->FillRect(Rect);
    canvas->Font()->SetColor(clBlack);
  } else if ((State & odSelected) == 0 && entry < FEntryColors.size()) {
    canvas->Font()->SetColor(FEntryColors[entry]);
  }
  const AnsiString text = ListDatabases->Items().Strings(Index);
  canvas->TextOut(Rect.Left + 2, Rect.Top + 2, text);
  canvas->Font()->SetColor(fontColor);
  canvas->Brush()->SetColor(brushColor);
  // The scroll width only grows: a text of 120 pixels asks for 124, and a shorter row later leaves
  // that as it is.
  const int32_t width = canvas->TextWidth(text) + 4;
  if (width > ListDatabases->ScrollWidth()) ListDatabases->SetScrollWidth(width);
}

int32_t TFormSearch::EntryUnderCursor() const {
  const TPoint p = ListDatabases->ScreenToClient(Mouse->CursorPos());
  if (p.X < 0 || p.Y < 0 || p.X >= ListDatabases->ClientWidth() || p.Y >= ListDatabases->ClientHeight())
    return -1;
  return ListDatabases->ItemAtPos(p, true);
}

void TFormSearch::ListDatabasesClick(TObject*) {
  const int32_t entry = EntryUnderCursor();
  bool refused = false;
  if (entry >= 0) {
    const bool selected = ListDatabases->Selected(entry);
    const AnsiString name = ListDatabases->Items().Strings(entry);
    if (selected && FEntryColors[static_cast<size_t>(entry)] == BusyColor) {
      // 1. A busy database cannot take part.
      ListDatabases->SetSelected(entry, false);
      MessageDlg(Format(GetResString(5922), name), mtError, {mbOK});
      refused = true;
    } else if (selected && !BitExecute->Visible()) {
      // 2. While a search runs, every newly chosen database must hold the searched field.
      const TSingleBase* field = ChosenField();
      TSearchDocument* document = DocumentAt(entry);
      // An entry without a document passes a null list, which FieldInAllDatabases counts as
      // lacking the field, so the choice is refused.
      if (field && !FieldInAllDatabases(field, {document ? document->DBContent() : nullptr})) {
        ListDatabases->SetSelected(entry, false);
        MessageDlg(Format(GetResString(5924), name, field->FieldName), mtError, {mbOK});
        refused = true;
      }
    } else if (!selected && FMDIChildStore[static_cast<size_t>(entry)] == FCurrentSearchWindow) {
      // 3. The database being searched stays in the run.
      ListDatabases->SetSelected(entry, true);
    }
  }
  // A refused click has put the selection back, so the field list still fits it.
  if (!refused) FillFieldList();
  UpdateExecuteState();
}

void TFormSearch::UpdateExecuteState() {
  bool enabled = ListDatabases->SelCount() > 0;
  // The atom assignment page also needs a drawn structure with at least one bond and a highlight
  // that is not empty.
  if (enabled && PageControl1->ActivePage() == QueryAtomAssigned) {
    const TStructureWindow* window = SWAss ? SWAss->Window() : nullptr;
    enabled = window && window->Molecule()->FBond->NBonds() > 0 && SWAss->Highlight() &&
              SWAss->Highlight()->MaxIndex() > 0;
  }
  BitExecute->SetEnabled(enabled);
}

// A match needs the same array size, type and name, ignoring case, and the same atom-assigned and
// range flags. A range field therefore does not match a plain field of the same name. With no
// lists, a searchable field passes.
bool TFormSearch::FieldInAllDatabases(const TSingleBase* Field, const std::vector<TFullDBContent*>& Lists) {
  if (!Field->FieldInfo().IsSearchable) return false;
  constexpr uint8_t bits = tfAtomAssigned | tfRange;
  for (const TFullDBContent* list : Lists) {
    bool found = false;
    for (int32_t i = 0; list && i < list->Count() && !found; ++i) {
      const TSingleBase* other = list->GetItem(i);
      found = other && other->ArraySize == Field->ArraySize && other->FieldType == Field->FieldType &&
              (other->TypeFlag & bits) == (Field->TypeFlag & bits) &&
              SameText(other->FieldName, Field->FieldName);
    }
    if (!found) return false;
  }
  return true;
}

std::vector<TFullDBContent*> TFormSearch::SelectedContents() const {
  std::vector<TFullDBContent*> lists;
  for (int32_t i = 0; i < ListDatabases->Items().Count(); ++i)
    if (ListDatabases->Selected(i))
      if (TSearchDocument* document = DocumentAt(i)) lists.push_back(document->DBContent());
  return lists;
}

TSingleBase* TFormSearch::ChosenField() const {
  const int32_t index = ListFields->ItemIndex();
  return index >= 0 && index < static_cast<int32_t>(FFieldItems.size())
             ? FFieldItems[static_cast<size_t>(index)]
             : nullptr;
}

void TFormSearch::FillFieldList() {
  // 1.
  const int32_t lastPosition = ListFields->ItemIndex();
  const AnsiString lastName = lastPosition >= 0 ? ListFields->Items().Strings(lastPosition) : AnsiString();
  ListFields->Clear();
  FFieldItems.clear();
  LabelFieldType->SetCaption("");
  // 2.
  const std::vector<TFullDBContent*> lists = SelectedContents();
  if (lists.empty()) {
    if (EmptyNotify) EmptyNotify(this);
    ListFieldsClick(ListFields);
    return;
  }
  auto add = [this](TSingleBase* field) {
    ListFields->Items().Add(field->FieldName);
    FFieldItems.push_back(field);
  };
  const TFullDBContent* first = lists.front();
  // The first selected database supplies the fields and their order; the others can only rule
  // fields out.
  const std::vector<TFullDBContent*> others(lists.begin() + 1, lists.end());
  for (int32_t i = 0; first && i < first->Count(); ++i) {
    TSingleBase* field = first->GetItem(i);
    if (!field) continue;
    if (lists.size() == 1 ? field->FieldInfo().IsSearchable
                          : i < FixedFieldCount || FieldInAllDatabases(field, others))
      add(field);
  }
  // 5.
  if (lastPosition >= 0 && lastPosition < FixedFieldCount && lastPosition < ListFields->Items().Count()) {
    // These positions hold the same field in every database, so the row is restored without
    // ListFieldsClick and the pages keep what was typed.
    ListFields->SetItemIndex(lastPosition);
  } else {
    // IndexOf gives -1 when there is no such row, and max turns that into row 0. A row from the
    // fourth on that bears the earlier field's name takes precedence.
    int32_t choice = std::max(ListFields->Items().IndexOf("Structure"), 0);
    if (ListFields->Items().Count() > FixedFieldCount && lastPosition >= 0)
      for (int32_t i = FixedFieldCount; i < ListFields->Items().Count(); ++i)
        if (SameText(ListFields->Items().Strings(i), lastName)) {
          choice = i;
          break;
        }
    if (ListFields->Items().Count() > 0) ListFields->SetItemIndex(choice);
    ListFieldsClick(ListFields);
  }
  // 6.
  if (FilledNotify) FilledNotify(this);
}
