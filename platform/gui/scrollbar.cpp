/*
 * Wraps a QScrollBar, which holds range, position and page step itself. Its valueChanged signal
 * comes for moves by the user and by code alike and is the one path to OnChange, so setting the
 * position it already has fires nothing.
 */
#include "platform/gui/scrollbar.h"

#include <QScrollBar>

#include "platform/gui/application.h"

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  auto* bar = new QScrollBar(Qt::Horizontal);
  bar->setRange(0, 100);
  bar->setPageStep(1);
  SetWidget(bar);
  SetTabStop(true);
  SetBounds(0, 0, 121, 16);
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int) {
    try {
      if (OnChange) OnChange(this);
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(this, e);
    }
  });
}

QScrollBar* TScrollBar::Bar() const {
  return static_cast<QScrollBar*>(Widget());
}

TScrollBarKind TScrollBar::Kind() const {
  return Bar()->orientation() == Qt::Vertical ? sbVertical : sbHorizontal;
}

void TScrollBar::SetKind(TScrollBarKind value) {
  // Without this return, setting the same kind again would swap the sides.
  if (value == Kind()) return;
  Bar()->setOrientation(value == sbVertical ? Qt::Vertical : Qt::Horizontal);
  // Height and width change places: a bar of 121 by 16 becomes 16 by 121.
  SetBounds(Left(), Top(), Height(), Width());
}

int32_t TScrollBar::Min() const {
  return Bar()->minimum();
}
void TScrollBar::SetMin(int32_t value) {
  Bar()->setMinimum(value);
}
int32_t TScrollBar::Max() const {
  return Bar()->maximum();
}
void TScrollBar::SetMax(int32_t value) {
  Bar()->setMaximum(value);
}
int32_t TScrollBar::Position() const {
  return Bar()->value();
}
void TScrollBar::SetPosition(int32_t value) {
  Bar()->setValue(value);
}
int32_t TScrollBar::LargeChange() const {
  return Bar()->pageStep();
}
void TScrollBar::SetLargeChange(int32_t value) {
  Bar()->setPageStep(value);
}
