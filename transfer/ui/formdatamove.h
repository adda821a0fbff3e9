#pragma once
// The "Data copy" progress window of the transfers: source and destination names, current and
// total record numbers, a progress bar, the thread priority slider while a worker runs, and the
// list of non-fatal errors. Workers reach it through TDataMoveWindow on the main thread; the
// synchronous operations drive it directly.

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "transfer/datamovewindow.h"

class TFormDataMove : public TForm, public TDataMoveWindow {
 public:
  // An empty destination name hides the destination line. Each window is placed one caption
  // button further from the top-left corner than the one before, back at the corner when it would
  // leave the screen.
  TFormDataMove(TComponent* AOwner, const AnsiString& ASourceName, const AnsiString& ADestinationName,
                int32_t NTotal);
  ~TFormDataMove() override;

  TGroupBox* GroupCopy;
  TLabel *Label1, *LabelSource, *Label2, *LabelDestination, *Label4, *LabelCurrent, *Label5, *LabelTotal;
  TGroupBox* GroupList;
  TLabel *Label8, *LabelListFilename, *ListNumberTitle, *ListNumberItems, *Label10, *DatabaseNumberItems;
  TLabel *LabelStatus, *LabelFIndex;
  TLabel* LabelErrorReport;
  TProgressBar* ProgressBar1;
  TBitBtn *BitCancel, *BitOK, *BitHelp;
  TGroupBox* GroupThread;
  TTrackBar* rxThreadPriority;
  TLabel *LabelHigh, *LabelNormal, *LabelLow;
  TGroupBox* GroupError;
  TListBox* ListError;

  void SetCurrentEntry(int32_t CSource, int32_t CDestination) override;
  void DisplayCurrentEntry() override;
  // With both names: "Conversion error-Source: entry: ..." with the current numbers; else Source.
  void ConversionErrorDetected(const AnsiString& Source, const AnsiString& Destination) override;
  void ErrorDetected(const AnsiString& ErrorName) override;
  void SetToModal() override;
  // List loading: the list group in place of the copy group, with the status line.
  void SetListStatus(const AnsiString& FileName, const AnsiString& ProgramStatus, int32_t NListEntries,
                     int32_t NDatabaseEntries) override;
  void SetStatus(const AnsiString& ProgramStatus) override;
  void SetListNumberTitle(const AnsiString& Caption) override;
  void SetListCounts(int32_t NListEntries, int32_t NDatabaseEntries) override;
  void SetListIndex(int32_t Index) override;
  // ReportError in red or black, the scanned count hidden.
  void ReportListResult(const AnsiString& Text, bool Failure) override;
  // A fatal error text in place of the groups, in the colour ErrColor.
  void ReportError(const AnsiString& ErrorName, TColor ErrColor);

  bool IsCancelled() const override { return FIsCancelled; }
  bool IsErrorDetected() const override { return FIsErrorDetected; }
  bool ConfirmCancel() const { return FIsConfirm; }
  void SetConfirmCancel(bool Value) { FIsConfirm = Value; }
  int32_t TotalEntry() const override { return FNTotalSource; }
  void SetTotalEntry(int32_t Value) override;
  bool ShowPriority() const override;
  void SetShowPriority(bool Value) override;
  TThreadPriority Priority() const override;
  void SetPriority(TThreadPriority Value) override;
  void SetThread(TThread* Thread) override { FThread = Thread; }
  void WaitWhileAsking() override;

  void BitCancelClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormShow(TObject* Sender);

 private:
  void OpenErrorList();
  // Lets the worker pass its next report again.
  void SetAsking(bool Value);

  bool FIsCancelled = false;
  bool FIsFree = false;
  bool FIsErrorDetected = false;
  bool FIsConfirm = false;
  int32_t FNTotalSource = 0;
  int32_t FNCurrentSource = 0;
  int32_t FNCurrentDestination = 0;
  bool FFirstRun = true;
  TThread* FThread = nullptr;
  // Set while "Really cancel operation?" is open: the worker waits at its next report.
  std::mutex FAskMutex;
  std::condition_variable FAskDone;
  bool FAsking = false;
};
