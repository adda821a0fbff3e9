// The view-form editor: its window, the pages, drawing, selecting, binding, moving and deleting
// elements, and the form written back on OK.
#include "forms/ui/formedit.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/story.h"
#include "core/undef.h"
#include "engine/formeditors.h"
#include "forms/ui/msgdlgcheck.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/shape.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "printing/ui/dialogcontrols.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Halves go to the even multiple.
int32_t SnapToGrid(int32_t v) {
  // The division is done in double so that the rounding sees the fraction. With a step of 8, 12 is
  // 1.5 steps and goes to 16, while 20 is 2.5 steps and goes to 16 too.
  return static_cast<int32_t>(std::nearbyint(v / double{TFormCreate::GridStep})) * TFormCreate::GridStep;
}

void ShowDrawingHint(TControl* Control) {
  Control->SetHint(GetResString(4363));
  Control->SetShowHint(true);
}

class TElementShape : public TShape {
 public:
  using TShape::TShape;
};

}  // namespace

void TGridGraphicControl::Paint() {
  // The background is painted first; OnPaint then draws the rubber band on top of it.
  Canvas()->Brush()->SetColor(clBtnFace);
  Canvas()->FillRect(ClientRect());
  if (OnPaint) OnPaint(this);
}

// The shape fills the box and so receives the mouse in its place. Its handlers pass each event on
// with the box as sender, and look up the box's own handler at that moment, so handlers assigned
// after construction work as well.
TDataGroupBox::TDataGroupBox(TComponent* AOwner) : TGroupBox(AOwner) {
  auto* shape = new TElementShape(this);
  shape->SetParent(this);
  shape->SetAlign(alClient);
  shape->Brush()->SetColor(clBlue);
  shape->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    // A press moves the focus to the surface the box lies on, if that can take it.
    if (auto* surface = dynamic_cast<TWinControl*>(Parent()); surface && surface->CanFocus())
      surface->SetFocus();
    if (OnMouseDown) OnMouseDown(this, B, S, X, Y);
  };
  shape->OnMouseMove = [this](TObject*, TShiftState S, int32_t X, int32_t Y) {
    if (OnMouseMove) OnMouseMove(this, S, X, Y);
  };
  shape->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
    if (OnMouseUp) OnMouseUp(this, B, S, X, Y);
  };
  shape->OnDblClick = [this](TObject*) {
    if (OnDblClick) OnDblClick(this);
  };
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  Widget()->setPalette(palette);
  // Stands until a field or a static control is bound; an element whose field is unknown keeps it.
  SetCaption("???");
}

// Builds the controls, then fills the field list, the pages and the elements in that order, since
// elements need both their page's surface and the row of their field. Without a description the
// editor works on its own empty one.
TFormCreate::TFormCreate(TComponent* AOwner, TFullDBContent* DBContent, TFormDescription* Descr)
    : TForm(AOwner), FDBContent(DBContent), FDescr(Descr ? Descr : &FOwnDescr) {
  // 1.
  SetCaption("Form editing");
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetClientWidth(860);
  SetClientHeight(690);
  // Stays set for the life of the editor; the destructor clears it.
  FormEditorActive = true;
  BuildControls();
  // 2.-4.
  for (int32_t i = 0; i < FDBContent->Count(); ++i) {
    const TSingleBase* f = FDBContent->GetItem(i);
    if (!f) continue;
    // A field is offered when it has no parent or when its parent has an ArraySize of 0. Children
    // of an array field, and fields whose parent is not found, are left out.
    bool offered = f->ParentID == 0;
    for (int32_t j = 0; !offered && j < FDBContent->Count(); ++j) {
      const TSingleBase* parent = FDBContent->GetItem(j);
      offered = parent && parent->ThisID == f->ParentID && parent->ArraySize == 0;
    }
    if (!offered) continue;
    // The combo row, FListAdded and FUses run in parallel: row r shows the field at content index
    // FListAdded[r], used by FUses[r] elements. Empty content slots are skipped, so a row is not
    // the content index.
    ComboFields->Items().Add(f->FieldName);
    FListAdded.push_back(i);
    FUses.push_back(0);
  }
  ListSpectrumFields();
  // The static kinds follow directly after the field rows, so a row from FieldRowCount() on means
  // a static control. Adding fields after this point would break that.
  for (const TStaticControlKind& kind : StaticControlKinds) ComboFields->Items().Add(kind.Name);
  // 5.
  ComboFields->SetEnabled(FDescr->DataCount() > 0);
  for (TControl* c : std::initializer_list<TControl*>{EditLeft, EditTop, EditWidth, EditHeight, ComboRealStyle,
                                                      BitProperties, CheckScroll})
    c->SetEnabled(false);
  CheckDisplayAsMemo->SetVisible(false);
  LabelSpectrumName->SetVisible(false);
  ComboSpectrumField->SetVisible(false);
  GroupPicture->SetVisible(false);
  // 6.
  EditFormName->SetText(FDescr->FormName());
  // A form without pages gets a first one by the same route as the New page button.
  if (FDescr->PageCount() == 0)
    BitNewPageClick(nullptr);
  else
    for (int32_t i = 0; i < FDescr->PageCount(); ++i) NewPage(FDescr->GetPageName(static_cast<uint32_t>(i)));
  // 7. An element on a page the form does not have goes to the first page.
  for (uint32_t k = 1; k <= FDescr->DataCount(); ++k) {
    const TSingleForm rec = FDescr->GetData(k);
    const int32_t page =
        rec.FPageNumber >= 0 && rec.FPageNumber < PageControl1->PageCount() ? rec.FPageNumber : 0;
    TGridGraphicControl* surface = Surface(page);
    ShowDrawingHint(surface);
    TDataGroupBox* e = NewElement(surface, Bounds(rec.X, rec.Y, rec.W, rec.H));
    e->FPropertyString = rec.FPropertyString;
    e->FRealStyle = rec.FRealStyle;
    e->FPictureStyle = rec.FPictureStyle;
    e->FPictureID = rec.FPictureID;
    e->FFitPage = rec.FFitPage;
    e->FHasRuler = rec.FHasRuler;
    e->FIsDescendent = rec.FIsDescendent;
    e->FFieldID = rec.FFieldID;
    if (const int32_t row = RowOfField(rec.FFieldID); row >= 0) {
      e->SetCaption(FieldOfRow(row)->FieldName);
      AddUse(row, 1);
    } else if (rec.FFieldID < 0 && !StaticControlKindName(rec.FFieldID).empty()) {
      e->SetCaption(GetResString(4361) + " " + StaticControlKindName(rec.FFieldID));
    }
    // Comes after the caption is set, because the list entry contains it.
    ListElement(e);
  }
  // 8.
  if (FDescr->DataCount() > 0) {
    PageControl1->SetActivePageIndex(0);
    EditPageName->SetText(PageControl1->Pages(0)->Caption());
  }
  // 10.
  BitDeletePage->SetEnabled(PageControl1->PageCount() > 0);
  EditPageName->SetEnabled(PageControl1->PageCount() > 0);
  OnCloseQuery = [this](TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
  // Cleared at the end, since filling the controls may already have set it, as BitNewPageClick
  // does for a form without pages.
  FIsModified = false;
  StoryAdd(this, Format(GetResString(25082), Caption()));
}

TFormCreate::~TFormCreate() {
  FormEditorActive = false;
}

void TFormCreate::BuildControls() {
  auto* panel = new TPanel(this);
  panel->SetParent(this);
  panel->SetWidth(228);
  panel->SetAlign(alLeft);
  panel->SetBevelOuter(bvNone);

  EditFormName = Place(new TEdit(this), panel, 8, 20, 212, 22);
  AddLabel(this, panel, 8, 4, "&Form name", EditFormName);
  EditFormName->OnChange = [this](TObject*) { FIsModified = true; };
  EditPageName = Place(new TEdit(this), panel, 8, 62, 212, 22);
  AddLabel(this, panel, 8, 46, "&Page name", EditPageName);
  // The tab's caption follows the typing with each key released.
  EditPageName->OnKeyUp = [this](TObject*, uint16_t&, TShiftState) {
    if (TTabSheet* page = PageControl1->ActivePage()) page->SetCaption(EditPageName->Text());
    FIsModified = true;
  };
  BitNewPage = Place(new TBitBtn(this), panel, 8, 90, 102, 25);
  BitNewPage->SetCaption("&New page");
  BitNewPage->OnClick = [this](TObject* Sender) { BitNewPageClick(Sender); };
  BitDeletePage = Place(new TBitBtn(this), panel, 118, 90, 102, 25);
  BitDeletePage->SetCaption("&Delete page");
  BitDeletePage->OnClick = [this](TObject* Sender) { BitDeletePageClick(Sender); };

  ComboControls = Place(new TComboBox(this), panel, 8, 140, 212, 22);
  ComboControls->SetStyle(csDropDownList);
  AddLabel(this, panel, 8, 124, "Find &control", ComboControls);
  ComboControls->OnChange = [this](TObject* Sender) { ComboControlsChange(Sender); };

  auto* group = Place(new TGroupBox(this), panel, 8, 172, 212, 254);
  group->SetCaption("Selected control");
  LabelType = AddLabel(this, group, 8, 18, "");
  ComboFields = Place(new TComboBox(this), group, 8, 36, 196, 22);
  ComboFields->SetStyle(csDropDownList);
  ComboFields->SetDropDownCount(16);
  ComboFields->OnChange = [this](TObject* Sender) { ComboFieldsChange(Sender); };
  // Places a label at Y with its box 14 pixels below. The four boxes share one handler, which is
  // told by e which of them changed.
  auto edit = [this, group](int32_t X, int32_t Y, const char* caption) {
    auto* e = Place(new TEdit(this), group, X, Y + 14, 90, 22);
    AddLabel(this, group, X, Y, caption, e);
    e->OnChange = [this, e](TObject*) { EditPlaceChange(e); };
    return e;
  };
  EditLeft = edit(8, 106, "Left");
  EditTop = edit(114, 106, "Top");
  EditWidth = edit(8, 148, "Width");
  EditHeight = edit(114, 148, "Height");

  StretchHandle1 = new TStretchHandle(this);
  // The settings start 6 pixels under the group, at 172 + 254 + 6 = 432, and their returned bottom
  // edge places OK and Cancel.
  const int32_t settingsBottom = BuildSettingsControls(group, panel, group->Top() + group->Height() + 6);
  BitOK = Place(new TBitBtn(this), panel, 8, settingsBottom + 12, 102, 27);
  BitOK->SetKind(bkOK);
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel = Place(new TBitBtn(this), panel, 118, settingsBottom + 12, 102, 27);
  BitCancel->SetKind(bkCancel);
  BitCancel->OnClick = [this](TObject* Sender) { BitCancelClick(Sender); };

  PageControl1 = new TPageControl(this);
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  // Runs before the page changes, so a name altered without a key release, for instance pasted
  // with the mouse, still reaches the page it was meant for.
  PageControl1->OnChanging = [this](TObject*, bool&) {
    if (EditPageName->Modified())
      if (TTabSheet* page = PageControl1->ActivePage()) page->SetCaption(EditPageName->Text());
  };
  PageControl1->OnChange = [this](TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    EditPageName->SetText(page ? page->Caption() : AnsiString());
  };

  StretchHandle1->SetVisible(false);
  // The handle moves and sizes in the same steps to which SnapToGrid rounds the drawing.
  StretchHandle1->SetGridX(GridStep);
  StretchHandle1->SetGridY(GridStep);
  StretchHandle1->SetSnapToGrid(true);
  StretchHandle1->OnDragNotify = [this](TObject*, TRect r) { StretchHandle1DragNotify(r); };
  // Delete acts here, on the handle, so it needs the focus; ComboControlsChange puts it there.
  StretchHandle1->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_DELETE && StretchHandle1->Attached()) DeleteSelectedElement();
  };
}

// Nests sheet, scroll box and drawing surface. Surface() finds the drawing surface as the first
// child of the first child, so nothing may be placed in the sheet or the scroll box before them.
// The surface keeps a fixed size and the box scrolls over it. The new page becomes the active one.
TTabSheet* TFormCreate::NewPage(const AnsiString& Caption) {
  auto* sheet = new TTabSheet(this);
  sheet->SetPageControl(PageControl1);
  sheet->SetCaption(Caption);
  ShowDrawingHint(sheet);
  auto* scroll = new TScrollBox(this);
  scroll->SetParent(sheet);
  scroll->SetAlign(alClient);
  auto* surface = new TGridGraphicControl(this);
  surface->SetParent(scroll);
  surface->SetBounds(0, 0, 1024, 768);
  ShowDrawingHint(surface);
  surface->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    SurfaceMouseDown(S, B, Sh, X, Y);
  };
  surface->OnMouseMove = [this](TObject* S, TShiftState Sh, int32_t X, int32_t Y) {
    SurfaceMouseMove(S, Sh, X, Y);
  };
  surface->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int32_t X, int32_t Y) {
    SurfaceMouseUp(S, B, Sh, X, Y);
  };
  surface->OnPaint = [this, surface](TObject*) { PaintSurface(surface); };
  BitDeletePage->SetEnabled(true);
  EditPageName->SetEnabled(true);
  PageControl1->SetActivePage(sheet);
  EditPageName->SetText(Caption);
  return sheet;
}

void TFormCreate::BitNewPageClick(TObject*) {
  // Deleting a page does not lower this count, so the number in the name goes on rising with each
  // new page.
  ++FPageCount;
  FIsModified = true;
  NewPage(GetResString(4353) + IntToStr(FPageCount));
}

void TFormCreate::BitDeletePageClick(TObject*) {
  TTabSheet* page = PageControl1->ActivePage();
  if (!page || MessageDlg(GetResString(4362), mtConfirmation, mbYesNo) == mrNo) return;
  // The handle lets go first, as its element may be one of those about to go with the page.
  StretchHandle1->Detach();
  StretchHandle1->SetVisible(false);
  // Each element is taken out of the lists while it still exists: its field number is needed for
  // the use count, and FListed would otherwise keep pointers to deleted elements.
  for (TDataGroupBox* e : Elements(PageControl1->ActivePageIndex())) ReleaseElement(e);
  delete page;
  FIsModified = true;
  // With the last page gone there is nothing to name or delete, so both controls are disabled
  // until NewPage enables them again.
  if (PageControl1->PageCount() == 0) {
    EditPageName->SetText("");
    EditPageName->SetEnabled(false);
    BitDeletePage->SetEnabled(false);
  } else if (!PageControl1->ActivePage()) {
    PageControl1->SetActivePageIndex(0);
    EditPageName->SetText(PageControl1->Pages(0)->Caption());
  }
}

// Null for a page number out of range or a sheet without the nesting NewPage builds.
TGridGraphicControl* TFormCreate::Surface(int32_t Page) const {
  if (Page < 0 || Page >= PageControl1->PageCount()) return nullptr;
  TTabSheet* sheet = PageControl1->Pages(Page);
  if (sheet->ControlCount() == 0) return nullptr;
  auto* scroll = dynamic_cast<TWinControl*>(sheet->Controls(0));
  if (!scroll || scroll->ControlCount() == 0) return nullptr;
  return dynamic_cast<TGridGraphicControl*>(scroll->Controls(0));
}

// The list is a copy, so callers may delete elements while they go through it, as BitOKClick does.
std::vector<TDataGroupBox*> TFormCreate::Elements(int32_t Page) const {
  std::vector<TDataGroupBox*> list;
  if (TGridGraphicControl* s = Surface(Page))
    for (int32_t i = 0; i < s->ControlCount(); ++i)
      if (auto* e = dynamic_cast<TDataGroupBox*>(s->Controls(i))) list.push_back(e);
  return list;
}

// The selection is not stored separately: it is whatever the stretch handle holds, and null when
// it is detached.
TDataGroupBox* TFormCreate::SelectedElement() const {
  return dynamic_cast<TDataGroupBox*>(StretchHandle1->Child());
}

// Orders the corners, so a drag may go in any direction: from (80, 40) to (16, 96) the band is
// left 16, top 40, right 80, bottom 96.
TRect TFormCreate::RubberBand() const {
  return Rect(std::min(DragStartPoint.X, DragFinalPoint.X), std::min(DragStartPoint.Y, DragFinalPoint.Y),
              std::max(DragStartPoint.X, DragFinalPoint.X), std::max(DragStartPoint.Y, DragFinalPoint.Y));
}

// Gives -1 for 0, which is an element without a field, for the negative codes of static controls,
// and for a field that is not offered.
int32_t TFormCreate::RowOfField(int32_t FieldID) const {
  if (FieldID <= 0) return -1;
  for (size_t row = 0; row < FListAdded.size(); ++row)
    if (FDBContent->GetItem(FListAdded[row])->ThisID == FieldID) return static_cast<int32_t>(row);
  return -1;
}

// Null for -1 and for the rows of static controls; callers use this to tell a field from the rest.
const TSingleBase* TFormCreate::FieldOfRow(int32_t Row) const {
  if (Row < 0 || Row >= FieldRowCount()) return nullptr;
  return FDBContent->GetItem(FListAdded[static_cast<size_t>(Row)]);
}

// A row of -1 is ignored, so callers can pass RowOfField's result for any element without testing
// it. The count stops at 0.
void TFormCreate::AddUse(int32_t Row, int32_t Delta) {
  if (Row < 0 || Row >= FieldRowCount()) return;
  int32_t& uses = FUses[static_cast<size_t>(Row)];
  uses = std::max(0, uses + Delta);
  const int32_t selected = ComboFields->ItemIndex();
  // A star marks a field in use. Replacing the entry may disturb the combo's selection, so that is
  // saved before and set again after.
  ComboFields->Items().SetStrings(Row, (uses > 0 ? "*" : "") + FieldOfRow(Row)->FieldName);
  ComboFields->SetItemIndex(selected);
}

// Makes a bare element that selects itself when pressed. Field, caption and settings are the
// caller's task, as is entering it with ListElement.
TDataGroupBox* TFormCreate::NewElement(TGridGraphicControl* Surface, const TRect& R) {
  auto* e = new TDataGroupBox(this);
  e->SetParent(Surface);
  e->SetBoundsRect(R);
  e->OnMouseDown = [this, e](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { SelectElement(e); };
  return e;
}

// Appends to the combo and to FListed together, so that position k means the same element in both.
// The running number is not lowered by deletions, which keeps entries distinct.
void TFormCreate::ListElement(TDataGroupBox* Element) {
  ++FControlCount;
  ComboControls->Items().Add(GetResString(4352) + IntToStr(FControlCount) + "-" + Element->Caption());
  FListed.push_back(Element);
}

void TFormCreate::RenameListed(TDataGroupBox* Element) {
  const auto it = std::find(FListed.begin(), FListed.end(), Element);
  if (it == FListed.end()) return;
  const auto k = static_cast<int32_t>(it - FListed.begin());
  const AnsiString entry = ComboControls->Items().Strings(k);
  // The part before the first dash, with the running number, stays; what follows is replaced by
  // the present caption. An entry without a dash is kept whole and extended.
  const size_t dash = entry.find('-');
  ComboControls->Items().SetStrings(
      k, entry.substr(0, dash == AnsiString::npos ? entry.size() : dash) + "-" + Element->Caption());
  ComboControls->SetItemIndex(k);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TFormCreate::SurfaceMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
  // A second press during a drag is ignored, so the surface and the start point stay those of the
  // first.
  if (Button != mbLeft || Dragging) return;
  Dragging = true;
  FDragSurface = dynamic_cast<TGridGraphicControl*>(Sender);
  // Both corners start at the same point, so a click without movement leaves an empty band, which
  // the release discards.
  DragStartPoint = DragFinalPoint = Point(SnapToGrid(X), SnapToGrid(Y));
}

void TFormCreate::SurfaceMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  if (!Dragging) return;
  const TPoint p = Point(SnapToGrid(X), SnapToGrid(Y));
  // Movement within the same grid step changes nothing and causes no repaint.
  if (p.X == DragFinalPoint.X && p.Y == DragFinalPoint.Y) return;
  FIsModified = true;
  DragFinalPoint = p;
  // The rubber band is drawn by the next paint of the surface.
  if (FDragSurface) FDragSurface->Invalidate();
  const TRect r = RubberBand();
  ShowPlace(r.Left, r.Top, r.Width(), r.Height());
}

void TFormCreate::SurfaceMouseUp(TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
  if (Button != mbLeft || !Dragging) return;
  Dragging = false;
  // The drag is ended before the repaint, so PaintSurface finds none and the band disappears. The
  // corner points are kept, and the element takes its place from them.
  TGridGraphicControl* surface = FDragSurface;
  FDragSurface = nullptr;
  if (surface) surface->Invalidate();
  const TRect band = RubberBand();
  // A band whose width and height add up to 9 or less counts as a click and makes no element.
  if (!surface || band.Width() + band.Height() <= 9) return;
  TRect r = band;
  // A box that is too small grows to the right and downwards; its top left corner stays where it
  // was drawn.
  if (r.Width() < MinBoxSize) r.Right = r.Left + MinBoxSize;
  if (r.Height() < MinBoxSize) r.Bottom = r.Top + MinBoxSize;
  // 4.
  FIsModified = true;
  TDataGroupBox* e = NewElement(surface, r);
  e->OnDblClick = [this](TObject*) { FTimerProperties->SetEnabled(true); };
  ComboFields->SetItemIndex(-1);
  // 5. The first field no element shows yet.
  int32_t row = 0;
  while (row < FieldRowCount() && FUses[static_cast<size_t>(row)] > 0) ++row;
  if (row < FieldRowCount()) Bind(e, row);
  // 6.
  ListElement(e);
  ComboControls->SetItemIndex(ComboControls->Items().Count() - 1);
  // 7.
  SelectElement(e);
  StoryAdd(this, Format(GetResString(4391), FDescr->FormName(), e->Caption()));
  // 8. The user has to choose the field: the pointer goes onto the list, which opens.
  if (e->FFieldID == 0) {
    ComboFields->SetEnabled(true);
    Mouse->SetCursorPos(ComboFields->ClientToScreen(Point(10, 10)));
    ComboFields->SetFocus();
    ComboFields->SetDroppedDown(true);
  }
}

// Row must be a field row, as the field is used without a test. The use of a field shown before is
// not taken back here; ComboFieldsChange does that first.
void TFormCreate::Bind(TDataGroupBox* Element, int32_t Row) {
  const TSingleBase* f = FieldOfRow(Row);
  AddUse(Row, 1);
  Element->SetCaption(f->FieldName);
  Element->FRealStyle = f->FieldType == ftv::NMRMultiplets ? -1 : 2;
  Element->FPictureStyle = 0;
  Element->FPictureID = TGUID{};
  Element->FFitPage = false;
  Element->FHasRuler = true;
  Element->FIsDescendent = false;
  Element->FFieldID = f->ThisID;
}

void TFormCreate::PaintSurface(TGridGraphicControl* Surface) {
  TCanvas* c = Surface->Canvas();
  // Each page's surface paints through here, but the band belongs to the one the drag began on.
  if (!Dragging || Surface != FDragSurface) return;
  const TRect r = RubberBand();
  c->Pen()->SetColor(clYellow);
  c->Brush()->SetStyle(bsClear);
  // Rectangle leaves out its right and bottom edge, hence the added 1. The clear brush keeps the
  // elements under the band visible.
  c->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
  c->Brush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------------------------
// Selecting, binding, moving and deleting

void TFormCreate::SelectElement(TDataGroupBox* Element) {
  if (!Element) return;
  // 1.
  Element->BringToFront();
  // From here on SelectedElement returns this element, and typed places and field changes apply to
  // it.
  StretchHandle1->Attach(Element);
  StoryAdd(this, Format(GetResString(4393), Element->Caption()));
  // 2. and 5.
  const int32_t row = RowOfField(Element->FFieldID);
  if (row >= 0) {
    ComboFields->SetItemIndex(row);
    // 3. with the picture row.
    ShowElementSettings(Element, *FieldOfRow(row));
  } else if (Element->FFieldID < 0 && !StaticControlKindName(Element->FFieldID).empty()) {
    // Turns a code into a combo row, which needs the codes to run -1, -2 and so on in the order of
    // StaticControlKinds. With 12 field rows, -1 gives 12, the first row after the fields, and -3
    // gives 14.
    ComboFields->SetItemIndex(FieldRowCount() - 1 - Element->FFieldID);
    ShowFieldSettings(nullptr);
  } else {
    ComboFields->SetItemIndex(-1);
    ShowFieldSettings(nullptr);
  }
  // An element without a field leaves the place boxes as they are; after drawing they hold the
  // band's place.
  if (row >= 0 || Element->FFieldID < 0)
    ShowPlace(Element->Left(), Element->Top(), Element->Width(), Element->Height());
  // 4.
  const auto it = std::find(FListed.begin(), FListed.end(), Element);
  if (it != FListed.end()) ComboControls->SetItemIndex(static_cast<int32_t>(it - FListed.begin()));
}

void TFormCreate::ComboFieldsChange(TObject*) {
  const int32_t row = ComboFields->ItemIndex();
  if (row < 0) return;
  const TSingleBase* field = FieldOfRow(row);
  // Called with null for a static control. The settings follow the choice even when no element is
  // selected.
  ShowFieldSettings(field);
  TDataGroupBox* e = SelectedElement();
  if (!e) return;
  FIsModified = true;
  // The old use is taken back before the new one is counted, so choosing the same field again
  // leaves its count unchanged.
  AddUse(RowOfField(e->FFieldID), -1);
  if (field) {
    // The element takes the field's own defaults, as a new one does: no setting of the field it
    // showed before is stored for this one.
    Bind(e, row);
  } else {
    // The inverse of the row sum in SelectElement: with 12 field rows, row 14 is entry 2. A row
    // past the table makes at() throw.
    const TStaticControlKind& kind = StaticControlKinds.at(static_cast<size_t>(row - FieldRowCount()));
    e->FFieldID = kind.Code;
    e->SetCaption(GetResString(4361) + " " + kind.Name);
    e->FPropertyString.clear();
    // The explanation comes with each static control chosen until the user ticks its box; then
    // this editor stops showing it.
    if (FDisplayHelpDialog) {
      bool checked = false;
      MessageDlgDoNotShowAgain(Format(GetResString(4364), AnsiString(kind.Name), AnsiString(kind.ContentProperty)),
                               mtInformation, {mbOK}, checked, mbHelp);
      if (checked) FDisplayHelpDialog = false;
    }
  }
  ComboFields->SetItemIndex(row);
  RenameListed(e);
  if (field) ShowElementSettings(e, *field);
  ShowPlace(e->Left(), e->Top(), e->Width(), e->Height());
}

void TFormCreate::ComboControlsChange(TObject*) {
  const int32_t i = ComboControls->ItemIndex();
  if (i < 0 || i >= static_cast<int32_t>(FListed.size())) return;
  TDataGroupBox* e = FListed[static_cast<size_t>(i)];
  // The element's page is the one whose surface is its parent. It is brought up before selecting,
  // so that the handle appears on a visible page.
  for (int32_t p = 0; p < PageControl1->PageCount(); ++p)
    if (Surface(p) == e->Parent()) PageControl1->SetActivePageIndex(p);
  SelectElement(e);
  if (StretchHandle1->Attached() && StretchHandle1->CanFocus()) StretchHandle1->SetFocus();
}

void TFormCreate::ShowPlace(int32_t L, int32_t T, int32_t W, int32_t H) {
  const std::pair<TEdit*, int32_t> shown[] = {{EditLeft, L}, {EditTop, T}, {EditWidth, W}, {EditHeight, H}};
  for (const auto& [edit, value] : shown) {
    edit->SetText(IntToStr(value));
    // The cleared flag marks the number as not typed; EditPlaceChange acts only on a box whose
    // flag is set.
    edit->SetModified(false);
  }
}

// Takes over the place the handle reports after a move or resize. An all-zero rectangle is no
// place and is ignored.
void TFormCreate::StretchHandle1DragNotify(const TRect& R) {
  if (R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0) return;
  TDataGroupBox* e = SelectedElement();
  if (!e) {
    for (TEdit* edit : {EditLeft, EditTop, EditWidth, EditHeight}) edit->SetText("");
    return;
  }
  // The handle's rectangle is larger than the element, and its Right and Bottom are used as width
  // and height. A report of (14, 38, 105, 69) gives left 16, top 40, width 100, height 64.
  const int32_t l = R.Left + 2, t = R.Top + 2, w = R.Right - 5, h = R.Bottom - 5;
  const std::pair<TEdit*, int32_t> shown[] = {{EditLeft, l}, {EditTop, t}, {EditWidth, w}, {EditHeight, h}};
  bool differs = false;
  for (const auto& [edit, value] : shown) {
    int32_t v = UndefInteger;
    // A box that holds no number is read as UndefInteger, so it counts as different and is filled
    // anew.
    if (!TryStrToInt(Trim(edit->Text()), v)) v = UndefInteger;
    differs = differs || v != value;
  }
  // A report that only repeats the shown place does not mark the form as modified.
  if (!differs) return;
  ShowPlace(l, t, w, h);
  e->SetBounds(l, t, w, h);
  FIsModified = true;
}

void TFormCreate::EditPlaceChange(TEdit* Edit) {
  TDataGroupBox* e = SelectedElement();
  int32_t v = 0;
  // Text that is not yet a number, such as an empty box or a lone minus sign, is waited out: the
  // element keeps its place until the number can be read.
  if (!Edit->Modified() || !e || !TryStrToInt(Trim(Edit->Text()), v)) return;
  int32_t l = e->Left(), t = e->Top(), w = e->Width(), h = e->Height();
  // Refers to the one local the box stands for, so a single assignment changes it and the other
  // three keep the element's present values.
  int32_t& target = Edit == EditLeft ? l : Edit == EditTop ? t : Edit == EditWidth ? w : h;
  if (target == v) return;
  target = v;
  // The handle lets go while the element moves and is attached again to its new bounds.
  StretchHandle1->Detach();
  e->SetBounds(l, t, w, h);
  StretchHandle1->Attach(e);
  FIsModified = true;
}

// Takes the element out of the use counts and both lists but does not delete it; that is left to
// the caller, afterwards, since the field number is read here.
void TFormCreate::ReleaseElement(TDataGroupBox* Element) {
  AddUse(RowOfField(Element->FFieldID), -1);
  const auto it = std::find(FListed.begin(), FListed.end(), Element);
  if (it != FListed.end()) {
    ComboControls->Items().Delete(static_cast<int32_t>(it - FListed.begin()));
    FListed.erase(it);
  }
  FIsModified = true;
}

void TFormCreate::DeleteSelectedElement() {
  TDataGroupBox* e = SelectedElement();
  if (!e || MessageDlg(GetResString(4351), mtConfirmation, mbYesNo) == mrNo) return;
  // 2. The last other element among the editor's components.
  TDataGroupBox* next = nullptr;
  for (int32_t i = ComponentCount() - 1; i >= 0 && !next; --i)
    if (auto* other = dynamic_cast<TDataGroupBox*>(Components(i)); other && other != e) next = other;
  // 3.
  ReleaseElement(e);
  StretchHandle1->Detach();
  if (next) {
    // The next element may lie on another page, which then has to be the active one.
    for (int32_t p = 0; p < PageControl1->PageCount(); ++p)
      if (Surface(p) == next->Parent()) PageControl1->SetActivePageIndex(p);
    SelectElement(next);
  } else {
    StretchHandle1->SetVisible(false);
    ComboControls->SetItemIndex(-1);
    ComboFields->SetItemIndex(-1);
    ShowFieldSettings(nullptr);
    SetActiveControl(nullptr);
  }
  // 4.
  StoryAdd(this, Format(GetResString(4392), FDescr->FormName(), e->Caption()));
  // Deleted last, because the story entry above still reads the caption.
  delete e;
  FIsModified = true;
}

// ---------------------------------------------------------------------------------------------
// Ending the editor

void TFormCreate::BitOKClick(TObject*) {
  // The OK button may already have set its result when this runs. Resetting it keeps the editor
  // open if the name turns out to be empty.
  SetModalResult(mrNone);
  // 1.
  const AnsiString name = EditFormName->Text();
  if (name.empty()) {
    StoryAdd(this, GetResString(4380));
    MessageDlg(GetResString(4380), mtError, {mbOK});
    return;
  }
  // 2. Unassigned elements, and those of a field the database no longer has, are not stored.
  StretchHandle1->Detach();
  StretchHandle1->SetVisible(false);
  for (int32_t p = 0; p < PageControl1->PageCount(); ++p)
    for (TDataGroupBox* e : Elements(p))
      if (e->FFieldID == 0 || (e->FFieldID > 0 && RowOfField(e->FFieldID) < 0)) {
        ReleaseElement(e);
        delete e;
      }
  // 3.-4. Only pages with elements are stored; their numbers count those pages.
  FDescr->SetFormName(name);
  // The form is put together apart and assigned as a whole at the end, so the old elements stay in
  // FDescr until the new ones are complete.
  TFormDescription written;
  written.SetFormName(name);
  int32_t stored = 0;
  for (int32_t p = 0; p < PageControl1->PageCount(); ++p) {
    const std::vector<TDataGroupBox*> elements = Elements(p);
    // An empty page takes no number: of three pages with the second empty, the first is stored as
    // 0 and the third as 1.
    if (elements.empty()) continue;
    written.SetPageName(static_cast<uint32_t>(stored), PageControl1->Pages(p)->Caption());
    for (const TDataGroupBox* e : elements) {
      TSingleForm rec;
      TFormDescription::ZeroSingleForm(rec);
      rec.FFieldID = e->FFieldID;
      rec.FRealStyle = e->FRealStyle;
      rec.FPictureStyle = e->FPictureStyle;
      rec.FPictureID = e->FPictureID;
      rec.FHasRuler = e->FHasRuler;
      rec.FIsDescendent = e->FIsDescendent;
      // Settings that do not apply to the field's type are put back to neutral values. Static
      // controls have no field row, so theirs are stored as they are.
      if (const TSingleBase* f = FieldOfRow(RowOfField(e->FFieldID))) {
        if (!KeepsRealStyle(f->FieldType)) rec.FRealStyle = 2;
        if (!ShowsPicture(*f)) {
          rec.FPictureStyle = 0;
          rec.FPictureID = TGUID{};
          rec.FHasRuler = false;
          rec.FIsDescendent = false;
        }
      }
      // A property string over the limit is left out altogether, not cut off.
      if (!e->FPropertyString.empty() && e->FPropertyString.size() <= MaxPropertyString)
        rec.FPropertyString = e->FPropertyString;
      rec.FPageNumber = stored;
      rec.X = e->Left();
      rec.Y = e->Top();
      rec.W = e->Width();
      rec.H = e->Height();
      rec.FFitPage = e->FFitPage;
      // 5. A plug-in picture is known by its identifier alone.
      if (rec.FPictureStyle > PluginPictureStyle) rec.FPictureStyle = PluginPictureStyle;
      // Elements are numbered from 1, so this appends; the page numbers count from 0.
      written.SetData(written.DataCount() + 1, rec);
    }
    ++stored;
  }
  FDescr->Assign(written);
  // 6.
  StoryAdd(this, Format(GetResString(25083), BitOK->Caption()));
  // Set last, after the description has been written, since this result ends the modal window and
  // tells the caller that the form changed.
  SetModalResult(mrOk);
}

void TFormCreate::BitCancelClick(TObject*) {
  // As on OK, the button's own result is withdrawn first, so answering No leaves the editor open.
  SetModalResult(mrNone);
  if (FIsModified && MessageDlg(GetResString(4389), mtWarning, mbYesNo) == mrNo) return;
  // Tells FormCloseQuery that the question has been asked, so that it is not put twice.
  FClosing = true;
  StoryAdd(this, Format(GetResString(25083), BitCancel->Caption()));
  SetModalResult(mrCancel);
}

// Asks when the window is closed in another way than by its buttons. After OK or a confirmed
// Cancel it returns early and leaves CanClose as it came.
void TFormCreate::FormCloseQuery(bool& CanClose) {
  if (ModalResult() == mrOk || FClosing) return;
  CanClose = !FIsModified || MessageDlg(GetResString(4389), mtWarning, mbYesNo) == mrYes;
  if (CanClose) StoryAdd(this, Format(GetResString(25083), AnsiString("Close")));
}

// Hands the engine a function that opens this editor, so the engine can call it through
// FormEditors() without knowing the window class.
void RegisterViewFormEditor() {
  FormEditors().EditViewForm = [](TObject* Owner, TFullDBContent& Fields, TFormDescription& Form,
                                  TDBManager& Manager) {
    // An owner that is not a component is replaced by the application object.
    auto* owner = dynamic_cast<TComponent*>(Owner);
    std::unique_ptr<TFormCreate> editor(CreateForm<TFormCreate>(owner ? owner : Application, &Fields, &Form));
    editor->SetManager(&Manager);
    // True means that Form has been rewritten. The editor is deleted on return in either case.
    return editor->ShowModal() == mrOk;
  };
}
