// The coordinate strings of the structures of the window's set, one line a record, written to a
// new file in the temp folder. The file is made under a name nobody else has, so that a file or a
// link someone put in the shared folder is never written through.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/sysutils.h"

namespace {

// Writes Text into the file just made; false when that fails.
bool WriteNewFile(const AnsiString& FileName, const std::string& Text) {
  const int fd = ::open(OsFileName(FileName).c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < Text.size()) {
    const ssize_t n = ::write(fd, Text.data() + done, Text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == Text.size() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && written;
}

}  // namespace

void TMDIChild::Label4DblClick(TObject* /*Sender*/) {
  const AnsiString folder = TempFolder();
  const AnsiString fileName = CreateTempFile(folder, "STRINGS", ".TXT");
  if (fileName.empty()) {
    const AnsiString text = Format("Cannot create a file for the coordinate strings in %s.", folder);
    StoryAdd(this, text);
    MessageDlg(text, mtError, {mbOK});
    return;
  }
  std::string lines;
  Navigator->Clickulator(-TZOVNavigator::cdFirst);
  // One line for each record of the set, and one for an empty set.
  const int32_t steps = std::max(FEnumerator->Count(), 1);
  for (int32_t step = 1; step <= steps; ++step) {
    TDrawMolecule molecule;
    molecule.MoleculeCopy(FMolecule.get());
    lines += "\"" + molecule.GetCoordinatesString(nullptr) + "\",\r\n";
    if (step < steps) Navigator->Clickulator(-TZOVNavigator::cdNext);
    SetCaption(IntToStr(step));
  }
  UpdateCaption(Navigator->CurrentRecord());
  if (!WriteNewFile(fileName, lines)) {
    DeleteFile(fileName);
    const AnsiString text = Format("Cannot write the coordinate strings to %s.", fileName);
    StoryAdd(this, text);
    MessageDlg(text, mtError, {mbOK});
    return;
  }
  StoryAdd(this, "coordinate strings of the structures were written to " + fileName);
}
