/*
 * Turns test steps into Qt events sent straight to the widgets behind the controls. A mouse call
 * resolves its point, finds the widget under it and sends the event there; a key call first picks
 * the widget that would have the keyboard. sendEvent runs the handlers before it returns, and the
 * complete gestures, such as a click or a drag, then run the pending events too, while the single
 * mouse steps do not. Modal forms and mouse loops block their caller, so their answers are queued
 * as hooks beforehand.
 */
#include "platform/gui/testing/harness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/mouseloop.h"
#include "platform/gui/msgdialog.h"
#include "platform/gui/qtconv.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/osfilename.h"

namespace gui_test {

namespace {

// The widget that takes input at a client point of the control (a list's viewport, a button).
QWidget* InputWidgetAt(TControl* control, QPoint& pos) {
  QWidget* client = control->ClientWidget();
  // childAt finds the deepest child, which may be an inner part without a control or belong to
  // another control. The climb stops at the first widget that maps to this control; if there is
  // none, the client widget takes the input and pos stays as it was.
  QWidget* w = client->childAt(pos);
  while (w && TControl::FromWidget(w) != control) w = w->parentWidget();
  if (!w || w == client) return client;
  pos = w->mapFrom(client, pos);
  return w;
}

QPoint Resolve(TControl* control, int32_t x, int32_t y) {
  // Both coordinates must be negative to mean the centre: in a 200 by 100 client (-1, -1) becomes
  // (100, 50), while (-1, 5) is kept as a point outside the left edge.
  if (x < 0 && y < 0) return QPoint(control->ClientWidth() / 2, control->ClientHeight() / 2);
  return QPoint(x, y);
}

Qt::MouseButtons HeldButtons(TShiftState shift) {
  return ButtonsToQt(shift);
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
  // Qt wants the same point relative to the widget, to the screen and to the window; all three are
  // derived from pos so that they agree.
  QPointF local(pos);
  QPointF global(w->mapToGlobal(pos));
  QPointF scene(w->window()->mapFromGlobal(global.toPoint()));
  QMouseEvent e(type, local, scene, global, button, buttons, modifiers);
  QApplication::sendEvent(w, &e);
}

// The widget that takes typed keys for a control.
QWidget* KeyWidget(TWinControl* control) {
  // The order matters: a focused widget of this control wins, then a combo box's edit field, then
  // a visible editor directly inside, and last the control's own widget. Focus in another control
  // is ignored, so keys reach the control the test named.
  QWidget* focus = QApplication::focusWidget();
  if (focus && TControl::FromWidget(focus) == control) return focus;
  QWidget* w = control->Widget();
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) return combo->lineEdit();
  // An editor open inside the control (a grid's cell editor) takes the keys.
  for (QLineEdit* edit : w->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (edit->isVisible()) return edit;
  return w;
}

}  // namespace

void ProcessEvents() {
  if (Application) Application->ProcessMessages();
}

void TickTimer(TTimer* timer) {
  if (timer->Enabled() && timer->Interval() > 0) timer->Tick();
}

void MouseDown(TControl* control, int32_t x, int32_t y, TMouseButton button, TShiftState shift) {
  QPoint pos = Resolve(control, x, y);
  QWidget* w = InputWidgetAt(control, pos);
  Qt::MouseButton b = ButtonToQt(button);
  // In Qt the held buttons of a press already include the button going down, and those of a
  // release no longer include the one going up; MouseUp masks it out for that reason.
  SendMouse(w, QEvent::MouseButtonPress, pos, b, HeldButtons(shift) | b, ModifiersToQt(shift));
}

void MouseMove(TControl* control, int32_t x, int32_t y, TShiftState shift) {
  QPoint pos = Resolve(control, x, y);
  QWidget* w = InputWidgetAt(control, pos);
  SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, HeldButtons(shift), ModifiersToQt(shift));
}

void MouseUp(TControl* control, int32_t x, int32_t y, TMouseButton button, TShiftState shift) {
  QPoint pos = Resolve(control, x, y);
  QWidget* w = InputWidgetAt(control, pos);
  Qt::MouseButton b = ButtonToQt(button);
  SendMouse(w, QEvent::MouseButtonRelease, pos, b, HeldButtons(shift) & ~Qt::MouseButtons(b),
            ModifiersToQt(shift));
}

void Wheel(TControl* control, int32_t x, int32_t y, int32_t Delta, TShiftState shift) {
  QPoint pos = Resolve(control, x, y);
  QWidget* w = InputWidgetAt(control, pos);
  // The empty point is the pixel delta; the turn goes in as an angle delta on the vertical axis
  // only.
  QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, Delta), HeldButtons(shift),
                ModifiersToQt(shift), Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

void MouseEnter(TControl* control, int32_t x, int32_t y) {
  QWidget* w = control->Widget();
  // The point is given in client coordinates, but the event goes to the outer widget, whose origin
  // can differ, so it is converted by way of the screen.
  QPoint global = control->ClientWidget()->mapToGlobal(Resolve(control, x, y));
  QPointF local(w->mapFromGlobal(global));
  QPointF scene(w->window()->mapFromGlobal(global));
  QEnterEvent e(local, scene, QPointF(global));
  QApplication::sendEvent(w, &e);
}

void MouseLeave(TControl* control) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(control->Widget(), &e);
}

void Click(TControl* control, int32_t x, int32_t y, TMouseButton button, TShiftState shift) {
  // The centre is worked out once, so the release lands where the press did even if a handler
  // resizes the control in between.
  QPoint pos = Resolve(control, x, y);
  MouseDown(control, pos.x(), pos.y(), button, shift);
  MouseUp(control, pos.x(), pos.y(), button, shift);
  ProcessEvents();
}

void DblClick(TControl* control, int32_t x, int32_t y, TShiftState shift) {
  QPoint pos = Resolve(control, x, y);
  QWidget* w = InputWidgetAt(control, pos);
  // A frame's document area takes the clicks between its child windows.
  if (auto* area = w->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly);
      area && area->geometry().contains(pos)) {
    pos = area->viewport()->mapFrom(w, pos);
    w = area->viewport();
  }
  const Qt::KeyboardModifiers keys = ModifiersToQt(shift);
  // Qt reports a double click as press, release, double click, release. The first pair therefore
  // runs the single-click handlers as well.
  SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, keys);
  SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, keys);
  SendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton, keys);
  SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, keys);
  ProcessEvents();
}

void Drag(TControl* from, TPoint fromPos, TControl* to, TPoint toPos, int steps, TShiftState shift) {
  const Qt::KeyboardModifiers keys = ModifiersToQt(shift);
  // Both points are taken as they are; (-1, -1) does not mean the centre here.
  QPoint start(fromPos.X, fromPos.Y);
  QWidget* w = InputWidgetAt(from, start);
  // As with a real mouse, the widget pressed keeps getting the pointer until the release.
  QPoint startGlobal = w->mapToGlobal(start);
  QPoint endGlobal = to->ClientWidget()->mapToGlobal(QPoint(toPos.X, toPos.Y));
  SendMouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, keys);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing puts the last move exactly on the end point: from 10 to 90 in 4
    // steps the pointer passes 30, 50, 70 and 90. With no steps only the press and the release are
    // sent.
    QPoint g = startGlobal + (endGlobal - startGlobal) * i / steps;
    SendMouse(w, QEvent::MouseMove, w->mapFromGlobal(g), Qt::NoButton, Qt::LeftButton, keys);
  }
  SendMouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(endGlobal), Qt::LeftButton, Qt::NoButton, keys);
  ProcessEvents();
}

void OnNextMouseLoop(std::function<void()> script) {
  PushMouseLoopHook(std::move(script));
}

void DropFiles(TWinControl* control, const std::vector<AnsiString>& files, TPoint pos) {
  // Both events merely point to the data, which can live on the stack because they are delivered
  // before the function returns.
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(OsFileName(f)));
  data.setUrls(urls);
  QWidget* w = control->ClientWidget();
  QPoint at(pos.X, pos.Y);
  // Qt delivers the drop to the widget that accepted the drag's entry.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  // A control that refuses the entry gets no drop, so its drop handler does not run.
  if (enter.isAccepted()) {
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
  }
  ProcessEvents();
}

namespace {

// The press and release of a virtual key with modifiers, sent to a widget.
void SendKey(QWidget* w, uint16_t key, TShiftState shift) {
  int qtKey = QtKeyFromVirtualKey(key);
  // Letter keys have the codes of the capitals: 65 gives "A" with Shift and 65 + 32 = 97, "a",
  // without. Digits lie below 'A' and stay as they are, so Shift+1 still types "1". With Ctrl or
  // Alt, letters and digits carry no text, and neither do keys such as the arrows.
  QString text;
  if (key == VK_RETURN)
    text = "\r";
  else if (key == VK_ESCAPE)
    text = QString(QChar(27));
  else if (key == VK_BACK)
    text = QString(QChar(8));
  else if (key == VK_TAB)
    text = "\t";
  else if (key == VK_SPACE)
    text = " ";
  else if (!shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
           ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')))
    text = QString(QChar(shift.Contains(ssShift) || key < 'A' ? key : key + 32));
  Qt::KeyboardModifiers modifiers = ModifiersToQt(shift);
  if (IsKeypadKey(key)) modifiers |= Qt::KeypadModifier;
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  QApplication::sendEvent(w, &release);
}

}  // namespace

void PressKey(TWinControl* control, uint16_t key, TShiftState shift) {
  SendKey(KeyWidget(control), key, shift);
  ProcessEvents();
}

void PressMenuKey(uint16_t key, TShiftState shift) {
  QWidget* menu = QApplication::activePopupWidget();
  // ASSERT_NE returns from this function on failure, so no key is sent to a null widget; the
  // calling test itself goes on.
  ASSERT_NE(menu, nullptr) << "no menu shows";
  SendKey(menu, key, shift);
  ProcessEvents();
}

void TypeText(TWinControl* control, const AnsiString& text) {
  // The widget is chosen once, so all the characters go to it even if a handler moves the focus
  // midway.
  QWidget* w = KeyWidget(control);
  for (QChar c : ToQString(text)) {
    // 'b' becomes Key_A + 1, which is Key_B, and 'B' the same key with Shift. Punctuation and
    // characters beyond ASCII keep Key_unknown and are told apart by the event's text alone.
    int qtKey = Qt::Key_unknown;
    if (c.isLetter() && c.unicode() < 128)
      qtKey = Qt::Key_A + (c.toUpper().unicode() - 'A');
    else if (c.isDigit() && c.unicode() < 128)
      qtKey = Qt::Key_0 + (c.unicode() - '0');
    else if (c == ' ')
      qtKey = Qt::Key_Space;
    Qt::KeyboardModifiers m = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, qtKey, m, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, m, QString(c));
    QApplication::sendEvent(w, &release);
  }
  ProcessEvents();
}

void PickMenuItem(TMenuItem* item) {
  // The user opens each menu above the item first.
  std::vector<TMenuItem*> path;
  // The root has no parent and is left out. Inserting at the front puts the outermost menu first:
  // for an item in File > Export the path is File, Export.
  for (TMenuItem* p = item->Parent(); p && p->Parent(); p = p->Parent()) path.insert(path.begin(), p);
  for (TMenuItem* p : path)
    if (QMenu* menu = p->SubMenu()) Q_EMIT menu->aboutToShow();
  // The trigger comes after the opening signals, so handlers that update the items as a menu opens
  // have already run.
  item->Action()->trigger();
  // A chosen popup menu closes, as it does under the pointer.
  for (TMenuItem* p = item; p; p = p->Parent())
    if (!p->Parent())
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMenu")) w->hide();
  ProcessEvents();
}

void HighlightMenuItem(TMenuItem* item) {
  std::vector<TMenuItem*> path;
  for (TMenuItem* p = item->Parent(); p && p->Parent(); p = p->Parent()) path.insert(path.begin(), p);
  ASSERT_FALSE(path.empty()) << "the item is not in a submenu";
  // The bar is recognised by holding the action of the outermost menu; it stays null for a popup
  // menu, which is then opened at the screen's corner.
  QMenuBar* bar = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* b = qobject_cast<QMenuBar*>(w); b && b->isVisible() && b->actions().contains(path[0]->Action()))
      bar = b;
  QMenu* shown = nullptr;
  for (TMenuItem* p : path) {
    QMenu* menu = p->SubMenu();
    ASSERT_NE(menu, nullptr);
    if (!shown && bar) {
      bar->setActiveAction(p->Action());
    } else {
      const QPoint at =
          shown ? shown->mapToGlobal(shown->actionGeometry(p->Action()).topRight()) : QPoint(0, 0);
      menu->popup(at);
    }
    ProcessEvents();
    // Each menu must be on the screen before the next opens, because the next one's place is
    // measured from the item's geometry in it.
    ASSERT_TRUE(menu->isVisible()) << p->Caption();
    shown = menu;
  }
  shown->setActiveAction(item->Action());
  ProcessEvents();
}

void OnNextModal(std::function<void(TForm* form)> handler) {
  PushModalHook(std::move(handler));
}

bool ClickModalButton(TForm* form, TModalResult result) {
  // The first matching button wins. Hidden and disabled ones are passed over, since a user could
  // not press them either; with no match nothing is clicked and the result is false.
  for (int32_t i = 0; i < form->ComponentCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(form->Components(i));
    if (button && button->ModalResult() == result && button->Visible() && button->Enabled()) {
      Click(button);
      return true;
    }
  }
  return false;
}

void AnswerNextMessageBox(TModalResult result, AnsiString* text) {
  // The handler runs later, when the box shows, so the string behind text must still exist then.
  OnNextModal([result, text](TForm* form) {
    // A failed EXPECT does not return, so a form of the wrong kind still gets an answer below
    // instead of staying open. The text is read before the click, which may end the form.
    EXPECT_TRUE(IsMessageDialog(form)) << "the next modal form is not a message box";
    if (text) *text = MessageDialogText(form);
    if (!ClickModalButton(form, result)) {
      ADD_FAILURE() << "the message box has no button for the answer " << result;
      form->SetModalResult(mrCancel);
    }
  });
}

QImage Grab(TControl* control) {
  // grab renders the widget and its children itself, so it works offscreen and for a window
  // covered by others.
  return control->Widget()->grab().toImage();
}

bool GrabToPng(TControl* control, const std::string& path) {
  return Grab(control).save(QString::fromStdString(path), "PNG");
}

}  // namespace gui_test
