/*
 * Runs Qt's folder dialog and hands the choice back through Directory, which keeps its value when
 * the user cancels.
 */
#include "platform/gui/selectdirectory.h"

#include <QFileDialog>

#include "platform/gui/control.h"
#include "platform/gui/qtconv.h"
#include "platform/rtl/files.h"

bool SelectDirectory(const AnsiString& Caption, AnsiString& Directory, TWinControl* Parent) {
  const AnsiString start = Directory.empty() ? GetCurrentDir() : Directory;
  const QString chosen = QFileDialog::getExistingDirectory(Parent ? Parent->Widget() : nullptr,
                                                           ToQString(Caption), ToQString(start));
  // Qt reports a cancelled dialog as an empty string.
  if (chosen.isEmpty()) return false;
  Directory = FromQString(chosen);
  return true;
}
