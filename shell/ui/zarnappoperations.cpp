// The application object's batch operations on database files: merging and appending databases,
// address caches, identifier lookup files, supplier data and alternative identifiers. Each runs in
// the shared progress window while the main window is disabled; both are undone on every way out,
// so that a failure reaches the client with the main window usable again. The operations check
// their own rights and keep the user's files when they fail.
#include "shell/ui/zarnappoperations.h"

#include <memory>

#include "core/programoptions.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "platform/gui/application.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/addresscachebuild.h"
#include "recordsets/alternativeids.h"
#include "recordsets/idlookupfiles.h"
#include "recordsets/mergedatabases.h"
#include "recordsets/supplierdata.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"
#include "shell/ui/zarnapp.h"

namespace {

constexpr char kMergeCaption[] = "Merge content of multiply databases";

// Runs Operation with the progress window's display routine as its progress event: the window
// owned by Owner, captioned Caption and shown, the main window disabled meanwhile. The main window
// is enabled again before the progress window goes, also when the operation fails.
template <class TOperation>
void InProgressWindow(TComponent* Owner, const AnsiString& Caption, TOperation Operation) {
  const std::unique_ptr<TFormShowProcess> window = std::make_unique<TFormShowProcess>(Owner);
  window->SetCaption(Caption);
  window->Show();
  const TMainWindowDisabled disabled;
  TFormShowProcess* shown = window.get();
  Operation([shown](TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
    shown->ProgressDisplay(Sender, NTotal, NCurrent, IsCancelled);
  });
}

// A database an operation made, opened with its default view form and table, inside the frame.
void OpenMerged(const AnsiString& FileName) {
  if (!MainZarnForm) return;
  TMainZarnForm& main = *MainZarnForm;
  const bool wasOpen = main.FindOpenDatabase(FileName) != nullptr;
  TMDIChild* child = main.CreateMDIChild(FileName, "", false, true, nullptr);
  // An open that first had to build the address cache is repeated from the main window's queue.
  if (!child && !wasOpen) {
    Application->ProcessMessages();
    child = main.FindOpenDatabase(FileName);
  }
  if (child) child->ChangeDefaultFormTable();
  // The engine's open enables the main window once it has loaded: the operation is not over yet.
  SetMainWindowEnabled(false);
}

void MergeMatching(const AnsiString& Folder, const AnsiString& Filter, int32_t Rename) {
  if (Folder.empty()) return;
  const AnsiString target = MergeTargetName(Folder, Filter);
  InProgressWindow(MainZarnForm, kMergeCaption, [&](const TDisplayRecCancelEvent& Progress) {
    AnsiString report;
    {
      const THourGlass hourglass;
      report = MergeMatchingDatabases(target, Folder, Filter, Progress, Rename);
      // A report without a target (no database matched) is not followed by a failed open.
      if (!report.empty() && FileExists(target)) OpenMerged(target);
    }
    MessageDlg(report, mtInformation, {mbClose});
  });
}

void MergeFolder(const AnsiString& Folder) {
  InProgressWindow(MainZarnForm, kMergeCaption, [&](const TDisplayRecCancelEvent& Progress) {
    const AnsiString merged = MergeFolderDatabases(Folder, Progress);
    if (!merged.empty()) OpenMerged(merged);
  });
}

void AppendDatabase(const AnsiString& Target, const AnsiString& Source) {
  if (!SameDatabaseStructure(Target, Source)) {
    MessageDlg(Format("Data structure of dtabases \"%s\" and \"%s\" differs. Cannot merge",
                      ExtractFileName(Target), ExtractFileName(Source)),
               mtWarning, {mbClose});
    return;
  }
  InProgressWindow(Application, "Large Database creation", [&](const TDisplayRecCancelEvent& Progress) {
    AppendDatabaseParts(Target, Source, Progress);
  });
}

// The two identifier list files of "first|second"; a text without "|" names the second only.
void AssignAlternatives(const AnsiString& Database, const AnsiString& Lists) {
  const size_t bar = Lists.find('|');
  const AnsiString first = bar == AnsiString::npos ? AnsiString() : Lists.substr(0, bar);
  const AnsiString second = bar == AnsiString::npos ? Lists : Lists.substr(bar + 1);
  InProgressWindow(MainZarnForm, "Insert alternative IDs", [&](const TDisplayRecCancelEvent& Progress) {
    AssignAlternativeIDs(Database, first, second, Progress);
  });
}

}  // namespace

AnsiString MergeTargetName(const AnsiString& Folder, const AnsiString& Filter) {
  AnsiString target = Folder;
  if (target.empty() || (target.back() != '/' && target.back() != '\\')) target += '/';
  target += "CommonDB";
  if (!Filter.empty()) target += "_" + Filter;
  return target + "." + ProgramOptions().DBExtension;
}

// The operations give no result of their own: every code answers 0, the failures come as errors.
int32_t TZarnApp::PerformOperation(int32_t OperationCode, const AnsiString& StringData1,
                                   const AnsiString& StringData2, int32_t IntData1, int32_t, int32_t) {
  switch (OperationCode) {
    case -307:
      MergeMatching(StringData1, StringData2, IntData1);
      break;
    case -306:
      MergeFolder(StringData1);
      break;
    case -305:
      AssignAlternatives(StringData1, StringData2);
      break;
    case -304:
      InProgressWindow(MainZarnForm, "Data for the SD file truncation tool",
                       [&](const TDisplayRecCancelEvent& Progress) {
                         ImportSupplierData(StringData1, StringData2, Progress);
                       });
      break;
    case -303:
      InProgressWindow(MainZarnForm, "Correct supplier string", [&](const TDisplayRecCancelEvent& Progress) {
        BuildFileIDLookupFiles(StringData1, Progress);
      });
      break;
    case -302:
      InProgressWindow(
          MainZarnForm, "Calculate addresses and indeces",
          [&](const TDisplayRecCancelEvent& Progress) { WriteAllIndexFile(StringData1, Progress); });
      break;
    case -301:
      AppendDatabase(StringData1, StringData2);
      break;
    default:
      break;
  }
  return 0;
}
