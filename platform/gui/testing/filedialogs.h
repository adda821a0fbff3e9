#pragma once
// Acting on the real file dialog that a command shows: the action runs once the dialog is on the
// screen, from the dialog's own event loop.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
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

// Types Path into the dialog as a user does: its folder is opened and its name written in the
// name box. selectFile alone leaves the box as it was once the box has the keyboard focus, which
// it gets when the window is activated, sooner or later after the dialog shows; an Open button
// pressed then finds the box empty and the dialog stays.
inline void TypeFileName(QFileDialog* Dialog, const QString& Path) {
  Dialog->selectFile(Path);
  if (auto* name = Dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(QFileInfo(Path).fileName());
}

// Presses Open or Save; false, with the dialog dismissed, when the dialog did not take the answer
// (so that a test fails where it would otherwise wait on the dialog for ever).
inline bool ConfirmFileDialog(QFileDialog* Dialog) {
  static_cast<QDialog*>(Dialog)->accept();
  if (!Dialog->isVisible()) return true;
  Dialog->reject();
  return false;
}
