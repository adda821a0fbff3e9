// The main window's commands that act on their own: the windows of running jobs, the Help menu's
// two pages, the value lists, the stored sets and the analog search of an SD file's structures.
#include <bit>
#include <memory>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/menus.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/printjobs.h"
#include "schema/listmaintain.h"
#include "search/ui/sbuild.h"
#include "shell/ui/findsimilar.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"
#include "transfer/exportthread.h"

namespace {

// The Help menu's pages among the program's texts: files of the program folder.
constexpr int32_t NewsPage = 25090, ExposurePage = 25091;
constexpr int32_t AnalogSearch = 4;
// Custom entries carry 100 + their job's place among the window's format plug-in jobs.
constexpr intptr_t FirstCustomTag = 100;

// The job of a Threads entry's tag in the window; nil when none runs.
TExportThread* EntryJob(const TMDIChild& Doc, intptr_t Tag) {
  switch (Tag) {
    case 1:
      return Doc.FThreadSDF;
    case 13:
      return Doc.FThreadRDF;
    case 2:
      return Doc.FThreadJCAMP;
    case 3:
      return Doc.FThreadCopy;
    case 4:
      return Doc.FThreadList;
    case 6:
      return Doc.FThreadLoadList;
    case 7:
      return Doc.FThreadSort;
    case 10:
      return Doc.FThreadExcel;
    default:
      break;
  }
  const intptr_t custom = Tag - FirstCustomTag;
  return custom >= 0 && custom < static_cast<intptr_t>(Doc.FCustomListThread.size())
             ? Doc.FCustomListThread[static_cast<size_t>(custom)]
             : nullptr;
}

// Brings the window forward; false when there is none.
bool BringForward(TForm* Window) {
  if (!Window) return false;
  Window->Show();
  Window->BringToFront();
  return true;
}

}  // namespace

void TMainZarnForm::ShowThreadWindow(TObject* Item) {
  auto* entry = dynamic_cast<TMenuItem*>(Item);
  auto* doc = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  if (!entry || !doc) return;
  const intptr_t tag = entry->Tag();
  bool shown = false;
  if (tag == 5) {
    if (auto* print = dynamic_cast<TPrintThread*>(doc->FThreadPrint)) {
      print->PopupForm();
      shown = true;
    }
  } else if (tag == 8) {
    shown = doc->SearchExecuted() && BringForward(FormSearch);
  } else if (TExportThread* job = EntryJob(*doc, tag)) {
    shown = BringForward(dynamic_cast<TForm*>(job->FormMove()));
  }
  if (!shown)
    MessageDlg(Format("%s thread has already been terminated.", entry->Caption()), mtInformation, {mbOK});
}

void TMainZarnForm::OpenWebPage(int32_t PageIndex) {
  const THourGlass hourglass;
  const AnsiString folder = ProgramFilesFolder();
  OpenLocalFile(folder + GetResString(PageIndex == 0 ? NewsPage : ExposurePage), folder);
}

void TMainZarnForm::Lists1Click(TObject*) {
  if (FAllList) FAllList->EditAllLists(this);
}

void TMainZarnForm::Commonlistmanagement1Click(TObject*) {
  if (auto* doc = dynamic_cast<TMDIChild*>(ActiveMDIChild())) doc->ManageStoredSets();
}

void TMainZarnForm::Findsimilarcompounds1Click(TObject*) {
  auto* doc = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  if (!doc || !doc->Manager()) return;
  AnsiString probes, results;
  uint32_t indexes = 0;
  int32_t sizes = 0;
  float threshold = 0.5f;
  {
    const std::unique_ptr<TFormFindSimilar> dialog(new TFormFindSimilar(this));
    if (dialog->ShowModal() != mrOk) return;
    dialog->getData(probes, results, indexes, sizes, threshold);
  }
  // The search hands records out into its result files.
  if (!doc->Manager()->ExportAccess()) return;
  doc->Navigator->Clickulator(-TZOVNavigator::cdFirst);
  doc->performOperation(AnalogSearch, probes, results, static_cast<int32_t>(indexes), sizes,
                        std::bit_cast<int32_t>(threshold));
}
