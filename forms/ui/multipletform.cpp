/*
 * Edits a private copy of a multiplet list, taken in SetData and handed back by GetData. Table
 * rows, spectrum labels and atom colours are views of that copy, tied to it by multiplet IDs. A
 * handler changes the copy first and then rebuilds the views, through ShowChangedList or some of
 * its steps. The selection exists twice, in the table and in the list, and the two must agree
 * before buttons and colours are worked out. Undo and redo hold whole copies of the list, newest
 * in slot 0.
 */
#include "forms/ui/multipletform.h"

#include <algorithm>

#include "core/int32list.h"
#include "core/ui/headlist.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "forms/ui/msgdlgcheck.h"
#include "forms/ui/multipletcontrols.h"
#include "molecule/atomarray.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// How far from a label's centre a click on the spectrum still picks its multiplet.
constexpr int32_t PickPixels = 5;
// The tool row ends at 4 + 25 = 29, so the content at 34 leaves a gap of 5 pixels. TableWidth
// stays fixed; FormResize recomputes the content height.
constexpr int32_t ToolTop = 4, ToolHeight = 25, ContentTop = 34, TableWidth = 360, ContentHeight = 250;

// Left is advanced past the new button and a gap of 2, so a row is built by passing the same
// variable on: Combine at 4 with width 64 puts Split at 70.
TSpeedButton* AddToolButton(TForm* Form, int32_t& Left, int32_t Width, const AnsiString& Caption,
                            const AnsiString& Hint) {
  auto* button = new TSpeedButton(Form);
  button->SetParent(Form);
  button->SetBounds(Left, ToolTop, Width, ToolHeight);
  button->SetCaption(Caption);
  button->SetHint(Hint);
  button->SetShowHint(true);
  Left += Width + 2;
  return button;
}

// The kind is set before the caption because setting a kind brings its own caption; an empty
// Caption keeps that one. No position is given here, since FormResize places these buttons.
TBitBtn* AddBitBtn(TForm* Form, TBitBtnKind Kind, const AnsiString& Caption) {
  auto* button = new TBitBtn(Form);
  button->SetParent(Form);
  button->SetKind(Kind);
  if (!Caption.empty()) button->SetCaption(Caption);
  button->SetWidth(100);
  button->SetHeight(25);
  return button;
}

TLabel* AddLabel(TForm* Form, int32_t Left, int32_t Top, const AnsiString& Caption) {
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetLeft(Left);
  label->SetTop(Top);
  label->SetCaption(Caption);
  return label;
}

// Surrounding blanks are ignored, so " 7.26 " gives 7.26. On text that is no number the result is
// false and Value keeps what it held.
bool ParseNumber(const AnsiString& Text, float& Value) {
  double number = 0;
  if (!TryStrToFloat(Trim(Text), number)) return false;
  Value = static_cast<float>(number);
  return true;
}

}  // namespace

// The cursor position stays undefined until the spectrum first reports one, which
// SpectrumMouseDown checks before it adds a peak. FormResize comes last because it moves controls
// that must all exist by then.
TFormEditMultiplets::TFormEditMultiplets(TComponent* AOwner)
    : TForm(AOwner), FLastX(UndefReal), FLastY(UndefReal) {
  SetCaption("Multiplets edition");
  SetPosition(poScreenCenter);
  SetClientWidth(760);
  SetClientHeight(560);
  Constraints().SetMinWidth(560);
  Constraints().SetMinHeight(420);

  int32_t left = 4;
  SpeedCombine = AddToolButton(this, left, 64, "Combine",
                               "Combine selected peaks or multiplets into a single multiplet");
  SpeedDelete = AddToolButton(this, left, 64, "Split", "Split multiplet or delete  peaks");
  SpeedAdd = AddToolButton(this, left, 64, "Add peak",
                           "Add losted peak to peaktable. Click again to return to multiplet processing");
  // A group index other than 0 makes the button stay down when clicked, and AllowAllUp lets a
  // second click release it. Down() therefore tells whether the editor is in its peak adding mode.
  SpeedAdd->SetGroupIndex(1);
  SpeedAdd->SetAllowAllUp(true);
  SpeedClearAssignment = AddToolButton(this, left, 64, "Clear", "Clear multiplet assignment");
  left += 8;
  SpeedUndo = AddToolButton(this, left, 52, "Undo", "Undo");
  SpeedRedo = AddToolButton(this, left, 52, "Redo", "Redo");
  left += 8;
  SpeedEditFrequency = AddToolButton(this, left, 72, "Frequency", "Edit observed frequency");
  for (TSpeedButton* b : {SpeedCombine, SpeedDelete, SpeedAdd, SpeedClearAssignment})
    b->OnClick = [this](TObject* Sender) { ToolButtonClick(Sender); };
  SpeedUndo->OnClick = [this](TObject* Sender) { SpeedUndoClick(Sender); };
  SpeedRedo->OnClick = [this](TObject* Sender) { SpeedRedoClick(Sender); };
  SpeedEditFrequency->OnClick = [this](TObject* Sender) { SpeedEditFrequencyClick(Sender); };
  LabelFrequencyCaption = AddLabel(this, left + 8, ToolTop + 5, "Observe frequency (MHz)");
  LabelObservedFrequency =
      AddLabel(this, LabelFrequencyCaption->Left() + LabelFrequencyCaption->Width() + 6, ToolTop + 5, "-");
  LabelObservedFrequency->Font()->SetColor(clBlue);

  HeaderMultiplets = new THeaderListbox(this);
  HeaderMultiplets->SetParent(this);
  HeaderMultiplets->SetBounds(4, ContentTop, TableWidth, ContentHeight);
  // The same delimiter must go to FillHeaderWithVisible, which writes the rows, and to
  // HeaderSectionClick, which cuts them apart again.
  HeaderMultiplets->SetDelimChar(MultipletDelimiter);
  for (auto [text, width] : {std::pair{"PPM", 70}, {"Intensity", 70}, {"Description", 1024}}) {
    THeaderSection* section = HeaderMultiplets->Sections()->Add();
    section->SetText(text);
    section->SetWidth(width);
  }
  HeaderMultiplets->SetMultiSelect(true);
  HeaderMultiplets->SetExtendedSelect(true);
  HeaderMultiplets->SetHint(
      "Use Ctrl and Shift to select multiply peaks. Click at header sections to change values");
  HeaderMultiplets->SetShowHint(true);
  HeaderMultiplets->OnClick = [this](TObject* Sender) { HeaderMultipletsClick(Sender); };
  HeaderMultiplets->HeaderControl()->OnSectionClick = [this](THeaderControl*, THeaderSection* Section) {
    HeaderSectionClick(Section->Index());
  };

  Structure = new TStructureWindow(this);
  Structure->SetParent(this);
  // Left 368 and width 388 end at 756, 4 pixels inside the client width of 760 set above.
  Structure->SetBounds(TableWidth + 8, ContentTop, 760 - TableWidth - 12, ContentHeight);
  Structure->SetEditEnable(false);
  Structure->SetShowHint(true);
  Structure->OnSelection = [this](TObject*, uint16_t, TShiftState, int32_t, int32_t, uint16_t Atom,
                                  uint16_t) { StructureSelection(Atom); };

  Spectrum = new TGlobalSpectrumWindow(this);
  Spectrum->SetParent(this);
  Spectrum->SetBounds(4, ContentTop + ContentHeight + 4, 640, 560 - ContentTop - ContentHeight - 8);
  Spectrum->SetCursor(crCross);
  // The shift axis falls from left to right, as is usual for NMR spectra.
  Spectrum->SetXScaleAscendent(false);
  Spectrum->SetMultiDrawType(sdColumn);
  Spectrum->SetShowPeakLabel(true);
  Spectrum->SetHint(AnsiString("Drag-scroll, Shift+Drag-Zoom") + ". Click at peak to select/deselect it");
  Spectrum->SetShowHint(true);
  Spectrum->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int32_t, int32_t) {
    SpectrumMouseDown(Button, Shift);
  };
  // The mouse handler receives no position in spectrum units, so the latest one is kept here for
  // it.
  Spectrum->OnCursorPositionChanged = [this](float X, float Y) {
    FLastX = X;
    FLastY = Y;
  };
  // Runs after the plot is painted, so the labels lie on top of it. Any change of the list or its
  // selection needs an Invalidate of the spectrum to show here.
  Spectrum->OnAfterPaint = [this](TCanvas* Canvas) {
    if (HasSpectrum())
      FMultipletList.DrawMultiplets(Canvas, Spectrum->SpectrumRect(), Spectrum->PictureXLeft(),
                                    Spectrum->PictureXRight());
  };

  LabelPeakCaption = AddLabel(this, 0, 0, "Peak field");
  ComboPeaksField = new TComboBox(this);
  ComboPeaksField->SetParent(this);
  ComboPeaksField->SetStyle(csDropDownList);
  ComboPeaksField->SetWidth(100);
  BitReadPeaks = AddBitBtn(this, bkCustom, "Read peaks");
  BitReadPeaks->OnClick = [this](TObject* Sender) { BitReadPeaksClick(Sender); };
  ShowPeakControls(false);
  BitOK = AddBitBtn(this, bkOK, "");
  // Marks the close as accepted, so that FormCloseQuery does not ask about losing changes.
  BitOK->OnClick = [this](TObject*) { FButtonPressed = true; };
  BitCancel = AddBitBtn(this, bkCancel, "");

  OnResize = [this](TObject*) { FormResize(); };
  OnCloseQuery = [this](TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
  FormResize();
}

// Defined here, where TSimpleMolecule is complete: the header only declares it, and the unique_ptr
// member needs the full type to delete its object.
TFormEditMultiplets::~TFormEditMultiplets() = default;

void TFormEditMultiplets::SetData(TMultipletList& AMultipletList, const TSimpleMolecule* AStructure,
                                  TFloatListar* AX, TFloatListar* AY) {
  FMultipletList.Assign(AMultipletList);
  if (AStructure) {
    FStructure = std::make_unique<TSimpleMolecule>();
    // The copy is held by the form, so the window's molecule does not depend on how long the
    // caller keeps AStructure.
    FStructure->MoleculeCopy(AStructure);
    Structure->ReadMolecule(FStructure.get());
  } else {
    Structure->Clear();
  }
  Structure->RescaleStructure();
  Spectrum->Clear();
  // These arrays count from 1, so a MaxIndex of 0 means there are no points. The window was
  // cleared just before, so without points, or when the spline is not built, HasSpectrum is false.
  if (AX && AY && AX->MaxIndex() > 0) {
    TSplineSpectrum spline(UndefReal);
    if (spline.ChangeGraphics(AX, AY, nullptr, nullptr, nullptr, 0)) Spectrum->AddSpectrum(&spline);
  }
  // Visibility must be settled before FormResize, which chooses between its two layouts by it.
  Spectrum->SetVisible(HasSpectrum());
  FormResize();
  RefreshList();
  UpdateButtons();
  const float frequency = FMultipletList.NMRFrequency();
  LabelObservedFrequency->SetCaption(IsUndefReal(frequency) ? AnsiString()
                                                            : FloatToStrF(frequency, ffFixed, 15, 2));
}

void TFormEditMultiplets::GetData(TMultipletList& AMultipletList) {
  AMultipletList.Assign(FMultipletList);
}

// Until this is called the peak controls stay hidden, as the constructor left them. The object of
// an entry carries a number, not a pointer to be followed; the entry whose number equals
// ASuggestedPeakField becomes the chosen one.
void TFormEditMultiplets::SetZarnCommunication(const TStrings& APeakList, TNotifyEvent AOnReadClick,
                                               int32_t ASuggestedPeakField) {
  ComboPeaksField->Items().Clear();
  for (int32_t i = 0; i < APeakList.Count(); ++i) {
    ComboPeaksField->Items().AddObject(APeakList.Strings(i), APeakList.Objects(i));
    if (ObjToInt(APeakList.Objects(i)) == ASuggestedPeakField) ComboPeaksField->SetItemIndex(i);
  }
  FOnReadClick = std::move(AOnReadClick);
  ShowPeakControls(true);
  FormResize();
}

void TFormEditMultiplets::ShowPeakControls(bool Value) {
  for (TControl* c : std::initializer_list<TControl*>{LabelPeakCaption, ComboPeaksField, BitReadPeaks})
    c->SetVisible(Value);
}

// Decides whether labels are painted, whether clicks on the plot count and whether Add peak is
// enabled.
bool TFormEditMultiplets::HasSpectrum() const {
  return Spectrum->MainSpectrumIndex() >= 0;
}

// Rows carry the multiplet's ID as their object. Row numbers may shift whenever the table is
// refilled, so anything that outlives a refill has to be kept as an ID.
int32_t TFormEditMultiplets::RowID(int32_t Row) {
  return static_cast<int32_t>(ObjToInt(HeaderMultiplets->Items().Objects(Row)));
}

// For use after the list or its selection changed. Called after a click in the table instead, it
// would overwrite the user's new selection with the old one; SelectListFromRows serves that case.
void TFormEditMultiplets::SelectRowsFromList() {
  TInt32List selected;
  FMultipletList.GetSelectedIDs(selected);
  for (int32_t i = 0; i < HeaderMultiplets->Items().Count(); ++i)
    HeaderMultiplets->SetSelected(i, selected.IndexOf(RowID(i)) >= 0);
}

void TFormEditMultiplets::SelectListFromRows() {
  TInt32List selected;
  for (int32_t i = 0; i < HeaderMultiplets->Items().Count(); ++i)
    if (HeaderMultiplets->Selected(i)) selected.Add(RowID(i));
  FMultipletList.SetSelectedIDs(&selected);
}

// Filling replaces the rows, so their selection has to be set again from the IDs the list holds.
void TFormEditMultiplets::RefreshList() {
  FMultipletList.FillHeaderWithVisible(HeaderMultiplets->Items(), MultipletDelimiter);
  SelectRowsFromList();
}

// Works from the table's selection, so the rows must be up to date before the call. Everything is
// enabled first because the peak adding mode may have disabled it; the conditions below then
// narrow that down.
void TFormEditMultiplets::UpdateButtons() {
  for (int32_t i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(true);
  const int32_t selected = HeaderMultiplets->SelCount();
  SpeedCombine->SetEnabled(selected > 1);
  SpeedClearAssignment->SetEnabled(selected > 0);
  SpeedDelete->SetEnabled(selected > 0);
  Structure->SetHighlightAtom(selected == 1);
  Structure->SetHint(selected == 1
                         ? "Click at atom on image to assign/remove assignment to the selected multiplet"
                         : "One has to select the only multiplet to make changes in its assignment!");
  // States are stored without gaps from slot 0, so an empty slot 0 means there is nothing to take
  // back.
  SpeedUndo->SetEnabled(FUndoList[0] != nullptr);
  SpeedRedo->SetEnabled(FRedoList[0] != nullptr);
  SpeedAdd->SetEnabled(HasSpectrum());
  // While Add peak is down, only that button and the spectrum remain usable, so the mode has to be
  // left before the list can be edited in another way.
  if (!SpeedAdd->Down()) return;
  for (int32_t i = 0; i < ControlCount(); ++i)
    if (Controls(i) != SpeedAdd && Controls(i) != Spectrum) Controls(i)->SetEnabled(false);
}

// With a ColorBack that is not negative, the colours themselves do the counting: after the reset,
// the first selected multiplet that holds an atom paints it yellow and a further one finds it
// coloured and paints it red. Atom 7 in two selected rows thus ends red, in one row yellow.
void TFormEditMultiplets::ShowAssignedAtoms() {
  TAtomArray& atoms = *Structure->Molecule()->FAtom;
  const TColor back = Structure->ColorBack();
  // An atom without a background colour of its own shows the window's.
  for (uint32_t a = 1; a <= atoms.NAtoms(); ++a) atoms.SetABColor(a, clDefaultColor);
  TListar assigned(0);
  for (int32_t row = 0; row < HeaderMultiplets->Items().Count(); ++row) {
    if (!HeaderMultiplets->Selected(row)) continue;
    FMultipletList.ReturnAssignment(RowID(row), assigned);
    for (uint32_t i = 1; i <= assigned.MaxIndex(); ++i) {
      const uint16_t a = assigned.GetData(i);
      // An assignment may name atoms the shown structure does not have; atoms count from 1, so 0
      // is skipped as well.
      if (a == 0 || a > atoms.NAtoms()) continue;
      const bool first = back >= 0 && atoms.ABColor(a) == clDefaultColor;
      atoms.SetABColor(a, static_cast<uint32_t>(first ? clYellow : clRed));
    }
  }
  Structure->Invalidate();
}

// The states move one slot back, starting from the end so that none is overwritten before it has
// moved; the one in the last slot is dropped. Pushing D onto A, B, C gives D, A, B, C.
void TFormEditMultiplets::PushState(TMultipletStates& States) {
  std::move_backward(States.begin(), States.end() - 1, States.end());
  States[0] = std::make_unique<TMultipletList>();
  States[0]->Assign(FMultipletList);
}

// Slot 0 must be filled, which both callers check first. The other states then move one slot
// forward: D, A, B becomes A, B.
void TFormEditMultiplets::PopState(TMultipletStates& States) {
  FMultipletList.Assign(*States[0]);
  std::move(States.begin() + 1, States.end(), States.begin());
  States.back().reset();
}

void TFormEditMultiplets::PushUndo() {
  PushState(FUndoList);
}

// Called with a new edit: the redo states followed from a list that the edit has now left behind.
// Redo itself pushes an undo state without coming here, so that several redos can follow one
// another.
void TFormEditMultiplets::ClearRedo() {
  for (auto& state : FRedoList) state.reset();
}

// The order matters: the rows and their selection come first, because UpdateButtons counts the
// selected rows and ShowAssignedAtoms reads them.
void TFormEditMultiplets::ShowChangedList() {
  RefreshList();
  UpdateButtons();
  ShowAssignedAtoms();
  Spectrum->Invalidate();
}

void TFormEditMultiplets::ToolButtonClick(TObject* Sender) {
  // The state is saved before any branch touches the list. This also happens when Add peak is
  // toggled; the clicks on the spectrum push nothing themselves, so the state saved as the button
  // goes down is the one from before the added peaks.
  PushUndo();
  ClearRedo();
  int32_t firstRow = -1;
  // The IDs are gathered before the change, since the rows are refilled after it. firstRow
  // remembers where the selection began and stays -1 when nothing was selected.
  TInt32List rows;
  for (int32_t i = 0; i < HeaderMultiplets->Items().Count(); ++i) {
    if (!HeaderMultiplets->Selected(i)) continue;
    if (firstRow < 0) firstRow = i;
    rows.Add(RowID(i));
  }
  if (Sender == SpeedAdd) {
    UpdateButtons();
    // The flag belongs to this form, so ticking the box silences the hint for as long as this
    // editor exists.
    if (SpeedAdd->Down() && !FDisplayPeakAddition)
      MessageDlgDoNotShowAgain(StrAddLostPeakHint, mtInformation, {mbOK}, FDisplayPeakAddition, mbHelp);
  } else if (Sender == SpeedClearAssignment) {
    for (int32_t i = 0; i < rows.Count(); ++i) FMultipletList.SetAssignment(rows.AsLongint(i), nullptr);
    FIsModified = true;
  } else if (Sender == SpeedDelete) {
    FMultipletList.SetSelectedIDs(nullptr);
    for (int32_t i = 0; i < rows.Count(); ++i) FMultipletList.DeleteMultiplet(rows.AsLongint(i));
    FIsModified = true;
  } else if (Sender == SpeedCombine) {
    TInt32List selected;
    FMultipletList.GetSelectedIDs(selected);
    FMultipletList.CombineMultiplets(selected);
    FIsModified = true;
    FMultipletList.SetSelectedIDs(nullptr);
  }
  ShowChangedList();
  // After a split or a combination, the row now at the place of the first selected one is
  // selected. If row 7 was the last of 8 and 7 rows remain, min(7, 6) gives row 6.
  if ((Sender == SpeedDelete || Sender == SpeedCombine) && firstRow >= 0) {
    const int32_t count = HeaderMultiplets->Items().Count();
    if (count == 0) return;
    const int32_t row = std::min(firstRow, count - 1);
    Application->ProcessMessages();
    HeaderMultiplets->SetSelected(row, true);
    HeaderMultiplets->SetItemIndex(row);
    // Leaves up to four rows visible above the selected one: row 6 puts row 2 on top, row 2 puts
    // row 0 there.
    if (row < count - 1) HeaderMultiplets->SetTopIndex(std::max(row - 4, 0));
    // The buttons, the spectrum and the atoms follow the row selected again, as after a click.
    HeaderMultipletsClick(this);
  }
}

void TFormEditMultiplets::SpeedUndoClick(TObject*) {
  if (!FUndoList[0]) return;
  // The current list goes onto the redo states before PopState overwrites it; the other way round
  // it would be lost.
  PushState(FRedoList);
  PopState(FUndoList);
  ShowChangedList();
}

// Redo takes back what the last Undo took back: the state it left goes onto the undo list again.
void TFormEditMultiplets::SpeedRedoClick(TObject*) {
  if (!FRedoList[0]) return;
  PushState(FUndoList);
  PopState(FRedoList);
  FIsModified = true;
  ShowChangedList();
}

void TFormEditMultiplets::HeaderSectionClick(int32_t Column) {
  if (HeaderMultiplets->SelCount() != 1) {
    MessageDlg(StrSelectSingleMultiplet, mtError, {mbOK});
    return;
  }
  // Exactly one row is selected at this point, so the search ends before the rows do.
  int32_t row = 0;
  while (!HeaderMultiplets->Selected(row)) ++row;
  const AnsiString text = HeaderMultiplets->Items().Strings(row);
  // Only the first two delimiters split the row. In "7.26|100|d" they stand at 4 and 8, so the
  // position is "7.26", the intensity the 3 characters from 5 on, and the description everything
  // from 9, including any later delimiter.
  const size_t first = text.find(MultipletDelimiter);
  const size_t second =
      first == AnsiString::npos ? AnsiString::npos : text.find(MultipletDelimiter, first + 1);
  AnsiString value;
  switch (Column) {
    case 0:
      value = text.substr(0, first);
      break;
    case 1:
      if (first != AnsiString::npos)
        value = text.substr(first + 1, second == AnsiString::npos ? second : second - first - 1);
      break;
    default:
      if (second != AnsiString::npos) value = text.substr(second + 1);
      break;
  }
  static const char* const captions[] = {"Multiplet position", "Multiplet Intensity",
                                         "Multiplet Description"};
  const int32_t kind = std::clamp(Column, 0, 2);
  if (!InputQuery(captions[kind], "New value", value)) return;
  float number = 0;
  // Position and intensity need a number, and other text ends the edit without a message. A
  // description is taken as typed, even when empty.
  if (kind < 2 && !ParseNumber(value, number)) return;
  // Saved only now, after the checks, so a cancelled or rejected input leaves no undo step and
  // keeps the redo states.
  PushUndo();
  ClearRedo();
  const int32_t id = RowID(row);
  if (kind == 0)
    FMultipletList.SetNewPosition(id, number);
  else if (kind == 1)
    FMultipletList.SetNewIntensity(id, number);
  else
    FMultipletList.SetNewDescription(id, value);
  RefreshList();
  UpdateButtons();
  FIsModified = true;
  Spectrum->Invalidate();
}

void TFormEditMultiplets::HeaderMultipletsClick(TObject*) {
  SelectListFromRows();
  Spectrum->Invalidate();
  UpdateButtons();
  ShowAssignedAtoms();
}

void TFormEditMultiplets::SpectrumMouseDown(TMouseButton Button, TShiftState Shift) {
  // Clicks with Shift or Ctrl are left to the window, whose hint offers Shift with dragging for
  // zoom.
  if (Button != mbLeft || Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || !HasSpectrum()) return;
  if (SpeedAdd->Down()) {
    if (IsUndefReal(FLastX)) return;
    // FindNearestPeak changes the coordinates it is given, so the cursor's own are kept apart.
    // They are the second try when AddPeak returns false for the peak that was found.
    const float cursorX = FLastX, cursorY = FLastY;
    float x = FLastX, y = FLastY;
    Spectrum->Spectrum(Spectrum->MainSpectrumIndex())->FindNearestPeak(x, y);
    if (!FMultipletList.AddPeak(x, y, nullptr)) FMultipletList.AddPeak(cursorX, cursorY, nullptr);
    FIsModified = true;
    ShowChangedList();
    return;
  }
  const int32_t id = FMultipletList.ChangeSelection(Spectrum->SpectrumRect(), Spectrum->PictureXLeft(),
                                                    Spectrum->PictureXRight(), FLastX, PickPixels);
  // An ID of 0 means that no label was near enough. Otherwise the click toggles the multiplet and
  // leaves the others selected: with 3 and 5 selected, a click on 5 leaves 3, while one on 8 gives
  // 3, 5 and 8.
  if (id != 0) {
    TInt32List selected;
    FMultipletList.GetSelectedIDs(selected);
    if (selected.IndexOf(id) >= 0)
      selected.Remove(id);
    else
      selected.Add(id);
    FMultipletList.SetSelectedIDs(&selected);
    // The rows must follow before UpdateButtons and ShowAssignedAtoms, which read the table's
    // selection and not the list's.
    SelectRowsFromList();
    Spectrum->Invalidate();
  }
  UpdateButtons();
  ShowAssignedAtoms();
}

// The atom colours serve as the working copy of the assignment: the clicked atom's colour is
// toggled, then the new assignment is read back from the colours. This relies on ShowAssignedAtoms
// having painted the one selected multiplet before.
void TFormEditMultiplets::StructureSelection(uint16_t SelectedAtom) {
  TAtomArray& atoms = *Structure->Molecule()->FAtom;
  if (SelectedAtom == 0 || SelectedAtom > atoms.NAtoms() || HeaderMultiplets->SelCount() != 1) return;
  atoms.SetABColor(SelectedAtom, atoms.ABColor(SelectedAtom) == clDefaultColor
                                     ? static_cast<uint32_t>(clYellow)
                                     : clDefaultColor);
  const bool every = Structure->ColorBack() < 0;
  TListar assigned(0);
  for (uint32_t a = 1; a <= atoms.NAtoms(); ++a) {
    if (!every && atoms.ABColor(a) == clDefaultColor) continue;
    const auto n = static_cast<uint16_t>(a);
    assigned.Append(&n, 1);
  }
  TInt32List selected;
  FMultipletList.GetSelectedIDs(selected);
  // The row count was checked in the table, while the ID comes from the list, so both selections
  // must be in step here.
  if (selected.Count() > 0) FMultipletList.SetAssignment(selected.AsLongint(0), &assigned);
  FIsModified = true;
  ShowAssignedAtoms();
}

void TFormEditMultiplets::SpeedEditFrequencyClick(TObject*) {
  const float current = FMultipletList.NMRFrequency();
  AnsiString value = IsUndefReal(current) ? AnsiString() : FloatToStrF(current, ffFixed, 15, 2);
  if (!InputQuery("Observed frequency (MHz)", "New value", value)) return;
  float frequency = UndefReal;
  // Blank input is valid and makes the frequency undefined again. Anything else must be a number
  // above 0: "abc", "0" and "-5" leave the list unchanged.
  if (!Trim(value).empty() && (!ParseNumber(value, frequency) || frequency <= 0)) return;
  FMultipletList.SetNMRFrequency(frequency);
  RefreshList();
  // The label shows the text as typed, so "400.1" stays so here, while the next input box offers
  // "400.10".
  LabelObservedFrequency->SetCaption(value);
  Spectrum->Invalidate();
  FIsModified = true;
}

void TFormEditMultiplets::BitReadPeaksClick(TObject*) {
  if (!FOnReadClick) return;
  // The question is asked only when there are rows to lose; an empty table goes straight to the
  // read handler.
  if (HeaderMultiplets->Items().Count() > 0 &&
      MessageDlg(Format(StrReplaceByPeakField, ComboPeaksField->Text()), mtWarning, mbYesNo) != mrYes)
    return;
  // The form passes itself as sender, through which the handler can reach MultipletList(). The
  // views are rebuilt after it returns.
  FOnReadClick(this);
  FIsModified = true;
  Spectrum->Invalidate();
  RefreshList();
}

// The question appears only when changes would be lost: not after OK and not for an unmodified
// list. In those cases CanClose keeps the value it came with.
void TFormEditMultiplets::FormCloseQuery(bool& CanClose) {
  if (FButtonPressed || ModalResult() == mrOk || !FIsModified) return;
  CanClose = MessageDlg(StrCancelMultipletChanges, mtWarning, mbYesNo) == mrYes;
}

// Positions derive from one another, starting at Cancel, so the order of the calls matters. Only
// the structure takes up extra width beside the table. The lower limits of 10 keep sizes positive
// in a very small window.
void TFormEditMultiplets::FormResize() {
  const int32_t width = ClientWidth(), height = ClientHeight();
  Structure->SetWidth(std::max(width - 4 - Structure->Left(), 10));
  // With a spectrum, the buttons form a column at its right. For 760 by 560 Cancel lies at 652,
  // 527 and OK at top 494; the spectrum gets 652 - 8 - 4 = 640 by 560 - 4 - 288 = 268, and the
  // column is 100 wide.
  if (Spectrum->Visible()) {
    BitCancel->SetLeft(width - 8 - BitCancel->Width());
    BitCancel->SetTop(height - 8 - BitCancel->Height());
    BitOK->SetLeft(BitCancel->Left());
    BitOK->SetTop(BitCancel->Top() - 8 - BitOK->Height());
    Spectrum->SetWidth(std::max(BitCancel->Left() - 8 - Spectrum->Left(), 10));
    Spectrum->SetHeight(std::max(height - 4 - Spectrum->Top(), 10));
    const int32_t column = width - 8 - BitCancel->Left();
    LabelPeakCaption->SetLeft(BitCancel->Left());
    LabelPeakCaption->SetTop(Spectrum->Top());
    ComboPeaksField->SetBounds(BitCancel->Left(), LabelPeakCaption->Top() + LabelPeakCaption->Height() + 2,
                               column, ComboPeaksField->Height());
    BitReadPeaks->SetBounds(BitCancel->Left(), ComboPeaksField->Top() + ComboPeaksField->Height() + 4, column,
                            BitReadPeaks->Height());
    const int32_t contentHeight = std::max(Spectrum->Top() - 4 - ContentTop, 10);
    HeaderMultiplets->SetHeight(contentHeight);
    Structure->SetHeight(contentHeight);
    return;
  }
  // Without a spectrum, the buttons and peak controls share the bottom row and the table and
  // structure grow down to it: for 760 by 560 Cancel lies at 656, 531, OK at 548, and the content
  // is 531 - 4 - 34 = 493 high.
  BitCancel->SetLeft(width - 4 - BitCancel->Width());
  BitCancel->SetTop(height - 4 - BitCancel->Height());
  BitOK->SetLeft(BitCancel->Left() - 8 - BitOK->Width());
  BitOK->SetTop(BitCancel->Top());
  LabelPeakCaption->SetLeft(4);
  LabelPeakCaption->SetTop(BitCancel->Top() + 3);
  ComboPeaksField->SetLeft(LabelPeakCaption->Left() + LabelPeakCaption->Width() + 4);
  ComboPeaksField->SetTop(BitCancel->Top());
  BitReadPeaks->SetLeft(ComboPeaksField->Left() + ComboPeaksField->Width() + 8);
  BitReadPeaks->SetTop(BitCancel->Top());
  const int32_t contentHeight = std::max(BitCancel->Top() - 4 - ContentTop, 10);
  HeaderMultiplets->SetHeight(contentHeight);
  Structure->SetHeight(contentHeight);
}
