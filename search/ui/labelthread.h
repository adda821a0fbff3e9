#pragma once
// The thread that marks, in the structure a document window shows, the bonds that the query form's
// query structure matches. It waits for work, runs one substructure match at idle priority and
// hands the matched bonds to the window's callback on the main thread.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/rtl/threads.h"

class TEditedMolecule;
class TSimpleMolecule;
class TVirtArray;

class TShowLabelThread final : public TThread {
 public:
  // Query is the prepared query's molecule; tests give one of their own.
  explicit TShowLabelThread(std::unique_ptr<TEditedMolecule> Query = nullptr);
  // Ends a running match's thread and waits for it before freeing what the thread owns.
  ~TShowLabelThread() override;

  // Whether the thread waits for work: only then does it take a structure.
  bool IsWaiting() const;
  // Prepares Molecule as the query with its options (StereoCode 0 exact, 1 ignored, 2 relative;
  // another code keeps the stereo option). While a match runs the query is kept and taken the
  // moment that match ends, before another structure; a later call replaces a kept one.
  void SetQuery(TSimpleMolecule* Molecule, bool IsCharge, bool IsIsotope, bool IsSemipolar,
                int32_t StereoCode);
  // Copies Molecule as the next structure, with its bond bits cleared, and the callback; false, and
  // nothing changes, while a match runs.
  bool SetStructure(TSimpleMolecule* Molecule, TNotifyEvent ANotifyFunction);
  // Starts the match of the structure SetStructure took.
  void ResumeMatch();

  // The prepared query: the callback finds the match's atoms through it.
  TEditedMolecule* EditedMolecule() const { return FEditedMolecule.get(); }
  // The matched bonds: one bit a bond of the structure, 32 to a 4-byte record.
  TVirtArray* BondLabels() const { return FBondLabels.get(); }

 protected:
  void Execute() override;

 private:
  struct TQuery;
  void ApplyQuery(const TQuery& Query);

  std::unique_ptr<TEditedMolecule> FEditedMolecule;
  std::unique_ptr<TSimpleMolecule> FStructure;
  std::unique_ptr<TVirtArray> FBondLabels;
  TNotifyEvent FNotifyFunction;

  mutable std::mutex FLock;
  std::condition_variable FWake;
  bool FWaiting = false;
  bool FHasWork = false;
  std::unique_ptr<TQuery> FPending;
};
