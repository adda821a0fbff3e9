/*
 * Shows the manager's sets as rows and keeps the two in step through FEnumerator, whose entry r is
 * the manager's index of the set in row r. Sorting therefore only reorders the enumerator, and a
 * handler must translate its row through it before asking the manager for a set. FormCreate makes
 * the enumerator, so it has to run before SetListManager, which takes the manager and the display
 * callback and fills the rows. Deleting adjusts rows and enumerator in place, while sorting and
 * generating rebuild the rows with FillList.
 */
#include "recordsets/ui/listmanager.h"

#include "platform/gui/inputquery.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/permlist.h"
#include "recordsets/setequation.h"
#include "recordsets/setstrings.h"

namespace {

constexpr char Delimiter = '|';
// Position of the "Creation date" column counted from 0, the same numbering that SectionClick
// passes as Section->Index(). Moving that column means changing this value too.
constexpr int32_t SortByCreationDate = 1;

// The owner frees the button while the parent displays it; BitGenerate needs the two apart, as it
// sits in the group box but belongs to the form. An empty hint leaves hints switched off.
TBitBtn* NewButton(TWinControl* parent, TComponent* owner, const char* caption, const char* hint) {
  auto* button = new TBitBtn(owner);
  button->SetParent(parent);
  button->SetCaption(caption);
  if (*hint != 0) {
    button->SetHint(hint);
    button->SetShowHint(true);
  }
  return button;
}

}  // namespace

TFormListManager::TFormListManager(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Stored datasets");
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(330);
  HeaderListbox = new THeaderListbox(this);
  HeaderListbox->SetParent(this);
  HeaderListbox->SetDelimChar(Delimiter);
  HeaderListbox->SetBounds(8, 8, 544, 200);
  // The order must match the fields that FillList joins with the delimiter, and a section's index
  // also serves as the sort key.
  const struct {
    const char* Text;
    int32_t Width;
  } columns[] = {{"No. records", 80}, {"Creation date", 150}, {"Index field name", 100}, {"Set name", 1024}};
  for (const auto& column : columns) {
    THeaderSection* section = HeaderListbox->Sections()->Add();
    section->SetText(column.Text);
    section->SetWidth(column.Width);
  }
  BitDelete = NewButton(this, this, "Delete", "Delete selected set");
  BitDelete->SetBounds(8, 216, 90, 25);
  BitDelete->OnClick = [this](TObject* s) { BitDeleteClick(s); };
  BitMakeSet = NewButton(this, this, "Make set", "Display this set in database");
  BitMakeSet->SetBounds(106, 216, 90, 25);
  BitMakeSet->OnClick = [this](TObject* s) { BitMakeSetClick(s); };
  GroupNewSet = new TGroupBox(this);
  GroupNewSet->SetParent(this);
  GroupNewSet->SetCaption("New set generation");
  GroupNewSet->SetBounds(8, 248, 544, 74);
  LabelEquation = new TLabel(this);
  LabelEquation->SetParent(GroupNewSet);
  LabelEquation->SetCaption("Equation");
  LabelEquation->SetBounds(10, 22, 60, 16);
  EditEquation = new TEdit(this);
  EditEquation->SetParent(GroupNewSet);
  EditEquation->SetBounds(76, 18, 360, 24);
  LabelCommands = new TLabel(this);
  LabelCommands->SetParent(GroupNewSet);
  LabelCommands->SetCaption("Commands availbale: and, xor, +, -");
  LabelCommands->SetBounds(76, 48, 360, 16);
  BitGenerate = NewButton(GroupNewSet, this, "Generate", "");
  BitGenerate->SetBounds(446, 18, 90, 25);
  BitGenerate->OnClick = [this](TObject* s) { BitGenerateClick(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFormListManager::~TFormListManager() = default;

void TFormListManager::FormCreate(TObject*) {
  FEnumerator = std::make_unique<TInt32List>();
  HeaderListbox->HeaderControl()->OnSectionClick = [this](THeaderControl* h, THeaderSection* s) {
    SectionClick(h, s);
  };
  HeaderListbox->SetHint(GetResString(sClickHeaderToSort));
  HeaderListbox->SetShowHint(true);
}

void TFormListManager::SetListManager(TPermanentListManager* AManager, TSetNameSelect AOnNameSelect) {
  FManager = AManager;
  FOnNameSelect = std::move(AOnNameSelect);
  FEnumerator->Clear();
  for (int32_t i = 0; i < FManager->NumberOfLists(); ++i) FEnumerator->Add(i);
  FillList();
}

// Rebuilds the rows from the enumerator. The selection is kept by row number, not by set, so after
// a sort the same row is selected whatever set it now shows; a row beyond the new end is not
// reselected.
void TFormListManager::FillList() {
  const int32_t selected = HeaderListbox->ItemIndex();
  HeaderListbox->Items().Clear();
  for (int32_t r = 0; r < FEnumerator->Count(); ++r) {
    const TSinglePermanentList& set = FManager->Set(FEnumerator->getAsLongint(r));
    HeaderListbox->Items().Add(IntToStr(set.FNumEntries) + Delimiter + DateTimeToStr(set.FCreationDate) +
                               Delimiter + set.FFieldName + Delimiter + set.FSetName);
  }
  if (selected >= 0 && selected < FEnumerator->Count()) HeaderListbox->SetItemIndex(selected);
}

void TFormListManager::SectionClick(THeaderControl*, THeaderSection* Section) {
  if (FManager == nullptr) return;
  // One direction serves all columns and flips on each click, also when another column is clicked.
  // It starts as false, so the first click passes true.
  FIsAscendent = !FIsAscendent;
  FManager->EnumeratorSort(*FEnumerator, Section->Index(), FIsAscendent);
  FillList();
}

void TFormListManager::BitDeleteClick(TObject*) {
  const int32_t row = HeaderListbox->ItemIndex();
  if (FManager == nullptr || row < 0 || row >= FEnumerator->Count()) return;
  const int32_t index = FEnumerator->getAsLongint(row);
  const AnsiString text = Format(GetResString(sReallyDeleteSet), FManager->Set(index).FSetName);
  if (MessageDlg(text, mtWarning, {mbYes, mbNo}) != mrYes) return;
  // A nonzero result leaves rows and enumerator as they were.
  if (FManager->DeleteSet(index) != 0) return;
  HeaderListbox->Items().Delete(row);
  FEnumerator->Delete(row);
  // Sets behind the deleted one move down by one in the manager, so their indexes must follow.
  // With the enumerator 2, 0, 1, deleting row 1 removes index 0; the remaining 2, 1 become 1, 0.
  for (int32_t r = 0; r < FEnumerator->Count(); ++r)
    if (FEnumerator->getAsLongint(r) > index) FEnumerator->setAsLongint(r, FEnumerator->getAsLongint(r) - 1);
  // Selects the row that took the deleted one's place, or the new last row: after deleting row 4
  // of rows 0 to 4, row 3 is selected.
  if (FEnumerator->Count() > 0) HeaderListbox->SetItemIndex(std::min(row, FEnumerator->Count() - 1));
}

void TFormListManager::BitMakeSetClick(TObject*) {
  const int32_t row = HeaderListbox->ItemIndex();
  // An empty callback is tested too, since calling an empty std::function throws.
  if (FManager == nullptr || row < 0 || row >= FEnumerator->Count() || !FOnNameSelect) return;
  FOnNameSelect(FManager->Set(FEnumerator->getAsLongint(row)).FSetName);
}

void TFormListManager::BitGenerateClick(TObject*) {
  if (FManager == nullptr) return;
  ParseSetEquation(EditEquation->Text(), *FManager, [](AnsiString& Name) {
    return InputQuery(GetResString(sNewSetCaption), GetResString(sSetNamePrompt), Name);
  });
  // The direction is stored as well as passed, so the next header click starts from it and sorts
  // ascending.
  FIsAscendent = false;
  FManager->EnumeratorSort(*FEnumerator, SortByCreationDate, FIsAscendent);
  FillList();
}
