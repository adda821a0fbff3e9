/*
 * Matches the lines of a list file with the database's records in a background thread and applies
 * the result to the window. LoadList prepares the file, asks for the key column and its field, and
 * starts the thread; a shared state carries the file names and column matches over to ListLoaded,
 * which runs at the end. Which of the three results follows is read there from the window's update
 * switch, so LoadList turns the switch off when no field is to be edited. A binary record list
 * takes a short way of its own, without thread or matching.
 */
#include "transfer/ui/listloading.h"

#include <unordered_map>

#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "core/textfiles.h"
#include "core/ui/showprocess.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/importfields.h"
#include "records/singleentry.h"
#include "recordsets/binlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/ui/sbuild.h"
#include "transfer/loadlistthread.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/formmultimatch.h"
#include "transfer/ui/transfercodes.h"

namespace {

// Serves as the last line to read until the dialog puts its own value in its place.
constexpr int32_t kNoEnd = 1000000000;

// A list with bare LF or CR line ends is read from a copy with CR LF ones, made in the temp folder
// (the list's own folder may be read-only, and a name beside the list may be taken); "" when the
// copy failed, which was reported.
AnsiString ConvertedCopy(TMDIChild& Child, const AnsiString& FN) {
  const AnsiString copy = CreateTempFile("", "zarnlist", ".txt");
  // The result starts as a failure, so that a copy that could not even be created is reported by
  // the same lines as a failed conversion.
  int32_t result = 3;
  if (!copy.empty()) {
    TFormShowProcess progress(&Child);
    progress.SetCaption("File conversion to DOS format");
    progress.Show();
    result = ConvertUnixLineEnds(FN, copy,
                                 [&progress](TObject*, int32_t NTotal, int32_t NCurrent, bool& Cancelled) {
                                   progress.SetTotalItems(NTotal);
                                   progress.SetCurrentItem(NCurrent);
                                   // Messages are handled inside the callback, since otherwise the
                                   // progress window could neither repaint nor take the cancel
                                   // click that the next line asks for.
                                   if (Application) Application->ProcessMessages();
                                   Cancelled = progress.IsCancelled();
                                 });
  }
  if (result == 0) return copy;
  // A failed or cancelled conversion leaves an unfinished copy behind, which goes before the error
  // is shown.
  if (!copy.empty()) DeleteFile(copy);
  if (Child.DisplayMessage()) ShowFileMessage(result, FN);
  return "";
}

}  // namespace

TListLoadState::~TListLoadState() {
  // This covers the ways out on which no thread ran, such as a cancelled dialog; after a finished
  // load the name has already been cleared.
  if (!TemporaryCopy.empty()) DeleteFile(TemporaryCopy);
}

void LoadList(TMDIChild& Child, const AnsiString& FN, int32_t ListResult, int32_t FilterIndex) {
  if (!Child.SaveModifications() || Child.DBNavigator()->RecordCount() < 1) return;
  TDBManager* manager = Child.Manager();
  // The state is shared because both thread handlers hold it after this function has returned.
  auto state = std::make_shared<TListLoadState>();
  state->ListFileName = FN;
  state->ExtractionFileName = FN;
  state->ListResult = ListResult;
  if (IsUnixTextFile(FN, false)) {
    state->TemporaryCopy = ConvertedCopy(Child, FN);
    if (state->TemporaryCopy.empty()) return;
    // From here on the copy is read, while messages to the user still name the file that was
    // chosen.
    state->ExtractionFileName = state->TemporaryCopy;
  }
  const AnsiString& file = state->ExtractionFileName;
  int32_t lineCount = 0;
  char delimiter = '\0';
  std::unique_ptr<TFullDBContent> fields =
      ReadTextTableFields(file, lineCount, delimiter, FilterIndex == tcSetFile ? 2 : 1);
  if (!fields || lineCount < 1) return;
  const bool updating = Child.rxSwitchUpdate->StateOn();
  int32_t columnNo = 0, fieldNo = -1, lineStart = 3, lineEnd = kNoEnd;
  char delimChar = '\t';
  bool retain = true, editing = false;
  {
    std::unique_ptr<TFormMultiFieldsMatching> dialog;
    try {
      dialog = std::make_unique<TFormMultiFieldsMatching>(
          &Child, file, fields, manager->FDBContent.get(), !updating || manager->IsRemote(), false, true,
          nullptr, 0, FilterIndex == tcVersion2Copy, delimiter);
    } catch (const EMatchException&) {
      // A dialog that cannot be built for this file ends the load; the state then removes the
      // converted copy.
      return;
    }
    dialog->SetCaption(updating ? "Match up database fields with imported file ones"
                                : "Match up single database field with imported file one");
    dialog->Label5->SetCaption(ExtractFileName(FN));
    dialog->Label6->SetCaption(manager->DatabaseName() + "." + ProgramOptions().DBExtension);
    if (dialog->ShowModal() != mrOk) return;
    const int32_t key = dialog->GetKeyField();
    dialog->GetDelimChar(delimChar, lineStart, lineEnd, retain);
    // The first three fields of the list's content are not columns of the file, so key field 5 is
    // column 2. A key below 3 gives a negative column, which ends the load further down.
    columnNo = key - 3;
    fieldNo = dialog->GetKeyMatchedField();
    state->MatchData = std::make_unique<TInt32List>();
    int32_t matched = 0;
    for (int32_t i = 0; fields && i < fields->Count(); ++i) {
      // The same shift applies here: entries 0 to 2 get -1 and entry 3 gets the dialog's match 0.
      // The list thus keeps one entry per field of the file.
      const int32_t match = i < 3 ? -1 : dialog->GetMatch(i - 3);
      state->MatchData->Add(match);
      if (match >= 0) ++matched;
    }
    // The key's own match is one of those counted, so data can be edited only from the second
    // match on: key and name matched give 2, the key alone gives 1.
    editing = matched > 1;
    // After a yes the load goes on as a plain selection, because the update switch is turned off
    // below.
    if (updating && matched < 2 && Child.DisplayMessage() &&
        MessageDlg(
            "Cannot edit the database since there is no field to edit specified. Would you like to load an "
            "extraction file and select records?",
            mtConfirmation, mbYesNo) == mrNo)
      return;
  }
  const TSingleBase* keyField = fieldNo >= 0 ? manager->FDBContent->GetItem(fieldNo) : nullptr;
  if (!keyField || columnNo < 0) return;
  // The list's values are read as the database's key holds them, whatever the column looked like.
  const bool isFloat = keyField->FieldType == ftv::Real || keyField->FieldType == ftv::RealUnits;
  const bool isInteger = keyField->FieldType == ftv::Integer;
  TEnumerator* records = Child.ENumerator();
  // A list of every record is walked in physical order.
  const TInt32List* list = records->Count() < manager->NTotalPhysical() ? records : nullptr;
  // While data is to be overwritten the window takes no input; ListLoaded enables it again.
  if (editing)
    Child.SetEnabled(false);
  else if (updating)
    Child.rxSwitchUpdate->SetStateOn(false);
  if (FormSearch) FormSearch->ChangeUpdateState(&Child, true);
  TMDIChild* child = &Child;
  StartExport<TLoadListThread>(
      Child, Child.FThreadLoadList, "", sListLoadCaption,
      [&](TFormDataMove* progress) {
        return new TLoadListThread(file, manager, list, progress, columnNo, fieldNo, lineCount, isFloat,
                                   isInteger, false, delimChar, lineStart, lineEnd, retain);
      },
      [&](TLoadListThread& thread) {
        // The handler captures the window pointer and the shared state by value, because the
        // locals of LoadList are gone by the time it is called.
        thread.OnEndLoad = [child, state](const TLongListar* Sender, char Delim, int32_t Start, int32_t End,
                                          bool Retain) {
          ListLoaded(*child, *state, Sender, Delim, Start, End, Retain);
        };
        TLoadListThread* loader = &thread;
        // The end handler learns whether the report file could be written.
        const TNotifyEvent end = thread.OnTerminate;
        thread.OnTerminate = [child, loader, end, state](TObject* Sender) {
          if (loader->BadListFailed())
            StoryAdd(child, Format("List import: %s could not be written, the report is in the window only",
                                   child->Manager()->FDir + sListBadFile));
          if (end) end(Sender);
          // The converted copy has been read: it goes now, not only once the thread is freed.
          if (!state->TemporaryCopy.empty()) {
            DeleteFile(state->TemporaryCopy);
            // With the name cleared, the state's destructor does not delete a second time a path
            // that may by then belong to another file.
            state->TemporaryCopy.clear();
          }
        };
      });
  // An empty thread slot after StartExport means that no end handler will come, so the window has
  // to be released here.
  if (!Child.FThreadLoadList) {
    // Not started: the window is as it was.
    Child.SetEnabled(true);
    if (FormSearch) FormSearch->ChangeUpdateState(&Child, false);
  }
}

void ListLoaded(TMDIChild& Child, TListLoadState& State, const TLongListar* Sender, char DelimChar,
                int32_t LineStart, int32_t LineEnd, bool RetainDBContent) {
  // A null Sender leaves n at 0 and ends in the first branch, which is why the branches after it
  // use Sender without a test.
  int32_t n = 0;
  for (uint32_t i = 1; Sender && i <= Sender->MaxIndex(); ++i)
    if (Sender->GetData(i) > 0) ++n;
  Child.SetEnabled(true);
  Child.ClearRFactorColumn();
  TDBManager* manager = Child.Manager();
  const AnsiString listName = ExtractFileName(State.ListFileName);
  try {
    if (n == 0) {
      // Nothing matched: the window keeps its set.
      if (Child.DisplayMessage())
        MessageDlg(
            Format("No records from the file %s to import were matched to records from the database %s",
                   listName, manager->DatabaseName()),
            mtInformation, {mbOK});
    } else if (Child.rxSwitchUpdate->StateOn()) {
      TInt32List match;
      // Unmatched lines are kept here, so that entry i still belongs to list line i when the file
      // is read again for its data.
      for (uint32_t i = 1; i <= Sender->MaxIndex(); ++i) match.Add(Sender->GetData(i));
      const int32_t result =
          manager->OverrideDataFromExtraction(State.ExtractionFileName, &match, State.MatchData.get(),
                                              DelimChar, LineStart, LineEnd, RetainDBContent);
      // Both 0 and 1 lead to reading the set again; a larger result is reported as a write error.
      if (result <= 1)
        Child.ReReadSet();
      else if (Child.DisplayMessage())
        MessageDlg("I/O error. Not enough disk space or read-only device", mtError, {mbOK});
    } else if (State.ListResult == 1) {
      TBusyCursor busy;
      TZOVNavigator* navigator = Child.DBNavigator();
      const TBookmarkCountEvent counted = navigator->OnBookmarkCountChange;
      // The handler is taken off while marks are set, so that it runs once with the final count
      // and not for every single mark.
      navigator->OnBookmarkCountChange = nullptr;
      const TEnumerator& records = *Child.ENumerator();
      std::unordered_map<int32_t, int32_t> position;
      position.reserve(static_cast<size_t>(records.Count()));
      // The map leads from a record number to its position counted from 1: with records 7, 3 and 9
      // shown, record 3 has position 2. It spares a search through the whole set for every line.
      for (int32_t i = 0; i < records.Count(); ++i) position.emplace(records.AsLongint(i), i + 1);
      for (uint32_t i = 1; i <= Sender->MaxIndex(); ++i)
        if (auto it = position.find(Sender->GetData(i)); it != position.end())
          navigator->SetBookmark(it->second, true);
      navigator->OnBookmarkCountChange = counted;
      if (counted) counted(navigator->BookmarkCount());
      Child.SyncGridSelection();
      if (Child.DisplayMessage())
        MessageDlg(
            Format("The file %s has successfully been loaded into the database %s. Found records have been "
                   "marked.",
                   listName, manager->DatabaseName()),
            mtInformation, {mbOK});
    } else {
      TInt32List found;
      found.SetCapacity(n);
      // Only real matches are taken, in the order of the list's lines, and this becomes the order
      // of the shown set.
      for (uint32_t i = 1; i <= Sender->MaxIndex(); ++i)
        if (Sender->GetData(i) > 0) found.Add(Sender->GetData(i));
      Child.SetList(found);
      if (Child.DisplayMessage())
        MessageDlg(
            Format("The file %s has successfully been loaded into the database %s. Found records have been "
                   "selected and sorted.",
                   listName, manager->DatabaseName()),
            mtInformation, {mbOK});
    }
  } catch (const std::exception&) {
    // The load ends as it is; the window stays usable.
  }
  State.MatchData.reset();
}

bool ApplyRecordListFile(TMDIChild& Child, const AnsiString& FileName) {
  AnsiString database, description, classField;
  TInt32List records;
  if (!ReadBinListFile(FileName, database, description, classField, records, nullptr) || records.Count() == 0)
    return false;
  const int32_t total = Child.Manager()->NTotalPhysical();
  // All numbers are checked before the set is touched: with 50 physical records, a single 0 or 51
  // refuses the whole file.
  for (int32_t i = 0; i < records.Count(); ++i)
    if (records.AsLongint(i) < 1 || records.AsLongint(i) > total) return false;
  Child.SetList(records);
  return true;
}
