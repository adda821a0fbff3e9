/*
 * Pairs source records with destination records by sort keys first and by content second.
 * CompareDatabases builds one TComparison and runs it: Prepare sorts the keys, Run walks the
 * source records, and CompareRecord searches the destination's sorted keys and passes the
 * candidates through Identical and, in the interactive form, Decide. Accepted pairs become hits or
 * identifiers, and rows of the list window if there is one. Three numberings meet here: items (the
 * place in Sorted, from 1), physical record numbers, and the logical numbers that bookmarks take.
 * The destructor calls Finish, which gives back cursor, windows and progress form however the run
 * ended.
 */
#include "transfer/ui/comparedatabases.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/ui/compres.h"
#include "core/int32list.h"
#include "core/story.h"
#include "core/undef.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/indexmanager.h"
#include "forms/ui/navigator.h"
#include "molecule/bondarray.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/sort/sortarray.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/comparedocuments.h"
#include "transfer/ui/finishcompare.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/matchingpairs.h"
#include "transfer/ui/messagepump.h"

namespace {

// The first block of an InChIKey: the skeleton without stereo.
constexpr size_t kSkeletonLength = 14;
constexpr char StrNothingFound[] = "No identical fields was found";

TForm* MainWindow() {
  return Application ? Application->MainForm() : nullptr;
}

// One window's side of the comparison: its records in ascending physical order with their sorted
// keys, and the window's list positions by physical number for the way back to logical records.
struct TSide {
  // The window must have a manager already, since it is dereferenced here without a test.
  explicit TSide(TMDIChild& AChild) : Child(AChild), DB(*AChild.Manager()) {}
  TMDIChild& Child;
  TDBManager& DB;
  std::unique_ptr<TInt32List> Sorted;
  std::unique_ptr<TSortArray> Keys;
  TInt32List Index;
  TInt32List PhysicalOrder;
  int32_t IDField = 0;

  // PhysicalOrder must have been filled by Prepare before this is called. Callers test the result
  // for being above 0 before they use it as a record.
  int32_t Logical(int32_t Physical) const {
    return Child.ENumerator()->PhysicalToLogical(Physical, &PhysicalOrder);
  }
  // Items count from 1 and the list from 0, so item 1 is element 0 of Sorted.
  int32_t Physical(int32_t Item) const { return Sorted->AsLongint(Item - 1); }
};

// The identifier field: the first indexed field from number 3 on named Name, else the first
// indexed one, else 0.
int32_t IdentifierField(TDBManager& DB, const AnsiString& Name) {
  const TIndexManager* index = DB.IndexManager();
  if (!index) return 0;
  const int32_t count = DB.FDBContent->Count();
  for (int32_t i = 3; i < count; ++i)
    if (index->GetIsIndexField(i) && CompareText(DB.FDBContent->GetItem(i)->FieldName, Name) == 0) return i;
  // No indexed field has the wanted name, so the lowest-numbered indexed field from 3 on stands in
  // for it.
  for (int32_t i = 3; i < count; ++i)
    if (index->GetIsIndexField(i)) return i;
  return 0;
}

// Item n of Keys belongs to record n of Sorted, and Index holds the item numbers in key order,
// which is what FindIndexes searches. False when there is no selection to sort, or when filling or
// sorting the keys fails.
bool PrepareKeys(TSide& Side, int32_t FieldNo, const TCompareDatabasesOptions& O) {
  Side.Sorted.reset(Side.Child.ENumerator()->PrepareSortSelection());
  if (!Side.Sorted) return false;
  Side.Keys = std::make_unique<TSortArray>(static_cast<uint32_t>(Side.Sorted->Count()));
  if (!Side.DB.FillSortData(Side.Sorted.get(), Side.Keys.get(), FieldNo, 0, O.IntegerValue == 1, O.IsVisual,
                            O.SaltPartTypeCompare))
    return false;
  return SortIndexWithProgress(&Side.Index, Side.Keys.get(), O.IsVisual);
}

bool IsStructureField(const TDBManager& DB, int32_t FieldNo) {
  const TSingleBase* field = DB.FDBContent->GetItem(FieldNo);
  return field && (field->FieldType == ftv::Structure || field->FieldType == ftv::ChemStructure);
}

// The molecule stays the property of the record's entry: the pointer must not be deleted, nor kept
// across the next read into the same record.
TDrawMolecule* MainStructure(const TFullEntryContent& Record) {
  TSingleEntry* entry = Record.EntryContent(0);
  return entry ? entry->FMolecule.get() : nullptr;
}

// The InChIKey of a copy of the molecule and, with Mirror, that of its mirror image (wedges
// exchanged; empty when it has no wedge).
void StructureKeys(const TDrawMolecule* Molecule, bool Mirror, AnsiString& Key, AnsiString& MirrorKey) {
  Key.clear();
  MirrorKey.clear();
  if (!Molecule) return;
  // Works on a copy, because the wedges are exchanged below and the record's own molecule is still
  // needed for the dialog.
  TDrawMolecule copy;
  copy.MoleculeCopy(Molecule);
  Key = copy.calculateInChIKey();
  if (!Mirror) return;
  bool changed = false;
  for (uint32_t b = 1; b <= copy.FBond->NBonds(); ++b) {
    const uint8_t type = copy.FBond->TB(b);
    if (type != btWedgeUp && type != btWedgeDown) continue;
    copy.FBond->SetTB(b, type == btWedgeUp ? btWedgeDown : btWedgeUp);
    changed = true;
  }
  // Without a wedge MirrorKey stays empty, and KeysAgree ignores an empty mirror key.
  if (!changed) return;
  // The connection, formula and ring data are worked out again for the changed bonds before the
  // second key is made from them.
  copy.DefineConn();
  copy.DetermineFormula();
  copy.AllAboutCycles();
  MirrorKey = copy.calculateInChIKey();
}

// Two structure keys as the stored keys are compared: without stereo by their first block.
bool KeysAgree(const AnsiString& Key, const AnsiString& Source, const AnsiString& Mirror, int32_t Stereo) {
  // Two structures without a key would otherwise count as equal to each other.
  if (Key.empty() || Source.empty()) return false;
  if (Stereo == -1)
    return std::string_view(Key).substr(0, kSkeletonLength) ==
           std::string_view(Source).substr(0, kSkeletonLength);
  return Key == Source || (!Mirror.empty() && Key == Mirror);
}

// What the dialog shows of a field: nothing for the structure and the gross formula.
void FieldTexts(const TFullEntryContent& Record, int32_t FieldNo, AnsiString& Name, AnsiString& Value) {
  Name.clear();
  Value.clear();
  // Both texts were cleared above, so a caller that reuses its strings does not show the previous
  // field's name for the structure.
  if (FieldNo <= 1) return;
  if (const TSingleBase* field = Record.DBContent()->GetItem(FieldNo)) Name = field->FieldName;
  if (TSingleEntry* entry = Record.EntryContent(static_cast<uint32_t>(FieldNo))) Value = entry->AsString();
}

// Physical record 12 of a database named Acids gives "Acids [12]".
AnsiString SideName(const TDBManager& DB, int32_t Physical) {
  return DB.DatabaseName() + " [" + IntToStr(Physical) + "]";
}

// Holds the state of one run. It is made, run once and destroyed; copying is forbidden because
// Finish, called by the destructor, would then undo the window state twice.
class TComparison {
 public:
  TComparison(TMDIChild& Destination, TMDIChild& Source, const TCompareDatabasesOptions& Options)
      : FO(Options),
        FDest(Destination),
        FSrc(Source),
        FSameWindow(&Destination == &Source),
        FSameField(FSameWindow && Options.SourceFieldNo == Options.DestinationFieldNo),
        FAutomatic(!Options.IsVisual) {}
  ~TComparison() { Finish(); }
  TComparison(const TComparison&) = delete;
  TComparison& operator=(const TComparison&) = delete;

  bool Run();

 private:
  bool Prepare();
  // False ends the run (cancelled).
  bool CompareRecord(int32_t P);
  // The keys of the source record just read: the key its index holds, made from the same structure
  // when it was stored, unless it has none or the mirror image is compared too.
  void SourceKeys(int32_t SourcePhysical);
  // Whether the pair's values are identical; the destination record is read when needed.
  bool Identical(int32_t DestinationPhysical, bool& DestinationRead);
  // False when the dialog was cancelled; Accepted tells whether the pair takes hits.
  bool Decide(int32_t SourcePhysical, int32_t DestinationPhysical, bool DestinationRead, bool& Accepted);
  void SetHits(int32_t SourcePhysical, int32_t DestinationPhysical);
  void NoteDuplicates(int32_t SourcePhysical, int32_t DestinationPhysical);
  void ListPair(int32_t SourcePhysical, int32_t DestinationPhysical);
  void Finish();

  TCompareDatabasesOptions FO;
  TSide FDest;
  TSide FSrc;
  // Must be declared before FSameField: members are initialised in the order of declaration, and
  // FSameField is worked out from this one.
  const bool FSameWindow;
  const bool FSameField;
  // Starts true in the non-visual form and can become true during an interactive run, when Decide
  // gets the answer for all further pairs.
  bool FAutomatic;
  bool FBoth = false;
  bool FFound = false;
  bool FMulti = false;
  bool FCapped = false;
  bool FStructure = false;
  bool FFinished = false;
  // Set once Prepare has called SetGlobalClose(2), so that Finish resets that state only if it was
  // set.
  bool FBusy = false;
  int32_t FPairs = 0;
  // The last pair that was found identical, for NoteDuplicates; -1 before the first one.
  int32_t FPreviousSource = -1, FPreviousDestination = -1;
  TCursor FCursor = crDefault;
  TForm* FFocused = nullptr;
  TFormCompareList* FList = nullptr;
  TFormDataMove* FProgress = nullptr;
  std::unique_ptr<TFullEntryContent> FSourceRecord, FDestinationRecord;
  AnsiString FSourceKey, FSourceMirrorKey;
  TMessagePump FPump{std::chrono::milliseconds(5)};
};

// Leaves early when keys cannot be prepared, with the main window disabled and the cursor changed;
// Finish puts both right. What Finish needs for that, the focused form and the old cursor, is
// therefore saved before the change it belongs to.
bool TComparison::Prepare() {
  FFocused = Screen ? Screen->ActiveForm() : nullptr;
  FDest.Child.DBNavigator()->SetAllBookmarks(false);
  FSrc.Child.DBNavigator()->SetAllBookmarks(false);
  SetMainWindowEnabled(false);
  FDest.IDField = IdentifierField(FDest.DB, FO.IDFieldName);
  FSrc.IDField = IdentifierField(FSrc.DB, FO.IDFieldName);
  if (Screen) {
    FCursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
  }
  FDest.Child.ENumerator()->PreparePhysicalOrder(FDest.PhysicalOrder);
  if (!FSameWindow) FSrc.Child.ENumerator()->PreparePhysicalOrder(FSrc.PhysicalOrder);
  if (!PrepareKeys(FDest, FO.DestinationFieldNo, FO)) return false;
  if (FO.IsVisual) {
    FList = new TFormCompareList(MainWindow());
    auto dest = CompareDocumentOf(&FDest.Child), src = CompareDocumentOf(&FSrc.Child);
    if (FO.SourcePos == 0)
      FList->SetDatabases(dest, src);
    else
      FList->SetDatabases(src, dest);
  }
  if (FSameWindow) FSrc.PhysicalOrder.Assign(FDest.PhysicalOrder);
  // For one field of one window the destination's keys serve both sides. FSrc.Sorted and FSrc.Keys
  // then stay null, so Run and CompareRecord must take them from FDest.
  if (!FSameField && !PrepareKeys(FSrc, FO.SourceFieldNo, FO)) return false;
  FStructure = IsStructureField(FDest.DB, FO.DestinationFieldNo);
  // One buffer for each side is read into again and again, so its content is valid until the next
  // read on that side.
  FSourceRecord = std::make_unique<TFullEntryContent>(FSrc.DB.FDBContent.get(), FSrc.DB.FAllList, 0, 0);
  FDestinationRecord =
      std::make_unique<TFullEntryContent>(FDest.DB.FDBContent.get(), FDest.DB.FAllList, 0, 0);
  FDest.Child.SetGlobalClose(2);
  FBusy = true;
  return true;
}

bool TComparison::Run() {
  if (!Prepare()) return false;
  const TSide& keys = FSameField ? FDest : FSrc;
  // Inside one field a record is compared with later items alone, and the last item has none: with
  // 5 records P runs from 1 to 4. An empty selection gives -1, and the loop does not start.
  const int32_t count = FSameField ? keys.Sorted->Count() - 1 : keys.Sorted->Count();
  if (FO.IsVisual) {
    FProgress = new TFormDataMove(&FDest.Child, FSrc.DB.DatabaseName(), FDest.DB.DatabaseName(), count);
    FProgress->SetCaption("Compare of two databases");
    FProgress->Show();
  }
  for (int32_t p = 1; p <= count; ++p) {
    if (p % 100 == 0 && FProgress) {
      SetMainWindowEnabled(false);
      Application->ProcessMessages();
      FProgress->SetCurrentEntry(p, 0);
      FProgress->DisplayCurrentEntry();
    }
    // False comes from a cancelled dialog; the progress window's own cancel is asked for after
    // each record.
    if (!CompareRecord(p)) return false;
    if (FProgress && FProgress->IsCancelled()) {
      StoryAdd(&FDest.Child, "comparison was cancelled by user");
      return false;
    }
  }
  return true;
}

// Handles all candidates of source item P. A source record that cannot be read is passed over with
// true, so the run goes on.
bool TComparison::CompareRecord(int32_t P) {
  const TSide& keys = FSameField ? FDest : FSrc;
  const int32_t sourcePhysical = keys.Physical(P);
  if (!FSrc.DB.ReadExternalContent(sourcePhysical, FSourceRecord.get())) return true;
  if (FStructure) SourceKeys(sourcePhysical);
  const TSortData key = keys.Keys->Data(static_cast<uint32_t>(P));
  int32_t first = -1, last = -1;
  // Gives the range of positions in Index whose keys equal this one. When nothing is found first
  // stays negative and the loop below is skipped.
  FDest.Keys->FindIndexes(&FDest.Index, key, first, last);
  for (int32_t position = first; position >= 0 && position <= last; ++position) {
    // From a position in key order to an item, then to a physical record: if position 4 of Index
    // holds item 9, the record is element 8 of Sorted.
    const int32_t item = FDest.Index.AsLongint(position);
    // Leaves out the record itself and pairs met before: items 3 and 7 are paired while P is 3,
    // and not again when P is 7.
    if (FSameField && item <= P) continue;
    // An undefined key means that there is no value to compare, so two such records are not
    // reported as identical.
    if (key[0] == UndefInteger) continue;
    const int32_t destinationPhysical = FDest.Physical(item);
    try {
      bool destinationRead = false;
      if (!Identical(destinationPhysical, destinationRead)) continue;
      bool accepted = true;
      if (!FAutomatic && !Decide(sourcePhysical, destinationPhysical, destinationRead, accepted))
        return false;
      if (accepted) {
        if (FO.IDSource && FO.IDDestination && FAutomatic && !FO.IsVisual) {
          TIndexManager* src = FSrc.DB.IndexManager();
          TIndexManager* dest = FDest.DB.IndexManager();
          // Both lists get one line for each pair, an empty one if a side has no index manager, so
          // line n of one belongs to line n of the other.
          FO.IDSource->Add(src ? src->GetString(FSrc.IDField, sourcePhysical) : AnsiString());
          FO.IDDestination->Add(dest ? dest->GetString(FDest.IDField, destinationPhysical) : AnsiString());
        } else {
          SetHits(sourcePhysical, destinationPhysical);
        }
        FFound = true;
      }
      // Runs for refused pairs too, since the data are identical whatever the user answered.
      NoteDuplicates(sourcePhysical, destinationPhysical);
      if (accepted) ListPair(sourcePhysical, destinationPhysical);
    } catch (const std::exception& e) {
      // One candidate's failure ends neither the run nor goes unseen.
      StoryAdd(&FDest.Child, e.what());
    }
    // The window answers between candidates, but a turn of its messages costs more than many
    // candidates.
    if (Application && FPump.Due()) Application->ProcessMessages();
  }
  return true;
}

void TComparison::SourceKeys(int32_t SourcePhysical) {
  const TIndexManager* index = FSrc.DB.IndexManager();
  // With stereo choice 1 the stored key is not asked for. The empty key then fails the length test
  // below, and both the key and its mirror are calculated from the structure.
  FSourceKey = index && FO.StereoSearchType != 1 ? index->getInChiKey(SourcePhysical, FO.SourceFieldNo) : "";
  // Cuts the key at its first zero byte, so that padding does not count towards the length tested
  // below.
  FSourceKey.erase(std::find(FSourceKey.begin(), FSourceKey.end(), '\0'), FSourceKey.end());
  FSourceMirrorKey.clear();
  if (FSourceKey.size() != static_cast<size_t>(InChIKeyLength))
    StructureKeys(MainStructure(*FSourceRecord), FO.StereoSearchType == 1, FSourceKey, FSourceMirrorKey);
}

bool TComparison::Identical(int32_t DestinationPhysical, bool& DestinationRead) {
  // The stored keys stand for the whole structure: the largest fragment alone is compared in full.
  const bool byKeys = FStructure && FO.IntegerValue == 0 && FO.SaltPartTypeCompare <= 0;
  // Stays true when keys are not used, which leads on to reading the record and comparing the
  // entries.
  bool compareNeed = true;
  if (byKeys && !FDest.DB.compareInChIKey(DestinationPhysical, FO.DestinationFieldNo, FO.StereoSearchType,
                                          FSourceKey, FSourceMirrorKey, compareNeed))
    return false;
  // The stored key has settled the question. DestinationRead is still false here, so Decide has to
  // read the record itself.
  if (!compareNeed) return true;
  if (!FDest.DB.ReadExternalContent(DestinationPhysical, FDestinationRecord.get())) return false;
  DestinationRead = true;
  // The stored key did not suffice, so one is calculated from the destination structure. No mirror
  // key is needed for it: the source side carries the mirror, and one mirrored side is enough.
  if (byKeys) {
    AnsiString key, unused;
    StructureKeys(MainStructure(*FDestinationRecord), false, key, unused);
    return KeysAgree(key, FSourceKey, FSourceMirrorKey, FO.StereoSearchType);
  }
  TSingleEntry* source = FSourceRecord->EntryContent(static_cast<uint32_t>(FO.SourceFieldNo));
  TSingleEntry* destination = FDestinationRecord->EntryContent(static_cast<uint32_t>(FO.DestinationFieldNo));
  return CompareEntries(source, destination, FO.IntegerValue, FO.StereoSearchType, FO.SaltPartTypeCompare,
                        FStructure, false) == 0;
}

// Accepted and the result are separate answers: refusing a pair gives Accepted false and true as
// the result, while closing the dialog other than by OK gives false and ends the run. A
// destination record that cannot be read counts as refused, without a dialog.
bool TComparison::Decide(int32_t SourcePhysical, int32_t DestinationPhysical, bool DestinationRead,
                         bool& Accepted) {
  if (!DestinationRead && !FDest.DB.ReadExternalContent(DestinationPhysical, FDestinationRecord.get())) {
    Accepted = false;
    return true;
  }
  AnsiString sourceName, sourceValue, destinationName, destinationValue;
  FieldTexts(*FSourceRecord, FO.SourceFieldNo, sourceName, sourceValue);
  FieldTexts(*FDestinationRecord, FO.DestinationFieldNo, destinationName, destinationValue);
  // The main window is enabled for as long as the dialog is open and disabled again before the
  // comparison goes on.
  SetMainWindowEnabled(true);
  std::unique_ptr<TFinishCompare> dialog(CreateForm<TFinishCompare>(
      MainWindow(), MainStructure(*FSourceRecord), MainStructure(*FDestinationRecord),
      SideName(FSrc.DB, SourcePhysical), SideName(FDest.DB, DestinationPhysical), sourceName, destinationName,
      sourceValue, destinationValue, FSameWindow));
  dialog->CheckBoth->SetChecked(FBoth);
  const int32_t result = dialog->ShowModal();
  SetMainWindowEnabled(false);
  if (result != mrOk) return false;
  // SetHit 0 refuses the pair, 1 accepts it, and 2 accepts it together with all later ones, which
  // are then no longer asked about.
  Accepted = dialog->SetHit() != 0;
  if (dialog->SetHit() == 2) FAutomatic = true;
  if (dialog->CheckBoth->Enabled()) FBoth = dialog->CheckBoth->Checked();
  return true;
}

void TComparison::SetHits(int32_t SourcePhysical, int32_t DestinationPhysical) {
  auto mark = [](const TSide& Side, int32_t Physical) {
    const int32_t logical = Side.Logical(Physical);
    if (logical > 0) Side.Child.DBNavigator()->SetBookmark(logical, true);
  };
  mark(FDest, DestinationPhysical);
  // In a single window the source record is marked only if the user ticked the box for both. For
  // identical items 3 and 7 of one field, just the record of item 7 gets a hit, so one of the two
  // stays unmarked.
  if (!FSameWindow || FBoth) mark(FSrc, SourcePhysical);
}

void TComparison::NoteDuplicates(int32_t SourcePhysical, int32_t DestinationPhysical) {
  // Compares with the previous pair alone. After (5,8) the pair (5,9) reports 8 and 9 as doubles
  // in the destination, and a following (6,9) reports 5 and 6 as doubles in the source.
  const bool sourceRepeated = SourcePhysical == FPreviousSource;
  if (sourceRepeated || DestinationPhysical == FPreviousDestination) {
    FMulti = true;
    if (FList) {
      if (sourceRepeated)
        FList->SetInternalDoublyBase(FPreviousDestination, DestinationPhysical, &FDest.Child);
      else
        FList->SetInternalDoublyBase(FPreviousSource, SourcePhysical, &FSrc.Child);
    }
  }
  FPreviousSource = SourcePhysical;
  FPreviousDestination = DestinationPhysical;
}

void TComparison::ListPair(int32_t SourcePhysical, int32_t DestinationPhysical) {
  if (!FList) return;
  const int32_t first = FO.SourcePos == 0 ? DestinationPhysical : SourcePhysical;
  const int32_t second = FO.SourcePos == 0 ? SourcePhysical : DestinationPhysical;
  // The first kListedPairs pairs go through SetData, the later ones through AddPair, and FCapped
  // makes Finish tell the user.
  if (++FPairs <= kListedPairs) {
    FList->SetData(first, second);
  } else {
    FList->AddPair(first, second);
    FCapped = true;
  }
}

void TComparison::Finish() {
  if (FFinished) return;
  FFinished = true;
  // If the hourglass was already showing when the run began, the default cursor is set, so that it
  // does not stay behind.
  if (Screen) Screen->SetCursor(FCursor == crHourGlass ? crDefault : FCursor);
  if (FBusy) FDest.Child.SetGlobalClose(0);
  // Comes before the focus is given back below, because a disabled window cannot take it.
  SetMainWindowEnabled(true);
  if (FProgress) FProgress->Release();
  FDest.Child.SyncGridSelection();
  if (!FSameWindow) FSrc.Child.SyncGridSelection();
  if (FFocused && FFocused->Showing()) FFocused->SetFocus();
  if (!FFound) {
    StoryAdd(&FDest.Child, StrNothingFound);
    if (FO.IsVisual && FDest.Child.DisplayMessage()) MessageDlg(StrNothingFound, mtInformation, {mbOK});
  }
  if (!FList) return;
  // An empty list window is released unseen; otherwise it is shown and outlives the comparison.
  if (FList->ListMatched->Items().Count() == 0) {
    FList->Release();
    return;
  }
  if (FCapped && FO.IsVisual) MessageDlg(StrListCapped, mtInformation, {mbOK});
  if (FMulti) FList->SetMultiData(true);
  FList->Show();
}

}  // namespace

bool CompareDatabases(TMDIChild& Destination, TMDIChild& Source, const TCompareDatabasesOptions& Options) {
  TComparison comparison(Destination, Source, Options);
  return comparison.Run();
}
