#pragma once
// Print jobs: pages of a page source sent to the program's printer, in the background by a print
// thread or at once by PrintMetafilePages, each with a progress window that can abort the job.

#include <atomic>
#include <cstdint>
#include <memory>

#include "editor/printservices.h"
#include "platform/rtl/threads.h"
#include "printing/ui/abortprint.h"

// Prints pages ANFrom to ANTo, ANCopies copies of each, while every page is still rendered (and the
// progress window read and updated) on the main thread through synchronized calls. Construct it,
// set OnTerminate, then Start it; it frees itself when it has ended, after releasing the progress
// window. The page source must keep its data until OnTerminate.
class TPrintThread : public TThread {
 public:
  TPrintThread(TFormAbortPrint* AAbort, TGetMetafile AGetMF, int32_t ANFrom, int32_t ANTo, int32_t ANCopies);
  ~TPrintThread() override;

  // Brings the progress window to the top, unless the job is aborted.
  void PopupForm();
  // Stops the job at its next step and aborts it, as the Abort button does.
  void TerminatePrint() { FIsAbort = true; }

  int32_t CurrentPage() const { return FCurrentPage; }
  int32_t CurrentCopy() const { return FCurrentCopy; }

 protected:
  void Execute() override;

 private:
  TFormAbortPrint* FAbort;
  TGetMetafile FGetMF;
  int32_t FNFrom;
  int32_t FNTo;
  int32_t FNCopies;
  std::atomic<int32_t> FCurrentPage;
  std::atomic<int32_t> FCurrentCopy{0};
  std::unique_ptr<TMetafile> FMF;
  std::atomic<bool> FIsAbort{false};
};

// Prints pages FromPage to ToPage, Copies copies of each, at once, with a progress window owned by
// Owner. False, and nothing done, without a page source; true otherwise, also when the user aborted.
bool PrintMetafilePages(TComponent* Owner, int32_t FromPage, int32_t ToPage, int32_t Copies,
                        const TGetMetafile& GetMF);
