// Diversity sorting of the target window, against itself or with the source's records counted as
// selected already: the duplicated structures dropped first when asked, the candidates ordered by
// matrix maximization or stepwise elimination with the window's progress window, and the curve
// shown in "Diversity selection".
#include <memory>
#include <set>
#include <vector>

#include "analysis/diversitycalc.h"
#include "analysis/ui/divdemo.h"
#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/guihooks.h"
#include "recordsets/sort/sortarray.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"
#include "transfer/ui/comparedocuments.h"
#include "transfer/ui/datasetsorting.h"
#include "transfer/ui/sortedwindow.h"
#include "transfer/ui/windowprogress.h"

namespace {

// The structure keys of a window's records (item i: the key of Records' record i, Records left in
// ascending order) with the item numbers sorted by key.
struct TWindowKeys {
  TInt32List Records;
  TSortArray Keys{0};
  TInt32List Order;

  bool Collect(TMDIChild& Child, TDiversityCalculations& Codes, bool IsReference) {
    Records.Assign(*Child.ENumerator());
    return Child.Manager()->CollectStrCodes(&Codes, &Records, &Keys, IsReference) &&
           SortIndexWithProgress(&Order, &Keys, true);
  }
  TSortData KeyAt(int32_t Position) const {
    return Keys.Data(static_cast<uint32_t>(Order.getAsLongint(Position)));
  }
};

// Drops the target's records whose key equals the key of the next one in sorted order or is held by
// Reference; the others, in sorted order, become its record list when any was dropped. False when
// a collection or a sort failed (the list then stays).
bool RemoveDuplicatedStructures(TMDIChild& Target, TMDIChild* Reference, int32_t& Removed) {
  Removed = 0;
  TDiversityCalculations codes(nullptr, false, Target.ENumerator()->Count());
  TWindowKeys target, source;
  if (!target.Collect(Target, codes, false)) return false;
  if (Reference && !source.Collect(*Reference, codes, true)) return false;
  const int32_t n = target.Order.Count();
  TInt32List kept;
  for (int32_t p = 0; p < n; ++p) {
    const TSortData key = target.KeyAt(p);
    bool duplicate = p + 1 < n && CompareSortData(key, target.KeyAt(p + 1)) == 0;
    int32_t position = 0;
    if (!duplicate && Reference)
      duplicate = FindInSortIndex(&source.Keys, key, static_cast<int32_t>(source.Keys.MaxIndex()), position,
                                  &source.Order);
    if (!duplicate) kept.Add(target.Records.getAsLongint(target.Order.getAsLongint(p) - 1));
  }
  Removed = n - kept.Count();
  if (Removed > 0) Target.SetList(kept);
  return true;
}

// The candidates in result order, then the window's records the object did not take (those
// without structure codes) in their order.
void AppendRecordsLeftOut(const TMDIChild& Target, TInt32List& Ordered) {
  const std::set<int32_t> taken(Ordered.List(), Ordered.List() + Ordered.Count());
  const TEnumerator& list = *Target.ENumerator();
  for (int32_t k = 0; k < list.Count(); ++k)
    if (!taken.contains(list.getAsLongint(k))) Ordered.Add(list.getAsLongint(k));
}

void ShowCurve(TMDIChild& Target, TMDIChild& Source, bool Stepwise, const std::vector<float>& Curve,
               int32_t Screens, TDateTime Start, int32_t Removed, const TVirtArray* Flags) {
  auto* window = new TFormDiversityDemo(&Target, CompareDocumentOf(&Target));
  window->SetCaption(window->Caption() +
                     (Stepwise ? " - stepwise elimination algorithm" : " - matrix maximization algorithm"));
  window->Plot->AddSpectrum(DiversityCurveSpectrum(Curve).get());
  window->SetDBData(Target.Manager()->DatabaseName(), Source.Manager()->DatabaseName(), Screens,
                    &Target == &Source);
  window->SetTime(Start);
  window->SetRemove(Removed);
  window->SetErrorList(Flags, *Target.ENumerator());
  window->Show();
}

}  // namespace

void DiversitySorting(TMDIChild& Target, TMDIChild& Source, bool Stepwise, bool RemoveDuplicates) {
  const TDateTime start = Now();
  Target.ClearRFactorColumn();
  TMDIChild* reference = &Target == &Source ? nullptr : &Source;
  // The records the collection took, flagged by physical number; a window against itself has none.
  std::unique_ptr<TVirtArray> flags = reference ? std::make_unique<TVirtArray>(0, 1) : nullptr;
  std::vector<float> curve;
  int32_t removed = 0, screens = 0;
  {
    const TDatasetOperation operation(Target, Source);
    if (RemoveDuplicates && !RemoveDuplicatedStructures(Target, reference, removed)) return;
    TInt32List records;
    records.Assign(*Target.ENumerator());
    TDiversityCalculations diversity(nullptr, false, records.Count());
    if (reference) {
      TInt32List selected;
      selected.Assign(*Source.ENumerator());
      if (!Source.Manager()->DiversityCollect(&diversity, &selected, nullptr, nullptr, nullptr, nullptr,
                                              true))
        return;
    }
    const int32_t selected = diversity.NMolecules();
    if (!Target.Manager()->DiversityCollect(&diversity, &records, nullptr, nullptr, nullptr, flags.get(),
                                            false))
      return;
    screens = diversity.UsedScreens();
    {
      const TBusyCursor busy;
      if (reference) diversity.SetInitiallySelected(selected);
      diversity.PrepareInitialSelection(Stepwise);
    }
    // The calculation orders the candidates as the object took them; a cancel may shorten that
    // list, so the window's own list is replaced only on success.
    TInt32List ordered;
    ordered.Assign(diversity.SortData());
    TFloatListar values(0);
    bool done = false;
    {
      const TWindowProgress progress(Target, "Compound selection");
      diversity.SetOnProgress(WindowProgressEvent(Target));
      done = Stepwise ? diversity.StepwiseElimination(&ordered, &values)
                      : diversity.MatrixMaximization(&ordered, &values);
      diversity.SetOnProgress(nullptr);
    }
    if (!done) return;
    AppendRecordsLeftOut(Target, ordered);
    auto column = std::make_unique<TFloatListar>(values.MaxIndex());
    for (uint32_t i = 1; i <= values.MaxIndex(); ++i) {
      column->PutData(i, values.Data(i));
      curve.push_back(values.Data(i));
    }
    ShowOrderedList(Target, ordered, std::move(column));
  }
  ShowCurve(Target, Source, Stepwise, curve, screens, start, removed, flags.get());
}
