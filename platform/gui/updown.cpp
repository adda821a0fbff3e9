/*
 * Draws a two-button spinner and turns each left press into one step of a bounded 16-bit position.
 * The widget works out which half was hit and calls ClickButton on its owner, which computes the
 * clamped candidate, lets OnChangingEx refuse it, and only then stores it. Painting and hit
 * testing share ButtonRect, so the drawn buttons and the clickable areas stay the same.
 */
#include "platform/gui/updown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <exception>

#include "platform/gui/application.h"

namespace {

// Paints the two buttons and tells which one a press hit.
class TUpDownWidget : public QWidget {
 public:
  explicit TUpDownWidget(TUpDown* owner) : FOwner(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (const TUpDownDirection d : {updDown, updUp}) {
      QStyleOptionButton button;
      button.initFrom(this);
      button.rect = ButtonRect(d);
      button.state |= d == FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
      style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
      QStyleOption arrow = button;
      arrow.rect = button.rect.adjusted(3, 3, -3, -3);
      const bool horizontal = FOwner->Orientation() == udHorizontal;
      const QStyle::PrimitiveElement element =
          d == updUp ? (horizontal ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowUp)
                     : (horizontal ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowDown);
      style()->drawPrimitive(element, &arrow, &painter, this);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    // The two halves cover the whole widget, so a press outside the up half counts as down.
    FPressed = ButtonRect(updUp).contains(event->position().toPoint()) ? updUp : updDown;
    update();
    // An exception must not unwind into Qt's event dispatch, so it is handed to the application
    // here.
    try {
      FOwner->ClickButton(FPressed);
    } catch (const std::exception& e) {
      if (Application) Application->HandleException(FOwner, e);
    }
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    FPressed = updNone;
    update();
  }

 private:
  QRect ButtonRect(TUpDownDirection d) const {
    const QRect all = rect();
    if (FOwner->Orientation() == udHorizontal) {
      const int half = all.width() / 2;
      return d == updDown ? QRect(0, 0, half, all.height())
                          : QRect(half, 0, all.width() - half, all.height());
    }
    // An odd pixel goes to the second half: at height 25, up gets 12 rows and down 13.
    const int half = all.height() / 2;
    return d == updUp ? QRect(0, 0, all.width(), half) : QRect(0, half, all.width(), all.height() - half);
  }
  TUpDown* FOwner;
  TUpDownDirection FPressed = updNone;
};

}  // namespace

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(new TUpDownWidget(this));
  SetBounds(0, 0, 17, 25);
}

void TUpDown::SetOrientation(TUDOrientation value) {
  FOrientation = value;
  Widget()->update();
}

// Sets the position without asking OnChangingEx.
void TUpDown::SetPosition(int16_t value) {
  FPosition = std::clamp(value, FMin, FMax);
}

void TUpDown::ClickButton(TUpDownDirection Direction) {
  const int step = Direction == updUp ? 1 : Direction == updDown ? -1 : 0;
  // The sum is done in int, so 32767 + 1 becomes 32768 and is clamped to FMax instead of wrapping.
  // At a limit, next equals the current position and the handler still runs.
  const auto next = static_cast<int16_t>(std::clamp(FPosition + step, int{FMin}, int{FMax}));
  bool allow = true;
  if (OnChangingEx) OnChangingEx(this, allow, next, Direction);
  if (allow) FPosition = next;
}
