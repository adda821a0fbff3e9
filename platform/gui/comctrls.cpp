/*
 * Wraps Qt's progress bar, slider, spin box and tab widget as controls with properties and events.
 * The progress bar keeps its own range and position and pushes them to Qt, while the track bar and
 * spin edit work on the Qt widget directly, so its limits apply. Their value signals reach
 * OnChange through virtual hooks. Sheets and page control point at each other, and the page list
 * must match the order of Qt's tabs; FSetting keeps tab changes made in code from raising the
 * user's events.
 */
#include "platform/gui/comctrls.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtconv.h"

namespace {

// Runs a handler called from a Qt signal. Exceptions must not unwind through Qt's signal delivery,
// so a standard one goes to the application's handler, or is dropped when there is no application
// object.
template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

}  // namespace

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  auto* bar = new QProgressBar();
  bar->setTextVisible(false);
  SetWidget(bar);
  SetBounds(0, 0, 150, 16);
  Apply();
}

QProgressBar* TProgressBar::Bar() const {
  return static_cast<QProgressBar*>(Widget());
}

void TProgressBar::Apply() {
  // The range goes first because QProgressBar ignores a value outside its current range.
  Bar()->setRange(FMin, FMax);
  Bar()->setValue(FPosition);
}

void TProgressBar::SetMin(int32_t v) {
  FMin = v;
  FPosition = std::max(FPosition, FMin);
  Apply();
}

void TProgressBar::SetMax(int32_t v) {
  FMax = v;
  // The inner max covers a maximum below the minimum: with Min 20 and Max 10 the bound is 20, so
  // the position is not pushed under Min.
  FPosition = std::min(FPosition, std::max(FMax, FMin));
  Apply();
}

void TProgressBar::SetPosition(int32_t v) {
  // std::clamp needs its lower bound not above the upper one, which the max ensures.
  FPosition = std::clamp(v, FMin, std::max(FMin, FMax));
  Apply();
}

void TProgressBar::StepIt() {
  // Stepping past the end starts again at the beginning, as the Windows control does.
  int32_t p = FPosition + FStep;
  // With a range of 0 to 100 and a step of 10, position 95 goes to 105 and wraps to 5, while 90
  // goes to 100 and stays there. A negative step stops at the minimum through SetPosition.
  if (p > FMax) p = FMin + (p - FMax);
  SetPosition(p);
}

// Unlike StepIt this does not wrap; SetPosition holds the result at either end.
void TProgressBar::StepBy(int32_t delta) {
  SetPosition(FPosition + delta);
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  Bar()->setOrientation(v == pbVertical ? Qt::Vertical : Qt::Horizontal);
}

// ---------------------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  auto* s = new QSlider(Qt::Horizontal);
  s->setRange(0, 10);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(1);
  s->setPageStep(2);
  SetWidget(s);
  SetTabStop(true);
  SetBounds(0, 0, 150, 45);
  // The slider is also the context object, so the connection ends with it. The signal comes for
  // changes made in code too, so SetPosition raises OnChange whenever the value really changes.
  QObject::connect(s, &QSlider::valueChanged, s, [this](int) { Guarded(this, [&] { Changed(); }); });
}

QSlider* TTrackBar::Slider() const {
  return static_cast<QSlider*>(Widget());
}
int32_t TTrackBar::Min() const {
  return Slider()->minimum();
}
void TTrackBar::SetMin(int32_t v) {
  Slider()->setMinimum(v);
}
int32_t TTrackBar::Max() const {
  return Slider()->maximum();
}
void TTrackBar::SetMax(int32_t v) {
  Slider()->setMaximum(v);
}
int32_t TTrackBar::Position() const {
  return Slider()->value();
}
void TTrackBar::SetPosition(int32_t v) {
  Slider()->setValue(v);
}
int32_t TTrackBar::Frequency() const {
  return Slider()->tickInterval();
}
void TTrackBar::SetFrequency(int32_t v) {
  Slider()->setTickInterval(v);
}
int32_t TTrackBar::PageSize() const {
  return Slider()->pageStep();
}
void TTrackBar::SetPageSize(int32_t v) {
  Slider()->setPageStep(v);
}
void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  Slider()->setOrientation(v == trVertical ? Qt::Vertical : Qt::Horizontal);
  // A vertical track bar has its minimum at the top.
  Slider()->setInvertedAppearance(v == trVertical);
  // The controls turn with the appearance, so that keys and wheel move the handle the way the
  // flipped scale runs.
  Slider()->setInvertedControls(v == trVertical);
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner) {
  auto* s = new QSpinBox();
  s->setRange(0, 100);
  SetWidget(s);
  SetTabStop(true);
  SetBounds(0, 0, 121, 22);
  // Typing goes to a line edit inside the spin box, a widget of its own that has to be registered
  // separately.
  if (auto* edit = s->findChild<QLineEdit*>()) AddInputWidget(edit);
  QObject::connect(s, &QSpinBox::valueChanged, s, [this](int) { Guarded(this, [&] { Change(); }); });
}

QSpinBox* TSpinEdit::Spin() const {
  return static_cast<QSpinBox*>(Widget());
}
int32_t TSpinEdit::Value() const {
  return Spin()->value();
}
void TSpinEdit::SetValue(int32_t v) {
  Spin()->setValue(v);
}
int32_t TSpinEdit::MinValue() const {
  return Spin()->minimum();
}
void TSpinEdit::SetMinValue(int32_t v) {
  Spin()->setMinimum(v);
}
int32_t TSpinEdit::MaxValue() const {
  return Spin()->maximum();
}
void TSpinEdit::SetMaxValue(int32_t v) {
  Spin()->setMaximum(v);
}
int32_t TSpinEdit::Increment() const {
  return Spin()->singleStep();
}
void TSpinEdit::SetIncrement(int32_t v) {
  Spin()->setSingleStep(v);
}
bool TSpinEdit::ReadOnly() const {
  return Spin()->isReadOnly();
}
void TSpinEdit::SetReadOnly(bool v) {
  Spin()->setReadOnly(v);
}
AnsiString TSpinEdit::GetText() const {
  return FromQString(Spin()->text());
}
void TSpinEdit::TextChanged() {
  // Text that is no number converts to 0, and the spin box then applies its limits: with a range
  // of 5 to 50, "abc" gives 5 and "70" gives 50.
  SetValue(QString::fromStdString(FText).toInt());
}

void TSpinEdit::Change() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  auto* page = new TPaintWidget(this);
  SetWidget(page);
}

TTabSheet::~TTabSheet() {
  BeginDestroy();
  // The sheet must leave the list while it still exists; otherwise FPages would keep a dangling
  // pointer.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) {
  SetParent(value);
}

// Moves the sheet in a fixed order: out of the old page control, on to the new parent, then into
// the new control's tabs. A parent that is no page control leaves it without a tab, and setting
// the same control again adds no second one.
void TTabSheet::SetParent(TWinControl* AParent) {
  auto* pc = dynamic_cast<TPageControl*>(AParent);
  if (FPageControl && FPageControl != pc) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (pc && FPageControl != pc) {
    // Set before InsertPage, so that ApplyGeometry or TextChanged already find the control if they
    // run during the insertion.
    FPageControl = pc;
    pc->InsertPage(this);
  }
}

int32_t TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& pages = FPageControl->FPages;
  // InsertPage and RemovePage change FPages and Qt's tabs alike, so this position also serves as
  // Qt's tab index.
  return static_cast<int32_t>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetTabVisible(bool v) {
  FTabVisible = v;
  if (FPageControl) FPageControl->UpdateTab(this);
}

void TTabSheet::ApplyGeometry() {
  TWinControl::ApplyGeometry();
  // The position is relative to the page control; inside the stack the page starts at its origin.
  if (FPageControl && Widget()) Widget()->move(0, 0);
}

void TTabSheet::TextChanged() {
  if (FPageControl) FPageControl->UpdateTab(this);
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  auto* tabs = new QTabWidget();
  SetWidget(tabs);
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
  // Qt signals after it has switched, so a refusal is undone by switching back to FLastIndex, the
  // last accepted page. FSetting makes this handler ignore that second switch. If a move from page
  // 0 to 2 is refused, FLastIndex stays 0 and OnChange is not raised.
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int index) {
    if (FSetting) return;
    bool allow = true;
    if (OnChanging && FLastIndex >= 0) Guarded(this, [&] { OnChanging(this, allow); });
    if (!allow) {
      FSetting = true;
      Tabs()->setCurrentIndex(FLastIndex);
      FSetting = false;
      return;
    }
    FLastIndex = index;
    if (OnChange) Guarded(this, [&] { OnChange(this); });
  });
}

TPageControl::~TPageControl() {
  BeginDestroy();
  // Sheets may outlive the control; a link left in place would make their destructor call
  // RemovePage on a destroyed object.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

QTabWidget* TPageControl::Tabs() const {
  return static_cast<QTabWidget*>(Widget());
}

TRect TPageControl::AlignRect() const {
  // The pages lie below the tabs; a tab sheet's own children are relative to the sheet.
  int32_t tabHeight = Tabs()->tabBar()->sizeHint().height();
  return Rect(4, tabHeight + 4, std::max(4, ClientWidth() - 4), std::max(tabHeight + 4, ClientHeight() - 4));
}

void TPageControl::InsertPage(TTabSheet* page) {
  FPages.push_back(page);
  // Qt makes the first tab current and signals it. The flag keeps that silent, which is why
  // FLastIndex is set by hand below.
  FSetting = true;
  Tabs()->addTab(page->Widget(), ToQString(page->Caption()));
  FSetting = false;
  page->SetAlign(alClient);
  if (FLastIndex < 0) FLastIndex = Tabs()->currentIndex();
  Realign();
}

// A page that is not listed is ignored. Qt may pick another current tab on removal, again without
// events, so FLastIndex is read anew and becomes -1 after the last page.
void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  int32_t index = static_cast<int32_t>(it - FPages.begin());
  FPages.erase(it);
  page->FPageControl = nullptr;
  FSetting = true;
  Tabs()->removeTab(index);
  FSetting = false;
  FLastIndex = Tabs()->currentIndex();
}

void TPageControl::UpdateTab(TTabSheet* page) {
  int32_t index = page->PageIndex();
  Tabs()->setTabText(index, ToQString(page->Caption()));
  Tabs()->setTabVisible(index, page->TabVisible());
}

TTabSheet* TPageControl::ActivePage() const {
  int32_t i = Tabs()->currentIndex();
  return i >= 0 && i < PageCount() ? FPages[static_cast<size_t>(i)] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  SetActivePageIndex(page ? page->PageIndex() : -1);
}

int32_t TPageControl::ActivePageIndex() const {
  return Tabs()->currentIndex();
}

void TPageControl::SetActivePageIndex(int32_t index) {
  // Choosing a page in code fires neither OnChanging nor OnChange.
  FSetting = true;
  Tabs()->setCurrentIndex(index);
  FSetting = false;
  // Read back rather than copied from index, because Qt ignores an index without a tab, such as
  // the -1 that SetActivePage passes for null.
  FLastIndex = Tabs()->currentIndex();
}

// SetActivePageIndex is silent, so both events are raised here, OnChanging before the switch. They
// are not guarded: a handler's exception reaches the caller.
void TPageControl::SelectNextPage(bool GoForward) {
  if (FPages.empty()) return;
  int32_t n = PageCount();
  // Adding n - 1 steps back without a negative remainder: with three pages, going back from 0
  // gives (0 + 2) % 3 = 2.
  int32_t i = (ActivePageIndex() + (GoForward ? 1 : n - 1)) % n;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  SetActivePageIndex(i);
  if (OnChange) OnChange(this);
}
