/*
 * Runs a document window's export and import through format plug-in libraries and lists those
 * plug-ins for the file dialogs. Both directions turn the transfer code into a list record, load
 * its library, read the plug-in's field list and have the user match it to the database fields.
 * The export then hands the match to a worker thread and returns, while the import reads, converts
 * and appends record by record on the calling thread. A null from one of the helpers ends the
 * transfer without an exception.
 */
#include "transfer/ui/formatplugintransfer.h"

#include <memory>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/probing.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "transfer/customexportthread.h"
#include "transfer/formatplugins.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formmultimatch.h"
#include "transfer/ui/transfercodes.h"

namespace {

constexpr int32_t sUpdateForbidden = 5046;
constexpr char sCannotAppend[] = "Can not append record. Not enough disk space or disk is write-protected";

// The code is an offset into the plug-in list: with the first plug-in at 20, code 23 gives
// position 3. Lower codes must be caught first, since the subtraction would give a negative
// position.
const TImportExportRecord* FormatOf(int32_t FilterIndex) {
  return FilterIndex < tcFirstPlugin ? nullptr : ImportExportObject().GetRecord(FilterIndex - tcFirstPlugin);
}

// The plug-in's field list; nil (the reason in the history log) when the plug-in declares too many.
std::unique_ptr<TFullDBContent> FieldsOf(TMDIChild& Child, const TFormatPluginLibrary& Library,
                                         const AnsiString& FileName, bool ForImport, TInt32List* Required) {
  // Only EInOutError becomes a logged nil; any other exception passes through to the caller.
  try {
    return PluginFieldList(Library, FileName, ForImport, Required);
  } catch (const EInOutError& e) {
    StoryAdd(&Child, e.Message());
    return nullptr;
  }
}

// "Fields matching" between the plug-in's fields and the database's, without the three fixed fields
// and without delimiter controls. The match list, indexed by plug-in field and holding the database
// field (the fixed fields map to themselves); nil without OK.
std::unique_ptr<TInt32List> AskMatch(TMDIChild& Child, std::unique_ptr<TFullDBContent>& Fields,
                                     const TInt32List* Required, int32_t Direction) {
  // Declared outside the try because the answers are read from it after construction; the catch
  // covers the constructor only, not ShowModal.
  std::unique_ptr<TFormMultiFieldsMatching> dialog;
  try {
    dialog =
        std::make_unique<TFormMultiFieldsMatching>(&Child, "", Fields, Child.Manager()->FDBContent.get(),
                                                   false, false, false, Required, Direction, false, '\t');
  } catch (const EMatchException& e) {
    StoryAdd(&Child, e.what());
    return nullptr;
  }
  if (dialog->ShowModal() != mrOk) return nullptr;
  auto match = std::make_unique<TInt32List>();
  // The dialog numbers its fields without the three fixed ones, hence the shift by 3. Five plug-in
  // fields give the list 0, 1, 2, GetMatch(0), GetMatch(1).
  for (int32_t k = 0; k < Fields->Count(); ++k) match->Add(k < 3 ? k : dialog->GetMatch(k - 3));
  return match;
}

// The import's window state, restored however the import ends.
struct TImportWindows {
  std::unique_ptr<TFormShowProcess> Progress;
  // The body runs before Progress is destroyed, so the main form is enabled again while the
  // progress window still exists. In the opposite order Windows would find the main form disabled
  // when the progress window closes and could activate another application.
  ~TImportWindows() {
    if (Application && Application->MainForm()) Application->MainForm()->SetEnabled(true);
  }
};

}  // namespace

TCustomExportThread* ExportWithFormatPlugin(TMDIChild& Child, int32_t FilterIndex,
                                            const AnsiString& FileName) {
  const TImportExportRecord* format = FormatOf(FilterIndex);
  if (!format) return nullptr;
  std::unique_ptr<TInt32List> match;
  {
    // This library object is needed only for the field list and the matching, and goes at the end
    // of the block. The thread below receives the DLL name, not this object.
    TFormatPluginLibrary library(format->FDLLName);
    if (!library.Loaded() || !library.HasFieldExports()) return nullptr;
    TInt32List required;
    std::unique_ptr<TFullDBContent> fields = FieldsOf(Child, library, FileName, false, &required);
    if (!fields) return nullptr;
    match = AskMatch(Child, fields, &required, 2);
    if (!match) return nullptr;
  }
  TDBManager* manager = Child.Manager();
  TFormDataMove* progress = nullptr;
  TCustomExportThread* thread = nullptr;
  try {
    progress = new TFormDataMove(&Child, manager->DatabaseName(), ExtractFileName(FileName),
                                 Child.DBNavigator()->RecordCount());
    progress->SetCaption(Format("Export to %s", format->FFormatName));
    progress->SetConfirmCancel(true);
    progress->Show();
    thread =
        new TCustomExportThread(FileName, format->FDLLName, manager, RecordList(Child), progress, *match);
    // The end handler and the list entry are in place before Start, so even a thread that finishes
    // at once is already known to the window.
    thread->OnTerminate = Child.WorkerEnd();
    Child.FCustomListThread.push_back(thread);
    thread->Start();
  } catch (...) {
    // Undoes whatever was reached. A registered thread leaves the list first so that no dangling
    // pointer stays there, and its end handler is cleared so that deleting it does not report a
    // finished export. The thread goes before the progress window because it was given a pointer
    // to that window. Pointers still null are harmless to delete.
    if (thread) {
      std::erase(Child.FCustomListThread, thread);
      thread->OnTerminate = nullptr;
    }
    delete thread;
    delete progress;
    return nullptr;
  }
  return thread;
}

void ImportWithFormatPlugin(TMDIChild& Child, int32_t FilterIndex, const AnsiString& FileName) {
  const TImportExportRecord* format = FormatOf(FilterIndex);
  if (!format) return;
  if (!Child.UpdateEnable()) {
    const AnsiString text = GetResString(sUpdateForbidden);
    // The message box depends on the window's setting; the log entry is written either way.
    if (Child.DisplayMessage()) MessageDlg(text, mtInformation, {mbOK});
    StoryAdd(&Child, text);
    return;
  }
  TDBManager* manager = Child.Manager();
  TFormatPluginLibrary library(format->FDLLName);
  if (!library.Loaded() || !library.HasFieldExports()) return;
  std::unique_ptr<TFullDBContent> fields = FieldsOf(Child, library, FileName, true, nullptr);
  if (!fields) return;
  std::unique_ptr<TInt32List> match;
  // Applies only when there are no records and just the three fixed fields. A database with its
  // own fields but no records still goes through the matching.
  if (manager->NTotalPhysical() == 0 && manager->FDBContent->Count() == 3) {
    // A new database takes the plug-in's fields.
    if (!manager->ChangeContent(*fields)) return;
    // Both sides now have the same fields in the same order, so the match is the identity: five
    // fields give 0, 1, 2, 3, 4.
    match = std::make_unique<TInt32List>();
    for (int32_t k = 0; k < manager->FDBContent->Count(); ++k) match->Add(k);
    Child.ChangeDefaultFormTable();
    Child.SetIsEmptyBase(false);
  } else {
    match = AskMatch(Child, fields, nullptr, 1);
    if (!match) return;
  }
  if (!library.ReadFromFile || !library.PrepareFile || !library.FinalizeDataTransfer) return;
  int32_t count = 0;
  if (!library.PrepareFile(FileName.c_str(), 1, &count)) return;

  TFullEntryContent record(fields.get(), manager->FAllList, 0, 0);
  TMemoryStream stream;
  TImportWindows windows;
  windows.Progress = std::make_unique<TFormShowProcess>(&Child);
  windows.Progress->SetCaption(Format("Import %s", format->FFormatName));
  // The count only scales the progress display, with 1000 in place of a negative one. The loop
  // never consults it and ends when ReadFromFile reports no further record.
  windows.Progress->SetTotalItems(count < 0 ? 1000 : count);
  windows.Progress->Show();
  // The loop pumps messages, so without this the user could work in the main form in the middle of
  // the import.
  if (Application && Application->MainForm()) Application->MainForm()->SetEnabled(false);
  try {
    bool read = true;
    // Counts from 1 so that the number in the log is the record's place in the file, including
    // records that were left out.
    for (int32_t i = 1; read; ++i) {
      TOwnedGlobalBlock structure, data;
      read = library.ReadFromFile(structure.Address(), data.Address());
      if (read) {
        AnsiString problem;
        if (!RecordFromBlocks(record, stream, structure.Get(), data.Get(), problem)) {
          StoryAdd(&Child, Format("Record %d of %s was not imported: %s", i, FileName, problem));
        } else {
          manager->FOneEntry->CopyContent(&record, match.get(), nullptr);
          // A result of 0 ends the whole import, unlike an unreadable record, which only costs
          // itself. Records appended earlier stay.
          if (manager->AppendEntry(false) == 0) {
            StoryAdd(&Child, sCannotAppend);
            if (Child.DisplayMessage()) MessageDlg(sCannotAppend, mtError, {mbOK});
            break;
          }
        }
      }
      windows.Progress->SetCurrentItem(i);
      Application->ProcessMessages();
      // Tested after the append, so the record in hand when the user cancels is kept.
      if (windows.Progress->IsCancelled()) break;
    }
  } catch (const std::exception& e) {
    StoryAdd(&Child, Format("Import %s: %s", format->FFormatName, e.what()));
  }
  // Reached after the last record, a cancel, a failed append and a caught exception alike, so the
  // plug-in's transfer is finished and the window reloaded even after a partial import.
  manager->SetNewEditDate();
  library.FinalizeDataTransfer();
  Child.ExtractAllData();
  Child.DBNavigator()->Clickulator(-6);
}

void AddFormatPluginEntries(bool ForExport, AnsiString& Filter, std::vector<int32_t>& Codes) {
  const TImportExportObject& formats = ImportExportObject();
  try {
    for (int32_t i = 0; i < formats.Count(); ++i) {
      const TImportExportRecord& format = *formats.GetRecord(i);
      if (ForExport ? !format.OffersExport() : !format.OffersImport()) continue;
      // Built completely before Filter or Codes is touched, so an exception while composing it
      // leaves the two lists in step.
      const AnsiString entry =
          format.FFormatName + " (*." + format.FExtensionName + ")|*." + format.FExtensionName;
      Filter += (Filter.empty() ? "" : "|") + entry;
      // The code comes from the position in the full list, not from the number of entries offered:
      // if only positions 0 and 2 offer the direction, the codes are 20 and 22.
      Codes.push_back(tcFirstPlugin + i);
    }
  } catch (const std::exception&) {
    // The entries built so far stay.
  }
}

AnsiString FormatPluginExtension(int32_t Code) {
  const TImportExportRecord* format = FormatOf(Code);
  return format ? format->FExtensionName : AnsiString();
}
