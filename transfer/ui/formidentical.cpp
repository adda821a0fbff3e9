/*
 * Puts an incoming record beside one database record that has the same structure, and ends with
 * the button pressed as the modal result. The constructor builds the controls, fills the grid from
 * the source, then loads the first destination through ComboSelectDestinationChange. Grid row
 * numbers equal entry indices, so the edit handlers find the entry from the row alone. Edits go
 * into the source record while the user types, before a button is pressed. Two integers owned by
 * the caller hold the grid row and the memo's top line between dialogs.
 */
#include "transfer/ui/formidentical.h"

#include <algorithm>

#include "core/int32list.h"
#include "core/undef.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"

namespace {

constexpr int32_t sFieldName = 5050, sFieldValue = 5051, sIllegalValue = 5052;
constexpr int32_t kHelpContext = 16;
// Entries before this one (structure, gross formula, molecular weight) are never edited.
constexpr int32_t kFirstEditable = 3;
// Values of this many rows or more are not shown as text.
constexpr uint16_t kMaxShownRows = 100;
constexpr int32_t kGridTop = 26, kMemoTop = 26, kLabelTop = 6;

// Places a button by cell: column 3, row 1 gives left 8 + 312 = 320 and top 40, so the right edge
// is 417 within the client width of 423. The parent is also the owner and frees the button.
TBitBtn* MakeButton(TWinControl* parent, const AnsiString& caption, int32_t column, int32_t row) {
  auto* button = new TBitBtn(parent);
  button->SetParent(parent);
  button->SetCaption(caption);
  button->SetBounds(8 + 104 * column, 8 + 32 * row, 97, 25);
  return button;
}

// No bounds are set here; Panel2Resize gives both windows their size.
TStructureWindow* MakeStructure(TWinControl* parent) {
  auto* window = new TStructureWindow(parent);
  window->SetParent(parent);
  window->SetHasBorder(false);
  window->SetShowHint(false);
  window->SetColor_R_E(clFuchsia);
  window->SetColor_S_Z(clLime);
  window->SetColorUndefined(clAqua);
  return window;
}

// The one-line text of a value as the dialog shows it: nothing for long arrays and packed arrays.
AnsiString ShownValue(TSingleEntry& Entry) {
  // The row count is tested before the text is built: a value of 99 rows is converted, one of 100
  // returns empty without calling AsString.
  if (Entry.NRow() >= kMaxShownRows || Entry.FFieldType == ftv::PackedArray) return "";
  return Entry.AsString();
}

// Types whose single value the grid edits.
bool IsEditableType(int32_t FieldType) {
  // Each type accepted here needs its own case in GridSourceSetEditText. A type without one would
  // open for editing, but its text would never reach the record.
  return FieldType == ftv::Real || FieldType == ftv::RealUnits || FieldType == ftv::Integer ||
         FieldType == ftv::ANSIString;
}

}  // namespace

TFormIdentical::TFormIdentical(TComponent* AOwner, TFullEntryContent* ASource, TDBManager* ADestManager,
                               const TInt32List* ADestList, const AnsiString& ASourceName,
                               const AnsiString& ADestinationName, int32_t* LastSourceSelected,
                               int32_t* LastDestinationSelected)
    : TForm(AOwner),
      FSource(ASource),
      FDestinationManager(ADestManager),
      FSourceLastSelected(LastSourceSelected),
      FDestinationLastSelected(LastDestinationSelected) {
  SetCaption("Identical structures");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(423);
  SetClientHeight(406);

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(145);
  LabelSource = new TLabel(this);
  LabelSource->SetParent(Panel1);
  LabelSource->SetTop(kLabelTop);
  LabelDestination = new TLabel(this);
  LabelDestination->SetParent(Panel1);
  LabelDestination->SetTop(kLabelTop);
  GridSource = new TStringGrid(this);
  GridSource->SetParent(Panel1);
  GridSource->SetTop(kGridTop);
  GridSource->SetColCount(2);
  GridSource->SetFixedRows(1);
  GridSource->SetDefaultRowHeight(18);
  // The editor stays open on the current cell; FillGrid takes both editing options away again when
  // the record has no editable row.
  GridSource->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                         goColSizing | goEditing | goAlwaysShowEditor);
  ComboSelectDestination = new TComboBox(this);
  ComboSelectDestination->SetParent(Panel1);
  ComboSelectDestination->SetStyle(csDropDownList);
  ComboSelectDestination->SetBounds(0, 2, 49, 21);
  MemoDestination = new TMemo(this);
  MemoDestination->SetParent(Panel1);
  MemoDestination->SetTop(kMemoTop);
  MemoDestination->SetReadOnly(true);
  MemoDestination->SetWordWrap(false);
  MemoDestination->SetScrollBars(ssBoth);
  LabelSource->SetCaption("So&urce");
  LabelSource->SetFocusControl(GridSource);
  LabelDestination->SetCaption("&Destination");
  LabelDestination->SetFocusControl(MemoDestination);

  Panel3 = new TPanel(this);
  Panel3->SetParent(this);
  Panel3->SetAlign(alBottom);
  Panel3->SetHeight(73);
  BitAppend = MakeButton(Panel3, "&Append", 0, 0);
  BitOverwrite = MakeButton(Panel3, "&Overwrite", 1, 0);
  BitSkip = MakeButton(Panel3, "&Skip", 2, 0);
  BitBtn2 = MakeButton(Panel3, "", 3, 0);
  BitBtn2->SetKind(bkCancel);
  BitAppendAll = MakeButton(Panel3, "A&ppend All", 0, 1);
  BitOverwriteAll = MakeButton(Panel3, "O&verwrite All", 1, 1);
  BitSkipAll = MakeButton(Panel3, "S&kip all", 2, 1);
  BitBtn1 = MakeButton(Panel3, "", 3, 1);
  BitBtn1->SetKind(bkHelp);
  BitAppend->OnClick = [this](TObject*) { ButtonClick(IdenticalAppend); };
  BitOverwrite->OnClick = [this](TObject*) { ButtonClick(IdenticalOverwrite); };
  BitSkip->OnClick = [this](TObject*) { ButtonClick(IdenticalSkip); };
  BitAppendAll->OnClick = [this](TObject*) { ButtonClick(IdenticalAppendAll); };
  BitOverwriteAll->OnClick = [this](TObject*) { ButtonClick(IdenticalOverwriteAll); };
  BitSkipAll->OnClick = [this](TObject*) { ButtonClick(IdenticalSkipAll); };
  // mrNone makes ButtonClick store only the memo position; the modal result comes from the
  // bkCancel kind of the button.
  BitBtn2->OnClick = [this](TObject*) { ButtonClick(mrNone); };
  BitBtn1->OnClick = [](TObject*) { WinHelp(Application->HelpFile(), HELP_CONTEXT, kHelpContext); };

  Panel2 = new TPanel(this);
  Panel2->SetParent(this);
  Panel2->SetAlign(alClient);
  StructureSource = MakeStructure(Panel2);
  StructureDestination = MakeStructure(Panel2);

  // The smallest width still shows the whole last button column, with both frame edges and 8
  // pixels to spare.
  Constraints().SetMinWidth(Panel3->Left() + BitBtn1->Left() + BitBtn1->Width() +
                            2 * GetSystemMetrics(SM_CXDLGFRAME) + 8);
  // Leaves 128 pixels for the structure panel between the two fixed panels, after caption and
  // frame are taken off.
  Constraints().SetMinHeight(2 * GetSystemMetrics(SM_CYDLGFRAME) + Panel1->Height() + Panel3->Height() +
                             GetSystemMetrics(SM_CYCAPTION) + 128);

  LabelSource->SetCaption(LabelSource->Caption() + " " + ASourceName);
  LabelDestination->SetCaption(LabelDestination->Caption() + " " + ADestinationName);
  // Entry 0 is the structure. The entry or its molecule may be absent, and then the window stays
  // blank. The entry keeps ownership of the molecule.
  if (TSingleEntry* structure = FSource->EntryContent(0); structure != nullptr && structure->FMolecule)
    StructureSource->ReadMolecule(structure->FMolecule.get());
  // The editor that FillGrid opens keeps its cell's text already.
  GridSource->OnGetEditText = [this](TObject* Sender, int32_t ACol, int32_t ARow, AnsiString& Value) {
    GridSourceGetEditText(Sender, ACol, ARow, Value);
  };
  GridSource->OnSetEditText = [this](TObject* Sender, int32_t ACol, int32_t ARow, const AnsiString& Value) {
    GridSourceSetEditText(Sender, ACol, ARow, Value);
  };
  // Must run before the first Panel1Resize, which uses the FDesirableWidth measured here; with its
  // initial 0 the name column would get no width.
  FillGrid();

  Panel1->OnResize = [this](TObject* Sender) { Panel1Resize(Sender); };
  Panel2->OnResize = [this](TObject* Sender) { Panel2Resize(Sender); };
  // The panels were sized before their handlers were attached, so the first layout is done by
  // direct calls.
  Panel1Resize(Panel1);
  Panel2Resize(Panel2);

  // The text is only a running number; the physical record number travels as the item's object. A
  // list of 17 and 42 shows "1" and "2", and choosing "2" makes SelectedDestination return 42.
  for (int32_t i = 0; i < ADestList->Count(); ++i)
    ComboSelectDestination->Items().AddObject(IntToStr(i + 1), IntToObj(ADestList->AsLongint(i)));
  ComboSelectDestination->OnChange = [this](TObject* Sender) { ComboSelectDestinationChange(Sender); };
  if (ComboSelectDestination->Items().Count() > 0) ComboSelectDestination->SetItemIndex(0);
  // Called directly so that the first record is loaded whether or not setting the item index
  // raises OnChange.
  ComboSelectDestinationChange(ComboSelectDestination);
}

TFormIdentical::~TFormIdentical() = default;

// Row i shows entry i. The header occupies row 0, the place of the structure entry, which is drawn
// in its own window instead.
void TFormIdentical::FillGrid() {
  const int32_t count = FSource->Count();
  // At least one normal row must remain below the fixed header, even when the record holds nothing
  // but its structure.
  GridSource->SetRowCount(std::max(count, 2));
  GridSource->SetCells(0, 0, GetResString(sFieldName));
  GridSource->SetCells(1, 0, GetResString(sFieldValue));
  TCanvas* canvas = GridSource->Canvas();
  FDesirableWidth = canvas->TextWidth(GridSource->Cells(0, 0));
  int32_t firstEditable = 0;
  for (int32_t i = 1; i < count; ++i) {
    TSingleEntry& entry = *FSource->EntryContent(static_cast<uint32_t>(i));
    if (entry.FSingleField != nullptr) {
      GridSource->SetCells(0, i, entry.FSingleField->FieldName);
      FDesirableWidth = std::max(FDesirableWidth, canvas->TextWidth(entry.FSingleField->FieldName));
    }
    AnsiString value = ShownValue(entry);
    if (value.empty() || value.find("???") != AnsiString::npos) value = " ";
    GridSource->SetCells(1, i, value);
    // Type alone is not enough: a Real at entry 2 stays locked by its index, and arrays and ranges
    // are locked at any index. A locked row gets a non-null object in column 0, which
    // GridSourceSelectCell tests.
    const bool editable =
        IsEditableType(entry.FFieldType) && i >= kFirstEditable && entry.FArraySize == 0 && !entry.FIsRange;
    if (!editable)
      GridSource->SetObjects(0, i, IntToObj(1));
    else if (firstEditable == 0)
      firstEditable = i;
  }
  GridSource->SetColWidths(0, FDesirableWidth + 4);

  // The caller's row is read before moving the current cell, which reports the rows it selects.
  const int32_t remembered = *FSourceLastSelected;
  GridSource->OnSelectCell = [this](TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect) {
    GridSourceSelectCell(Sender, ACol, ARow, CanSelect);
  };
  // With every row locked, an always-open editor would still sit on the current cell, so editing
  // is switched off for the whole grid.
  if (firstEditable == 0)
    GridSource->SetOptions(GridSource->Options() & ~(goEditing | goAlwaysShowEditor));
  else
    GridSource->SetRow(firstEditable);
  // The grid scrolls the remembered row into view.
  if (remembered != 0) {
    GridSource->SetRow(remembered);
  } else if (firstEditable != 0) {
    // A stored 0 means that no row is remembered yet. The row is already current after the SetRow
    // above, and GridSourceSelectCell does not record the current row, so the number is also
    // stored directly.
    GridSource->SetRow(firstEditable);
    *FSourceLastSelected = firstEditable;
  }
}

int32_t TFormIdentical::SelectedDestination() const {
  const int32_t item = ComboSelectDestination->ItemIndex();
  // An index of -1 has no object to read. The 0 returned instead is what
  // ComboSelectDestinationChange takes as no record.
  if (item < 0) return 0;
  return static_cast<int32_t>(ObjToInt(ComboSelectDestination->Items().Objects(item)));
}

// Splits the panel in halves and replaces the column width set by FillGrid. At a client width of
// 400 the grid gets 200; a name column that wants 130 is cut to 400 / 4 = 100, and the value
// column gets 200 - 100 - 4 = 96. The tops are read back from the controls, so the constructor
// alone decides them.
void TFormIdentical::Panel1Resize(TObject*) {
  const int32_t w = Panel1->ClientWidth(), h = Panel1->ClientHeight();
  GridSource->SetBounds(0, GridSource->Top(), w / 2, h - GridSource->Top() - 2);
  GridSource->SetColWidths(0, std::min(FDesirableWidth, w / 4));
  GridSource->SetColWidths(1, w / 2 - GridSource->ColWidths(0) - 4);
  MemoDestination->SetBounds(w / 2, MemoDestination->Top(), w / 2, h - MemoDestination->Top() - 2);
  ComboSelectDestination->SetLeft(MemoDestination->Left());
  LabelSource->SetLeft((w / 2 - LabelSource->Width()) / 2);
  LabelDestination->SetLeft(w / 2 + (w / 2 - LabelDestination->Width()) / 2);
}

// Leaves a two-pixel gap in the middle: at width 400 the left window covers 0 to 198 and the right
// one starts at 201.
void TFormIdentical::Panel2Resize(TObject*) {
  const int32_t w = Panel2->ClientWidth(), h = Panel2->ClientHeight();
  StructureSource->SetBounds(0, 0, w / 2 - 1, h);
  StructureDestination->SetBounds(w / 2 + 1, 0, w / 2 - 1, h);
}

// Remembers the cell's text when editing begins, so that a rejected entry can be undone.
void TFormIdentical::GridSourceGetEditText(TObject*, int32_t, int32_t, AnsiString& Value) {
  EditTextStore = Value;
}

// Refuses rows outside the grid and rows that FillGrid marked as locked. The column plays no part.
void TFormIdentical::GridSourceSelectCell(TObject*, int32_t, int32_t ARow, bool& CanSelect) {
  if (ARow < 0 || ARow >= GridSource->RowCount() || GridSource->Objects(0, ARow)) {
    CanSelect = false;
    return;
  }
  // Reached only by accepted rows; a move within the current row leaves the caller's number as it
  // was.
  if (ARow != GridSource->Row()) *FSourceLastSelected = ARow;
}

// Converts the text by the entry's type and writes it into the source record. Row 0 is the header
// and must not reach entry 0, the structure.
void TFormIdentical::GridSourceSetEditText(TObject*, int32_t ACol, int32_t ARow, const AnsiString& Value) {
  TSingleEntry* entry = ARow > 0 ? FSource->EntryContent(static_cast<uint32_t>(ARow)) : nullptr;
  if (entry == nullptr) return;
  const AnsiString text = Trim(Value);
  bool failed = false;
  switch (entry->FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      double number = 0;
      // An emptied number becomes the undefined value, not zero and not an error.
      if (text.empty())
        entry->SetSingleValue(UndefReal);
      else if (TryStrToFloat(text, number))
        entry->SetSingleValue(static_cast<float>(number));
      else
        failed = true;
      break;
    }
    case ftv::Integer: {
      int32_t number = 0;
      if (text.empty())
        entry->SetIntegerValue(UndefInteger);
      else if (TryStrToInt(text, number))
        entry->SetIntegerValue(number);
      else
        failed = true;
      break;
    }
    case ftv::ANSIString:
      // Strings are stored as typed, with their outer spaces; the trimmed text serves the numeric
      // types.
      entry->SetStringValue(Value);
      break;
    default:
      break;
  }
  // For "12a" in an integer field TryStrToInt fails, the entry keeps its former number, and the
  // cell gets back the text from EditTextStore.
  if (failed) {
    MessageDlg(Format(GetResString(sIllegalValue), text) +
                   Format(" Type of data entered should be %s", BuiltInFieldType(entry->FFieldType).Name),
               mtError, {mbOK}, 0);
    GridSource->SetCells(ACol, ARow, EditTextStore);
    return;
  }
  // The cell is given back the last text the record took, not an older one.
  EditTextStore = Value;
  // An emptied cell shows one space, as FillGrid does for values without text.
  if (text.empty()) GridSource->SetCells(ACol, ARow, " ");
}

// Both views are cleared first, so that a failed read leaves them blank instead of showing the
// record chosen before.
void TFormIdentical::ComboSelectDestinationChange(TObject*) {
  MemoDestination->Clear();
  StructureDestination->Clear();
  const int32_t record = SelectedDestination();
  if (record == 0 || !FDestinationManager->ReadEntry(record)) return;
  // This refers to the manager's own entry, just filled by ReadEntry, so it is used only within
  // this call.
  TFullEntryContent& content = *FDestinationManager->FOneEntry;
  if (TSingleEntry* structure = content.EntryContent(0); structure != nullptr && structure->FMolecule) {
    StructureDestination->ReadMolecule(structure->FMolecule.get());
    StructureDestination->RescaleStructure();
  }
  AnsiString text;
  // Starts at 1 because the structure is drawn above. Each entry gives its field name, if it has a
  // field, then an indented value line and a separating line.
  for (int32_t i = 1; i < content.Count(); ++i) {
    TSingleEntry& entry = *content.EntryContent(static_cast<uint32_t>(i));
    if (entry.FSingleField != nullptr) text += entry.FSingleField->FieldName + "\r\n";
    text += "      " + ShownValue(entry) + "\r\n \r\n";
  }
  MemoDestination->SetText(text);
  // Must follow SetText, since the line has to exist before the memo can scroll to it. The stored
  // number changes only in ButtonClick, so every record chosen in this dialog opens at the line
  // left by the previous one.
  if (*FDestinationLastSelected != 0) MemoDestination->SetFirstVisibleLine(*FDestinationLastSelected);
}

// The answer buttons and Cancel all pass through here, so the memo position is stored before the
// dialog ends; the help button does not.
void TFormIdentical::ButtonClick(TModalResult Result) {
  *FDestinationLastSelected = MemoDestination->FirstVisibleLine();
  if (Result != mrNone) SetModalResult(Result);
}
