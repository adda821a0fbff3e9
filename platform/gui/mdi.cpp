// Multi-document windows: the frame's side (its children, their activation, the merged menu and the
// caption) and the Qt windows behind them.

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/mdi_widgets.h"
#include "platform/gui/menus.h"
#include "platform/gui/qtconv.h"

namespace {

// The frame that forms taking the style fsMDIChild join: there is one a program.
TForm* CurrentFrame = nullptr;

template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

}  // namespace

TMDIClient::TMDIClient(TForm* frame, QWidget* parent) : QMdiArea(parent), FFrame(frame) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(this, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* w) { FFrame->MDIChildActivated(w); });
}

void TMDIClient::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  if (!FFrame->OnClientPaint) return;
  QPainter painter(viewport());
  const QRect area = viewport()->rect();
  TControlCanvas canvas;
  canvas.BeginPaint(painter, area.width(), area.height());
  Guarded(FFrame, [&] { FFrame->OnClientPaint(FFrame, &canvas, TRect{0, 0, area.width(), area.height()}); });
  canvas.EndPaint();
}

// A picture over the whole area moves when the area scrolls or changes size: the pixels the
// scroll kept and the stretch of the old size would show streaks.
void TMDIClient::scrollContentsBy(int dx, int dy) {
  QMdiArea::scrollContentsBy(dx, dy);
  if (FFrame->OnClientPaint) viewport()->update();
}

void TMDIClient::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  if (FFrame->OnClientPaint) viewport()->update();
}

int TMDIClient::CascadeStep() const {
  // A child's caption bar and the frame above it, as the next cascaded child moves down and right.
  return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
         style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}

QWidget* TMDIClient::ChildButtons(QWidget* menuBar) {
  if (FChildButtons && FChildButtons->parent() == menuBar) return FChildButtons;
  delete FChildButtons.data();
  auto* box = new QWidget(menuBar);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const auto add = [&](QStyle::StandardPixmap icon, auto action) {
    auto* button = new QToolButton(box);
    button->setIcon(box->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, box, [this, action] {
      if (TForm* child = FFrame->ActiveMDIChild()) Guarded(child, [&] { action(child); });
    });
  };
  add(QStyle::SP_TitleBarMinButton, [](TForm* child) { child->SetWindowState(wsMinimized); });
  add(QStyle::SP_TitleBarNormalButton, [](TForm* child) { child->SetWindowState(wsNormal); });
  add(QStyle::SP_TitleBarCloseButton, [](TForm* child) { child->Close(); });
  FChildButtons = box;
  return box;
}

TMDISubWindow::TMDISubWindow(TForm* form) : FForm(form) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this] {
    if (FForm->FMDIFrame) FForm->FMDIFrame->UpdateMDIChrome();
  });
}

void TMDISubWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  FForm->WindowCloseRequested();
}

void TMDISubWindow::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  FForm->WindowResized();
}

void TMDISubWindow::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  FForm->WindowResized();
}

// ---------------------------------------------------------------------------------------------

QWidget* TForm::FrameWidget() const {
  return FMDIWindow ? static_cast<QWidget*>(FMDIWindow) : Widget();
}

void TForm::BecomeMDIFrame() {
  FMDIClient = new TMDIClient(this, FClient);
  FMDIClient->lower();  // under the aligned tool bars
  FMDIClient->show();
  // A maximised child draws no caption bar of its own: the frame shows it in its caption and menu bar.
  Widget()->setAttribute(Qt::WA_CanHostQMdiSubWindowTitleBar);
  CurrentFrame = this;
  Realign();
}

void TForm::BecomeMDIChild() {
  if (!CurrentFrame) throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
  FMDIFrame = CurrentFrame;
  FMDIWindow = new TMDISubWindow(this);
  FMDIWindow->setWidget(Widget());
  FMDIWindow->setWindowTitle(ToQString(FText));
  FMDIFrame->FMDIClient->addSubWindow(FMDIWindow);
  FMDIWindow->hide();
  // Qt activates a window as it is added; the new child waits until it is shown.
  if (TForm* active = FMDIFrame->FActiveMDIChild)
    FMDIFrame->FMDIClient->setActiveSubWindow(active->FMDIWindow);
  Widget()->show();  // and with it its sub-window, as a new child shows at once
  // A new child goes below and right of the one before, from the client area's top left, as the
  // frame's default place; the client area's own placement may put it anywhere.
  const int32_t step = FMDIFrame->FMDIClient->CascadeStep();
  const QRect area = FMDIFrame->FMDIClient->viewport()->rect();
  const int32_t extent = area.isEmpty() ? 600 : std::min(area.width(), area.height());
  const int32_t room = std::max(1, extent / 3 / std::max(1, step));
  const int32_t offset = static_cast<int32_t>(FMDIFrame->FMDIChildren.size()) % room * step;
  FMDIFrame->FMDIChildren.push_back(this);
  TControl::SetBounds(offset, offset, Width(), Height());
  ApplyGeometry();
}

void TMDIClient::KeepInside(TForm& child) const {
  const QRect area = viewport()->rect();
  if (area.isEmpty()) return;
  const int32_t width = std::min(child.Width(), area.width()),
                height = std::min(child.Height(), area.height());
  const int32_t left = std::max(0, std::min(child.Left(), area.width() - width));
  const int32_t top = std::max(0, std::min(child.Top(), area.height() - height));
  child.SetBounds(left, top, width, height);
}

void TForm::LeaveMDI() {
  if (FMDIFrame) {
    TForm* frame = FMDIFrame;
    auto& children = frame->FMDIChildren;
    children.erase(std::remove(children.begin(), children.end(), this), children.end());
    if (frame->FActiveMDIChild == this) frame->MDIChildLost(this);
    FMDIFrame = nullptr;
    frame->FMDIClient->removeSubWindow(FMDIWindow);
    FMDIWindow->setWidget(nullptr);
    Widget()->setParent(nullptr);  // the form's window goes with the form, not with its sub-window
    delete FMDIWindow;
    FMDIWindow = nullptr;
    frame->RefreshWindowMenu();
  }
  if (FMDIClient) {
    // The children's windows live in the frame's: they go with it, none activated on the way.
    FActiveMDIChild = nullptr;
    if (FMenu) FMenu->Merge(nullptr);
    while (!FMDIChildren.empty()) delete FMDIChildren.back();
    if (CurrentFrame == this) CurrentFrame = nullptr;
  }
}

void TForm::MDIChildActivated(QMdiSubWindow* window) {
  if (Destroying()) return;
  auto it = std::find_if(FMDIChildren.begin(), FMDIChildren.end(),
                         [window](const TForm* c) { return c->FMDIWindow == window; });
  if (it != FMDIChildren.end()) {
    if (!(*it)->FMDIWindow->isHidden()) SetActiveMDIChild(*it);
    return;
  }
  // Qt reports no active child also when the frame's window loses the focus; as on Windows the
  // child stays active then.
  if (!FActiveMDIChild || FActiveMDIChild->FMDIWindow->isHidden()) SetActiveMDIChild(nullptr);
}

void TForm::SetActiveMDIChild(TForm* child) {
  if (child == FActiveMDIChild) return;
  TForm* old = FActiveMDIChild;
  FActiveMDIChild = child;
  if (child) {
    FMDIChildren.erase(std::remove(FMDIChildren.begin(), FMDIChildren.end(), child), FMDIChildren.end());
    FMDIChildren.insert(FMDIChildren.begin(), child);
  }
  if (FMenu) FMenu->Merge(child ? child->FMenu : nullptr);
  if (Screen && (Screen->ActiveFormRaw() == this || Screen->ActiveFormRaw() == old))
    Screen->SetActiveForm(child ? child : this);
  if (old && !old->Destroying() && old->OnDeactivate) Guarded(old, [&] { old->OnDeactivate(old); });
  if (child && child->OnActivate) Guarded(child, [&] { child->OnActivate(child); });
  UpdateMDIChrome();
  if (Screen && Screen->OnActiveFormChange)
    Guarded(this, [&] { Screen->OnActiveFormChange(child ? child : this); });
}

void TForm::ActivateMDIChild(TForm* child) {
  if (child->FMDIWindow->isHidden()) return;
  FMDIClient->setActiveSubWindow(child->FMDIWindow);
  SetActiveMDIChild(child);  // also when Qt took it for active already
}

void TForm::MDIChildLost(TForm* child) {
  // The next shown child in activation order takes over, as on Windows.
  for (TForm* next : FMDIChildren)
    if (next != child && !next->FMDIWindow->isHidden()) {
      ActivateMDIChild(next);
      return;
    }
  SetActiveMDIChild(nullptr);
}

void TForm::Next() {
  if (FMDIChildren.size() < 2 || !FActiveMDIChild) return;
  TForm* old = FActiveMDIChild;
  auto next = std::find_if(FMDIChildren.begin() + 1, FMDIChildren.end(),
                           [](const TForm* c) { return !c->FMDIWindow->isHidden(); });
  if (next == FMDIChildren.end()) return;
  ActivateMDIChild(*next);
  FMDIChildren.erase(std::remove(FMDIChildren.begin(), FMDIChildren.end(), old), FMDIChildren.end());
  FMDIChildren.push_back(old);
}

void TForm::Previous() {
  auto last = std::find_if(FMDIChildren.rbegin(), FMDIChildren.rend(),
                           [](const TForm* c) { return !c->FMDIWindow->isHidden(); });
  if (last != FMDIChildren.rend() && *last != FActiveMDIChild) ActivateMDIChild(*last);
}

AnsiString TForm::GetText() const {
  const TForm* child = FActiveMDIChild;
  if (child && !child->FMDIWindow->isHidden() && child->FMDIWindow->isMaximized())
    return FText + " - [" + child->FText + "]";
  return FText;
}

void TForm::UpdateMDIChrome() {
  RefreshWindowMenu();
  Widget()->setWindowTitle(ToQString(GetText()));
  QMenuBar* bar = FMenu ? FMenu->MenuBar() : nullptr;
  if (!bar || !FMDIClient) return;
  const bool maximized = GetText() != FText;
  QWidget* buttons = FMDIClient->ChildButtons(bar);
  if (maximized && bar->cornerWidget(Qt::TopRightCorner) != buttons)
    bar->setCornerWidget(buttons, Qt::TopRightCorner);
  buttons->setVisible(maximized);
  bar->adjustSize();
  LayoutWindow();
}

void TForm::SetWindowMenu(TMenuItem* value) {
  if (FWindowMenu)
    for (TMenuItem* entry : FWindowListItems) entry->SetVisible(false);
  if (FWindowListLine) FWindowListLine->SetVisible(false);
  FWindowMenu = value;
  FWindowListLine = nullptr;
  FWindowListItems.clear();
  RefreshWindowMenu();
}

std::vector<TForm*> TForm::ListedMDIChildren() const {
  std::vector<TForm*> listed;
  if (!FMDIClient) return listed;
  for (QMdiSubWindow* window : FMDIClient->subWindowList(QMdiArea::CreationOrder)) {
    auto it = std::find_if(FMDIChildren.begin(), FMDIChildren.end(),
                           [window](const TForm* c) { return c->FMDIWindow == window; });
    if (it != FMDIChildren.end() && !window->isHidden()) listed.push_back(*it);
  }
  return listed;
}

void TForm::RefreshWindowMenu() {
  if (!FWindowMenu || Destroying() || FWindowMenu->Destroying()) return;
  const std::vector<TForm*> listed = ListedMDIChildren();
  if (!FWindowListLine) {
    FWindowListLine = NewLine();
    FWindowMenu->Add(FWindowListLine);
  }
  while (FWindowListItems.size() < listed.size()) {
    const size_t index = FWindowListItems.size();
    TMenuItem* entry =
        NewItem("", scNone, false, true, [this, index](TObject*) { ActivateListedChild(index); });
    FWindowMenu->Add(entry);
    FWindowListItems.push_back(entry);
  }
  for (size_t i = 0; i < FWindowListItems.size(); ++i) {
    TMenuItem* entry = FWindowListItems[i];
    const bool shown = i < listed.size();
    if (shown) {
      const AnsiString caption = "&" + std::to_string(i + 1) + " " + listed[i]->Caption();
      if (entry->Caption() != caption) entry->SetCaption(caption);
      if (entry->Checked() != (listed[i] == FActiveMDIChild)) entry->SetChecked(listed[i] == FActiveMDIChild);
    }
    if (entry->Visible() != shown) entry->SetVisible(shown);
  }
  if (FWindowListLine->Visible() != !listed.empty()) FWindowListLine->SetVisible(!listed.empty());
}

void TForm::ActivateListedChild(size_t Index) {
  const std::vector<TForm*> listed = ListedMDIChildren();
  if (Index >= listed.size()) return;
  TForm* child = listed[Index];
  if (child->WindowState() == wsMinimized) child->SetWindowState(wsNormal);
  ActivateMDIChild(child);
}

void TForm::Realigned(const TRect& rest) {
  if (FMDIClient)
    FMDIClient->setGeometry(rest.Left, rest.Top, std::max(0, rest.Width()), std::max(0, rest.Height()));
}

std::vector<QMdiSubWindow*> TMDIClient::ArrangedWindows() const {
  std::vector<QMdiSubWindow*> shown;
  // Back to front: the active child ends on top.
  for (auto child = FFrame->FMDIChildren.rbegin(); child != FFrame->FMDIChildren.rend(); ++child) {
    QMdiSubWindow* window = (*child)->FMDIWindow;
    if (!window->isHidden() && !window->isMinimized()) shown.push_back(window);
  }
  // A maximised child gives up its state first, so that the others show again beside it.
  for (QMdiSubWindow* window : shown)
    if (window->isMaximized()) window->showNormal();
  return shown;
}

void TForm::Cascade() {
  if (!FMDIClient) return;
  const std::vector<QMdiSubWindow*> shown = FMDIClient->ArrangedWindows();
  if (shown.empty()) return;
  // Each child one caption lower and further right than the one behind it, all of one size that
  // keeps the last inside the client area; a long row starts again at the top left.
  const QRect area = FMDIClient->viewport()->rect();
  const int step = FMDIClient->CascadeStep();
  const int rowLength = std::max(1, std::min(area.width(), area.height()) / 3 / std::max(1, step) + 1);
  const int count = std::min(static_cast<int>(shown.size()), rowLength);
  const int width = std::max(1, area.width() - (count - 1) * step);
  const int height = std::max(1, area.height() - (count - 1) * step);
  for (size_t i = 0; i < shown.size(); ++i) {
    const int offset = static_cast<int>(i) % rowLength * step;
    shown[i]->setGeometry(offset, offset, width, height);
    shown[i]->raise();
  }
}

void TForm::Tile() {
  if (!FMDIClient) return;
  std::vector<QMdiSubWindow*> shown = FMDIClient->ArrangedWindows();
  if (shown.empty()) return;
  std::reverse(shown.begin(), shown.end());  // the active child takes the first tile
  const QRect area = FMDIClient->viewport()->rect();
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    if (FTileMode == tbHorizontal) {
      const int top = area.height() * i / count, bottom = area.height() * (i + 1) / count;
      shown[static_cast<size_t>(i)]->setGeometry(0, top, area.width(), bottom - top);
    } else {
      const int left = area.width() * i / count, right = area.width() * (i + 1) / count;
      shown[static_cast<size_t>(i)]->setGeometry(left, 0, right - left, area.height());
    }
  }
}

void TForm::ArrangeIcons() {
  if (!FMDIClient) return;
  const QRect area = FMDIClient->viewport()->rect();
  int left = 0, bottom = area.bottom() + 1;
  for (QMdiSubWindow* window : FMDIClient->subWindowList()) {
    if (!window->isVisible() || !window->isMinimized()) continue;
    const QSize size = window->size();
    if (left > 0 && left + size.width() > area.width()) {
      left = 0;
      bottom -= size.height();
    }
    window->move(left, bottom - size.height());
    left += size.width();
  }
}
