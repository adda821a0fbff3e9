/*
 * Makes the warning sound through Qt unless an observer is set, which then runs in its place.
 */
#include "platform/gui/beep.h"

#include <QApplication>

namespace {

std::function<void()>& Observer() {
  static std::function<void()> observer;
  return observer;
}

}  // namespace

void Beep() {
  if (Observer())
    Observer()();
  else
    QApplication::beep();
}

void SetBeepObserver(std::function<void()> Observer_) {
  Observer() = std::move(Observer_);
}
