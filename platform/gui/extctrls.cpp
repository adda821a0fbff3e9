/*
 * Implements the container, picture, splitter and timer controls on top of Qt widgets and the
 * canvas. Setters store a value and then start the layout or repaint that depends on it, while
 * painting works out its geometry afresh from the current fields. The radio group remakes its
 * buttons whenever its item list reports a change, and the splitter finds its neighbour by
 * touching edges on each pointer move. The scroll box keeps its children in a content widget that
 * has to be resized before scrolling, and the timer restarts a QTimer on each property change.
 */
#include "platform/gui/extctrls.h"

#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/control_widgets.h"

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int32_t width) {
  canvas->Pen()->SetWidth(1);
  // The right and bottom edges are exclusive, so they move in by one while lines are drawn on them
  // and back out afterwards. A rectangle (0, 0, 10, 10) with width 2 is framed at 0 to 9, then at
  // 1 to 8, and returns as (2, 2, 8, 8).
  --rect.Right;
  --rect.Bottom;
  for (int32_t i = 0; i < width; ++i) {
    canvas->Pen()->SetColor(topColor);
    canvas->Polyline(
        {Point(rect.Left, rect.Bottom), Point(rect.Left, rect.Top), Point(rect.Right, rect.Top)});
    canvas->Pen()->SetColor(bottomColor);
    canvas->Polyline(
        {Point(rect.Right, rect.Top), Point(rect.Right, rect.Bottom), Point(rect.Left - 1, rect.Bottom)});
    InflateRect(rect, -1, -1);
  }
  ++rect.Right;
  ++rect.Bottom;
}

// ---------------------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetBounds(0, 0, 185, 41);
}

// For the properties that change the inset of AlignRect: the children have to be laid out again as
// well as the panel repainted. Alignment moves only the caption, so its setter skips the layout.
void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut v) {
  FBevelInner = v;
  Changed();
}
void TCustomPanel::SetBevelOuter(TBevelCut v) {
  FBevelOuter = v;
  Changed();
}
void TCustomPanel::SetBevelWidth(int32_t v) {
  FBevelWidth = v;
  Changed();
}
void TCustomPanel::SetBorderWidth(int32_t v) {
  FBorderWidth = v;
  Changed();
}
void TCustomPanel::SetBorderStyle(TFormBorderStyle v) {
  FBorderStyle = v;
  Changed();
}
void TCustomPanel::SetAlignment(TAlignment v) {
  FAlignment = v;
  Invalidate();
}

// The area left for aligned children. The inset has to add up the same frames that Paint draws, or
// children would cover a bevel or leave a gap. With a single border style, both bevels 2 wide and
// a border width of 3, it is 3 + 1 + 2 + 2 = 8 on each side.
TRect TCustomPanel::AlignRect() const {
  TRect r = ClientRect();
  int32_t inset = FBorderWidth + (FBorderStyle == bsSingle ? 1 : 0);
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  InflateRect(r, -inset, -inset);
  return r;
}

void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  // Each Frame3D call shrinks r, so the frames must be drawn from the outside in; what remains is
  // the area for the fill and the caption.
  TRect r = ClientRect();
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(canvas, r, top, bottom, FBevelWidth);
  };
  if (FBorderStyle == bsSingle) Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
  bevel(FBevelOuter);
  // The border is a frame in the panel's own colour that pushes the inner bevel inwards; a width
  // of 0 draws nothing and leaves r as it is.
  Frame3D(canvas, r, Color(), Color(), FBorderWidth);
  bevel(FBevelInner);
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  uint32_t flags = DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE;
  if (FAlignment == taCenter) flags |= DT_CENTER;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  DrawText(canvas->Handle(), FText, r, flags);
}

// ---------------------------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner) {
  FItems.OnChange = [this](TObject*) {
    if (!Destroying()) RebuildButtons();
  };
}

TRadioGroup::~TRadioGroup() {
  // The item list is a member and outlives this body, so its handler is removed here; a late
  // change must not rebuild buttons in a group that is going away.
  BeginDestroy();
  FItems.OnChange = nullptr;
}

// Replaces all the buttons, so pointers taken from Buttons before a change of the items are dead
// afterwards. The selection is kept by position, not by text: with index 1 selected, removing item
// 0 selects the item that followed. An index past the new end becomes -1.
void TRadioGroup::RebuildButtons() {
  // Makes ButtonClick ignore the check restored below, which is no new choice by the user.
  FUpdating = true;
  for (TRadioButton* b : FButtons) delete b;
  FButtons.clear();
  for (int32_t i = 0; i < FItems.Count(); ++i) {
    auto* b = new TRadioButton(this);
    b->SetParent(this);
    b->SetCaption(FItems.Strings(i));
    b->OnClick = [this, b](TObject*) { ButtonClick(b); };
    FButtons.push_back(b);
  }
  if (FItemIndex >= static_cast<int32_t>(FButtons.size())) FItemIndex = -1;
  if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
  FUpdating = false;
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  int32_t count = static_cast<int32_t>(FButtons.size());
  // Rounded up, and filled column by column: 5 buttons in 2 columns give (5 + 1) / 2 = 3, so
  // buttons 0 to 2 stand in the first column and 3 and 4 in the second. The early return for an
  // empty group keeps this at 1 or more, which the remainder below needs.
  int32_t perColumn = (count + FColumns - 1) / FColumns;
  int32_t buttonWidth = (Width() - 10) / FColumns;
  int32_t textHeight = QFontMetrics(Widget()->font()).height();
  int32_t space = Height() - textHeight - 5;
  int32_t buttonHeight = space / std::max(perColumn, 1);
  // Half of the height that does not divide evenly goes above the first row: 101 pixels for 3 rows
  // give rows of 33 and a remainder of 2, so the rows start 1 pixel lower.
  int32_t topMargin = textHeight + 1 + (space % perColumn) / 2;
  for (int32_t i = 0; i < count; ++i)
    FButtons[static_cast<size_t>(i)]->SetBounds((i / perColumn) * buttonWidth + 8,
                                                (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                                                buttonHeight);
}

void TRadioGroup::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  ArrangeButtons();
}

void TRadioGroup::SetColumns(int32_t v) {
  // At least 1, because ArrangeButtons divides by it.
  FColumns = std::clamp(v, 1, 16);
  ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int32_t v) {
  // Out-of-range values are pulled in rather than refused; with no buttons both limits are -1, so
  // the result is no selection.
  v = std::clamp(v, -1, static_cast<int32_t>(FButtons.size()) - 1);
  if (v == FItemIndex) return;
  // ButtonClick drops clicks from a button that is not checked, so clearing the old one does not
  // count as a selection.
  if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
  FItemIndex = v;
  if (v >= 0) FButtons[static_cast<size_t>(v)]->SetChecked(true);
}

void TRadioGroup::ButtonClick(TRadioButton* button) {
  if (FUpdating || !button->Checked()) return;
  auto it = std::find(FButtons.begin(), FButtons.end(), button);
  FItemIndex = static_cast<int32_t>(it - FButtons.begin());
  Click();
}

// ---------------------------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
}

// The font and brush colour are set before every OnPaint, so a handler starts from the control's
// own settings and not from what the last painting left on the canvas.
void TPaintBox::Paint() {
  Canvas()->SetFont(Font());
  Canvas()->Brush()->SetColor(Color());
  if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
  FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::SetStretch(bool v) {
  FStretch = v;
  Invalidate();
}
void TImage::SetCenter(bool v) {
  FCenter = v;
  Invalidate();
}
void TImage::SetProportional(bool v) {
  FProportional = v;
  Invalidate();
}
void TImage::SetAutoSize(bool v) {
  FAutoSize = v;
  // Fits the control to the picture at once when switched on; switching it off leaves the current
  // size.
  PictureChanged();
}
void TImage::SetTransparent(bool v) {
  FTransparent = v;
  if (FPicture.Graphic()) FPicture.Graphic()->SetTransparent(v);
  Invalidate();
}

void TImage::PictureChanged() {
  // An empty picture leaves the bounds alone, so the control does not collapse to nothing.
  if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0)
    SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
  // A newly loaded graphic does not know the control's setting, so it is applied again. Only true
  // is passed on: a graphic that is transparent by itself stays so.
  if (FTransparent && FPicture.Graphic()) FPicture.Graphic()->SetTransparent(true);
  Invalidate();
}

TRect TImage::DestRect() const {
  int32_t w = FPicture.Width(), h = FPicture.Height();
  int32_t cw = ClientWidth(), ch = ClientHeight();
  // Proportional alone only shrinks a picture that does not fit; together with Stretch it also
  // enlarges a small one. A 200 by 100 picture in a 100 by 100 control gets the scale 0.5 and
  // becomes 100 by 50, and Center then moves it down by 25. Stretch alone would distort it to 100
  // by 100.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      double scale = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
      w = static_cast<int32_t>(w * scale);
      h = static_cast<int32_t>(h * scale);
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  if (FCenter) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  if (TGraphic* g = FPicture.Graphic()) Canvas()->StretchDraw(DestRect(), g);
}

// ---------------------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

// Finds the visible sibling with the same alignment whose edge meets the splitter's exactly. For
// alLeft, a control at 0 with width 120 matches a splitter whose Left is 120; a gap of one pixel
// means no target, and dragging then does nothing.
TControl* TSplitter::ResizeTarget() const {
  if (!Parent()) return nullptr;
  for (int32_t i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    switch (Align()) {
      case alLeft:
        if (c->Left() + c->Width() == Left()) return c;
        break;
      case alRight:
        if (c->Left() == Left() + Width()) return c;
        break;
      case alTop:
        if (c->Top() + c->Height() == Top()) return c;
        break;
      case alBottom:
        if (c->Top() == Top() + Height()) return c;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FDragging = true;
  // Kept in screen coordinates because the splitter itself moves during the drag, which would
  // shift positions measured relative to it.
  FDownPos = ClientToScreen(Point(X, Y));
}

void TSplitter::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  TControl* target = ResizeTarget();
  if (!target) return;
  TPoint p = ClientToScreen(Point(X, Y));
  int32_t d = (Align() == alLeft || Align() == alRight) ? p.X - FDownPos.X : p.Y - FDownPos.Y;
  if (d == 0) return;
  // The next move counts from here, so d is one step and not the whole drag, matching the target's
  // size, which already includes the earlier steps.
  FDownPos = p;
  switch (Align()) {
    case alLeft:
      target->SetWidth(std::max(FMinSize, target->Width() + d));
      break;
    case alRight:
      // A target on the right or bottom grows when the pointer moves towards smaller coordinates:
      // 10 pixels to the right turn a width of 200 into 190.
      target->SetWidth(std::max(FMinSize, target->Width() - d));
      break;
    case alTop:
      target->SetHeight(std::max(FMinSize, target->Height() + d));
      break;
    case alBottom:
      target->SetHeight(std::max(FMinSize, target->Height() - d));
      break;
    default:
      break;
  }
  // Moves the splitter to the target's new edge, which ResizeTarget needs to find the target again
  // at the next move.
  Parent()->Realign();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FDragging) return;
  FDragging = false;
  if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

// ---------------------------------------------------------------------------------------------

// The scrolled content of a scroll box: it grows to hold every child.
class TScrollContent : public TPaintWidget {
 public:
  using TPaintWidget::TPaintWidget;
};

TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {
  auto* area = new QScrollArea();
  // UpdateRange alone decides the content's size; a resizable widget would be fitted to the
  // viewport by the scroll area instead.
  area->setWidgetResizable(false);
  FContent = new TScrollContent(this);
  area->setWidget(FContent);
  SetWidget(area);
  AddInputWidget(area->viewport());
  AddInputWidget(FContent);
  SetBounds(0, 0, 185, 41);
}

QScrollArea* TScrollBox::Area() const {
  return static_cast<QScrollArea*>(Widget());
}
QWidget* TScrollBox::ClientWidget() const {
  return Area()->viewport();
}
QWidget* TScrollBox::ChildContainer() const {
  return FContent;
}
int32_t TScrollBox::ClientWidth() const {
  return Area()->viewport()->width();
}
int32_t TScrollBox::ClientHeight() const {
  return Area()->viewport()->height();
}

void TScrollBox::SetBorderStyle(TFormBorderStyle v) {
  FBorderStyle = v;
  Area()->setFrameShape(v == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

// Sizes the content to the farthest right and bottom edges of the visible children, but never
// below the viewport. In a viewport of 180 by 90, a child at (150, 30) sized 100 by 20 gives 250
// by 90, so only horizontal scrolling is possible.
void TScrollBox::UpdateRange() {
  int32_t w = 0, h = 0;
  for (int32_t i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    w = std::max(w, c->Left() + c->Width());
    h = std::max(h, c->Top() + c->Height());
  }
  FContent->resize(std::max(w, ClientWidth()), std::max(h, ClientHeight()));
}

void TScrollBox::ScrollTo(int32_t x, int32_t y) {
  // Comes first because a scroll bar limits its value to its range, and that range follows the
  // content's size.
  UpdateRange();
  Area()->horizontalScrollBar()->setValue(x);
  Area()->verticalScrollBar()->setValue(y);
}

TPoint TScrollBox::ScrollPos() const {
  return Point(Area()->horizontalScrollBar()->value(), Area()->verticalScrollBar()->value());
}

void TScrollBox::ScrollInView(TControl* control) {
  UpdateRange();
  if (control && control->Widget()) Area()->ensureWidgetVisible(control->Widget(), 0, 0);
}

// ---------------------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>()) {
  // The timer is also the connection's context object, so the connection that holds this pointer
  // ends with the timer the component owns.
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Tick(); });
  Update();
}

void TTimer::Tick() {
  // An exception must not travel from a slot into Qt's event loop.
  try {
    Timer();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(this, e);
  }
}

TTimer::~TTimer() {
  BeginDestroy();
}

void TTimer::SetEnabled(bool v) {
  FEnabled = v;
  Update();
}

void TTimer::SetInterval(uint32_t v) {
  FInterval = v;
  Update();
}

// Stopping first means that any change of Enabled or Interval starts a full new interval. An
// interval of 0 keeps the timer off, whereas QTimer itself would fire continuously.
void TTimer::Update() {
  FTimer->stop();
  if (FEnabled && FInterval > 0) FTimer->start(static_cast<int>(FInterval));
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}
