#include "search/ui/labelthread.h"

#include <cstring>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"

struct TShowLabelThread::TQuery {
  std::unique_ptr<TSimpleMolecule> Molecule = std::make_unique<TSimpleMolecule>();
  bool IsCharge = false, IsIsotope = false, IsSemipolar = false;
  int32_t StereoCode = 0;
};

TShowLabelThread::TShowLabelThread(std::unique_ptr<TEditedMolecule> Query)
    : FEditedMolecule(Query ? std::move(Query) : std::make_unique<TEditedMolecule>()),
      FStructure(std::make_unique<TSimpleMolecule>()),
      FBondLabels(std::make_unique<TVirtArray>(1, 4)) {
  std::memset(FBondLabels->Memory(), 0, FBondLabels->MemSize());
  SetPriority(tpIdle);
  // The class is final: the whole object exists here, so the body may start waiting for work.
  Start();
}

TShowLabelThread::~TShowLabelThread() {
  Terminate();
  {
    // Taking the lock orders the flag with a body that is about to wait.
    const std::lock_guard<std::mutex> lock(FLock);
  }
  FWake.notify_all();
  StopAndWait();
}

bool TShowLabelThread::IsWaiting() const {
  const std::lock_guard<std::mutex> lock(FLock);
  // Work handed over but not yet taken counts as running.
  return FWaiting && !FHasWork;
}

void TShowLabelThread::ApplyQuery(const TQuery& Query) {
  TEditedMolecule& q = *FEditedMolecule;
  q.FIOPT10 = Query.IsCharge;
  q.FIOPT11 = Query.IsIsotope;
  q.FIOPT13 = Query.IsSemipolar ? sb_EqualDouble : sb_Unique;
  if (Query.StereoCode == 0) q.FIOPT12 = ss_Exact;
  if (Query.StereoCode == 1) q.FIOPT12 = ss_Ignore;
  if (Query.StereoCode == 2) q.FIOPT12 = ss_Replace;
  q.PrepareQuery(Query.Molecule.get(), true);
}

void TShowLabelThread::SetQuery(TSimpleMolecule* Molecule, bool IsCharge, bool IsIsotope, bool IsSemipolar,
                                int32_t StereoCode) {
  auto query = std::make_unique<TQuery>();
  if (Molecule) query->Molecule->MoleculeCopy(Molecule);
  query->IsCharge = IsCharge;
  query->IsIsotope = IsIsotope;
  query->IsSemipolar = IsSemipolar;
  query->StereoCode = StereoCode;
  std::unique_lock<std::mutex> lock(FLock);
  if (!FWaiting || FHasWork) {
    FPending = std::move(query);
    return;
  }
  // A waiting thread touches nothing but the lock, and takes no work before this returns.
  FPending.reset();
  lock.unlock();
  ApplyQuery(*query);
}

bool TShowLabelThread::SetStructure(TSimpleMolecule* Molecule, TNotifyEvent ANotifyFunction) {
  const std::lock_guard<std::mutex> lock(FLock);
  if (!FWaiting || FHasWork) return false;
  FStructure->MoleculeCopy(Molecule);
  const uint32_t records = FStructure->FBond->NBonds() / 32 + 1;
  if (FBondLabels->MaxIndex() < records) FBondLabels->ReDim(records);
  std::memset(FBondLabels->Memory(), 0, FBondLabels->MemSize());
  FNotifyFunction = std::move(ANotifyFunction);
  return true;
}

void TShowLabelThread::ResumeMatch() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    if (!FWaiting || FHasWork) return;
    FHasWork = true;
  }
  FWake.notify_all();
}

void TShowLabelThread::Execute() {
  std::unique_lock<std::mutex> lock(FLock);
  while (true) {
    // A query that came during the match is taken before the next structure.
    while (FPending) {
      const std::unique_ptr<TQuery> query = std::move(FPending);
      lock.unlock();
      ApplyQuery(*query);
      lock.lock();
    }
    FWaiting = true;
    FWake.wait(lock, [this] { return FHasWork || Terminated(); });
    FWaiting = false;
    if (Terminated()) return;
    FHasWork = false;
    lock.unlock();
    if (FEditedMolecule->FragmentSearch(*FStructure, FBondLabels.get()) && !Terminated())
      Synchronize([this] {
        if (FNotifyFunction && !Terminated()) FNotifyFunction(FBondLabels.get());
      });
    lock.lock();
  }
}
