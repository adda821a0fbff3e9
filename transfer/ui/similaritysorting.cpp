// Similarity sorting of the target window against the source's current compound or its whole set,
// and the substructure search with the source's structures as queries.
#include <memory>

#include "analysis/diversitycalc.h"
#include "analysis/ui/compres.h"
#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/ui/comparedocuments.h"
#include "transfer/ui/datasetsorting.h"
#include "transfer/ui/matchingpairs.h"
#include "transfer/ui/sortedwindow.h"

namespace {

constexpr char StrNothingFound[] = "No one record was found";

// The main structure (field 0) of the source window's current record, copied; nil when the record
// cannot be read or holds none.
std::unique_ptr<TDrawMolecule> CurrentStructure(TMDIChild& Source) {
  TDBManager& db = *Source.Manager();
  const int32_t physical = Source.ENumerator()->LogicalToPhysical(Source.DBNavigator()->CurrentRecord());
  TFullEntryContent record(db.FDBContent.get(), db.FAllList, 0, 0);
  // A physical number below 1 stands for no record, and testing it first keeps it from reaching
  // the read.
  if (physical < 1 || !db.ReadExternalContent(physical, &record)) return nullptr;
  TSingleEntry* entry = record.EntryContent(0);
  if (!entry || !entry->FMolecule) return nullptr;
  // The entry's molecule belongs to the local record, which is destroyed on return, so the caller
  // gets a copy it owns.
  auto molecule = std::make_unique<TDrawMolecule>();
  molecule->MoleculeCopy(entry->FMolecule.get());
  return molecule;
}

// One value a record of the list.
std::unique_ptr<TFloatListar> ValuesFor(const TInt32List& List) {
  return std::make_unique<TFloatListar>(static_cast<uint32_t>(List.Count()));
}

}  // namespace

void SimilarityToCurrentCompound(TMDIChild& Target, TMDIChild& Source, int32_t Metric) {
  Target.ClearRFactorColumn();
  // Read before the search is set up: without a structure the target keeps its record list, though
  // its R factor column is already cleared.
  const std::unique_ptr<TDrawMolecule> molecule = CurrentStructure(Source);
  if (!molecule) return;
  TInt32List list;
  list.Assign(*Target.ENumerator());
  std::unique_ptr<TFloatListar> values = ValuesFor(list);
  // Lives until the function returns, so both windows stay marked busy through the search and the
  // refresh, and a failed search releases them as well.
  const TDatasetOperation operation(Target, Source);
  if (!Target.Manager()->SimilarSearch(molecule.get(), values.get(), &list, Metric, false)) return;
  ShowOrderedList(Target, list, std::move(values));
}

// Uses one diversity object in three steps whose order matters: the source's records are collected
// into it, their centroid is calculated, and the target's records are then collected with it to
// fill values.
void AverageSimilarityToDataset(TMDIChild& Target, TMDIChild& Source) {
  Target.ClearRFactorColumn();
  TInt32List list, reference;
  list.Assign(*Target.ENumerator());
  reference.Assign(*Source.ENumerator());
  TDiversityCalculations diversity(nullptr, false, list.Count());
  const TDatasetOperation operation(Target, Source);
  if (!Source.Manager()->DiversityCollect(&diversity, &reference, nullptr, nullptr, nullptr, nullptr, true))
    return;
  std::unique_ptr<TFloatListar> values;
  {
    const TBusyCursor busy;
    values = ValuesFor(list);
    diversity.CalculateFullCentroid();
  }
  if (!Target.Manager()->DiversityCollect(&diversity, &list, values.get(), nullptr, nullptr, nullptr, false))
    return;
  ShowOrderedList(Target, list, std::move(values));
}

// Collects first the source and then the target into one object; the second pass fills values and
// the parallel lists targets and sources, from which the pair window is made.
void MaximalSimilarityToDataset(TMDIChild& Target, TMDIChild& Source, int32_t Metric) {
  Target.ClearRFactorColumn();
  TInt32List list, reference;
  list.Assign(*Target.ENumerator());
  reference.Assign(*Source.ENumerator());
  TDiversityObject nearest(nullptr, false, list.Count());
  TInt32List targets, sources;
  {
    const TDatasetOperation operation(Target, Source);
    if (!Source.Manager()->MaxDiversityCollect(&nearest, &reference, nullptr, Metric, nullptr, nullptr))
      return;
    // Molecule m of the reference is the source record the collection added m-th; the target's
    // molecules are added after them.
    TInt32List referenceRecords;
    // Taken before the target's collection, so its count is the number of source molecules and
    // serves below as the upper bound of a valid m.
    referenceRecords.Assign(nearest.SortData());
    std::unique_ptr<TFloatListar> values;
    {
      const TBusyCursor busy;
      values = ValuesFor(list);
      if (!Target.Manager()->MaxDiversityCollect(&nearest, &list, values.get(), Metric, &targets, &sources))
        return;
    }
    // A target record with nothing in common with any source record has no partner.
    for (int32_t k = sources.Count(); k-- > 0;) {
      // Turns a molecule number counted from 1 into its source record. With referenceRecords {4,
      // 9, 12}, m = 3 becomes 12, while m = 0 drops the pair from both lists, which stay parallel.
      // Going backwards keeps the indexes still to be visited valid after a deletion.
      const int32_t m = sources.getAsLongint(k);
      if (m >= 1 && m <= referenceRecords.Count()) {
        sources.setAsLongint(k, referenceRecords.getAsLongint(m - 1));
      } else {
        targets.Delete(k);
        sources.Delete(k);
      }
    }
    // Still inside the operation's scope, which closes before the pair window and its message
    // open, so the main window is enabled again by then.
    ShowOrderedList(Target, list, std::move(values));
  }
  if (targets.Count() == 0) return;
  auto* pairs = new TFormCompareList(Application ? Application->MainForm() : nullptr);
  pairs->SetDatabases(CompareDocumentOf(&Target), CompareDocumentOf(&Source));
  for (int32_t k = 0; k < targets.Count(); ++k) {
    if (k < kListedPairs)
      pairs->SetData(targets.getAsLongint(k), sources.getAsLongint(k));
    else
      pairs->AddPair(targets.getAsLongint(k), sources.getAsLongint(k));
  }
  if (targets.Count() > kListedPairs && Target.DisplayMessage())
    MessageDlg(StrListCapped, mtInformation, {mbOK});
  pairs->SetMultiData(false);
  pairs->Show();
}

// Marks what it finds as bookmarks instead of reordering the target. The operation ends before the
// message box or the bookmarks, and the grid is synchronized once, after the last bookmark.
void SubstructuresFromDataset(TMDIChild& Target, TMDIChild& Source) {
  TInt32List found;
  {
    const TDatasetOperation operation(Target, Source);
    Target.Manager()->MultiStructureSearch(Source.Manager(), Source.ENumerator(), Target.ENumerator(), &found,
                                           true);
  }
  if (found.Count() == 0) {
    if (Target.DisplayMessage()) MessageDlg(StrNothingFound, mtInformation, {mbOK});
    return;
  }
  for (int32_t k = 0; k < found.Count(); ++k) Target.DBNavigator()->SetBookmark(found.getAsLongint(k), true);
  Target.SyncGridSelection();
}
