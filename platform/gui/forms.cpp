/*
 * Ties a form's stored bounds, visibility and styles to its Qt window, and runs activation, modal
 * showing and closing. Changes travel both ways: setters push the stored values to the widgets,
 * and move and resize events come back through WindowResized, which stops when nothing differs. A
 * close request from the window goes through Close, where CloseQuery may refuse it and OnClose
 * picks the action; for a modal form the loop in ShowModal takes those steps instead. Once
 * FMDIWindow is set the form lives in a frame's sub-window, so many methods branch on it first.
 */
#include "platform/gui/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/mdi_widgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/gui/qtconv.h"
#include "platform/gui/stdctrls.h"

// The top-level window of a form: closing it runs the form's close protocol.
class TFormWindow : public QWidget {
 public:
  explicit TFormWindow(TForm* form) : FForm(form) {}

 protected:
  // The event is ignored so that Qt leaves the window open; hiding or deleting it is left to the
  // form's Close, whose handlers may refuse.
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    FForm->WindowCloseRequested();
  }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::ActivationChange) FForm->WindowActivated(isActiveWindow());
    QWidget::changeEvent(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    FForm->WindowResized();
  }
  // Moves share the resize handler because WindowResized compares position as well as size.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    FForm->WindowResized();
  }

 private:
  TForm* FForm;
};

// Like the other three setters, stores the limit and applies it at once; FForm is null until the
// form's constructor sets it, and then the value is only stored.
void TSizeConstraints::SetMinWidth(int32_t v) {
  FMinWidth = v;
  if (FForm) FForm->ApplyConstraints();
}
void TSizeConstraints::SetMinHeight(int32_t v) {
  FMinHeight = v;
  if (FForm) FForm->ApplyConstraints();
}
void TSizeConstraints::SetMaxWidth(int32_t v) {
  FMaxWidth = v;
  if (FForm) FForm->ApplyConstraints();
}
void TSizeConstraints::SetMaxHeight(int32_t v) {
  FMaxHeight = v;
  if (FForm) FForm->ApplyConstraints();
}

// Builds two nested widgets: FWindow is the window itself, FClient the area below the menu bar
// that paints and takes input. FClient must exist before any layout runs, as LayoutWindow uses it
// unchecked.
TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  FConstraints.FForm = this;
  FWindow = new TFormWindow(this);
  FWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  FClient = new TPaintWidget(this, FWindow);
  FClient->setFocusPolicy(Qt::NoFocus);
  SetWidget(FWindow);
  AddInputWidget(FClient);
  // The qualified call avoids TForm::SetVisible, whose show and hide steps have no place in
  // construction.
  TControl::SetVisible(false);
  TControl::SetBounds(0, 0, 320, 240);
  ApplyWindowFlags();
  FIcon.OnChange = [this](TObject*) {
    FWindow->setWindowIcon(FIcon.Empty() ? QIcon() : QIcon(QPixmap::fromImage(FIcon.Image())));
  };
  if (Screen) Screen->AddForm(this);
}

// OnDestroy runs first, while the form is still in its frame and in Screen's list. Its exceptions
// are handed to Application, since one leaving a destructor would end the program.
TForm::~TForm() {
  BeginDestroy();
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(this, e);
    }
  }
  LeaveMDI();
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  FWindow->hide();
}

// FCreated is set before the event fires, so a repeated or nested call does not fire OnCreate
// again.
void TForm::AfterConstruction() {
  if (FCreated) return;
  FCreated = true;
  if (OnCreate) OnCreate(this);
}

int32_t TForm::MenuHeight() const {
  QMenuBar* bar = FMenu ? FMenu->MenuBar() : nullptr;
  return bar ? bar->sizeHint().height() : 0;
}

// The form's Height includes the menu bar: with Height 240 and a bar of 20, the client widget
// starts at y 20 and is 220 high. A form lower than its bar gets a client height of 0, not a
// negative one.
void TForm::LayoutWindow() {
  if (FMDIWindow) {  // a child's menu shows in its frame's bar
    FClient->setGeometry(0, 0, ClientWidth(), ClientHeight());
    return;
  }
  int32_t mh = MenuHeight();
  if (FMenu && FMenu->MenuBar()) FMenu->MenuBar()->setGeometry(0, 0, Width(), mh);
  FClient->setGeometry(0, mh, std::max(0, Width()), std::max(0, Height() - mh));
}

void TForm::ApplyGeometry() {
  // Limits first: a fixed-border window's old fixed size would clamp the new geometry.
  ApplyConstraints();
  // A child's window keeps its place while it is maximised or minimised.
  if (!FMDIWindow || !(FMDIWindow->isMaximized() || FMDIWindow->isMinimized()))
    FrameWidget()->setGeometry(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
  LayoutWindow();
}

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  LayoutWindow();
}

// For an MDI child the sub-window's contents rectangle decides, as its Width and Height include
// the frame drawn around it.
int32_t TForm::ClientWidth() const {
  return FMDIWindow ? FMDIWindow->contentsRect().width() : Width();
}
int32_t TForm::ClientHeight() const {
  return FMDIWindow ? FMDIWindow->contentsRect().height() : std::max(0, Height() - MenuHeight());
}
void TForm::SetClientWidth(int32_t value) {
  SetBounds(Left(), Top(), value, Height());
}
// The inverse of ClientHeight for a top-level form: asking for 200 with a bar of 20 sets Height to
// 220.
void TForm::SetClientHeight(int32_t value) {
  SetBounds(Left(), Top(), Width(), value + MenuHeight());
}
QWidget* TForm::ClientWidget() const {
  return FClient;
}

// Takes a move or resize made from outside into the stored bounds. Geometry that the form applied
// itself comes back as an event with equal values and ends at the comparison, which keeps the two
// directions from chasing each other.
void TForm::WindowResized() {
  QRect g = FrameWidget()->geometry();
  if (g.x() == Left() && g.y() == Top() && g.width() == Width() && g.height() == Height()) return;
  TWinControl::SetBounds(g.x(), g.y(), g.width(), g.height());
  LayoutWindow();
}

// A fixed border pins minimum and maximum to the current size, so this must run again whenever the
// size changes. For the other styles both limits are rewritten, which also lifts a pin left by an
// earlier border style.
void TForm::ApplyConstraints() {
  bool fixed = FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow ||
               FBorderStyle == bsNone;
  if (fixed) {
    FrameWidget()->setFixedSize(std::max(1, Width()), std::max(1, Height()));
    return;
  }
  FrameWidget()->setMinimumSize(FConstraints.FMinWidth, FConstraints.FMinHeight);
  FrameWidget()->setMaximumSize(FConstraints.FMaxWidth > 0 ? FConstraints.FMaxWidth : QWIDGETSIZE_MAX,
                                FConstraints.FMaxHeight > 0 ? FConstraints.FMaxHeight : QWIDGETSIZE_MAX);
}

void TForm::ApplyWindowFlags() {
  if (FMDIWindow) return;  // a child's window is its frame's sub-window
  // A form given a parent is a child window inside it (a form placed on a panel); it keeps the
  // place its parent gives it and is never the active form itself.
  if (Parent()) {
    // setWindowFlags hides a window as a side effect, so its visibility is noted before and
    // restored after; the top-level path below does the same.
    const bool visible = FWindow->isVisible();
    FWindow->setWindowFlags(Qt::Widget);
    ApplyGeometry();
    if (visible) FWindow->show();
    return;
  }
  Qt::WindowFlags flags = Qt::Window;
  switch (FBorderStyle) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsDialog:
      flags = Qt::Dialog;
      break;
    case bsToolWindow:
    case bsSizeToolWin:
      flags = Qt::Tool;
      break;
    default:
      break;
  }
  // CustomizeWindowHint turns off Qt's default title bar buttons, so just those added here appear.
  // Without biSystemMenu there is no close button, and no minimise or maximise button either.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (FBorderIcons & biSystemMenu) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
      if (FBorderIcons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (FBorderIcons & biHelp) flags |= Qt::WindowContextHelpButtonHint;
  if (FFormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  bool visible = FWindow->isVisible();
  FWindow->setWindowFlags(flags);
  ApplyConstraints();
  if (visible) FWindow->show();
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  FBorderStyle = value;
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  FBorderIcons = value;
  ApplyWindowFlags();
}

// A form can become a frame or a child only from fsNormal, and keeps that style afterwards. So
// fsNormal to fsStayOnTop passes, while fsStayOnTop to fsMDIChild throws.
void TForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  const bool mdi = [](TFormStyle s) { return s == fsMDIForm || s == fsMDIChild; }(value);
  if (FMDIClient || FMDIWindow || (mdi && FFormStyle != fsNormal))
    throw EInvalidOperation("Cannot change the style of a multi-document form");
  FFormStyle = value;
  if (value == fsMDIForm) BecomeMDIFrame();
  if (value == fsMDIChild) BecomeMDIChild();
  ApplyWindowFlags();
}

// Read from the widget instead of a field, so changes the user makes are seen. Minimised is tested
// first because Qt can report a window as both minimised and maximised.
TWindowState TForm::WindowState() const {
  if (FrameWidget()->isMinimized()) return wsMinimized;
  if (FrameWidget()->isMaximized()) return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
  Qt::WindowStates s = Qt::WindowNoState;
  if (value == wsMinimized) s = Qt::WindowMinimized;
  if (value == wsMaximized) s = Qt::WindowMaximized;
  FrameWidget()->setWindowState(s);
}

// A child counts as active when it is its frame's active child, even while another window has the
// focus.
bool TForm::Active() const {
  if (FMDIFrame) return FMDIFrame->FActiveMDIChild == this;
  return Screen && Screen->ActiveForm() == this;
}

void TForm::TextChanged() {
  if (FMDIWindow) {
    FMDIWindow->setWindowTitle(ToQString(FText));
    if (FMDIFrame) FMDIFrame->UpdateMDIChrome();
  } else if (FMDIClient) {
    UpdateMDIChrome();
  } else {
    FWindow->setWindowTitle(ToQString(FText));
  }
}

// Where a top-level form shows first: formplace.cpp.
void PlaceForm(TForm& form);

// FPlaced makes this happen once; a form hidden and shown again stays where it was last.
void TForm::PlaceOnFirstShow() {
  if (FPlaced || FMDIWindow || Parent()) return;
  FPlaced = true;
  PlaceForm(*this);
}

void TForm::SetVisible(bool value) {
  if (FMDIWindow) {
    // A child shows in its frame and becomes the active child; hiding it activates the next.
    if (value == !FMDIWindow->isHidden()) return;
    value ? DoShow() : DoHide();
    TControl::SetVisible(value);
    // The frame drops the child as its active one before the sub-window is hidden.
    if (!value && FMDIFrame->FActiveMDIChild == this) FMDIFrame->MDIChildLost(this);
    FMDIWindow->setVisible(value);
    if (value) {
      FMDIFrame->FMDIClient->KeepInside(*this);
      ApplyGeometry();
      FMDIFrame->ActivateMDIChild(this);
    }
    FMDIFrame->UpdateMDIChrome();
    return;
  }
  // A form inside a hidden parent is shown once it is not hidden itself.
  const bool shown = Parent() ? !FWindow->isHidden() : FWindow->isVisible();
  // The stored flag and the real window must both match to skip the work; if they disagree, the
  // steps below bring them together again.
  if (value == Visible() && value == shown) return;
  if (value) {
    PlaceOnFirstShow();
    // OnShow runs after placing but before the window appears, so bounds it sets are applied by
    // ApplyGeometry ahead of the first display.
    DoShow();
    TControl::SetVisible(true);
    ApplyGeometry();
    FWindow->show();
    if (Parent()) return;  // it shows inside its parent's window
    BringToFront();
    if (Screen) Screen->AddForm(this);  // keeps the newest shown form last
    // Activates at once without waiting for Qt's event. When that event arrives, WindowActivated
    // finds the form already active and returns, so OnActivate does not fire twice.
    WindowActivated(true);
    // SetActiveControl on a hidden form only stores the control; the focus moves to it here.
    if (FActiveControl && FActiveControl->CanFocus()) FActiveControl->Widget()->setFocus();
  } else {
    DoHide();
    TControl::SetVisible(false);
    FWindow->hide();
  }
}

// SetVisible returns early for a form already shown, so raising it needs the second call.
void TForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TForm::ShowNoActivate() {
  FWindow->setAttribute(Qt::WA_ShowWithoutActivating);
  SetVisible(true);
  if (QGuiApplication::platformName() != "offscreen") FWindow->raise();
}

void TForm::BringToFront() {
  if (Parent()) {
    FWindow->raise();
    return;
  }
  if (FMDIFrame) {
    FMDIFrame->ActivateMDIChild(this);
    return;
  }
  // The offscreen platform of the tests keeps no stacking order.
  if (QGuiApplication::platformName() != "offscreen") FWindow->raise();
  FWindow->activateWindow();
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TForm::WindowActivated(bool active) {
  // The frame activates its children; the window a form stands in is the active one.
  if (!Screen || FMDIWindow || Parent()) return;
  if (active) {
    if (Screen->ActiveFormRaw() == this || (FActiveMDIChild && Screen->ActiveFormRaw() == FActiveMDIChild))
      return;
    // The focus goes on to a frame's active child.
    Screen->SetActiveForm(FActiveMDIChild ? FActiveMDIChild : this);
    // Exceptions are caught here because this can run inside a Qt event handler, which they must
    // not cross.
    if (OnActivate) {
      try {
        OnActivate(this);
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
      }
    }
    // The active form is read again from Screen, since OnActivate may have changed it.
    if (Screen->OnActiveFormChange) {
      try {
        Screen->OnActiveFormChange(Screen->ActiveFormRaw());
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
      }
    }
  } else if (Screen->ActiveFormRaw() == this && !FWindow->isVisible()) {
    // Reached only once the active form's window is no longer visible: losing activation to
    // another window leaves Screen's active form as it is.
    Screen->SetActiveForm(nullptr);
    if (OnDeactivate) OnDeactivate(this);
  }
}

TModalResult TForm::ShowModal() {
  if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  // Turns null if the window is destroyed while events are handled, which ends the loop and skips
  // the restoring steps after it.
  QPointer<QWidget> alive(FWindow);
  FModal = true;
  // Cleared before Show, so a result set in OnShow counts: the first pass of the loop sees it and
  // closes without waiting for an event.
  FModalResult = mrNone;
  FWindow->setWindowModality(Qt::ApplicationModal);
  Show();
  NotifyModalShown(this);
  while (alive) {
    if (Application && Application->Terminated()) FModalResult = mrCancel;
    if (FModalResult != mrNone) {
      // Closing a modal form still asks OnCloseQuery and OnClose.
      TCloseAction action = caNone;
      if (CloseQuery()) {
        action = caHide;
        DoClose(action);
      }
      // A refused close, or caNone from OnClose, clears the result and the form stays open; a
      // button must set it again. Once the application is terminating a refusal no longer counts,
      // or the loop could not end.
      if (action == caNone && !(Application && Application->Terminated())) {
        FModalResult = mrNone;
      } else {
        if (action == caFree) Release();
        break;
      }
    }
    // Sleeps until events arrive and handles them; the result and termination are checked after
    // each batch.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
  TModalResult result = FModalResult;
  if (alive) {
    FModal = false;
    SetVisible(false);
    FWindow->setWindowModality(Qt::NonModal);
  }
  return result;
}

// Walks a copy of the child list, because a child's handler may activate or close children and so
// change the original. The first refusal stops the walk, and the frame's own OnCloseQuery is then
// not asked.
bool TForm::CloseQuery() {
  // A frame closes only when every child agrees.
  for (TForm* child : std::vector<TForm*>(FMDIChildren))
    if (!child->CloseQuery()) return false;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  // A modal form only records mrCancel here; the loop in ShowModal asks CloseQuery and OnClose, so
  // they are not asked twice.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (FClosing || !CloseQuery()) return;
  // Makes a Close called from within OnClose return at once.
  FClosing = true;
  // A child window is minimised unless OnClose decides otherwise, or kept when it cannot be.
  TCloseAction action = caHide;
  if (FMDIWindow) action = (FBorderIcons & biMinimize) ? caMinimize : caNone;
  DoClose(action);
  FClosing = false;
  if (action == caNone) return;
  // Closing the main form ends the application whatever action OnClose chose, caNone excepted; the
  // form is hidden, not released.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    SetVisible(false);
  } else if (action == caHide) {
    SetVisible(false);
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

void TForm::WindowCloseRequested() {
  try {
    Close();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(this, e);
  }
}

// Hides now and deletes from a zero timer, so handlers still running on this form can finish. With
// FWindow as the timer's context, the deletion is dropped if the window is destroyed first.
void TForm::Release() {
  SetVisible(false);
  QTimer::singleShot(0, FWindow, [this] { delete this; });
}

// FreeNotification has the control report its destruction, upon which Notification clears the
// pointer.
void TForm::SetActiveControl(TWinControl* control) {
  FActiveControl = control;
  if (control) control->FreeNotification(this);
  if (control && Visible() && control->CanFocus() && control->Widget()) control->Widget()->setFocus();
}

// Records where the focus went without moving it. The form itself is passed over, so the last real
// control stays remembered.
void TForm::NoteActiveControl(TWinControl* control) {
  if (control == this) return;
  FActiveControl = control;
  if (control) control->FreeNotification(this);
}

void TForm::SetMenu(TMainMenu* menu) {
  if (FMenu == menu) return;
  if (FMDIWindow) {  // merged into the frame's while the child is active
    if (FMDIFrame->FActiveMDIChild == this && FMDIFrame->FMenu) FMDIFrame->FMenu->Merge(menu);
    FMenu = menu;
    if (menu) menu->FreeNotification(this);
    return;
  }
  // The old menu's bar is only hidden; the form does not delete the menu.
  if (FMenu && FMenu->MenuBar()) FMenu->MenuBar()->hide();
  FMenu = menu;
  if (menu) {
    // An active child's menu has to be merged into the new one too, or its items would be missing
    // until the next activation.
    if (FActiveMDIChild) menu->Merge(FActiveMDIChild->FMenu);
    menu->FreeNotification(this);
    QMenuBar* bar = menu->AttachTo(FWindow);
    bar->show();
    if (FMDIClient) UpdateMDIChrome();
  }
  LayoutWindow();
  // A menu changes the client area while the window keeps its size: a bar of 20 takes a client
  // height of 240 down to 220, and no resize event reports it.
  ClientResized(ClientWidth(), ClientHeight());
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FActiveControl) FActiveControl = nullptr;
  if (component == FMenu) {
    // Cleared before the layout, which would otherwise ask the vanishing menu for its bar. The
    // client widget then takes over the bar's space.
    FMenu = nullptr;
    if (!Destroying()) LayoutWindow();
  }
}

bool TForm::IsShortCut(uint16_t key, TShiftState shift) {
  if (FMenu && FMenu->IsShortCut(key, shift)) return true;
  return FMDIFrame && FMDIFrame->IsShortCut(key, shift);
}

void TForm::PaintWith(QPainter& painter) {
  if (!OnPaint) return;
  FCanvas.BeginPaint(painter, ClientWidth(), ClientHeight());
  // EndPaint has to follow BeginPaint even when OnPaint throws; the exception then goes on to the
  // caller.
  try {
    OnPaint(this);
  } catch (...) {
    FCanvas.EndPaint();
    throw;
  }
  FCanvas.EndPaint();
}

namespace {

// Searches depth first in control order, and the first match of each kind wins. A hidden or
// disabled container is skipped with everything on it, so a default button on a hidden panel is
// not pressed.
void FindButtons(TWinControl* parent, TButton*& def, TButton*& cancel) {
  for (int32_t i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible() || !c->Enabled()) continue;
    if (auto* b = dynamic_cast<TButton*>(c)) {
      if (b->Default() && !def) def = b;
      if (b->Cancel() && !cancel) cancel = b;
    }
    if (auto* w = dynamic_cast<TWinControl*>(c)) FindButtons(w, def, cancel);
  }
}

}  // namespace

bool TForm::DialogKey(TWinControl* focused, uint16_t key) {
  // Enter in a memo is left to the memo, where it starts a new line.
  if (key == VK_RETURN && dynamic_cast<TMemo*>(focused)) return false;
  TButton* def = nullptr;
  TButton* cancel = nullptr;
  FindButtons(this, def, cancel);
  TButton* target = nullptr;
  // A focused button takes Enter ahead of the default one: with the focus on Cancel, Enter presses
  // Cancel even if OK is the default. Esc goes to the cancel button wherever the focus is.
  if (key == VK_RETURN) target = dynamic_cast<TButton*>(focused) ? dynamic_cast<TButton*>(focused) : def;
  if (key == VK_ESCAPE) target = cancel;
  if (!target) return false;
  target->Click();
  return true;
}

// The outermost form: a control of a form placed inside another form belongs to the outer one (its
// key preview, default button and modal result), as on Windows.
TForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  // Gives nullptr when the outermost parent is not a form, for instance for a control not yet
  // placed on one.
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}
