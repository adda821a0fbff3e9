// The print table designer: the window and its controls, appending, assigning, deleting, swapping
// and sizing columns, the page settings with their example page, and writing the table on OK.
#include "printing/ui/printtabledesigner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/story.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/dragtargets.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/dialogcontrols.h"
#include "printing/ui/printcontrol.h"
#include "printing/ui/spinvalue.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// WriteTable stores a heading's width as the column's W, so this is also the width an appended
// column gets in the table unless the user drags its border.
constexpr int32_t NewColumnWidth = 70;

// UndefInteger marks a column without a field. Such a column may stay in the working copy, but
// BitOKClick drops it before the table is written.
bool HasField(const TSinglePrintForm& Rec) {
  return !(Rec.FFieldID == UndefInteger);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The heading row

bool TColumnHeader::AwayFromBorders(int32_t X) {
  // Testing right edges is enough, since each one is also where the next heading begins. With
  // edges at 70 and 140, X = 62 is 8 pixels away and counts as near, while X = 61 is 9 away and
  // counts as free. A row without sections has no borders, so the result is true.
  for (int32_t i = 0; i < Sections()->Count(); ++i)
    if (std::abs(X - Sections()->Items(i)->Right()) <= BorderZone) return false;
  return true;
}

THeaderSection* TColumnHeader::SectionAt(int32_t X, int32_t Y) {
  // The limits are inclusive, and the search runs from the left, so a point on the edge shared by
  // two headings belongs to the left one. The count is tested first because the next line reads
  // the last section.
  if (Y < 0 || Y > Height() || Sections()->Count() == 0) return nullptr;
  if (X < 0 || X > Sections()->Items(Sections()->Count() - 1)->Right()) return nullptr;
  for (int32_t i = 0; i < Sections()->Count(); ++i) {
    THeaderSection* s = Sections()->Items(i);
    if (X >= s->Left() && X <= s->Right()) return s;
  }
  return nullptr;
}

// The inherited handler goes first, so the cursor set here is the one that stays. While the left
// button is held the cursor is left alone, as a border may be being sized.
void TColumnHeader::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TFocusHeader::MouseMove(Shift, X, Y);
  if (!Shift.Contains(ssLeft) && AwayFromBorders(X)) SetCursor(crDrag);
}

// ---------------------------------------------------------------------------------------------
// Opening

TPrintTableForm::TPrintTableForm(TComponent* AOwner, const TFullDBContent* DBContent,
                                 TPrintFormDescription* Descr, TCheckNameExist CheckNameExist)
    : TForm(AOwner), FDBContent(DBContent), FDescr(Descr), FCheckNameExist(std::move(CheckNameExist)) {
  // 1.
  if (!FDBContent) throw EFormContent(GetResString(4394));
  // Without a caller's table the form edits one it owns, so the rest of the code can use FDescr
  // without a null test. That table is destroyed with the form; read any result before then.
  if (!FDescr) {
    FOwnDescr = std::make_unique<TPrintFormDescription>();
    FDescr = FOwnDescr.get();
  }
  SetCaption("Print table editing");
  SetBorderStyle(bsSizeable);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(597);
  SetClientHeight(439);
  SetShowHint(true);
  BuildControls();
  // Must follow BuildControls, which assigns the control pointers, and precede
  // FillFromDescription, which shows the settings through FPage.
  FPage = PageSettingControlsOf(*this);
  // Filling the controls here and checking an orientation button below can fire their change
  // events, which call Modified(). The flag is therefore cleared only near the end of the
  // constructor.
  FillFromDescription();
  // 5.
  ReadPaperSize();
  (Printer()->Orientation() == poLandscape ? RadioLandscape : RadioPortrait)->SetChecked(true);
  // The smallest window still shows the orientation buttons and the Cancel button: their lower
  // right corners are converted to form coordinates, then frame, caption and 10 spare pixels are
  // added. Cancel ends at 44 (heading box) + 360 + 27 = 431 pixels down.
  const TPoint landscape = ScreenToClient(
      RadioLandscape->ClientToScreen(Point(RadioLandscape->Width(), RadioLandscape->Height())));
  const TPoint cancel =
      ScreenToClient(BitCancel->ClientToScreen(Point(BitCancel->Width(), BitCancel->Height())));
  Constraints().SetMinWidth(landscape.X + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 10);
  Constraints().SetMinHeight(cancel.Y + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                             10);
  OnCloseQuery = [this](TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
  // 6.
  FIsModified = false;
  StoryAdd(this, Format(GetResString(25082), Caption()));
}

// The screen cursor belongs to the whole program, so a changed one would outlast this window.
TPrintTableForm::~TPrintTableForm() {
  Screen->SetCursor(crDefault);
}

// Every control is created with the form as its owner, which frees it; the member pointers are
// plain references and must not be deleted.
void TPrintTableForm::BuildControls() {
  ScrollHeader = new TScrollBox(this);
  ScrollHeader->SetParent(this);
  ScrollHeader->SetAlign(alTop);
  ScrollHeader->SetHeight(44);
  FieldList = new TColumnHeader(this);
  // Without alignment the row can grow wider than the scroll box around it, which then scrolls;
  // FitFieldList sets the width.
  FieldList->SetAlign(alNone);
  Place(FieldList, ScrollHeader, 0, 0, 0, 24);
  FieldList->OnSectionClick = [this](THeaderControl*, THeaderSection* s) { FieldListSectionClick(s); };
  FieldList->OnSectionResize = [this](THeaderControl*, THeaderSection*) {
    FitFieldList();
    PaintExample->Invalidate();
    // A width is part of the table: closing the window must not lose it unasked.
    Modified();
  };
  FieldList->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState, int32_t X, int32_t Y) {
    FieldListMouseDown(B, X, Y);
  };
  FieldList->OnMouseMove = [this](TObject*, TShiftState Sh, int32_t X, int32_t Y) {
    FieldListMouseMove(Sh, X, Y);
  };
  FieldList->OnMouseLeave = [this](TObject*) {
    FieldList->SetCursor(crDefault);
    FDraggingSection = nullptr;
  };
  FieldList->OnDragOver = [this](TObject*, TObject* Source, int32_t X, int32_t Y, TDragState, bool& Accept) {
    FieldListDragOver(Source, X, Y, Accept);
  };
  FieldList->OnDragDrop = [this](TObject*, TObject*, int32_t X, int32_t Y) { FieldListDragDrop(X, Y); };
  FieldList->OnEndDrag = [this](TObject*, TObject*, int32_t, int32_t) { FieldListEndDrag(); };

  PanelBottom = new TPanel(this);
  PanelBottom->SetParent(this);
  PanelBottom->SetAlign(alClient);
  PanelBottom->SetBevelOuter(bvNone);
  PanelSettings = Place(new TPanel(this), PanelBottom, 0, 0, 334, 395);
  PanelSettings->SetBevelOuter(bvNone);
  PaintExample = Place(new TPaintBox(this), PanelBottom, 338, 4, 255, 391);
  PaintExample->OnPaint = [this](TObject*) { PaintExamplePaint(); };
  // The example page takes what the settings leave over: a panel of 597 by 395 gives it 597 - 338
  // = 259 by 395 - 4 = 391. The lower bound 0 keeps the size from going negative in a very small
  // panel.
  PanelBottom->OnResize = [this](TObject*) {
    PaintExample->SetWidth(std::max(PanelBottom->ClientWidth() - PaintExample->Left(), 0));
    PaintExample->SetHeight(std::max(PanelBottom->ClientHeight() - PaintExample->Top(), 0));
    PaintExample->Invalidate();
  };
  BuildSettings();
  BuildSelection();

  auto button = [this](TWinControl* Parent, int32_t X, int32_t Y, int32_t W, const char* Caption,
                       const char* Hint) {
    auto* b = Place(new TBitBtn(this), Parent, X, Y, W, 27);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    return b;
  };
  BitAppend = button(PanelSettings, 4, 150, 156, "&Append column", "Add new data for printing");
  BitAppend->OnClick = [this](TObject*) { BitAppendClick(); };
  BitOK = button(PanelSettings, 166, 360, 78, "OK", "Close and save changes");
  BitOK->SetKind(bkOK);
  // SetKind brings its own caption along with the modal result, so the text is set after it.
  BitOK->SetCaption("OK");
  BitOK->OnClick = [this](TObject*) { BitOKClick(); };
  BitCancel = button(PanelSettings, 250, 360, 78, "Cancel", "Close and discard changes");
  BitCancel->SetKind(bkCancel);
  BitCancel->SetCaption("Cancel");
  BitCancel->OnClick = [this](TObject*) { BitCancelClick(); };
}

void TPrintTableForm::BuildSettings() {
  EditFormName = Place(new TEdit(this), PanelSettings, 4, 18, 156, 22);
  EditFormName->SetColor(clYellow);
  EditFormName->SetHint("A unique name for the table should be typed here");
  AddLabel(this, PanelSettings, 4, 2, "Ta&ble name", EditFormName);
  SpinNRows = AddSpin(this, PanelSettings, 4, 44, "n&Rows", 1, 100, 1, 0, 70);
  SpinNRows->SetHint("The maximum number of rows per page");
  AddLabel(this, PanelSettings, 4, 86, "Printer orientation");
  RadioPortrait = Place(new TRadioButton(this), PanelSettings, 4, 104, 150, 17);
  RadioPortrait->SetCaption("Portrait(&1)");
  RadioLandscape = Place(new TRadioButton(this), PanelSettings, 4, 124, 150, 17);
  RadioLandscape->SetCaption("Landscape(&2)");
  for (TRadioButton* r : {RadioPortrait, RadioLandscape}) {
    r->SetHint("Change picture orientation");
    // The printer's orientation is the program's; the table's own flag stays as it is.
    r->OnClick = [this, r](TObject*) {
      // An event from the button being cleared is ignored, so it can't switch the orientation
      // back.
      if (!r->Checked()) return;
      // The orientation is set before the paper size is read, so that the size matches it and the
      // example is drawn with the new proportions. Modified() isn't called, because WriteTable
      // doesn't take the orientation from these buttons.
      Printer()->SetOrientation(r == RadioLandscape ? poLandscape : poPortrait);
      ReadPaperSize();
      PaintExample->Invalidate();
    };
  }

  GroupMargins = Place(new TGroupBox(this), PanelSettings, 166, 2, 164, 102);
  GroupMargins->SetCaption("Margins (inches)");
  SpinMarginLeft = AddSpin(this, GroupMargins, 8, 16, "L&eft", 0, 2, 0.01, 2, 70);
  SpinMarginTop = AddSpin(this, GroupMargins, 86, 16, "T&op", 0, 2, 0.01, 2, 70);
  SpinMarginRight = AddSpin(this, GroupMargins, 8, 58, "R&ight", 0, 2, 0.01, 2, 70);
  SpinMarginBottom = AddSpin(this, GroupMargins, 86, 58, "Botto&m", 0, 2, 0.01, 2, 70);
  SpinMarginLeft->SetHint("Left margin distance");
  SpinMarginTop->SetHint("Top margin distance");
  SpinMarginRight->SetHint("Right margin distance");
  SpinMarginBottom->SetHint("Bottom margin distance");

  AddLabel(this, PanelSettings, 166, 108, "Multiple columns");
  SpinNColumns = AddSpin(this, PanelSettings, 174, 124, "&nCols", 1, 10, 1, 0, 70);
  SpinNColumns->SetHint("The maximum number of columns per page");
  SpinHDistance = AddSpin(this, PanelSettings, 252, 124, "Di&stance", 0, 0.5, 0.01, 3, 70);
  SpinHDistance->SetHint("Margin distance between rows when using multiple columns");
  for (TRxSpinEdit* s : {SpinNRows, SpinNColumns, SpinMarginLeft, SpinMarginTop, SpinMarginRight,
                         SpinMarginBottom, SpinHDistance})
    s->OnChange = [this](TObject*) {
      PaintExample->Invalidate();
      Modified();
    };

  AddLabel(this, PanelSettings, 166, 168, "Effects");
  auto check = [this](int32_t X, int32_t Y, const char* Caption, const char* Hint) {
    auto* c = Place(new TCheckBox(this), PanelSettings, X, Y, 80, 17);
    c->SetCaption(Caption);
    c->SetHint(Hint);
    return c;
  };
  CheckHasHeader = check(174, 184, "Ha&s header", "Check if you want to print a header");
  CheckHasBorder = check(254, 184, "Print &grid", "Check to print grid");
  CheckPageNumbers = check(174, 204, "Pg n&umbers", "Check if page numbers are required");
  CheckDateTime = check(254, 204, "Date/&Time", "Check if Date and Time of printing are required");
  for (TCheckBox* c : {CheckHasHeader, CheckPageNumbers, CheckDateTime})
    c->OnClick = [this](TObject*) { HeaderCheckClick(); };
  // The grid check repaints at every click, unlike the three above, whose handler repaints only
  // when NeedsHeader() differs from FHasHeader.
  CheckHasBorder->OnClick = [this](TObject*) {
    PaintExample->Invalidate();
    Modified();
  };

  GroupOrder = Place(new TGroupBox(this), PanelSettings, 166, 228, 164, 90);
  GroupOrder->SetCaption("Print order");
  PaintOrder = Place(new TPaintBox(this), GroupOrder, 8, 18, 148, 48);
  PaintOrder->OnPaint = [this](TObject*) { PaintOrderPaint(); };
  // Radio buttons exclude one another within their parent. This pair sits in GroupOrder and the
  // orientation pair in PanelSettings, so neither clears the other.
  RadioRow = Place(new TRadioButton(this), GroupOrder, 26, 68, 50, 17);
  RadioRow->SetCaption("(&3)");
  RadioRow->SetHint("Left to right");
  RadioColumn = Place(new TRadioButton(this), GroupOrder, 100, 68, 50, 17);
  RadioColumn->SetCaption("(&4)");
  RadioColumn->SetHint("Top to bottom");
}

void TPrintTableForm::BuildSelection() {
  GroupSelected = Place(new TGroupBox(this), PanelSettings, 4, 184, 156, 134);
  GroupSelected->SetCaption("Selected column");
  // The box also accepts typed text. Text that matches no entry leaves the item index at -1, a
  // case ComboFieldsChange handles.
  ComboFields = Place(new TComboBox(this), GroupSelected, 8, 18, 140, 22);
  ComboFields->SetMaxLength(400);
  ComboFields->SetDropDownCount(16);
  ComboFields->SetHint("Match field-control|Select a database field to assign a selected control");
  ComboFields->OnChange = [this](TObject*) { ComboFieldsChange(); };
  LabelType = AddLabel(this, GroupSelected, 8, 46, "");
  LabelType->Font()->SetColor(clBlue);
  LabelType->SetHint("Type of data in selected control");
  BitOptions = Place(new TBitBtn(this), GroupSelected, 8, 96, 68, 27);
  BitOptions->SetCaption("St&yle...");
  BitOptions->SetHint("Font, picture type and other effects changing for the selected data control");
  BitOptions->OnClick = [this](TObject*) { BitOptionsClick(); };
  BitDelete = Place(new TBitBtn(this), GroupSelected, 80, 96, 68, 27);
  BitDelete->SetCaption("&Delete");
  BitDelete->SetHint("Delete selected column");
  BitDelete->OnClick = [this](TObject*) { BitDeleteClick(); };
}

// Establishes the rule the other methods rely on: section i of the heading row and FormRec[i] are
// the same column, both counted from 0, while GetData counts from 1. FUses must exist before the
// loop, which finds entries and counts uses through it.
void TPrintTableForm::FillFromDescription() {
  // 2.
  FUses = std::make_unique<TFieldUses>(ComboFields, FDBContent);
  // No heading is selected yet, so there is nothing for these to act on; ShowColumnField enables
  // them later.
  for (TControl* c : {static_cast<TControl*>(ComboFields), static_cast<TControl*>(BitOptions),
                      static_cast<TControl*>(BitDelete)})
    c->SetEnabled(false);
  // 3.
  EditFormName->SetText(FDescr->FormName);
  FPage.Show(*FDescr);
  // 4. A column whose field has gone keeps its ID under an empty heading.
  for (uint32_t k = 1; k <= FDescr->DataCount(); ++k) {
    const TSinglePrintForm rec = FDescr->GetData(k);
    const int32_t entry = FUses->EntryOfField(rec.FFieldID);
    THeaderSection* s = FieldList->Sections()->Add();
    s->SetAlignment(static_cast<TAlignment>(rec.FFieldAlignment));
    s->SetWidth(rec.W);
    s->SetAllowClick(true);
    s->SetText(entry >= 0 ? ColumnText(entry) : AnsiString());
    FormRec.push_back(rec);
    FUses->AddUse(entry, 1);
  }
  FitFieldList();
}

AnsiString TPrintTableForm::ColumnText(int32_t Entry) const {
  return Entry == FUses->NumerationEntry() ? GetResString(4399) : FUses->Name(Entry);
}

// Keeps the row exactly as wide as its headings: widths of 70, 50 and 100 give 220. It must be
// called after each change of a width or of the number of sections; an empty row keeps its width.
void TPrintTableForm::FitFieldList() {
  THeaderSections* sections = FieldList->Sections();
  if (sections->Count() > 0) FieldList->SetWidth(sections->Items(sections->Count() - 1)->Right());
}

void TPrintTableForm::ReadPaperSize() {
  ReadPrinterPaperSize(FPaperSizeX, FPaperSizeY);
}

// ---------------------------------------------------------------------------------------------
// Columns

void TPrintTableForm::ShowColumnField(int32_t Entry) {
  // A negative entry means the column matches no field and shows no type. An entry without a field
  // object, such as the record numbering, gets a fixed text instead of a type name.
  if (Entry < 0)
    LabelType->SetCaption("");
  else if (const TSingleBase* f = FUses->Field(Entry))
    LabelType->SetCaption(f->FieldInfo().Name);
  else
    LabelType->SetCaption(GetResString(4398));
  // Style and Delete need a selected heading with a known entry, and Delete also a second column,
  // so that one remains. The field box needs only the selection, so a column whose field has gone
  // can be given another.
  const bool selected = FieldList->SelectedSection() >= 0;
  BitOptions->SetEnabled(Entry >= 0 && selected);
  BitDelete->SetEnabled(Entry >= 0 && selected && FieldList->Sections()->Count() > 1);
  ComboFields->SetEnabled(selected);
}

// Brings the field box, type label and buttons in line with the clicked heading. FormRec.at throws
// if the records and sections ever get out of step.
void TPrintTableForm::FieldListSectionClick(THeaderSection* Section) {
  StoryAdd(this, Format(GetResString(4393), Section->Text()));
  const int32_t entry = FUses->EntryOfField(FormRec.at(static_cast<size_t>(Section->Index())).FFieldID);
  ComboFields->SetItemIndex(entry);
  ShowColumnField(entry);
  FieldList->Invalidate();
}

// Unlike a click, this also sets the selection and writes no story entry. Index -1 clears the
// selection, empties the field box and disables the column's controls.
void TPrintTableForm::SelectColumn(int32_t Index) {
  FieldList->SetSelectedSection(Index);
  const int32_t entry =
      Index >= 0 ? FUses->EntryOfField(FormRec.at(static_cast<size_t>(Index)).FFieldID) : -1;
  ComboFields->SetItemIndex(entry);
  ShowColumnField(entry);
}

// Moves the selected column to the chosen entry and keeps the use counts right, which
// BitAppendClick relies on to find an unused field. Going from entry 3 to entry 5 takes one use
// from 3 and adds one to 5; the old use must be released while the record still holds the old ID.
void TPrintTableForm::ComboFieldsChange() {
  // 1.
  const int32_t entry = ComboFields->ItemIndex();
  ShowColumnField(entry);
  const int32_t k = FieldList->SelectedSection();
  if (k < 0) return;
  TSinglePrintForm& rec = FormRec.at(static_cast<size_t>(k));
  // 2.
  FUses->AddUse(FUses->EntryOfField(rec.FFieldID), -1);
  if (entry < 0) {
    // 3. Typed text: the column keeps its heading but has no field.
    rec.FFieldID = UndefInteger;
    // Until a field is picked again, BitOptionsClick refuses this column and BitOKClick removes
    // it.
    return;
  }
  // 4.
  rec.FFieldID = FUses->FieldID(entry);
  FieldList->Sections()->Items(k)->SetText(ColumnText(entry));
  FUses->AddUse(entry, 1);
  Modified();
  // 5.
  ComboFields->SetItemIndex(entry);
  PaintExample->Invalidate();
}

// Adds a column at the right end, already selected and assigned to a field, so the user can go
// straight on to change the field or style.
void TPrintTableForm::BitAppendClick() {
  // 1.
  TSinglePrintForm rec;
  TPrintFormDescription::ZeroSingleForm(rec);
  rec.FFieldID = UndefInteger;
  // The section comes before its record: until the push_back below, FormRec is one shorter than
  // the heading row, so nothing in between may look up the new column by its index.
  THeaderSection* s = FieldList->Sections()->Add();
  s->SetWidth(NewColumnWidth);
  s->SetAllowClick(true);
  s->SetText("???");
  s->SetAlignment(static_cast<TAlignment>(rec.FFieldAlignment));
  FieldList->SetSelectedSection(s->Index());
  FitFieldList();
  // Scrolls the new heading into view at the right edge: with 590 visible pixels and 660 of
  // headings, the position becomes 70.
  if (ScrollHeader->ClientWidth() < FieldList->Width())
    ScrollHeader->ScrollTo(FieldList->Width() - ScrollHeader->ClientWidth(), 0);
  // 2. The first unused field, else the record numbering.
  int32_t entry = FUses->FirstUnusedField();
  // The numbering entry is the fallback however often it is already used, so appending still works
  // when each field has its column.
  if (entry < 0) entry = FUses->NumerationEntry();
  s->SetText(ColumnText(entry));
  rec.FFieldID = FUses->FieldID(entry);
  FUses->AddUse(entry, 1);
  ComboFields->SetItemIndex(entry);
  // 3.
  FormRec.push_back(rec);
  ShowColumnField(entry);
  Modified();
  StoryAdd(this, Format(GetResString(4391), FDescr->FormName, s->Text()));
  PaintExample->Invalidate();
}

void TPrintTableForm::BitDeleteClick() {
  THeaderSections* sections = FieldList->Sections();
  const int32_t k = FieldList->SelectedSection();
  // Repeats the conditions under which the button is enabled, so a direct call can't remove the
  // last column either.
  if (k < 0 || sections->Count() <= 1) return;
  if (MessageDlg(Format(GetResString(4395), sections->Items(k)->Text()), mtConfirmation, mbYesNo) != mrYes)
    return;
  // The use is released first, since the field ID is read from the record erased below. Section
  // and record then go together, before SelectColumn looks up the record by index.
  FUses->AddUse(FUses->EntryOfField(FormRec.at(static_cast<size_t>(k)).FFieldID), -1);
  sections->Delete(k);
  FormRec.erase(FormRec.begin() + k);
  // Selects the column that moved into the gap, or the new last one: of three columns, deleting
  // index 0 selects 0, and deleting index 2 selects min(2, 1) = 1.
  SelectColumn(std::min(k, sections->Count() - 1));
  FitFieldList();
  PaintExample->Invalidate();
  // A deleted column must not vanish unasked when the window is closed.
  Modified();
}

void TPrintTableForm::BitOptionsClick() {
  const int32_t k = FieldList->SelectedSection();
  if (k < 0) return;
  THeaderSection* section = FieldList->Sections()->Items(k);
  // A reference into FormRec, used again after the dialog closes. It holds only while no column is
  // added or removed; the dialog is modal, so the designer's own buttons can't do that meanwhile.
  TSinglePrintForm& rec = FormRec.at(static_cast<size_t>(k));
  const int32_t entry = HasField(rec) ? FUses->EntryOfField(rec.FFieldID) : -1;
  // 1.
  if (entry < 0 || section->Text() == "???") {
    StoryAdd(this, GetResString(4390));
    MessageDlg(GetResString(4390), mtError, {mbOK});
    return;
  }
  // 2. Where the column lands: the dialog's state on a scratch copy of the table.
  TPrintFormDescription scratch;
  // AssignTo copies its argument into the object it is called on. The scratch table starts as the
  // stored one and takes on the current columns and settings only if the name passes, so FDescr
  // isn't touched before OK.
  scratch.AssignTo(*FDescr);
  if (NameAccepted(false)) WriteTable(scratch, FormRec);
  float L = UndefReal, T = UndefReal, R = UndefReal, B = UndefReal;
  // Columns count from 1 here, hence k + 1. WriteTable keeps columns without a field, so the
  // number still means the same column as in the heading row.
  scratch.CalculatePictureRect(L, T, R, B, 0, 1, 1, k + 1);
  // 3.
  TFormPrintControl dialog(this, rec, FUses->Field(entry), true, L, T, R, B);
  if (dialog.ShowModal() != mrOk) return;
  // The dialog's result is taken over only after OK. The alignment is also kept in the heading, so
  // both must change together.
  rec = dialog.PrintForm();
  section->SetAlignment(static_cast<TAlignment>(rec.FFieldAlignment));
  Modified();
  PaintExample->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Reordering by dragging a heading

void TPrintTableForm::FieldListMouseDown(TMouseButton Button, int32_t X, int32_t Y) {
  // A press near a border is left to the header's own sizing. Elsewhere it is only remembered, so
  // a plain click still selects the column and a drag waits for enough movement.
  FPressPending = Button == mbLeft && FieldList->AwayFromBorders(X);
  FPressPos = Point(X, Y);
}

void TPrintTableForm::FieldListMouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // The button is no longer held, so the remembered press can't turn into a drag later.
  if (!FPressPending || !Shift.Contains(ssLeft)) {
    FPressPending = false;
    return;
  }
  const int32_t threshold = Mouse ? Mouse->DragThreshold() : 5;
  // Moving far enough in one direction is sufficient: with a threshold of 5, an offset of (4, 4)
  // still waits and (5, 0) starts the drag.
  if (std::abs(X - FPressPos.X) < threshold && std::abs(Y - FPressPos.Y) < threshold) return;
  FPressPending = false;
  // The section comes from where the button went down, as the pointer may have crossed into the
  // next heading by now.
  FDraggingSection = FieldList->SectionAt(FPressPos.X, FPressPos.Y);
  SimulateLeftButtonDown();
  // Starts the drag at once, since the threshold has already been passed above.
  FieldList->BeginDrag(true);
}

void TPrintTableForm::FieldListDragOver(TObject* Source, int32_t X, int32_t Y, bool& Accept) {
  const THeaderSection* target = FieldList->SectionAt(X, Y);
  // Accepts only a heading of this row dropped on a different one; both pointers are tested
  // because SectionAt gives nullptr outside the headings.
  Accept = Source == FieldList && FDraggingSection && target && target != FDraggingSection;
}

void TPrintTableForm::FieldListDragDrop(int32_t X, int32_t Y) {
  THeaderSection* target = FieldList->SectionAt(X, Y);
  THeaderSection* source = FDraggingSection;
  if (!target || !source || target == source) return;
  // The two columns change places; nothing is inserted. Dragging A onto C in A, B, C gives C, B,
  // A. The section objects stay where they are, so their contents are exchanged below, in step
  // with the records.
  std::swap(FormRec.at(static_cast<size_t>(source->Index())),
            FormRec.at(static_cast<size_t>(target->Index())));
  const int32_t width = source->Width();
  const TAlignment alignment = source->Alignment();
  const AnsiString text = source->Text();
  source->SetWidth(target->Width());
  source->SetAlignment(target->Alignment());
  source->SetText(target->Text());
  target->SetWidth(width);
  target->SetAlignment(alignment);
  target->SetText(text);
  // The dragged column now sits in the target section, so the selection follows it, and the click
  // handler refreshes the field box and buttons.
  FieldList->SetSelectedSection(target->Index());
  FieldListSectionClick(target);
  FitFieldList();
  PaintExample->Invalidate();
  // A new order must not vanish unasked when the window is closed.
  Modified();
}

// Runs at the end of a drag whether or not there was a drop, which is why the dragged section is
// forgotten here and not in FieldListDragDrop.
void TPrintTableForm::FieldListEndDrag() {
  // The header saw the press but not the release, which ended the drag.
  FieldList->MouseUp(mbLeft, {}, -1, -1);
  SimulateLeftButtonUp();
  FDraggingSection = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Settings, OK and Cancel

bool TPrintTableForm::NeedsHeader() const {
  return FPage.NeedsHeader();
}

void TPrintTableForm::HeaderCheckClick() {
  if (NeedsHeader() != FHasHeader) PaintExample->Invalidate();
  Modified();
}

// An empty FCheckNameExist skips the first test, so an existing table can keep its own name. Log
// decides only whether an empty name is noted in the story; the message appears either way.
bool TPrintTableForm::NameAccepted(bool Log) {
  const AnsiString name = EditFormName->Text();
  if (FCheckNameExist && FCheckNameExist(name)) {
    MessageDlg(Format("Table with name %s already exists!", name), mtError, {mbOK});
    return false;
  }
  if (name.empty()) {
    if (Log) StoryAdd(this, GetResString(4400));
    MessageDlg(GetResString(4400), mtError, {mbOK});
    return false;
  }
  return true;
}

// Builds the whole table aside and assigns it to D in the last step, so an exception on the way
// leaves D unchanged. Columns must match the heading row index by index.
void TPrintTableForm::WriteTable(TPrintFormDescription& D,
                                 const std::vector<TSinglePrintForm>& Columns) const {
  TPrintFormDescription table;
  for (size_t k = 0; k < Columns.size(); ++k) {
    TSinglePrintForm rec = Columns[k];
    // Dragging a border changes only the section, so the record's own W may be out of date and the
    // heading's width is taken.
    rec.W = FieldList->Sections()->Items(static_cast<int32_t>(k))->Width();
    // SetData counts from 1, so DataCount() + 1 appends and the columns keep their order.
    table.SetData(table.DataCount() + 1, rec);
  }
  table.FormName = EditFormName->Text();
  FPage.Apply(table);
  // What the designer does not edit stays.
  table.VDistance = D.VDistance;
  // These are read from D before it is overwritten below; without that they would fall back to the
  // new table's defaults.
  table.FIsPortrait = D.FIsPortrait;
  table.IsTable = D.IsTable;
  D.AssignTo(table);
}

void TPrintTableForm::BitOKClick() {
  // 1. and 2.
  if (!NameAccepted(true)) {
    // The button's kind has already set a closing result; mrNone takes it back and keeps the
    // window open for correcting the name.
    SetModalResult(mrNone);
    return;
  }
  // 3. with 5. below.
  // 4.
  THeaderSections* sections = FieldList->Sections();
  // Runs from the last column to the first (2, 1, 0 for three), so a deletion doesn't shift those
  // still to be tested. Section and record are removed together, because WriteTable pairs each
  // record with the width at the same index.
  for (int32_t k = sections->Count(); k-- > 0;)
    if (!HasField(FormRec[static_cast<size_t>(k)])) {
      sections->Delete(k);
      FormRec.erase(FormRec.begin() + k);
    }
  // 5.
  WriteTable(*FDescr, FormRec);
  // 6.
  StoryAdd(this, Format(GetResString(25083), BitOK->Caption()));
  SetModalResult(mrOk);
}

void TPrintTableForm::BitCancelClick() {
  // A false answer keeps the window open by taking back the Cancel button's modal result.
  if (!FDiscard.CancelClick(this, FIsModified, BitCancel->Caption())) SetModalResult(mrNone);
}

// Uses the same FDiscard object as Cancel, so both ways of closing share its state; the answer
// comes back through CanClose.
void TPrintTableForm::FormCloseQuery(bool& CanClose) {
  FDiscard.CloseQuery(this, FIsModified, CanClose);
}
