// The print form designer: the window and its controls, drawing, selecting, assigning, moving and
// deleting field boxes, the page settings with their preview, and writing the design into the form.
#include "printing/ui/printformdesigner.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/story.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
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

int32_t SnapToGrid(int32_t v) {
  return static_cast<int32_t>(std::nearbyint(v / double{TPrintForm::GridStep})) * TPrintForm::GridStep;
}

}  // namespace

// Descr is dereferenced at once and kept as a pointer, so it must be valid and outlive the window.
// Its items are moved to the origin even if the user later cancels. A null DBContent ends
// construction with EFormContent before any control is built.
TPrintForm::TPrintForm(TComponent* AOwner, const TFullDBContent* DBContent, TPrintFormDescription* Descr,
                       TCheckNameExist CheckNameExist)
    : TForm(AOwner), FDBContent(DBContent), FDescr(Descr), FCheckNameExist(std::move(CheckNameExist)) {
  // 1.
  FDescr->MoveItemsToOrigin();
  if (!FDBContent) throw EFormContent(GetResString(4394));
  SetCaption("Print form editing");
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetClientWidth(840);
  SetClientHeight(436);
  BuildControls();
  // Collects the page setting controls, so it has to follow BuildControls, which creates them, and
  // precede FillFromDescription, which shows values through it.
  FPage = PageSettingControlsOf(*this);
  FillFromDescription();
  // 4.
  ReadPaperSize();
  (Printer()->Orientation() == poLandscape ? RadioLandscape : RadioPortrait)->SetChecked(true);
  // The smallest window still shows the whole left panel and about 150 pixels of the drawing
  // surface beside it. The height limit below likewise keeps the button row in view.
  Constraints().SetMinWidth(PanelLeft->Left() + PanelLeft->Width() + 2 * GetSystemMetrics(SM_CXDLGFRAME) +
                            150);
  Constraints().SetMinHeight(BitOK->Top() + BitOK->Height() + 2 * GetSystemMetrics(SM_CYDLGFRAME) +
                             GetSystemMetrics(SM_CYCAPTION) + 10);
  OnCloseQuery = [this](TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
  // 5.
  FIsModified = false;
  StoryAdd(this, Format(GetResString(25082), Caption()));
}

// Creates the controls and connects their events, but loads no data. The handlers use FBoxes,
// FUses and FPage when they run, and FUses and FPage are set only after this method returns.
void TPrintForm::BuildControls() {
  PanelLeft = new TPanel(this);
  PanelLeft->SetParent(this);
  PanelLeft->SetWidth(404);
  PanelLeft->SetAlign(alLeft);
  PanelLeft->SetBevelOuter(bvNone);

  EditFormName = Place(new TEdit(this), PanelLeft, 4, 18, 192, 22);
  AddLabel(this, PanelLeft, 4, 2, "&Form name", EditFormName);
  EditFormName->OnChange = [this](TObject*) { Modified(); };
  ComboControls = Place(new TComboBox(this), PanelLeft, 4, 60, 192, 22);
  ComboControls->SetStyle(csDropDownList);
  AddLabel(this, PanelLeft, 4, 44, "Find &control", ComboControls);
  // Entry k of this list stands for FBoxes[k]. AddBox appends to both, and both places that remove
  // a box delete the same index from each, so the index can be used directly. The range check
  // covers -1, when nothing is chosen.
  ComboControls->OnChange = [this](TObject*) {
    const int32_t i = ComboControls->ItemIndex();
    if (i >= 0 && i < static_cast<int32_t>(FBoxes.size())) SelectBox(FBoxes[static_cast<size_t>(i)]);
  };
  PaintExample = Place(new TPaintBox(this), PanelLeft, 4, 88, 192, 170);
  PaintExample->SetHint("Gray regions will be used for printing data");
  PaintExample->SetShowHint(true);
  PaintExample->OnPaint = [this](TObject*) { PaintExamplePaint(); };

  BuildPageSettings();
  BuildSelection();

  auto button = [this](TBitBtnKind kind, int32_t X) {
    auto* b = Place(new TBitBtn(this), PanelLeft, X, 402, 62, 27);
    b->SetKind(kind);
    return b;
  };
  BitOK = button(bkOK, 204);
  BitCancel = button(bkCancel, 270);
  BitHelp = button(bkHelp, 336);
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel->OnClick = [this](TObject* Sender) { BitCancelClick(Sender); };

  ScrollForm = new TScrollBox(this);
  ScrollForm->SetParent(this);
  ScrollForm->SetAlign(alClient);
  ScrollForm->SetColor(clWhite);
  PaintBox1 = Place(new TPaintBox(this), ScrollForm, 0, 0, 1024, 1024);
  PaintBox1->SetHint("Blue line shows the relative space on the page");
  PaintBox1->SetShowHint(true);
  PaintBox1->OnPaint = [this](TObject*) { PaintBox1Paint(); };
  PaintBox1->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    PaintBox1MouseDown(S, B, Sh, X, Y);
  };
  PaintBox1->OnMouseMove = [this](TObject* S, TShiftState Sh, int32_t X, int32_t Y) {
    PaintBox1MouseMove(S, Sh, X, Y);
  };
  PaintBox1->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    PaintBox1MouseUp(S, B, Sh, X, Y);
  };

  StretchHandle1 = new TStretchHandle(this);
  StretchHandle1->SetParent(ScrollForm);
  StretchHandle1->SetVisible(false);
  StretchHandle1->OnDragNotify = [this](TObject*, TRect r) {
    // A drag that ends reports an empty frame.
    if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) return;
    ShowBoxPlace(r.Left + 2, r.Top + 2, r.Right - 5, r.Bottom - 5);
  };
  // FTestMove is set by ShowBoxPlace when a drag really changed the shown numbers. A plain click
  // on the handle therefore ends here without repainting the preview and the surface.
  StretchHandle1->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    if (!FTestMove) return;
    FTestMove = false;
    PaintExample->Invalidate();
    PaintBox1->Invalidate();
  };
  StretchHandle1->OnDblClick = [this](TObject* Sender) { BitOptionsClick(Sender); };
  StretchHandle1->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_DELETE) DeleteSelectedBox();
  };

  // The timer starts disabled. PageSettingChanged switches it on, and the next paint of the
  // drawing surface switches it off again.
  Timer1 = new TTimer(this);
  Timer1->SetInterval(500);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](TObject*) { Timer1Timer(); };
}

void TPrintForm::BuildPageSettings() {
  GroupMultiple = Place(new TGroupBox(this), PanelLeft, 4, 262, 192, 62);
  GroupMultiple->SetCaption("Multiple pages");
  SpinNColumns = AddSpin(this, GroupMultiple, 8, 16, "&nCols", 1, 10, 1, 0);
  SpinNRows = AddSpin(this, GroupMultiple, 100, 16, "n&Rows", 1, 20, 1, 0);

  GroupOrder = Place(new TGroupBox(this), PanelLeft, 4, 328, 192, 40);
  GroupOrder->SetCaption("Print order");
  RadioRow = Place(new TRadioButton(this), GroupOrder, 8, 18, 84, 17);
  RadioRow->SetCaption("Rows");
  RadioRow->SetHint("Left to right");
  RadioColumn = Place(new TRadioButton(this), GroupOrder, 100, 18, 84, 17);
  RadioColumn->SetCaption("Columns");
  RadioColumn->SetHint("Top to bottom");

  PanelOrientation = Place(new TPanel(this), PanelLeft, 4, 372, 192, 26);
  PanelOrientation->SetBevelOuter(bvNone);
  RadioPortrait = Place(new TRadioButton(this), PanelOrientation, 8, 4, 84, 17);
  RadioPortrait->SetCaption("Portrait(&1)");
  RadioLandscape = Place(new TRadioButton(this), PanelOrientation, 100, 4, 92, 17);
  RadioLandscape->SetCaption("Landscape(&2)");

  GroupMargins = Place(new TGroupBox(this), PanelLeft, 204, 2, 196, 146);
  GroupMargins->SetCaption("Margins (inches)");
  SpinMarginLeft = AddSpin(this, GroupMargins, 8, 16, "Left", 0, 2, 0.01, 2);
  SpinMarginTop = AddSpin(this, GroupMargins, 100, 16, "Top", 0, 2, 0.01, 2);
  SpinMarginRight = AddSpin(this, GroupMargins, 8, 58, "Right", 0, 2, 0.01, 2);
  SpinMarginBottom = AddSpin(this, GroupMargins, 100, 58, "Bottom", 0, 2, 0.01, 2);
  SpinHDistance = AddSpin(this, GroupMargins, 8, 100, "H di&st.", 0, 0.1, 0.001, 3);
  SpinVDistance = AddSpin(this, GroupMargins, 100, 100, "&V dist.", 0, 0.1, 0.001, 3);

  auto check = [this](int32_t X, int32_t Y, const char* caption) {
    auto* c = Place(new TCheckBox(this), PanelLeft, X, Y, 96, 17);
    c->SetCaption(caption);
    return c;
  };
  CheckHasHeader = check(204, 152, "Has he&ader");
  CheckHasBorder = check(304, 152, "Has &border");
  CheckPageNumbers = check(204, 172, "Pg n&umbers");
  CheckDateTime = check(304, 172, "&Date/Time");

  // The spin edits go through the delayed repaint, since a held arrow button can change them many
  // times in a row. The check boxes below change once per click and repaint without delay.
  for (TRxSpinEdit* s : {SpinNColumns, SpinNRows, SpinMarginLeft, SpinMarginTop, SpinMarginRight,
                         SpinMarginBottom, SpinHDistance, SpinVDistance})
    s->OnChange = [this](TObject*) { PageSettingChanged(); };
  for (TCheckBox* c : {CheckHasHeader, CheckPageNumbers, CheckDateTime})
    c->OnClick = [this](TObject*) { HeaderCheckClick(); };
  CheckHasBorder->OnClick = [this](TObject*) {
    PaintExample->Invalidate();
    Modified();
  };
  for (TRadioButton* r : {RadioRow, RadioColumn}) r->OnClick = [this](TObject*) { Modified(); };
  // The printer's orientation is the program's; the form's own flag stays as it is.
  for (TRadioButton* r : {RadioPortrait, RadioLandscape})
    r->OnClick = [this, r](TObject*) {
      // Only the button that ends up checked acts, so a click event from the one being cleared
      // cannot set the orientation back. The paper size is read again after the switch because
      // both drawings scale by it. Modified is not called, as nothing in the form changed.
      if (!r->Checked()) return;
      Printer()->SetOrientation(r == RadioLandscape ? poLandscape : poPortrait);
      ReadPaperSize();
      PaintExample->Invalidate();
      PaintBox1->Invalidate();
    };
}

void TPrintForm::BuildSelection() {
  GroupSelected = Place(new TGroupBox(this), PanelLeft, 204, 194, 196, 202);
  GroupSelected->SetCaption("Selected control");
  LabelType = AddLabel(this, GroupSelected, 8, 18, "");
  ComboFields = Place(new TComboBox(this), GroupSelected, 8, 38, 180, 22);
  ComboFields->SetStyle(csDropDownList);
  ComboFields->SetDropDownCount(16);
  ComboFields->OnChange = [this](TObject* Sender) { ComboFieldsChange(Sender); };
  auto edit = [this](int32_t X, int32_t Y, const char* caption) {
    auto* e = Place(new TEdit(this), GroupSelected, X, Y + 14, 80, 22);
    AddLabel(this, GroupSelected, X, Y, caption, e);
    // The typed number is applied when the edit loses the focus, not at each key, so a half-typed
    // value does not resize the box.
    e->OnExit = [this, e](TObject*) { EditPlaceExit(e); };
    return e;
  };
  EditLeft = edit(8, 68, "Left");
  EditTop = edit(100, 68, "Top");
  EditWidth = edit(8, 108, "Width");
  EditHeight = edit(100, 108, "Height");
  BitOptions = Place(new TBitBtn(this), GroupSelected, 8, 160, 100, 27);
  BitOptions->SetCaption("S&tyle...");
  BitOptions->OnClick = [this](TObject* Sender) { BitOptionsClick(Sender); };
}

// Loads the design in a fixed order: the field list first, because naming a box and counting its
// field both go through FUses, then the page settings, then one box per item. The selection
// controls start disabled since no box is selected yet.
void TPrintForm::FillFromDescription() {
  // 2.
  FUses = std::make_unique<TFieldUses>(ComboFields, FDBContent);
  for (TControl* c : {static_cast<TControl*>(ComboFields), static_cast<TControl*>(EditLeft),
                      static_cast<TControl*>(EditTop), static_cast<TControl*>(EditWidth),
                      static_cast<TControl*>(EditHeight), static_cast<TControl*>(BitOptions)})
    c->SetEnabled(false);
  // 3.
  EditFormName->SetText(FDescr->FormName);
  FPage.Show(*FDescr);
  SpinVDistance->SetValue(FDescr->VDistance);
  for (uint32_t i = 1; i <= FDescr->DataCount(); ++i) {
    const TSinglePrintForm rec = FDescr->GetData(i);
    const int32_t entry = FUses->EntryOfField(rec.FFieldID);
    AnsiString caption = "???";
    if (entry >= 0) {
      caption = FUses->Name(entry);
      FUses->AddUse(entry, 1);
    }
    AddBox(rec, caption);
  }
  // Setting the spin values above can run PageSettingChanged, which starts the timer. The window
  // is about to be painted anyway, so the pending repaint is dropped.
  Timer1->SetEnabled(false);
}

// Creates the visible box for one item and registers it in FBoxes and in the control list
// together. The form is its owner, while FBoxes holds plain pointers, so code that deletes a box
// must take it out of FBoxes first. The use count of the field is left to the caller.
TPrintDataGroupBox* TPrintForm::AddBox(const TSinglePrintForm& Rec, const AnsiString& Caption) {
  auto* box = new TPrintDataGroupBox(this);
  box->FormRec = Rec;
  box->SetParent(ScrollForm);
  box->SetBounds(Rec.X, Rec.Y, Rec.W, Rec.H);
  box->SetCaption(Caption);
  // The box stands out from the dotted surface, its caption in blue.
  box->SetColor(clBtnFace);
  box->Widget()->setAutoFillBackground(true);
  QPalette palette = box->Widget()->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  box->Widget()->setPalette(palette);
  box->OnMouseDown = [this, box](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { SelectBox(box); };
  box->OnDblClick = [this](TObject* Sender) { BitOptionsClick(Sender); };
  FBoxes.push_back(box);
  // Deleting a box does not lower this counter, so numbers are not handed out twice: after boxes 1
  // to 3, deleting 2 and drawing another gives 4.
  ++FControlCount;
  ComboControls->Items().Add(GetResString(4352) + IntToStr(FControlCount) + "-" + Caption);
  return box;
}

// The selection has no field of its own: the selected box is whatever the stretch handle is
// attached to. The result is null when nothing is attached, and callers have to check for that.
TPrintDataGroupBox* TPrintForm::SelectedBox() const {
  return dynamic_cast<TPrintDataGroupBox*>(StretchHandle1->Child());
}

// Turns the two drag points into a rectangle with ordered edges, whichever way the mouse went. A
// drag from (80, 40) to (16, 104) gives left 16, top 40, right 80 and bottom 104.
TRect TPrintForm::RubberBand() const {
  return Rect(std::min(DragStartPoint.X, DragFinalPoint.X), std::min(DragStartPoint.Y, DragFinalPoint.Y),
              std::max(DragStartPoint.X, DragFinalPoint.X), std::max(DragStartPoint.Y, DragFinalPoint.Y));
}

// Both points start at the same grid position, so the rubber band is empty until the mouse moves.
// A left press while a drag is already running is ignored and keeps the first start point.
void TPrintForm::PaintBox1MouseDown(TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  if (Button != mbLeft || Dragging) return;
  Dragging = true;
  DragStartPoint = DragFinalPoint = Point(SnapToGrid(X), SnapToGrid(Y));
}

void TPrintForm::PaintBox1MouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  if (!Dragging) return;
  const TPoint p = Point(SnapToGrid(X), SnapToGrid(Y));
  // Mouse moves within the same grid position change nothing, so they cause no repaint and do not
  // mark the form as modified.
  if (p.X == DragFinalPoint.X && p.Y == DragFinalPoint.Y) return;
  DragFinalPoint = p;
  // The rubber band is drawn by the next paint of the surface.
  PaintBox1->Invalidate();
  const TRect r = RubberBand();
  EditLeft->SetText(IntToStr(r.Left));
  EditTop->SetText(IntToStr(r.Top));
  EditWidth->SetText(IntToStr(r.Width()));
  EditHeight->SetText(IntToStr(r.Height()));
  Modified();
}

// Ends the drag and turns the rubber band into a new box, which gets a field by itself if one is
// still free. Dragging is cleared first, so the repaint requested here no longer draws the band.
void TPrintForm::PaintBox1MouseUp(TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
  if (Button != mbLeft || !Dragging) return;
  Dragging = false;
  TRect r = RubberBand();
  // A click without a drag or a very small one still gives a usable box. It grows to the right and
  // down from the upper left corner, even when the mouse was dragged the other way.
  if (r.Width() < MinBoxSize) r.Right = r.Left + MinBoxSize;
  if (r.Height() < MinBoxSize) r.Bottom = r.Top + MinBoxSize;
  PaintBox1->Invalidate();

  TSinglePrintForm rec;
  TPrintFormDescription::ZeroSingleForm(rec);
  rec.FFieldID = UndefInteger;
  rec.X = r.Left;
  rec.Y = r.Top;
  rec.W = r.Width();
  rec.H = r.Height();
  AnsiString caption = "???";
  int32_t entry = FUses->FirstUnusedField();
  if (entry < 0 && FUses->Uses(FUses->NumerationEntry()) == 0) entry = FUses->NumerationEntry();
  if (entry >= 0) {
    caption = FUses->Name(entry);
    rec.FFieldID = FUses->FieldID(entry);
    FUses->AddUse(entry, 1);
  }
  TPrintDataGroupBox* box = AddBox(rec, caption);
  ComboControls->SetItemIndex(ComboControls->Items().Count() - 1);
  PaintExample->Invalidate();
  SelectBox(box);
  Modified();
  StoryAdd(this, Format(GetResString(4391), EditFormName->Text(), caption));
  if (entry < 0) {
    // The user has to choose the field: the pointer goes onto the list, which opens.
    Mouse->SetCursorPos(ComboFields->ClientToScreen(Point(10, 10)));
    ComboFields->SetFocus();
    ComboFields->SetDroppedDown(true);
  }
}

// Moves the handle to the box and brings all selection controls into line with it. Attach has to
// come before ShowFieldType, which finds the box through the handle. A null box leaves the current
// selection as it is.
void TPrintForm::SelectBox(TPrintDataGroupBox* Box) {
  if (!Box) return;
  StoryAdd(this, Format(GetResString(4393), Box->Caption()));
  Box->BringToFront();
  StretchHandle1->Attach(Box);
  const int32_t entry = FUses->EntryOfField(Box->FormRec.FFieldID);
  ComboFields->SetItemIndex((Box->FormRec.FFieldID == UndefInteger) ? -1 : entry);
  ShowFieldType();
  // The numbers come from the control's present bounds and not from FormRec, whose X, Y, W and H
  // are not updated when the box is moved or resized.
  EditLeft->SetText(IntToStr(Box->Left()));
  EditTop->SetText(IntToStr(Box->Top()));
  EditWidth->SetText(IntToStr(Box->Width()));
  EditHeight->SetText(IntToStr(Box->Height()));
  const auto it = std::find(FBoxes.begin(), FBoxes.end(), Box);
  if (it != FBoxes.end()) ComboControls->SetItemIndex(static_cast<int32_t>(it - FBoxes.begin()));
}

// Shows the type of the selected box's field and enables the controls that make sense for it.
// There are three cases: a database field shows its type name, an entry without a field object is
// the record numbering and shows a fixed text, and anything else shows nothing.
void TPrintForm::ShowFieldType() {
  TPrintDataGroupBox* box = SelectedBox();
  AnsiString type;
  bool assigned = false;
  if (box && !(box->FormRec.FFieldID == UndefInteger)) {
    const int32_t entry = FUses->EntryOfField(box->FormRec.FFieldID);
    if (const TSingleBase* f = FUses->Field(entry)) {
      type = f->FieldInfo().Name;
      assigned = true;
    } else if (entry >= 0) {
      type = GetResString(4398);
      assigned = true;
    }
  }
  LabelType->SetCaption(type);
  BitOptions->SetEnabled(assigned && box);
  for (TControl* c : {static_cast<TControl*>(ComboFields), static_cast<TControl*>(EditLeft),
                      static_cast<TControl*>(EditTop), static_cast<TControl*>(EditWidth),
                      static_cast<TControl*>(EditHeight)})
    c->SetEnabled(box != nullptr);
}

void TPrintForm::ComboFieldsChange(TObject*) {
  TPrintDataGroupBox* box = SelectedBox();
  if (!box) return;
  // The old field has to be released before FFieldID is overwritten, because the release looks up
  // the entry by that number.
  ReleaseBoxField(box);
  const int32_t i = ComboFields->ItemIndex();
  AnsiString caption = "???";
  if (i < 0) {
    box->FormRec.FFieldID = UndefInteger;
  } else {
    box->FormRec.FFieldID = FUses->FieldID(i);
    caption = FUses->Name(i);
  }
  FUses->AddUse(i, 1);
  box->SetCaption(caption);
  Modified();
  const auto it = std::find(FBoxes.begin(), FBoxes.end(), box);
  if (it != FBoxes.end()) {
    const auto k = static_cast<int32_t>(it - FBoxes.begin());
    AnsiString entry = ComboControls->Items().Strings(k);
    const size_t dash = entry.find('-');
    ComboControls->Items().SetStrings(
        k, entry.substr(0, dash == AnsiString::npos ? entry.size() : dash) + "-" + caption);
    ComboControls->SetItemIndex(k);
  }
  ShowFieldType();
  PaintExample->Invalidate();
  PaintBox1->Invalidate();
}

// Takes back one use of the box's field, which makes the field available again to
// FirstUnusedField. The record itself is not changed, so a caller that keeps the box must set a
// new field number. A box without a field has nothing to give back.
void TPrintForm::ReleaseBoxField(TPrintDataGroupBox* Box) {
  if (!(Box->FormRec.FFieldID == UndefInteger)) FUses->AddUse(FUses->EntryOfField(Box->FormRec.FFieldID), -1);
}

// Shows the place reported during a drag in the four edits; the box itself is not touched here.
// Texts that already match are not set again, and if all four match, neither the modified flag nor
// FTestMove is set.
void TPrintForm::ShowBoxPlace(int32_t L, int32_t T, int32_t W, int32_t H) {
  const std::pair<TEdit*, int32_t> shown[] = {{EditLeft, L}, {EditTop, T}, {EditWidth, W}, {EditHeight, H}};
  bool changed = false;
  for (const auto& [edit, value] : shown)
    if (edit->Text() != IntToStr(value)) {
      edit->SetText(IntToStr(value));
      changed = true;
    }
  if (!changed) return;
  Modified();
  FTestMove = true;
}

// Applies one typed number to the selected box and leaves the other three as they are. For a box
// at (40, 16) of 80 by 48, typing 120 as the width gives (40, 16) with 120 by 48. Text that is not
// a whole number is ignored and stays in the edit.
void TPrintForm::EditPlaceExit(TEdit* Edit) {
  TPrintDataGroupBox* box = SelectedBox();
  int32_t v = 0;
  if (!box || !TryStrToInt(Trim(Edit->Text()), v)) return;
  TRect r = box->BoundsRect();
  const int32_t w = r.Width(), h = r.Height();
  if (Edit == EditLeft) r = Bounds(v, r.Top, w, h);
  if (Edit == EditTop) r = Bounds(r.Left, v, w, h);
  if (Edit == EditWidth) r = Bounds(r.Left, r.Top, v, h);
  if (Edit == EditHeight) r = Bounds(r.Left, r.Top, w, v);
  // Leaving an edit without a change must not mark the form as modified, so the new rectangle is
  // compared with the old one first.
  if (r.Left == box->Left() && r.Top == box->Top() && r.Width() == w && r.Height() == h) return;
  // The handle is taken off while the bounds change and attached again afterwards, so that it
  // takes its frame from the new bounds.
  StretchHandle1->Detach();
  box->SetBoundsRect(r);
  StretchHandle1->Attach(box);
  PaintExample->Invalidate();
  PaintBox1->Invalidate();
  Modified();
}

void TPrintForm::DeleteSelectedBox() {
  TPrintDataGroupBox* box = SelectedBox();
  if (!box || MessageDlg(GetResString(4351), mtConfirmation, mbYesNo) != mrYes) return;
  TPrintDataGroupBox* next = nullptr;
  // The last of the remaining boxes becomes the next selection. It stays null when the deleted box
  // was the only one.
  for (TPrintDataGroupBox* b : FBoxes)
    if (b != box) next = b;
  ReleaseBoxField(box);
  // The position is looked up once, before either list changes, because it serves for both the
  // control list and FBoxes.
  const auto k = static_cast<int32_t>(std::find(FBoxes.begin(), FBoxes.end(), box) - FBoxes.begin());
  ComboControls->Items().Delete(k);
  FBoxes.erase(FBoxes.begin() + k);
  if (next) {
    // Selecting the next box, or detaching in the other branch, takes the handle off the old box.
    // This must happen before the delete below, or the handle would still point to a destroyed
    // control.
    SelectBox(next);
  } else {
    StretchHandle1->Detach();
    StretchHandle1->SetVisible(false);
    ComboControls->SetItemIndex(-1);
    ComboFields->SetItemIndex(-1);
    for (TEdit* e : {EditLeft, EditTop, EditWidth, EditHeight}) e->SetText("");
    ShowFieldType();
    SetActiveControl(nullptr);
  }
  StoryAdd(this, Format(GetResString(4392), EditFormName->Text(), box->Caption()));
  delete box;
  Modified();
  PaintExample->Invalidate();
  PaintBox1->Invalidate();
}

// Opens the style dialog for the selected box and takes over its record on OK. A box without a
// known field gets an error message instead, since the options depend on the kind of field.
void TPrintForm::BitOptionsClick(TObject*) {
  TPrintDataGroupBox* box = SelectedBox();
  const int32_t entry =
      box && !(box->FormRec.FFieldID == UndefInteger) ? FUses->EntryOfField(box->FormRec.FFieldID) : -1;
  if (!box || box->Caption() == "???" || entry < 0) {
    StoryAdd(this, GetResString(4390));
    MessageDlg(GetResString(4390), mtError, {mbOK});
    return;
  }
  // The box's place on the page comes from a scratch copy of the design, so that the boxes
  // without a field stay where they are.
  TPrintFormDescription scratch;
  scratch.AssignTo(*FDescr);
  bool named = true;
  // A name that is already taken is reported, but the dialog still opens. The scratch copy then
  // keeps the stored design instead of the boxes as they stand now.
  if (FCheckNameExist && FCheckNameExist(EditFormName->Text())) {
    MessageDlg(Format("Form with name %s already exists!", EditFormName->Text()), mtError, {mbOK});
    named = false;
  }
  if (named) FillDescription(scratch);
  // The edges stay undefined if no item in the scratch copy has the place of this box, which can
  // happen when the name was taken and the box is new or was moved.
  float L = UndefReal, T = UndefReal, R = UndefReal, B = UndefReal;
  for (uint32_t i = 1; i <= scratch.DataCount(); ++i) {
    const TSinglePrintForm item = scratch.GetData(i);
    // The item is found by its place because its number does not match the index in FBoxes:
    // FillDescription skips boxes without a field and writes the others in reverse.
    if (item.X == box->Left() && item.Y == box->Top() && item.W == box->Width() && item.H == box->Height()) {
      scratch.CalculatePictureRect(L, T, R, B, 0, 1, 1, static_cast<int32_t>(i));
      break;
    }
  }
  const TSingleBase* field = FUses->Field(entry);
  {
    TFormPrintControl dialog(this, box->FormRec, field, false, L, T, R, B);
    if (dialog.ShowModal() == mrOk) {
      // The whole record is replaced, including the old X, Y, W and H. This does not move the box,
      // as the place is read from the control when the design is written.
      box->FormRec = dialog.PrintForm();
      Modified();
    }
  }
  // The handle ends the press that opened the dialog.
  StretchHandle1->MouseUp(mbLeft, {}, 10, 10);
}

bool TPrintForm::NeedsHeader() const {
  return FPage.NeedsHeader();
}

// The small preview is repainted at once, the larger surface only after the settings have been
// left alone for a while. Each change sets the tick count back to 0 and so puts that repaint off
// again.
void TPrintForm::PageSettingChanged() {
  PaintExample->Invalidate();
  FTimerCount = 0;
  Timer1->SetEnabled(true);
  Modified();
}

void TPrintForm::HeaderCheckClick() {
  // FHasHeader holds what the preview showed at its last paint. If the answer is still the same,
  // for example because another check box already calls for the header, both drawings stay valid.
  if (NeedsHeader() != FHasHeader) {
    PaintExample->Invalidate();
    PaintBox1->Invalidate();
  }
  Modified();
}

void TPrintForm::Timer1Timer() {
  // The surface is repainted at the second 500 ms tick after the last change. The test is for
  // exactly 2, so later ticks do not ask again, and the paint itself resets the count and stops
  // the timer.
  if (++FTimerCount == 2) PaintBox1->Invalidate();
}

void TPrintForm::ReadPaperSize() {
  ReadPrinterPaperSize(FPaperSizeX, FPaperSizeY);
}

// Writes the controls into D as a complete design without changing the window. It serves the final
// result, the style dialog and the preview alike. The items are collected in a separate form, so D
// is still intact when its own flags are read near the end.
void TPrintForm::FillDescription(TPrintFormDescription& D) const {
  TPrintFormDescription form;
  // The boxes are taken from the last to the first, so the most recently added one with a field
  // becomes item 1.
  for (auto it = FBoxes.rbegin(); it != FBoxes.rend(); ++it) {
    const TPrintDataGroupBox* box = *it;
    if ((box->FormRec.FFieldID == UndefInteger) || box->FormRec.FFieldID < 0) continue;
    TSinglePrintForm rec = box->FormRec;
    // The place comes from the control, which the handle and the edits move, and the remaining
    // options come from the stored record.
    rec.X = box->Left();
    rec.Y = box->Top();
    rec.W = box->Width();
    rec.H = box->Height();
    form.SetData(form.DataCount() + 1, rec);
  }
  form.FormName = EditFormName->Text();
  FPage.Apply(form);
  form.VDistance = static_cast<float>(SpinValue(SpinVDistance));
  // What the designer does not edit stays.
  form.FIsPortrait = D.FIsPortrait;
  form.IsTable = D.IsTable;
  // The object on the left receives the contents of the argument, so this replaces all of D.
  D.AssignTo(form);
}

// Checks the name and writes the design into the description the window was opened with. With
// FromOK false, an empty name is accepted and nothing is added to the story for the button. On
// false the description and the boxes are unchanged, so the user can correct the name and try
// again.
bool TPrintForm::ApplyToDescription(bool FromOK) {
  const AnsiString name = EditFormName->Text();
  // 1.
  if (FCheckNameExist && FCheckNameExist(name)) {
    MessageDlg(Format("Form with name %s already exists!", name), mtError, {mbOK});
    return false;
  }
  // 2.
  if (FromOK && Trim(name).empty()) {
    StoryAdd(this, GetResString(4380));
    MessageDlg(GetResString(4380), mtError, {mbOK});
    return false;
  }
  // 3. Boxes that never got a field go.
  for (size_t k = FBoxes.size(); k-- > 0;) {
    TPrintDataGroupBox* box = FBoxes[k];
    if (!(box->FormRec.FFieldID == UndefInteger) && box->FormRec.FFieldID >= 0) continue;
    // The handle must let go of the box before it is deleted, since SelectedBox reads the
    // selection from it.
    if (StretchHandle1->Child() == box) StretchHandle1->Detach();
    ComboControls->Items().Delete(static_cast<int32_t>(k));
    FBoxes.erase(FBoxes.begin() + static_cast<std::ptrdiff_t>(k));
    delete box;
  }
  FillDescription(*FDescr);
  // 4.
  if (FromOK) StoryAdd(this, Format(GetResString(25083), BitOK->Caption()));
  return true;
}

void TPrintForm::BitOKClick(TObject*) {
  // Setting the result to mrNone keeps the window open when the name was refused.
  if (!ApplyToDescription(true)) SetModalResult(mrNone);
}

void TPrintForm::BitCancelClick(TObject*) {
  if (!FDiscard.CancelClick(this, FIsModified, BitCancel->Caption())) SetModalResult(mrNone);
}

void TPrintForm::FormCloseQuery(bool& CanClose) {
  FDiscard.CloseQuery(this, FIsModified, CanClose);
}

// ---------------------------------------------------------------------------------------------
// Painting

TRect TPrintForm::PreviewPrintArea(int32_t Column, int32_t Row) const {
  // Finds the area, in preview pixels, that the items cover in one cell of the page. The design is
  // built again from the controls at each call, so unsaved moves show up. Without assigned boxes,
  // without a paper size or with an undefined item place the result is empty, and the caller draws
  // nothing for that cell.
  TPrintFormDescription scratch;
  FillDescription(scratch);
  if (scratch.DataCount() == 0 || FPaperSizeX <= 0 || FPaperSizeY <= 0) return TRect{};
  // This has to be the same scale as in PaintExamplePaint, or the gray areas would not lie inside
  // the blue cells.
  const double q = std::min((PaintExample->ClientWidth() - 3) / double{FPaperSizeX},
                            (PaintExample->ClientHeight() - 3) / double{FPaperSizeY});
  // The bounding box of all items in the cell, as the page places them.
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
  for (uint32_t i = 1; i <= scratch.DataCount(); ++i) {
    float L, T, R, B;
    scratch.CalculatePictureRect(L, T, R, B, 0, Row, Column, static_cast<int32_t>(i));
    if (IsUndefReal(L)) return TRect{};
    l = std::min<double>(l, L);
    t = std::min<double>(t, T);
    r = std::max<double>(r, R);
    b = std::max<double>(b, B);
  }
  return Rect(static_cast<int32_t>(Round(l * q)), static_cast<int32_t>(Round(t * q)),
              static_cast<int32_t>(Round(r * q)), static_cast<int32_t>(Round(b * q)));
}

// Draws the page in miniature from the current control values: sheet and shadow, header band,
// border, gray print areas and blue cells. Until a paper size is known it draws nothing.
void TPrintForm::PaintExamplePaint() {
  TCanvas* c = PaintExample->Canvas();
  if (FPaperSizeX <= 0 || FPaperSizeY <= 0) return;
  // The smaller of the two scales lets the whole sheet fit, and 3 pixels stay free for the shadow.
  // With 8.5 by 11 inches in an area of 192 by 170 pixels, the scales are 22.2 and 15.2, so the
  // sheet becomes 129 by 167 pixels.
  const double q = std::min((PaintExample->ClientWidth() - 3) / double{FPaperSizeX},
                            (PaintExample->ClientHeight() - 3) / double{FPaperSizeY});
  const auto px = [q](double inches) { return static_cast<int32_t>(Round(inches * q)); };
  const int32_t pw = px(FPaperSizeX), ph = px(FPaperSizeY);
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(1);
  c->Brush()->SetColor(clWhite);
  c->Rectangle(0, 0, pw, ph);
  for (int32_t k = 1; k <= 3; ++k) {
    c->MoveTo(pw - 1 + k, k);
    c->LineTo(pw - 1 + k, ph - 1 + k);
    c->MoveTo(k, ph - 1 + k);
    c->LineTo(pw + k, ph - 1 + k);
  }
  const double left = SpinValue(SpinMarginLeft), top = SpinValue(SpinMarginTop);
  const double right = FPaperSizeX - SpinValue(SpinMarginRight);
  const double bottom = FPaperSizeY - SpinValue(SpinMarginBottom);
  // Remembered for HeaderCheckClick, which compares against it to see whether a repaint is needed.
  FHasHeader = NeedsHeader();
  double cellsTop = top;
  if (FHasHeader) {
    c->Brush()->SetColor(clSilver);
    c->Pen()->SetColor(clSilver);
    // The gray band is a quarter inch high, but the cells start half an inch below the margin.
    // PaintBox1Paint subtracts the same half inch, so the two values have to be changed together.
    c->Rectangle(px(left), px(top), px(right), px(top + 0.25));
    cellsTop += 0.5;
  }
  if (CheckHasBorder->Checked()) {
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(clBlack);
    c->Rectangle(px(left) - 1, 0, px(right) + 1, px(bottom) + 1);
    c->Brush()->SetStyle(bsSolid);
  }
  const int32_t nc = static_cast<int32_t>(Round(SpinValue(SpinNColumns)));
  const int32_t nr = static_cast<int32_t>(Round(SpinValue(SpinNRows)));
  const double hd = SpinValue(SpinHDistance), vd = SpinValue(SpinVDistance);
  // There is one more gap than there are cells, as the outer edges have a gap too. With 7.5 inches
  // between the margins, 2 columns and a distance of 0.1, a cell is (7.5 - 0.3) / 2 = 3.6 inches
  // wide. From a left margin of 0.5 the second one starts at 0.5 + 0.2 + 3.6 = 4.3.
  const double cw = (right - left - (nc + 1) * hd) / nc, ch = (bottom - cellsTop - (nr + 1) * vd) / nr;
  c->Brush()->SetColor(clSilver);
  c->Pen()->SetColor(clSilver);
  for (int32_t col = 1; col <= nc; ++col)
    for (int32_t row = 1; row <= nr; ++row) {
      const TRect area = PreviewPrintArea(col, row);
      if (area.Width() > 0 && area.Height() > 0) c->Rectangle(area.Left, area.Top, area.Right, area.Bottom);
    }
  // The outlines are drawn in a second pass with a clear brush, so that no gray area covers the
  // blue lines of a cell and no cell fills over the gray.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlue);
  for (int32_t col = 1; col <= nc; ++col)
    for (int32_t row = 1; row <= nr; ++row) {
      const double x = left + col * hd + (col - 1) * cw, y = cellsTop + row * vd + (row - 1) * ch;
      c->Rectangle(px(x), px(y), px(x + cw), px(y + ch));
    }
  c->Brush()->SetStyle(bsSolid);
}

// Draws the background of the design surface: the blue page proportion, the grid dots and the
// rubber band of a running drag. The field boxes are controls of their own and are not drawn here.
void TPrintForm::PaintBox1Paint() {
  TCanvas* c = PaintBox1->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(PaintBox1->ClientRect());
  // How much of a page cell the assigned boxes fill.
  int64_t minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
  for (const TPrintDataGroupBox* box : FBoxes) {
    if (box->Caption() == "???") continue;
    minX = std::min<int64_t>(minX, box->Left());
    maxX = std::max<int64_t>(maxX, int64_t{box->Left()} + box->Width());
    minY = std::min<int64_t>(minY, box->Top());
    maxY = std::max<int64_t>(maxY, int64_t{box->Top()} + box->Height());
  }
  const bool inRange = std::abs(minX) < 300000 && std::abs(maxX) < 300000 && std::abs(minY) < 300000 &&
                       std::abs(maxY) < 300000;
  if (inRange && maxX > minX && maxY > minY && FPaperSizeX > 0 && FPaperSizeY > 0) {
    const int32_t nc = static_cast<int32_t>(Round(SpinValue(SpinNColumns)));
    const int32_t nr = static_cast<int32_t>(Round(SpinValue(SpinNRows)));
    const double topEdge = SpinValue(SpinMarginTop) + (NeedsHeader() ? 0.5 : 0);
    const double cw = (FPaperSizeX - SpinValue(SpinMarginRight) - SpinValue(SpinMarginLeft) -
                       (nc + 1) * SpinValue(SpinHDistance)) /
                      nc;
    const double ch =
        (FPaperSizeY - topEdge - SpinValue(SpinMarginBottom) - (nr + 1) * SpinValue(SpinVDistance)) / nr;
    // The frame starts at the upper left corner of the boxes and is widened or heightened until it
    // has the proportions of a page cell. For boxes of 200 by 100 pixels and a cell of 3.6 by 4.5
    // inches, sx is 0.018 and sy 0.045, so the height becomes 100 * 0.045 / 0.018 = 250. The frame
    // of 200 by 250 then matches the cell.
    const auto bw = static_cast<double>(maxX - minX), bh = static_cast<double>(maxY - minY);
    const double sx = cw / bw, sy = ch / bh;
    double w = bw, h = bh;
    if (sx >= sy)
      w = bw * sx / sy;
    else
      h = bh * sy / sx;
    c->Pen()->SetColor(clBlue);
    c->Pen()->SetWidth(2);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(static_cast<int32_t>(minX), static_cast<int32_t>(minY),
                 static_cast<int32_t>(minX + Round(w)), static_cast<int32_t>(minY + Round(h)));
    c->Brush()->SetStyle(bsSolid);
    c->Pen()->SetWidth(1);
  }
  // The dots are the positions SnapToGrid rounds to. They come after the frame, so they remain
  // visible on its line.
  for (int32_t y = 0; y < PaintBox1->Height(); y += GridStep)
    for (int32_t x = 0; x < PaintBox1->Width(); x += GridStep) c->SetPixels(x, y, clBlack);
  if (Dragging) {
    const TRect r = RubberBand();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    c->Brush()->SetStyle(bsSolid);
  }
  // Any paint of the surface already shows the current settings, so a repaint still waiting on the
  // timer is no longer needed.
  FTimerCount = 0;
  Timer1->SetEnabled(false);
}
