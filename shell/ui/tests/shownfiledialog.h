#pragma once
// Acting on the real file dialog that a command shows: the action runs once the dialog is on the
// screen, from the dialog's own event loop.

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>

inline void WhenFileDialogShows(std::function<void(QFileDialog*)> Action) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, Action] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Action(dialog);
  });
  timer->start();
}
