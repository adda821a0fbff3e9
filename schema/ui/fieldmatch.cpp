/*
 * Shows an import's source fields in a grid beside a list of the destination fields not yet taken,
 * and lets the user move fields between the two. The constructor has AutoFieldMatch fill the
 * caller's Match list and loads the result into the controls. From then on the pointers kept in
 * the grid cells and list entries are the working state. Mouse and drag handlers end in Assign or
 * Unassign, which move a destination field between row and list, and BitOKClick turns the rows
 * back into positions in Match. RegisterFieldMatchDialog wraps this in a service callback that can
 * also do the automatic match without showing the form.
 */
#include "schema/ui/fieldmatch.h"

#include "core/int32list.h"
#include "core/ui/formfit.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/gui/application.h"
#include "platform/gui/drag.h"
#include "platform/gui/dragtargets.h"
#include "platform/gui/helpservice.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fieldtypes.h"

namespace {

constexpr int32_t kHelpContext = 11;
// Type codes compared with TSingleBase::FieldType in MultipletsFromAtomValues, so they must keep
// the numbering used there.
constexpr int32_t ftReal = 3;
constexpr int32_t ftRealWithUnits = 4;
constexpr int32_t ftNMRMultiplets = 24;
// Grid columns: the source's image and name, the destination's image and name.
constexpr int32_t colSourceImage = 0;
// The two name columns also carry the field pointers in their Objects. The image columns store
// nothing and are painted from those pointers.
constexpr int32_t colSourceName = 1;
constexpr int32_t colDestinationImage = 2;
constexpr int32_t colDestinationName = 3;
// The matching area ends here; the file rows and the hint line follow.
constexpr int32_t kMatchingBottom = 352;

// Packs a field pointer into the object slot of a grid cell or list entry. The slot is a borrowed
// reference that nothing here frees, so the field lists must outlive the dialog.
TObjSlot FieldSlot(const TSingleBase* field) {
  return IntToObj(reinterpret_cast<intptr_t>(field));
}

// Reverses FieldSlot. A slot written from a null pointer reads back as null, which the callers
// take to mean "no field".
TSingleBase* FieldOf(const TObjSlot& slot) {
  return reinterpret_cast<TSingleBase*>(ObjToInt(slot));
}

// Builds the pictures so that the index equals the field type: index 0 is the question mark, and
// type 3 is "BM03" at index 3.
std::vector<std::shared_ptr<TBitmap>> MatchImages() {
  std::vector<AnsiString> names{"BMQUESTION"};
  for (int32_t i = 1; i <= LastBuiltInFieldType; i++) names.push_back(Format("BM%.2d", i));
  std::vector<std::shared_ptr<TBitmap>> images;
  for (const AnsiString& name : names) {
    QImage picture;
    auto bitmap = std::make_shared<TBitmap>();
    // A name without a resource still gets an empty bitmap. Skipping it would shift the later
    // pictures away from their type numbers.
    if (FindBitmapResource(name, picture)) bitmap->SetImage(picture);
    images.push_back(std::move(bitmap));
  }
  return images;
}

// Which source fields may go into which destination beyond the type table: a real column pair
// assigned to atoms holds the shifts and intensities an NMR multiplets field is made from.
bool MultipletsFromAtomValues(const TSingleBase& source, const TSingleBase& destination) {
  // For example, an atom-assigned source of type 3 with ArraySize 2 may go into a type 24
  // destination, while the same source with ArraySize 0 or 3, or without tfAtomAssigned, may not.
  return (source.FieldType == ftReal || source.FieldType == ftRealWithUnits) &&
         (source.ArraySize == 1 || source.ArraySize == 2) && (source.TypeFlag & tfAtomAssigned) != 0 &&
         destination.FieldType == ftNMRMultiplets;
}

}  // namespace

// The order matters here: the null check precedes the first use of the lists, BuildControls must
// create the controls before they are filled, and AutoFieldMatch must fill Match before the rows
// are read from it.
TFieldMatch::TFieldMatch(TComponent* AOwner, TFullDBContent* Source, TFullDBContent* Destination,
                         TInt32List* Match, const AnsiString& SourceName, const AnsiString& DestinationName,
                         const AnsiString& FilterString, bool DisplayDoublyOptions, bool ignoreFieldTypes)
    : TForm(AOwner), FMatch(Match), FDestinationStore(Destination) {
  FExtension = ExtractFileExt(SourceName);
  if (!FExtension.empty() && FExtension[0] == '.') FExtension.erase(0, 1);
  // A temporary file is treated as an SD file. With "batch.tmp" as the source, the dialog filters
  // on sdf and proposes "batch_DUP.sdf" and "batch_BAD.sdf" in the LOGS folder.
  if (UpperCase(FExtension) == "TMP") FExtension = "sdf";
  // The folder is a convenience for the default names: a failure to make it is no error.
  const AnsiString logs = WritableProgramFileName("LOGS");
  if (!DirectoryExists(logs)) ForceDirectories(logs);
  const AnsiString stem = ChangeFileExt(ExtractFileName(SourceName), "");
  if (!Match || !Source || !Destination) throw EBadList(GetResString(4204));

  BuildControls();
  FileDialog->SetDefaultExt(FExtension);
  FileDialog->SetFilter(!FilterString.empty() ? FilterString
                                              : Format("Data file (*.%s)|*.%s", FExtension, FExtension));
  EditSaveDuplicates->SetText(logs + "/" + stem + "_DUP." + FExtension);
  EditSaveBad->SetText(logs + "/" + stem + "_BAD." + FExtension);
  LabelSource->SetCaption("Source: " + ExtractFileName(SourceName));
  LabelDestination->SetCaption("Destination: " + ExtractFileName(DestinationName));

  Source->AutoFieldMatch(*Destination, *Match, ignoreFieldTypes);
  FImages = MatchImages();
  // One row more than there are fields, because row 0 is the heading. Source field i therefore
  // sits in row i + 1 throughout, and BitOKClick relies on the same offset.
  GridSource->SetRowCount(Source->Count() + 1);
  GridSource->SetCells(colSourceName, 0, GetResString(4205));
  GridSource->SetCells(colDestinationName, 0, GetResString(4206));
  std::vector<bool> assigned(static_cast<size_t>(Destination->Count()), false);
  for (int32_t i = 0; i < Source->Count(); i++) {
    const TSingleBase* source = Source->GetItem(i);
    GridSource->SetCells(colSourceName, i + 1, source ? Trim(source->FieldName) : AnsiString());
    GridSource->SetObjects(colSourceName, i + 1, FieldSlot(source));
    // Match holds a destination position for each source position, with -1 for none. A source
    // beyond the end of Match is treated as unmatched too.
    const int32_t d = i < Match->Count() ? Match->AsLongint(i) : -1;
    const TSingleBase* destination = Destination->GetItem(d);
    // This check must come before d is used as an index below, since d is -1 for an unmatched
    // source.
    if (!destination) continue;
    assigned[static_cast<size_t>(d)] = true;
    GridSource->SetCells(colDestinationName, i + 1, Trim(destination->FieldName));
    GridSource->SetObjects(colDestinationName, i + 1, FieldSlot(destination));
  }
  // Destinations that no source row took become the entries of the unassigned list, in the order
  // of the destination fields.
  for (int32_t d = 0; d < Destination->Count(); d++)
    if (const TSingleBase* field = Destination->GetItem(d); field && !assigned[static_cast<size_t>(d)])
      ListDestination->Items().AddObject(Trim(field->FieldName), FieldSlot(field));

  // Starts on the first row whose assignment can be changed, which exists from four source fields
  // upwards (a RowCount of 5 against a FixedRowCount of 4).
  if (GridSource->RowCount() > FixedRowCount) GridSource->SetRow(FixedRowCount);
  // If SetRow has already raised the selection event, FLastRow makes this call return at once;
  // otherwise it fills the labels for the starting row.
  ShowDescriptions(GridSource->Row());
  // No list entry is selected yet, so the third type line starts in its "no field" form.
  Describe(nullptr, LabelUnassignedType, LabelUnassignedDescription);
  // The previous handler has to be saved before it is replaced, because the destructor puts it
  // back.
  FHintStore = Application->OnHint;
  Application->OnHint = [this](TObject* s) { ApplicationHint(s); };
  PlaceFileRows(DisplayDoublyOptions);
  BitHelp->SetVisible(!Application->HelpFile().empty());
}

// The installed hint handler captures this form, so leaving it in place would make the application
// call into a destroyed object.
TFieldMatch::~TFieldMatch() {
  Application->OnHint = FHintStore;
}

// Creates the controls with fixed coordinates meant for 96 pixels per inch, which FirstShow
// rescales when needed. The client height is left to PlaceFileRows, as it depends on whether the
// file rows are visible.
void TFieldMatch::BuildControls() {
  SetCaption("Match up database fields with imported file ones");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetShowHint(true);
  SetClientWidth(654);
  const auto label = [this](int32_t x, int32_t y, int32_t w, int32_t h, const AnsiString& caption) {
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetBounds(x, y, w, h);
    l->SetCaption(caption);
    return l;
  };
  LabelSource = label(8, 8, 300, 15, "");
  LabelDestination = label(316, 8, 330, 15, "");
  LabelAssignment = label(8, 32, 340, 15, "Assignment of source and destination fields ");

  GridSource = new TStringGrid(this);
  GridSource->SetParent(this);
  GridSource->SetBounds(8, 50, 342, 230);
  GridSource->SetColCount(4);
  GridSource->SetFixedCols(0);
  GridSource->SetFixedRows(1);
  GridSource->SetDefaultRowHeight(ListRowHeight);
  // The four widths add up to 316 of the grid's 342 pixels, leaving the rest for the grid lines
  // and the vertical scroll bar.
  GridSource->SetColWidths(colSourceImage, 22);
  GridSource->SetColWidths(colSourceName, 136);
  GridSource->SetColWidths(colDestinationImage, 22);
  GridSource->SetColWidths(colDestinationName, 136);
  GridSource->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
  GridSource->SetScrollBars(ssVertical);
  GridSource->SetLeftCol(0);
  GridSource->SetHint("Drag a destination icon to the right list box to cancel an assignment ");

  ListDestination = new TListBox(this);
  ListDestination->SetParent(this);
  ListDestination->SetBounds(358, 50, 190, 230);
  ListDestination->SetStyle(lbOwnerDrawFixed);
  ListDestination->SetItemHeight(ListRowHeight);
  ListDestination->SetHint("Drag an icon to the left table to assign the corresponding destination field");
  LabelUnassigned = label(358, 32, 190, 15, "Unassigned &destination fields");
  LabelUnassigned->SetFocusControl(ListDestination);

  // Lays out one type line and returns its three labels through the reference parameters, so the
  // calls below set the form's members directly. The type and description labels have a fixed
  // size, so changing texts do not resize them.
  const auto typeLine = [&](int32_t x, int32_t w, TLabel*& caption, TLabel*& type, TLabel*& description) {
    caption = label(x, 288, 34, 15, "Type:");
    type = label(x + 36, 288, w - 36, 15, "");
    type->SetAutoSize(false);
    description = label(x, 306, w, 45, "");
    description->SetAutoSize(false);
    description->SetWordWrap(true);
  };
  typeLine(8, 166, LabelSourceTypeCaption, LabelSourceType, LabelSourceDescription);
  typeLine(180, 170, LabelDestinationTypeCaption, LabelDestinationType, LabelDestinationDescription);
  typeLine(358, 190, LabelUnassignedTypeCaption, LabelUnassignedType, LabelUnassignedDescription);

  // Builds one row of check box, edit and browse button, handing the controls back through
  // references. It is used for the duplicates, bad records and log file rows.
  const auto fileRow = [this](int32_t y, const AnsiString& caption, TCheckBox*& check, TEdit*& edit,
                              TButton*& browse) {
    check = new TCheckBox(this);
    check->SetParent(this);
    check->SetBounds(8, y + 2, 138, 17);
    check->SetCaption(caption);
    edit = new TEdit(this);
    edit->SetParent(this);
    edit->SetBounds(150, y, 466, 21);
    browse = new TButton(this);
    browse->SetParent(this);
    browse->SetBounds(620, y, 26, 21);
    browse->SetCaption("...");
    browse->SetHint("Browse");
  };
  fileRow(kMatchingBottom + 6, "Save duplicates to", CheckSaveDuplicates, EditSaveDuplicates,
          BitBrowseDuplicates);
  fileRow(kMatchingBottom + 32, "Save bad records to", CheckSaveBad, EditSaveBad, BitBrowseBad);
  // The click handlers are attached further down, so they do not run for this. The edits and
  // browse buttons of these two rows simply keep their initial enabled state, which agrees with a
  // checked box.
  CheckSaveDuplicates->SetChecked(true);
  CheckSaveBad->SetChecked(true);

  RadioDuplicates = new TRadioGroup(this);
  RadioDuplicates->SetParent(this);
  RadioDuplicates->SetBounds(8, 8, 200, 90);
  RadioDuplicates->SetCaption("Processing of duplicated records");
  RadioDuplicates->Items()->Add("Append");
  RadioDuplicates->Items()->Add("Overwrite");
  RadioDuplicates->Items()->Add("Skip");
  RadioDuplicates->SetItemIndex(2);
  RadioDuplicates->SetVisible(false);
  fileRow(kMatchingBottom + 58, "Generate Log file", CheckLogFile, EditSaveLogFile, BitBrowseLog);
  for (TControl* hidden : std::initializer_list<TControl*>{CheckLogFile, EditSaveLogFile, BitBrowseLog})
    hidden->SetVisible(false);
  // Set by hand to agree with the unchecked CheckLogFile, whose click handler would otherwise keep
  // these two in step.
  EditSaveLogFile->SetEnabled(false);
  BitBrowseLog->SetEnabled(false);

  LabelHint = label(8, kMatchingBottom + 6, 638, 15, "");
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(558, 50, 88, 27);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(558, 84, 88, 27);
  BitHelp = new TBitBtn(this);
  BitHelp->SetParent(this);
  BitHelp->SetKind(bkHelp);
  BitHelp->SetBounds(558, 118, 88, 27);
  FileDialog = new TSaveDialog(this);

  // Events are connected last, so that setting up the controls above does not call handlers that
  // use controls not yet created.
  GridSource->OnSelectCell = [this](TObject* s, int32_t c, int32_t r, bool& can) {
    GridSourceSelectCell(s, c, r, can);
  };
  GridSource->OnDrawCell = [this](TObject* s, int32_t c, int32_t r, const TRect& rect, TGridDrawState st) {
    GridSourceDrawCell(s, c, r, rect, st);
  };
  GridSource->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
    GridSourceMouseDown(s, b, sh, x, y);
  };
  GridSource->OnMouseMove = [this](TObject* s, TShiftState sh, int32_t x, int32_t y) {
    GridSourceMouseMove(s, sh, x, y);
  };
  GridSource->OnDblClick = [this](TObject* s) { GridSourceDblClick(s); };
  GridSource->OnDragOver = [this](TObject* s, TObject* src, int32_t x, int32_t y, TDragState st,
                                  bool& accept) { GridSourceDragOver(s, src, x, y, st, accept); };
  GridSource->OnDragDrop = [this](TObject* s, TObject* src, int32_t x, int32_t y) {
    GridSourceDragDrop(s, src, x, y);
  };
  ListDestination->OnDrawItem = [this](TWinControl* c, int32_t i, const TRect& r, TOwnerDrawState st) {
    ListDestinationDrawItem(c, i, r, st);
  };
  ListDestination->OnClick = [this](TObject* s) { ListDestinationClick(s); };
  ListDestination->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
    ListDestinationMouseDown(s, b, sh, x, y);
  };
  ListDestination->OnMouseMove = [this](TObject* s, TShiftState sh, int32_t x, int32_t y) {
    ListDestinationMouseMove(s, sh, x, y);
  };
  ListDestination->OnDblClick = [this](TObject* s) { ListDestinationDblClick(s); };
  ListDestination->OnDragOver = [this](TObject* s, TObject* src, int32_t x, int32_t y, TDragState st,
                                       bool& accept) { ListDestinationDragOver(s, src, x, y, st, accept); };
  ListDestination->OnDragDrop = [this](TObject* s, TObject* src, int32_t x, int32_t y) {
    ListDestinationDragDrop(s, src, x, y);
  };
  CheckSaveDuplicates->OnClick = [this](TObject* s) { CheckSaveDuplicatesClick(s); };
  CheckSaveBad->OnClick = [this](TObject* s) { CheckSaveBadClick(s); };
  CheckLogFile->OnClick = [this](TObject* s) { CheckLogFileClick(s); };
  BitBrowseDuplicates->OnClick = [this](TObject*) { BrowseClick(EditSaveDuplicates); };
  BitBrowseBad->OnClick = [this](TObject*) { BrowseClick(EditSaveBad); };
  BitBrowseLog->OnClick = [this](TObject*) { BrowseClick(EditSaveLogFile); };
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitHelp->OnClick = [this](TObject* s) { BitHelpClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

// Shows or hides the duplicates and bad records rows and closes the gap they leave. With the
// bounds from BuildControls the hint line lands at 384 + 21 + 6 = 411 below the rows, or at 358 in
// their place when they are hidden, and the form ends just under it.
void TFieldMatch::PlaceFileRows(bool DisplayDoublyOptions) {
  for (TControl* c :
       std::initializer_list<TControl*>{CheckSaveDuplicates, EditSaveDuplicates, BitBrowseDuplicates,
                                        CheckSaveBad, EditSaveBad, BitBrowseBad})
    c->SetVisible(DisplayDoublyOptions);
  LabelHint->SetTop(DisplayDoublyOptions ? EditSaveBad->Top() + EditSaveBad->Height() + 6
                                         : kMatchingBottom + 6);
  SetClientHeight(LabelHint->Top() + LabelHint->Height() + 4);
}

// The heading row and rows outside the grid give null, so callers can pass a row taken from a
// mouse position without checking it first.
TSingleBase* TFieldMatch::SourceAt(int32_t row) const {
  return row >= 1 && row < GridSource->RowCount() ? FieldOf(GridSource->Objects(colSourceName, row))
                                                  : nullptr;
}

TSingleBase* TFieldMatch::DestinationAt(int32_t row) const {
  return row >= 1 && row < GridSource->RowCount() ? FieldOf(GridSource->Objects(colDestinationName, row))
                                                  : nullptr;
}

// Accepts the list's ItemIndex directly: -1, meaning no selection, gives null.
TSingleBase* TFieldMatch::EntryField(int32_t entry) const {
  return entry >= 0 && entry < ListDestination->Items().Count()
             ? FieldOf(ListDestination->Items().Objects(entry))
             : nullptr;
}

// Rows 1 to 3 count as not assigned even when they have a destination. This is what keeps the
// fixed fields from being dragged away or cleared by a double click.
bool TFieldMatch::IsAssignedRow(int32_t row) const {
  return row >= FixedRowCount && DestinationAt(row) != nullptr;
}

// Tests the row against the list's current selection, so an entry must be selected before a drag
// can find a valid target. The conversion table is asked first, and the multiplets rule only
// widens its answer.
bool TFieldMatch::CanAssign(int32_t row) const {
  if (row < FixedRowCount || row >= GridSource->RowCount()) return false;
  const TSingleBase* source = SourceAt(row);
  const TSingleBase* destination = EntryField(ListDestination->ItemIndex());
  if (!source || !destination) return false;
  return TSingleBase::ConversionEnabled(source, destination) ||
         MultipletsFromAtomValues(*source, *destination);
}

// Moves the selected entry into the row. If the row already had a destination, the two swap
// places: with list A, B, row field C and B selected, the row gets B and the list becomes A, C.
// With an empty row the list shrinks to A.
void TFieldMatch::Assign(int32_t row) {
  if (!CanAssign(row)) return;
  const int32_t entry = ListDestination->ItemIndex();
  TSingleBase* previous = DestinationAt(row);
  if (previous && MessageDlg(GetResString(4211), mtConfirmation, {mbYes, mbNo}) != mrYes) return;
  // The chosen field and its name must be read before the entry is overwritten with the previous
  // field below.
  TSingleBase* chosen = EntryField(entry);
  GridSource->SetCells(colDestinationName, row, ListDestination->Items().Strings(entry));
  GridSource->SetObjects(colDestinationName, row, FieldSlot(chosen));
  if (previous) {
    ListDestination->Items().SetStrings(entry, Trim(previous->FieldName));
    ListDestination->Items().SetObjects(entry, FieldSlot(previous));
  } else {
    ListDestination->Items().Delete(entry);
  }
  // Clears the selection, so that a repeated double click does not assign the field that was just
  // swapped into this entry.
  ListDestination->SetItemIndex(-1);
  // The image column is painted from the pointer in the name column, so it has to be redrawn when
  // that pointer changes.
  GridSource->Invalidate();
  // The row number is unchanged although its content is not; without this reset ShowDescriptions
  // would return early and keep the old texts.
  FLastRow = -1;
  ShowDescriptions(row);
}

// Appends the destination to the end of the list rather than at its original position. The name is
// taken from the cell, so this has to happen before the cell is cleared.
void TFieldMatch::Unassign(int32_t row) {
  if (!IsAssignedRow(row)) return;
  const TSingleBase* destination = DestinationAt(row);
  ListDestination->Items().AddObject(GridSource->Cells(colDestinationName, row), FieldSlot(destination));
  GridSource->SetCells(colDestinationName, row, "");
  GridSource->SetObjects(colDestinationName, row, FieldSlot(nullptr));
  GridSource->Invalidate();
  FLastRow = -1;
  ShowDescriptions(row);
}

// Without a field, the type label shows a red message and the description is emptied. Otherwise
// the type name appears in blue with up to three lines, one for each property the field has.
void TFieldMatch::Describe(const TSingleBase* field, TLabel* typeLabel, TLabel* descriptionLabel) const {
  if (!field) {
    typeLabel->Font()->SetColor(clRed);
    typeLabel->SetCaption(GetResString(4207));
    descriptionLabel->SetCaption("");
    return;
  }
  typeLabel->Font()->SetColor(clBlue);
  typeLabel->SetCaption(field->FieldInfo().Name);
  std::vector<AnsiString> lines;
  if (field->ArraySize != 0) lines.push_back(GetResString(4208));
  if (field->TypeFlag & tfRange) lines.push_back(GetResString(4209));
  if (field->TypeFlag & tfAtomAssigned) lines.push_back(GetResString(4210));
  AnsiString text;
  // The break is put before every line but the first, so the text has no empty line at either end.
  for (const AnsiString& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  descriptionLabel->SetCaption(text);
}

// Remembers the last row shown and skips repeated calls for it. Code that changes a row's fields
// must set FLastRow to -1 first.
void TFieldMatch::ShowDescriptions(int32_t row) {
  if (row == FLastRow) return;
  FLastRow = row;
  Describe(SourceAt(row), LabelSourceType, LabelSourceDescription);
  Describe(DestinationAt(row), LabelDestinationType, LabelDestinationDescription);
}

void TFieldMatch::ApplicationHint(TObject*) {
  LabelHint->SetCaption(Application->Hint());
}

void TFieldMatch::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

// Runs its scaling once, since a second pass would enlarge controls that are already enlarged. The
// owner-drawn list's item height is set separately: at 144 pixels per inch, 19 * 144 / 96 gives 28
// after integer division.
void TFieldMatch::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FFirstRun = false;
  if (PixelsPerInch == 96) return;
  FitFormToControls(this, PixelsPerInch);
  ListDestination->SetItemHeight(ListRowHeight * PixelsPerInch / 96);
}

// The heading cannot be selected, but the three fixed rows can, so their descriptions remain
// readable although their assignment is locked.
void TFieldMatch::GridSourceSelectCell(TObject*, int32_t, int32_t ARow, bool& CanSelect) {
  CanSelect = ARow >= 1;
  if (CanSelect) ShowDescriptions(ARow);
}

// Picks the picture by field type. A null field gives the question mark if the caller asked for
// it, and a type outside the built-in range draws nothing.
void TFieldMatch::DrawImage(TCanvas* canvas, const TSingleBase* field, int32_t x, int32_t y,
                            bool question) const {
  int32_t image = -1;
  if (field && field->FieldType >= 1 && field->FieldType <= LastBuiltInFieldType) image = field->FieldType;
  if (!field && question) image = 0;
  if (image >= 0 && static_cast<size_t>(image) < FImages.size()) canvas->Draw(x, y, FImages[image].get());
}

void TFieldMatch::GridSourceDrawCell(TObject*, int32_t ACol, int32_t ARow, const TRect& Rect,
                                     TGridDrawState) {
  if (ARow < 1 || (ACol != colSourceImage && ACol != colDestinationImage)) return;
  // Centres a 16-pixel picture in the cell; a column 22 wide leaves 3 pixels on the left.
  const int32_t x = Rect.Left + (Rect.Width() - 16) / 2;
  const int32_t y = Rect.Top + (Rect.Height() - 16) / 2;
  // Only the destination column asks for the question mark, which marks source fields that will go
  // nowhere.
  if (ACol == colSourceImage)
    DrawImage(GridSource->Canvas(), SourceAt(ARow), x, y, false);
  else
    DrawImage(GridSource->Canvas(), DestinationAt(ARow), x, y, true);
}

// A drag starts only from the destination image of an assigned, unlocked row. BeginDrag(false)
// waits for the mouse to move a little, so a plain click does not become a drag.
void TFieldMatch::GridSourceMouseDown(TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != mbLeft) return;
  const TGridCoord cell = GridSource->MouseCoord(X, Y);
  if (cell.X != colDestinationImage || !IsAssignedRow(cell.Y)) return;
  GridSource->BeginDrag(false);
  SimulateLeftButtonDown();
}

// Shows the drag cursor under the same conditions that GridSourceMouseDown sets for starting a
// drag, and leaves the cursor alone while one is running.
void TFieldMatch::GridSourceMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  if (DragActive()) return;
  const TGridCoord cell = GridSource->MouseCoord(X, Y);
  GridSource->SetCursor(cell.X == colDestinationImage && IsAssignedRow(cell.Y) ? crDrag : crDefault);
}

void TFieldMatch::GridSourceDblClick(TObject*) {
  Unassign(GridSource->Row());
}

// Accepts entries from the list over rows that CanAssign allows, and records the accepted row in
// FDragRow for GridSourceDragDrop to use. An exception during the test counts as a refusal.
void TFieldMatch::GridSourceDragOver(TObject*, TObject* Source, int32_t X, int32_t Y, TDragState,
                                     bool& Accept) {
  Accept = false;
  if (Source != ListDestination) return;
  try {
    // Asked without a position (the drop highlight at the drag's start).
    if (X == -1 && Y == -1) {
      Accept = ListDestination->ItemIndex() >= 0;
      return;
    }
    const int32_t row = GridSource->MouseCoord(X, Y).Y;
    Accept = CanAssign(row);
    FDragRow = Accept ? row : -1;
  } catch (const std::exception&) {
    Accept = false;
    FDragRow = -1;
  }
}

// Uses the row last accepted while dragging instead of the drop coordinates. FDragRow is cleared
// before Assign, which may stop to ask the user a question.
void TFieldMatch::GridSourceDragDrop(TObject*, TObject* Source, int32_t, int32_t) {
  const int32_t row = FDragRow;
  FDragRow = -1;
  if (Source == ListDestination && row >= 0) Assign(row);
}

void TFieldMatch::ListDestinationDrawItem(TWinControl*, int32_t Index, const TRect& Rect, TOwnerDrawState) {
  TCanvas* canvas = ListDestination->Canvas();
  canvas->FillRect(Rect);
  // The picture takes 16 pixels from an offset of 1, so the text at offset 18 starts just clear of
  // it.
  DrawImage(canvas, EntryField(Index), Rect.Left + 1, Rect.Top + (Rect.Height() - 16) / 2, false);
  // Measuring a fixed text with a tall letter and a descender puts the names at the same height in
  // every entry, whatever letters they contain.
  const int32_t y = Rect.Top + (Rect.Height() - canvas->TextHeight("Wg")) / 2;
  canvas->TextOut(Rect.Left + 18, y, ListDestination->Items().Strings(Index));
}

void TFieldMatch::ListDestinationClick(TObject*) {
  const TSingleBase* field = EntryField(ListDestination->ItemIndex());
  if (field) Describe(field, LabelUnassignedType, LabelUnassignedDescription);
}

// ItemAtPos gives a negative index for the blank area below the last entry, so no drag starts
// there.
void TFieldMatch::ListDestinationMouseDown(TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != mbLeft || ListDestination->ItemAtPos(Point(X, Y), true) < 0) return;
  ListDestination->BeginDrag(false);
  SimulateLeftButtonDown();
}

void TFieldMatch::ListDestinationMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  if (DragActive()) return;
  ListDestination->SetCursor(ListDestination->ItemAtPos(Point(X, Y), true) >= 0 ? crDrag : crDefault);
}

// The selected entry goes to the grid's current row; Assign does nothing if that row is locked or
// the types do not fit.
void TFieldMatch::ListDestinationDblClick(TObject*) {
  Assign(GridSource->Row());
}

// The field being dragged is identified by the grid's current row, here and in the drop, and not
// by a remembered row as in the other direction.
void TFieldMatch::ListDestinationDragOver(TObject*, TObject* Source, int32_t, int32_t, TDragState,
                                          bool& Accept) {
  Accept = Source == GridSource && IsAssignedRow(GridSource->Row());
}

void TFieldMatch::ListDestinationDragDrop(TObject*, TObject* Source, int32_t, int32_t) {
  if (Source == GridSource) Unassign(GridSource->Row());
}

// Unchecking disables the row but keeps its text, so checking it again brings back the same file
// name. The name is passed on only while the box is checked.
void TFieldMatch::CheckSaveDuplicatesClick(TObject*) {
  EditSaveDuplicates->SetEnabled(CheckSaveDuplicates->Checked());
  BitBrowseDuplicates->SetEnabled(CheckSaveDuplicates->Checked());
}

void TFieldMatch::CheckSaveBadClick(TObject*) {
  EditSaveBad->SetEnabled(CheckSaveBad->Checked());
  BitBrowseBad->SetEnabled(CheckSaveBad->Checked());
}

void TFieldMatch::CheckLogFileClick(TObject*) {
  EditSaveLogFile->SetEnabled(CheckLogFile->Checked());
  BitBrowseLog->SetEnabled(CheckLogFile->Checked());
}

// The three browse buttons share one dialog, so it is loaded with this edit's name each time.
// Cancelling leaves the edit as it was.
void TFieldMatch::BrowseClick(TEdit* Edit) {
  FileDialog->SetFileName(Edit->Text());
  if (FileDialog->Execute()) Edit->SetText(FileDialog->FileName());
}

// Writes the grid back to Match: if row 5 holds the destination at position 7, Match entry 4
// becomes 7, and a row without destination gives -1. Cancelling skips this, so Match then keeps
// the automatic result from the constructor.
void TFieldMatch::BitOKClick(TObject*) {
  for (int32_t row = 1; row < GridSource->RowCount(); row++) {
    const TSingleBase* destination = DestinationAt(row);
    const int32_t position = destination ? FDestinationStore->GetItemIndex(destination) : -1;
    // Match is not extended here; rows beyond its length are passed over.
    if (row - 1 < FMatch->Count()) FMatch->setAsLongint(row - 1, position);
  }
  SetModalResult(mrOk);
}

void TFieldMatch::BitHelpClick(TObject*) {
  WinHelp(Application->HelpFile(), HELP_CONTEXT, kHelpContext);
}

void RegisterFieldMatchDialog() {
  // Starts from the services already registered and replaces one member, so the others survive the
  // registration at the end.
  TContentDialogServices services = ContentDialogServices();
  services.ManualFieldMatch = [](TFullDBContent& Source, TFullDBContent* DestinationContent,
                                 const AnsiString& SourceName, const AnsiString& DestinationName,
                                 const AnsiString& FilterString, TInt32List* SourceToDestination,
                                 bool DisplayDoublyOptions, AnsiString& DupFileName, AnsiString& BadFileName,
                                 AnsiString& LogFileName, bool displayDialog) {
    TComponent* owner =
        Application->MainForm() ? static_cast<TComponent*>(Application->MainForm()) : Application;
    // The form is created even when it will not be shown, because its constructor performs the
    // automatic match. In that case field types are ignored.
    std::unique_ptr<TFieldMatch> dialog(
        CreateForm<TFieldMatch>(owner, &Source, DestinationContent, SourceToDestination, SourceName,
                                DestinationName, FilterString, DisplayDoublyOptions, !displayDialog));
    // Without display the result is true at once and ShowModal is not called.
    const bool result = !displayDialog || dialog->ShowModal() == mrOk;
    // The file names are handed over only after acceptance and only if their rows were offered. An
    // unchecked box leaves the caller's string untouched.
    if (result && DisplayDoublyOptions) {
      if (dialog->CheckSaveDuplicates->Checked()) DupFileName = dialog->EditSaveDuplicates->Text();
      if (dialog->CheckSaveBad->Checked()) BadFileName = dialog->EditSaveBad->Text();
      if (dialog->CheckLogFile->Checked()) LogFileName = dialog->EditSaveLogFile->Text();
    }
    return result;
  };
  RegisterContentDialogServices(std::move(services));
}
