/*
 * Handles what is dropped from one document window onto another, or onto itself, and lets the
 * dragged control decide whether sets are combined, records copied or windows compared. A copy
 * passes the access and temporary-database checks, the choice dialog and, except for an override,
 * the field matching before it changes the target. The window-list popup joins the same path by
 * passing the other window's image as if it had been dragged. The functions keep no state between
 * calls; they work on the managers, enumerators and navigators of the two windows, so a change to
 * the target's records must be followed by an update of its list and rows.
 */
#include "transfer/ui/windowcopy.h"

#include <memory>
#include <utility>

#include "analysis/ui/oversel.h"
#include "analysis/ui/seledit.h"
#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/scrollbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "recordsets/ui/setmanipulate.h"
#include "schema/dbcontent.h"
#include "transfer/recordsetcopy.h"
#include "transfer/ui/comparedocuments.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/listappend.h"
#include "transfer/ui/windowcompare.h"

namespace {

constexpr int32_t sSDFile = 5544;  // "SD file"
constexpr char StrTemporary[] = "Cannot copy or edit data to/from temporary database";
constexpr char StrCopied[] = "%d entries have been copied successfully from%s database.";
constexpr char StrCannotAppend[] = "Can not append record. Not enough disk space or disk is write-protected";
constexpr char StrNoUpdate[] = "Can not edit. Turn Update switch to On";

// The copy choices of "Copy type selection".
enum TCopyChoice { ccDataset = 1, ccSingleRecord = 2, ccUniqueStructures = 3, ccOverride = 4 };

TForm* MainWindow() {
  return Application ? Application->MainForm() : nullptr;
}

// The document window a control of its tool panel belongs to.
TMDIChild* WindowOf(TObject* Control) {
  // The walk starts at the control itself, so a window passed directly is found too. Null, or an
  // object that is no control, gives null.
  for (auto* c = dynamic_cast<TControl*>(Control); c; c = c->Parent())
    if (auto* window = dynamic_cast<TMDIChild*>(c)) return window;
  return nullptr;
}

// Both windows carry the busy mark while a copy runs.
class TBusyWindows {
 public:
  TBusyWindows(TMDIChild& A, TMDIChild& B) : FA(A), FB(B) {
    // Source and target may be one window; the mark is then set and cleared twice with the same
    // values.
    FA.SetGlobalClose(2);
    FB.SetGlobalClose(2);
  }
  ~TBusyWindows() {
    // The mark goes to 0, not back to an earlier value, so two of these objects must not overlap
    // on one window.
    FA.SetGlobalClose(0);
    FB.SetGlobalClose(0);
  }
  TBusyWindows(const TBusyWindows&) = delete;
  TBusyWindows& operator=(const TBusyWindows&) = delete;

 private:
  TMDIChild& FA;
  TMDIChild& FB;
};

// The navigator and the record scroll bar of a list of Count records.
void ShowListCount(TMDIChild& Child, int32_t Count) {
  Child.DBNavigator()->SetRecordCount(Count);
  // An empty list still gets a maximum of 1. The bar appears from two records on, as a single one
  // leaves nothing to scroll to.
  Child.ScrollBase->SetMax(std::max(Count, 1));
  Child.ScrollBase->SetVisible(Count >= 2);
}

// Every grid row is read again around the current record, which is read and shown anew.
void RefreshShown(TMDIChild& Child) {
  // One past the count is a start that no record has: with 10 records it is 11.
  Child.SetTableRowStart(Child.ENumerator()->Count() + 1);
  Child.RecordChanged(Child.DBNavigator()->CurrentRecord());
}

// Indexed by source field: the target field of each connection of the field dialog, -1 for the
// others.
void FieldListFromPairs(const std::vector<std::pair<int32_t, int32_t>>& Pairs, int32_t SourceCount,
                        TInt32List& Fields) {
  // Each pair holds the destination first. With three source fields and the single pair (4, 1) the
  // list becomes -1, 4, -1. Sources out of range are dropped, and of two pairs with the same
  // source the later one wins.
  Fields.Clear();
  for (int32_t i = 0; i < SourceCount; ++i) Fields.Add(-1);
  for (const auto& [destination, source] : Pairs)
    if (source >= 0 && source < SourceCount) Fields.setAsLongint(source, destination);
}

// Choice 4: the paired fields of the records paired by position in the two lists.
void OverrideFields(TMDIChild& Target, TMDIChild& Source) {
  TDBManager* target = Target.Manager();
  TDBManager* source = Source.Manager();
  std::unique_ptr<TFormSelectedOverride> dialog(CreateForm<TFormSelectedOverride>(
      MainWindow(), source->FDBContent.get(), target->FDBContent.get(), source->DatabaseName(),
      target->DatabaseName(), false, !source->FIsReadOnly, !target->FIsReadOnly));
  if (dialog->ShowModal() != mrOk) return;
  TInt32List fields;
  const auto pairs = dialog->ConnectedFields();
  // With nothing connected there is no field to override, so the target stays untouched.
  if (pairs.empty()) return;
  FieldListFromPairs(pairs, source->FDBContent->Count(), fields);
  // OverrideData gets a plain pointer to these types, so they are held here until it returns.
  const std::unique_ptr<TInt32List> types = dialog->getTypes();
  // Created after the dialog has closed, and in force until the function ends, the refresh of the
  // target included.
  const TMainWindowDisabled disabled;
  const int32_t result =
      target->OverrideData(source, Source.ENumerator(), Target.ENumerator(), &fields, dialog->MergeType(),
                           dialog->MergeDelimiter(), dialog->CheckMergeCase->Checked(),
                           dialog->CheckMergeAlfanumerical->Checked(), dialog->CheckQuality(), types.get());
  if (result <= 1) RefreshShown(Target);
}

// Choices 1 to 3: the field list that takes the source's fields into the target's; false when the
// user cancelled the matching.
bool MatchFields(TMDIChild& Target, TMDIChild& Source, TInt32List& Fields) {
  TFullDBContent& source = *Source.Manager()->FDBContent;
  // One window means one manager on both sides, so the fields are matched automatically and the
  // user is not asked.
  if (&Target == &Source) {
    source.AutoFieldMatch(*Target.Manager()->FDBContent, Fields, false);
    return true;
  }
  const AnsiString extension = ProgramOptions().SDFExtension;
  // An extension of "sdf" gives the resource text followed by " (*.sdf)|*.sdf": the visible part,
  // then the pattern.
  const AnsiString filter = GetResString(sSDFile) + " (*." + extension + ")|*." + extension;
  AnsiString duplicates, bad, log;
  if (source.ManualFieldMatch(Target.Manager()->FDBContent.get(), Source.Manager()->DatabaseName(),
                              Target.Manager()->DatabaseName(), filter, &Fields, false, duplicates, bad, log,
                              true))
    return true;
  // The dialog was given the list itself, so it is emptied to leave no half-made matching with the
  // caller.
  Fields.Clear();
  return false;
}

// Choice 2: the source window's current record.
void CopySingleRecord(TMDIChild& Target, TMDIChild& Source, const TInt32List& Fields) {
  TDBManager* source = Source.Manager();
  TDBManager* target = Target.Manager();
  // Read into a buffer of its own: a copy within one database reads and writes one engine.
  TFullEntryContent record(source->FDBContent.get(), source->FAllList, 0, 0);
  // The navigator counts positions in the window's current list, while the manager reads by
  // physical record number.
  const int32_t physical = Source.ENumerator()->LogicalToPhysical(Source.DBNavigator()->CurrentRecord());
  if (!source->ReadExternalContent(physical, &record)) return;
  // The target's one-entry buffer is filled first, because AppendEntry takes no record argument.
  // The field list puts each source field into its matched target field.
  target->FOneEntry->CopyContent(&record, &Fields, {});
  const int32_t appended = target->AppendEntry(false);
  // Zero or a negative number means that nothing was appended, so the list, edit date and story
  // stay as they are.
  if (appended <= 0) {
    if (Target.DisplayMessage()) MessageDlg(StrCannotAppend, mtError, {mbOK});
    return;
  }
  ListAppended(Target, appended);
  target->SetNewEditDate();
  StoryAdd(&Target, Format(StrCopied, 1, Source.Caption()));
}

// Choices 1 and 3: every record of the source window's set, or those of new structures.
void CopyRecordList(TMDIChild& Target, TMDIChild& Source, const TInt32List& Fields, bool Unique) {
  TDBManager* source = Source.Manager();
  TDBManager* target = Target.Manager();
  // The current record and the active form are noted before the progress window opens and the list
  // is renumbered, as both are restored at the end.
  const int32_t previous = Target.DBNavigator()->CurrentRecord();
  TForm* focused = Screen ? Screen->ActiveForm() : nullptr;
  TRecordSetCopyResult result;
  // A plain pointer, because the window outlives the copy: at the end it either stays open as
  // modal or is released.
  auto* progress = new TFormDataMove(&Target, source->DatabaseName(), target->DatabaseName(),
                                     Source.ENumerator()->Count());
  {
    // The guards end with this block, in reverse order: the main window is enabled first, then the
    // busy marks are cleared. Both must be over before the focus is set back below, since a
    // disabled window cannot take it.
    const TBusyWindows busy(Source, Target);
    progress->Show();
    const TMainWindowDisabled disabled;
    TRecordSetCopy copy;
    copy.Source = source;
    copy.SourceList = Source.ENumerator();
    // False when a window is copied onto itself, as the source is then the very database that
    // grows during the copy.
    copy.RecountSource = &Source != &Target;
    copy.Target = target;
    copy.FieldList = &Fields;
    copy.UniqueStructures = Unique;
    copy.Progress = progress;
    // Messages are handled between records so that the progress window can repaint and take a
    // cancel. User input can therefore arrive in mid-copy, which is why the windows are marked
    // busy and the main window is disabled.
    copy.AfterRecord = [] { Application->ProcessMessages(); };
    result = CopyRecordSet(copy);
    // This depends on what was appended, not on how the copy ended: records stored before a cancel
    // or a failure must enter the target's list too.
    if (!result.Appended.empty()) {
      const TCursor cursor = Screen->Cursor();
      Screen->SetCursor(crHourGlass);
      RenumberForAppended(*Target.ENumerator(), result.Appended);
      ShowListCount(Target, Target.ENumerator()->Count());
      Screen->SetCursor(cursor);
    }
    StoryAdd(&Target, Format(StrCopied, static_cast<int32_t>(result.Appended.size()), Source.Caption()));
    if (result.Cancelled) StoryAdd(&Target, "copying was aborted by user.");
  }
  // The form may have been hidden while messages were handled, so it must still be showing to get
  // the focus.
  if (focused && focused->Showing()) focused->SetFocus();
  if (progress->IsErrorDetected())
    progress->SetToModal();
  else
    progress->Release();
  // The target shows its previous record again, every grid row read anew.
  Target.SetTableRowStart(Target.ENumerator()->Count() + 1);
  // A target without a current record would give 0 here; it is raised to 1, the first record.
  Target.RecordChanged(std::max(previous, 1));
  if (result.FailedAt > 0) {
    StoryAdd(&Target, "error during copying - aborted.");
    if (Target.DisplayMessage())
      MessageDlg(Format("Can not copy %d-th logical entry from source.", result.FailedAt), mtError, {mbOK});
  } else {
    target->SetNewEditDate();
  }
  Target.UpdateCaption(Target.DBNavigator()->CurrentRecord());
}

void CopyRecords(TMDIChild& Target, TMDIChild& Source) {
  TDBManager* source = Source.Manager();
  TDBManager* target = Target.Manager();
  if (!source->ExportAccess()) return;
  // Either side being temporary stops the copy with an exception before any dialog is shown.
  if (source->FTemporaryDatabase || target->FTemporaryDatabase) throw Exception(StrTemporary);
  int32_t choice = 0;
  {
    std::unique_ptr<TFormCompareEdit> dialog(CreateForm<TFormCompareEdit>(MainWindow()));
    dialog->SetDocuments(*CompareDocumentOf(&Source), *CompareDocumentOf(&Target));
    if (dialog->ShowModal() != mrOk) return;
    choice = dialog->GetSelection();
  }
  // A source still being loaded gets its loading thread set to normal priority before its records
  // are needed.
  if (source->FIsLoadState && source->FLoadThreadStore) source->FLoadThreadStore->SetPriority(tpNormal);
  // The override comes before the field matching because its own dialog connects the fields.
  if (choice == ccOverride) {
    OverrideFields(Target, Source);
    return;
  }
  TInt32List fields;
  if (!MatchFields(Target, Source, fields)) return;
  if (choice == ccSingleRecord)
    CopySingleRecord(Target, Source, fields);
  else if (choice == ccDataset || choice == ccUniqueStructures)
    CopyRecordList(Target, Source, fields, choice == ccUniqueStructures);
}

// List becomes the window's set, its current record reported as changed.
void ReplaceSet(TMDIChild& Child, const TInt32List& List) {
  // Unsaved edits belong to the record shown from the old set, so they are settled first; a
  // refusal leaves the set unchanged.
  if (!Child.SaveModifications()) return;
  Child.ClearRFactorColumn();
  Child.SetList(List);
  Child.RecordChanged(Child.DBNavigator()->CurrentRecord());
}

// The operations of "Data set manipulation" by their index.
enum TSetOperation { soNotA, soNotB, soAMinusB, soBMinusA, soAPlusB, soAAndB, soAXorB };

void ManipulateSets(TMDIChild& Target, TMDIChild& Source) {
  std::unique_ptr<TFormSetManipulate> dialog(CreateForm<TFormSetManipulate>(&Target));
  TStrings& itemsA = Target.ComboSetNames->Items();
  TStrings& itemsB = Source.ComboSetNames->Items();
  // The dialog works on the item lists of the two combo boxes themselves, so names it adds stay
  // there even when it is cancelled. That is why the boxes' visibility is updated before it is
  // shown.
  dialog->SetData(Target.Manager(), Source.Manager(), &itemsA, &itemsB, Target.ENumerator(),
                  Source.ENumerator());
  // The lists of finished searches joined the datasets.
  for (TMDIChild* child : {&Target, &Source}) {
    const bool any = child->ComboSetNames->Items().Count() > 0;
    child->ComboSetNames->SetVisible(any);
    child->LabelSet->SetVisible(any);
  }
  if (dialog->ShowModal() != mrOk) return;
  const std::unique_ptr<TInt32List> result = dialog->GetFinalList();
  if (!result) return;
  // The index is compared directly with TSetOperation, so the radio entries and the enumeration
  // must keep the same order.
  const int32_t operation = dialog->RadioOperation->ItemIndex();
  // A is the target's set and B the source's. "Not B" and "B minus A" therefore replace the
  // source's set, the other operations the target's.
  const bool toSource = operation == soNotB || operation == soBMinusA;
  // One window is both sets: the final list is its set, whatever the operation.
  if (&Target == &Source) {
    ReplaceSet(Target, *result);
    return;
  }
  ReplaceSet(toSource ? Source : Target, *result);
  // These two operations also give the source a set of its own, taken from the dialog's second
  // list.
  if (operation == soAAndB || operation == soAXorB) ReplaceSet(Source, dialog->OtherSetList());
}

}  // namespace

void ImageAcceptorDragDrop(TMDIChild& Target, TObject* Source) {
  TMDIChild* source = WindowOf(Source);
  if (!source) return;
  // Tested before the record count, so a window with an empty list can still take part in set
  // operations.
  if (Source == source->SpeedManipulateSet) {
    ManipulateSets(Target, *source);
    return;
  }
  const auto* image = dynamic_cast<TImage*>(Source);
  if (!image || source->ENumerator()->Count() < 1 || !Target.SaveModifications()) return;
  // Taken before the copy changes it. With 20 data rows and 5 former records the rows are
  // refreshed afterwards; with 500 no row stood empty and they are not.
  const int32_t previousCount = Target.ENumerator()->Count();
  if (image->Tag() == 1 || image->Tag() == 2) {
    CopyRecords(Target, *source);
    // Rows that stood empty below the former records show the new ones.
    if (Target.GridData->RowCount() - Target.GridData->FixedRows() > previousCount) RefreshShown(Target);
  } else if (image->Tag() == 3) {
    CompareWindows(Target, *source);
  }
}

void FillWindowListPopup(TMDIChild& Child, TObject* Sender) {
  TMenuItem* items = Child.PopupWindowList->Items();
  items->Clear();
  TForm* main = MainWindow();
  if (!main) return;
  const bool copy = Sender == Child.SpeedCopy;
  for (int32_t i = 0; i < main->MDIChildCount(); ++i) {
    auto* window = dynamic_cast<TMDIChild*>(main->MDIChildren(i));
    if (!window) continue;
    TMenuItem* item = NewItem(window->Manager()->DatabaseName(), scNone, false, true, nullptr);
    // The tag carries both position and command: the third child gives 3 for compare and -3 for
    // copy. Counting from 1 is needed because 0 has no sign. Children skipped above still count,
    // so the number remains an index into MDIChildren.
    item->SetTag(copy ? -(i + 1) : i + 1);
    item->OnClick = [&Child](TObject* Item) {
      TForm* frame = MainWindow();
      const auto tag = static_cast<const TMenuItem*>(Item)->Tag();
      const auto index = (tag > 0 ? tag : -tag) - 1;
      // The window is looked up when the item is clicked, not kept as a pointer; an index past the
      // end or a child of another type does nothing.
      auto* other = frame && index < frame->MDIChildCount()
                        ? dynamic_cast<TMDIChild*>(frame->MDIChildren(static_cast<int32_t>(index)))
                        : nullptr;
      if (!other) return;
      // GetKeyState is negative while the key is held down.
      if (tag > 0)
        CompareItemChosen(Child, *other, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
      else if (Child.rxSwitchUpdate->StateOn())
        ImageAcceptorDragDrop(Child, other->ImageLibrary);
      else
        MessageDlg(StrNoUpdate, mtWarning, {mbOK});
    };
    items->Add(item);
  }
}
