/*
 * Joins VCL-style controls to the Qt widgets that show them. Qt events on a control's widgets go
 * through its TControlBridge, which converts coordinates, buttons and keys and calls the control's
 * methods, and those run the On... handlers. In the other direction the control's own fields hold
 * bounds, font, colour and visibility, and the setters push them to the widget. Windowed controls
 * lay out their children by alignment and anchors, and painting runs from the widget's paint event
 * through PaintWith to a canvas bound to that painter. Handlers may delete the control, so the
 * input code checks a guarded pointer after calling them.
 */
#include "platform/gui/control.h"

#include <QApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "platform/graphics/fonts.h"
#include "platform/graphics/painterdevice.h"
#include "platform/gui/application.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/drag.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/qtconv.h"
#include "platform/rtl/osfilename.h"

namespace {

// The dynamic property under which a widget carries the pointer to its control; FromWidget reads
// it back.
const char* const kControlProperty = "zarnControl";

// Whether the focus went to a widget of the control itself, such as the list of its own popup
// (which is a window of its own under the control's widget).
bool FocusStaysInside(const QWidget* widget) {
  for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w == widget) return true;
  return false;
}

TPoint MapToClient(const TControl* control, QWidget* from, const QPointF& pos) {
  QWidget* client = control->ClientWidget();
  QPoint p = pos.toPoint();
  // Events may come from an inner widget with an origin of its own, so the point goes through
  // screen coordinates to reach the client widget's system.
  if (from != client) p = client->mapFromGlobal(from->mapToGlobal(p));
  return FromQPoint(p);
}

// Runs an event handler; exceptions go to the application as the VCL's message loop does.
template <class F>
void Guarded(TObject* sender, F&& f) {
  // Qt does not support exceptions passing through its event dispatch, so handlers called from
  // events run inside this. Only types derived from std::exception are caught.
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

bool EffectiveShowHint(const TControl* c) {
  while (c) {
    // The first control on the way up that does not inherit the setting decides; when all of them
    // inherit, the application does.
    if (!c->ParentShowHint()) return c->ShowHint();
    c = c->Parent();
  }
  return Application ? Application->ShowHint() : false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Input routing: one filter per control turns Qt's events on its widgets into the VCL's calls.

bool TControlBridge::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  TControl* c = FControl;
  // A form being taken down has lost its derived part: the events its window still sends (the
  // focus leaving a control as it hides) must reach none of the handlers that part set.
  if (TForm* form = GetParentForm(c); form && form->Destroying()) return false;
  // Turns null when a handler destroys the widget. The control may be gone with it, so neither may
  // be used after that.
  QPointer<QWidget> alive(widget);
  bool handled = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      handled = HandleMouse(c, widget, static_cast<QMouseEvent*>(event));
      break;
    case QEvent::Wheel: {
      // Input widgets pass no mouse events to their parents: the form hears the turn here.
      TForm* form = dynamic_cast<TForm*>(c);
      if (!form) form = GetParentForm(c);
      // Without a handler the event stays unhandled and the widget scrolls by itself; a handler
      // that sets the flag keeps the turn from the widget.
      if (!form || !form->OnMouseWheel) break;
      auto* e = static_cast<QWheelEvent*>(event);
      const QPoint global = widget->mapToGlobal(e->position().toPoint());
      Guarded(c, [&] {
        form->OnMouseWheel(form, ShiftFromQt(e->modifiers(), e->buttons()), e->angleDelta().y(),
                           FromQPoint(global), handled);
      });
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (auto* wc = dynamic_cast<TWinControl*>(c)) handled = HandleKey(wc, static_cast<QKeyEvent*>(event));
      break;
    case QEvent::FocusIn:
      // A control's own popup (a drop-down list, a menu) opening or closing moves no focus.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      if (auto* wc = dynamic_cast<TWinControl*>(c)) {
        // Noted before DoEnter, so that an OnEnter handler already sees this control as the form's
        // active one.
        if (TForm* form = GetParentForm(wc)) form->NoteActiveControl(wc);
        Guarded(c, [&] { wc->DoEnter(); });
      }
      break;
    case QEvent::FocusOut:
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      // Focus moving between the inner widgets of one control is no exit from it.
      if (FocusStaysInside(c->Widget())) break;
      if (auto* wc = dynamic_cast<TWinControl*>(c)) {
        // The focus has already moved: the control losing it sees its successor as active.
        if (auto* next = dynamic_cast<TWinControl*>(TControl::FromWidget(QApplication::focusWidget())))
          if (TForm* form = GetParentForm(next)) form->NoteActiveControl(next);
        Guarded(c, [&] { wc->DoExit(); });
      }
      break;
    case QEvent::Enter:
      // The filter also watches inner widgets; only the outer one counts here, or crossing into a
      // viewport would report a second entry.
      if (widget == c->Widget()) {
        if (auto* e = dynamic_cast<QEnterEvent*>(event); e && Mouse)
          Mouse->NoteCursorPos(FromQPoint(widget->mapToGlobal(e->position().toPoint())));
        if (Application && !c->Hint().empty()) Application->SetHint(GetLongHint(c->Hint()));
        Guarded(c, [&] { c->MouseEnter(); });
      }
      break;
    case QEvent::Leave:
      if (widget == c->Widget()) Guarded(c, [&] { c->MouseLeave(); });
      break;
    case QEvent::ToolTip: {
      AnsiString shortHint = GetShortHint(c->Hint());
      if (EffectiveShowHint(c) && !shortHint.empty())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToQString(shortHint), widget);
      else
        QToolTip::hideText();
      // Counts as handled even when no hint is shown, so Qt does not look for a tooltip of its
      // own.
      handled = true;
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* wc = dynamic_cast<TWinControl*>(c);
      auto* e = static_cast<QDropEvent*>(event);
      // Qt delivers a drop only where the preceding drag events were accepted, so entering and
      // moving must be answered as well.
      if (wc && wc->AcceptsFiles() && e->mimeData()->hasUrls()) {
        e->acceptProposedAction();
        handled = true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* wc = dynamic_cast<TWinControl*>(c);
      auto* e = static_cast<QDropEvent*>(event);
      if (wc && wc->AcceptsFiles() && e->mimeData()->hasUrls()) {
        std::vector<AnsiString> files;
        // Links that name no local file are left out. If none remain, the drop is still consumed
        // but the handler is not called.
        for (const QUrl& url : e->mimeData()->urls())
          if (url.isLocalFile()) files.push_back(FromOsFileName(url.toLocalFile().toStdString()));
        e->acceptProposedAction();
        TPoint p = MapToClient(c, widget, e->position());
        if (!files.empty() && wc->OnDropFiles) Guarded(c, [&] { wc->OnDropFiles(wc, files, p); });
        handled = true;
      }
      break;
    }
    case QEvent::Resize:
      // Only windows are resized from outside. The widgets of child controls get their size from
      // SetBounds, which has already done the work.
      if (widget == c->Widget() && widget->isWindow()) {
        auto* form = dynamic_cast<TForm*>(c);
        if (form) form->WindowResized();
      }
      break;
    default:
      break;
  }
  // The event must not travel on to a widget that no longer exists.
  if (!alive) return true;
  return handled;
}

bool TControlBridge::HandleMouse(TControl* c, QWidget* widget, QMouseEvent* e) {
  TPoint p = MapToClient(c, widget, e->position());
  TPoint screen = FromQPoint(widget->mapToGlobal(e->position().toPoint()));
  // Stored before the handlers run, so code in them that asks for the cursor position gets that of
  // this event.
  if (Mouse) Mouse->NoteCursorPos(screen);
  TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
  TMouseButton button = mbLeft;
  bool hasButton = ButtonFromQt(e->button(), button);
  QPointer<QWidget> alive(widget);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!hasButton) return false;
      bool dbl = e->type() == QEvent::MouseButtonDblClick;
      if (dbl) shift.Include(ssDouble);
      if (button == mbLeft && c->DragMode() == dmAutomatic && !c->Designing() && c->AutoDragTakesPress()) {
        // An automatic drag takes the press: the control sees no mouse-down of it. The second
        // press of a double click is the double click, as the first one's drag has ended.
        if (dbl)
          Guarded(c, [&] { c->DblClick(); });
        else
          Guarded(c, [&] { c->BeginDrag(Mouse ? Mouse->DragImmediate() : true, -1); });
        return true;
      }
      // A click needs both halves here: a release without a remembered press gives none. A press
      // taken by an automatic drag returns above and is not remembered.
      if (button == mbLeft) FPressed = true;
      // A double click arrives from Qt as press, release, double-click and release. With clicks on
      // release, the calls are MouseDown, MouseUp, Click, MouseDown with ssDouble, DblClick,
      // MouseUp and Click.
      Guarded(c, [&] { c->MouseDown(button, shift, p.X, p.Y); });
      if (alive && dbl && button == mbLeft) Guarded(c, [&] { c->DblClick(); });
      // False while the widget lives, so the native widget handles the press too, for instance to
      // place its text cursor.
      return !alive;
    }
    case QEvent::MouseMove:
      Guarded(c, [&] { c->MouseMove(shift, p.X, p.Y); });
      return !alive;
    case QEvent::MouseButtonRelease: {
      if (!hasButton) return false;
      bool clicked = button == mbLeft && FPressed;
      // Cleared before the handlers, which may run an event loop of their own and must not find an
      // old press.
      if (button == mbLeft) FPressed = false;
      Guarded(c, [&] { c->MouseUp(button, shift, p.X, p.Y); });
      if (!alive) return true;
      // Sliding off the control before letting go cancels the click.
      if (clicked && c->ClicksOnRelease() && c->ClientRect().Contains(p)) Guarded(c, [&] { c->Click(); });
      if (!alive) return true;
      if (button == mbRight) {
        // The context menu: the control's own, else the nearest parent's.
        for (TControl* t = c; t; t = t->Parent()) {
          if (TPopupMenu* menu = t->PopupMenu()) {
            if (menu->AutoPopup()) {
              menu->SetPopupComponent(c);
              Guarded(c, [&] { menu->Popup(screen.X, screen.Y); });
            }
            // The nearest menu ends the search even if it does not pop up by itself. The popup
            // component is the control that was clicked, not the parent that supplied the menu.
            break;
          }
        }
      }
      return !alive;
    }
    default:
      return false;
  }
}

namespace {

// The shortcut of an item of the focused form's menu (an MDI child's goes on to its frame's, which
// holds the active child's items) or, outside a modal form, of the main form's menu runs that item.
bool IsMenuKey(TWinControl* c, uint16_t key, TShiftState shift) {
  TForm* form = GetParentForm(c);
  if (form && form->IsShortCut(key, shift)) return true;
  if (form && (form->Modal() || form->FormStyle() == fsMDIChild)) return false;
  TForm* main = Application ? Application->MainForm() : nullptr;
  // A disabled main form runs no shortcuts, and comparing it with the focused form avoids asking
  // the same one twice.
  return main && main != form && main->Enabled() && main->IsShortCut(key, shift);
}

bool IsCharKey(uint16_t key) {
  // Virtual key codes of digits and letters equal their ASCII codes, with letters as capitals.
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

// Offers a character to the windowed controls under Parent, depth first, until one takes it.
bool DialogChar(TWinControl* parent, uint16_t key) {
  for (int32_t i = 0; i < parent->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!w) continue;
    if (w->Perform(CM_DIALOGCHAR, key) != 0 || DialogChar(w, key)) return true;
  }
  return false;
}

}  // namespace

// Takes a key through fixed stages: menu shortcut, KeyDown, Alt access characters, KeyPress and
// last the form's dialog keys. With KeyPreview the form goes before the control in each key event.
// A handler that sets the key to 0 ends the sequence, and returning true keeps the key from the
// native widget.
bool TControlBridge::HandleKey(TWinControl* c, QKeyEvent* e) {
  uint16_t key = VirtualKeyFromQt(e->key(), e->modifiers());
  TShiftState shift = ShiftFromQt(e->modifiers(), Qt::NoButton);
  TForm* form = GetParentForm(c);
  QPointer<QObject> alive(c->Widget());
  if (e->type() == QEvent::KeyRelease) {
    if (key == 0) return false;
    // Handlers work on a copy; on a key press the later stages still compare the original code.
    uint16_t k = key;
    if (form && form != c && form->KeyPreview()) Guarded(form, [&] { form->KeyUp(k, shift); });
    if (k != 0 && alive) Guarded(c, [&] { c->KeyUp(k, shift); });
    return !alive || k == 0;
  }
  // A key without a virtual code skips this part but may still carry text, and so reaches
  // KeyPress.
  if (key != 0) {
    // Menu shortcuts come before the key events.
    bool shortCut = false;
    Guarded(c, [&] { shortCut = IsMenuKey(c, key, shift); });
    if (shortCut || !alive) return true;
    uint16_t k = key;
    if (form && form != c && form->KeyPreview()) Guarded(form, [&] { form->KeyDown(k, shift); });
    if (!alive) return true;
    if (k != 0) Guarded(c, [&] { c->KeyDown(k, shift); });
    if (!alive || k == 0) return true;
    // Alt together with Ctrl is left out, as AltGr arrives that way on Windows and is used to type
    // characters.
    if (form && shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && IsCharKey(key)) {
      bool done = false;
      Guarded(form, [&] { done = DialogChar(form, key); });
      if (done || !alive) return true;
    }
  }
  // Enter, Escape, Backspace and Tab get their ASCII control codes from the key itself; other keys
  // give the first character of the event's text.
  char ch = 0;
  if (key == VK_RETURN)
    ch = '\r';
  else if (key == VK_ESCAPE)
    ch = 27;
  else if (key == VK_BACK)
    ch = 8;
  else if (key == VK_TAB)
    ch = 9;
  else if (!e->text().isEmpty())
    ch = AnsiCharOf(e->text().at(0));
  if (ch != 0) {
    char k = ch;
    if (form && form != c && form->KeyPreview()) Guarded(form, [&] { form->KeyPress(k); });
    if (!alive) return true;
    if (k != 0) Guarded(c, [&] { c->KeyPress(k); });
    if (!alive || k == 0) return true;
  }
  // Comes last so that a KeyPress handler can swallow Enter or Escape first. Replacing the
  // character with another one does not stop it, as the original key is tested.
  if (form && (key == VK_RETURN || key == VK_ESCAPE)) {
    bool done = false;
    Guarded(form, [&] { done = form->DialogKey(c, key); });
    if (done || !alive) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

void TOverlayWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Each overlay is guarded inside PaintOverlays, so no guard is needed around the whole.
  FControl->PaintOverlays(painter);
}

void TPaintWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Guarded(FControl, [&] { FControl->PaintWith(painter); });
}

// ---------------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Changes made directly on the font object come through here too, and so reach the widget and
  // the children that inherit the font.
  FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  // Pointers held elsewhere are cleared first: the drag source, the mouse capture and the parent's
  // list. Signals are blocked before the widget goes, and the bridge is deleted after the widgets
  // it filters.
  BeginDestroy();
  if (DragSource() == this) CancelDrag();
  if (Application && Application->CaptureControl() == this) Application->SetCaptureControl(nullptr);
  if (FParent) FParent->RemoveControl(this);
  FParent = nullptr;
  BlockWidgetSignals();
  delete FWidget;  // takes the overlay widget and the filter's targets with it
  FWidget = nullptr;
  delete FBridge;
}

void TControl::BlockWidgetSignals() {
  // The derived parts that the widgets' signal handlers use are gone by now.
  if (!FWidget) return;
  FWidget->blockSignals(true);
  for (QObject* child : FWidget->findChildren<QObject*>()) child->blockSignals(true);
}

TControl* TControl::FromWidget(const QWidget* widget) {
  // Helper widgets without the property are passed over, so any widget inside a control leads to
  // that control.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kControlProperty);
    if (v.isValid()) return static_cast<TControl*>(v.value<void*>());
  }
  return nullptr;
}

// To be called once, from the constructor of the class that makes the widget. It creates the
// bridge and brings the new widget up to the state that the fields already hold.
void TControl::SetWidget(QWidget* widget) {
  FWidget = widget;
  FBridge = new TControlBridge(this);
  widget->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
  // A visible widget without a parent would be a window of its own, so it stays hidden until
  // AttachWidgetToParent gives it one.
  if (!widget->isWindow()) widget->hide();
  AddInputWidget(widget);
  widget->setGeometry(FLeft, FTop, FWidth, FHeight);
  widget->setFont(MakeQFont(FFont.LogFont(), 1.0));
  ApplyColor();
}

void TControl::AddInputWidget(QWidget* widget) {
  widget->installEventFilter(FBridge);
  // Without tracking, Qt reports moves only while a button is held. Propagation is off because an
  // unaccepted mouse event would otherwise go to the parent widget, whose filter would report it a
  // second time.
  widget->setMouseTracking(true);
  widget->setAttribute(Qt::WA_NoMousePropagation);
  if (!widget->property(kControlProperty).isValid())
    widget->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
}

// The steps build on each other: leave the old parent's list, join the new one, move the widget,
// take over font and colour, then record anchors against the new parent's size before it realigns.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EComponentError("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  FParent = AParent;
  if (FParent) FParent->InsertControl(this);
  AttachWidgetToParent();
  if (FParent && FParentFont) {
    // While this flag is set, FontChanged does not take the change for a font of the control's own
    // and keeps ParentFont on.
    FFontFromParent = true;
    FFont.Assign(*FParent->Font());
    FFontFromParent = false;
  }
  if (FParent && FParentColor) {
    SetColor(FParent->Color());
    // SetColor ends the inheritance, so it is switched on again afterwards.
    FParentColor = true;
  }
  if (FParent) {
    RememberAnchors();
    if (FAlign != alNone) FParent->Realign();
  }
}

void TControl::AttachWidgetToParent() {
  if (!FWidget) return;
  if (FParent) {
    // Qt hides a widget when it gets a new parent and moves it to the origin, so geometry and
    // visibility must be applied again after this call.
    FWidget->setParent(FParent->ChildContainer());
    ApplyGeometry();
    FWidget->setVisible(FVisible);
  } else if (!FWidget->isWindow()) {
    // Hidden before it loses its parent, or it would turn into a separate window on the screen.
    FWidget->hide();
    FWidget->setParent(nullptr);
  }
}

void TControl::ApplyGeometry() {
  // Negative sizes may stand in the fields, but the widget gets at least 0.
  if (FWidget) FWidget->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
  UpdateOverlayWidget();
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  bool moved = ALeft != FLeft || ATop != FTop;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  if (!moved && !sized) return;
  // Read before the fields change, because ClientResized is passed the former size.
  int32_t oldW = ClientWidth(), oldH = ClientHeight();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  ApplyGeometry();
  // Only a move that does not come from the parent's layout or from anchoring sets a new base for
  // the anchors; otherwise the rounding of each resize would add up.
  if (FParent && !FParent->FAligning && !FAnchorAdjusting) RememberAnchors();
  if (sized) {
    if (auto* wc = dynamic_cast<TWinControl*>(this)) wc->ClientResized(oldW, oldH);
    Resize();
  }
  // An aligned control that changes its own bounds is put back in line by the parent. FAligning
  // tells this from the parent's own placing, which would otherwise recurse.
  if (FParent && FAlign != alNone && !FParent->FAligning) FParent->Realign();
}

int32_t TControl::ClientWidth() const {
  return FWidth;
}
int32_t TControl::ClientHeight() const {
  return FHeight;
}
void TControl::SetClientWidth(int32_t value) {
  SetWidth(value);
}
void TControl::SetClientHeight(int32_t value) {
  SetHeight(value);
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
  return FromQPoint(ClientWidget()->mapToGlobal(ToQPoint(p)));
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
  return FromQPoint(ClientWidget()->mapFromGlobal(ToQPoint(p)));
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  // Without a parent only the field changes; the widget follows when one is set.
  if (FWidget && FParent) FWidget->setVisible(value);
  // Hidden controls take no room in the layout, so the others must move up or make way.
  if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return FWidget && FWidget->isVisible();
}

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (FWidget) FWidget->setEnabled(value);
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors value) {
  FAnchors = value;
  RememberAnchors();
}

void TControl::RememberAnchors() {
  if (!FParent) return;
  FAnchorBounds = BoundsRect();
  TRect r = FParent->AlignRect();
  FAnchorParentWidth = r.Width();
  FAnchorParentHeight = r.Height();
}

void TControl::ParentResized(int32_t newWidth, int32_t newHeight) {
  if (FAlign != alNone || FAnchors == AnchorsDefault) return;
  // A negative width means that no base was recorded yet; the present bounds become it and nothing
  // moves.
  if (FAnchorParentWidth < 0) {
    RememberAnchors();
    return;
  }
  // The differences are taken from the recorded base, not from the last size. For a parent growing
  // from 200 to 300, a control at 10 with width 50 gets width 150 with both side anchors, moves to
  // 110 with the right one alone, and to 60 with neither.
  int32_t dx = newWidth - FAnchorParentWidth;
  int32_t dy = newHeight - FAnchorParentHeight;
  TRect b = FAnchorBounds;
  int32_t l = b.Left, t = b.Top, w = b.Width(), h = b.Height();
  bool left = FAnchors & akLeft, right = FAnchors & akRight;
  bool top = FAnchors & akTop, bottom = FAnchors & akBottom;
  if (left && right)
    w += dx;
  else if (right)
    l += dx;
  else if (!left)
    l += dx / 2;
  if (top && bottom)
    h += dy;
  else if (bottom)
    t += dy;
  else if (!top)
    t += dy / 2;
  FAnchorAdjusting = true;
  SetBounds(l, t, w, h);
  FAnchorAdjusting = false;
}

void TControl::SetText(const AnsiString& value) {
  if (value == GetText()) return;
  FText = value;
  TextChanged();
}

void TControl::FontChanged() {
  // A font set on the control itself ends the inheritance from the parent.
  if (!FFontFromParent) FParentFont = false;
  if (FWidget) FWidget->setFont(MakeQFont(FFont.LogFont(), 1.0));
  if (auto* wc = dynamic_cast<TWinControl*>(this)) {
    for (int32_t i = 0; i < wc->ControlCount(); ++i) {
      TControl* c = wc->Controls(i);
      // Children with a font of their own are left alone. The others pass the change on to their
      // children through their own FontChanged.
      if (!c->FParentFont) continue;
      c->FFontFromParent = true;
      c->FFont.Assign(FFont);
      c->FFontFromParent = false;
    }
  }
  Invalidate();
}

void TControl::SetParentFont(bool value) {
  FParentFont = value;
  if (value && FParent) {
    FFontFromParent = true;
    FFont.Assign(*FParent->Font());
    FFontFromParent = false;
  }
}

void TControl::SetColor(TColor value) {
  // Cleared even when the colour is the same, as setting it at all makes it the control's own.
  FParentColor = false;
  if (value == FColor) return;
  FColor = value;
  ApplyColor();
  if (auto* wc = dynamic_cast<TWinControl*>(this))
    for (int32_t i = 0; i < wc->ControlCount(); ++i)
      if (wc->Controls(i)->FParentColor) {
        wc->Controls(i)->SetColor(value);
        wc->Controls(i)->FParentColor = true;
      }
  Invalidate();
}

void TControl::SetParentColor(bool value) {
  FParentColor = value;
  if (value && FParent) {
    SetColor(FParent->Color());
    FParentColor = true;
  }
}

void TControl::ApplyColor() {
  if (!FWidget) return;
  COLORREF rgb = ColorToRGB(FColor);
  QColor c(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  QPalette p = FWidget->palette();
  // Plain widgets draw their background with the Window role, text fields and lists with Base, so
  // both get the colour.
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  FWidget->setPalette(p);
}

void TControl::SetCursor(TCursor value) {
  FCursor = value;
  if (!FWidget) return;
  if (value == crDefault)
    FWidget->unsetCursor();
  else
    FWidget->setCursor(CursorToQt(value));
}

void TControl::SetHint(const AnsiString& value) {
  FHint = value;
}

void TControl::SetShowHint(bool value) {
  FShowHint = value;
  FParentShowHint = false;
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  FPopupMenu = value;
  // Asks to hear of the menu's end, upon which Notification clears the pointer.
  if (value) value->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::BeginDrag(bool Immediate, int32_t Threshold) {
  DragBegin(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
  if (DragSource() == this) DragDone(Drop);
}

bool TControl::Dragging() const {
  return DragActive() && DragSource() == this;
}

bool TControl::MouseCapture() const {
  return Application && Application->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool value) {
  if (!Application) return;
  if (value)
    Application->SetCaptureControl(this);
  else if (Application->CaptureControl() == this)
    Application->SetCaptureControl(nullptr);
}

// A client area on a widget of its own (a list's viewport, an area inside a self-drawn edge) is
// repainted with its control.
void TControl::Invalidate() {
  if (FWidget) FWidget->update();
  if (QWidget* client = ClientWidget(); client && client != FWidget) client->update();
  if (FOverlayWidget) FOverlayWidget->update();
}

void TControl::InvalidateRect(const TRect& r) {
  const QRect area(r.Left, r.Top, r.Width(), r.Height());
  // The overlay widget covers the client area from its origin, so the same rectangle fits both.
  if (QWidget* client = ClientWidget()) client->update(area);
  if (FOverlayWidget) FOverlayWidget->update(area);
}

void TControl::Repaint() {
  // The widget's repaint also carries out the client area's pending update, once.
  if (QWidget* client = ClientWidget(); client && client != FWidget) client->update();
  if (FWidget) FWidget->repaint();
}

void TControl::Update() {
  if (FWidget) FWidget->repaint();
}

void TControl::BringToFront() {
  if (FWidget) FWidget->raise();
  // The list of children follows the stacking order, with the topmost one last.
  if (FParent) FParent->MoveControl(this, FParent->ControlCount() - 1);
}

void TControl::SendToBack() {
  if (FWidget) FWidget->lower();
  if (FParent) FParent->MoveControl(this, 0);
}

void TControl::SetOverlay(int32_t layer, TOverlayPaint paint) {
  FOverlays[layer] = std::move(paint);
  UpdateOverlayWidget();
  if (FOverlayWidget) FOverlayWidget->update();
}

void TControl::RemoveOverlay(int32_t layer) {
  if (FOverlays.erase(layer) == 0) return;
  // The overlay widget stays after its last layer is removed; this update wipes what was drawn.
  if (FOverlayWidget) FOverlayWidget->update();
}

void TControl::UpdateOverlayWidget() {
  // The overlay widget is made on first use, so controls without overlays never carry one.
  if (FOverlays.empty() && !FOverlayWidget) return;
  QWidget* client = ClientWidget();
  if (!client) return;
  if (!FOverlayWidget) {
    FOverlayWidget = new TOverlayWidget(this, client);
    // Lies over the whole client area, so mouse events must fall through it to the control.
    FOverlayWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    FOverlayWidget->show();
  }
  FOverlayWidget->setGeometry(0, 0, client->width(), client->height());
  // Widgets created later lie on top of earlier ones, so the overlay is raised again each time.
  FOverlayWidget->raise();
}

void TControl::PaintOverlays(QPainter& painter) {
  for (auto& overlay : FOverlays) {
    TOverlayPaint& paint = overlay.second;
    // A fresh canvas for each layer keeps pen, brush and font settings of one from reaching the
    // next; a failing layer does not stop those after it.
    TControlCanvas canvas;
    canvas.BeginPaint(painter, ClientWidth(), ClientHeight());
    Guarded(this, [&] { paint(&canvas); });
    canvas.EndPaint();
  }
}

void TControl::PaintWith(QPainter& painter) {
  (void)painter;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Resize() {
  UpdateOverlayWidget();
  if (OnResize) OnResize(this);
}

void TControl::DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept) {
  // Without a handler a drop is refused. With one it starts as accepted, and the handler has to
  // decline.
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int32_t X, int32_t Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int32_t X, int32_t Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

// ---------------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

namespace {

std::map<HWND, TWinControl*>& HandleMap() {
  // Holds only the controls whose handle was asked for, and is created on first use, independent
  // of the order in which static objects are set up.
  static std::map<HWND, TWinControl*> map;
  return map;
}

}  // namespace

TWinControl::~TWinControl() {
  // Marks the control first, so that RemoveControl, called by each dying child, does not realign
  // the rest.
  BeginDestroy();
  BlockWidgetSignals();
  if (FHandle) {
    DeallocateHWnd(FHandle);
    HandleMap().erase(FHandle);
  }
  // Children go first, as the VCL frees the controls a windowed control parents.
  while (!FControls.empty()) {
    TControl* c = FControls.back();
    delete c;
    // The child's destructor normally takes it out of the list; this covers the case where it is
    // still there, so the loop always ends. Freeing the children before this control's widget
    // matters as well, since Qt would delete their widgets along with it.
    if (!FControls.empty() && FControls.back() == c) FControls.pop_back();
  }
}

void TWinControl::DragAcceptFiles(bool accept) {
  FAcceptFiles = accept;
  ClientWidget()->setAcceptDrops(accept);
}

HWND TWinControl::Handle() {
  if (!FHandle) {
    // The handle is made on the first request and kept. Messages sent to it end in WndProc, with
    // exceptions handed to the application.
    FHandle = AllocateHWnd([this](TMessage& m) {
      try {
        WndProc(m);
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
      }
    });
    HandleMap()[FHandle] = this;
  }
  return FHandle;
}

// Calls WndProc directly, without needing a handle; exceptions reach the caller here.
LRESULT TWinControl::Perform(uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m;
  m.Msg = Msg;
  m.WParam = WParam;
  m.LParam = LParam;
  WndProc(m);
  return m.Result;
}

void TWinControl::WndProc(TMessage& Message) {
  (void)Message;
}

TWinControl* TWinControl::FindControl(HWND handle) {
  auto it = HandleMap().find(handle);
  return it == HandleMap().end() ? nullptr : it->second;
}

bool TWinControl::ContainsControl(const TControl* control) const {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
  // Only an aligned child leaves a gap to close.
  if (!Destroying() && control->Align() != alNone) Realign();
}

void TWinControl::MoveControl(TControl* control, int32_t index) {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it == FControls.end()) return;
  FControls.erase(it);
  // Clamped after the erase, when the list is one shorter. Moving A of A, B, C to index 2 leaves
  // B, C and inserts at 2, giving B, C, A.
  index = std::clamp(index, 0, ControlCount());
  FControls.insert(FControls.begin() + index, control);
}

int32_t TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  int32_t order = 0;
  for (TControl* c : Parent()->FControls) {
    if (c == this) return order;
    // Only windowed siblings count; graphic controls take no place in the tab order.
    if (dynamic_cast<TWinControl*>(c)) ++order;
  }
  return -1;
}

void TWinControl::SetTabOrder(int32_t value) {
  if (!Parent()) return;
  // Tab order follows the order of the parent's windowed children.
  std::vector<TWinControl*> wins;
  for (TControl* c : Parent()->FControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w != this) wins.push_back(w);
  // This control is not in the list yet, so the list's size is the last valid place. Moving C of
  // A, B, C to 0 gives C, A, B.
  value = std::clamp(value, 0, static_cast<int32_t>(wins.size()));
  wins.insert(wins.begin() + value, this);
  for (size_t i = 1; i < wins.size(); ++i)
    if (wins[i - 1]->Widget() && wins[i]->Widget())
      QWidget::setTabOrder(wins[i - 1]->Widget(), wins[i]->Widget());
  // The parent's list is rebuilt with the graphic controls first and the windowed ones after them
  // in their new order, which is what TabOrder counts.
  std::vector<TControl*> reordered;
  for (TControl* c : Parent()->FControls)
    if (!dynamic_cast<TWinControl*>(c)) reordered.push_back(c);
  reordered.insert(reordered.end(), wins.begin(), wins.end());
  Parent()->FControls = reordered;
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // Recorded before Qt is asked, so the form knows its active control even if its window is not
  // active and the focus comes later.
  if (TForm* form = GetParentForm(this)) form->NoteActiveControl(this);
  if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  QWidget* focus = QApplication::focusWidget();
  return focus && FromWidget(focus) == this;
}

void TWinControl::EnableAlign() {
  // Locks nest, and only the release of the last one realigns. The first test keeps an unmatched
  // call from taking the count below zero.
  if (FAlignLock > 0 && --FAlignLock == 0) Realign();
}

void TWinControl::ClientResized(int32_t oldWidth, int32_t oldHeight) {
  (void)oldWidth;
  (void)oldHeight;
  TRect r = AlignRect();
  // The size that counts is that of the area for children; if it did not change, nothing needs to
  // move.
  if (r.Width() == FLastClientWidth && r.Height() == FLastClientHeight) return;
  FLastClientWidth = r.Width();
  FLastClientHeight = r.Height();
  // Walks a copy, as resize handlers may add or remove controls. Anchored children move first,
  // then Realign places the aligned ones.
  for (TControl* c : std::vector<TControl*>(FControls)) c->ParentResized(r.Width(), r.Height());
  Realign();
}

void TWinControl::Realign() {
  // FAligning stops the recursion that SetBounds on a child would otherwise start by asking its
  // parent to realign.
  if (FAlignLock > 0 || FAligning || Destroying()) return;
  FAligning = true;
  TRect r = AlignRect();
  auto placeAll = [&](TAlign kind) {
    std::vector<TControl*> list;
    for (TControl* c : FControls)
      if (c->Align() == kind && c->Visible()) list.push_back(c);
    // Sorts by present position with the outermost first. For bottom and right the far edge is
    // negated: edges at 300 and 280 give -300 and -280, so the one at 300 stays at the bottom.
    // Ties keep the order of the list.
    auto key = [kind](const TControl* c) {
      switch (kind) {
        case alTop:
          return c->Top();
        case alBottom:
          return -(c->Top() + c->Height());
        case alLeft:
          return c->Left();
        case alRight:
          return -(c->Left() + c->Width());
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
      int32_t w = std::max(0, r.Width()), h = std::max(0, r.Height());
      switch (kind) {
        case alTop:
          c->SetBounds(r.Left, r.Top, w, c->Height());
          // The height is read again after SetBounds, so a change made by the control during the
          // call is counted.
          r.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(r.Left, r.Bottom - c->Height(), w, c->Height());
          r.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(r.Left, r.Top, c->Width(), h);
          r.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), h);
          r.Right -= c->Width();
          break;
        case alClient:
          // The remaining area is not reduced, so several client-aligned controls lie on top of
          // each other.
          c->SetBounds(r.Left, r.Top, w, h);
          break;
        default:
          break;
      }
    }
  };
  // The order decides who gets the corners. In an area of 400 by 300, a top of 30 and a bottom of
  // 20 take the full width, a left of 100 gets the 250 between them, and the client area is 300 by
  // 250 at 100, 30.
  for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) placeAll(kind);
  // Released before Realigned, which gets the area left over and may itself cause another layout.
  FAligning = false;
  Realigned(r);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The key is passed by reference; a handler that sets it to 0 stops the later stages in
  // HandleKey.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

// ---------------------------------------------------------------------------------------------

struct TControlCanvas::TDevices {
  // Declared first and so destroyed last, since the measuring device refers to it.
  QImage Scratch{1, 1, QImage::Format_ARGB32_Premultiplied};
  std::unique_ptr<TPainterDevice> Measure;
  std::unique_ptr<TPainterDevice> Paint;
};

TControlCanvas::TControlCanvas() : FDevices(std::make_unique<TDevices>()) {}

TControlCanvas::~TControlCanvas() {
  // Detaches the canvas from its device before the devices are destroyed.
  SetHandle(nullptr);
}

void TControlCanvas::CreateHandle() {
  // Outside a paint there is no painter, so a one-pixel image serves as the device, made once and
  // then reused.
  if (!FDevices->Measure) FDevices->Measure = std::make_unique<TPainterDevice>(&FDevices->Scratch);
  SetHandle(FDevices->Measure.get());
}

// Must be paired with EndPaint before the painter goes away, as the device made here keeps using
// it.
void TControlCanvas::BeginPaint(QPainter& painter, int32_t width, int32_t height) {
  TDeviceCaps caps;
  caps.Width = width;
  caps.Height = height;
  FDevices->Paint = std::make_unique<TPainterDevice>(&painter, caps);
  SetHandle(FDevices->Paint.get());
}

void TControlCanvas::EndPaint() {
  SetHandle(nullptr);
  FDevices->Paint.reset();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new TPaintWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  // Qt fills the background with the palette's Window colour, the one that ApplyColor sets, before
  // Paint runs.
  w->setAutoFillBackground(true);
  SetWidget(w);
}

void TCustomControl::PaintWith(QPainter& painter) {
  FCanvas.BeginPaint(painter, ClientWidth(), ClientHeight());
  if (HDC dc = FCanvas.Handle()) dc->SetOwnerWindow(this);
  try {
    Paint();
  } catch (...) {
    // The canvas must let go of the painter on failure too: the painter lives only in the paint
    // event, while the canvas stays with the control.
    FCanvas.EndPaint();
    throw;
  }
  FCanvas.EndPaint();
}

void TGraphicControl::PaintWith(QPainter& painter) {
  FCanvas.BeginPaint(painter, ClientWidth(), ClientHeight());
  try {
    Paint();
  } catch (...) {
    FCanvas.EndPaint();
    throw;
  }
  FCanvas.EndPaint();
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  auto* w = new TPaintWidget(this);
  // Never takes the focus, and leaves its background unfilled so that the parent shows through.
  w->setFocusPolicy(Qt::NoFocus);
  SetWidget(w);
}

// ---------------------------------------------------------------------------------------------

TControl* FindDragTarget(const TPoint& screenPos, bool AllowDisabled) {
  QPoint global = ToQPoint(screenPos);
  QWidget* window = nullptr;
  if (Screen) {
    // The active form first, then the others, as the topmost window wins.
    std::vector<TForm*> order;
    if (TForm* active = Screen->ActiveForm()) order.push_back(active);
    // Goes from the last form to the first, skipping the active one already in the list.
    for (int32_t i = Screen->FormCount() - 1; i >= 0; --i)
      if (Screen->Forms(i) != Screen->ActiveForm()) order.push_back(Screen->Forms(i));
    for (TForm* f : order) {
      QWidget* w = f->Widget()->window();  // an MDI child's controls are found through its frame
      if (w && w->isVisible() && w->frameGeometry().contains(global)) {
        window = w;
        break;
      }
    }
  }
  if (!window) return nullptr;
  QWidget* hit = window->childAt(window->mapFromGlobal(global));
  // No child under the point means the window's own surface was hit.
  if (!hit) hit = window;
  // Unless disabled controls are allowed, the search climbs from here to the nearest enabled
  // parent, and gives null when there is none.
  TControl* c = TControl::FromWidget(hit);
  while (c && !AllowDisabled && !c->Enabled()) c = c->Parent();
  return c;
}

HWND GetFocus() {
  auto* focused = dynamic_cast<TWinControl*>(TControl::FromWidget(QApplication::focusWidget()));
  // Asking for the handle creates it if needed. The result is 0 when nothing has the focus or it
  // lies outside a windowed control.
  return focused ? focused->Handle() : 0;
}
