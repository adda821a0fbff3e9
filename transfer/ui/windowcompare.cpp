/*
 * Runs the comparisons between two document windows, or of one window with itself. With Ctrl, the
 * structure indexes are matched directly and both windows are reduced to the records found;
 * without it, the choice goes through the drag and drop handler. The dialog route first checks the
 * target window's state, then asks for the kind of comparison and hands both windows to the
 * matching operation. Exceptions from those operations end in a story line and a message rather
 * than reaching the caller.
 */
#include "transfer/ui/windowcompare.h"

#include <exception>
#include <fstream>
#include <memory>

#include "analysis/ui/rcompare.h"
#include "analysis/ui/selcompr.h"
#include "core/int32list.h"
#include "core/story.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/indexmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/comparedatabases.h"
#include "transfer/ui/comparedocuments.h"
#include "transfer/ui/contentcompare.h"
#include "transfer/ui/datasetsorting.h"
#include "transfer/ui/windowcopy.h"

namespace {

constexpr char StrUpdateOn[] = "One should turn off update switch to make comparison.";
// Takes three arguments in order: the database names, then the verb twice.
constexpr char StrNotLoaded[] =
    "%s was not loaded completely. You may wait for complete load or perfom %s on current subset. Perform %s "
    "on "
    "current subset?";

// The choices of "Comparison type selection".
enum TCompareChoice {
  // The numbers are matched against what the selection dialog's GetSelection returns, so they must
  // stay in step with that dialog.
  ccIdenticalData = 1,
  ccDatabaseContent = 2,
  ccSimilarityToCompound = 3,
  ccAverageSimilarity = 4,
  ccMatrixMaximization = 5,
  ccStepwiseElimination = 6,
  ccMaximalSimilarity = 7,
  ccSubstructures = 8
};

TForm* MainWindow() {
  return Application ? Application->MainForm() : nullptr;
}

AnsiString FieldName(const TDBManager& DB, int32_t Field) {
  // A negative number is stopped before GetItem; it and an unknown field both give an empty name.
  const TSingleBase* field = Field >= 0 ? DB.FDBContent->GetItem(Field) : nullptr;
  return field ? field->FieldName : AnsiString();
}

// "&Identical data": the window with more records is the destination.
void CompareIdenticalData(TMDIChild& Target, TMDIChild& Source) {
  TDBManager& target = *Target.Manager();
  TDBManager& source = *Source.Manager();
  // The dialog always lists Source as source and Target as destination, whichever window is
  // larger. The roles are settled only after it closes.
  std::unique_ptr<TFormSelectCompare> dialog(
      CreateForm<TFormSelectCompare>(MainWindow(), source.DatabaseName(), target.DatabaseName(),
                                     source.FDBContent.get(), target.FDBContent.get()));
  if (dialog->ShowModal() != mrOk) return;
  const int32_t sourceField = dialog->SourceField(), targetField = dialog->DestinationField();
  if (sourceField < 0 || targetField < 0) return;
  TCompareDatabasesOptions options;
  options.IntegerValue = dialog->GetIntegerValue();
  options.StereoSearchType = dialog->GetStereoSearchType();
  options.SaltPartTypeCompare = dialog->GetSaltPartSearch();
  options.IsVisual = true;
  {
    const TMainWindowDisabled disabled;
    // The larger window goes first in the call, and the field numbers are swapped along with the
    // windows. With 500 records in Target and 200 in Source, SourcePos is 0 and the dialog's
    // fields keep their roles; with 200 and 500, SourcePos is 1 and Target's field becomes
    // SourceFieldNo. Equal counts take the second branch.
    if (Target.ENumerator()->Count() > Source.ENumerator()->Count()) {
      options.SourcePos = 0;
      options.SourceFieldNo = sourceField;
      options.DestinationFieldNo = targetField;
      CompareDatabases(Target, Source, options);
    } else {
      options.SourcePos = 1;
      options.SourceFieldNo = targetField;
      options.DestinationFieldNo = sourceField;
      CompareDatabases(Source, Target, options);
    }
    // Pairs each field with its own database as chosen in the dialog, so the text is right after a
    // swap too.
    StoryAdd(&Target,
             Format(" (field %s) comparison with %s database (field %s) has been perfomed",
                    FieldName(target, targetField), Source.Caption(), FieldName(source, sourceField)));
    Target.SyncGridSelection();
    Source.SyncGridSelection();
  }
  Target.SetGlobalClose(0);
  Source.SetGlobalClose(0);
}

// The window's set becomes List and is read again.
void ShowList(TMDIChild& Child, const TInt32List& List) {
  // The set must be replaced first, since the second call reads the records of the current set.
  Child.SetList(List);
  Child.ReReadSet();
}

// The field named "CompoundID", else the first whose name begins with "ID"; either with an index
// (the file holds the values the index holds). 0 when there is none.
int32_t CorrespondenceField(TDBManager& DB) {
  const TIndexManager* index = DB.IndexManager();
  if (!index) return 0;
  const int32_t count = DB.FDBContent->Count();
  // A field with this exact name settles the search: without an index the result is 0 and the "ID"
  // names are not tried.
  for (int32_t i = 1; i < count; ++i)
    if (DB.FDBContent->GetItem(i)->FieldName == "CompoundID") return index->GetIsIndexField(i) ? i : 0;
  // Case is ignored, and a field without an index is passed over rather than ending the search.
  // With an unindexed "ID_old" at 2 and an indexed "IdNumber" at 3, the result is 3.
  for (int32_t i = 1; i < count; ++i)
    if (UpperCase(DB.FDBContent->GetItem(i)->FieldName).starts_with("ID") && index->GetIsIndexField(i))
      return i;
  return 0;
}

// The pairs' identifiers into a new file in the temp folder: its name, or "" when none could be
// written (the message shown).
AnsiString WriteCorrespondence(TDBManager& This, int32_t ThisField, const TInt32List& ThisList,
                               TDBManager& Other, int32_t OtherField, const TInt32List& OtherList) {
  // The identifiers of both databases leave them.
  if (!This.ExportAccess() || !Other.ExportAccess()) return "";
  // Created only after both export rights are granted, so a refusal leaves no file behind. An
  // empty name skips the writing and leads to the error message.
  const AnsiString name = CreateTempFile("", "corrList", ".txt");
  bool written = false;
  if (!name.empty()) {
    // Binary mode keeps each "\r\n" as written; text mode on Windows would add a second carriage
    // return.
    std::ofstream file(OsFileName(name), std::ios::binary | std::ios::trunc);
    file << This.DatabaseName() << '\t' << Other.DatabaseName() << "\r\n";
    // Position k in both lists is taken as one pair, so the lists must be ordered alike. The loop
    // stops at the end of the shorter one.
    for (int32_t k = 0; k < ThisList.Count() && k < OtherList.Count(); ++k)
      file << This.IndexManager()->GetString(ThisField, ThisList.AsLongint(k)) << '\t'
           << Other.IndexManager()->GetString(OtherField, OtherList.AsLongint(k)) << "\r\n";
    // Pushes buffered text out before the state is read; otherwise a full disk might show only
    // when the stream closes, after the result was taken.
    file.flush();
    written = static_cast<bool>(file);
  }
  if (!written) {
    MessageDlg(
        Format("The list of corresponding ID numbers could not be written to the folder %s.", TempFolder()),
        mtError, {mbOK});
    return "";
  }
  return name;
}

// Ctrl: the records of equal structures in both indexes.
void CompareStructureIndexes(TMDIChild& Child, TMDIChild& Other, bool Shift) {
  TDBManager& db = *Child.Manager();
  TDBManager& other = *Other.Manager();
  // Decided by address: the same window twice means a search for duplicates inside one database.
  const bool same = &Child == &Other;
  if (!db.IndexManager() || (!same && !other.IndexManager())) return;
  const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  // A local object restores the cursor, so the early returns below and an exception are covered
  // too.
  struct TRestore {
    TCursor Cursor;
    ~TRestore() {
      if (Screen) Screen->SetCursor(Cursor);
    }
  } restore{cursor};
  TInt32List thisList, otherList;
  // For a single window both null arguments ask for its internal duplicates. The result tells
  // whether equal positions in the two lists hold equal structures, which the pair file and the
  // final message depend on.
  const bool ordered = db.IndexManager()->getStrDubliList(same ? nullptr : other.IndexManager(), thisList,
                                                          same ? nullptr : &otherList);
  if (thisList.Count() == 0) {
    MessageDlg("No duplicates structures were found.", mtInformation, {mbClose});
    return;
  }
  ShowList(Child, thisList);
  if (same) {
    MessageDlg("Duplicated records are display. Single record with identical structure is hidden.",
               mtInformation, {mbClose});
    return;
  }
  ShowList(Other, otherList);
  AnsiString file;
  // Without matching order the lines would pair unrelated records, so no file is attempted.
  if (Shift && ordered) {
    const int32_t thisField = CorrespondenceField(db), otherField = CorrespondenceField(other);
    if (otherField > 0 && thisField > 0)
      file = WriteCorrespondence(db, thisField, thisList, other, otherField, otherList);
  }
  // An empty name after Shift means no usable field, a refused right or a failed write; the user
  // then still gets the plain message about ordered records.
  if (!file.empty())
    MessageDlg(Format("Correspondant ID numbers were saved in the file %s.", file), mtInformation, {mbClose});
  else if (ordered)
    MessageDlg(
        "Records with duplicates are shown. They are ordered in both databases-each pair of records with "
        "identical number contain identical structure.",
        mtInformation, {mbClose});
  else
    MessageDlg(
        "Records with duplicates are shown. They cannot be ordered because of one (or both) databases "
        "contain internal duplicates.",
        mtInformation, {mbClose});
}

}  // namespace

void CompareWindows(TMDIChild& Target, TMDIChild& Source) {
  // An empty target ends the command without a message, before any question is asked.
  if (Target.ENumerator()->Count() < 1) return;
  if (Target.rxSwitchUpdate->StateOn()) {
    MessageDlg(StrUpdateOn, mtWarning, {mbOK});
    if (Target.rxSwitchUpdate->CanFocus()) Target.rxSwitchUpdate->SetFocus();
    return;
  }
  TDBManager& target = *Target.Manager();
  TDBManager& source = *Source.Manager();
  if (target.FIsLoadState || source.FIsLoadState) {
    // One window compared with itself is named once; two give "source or target".
    const AnsiString names =
        &Target == &Source ? target.DatabaseName() : source.DatabaseName() + " or " + target.DatabaseName();
    // Any answer but Yes, closing the box included, stops here.
    if (MessageDlg(Format(StrNotLoaded, names, "compare", "compare"), mtConfirmation, {mbYes, mbNo}) != mrYes)
      return;
  }
  int32_t choice = 0, metric = 0;
  bool removeDuplicates = false;
  {
    std::unique_ptr<TFormCompareSelection> dialog(CreateForm<TFormCompareSelection>(MainWindow()));
    // Source is passed first here, the reverse of this function's own parameter order.
    dialog->SetDocuments(*CompareDocumentOf(&Source), *CompareDocumentOf(&Target));
    if (dialog->ShowModal() != mrOk) return;
    choice = dialog->GetSelection();
    metric = dialog->GetSimilarityMetric();
    // Read while the dialog still exists, as it is destroyed at the end of this block, before the
    // comparison starts.
    removeDuplicates = dialog->CheckDouplicates->Checked();
  }
  try {
    switch (choice) {
      case ccIdenticalData:
        CompareIdenticalData(Target, Source);
        break;
      case ccDatabaseContent:
        CompareDatabaseContent(Target, Source);
        break;
      case ccSimilarityToCompound:
        SimilarityToCurrentCompound(Target, Source, metric);
        break;
      case ccAverageSimilarity:
        AverageSimilarityToDataset(Target, Source);
        break;
      case ccMatrixMaximization:
      case ccStepwiseElimination:
        // Both diversity methods share one operation, with the flag true for stepwise elimination.
        // The duplicates choice is used by these two only.
        DiversitySorting(Target, Source, choice == ccStepwiseElimination, removeDuplicates);
        break;
      case ccMaximalSimilarity:
        MaximalSimilarityToDataset(Target, Source, metric);
        break;
      case ccSubstructures:
        SubstructuresFromDataset(Target, Source);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    // The operations worked on copies: the windows keep their records; the user learns why.
    StoryAdd(&Target, e.what());
    // The story line is written in any case; the box depends on the window's message setting.
    if (Target.DisplayMessage()) MessageDlg(e.what(), mtError, {mbOK});
  }
}

void CompareItemChosen(TMDIChild& Child, TMDIChild& Other, bool Ctrl, bool Shift) {
  // Shift matters only together with Ctrl, where it asks for the file of paired identifiers.
  if (Ctrl)
    CompareStructureIndexes(Child, Other, Shift);
  else
    ImageAcceptorDragDrop(Child, Other.ImageCompare);
}
