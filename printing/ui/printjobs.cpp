/*
 * Prints page by page and copy by copy through TPrintSheets, either in a background thread or in a
 * loop that keeps the caller waiting. Both ways render a page once, draw it for each copy, look
 * for an abort between the steps and release the progress window at the end. The thread reaches
 * the window and the page source only inside Synchronize.
 */
#include "printing/ui/printjobs.h"

#include "platform/gui/application.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/printsheets.h"

TPrintThread::TPrintThread(TFormAbortPrint* AAbort, TGetMetafile AGetMF, int32_t ANFrom, int32_t ANTo,
                           int32_t ANCopies)
    : FAbort(AAbort),
      FGetMF(std::move(AGetMF)),
      FNFrom(ANFrom),
      FNTo(ANTo),
      FNCopies(ANCopies),
      FCurrentPage(ANFrom - 1) {
  // The object deletes itself after Execute, so the creator must not delete a thread that has run.
  SetFreeOnTerminate(true);
  SetPriority(tpLower);
}

TPrintThread::~TPrintThread() {
  // Execute uses the members of this class, so it must have ended before they are destroyed.
  StopAndWait();
}

void TPrintThread::PopupForm() {
  if (FIsAbort) return;
  Synchronize([this] {
    if (FAbort != nullptr) FAbort->BringToFront();
  });
}

void TPrintThread::Execute() {
  const auto onMain = [this](const std::function<void()>& call) { Synchronize(call); };
  try {
    TPrintSheets sheets(onMain);
    for (int32_t page = FNFrom; page <= FNTo; ++page) {
      FCurrentPage = page;
      FMF.reset();
      if (Terminated()) FIsAbort = true;
      if (!FIsAbort) {
        Synchronize([this, page] {
          FAbort->LabelPage->SetCaption(IntToStr(page));
          // The abort is read before rendering, so an aborted job asks for no further page.
          if (FAbort->IsAborted()) FIsAbort = true;
          if (!FIsAbort) FMF.reset(FGetMF(page, Printer()->Handle()));
        });
      }
      // A page that came back null is skipped and the job goes on with the next.
      if (FMF) {
        for (int32_t copy = 1; copy <= FNCopies; ++copy) {
          FCurrentCopy = copy;
          if (Terminated()) FIsAbort = true;
          if (!FIsAbort) {
            Synchronize([this, copy] {
              FAbort->LabelCopy->SetCaption(IntToStr(copy));
              if (FAbort->IsAborted()) FIsAbort = true;
            });
          }
          if (FIsAbort || sheets.PrinterAborted()) break;
          // Copies are not collated: pages 1 to 2 in two copies come out as 1, 1, 2, 2.
          sheets.Draw(*FMF);
        }
      }
      if (FIsAbort || sheets.PrinterAborted()) break;
    }
    sheets.Finish(FIsAbort || Terminated());
  } catch (...) {
    // The sheets' guard has aborted the job; the window goes as after a finished job.
    FMF.reset();
    Synchronize([this] { FAbort->Release(); });
    throw;
  }
  FMF.reset();
  Synchronize([this] { FAbort->Release(); });
}

bool PrintMetafilePages(TComponent* Owner, int32_t FromPage, int32_t ToPage, int32_t Copies,
                        const TGetMetafile& GetMF) {
  if (!GetMF) return false;
  auto* window = new TFormAbortPrint(Owner);
  // The window goes when the job ends, also by an exception.
  struct TRelease {
    TFormAbortPrint* Window;
    ~TRelease() { Window->Release(); }
  } release{window};
  window->Show();
  Application->ProcessMessages();
  TPrintSheets sheets([](const std::function<void()>& call) { call(); });
  std::unique_ptr<TMetafile> page;
  const auto stopped = [&] { return window->IsAborted() || sheets.PrinterAborted(); };
  for (int32_t p = FromPage; p <= ToPage && !stopped(); ++p) {
    window->LabelPage->SetCaption(IntToStr(p));
    Application->ProcessMessages();
    page.reset();
    // A click on Abort arrives during ProcessMessages above, hence this second test before the
    // page is rendered.
    if (stopped()) break;
    page.reset(GetMF(p, Printer()->Handle()));
    if (!page) continue;
    for (int32_t copy = 1; copy <= Copies; ++copy) {
      window->LabelCopy->SetCaption(IntToStr(copy));
      if (stopped()) break;
      sheets.Draw(*page);
      Application->ProcessMessages();
    }
  }
  sheets.Finish(window->IsAborted());
  return true;
}
