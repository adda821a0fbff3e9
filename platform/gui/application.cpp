/*
 * Binds a Windows-style application object to Qt's event loop. A mouse event reaches the filter
 * first, which notes pointer and modifiers, offers a message to OnMessage, then tries the mouse
 * loop, the running drag and the captured control before Qt delivers it. Other threads get work
 * run by writing to an eventfd, whose notifier drains the queue on the main thread. Application,
 * Screen and Mouse stay null until the TApplication constructor sets them, so the free functions
 * test the pointer. Start and teardown follow a strict order, because notifier, filter and forms
 * need a living QApplication.
 */
#include "platform/gui/application.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/fonts.h"
#include "platform/gui/control.h"
#include "platform/gui/drag.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/mouseloop.h"
#include "platform/gui/qtconv.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/oserror.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;
TMouse* Mouse = nullptr;

namespace {

// Both objects are static, so Screen and Mouse stay usable after the TApplication is gone.
TScreen gScreen;
TMouse gMouse;
// Modifiers held at the last input event: what GetKeyState answers.
Qt::KeyboardModifiers gInputModifiers;

// Only the left button has a double-click message here; a right or middle double click is reported
// as another button-down. Any type that is neither press nor double click counts as a release, and
// 0 makes MouseEvent skip the hook.
uint32_t MouseMessageOf(QEvent::Type type, Qt::MouseButton button) {
  bool down = type == QEvent::MouseButtonPress, dbl = type == QEvent::MouseButtonDblClick;
  switch (button) {
    case Qt::LeftButton:
      return dbl ? WM_LBUTTONDBLCLK : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
    case Qt::RightButton:
      return down || dbl ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
      return down || dbl ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      return 0;
  }
}

uintptr_t KeyStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  uintptr_t k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

}  // namespace

// Wakes the event loop for work that other threads queue for the main thread. They only write to
// an eventfd that the loop watches: no Qt object is touched off the main thread, so the hand-off
// goes through locks that ThreadSanitizer sees (Qt's own are invisible to it).
class TMainThreadWaker {
 public:
  TMainThreadWaker() : FFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (FFd < 0) throw EOSError("Cannot create the event loop's wake-up: " + SysErrorMessage(errno));
    FNotifier = std::make_unique<QSocketNotifier>(FFd, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] {
      // The counter must be emptied before the queue runs. Three quick wakes make it 3, one read
      // takes it all and one pass follows; a wake during that pass makes the descriptor readable
      // again, so its work is not left waiting.
      uint64_t count = 0;
      (void)!read(FFd, &count, sizeof count);  // empties the counter
      ::ProcessMessages();
    });
  }
  ~TMainThreadWaker() {
    // The notifier goes first, so that it does not watch a descriptor already closed or reused.
    FNotifier.reset();
    close(FFd);
  }
  TMainThreadWaker(const TMainThreadWaker&) = delete;
  TMainThreadWaker& operator=(const TMainThreadWaker&) = delete;
  // Called from any thread; never blocks.
  void Wake() {
    const uint64_t one = 1;
    (void)!write(FFd, &one, sizeof one);
  }

 private:
  int FFd;
  std::unique_ptr<QSocketNotifier> FNotifier;
};

// Watches every input event of the application: the message hook, the running drag and the
// mouse capture see them before the controls do.
class TApplicationFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return MouseEvent(watched, static_cast<QMouseEvent*>(event));
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return KeyEvent(watched, static_cast<QKeyEvent*>(event));
      default:
        return false;
    }
  }

 private:
  static bool MouseEvent(QObject* watched, QMouseEvent* e) {
    // Qt offers a mouse event to the window object before the widget; passing over the former
    // keeps the hook from seeing it twice.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    QPoint global = widget->mapToGlobal(e->position().toPoint());
    TPoint screen = FromQPoint(global);
    if (Mouse) Mouse->NoteCursorPos(screen);
    gInputModifiers = e->modifiers();
    if (Application && Application->OnMessage) {
      TMsg msg;
      msg.message = e->type() == QEvent::MouseMove ? WM_MOUSEMOVE : MouseMessageOf(e->type(), e->button());
      if (msg.message != 0) {
        TControl* c = TControl::FromWidget(widget);
        auto* wc = dynamic_cast<TWinControl*>(c);
        msg.hwnd = wc ? wc->Handle() : 0;
        msg.wParam = KeyStateOf(e->modifiers(), e->buttons());
        msg.pt = screen;
        msg.time = static_cast<uint32_t>(e->timestamp());
        if (c) {
          TPoint p = c->ScreenToClient(screen);
          // X fills the low word and Y the high one: client point (-1, 2) gives 0x0002FFFF.
          // Without the mask a negative X would overwrite Y.
          msg.lParam = static_cast<intptr_t>((static_cast<uint32_t>(p.Y) << 16) |
                                             (static_cast<uint32_t>(p.X) & 0xFFFF));
        }
        if (Application->DispatchToHook(msg)) return true;
      }
    }
    // A drag followed by a mouse loop takes the pointer's input before anything else.
    if (MouseLoopInput(widget, e)) return true;
    // The left button's release first moves the drag to the release point, then completes it
    // there. Presses are swallowed meanwhile, but the release of another button goes on to the
    // capture check.
    if (DragActive()) {
      if (e->type() == QEvent::MouseMove) return DragMoveTo(screen);
      if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
        DragMoveTo(screen);
        DragDone(true);
        return true;
      }
      if (e->type() == QEvent::MouseButtonPress) return true;
    }
    TControl* capture = Application ? Application->CaptureControl() : nullptr;
    // Only events aimed at another widget are redirected; the captured control gets its own
    // through Qt. If its client origin is at screen (100, 50), a pointer at (90, 60) arrives as
    // (-10, 10), so its handlers must cope with points outside their area.
    if (capture && TControl::FromWidget(widget) != capture &&
        (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease)) {
      // The captured control gets the pointer wherever it is.
      TPoint p = capture->ScreenToClient(screen);
      TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
      // Exceptions must not unwind through Qt's event dispatch, so they end in HandleException.
      // Application is not null here, since the capture came from it.
      try {
        TMouseButton button = mbLeft;
        if (e->type() == QEvent::MouseMove)
          capture->MouseMove(shift, p.X, p.Y);
        else if (ButtonFromQt(e->button(), button))
          capture->MouseUp(button, shift, p.X, p.Y);
      } catch (const std::exception& ex) {
        Application->HandleException(capture, ex);
      }
      return true;
    }
    return false;
  }

  // Escape cancels a drag before the hook is asked. With no focus widget every receiver passes the
  // first test, and the message keeps hwnd 0.
  static bool KeyEvent(QObject* watched, QKeyEvent* e) {
    // Key events go to the focus widget and then, unaccepted, to its parents: the first counts.
    if (qobject_cast<QWidget*>(watched) != QApplication::focusWidget() && QApplication::focusWidget())
      return false;
    gInputModifiers = e->modifiers();
    if (DragActive() && e->type() == QEvent::KeyPress && e->key() == Qt::Key_Escape) {
      CancelDrag();
      return true;
    }
    if (Application && Application->OnMessage) {
      TMsg msg;
      msg.message = e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
      msg.wParam = VirtualKeyFromQt(e->key(), e->modifiers());
      if (Mouse) msg.pt = Mouse->CursorPos();
      if (QWidget* focus = QApplication::focusWidget())
        if (auto* wc = dynamic_cast<TWinControl*>(TControl::FromWidget(focus))) msg.hwnd = wc->Handle();
      if (Application->DispatchToHook(msg)) return true;
    }
    return false;
  }
};

// QApplication must exist before the waker, whose notifier needs Qt's event dispatcher. The
// globals are set before the filter is installed, because the filter reads them on each input
// event.
TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  // Window coordinates and font sizes are logical pixels at 96 per inch on every display.
  if (!std::getenv("QT_FONT_DPI")) qputenv("QT_FONT_DPI", "96");
  InitMainThread();
  FQApp = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
  Screen = &gScreen;
  Mouse = &gMouse;
  FFilter = std::make_unique<TApplicationFilter>();
  FQApp->installEventFilter(FFilter.get());
  // Work queued for the main thread (posted messages, synchronized calls) runs from the event loop.
  FWaker = std::make_unique<TMainThreadWaker>();
  // The callback holds a bare pointer to the waker, so the destructor clears it before the waker
  // is freed.
  SetWakeMainThread([waker = FWaker.get()] { waker->Wake(); });
  // Model code shows the hourglass and hands plug-ins the application window through these.
  TGuiHooks hooks;
  // The returned cursor is the caller's token for EndBusyCursor, which lets pairs nest: the outer
  // call returns crDefault, the inner one crHourGlass, so the inner end keeps the hourglass and
  // the outer end restores the default.
  hooks.BeginBusyCursor = [] {
    const TCursor previous = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    return int32_t{previous};
  };
  hooks.EndBusyCursor = [](int32_t previous) { Screen->SetCursor(static_cast<TCursor>(previous)); };
  hooks.ApplicationWindow = []() -> HWND {
    return Application && Application->MainForm() ? Application->MainForm()->Handle() : 0;
  };
  hooks.SetHintPause = [this](int32_t milliseconds) { SetHintPause(milliseconds); };
  SetGuiHooks(std::move(hooks));
}

// Teardown runs from the outside in. The wake callback and the hooks are cleared first, as they
// point into this object; then the owned components go while QApplication still lives, because
// widgets cannot outlive it. Application stays set until they are gone, so their destructors can
// still reach it.
TApplication::~TApplication() {
  BeginDestroy();
  SetWakeMainThread({});
  FWaker.reset();
  SetGuiHooks({});
  DestroyComponents();
  FQApp->removeEventFilter(FFilter.get());
  if (Application == this) Application = nullptr;
  FQApp.reset();
}

// A quit requested before exec starts has no effect in Qt, so the flag carries a Terminate called
// from a form's OnCreate. It is tested again after Show, whose handlers may also terminate.
void TApplication::Run() {
  if (FMainForm && FShowMainForm && !FTerminated) FMainForm->Show();
  if (!FTerminated) QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  QCoreApplication::quit();
}

// Drains the main-thread queue first, then handles pending Qt events without waiting for new ones.
void TApplication::ProcessMessages() {
  ::ProcessMessages();
  QApplication::processEvents(QEventLoop::AllEvents);
}

// Blocks while nothing is pending; a wake from another thread also ends the wait, as it arrives as
// a notifier event.
void TApplication::HandleMessage() {
  QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

AnsiString TApplication::ExeName() const {
  return FromQString(QCoreApplication::applicationFilePath());
}

// OnHint fires only on a change, and FHint is stored first so that the handler reads the new text.
void TApplication::SetHint(const AnsiString& value) {
  if (value == FHint) return;
  FHint = value;
  if (OnHint) OnHint(this);
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  if (dynamic_cast<const EAbort*>(&E)) return;  // the silent exception
  if (OnException)
    OnException(Sender, E);
  else
    ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
  AnsiString text = E.what();
  // Closes the text with a full stop: "Disk full" becomes "Disk full.", while an empty text stays
  // empty.
  if (!text.empty() && text.back() != '.') text += '.';
  ::MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, uint32_t Flags) {
  return ::MessageBox(Text, Caption.empty() ? FTitle : Caption, Flags);
}

// A handler that throws has its exception reported here, and the result is whatever it had put in
// handled by then: still false if it had not set it, so the message goes on to the control.
bool TApplication::DispatchToHook(TMsg& msg) {
  if (!OnMessage) return false;
  bool handled = false;
  try {
    OnMessage(msg, handled);
  } catch (const std::exception& e) {
    HandleException(this, e);
  }
  return handled;
}

// The free notification makes a dying control reach Notification, which clears the pointer before
// it can dangle. Returning early for the same control avoids registering twice.
void TApplication::SetCaptureControl(TControl* control) {
  if (FCaptureControl == control) return;
  if (FCaptureControl) FCaptureControl->RemoveFreeNotification(this);
  FCaptureControl = control;
  if (control) control->FreeNotification(this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FCaptureControl) FCaptureControl = nullptr;
}

// ---------------------------------------------------------------------------------------------

int32_t TScreen::Width() const {
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen the size falls back to 1024 by 768.
  return s ? s->geometry().width() : 1024;
}

int32_t TScreen::Height() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

// Qt keeps override cursors on a stack. Popping the old one before pushing the new keeps at most
// one entry from here, so going from the hourglass to another shape and then to crDefault leaves
// none behind.
void TScreen::SetCursor(TCursor value) {
  if (value == FCursor) return;
  if (FCursor != crDefault) QApplication::restoreOverrideCursor();
  FCursor = value;
  if (value != crDefault) QApplication::setOverrideCursor(QCursor(CursorToQt(value)));
}

// The list is built on the first call and kept; the screen owns it, so callers must not delete it.
TStringList* TScreen::Fonts() {
  if (!FFonts) {
    FFonts = std::make_unique<TStringList>();
    for (const auto& family : InstalledFontFamilies()) FFonts->Add(family);
  }
  return FFonts.get();
}

TForm* TScreen::ActiveForm() const {
  return FActiveForm;
}

TControl* TScreen::ActiveControl() const {
  return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

// Removing first prevents duplicates: a form added again moves to the end of the list.
void TScreen::AddForm(TForm* form) {
  RemoveForm(form);
  FForms.push_back(form);
}

void TScreen::RemoveForm(TForm* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  if (FActiveForm == form) FActiveForm = nullptr;
}

// ---------------------------------------------------------------------------------------------

int16_t GetKeyState(int32_t VirtKey) {
  Qt::KeyboardModifier modifier;
  switch (VirtKey) {
    case VK_SHIFT:
      modifier = Qt::ShiftModifier;
      break;
    case VK_CONTROL:
      modifier = Qt::ControlModifier;
      break;
    case VK_MENU:
      modifier = Qt::AltModifier;
      break;
    default:
      // Other keys always read as up, since only modifiers are recorded.
      return 0;
  }
  // -32768 sets just the high bit of the 16-bit result, the Windows sign for a key held down, so
  // both a test for below zero and a mask with 0x8000 work.
  return gInputModifiers.testFlag(modifier) ? static_cast<int16_t>(-32768) : 0;
}

// The stored position changes at once, without waiting for a mouse event; on the offscreen
// platform it is the only thing that changes.
void TMouse::SetCursorPos(const TPoint& p) {
  FCursorPos = p;
  if (QGuiApplication::platformName() != "offscreen") QCursor::setPos(ToQPoint(p));
}

TControl* TMouse::Capture() const {
  return Application ? Application->CaptureControl() : nullptr;
}

void TMouse::SetCapture(TControl* control) {
  if (Application) Application->SetCaptureControl(control);
}

void SetCursorPos(int32_t X, int32_t Y) {
  // Before the application exists the call is ignored.
  if (Mouse) Mouse->SetCursorPos(Point(X, Y));
}

TPoint GetCursorPos() {
  return Mouse ? Mouse->CursorPos() : TPoint{};
}

TPoint GetMessagePos() {
  // Every input message notes the pointer where it came.
  return Mouse ? Mouse->CursorPos() : TPoint{};
}
