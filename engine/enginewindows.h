#pragma once
// The windows and window effects of the engine's operations, declared here so that the engine stays
// free of widgets. The ui libraries fill the hooks at start-up (test mains that want windows do the
// same); without them the operations run without windows, their questions go to the message-box
// service, and "let pending messages run" is the runtime's message queue.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/types.h"

class TDBManager;
class TFullEntryContent;
class TInt32List;

// A progress window shown for one pass of an operation; freeing the object releases the window.
class TEngineProgress {
 public:
  virtual ~TEngineProgress() = default;
  // The user pressed Cancel; polled between steps.
  virtual bool IsCancelled() const = 0;
  virtual void Hide() = 0;
};

// The percentage progress window with a Cancel button.
class TEngineProcessWindow : public TEngineProgress {
 public:
  // A new pass with its caption and the total that 100 % stands for; the bar goes back to 0.
  virtual void NewPrepare(const AnsiString& Caption, int64_t Total) = 0;
  // Reports Value of the total.
  virtual void SetNTotal(int64_t Value) = 0;
  // A pass that cannot stop midway shows no Cancel button.
  virtual void HideCancel() = 0;
};

// The shared progress window of long operations (current and total count).
class TEngineCountWindow : public TEngineProgress {
 public:
  // Shows both counts and answers IsCancelled.
  virtual bool Progress(int32_t Total, int32_t Current) = 0;
  virtual void SetCaption(const AnsiString& Caption) = 0;
};

// The "Data copy" progress window of the transfers, as the engine's record rewrites and reads use
// it. Freeing the object releases the window, unless SetToModal left it open for the user.
class TEngineDataMoveWindow : public TEngineProgress {
 public:
  virtual void SetCaption(const AnsiString& Caption) = 0;
  virtual void Show() = 0;
  virtual void SetCancelVisible(bool Visible) = 0;
  // Stores the current record number (shown by DisplayCurrentEntry).
  virtual void SetCurrentEntry(int32_t Current) = 0;
  virtual void DisplayCurrentEntry() = 0;
  // Adds a line to the error list.
  virtual void ConversionErrorDetected(const AnsiString& Text) = 0;
  virtual bool IsErrorDetected() const = 0;
  // Turns the window into its finished state (the error list and OK), which the user closes;
  // OnClose runs when that happens.
  virtual void SetToModal(std::function<void()> OnClose) = 0;
};

// Answers of the "Identical structures" question of an import; closing it answers 2 (mrCancel):
// skip the record and stop the import.
inline constexpr int32_t IdenticalAppend = 900, IdenticalOverwrite = 901, IdenticalSkip = 902,
                         IdenticalAppendAll = 910, IdenticalOverwriteAll = 911, IdenticalSkipAll = 912;

struct TEngineWindows {
  // The dice window with its comment, shown modelessly, owned by Owner (may be nil).
  std::function<std::unique_ptr<TEngineProgress>(TObject* Owner, const AnsiString& Caption,
                                                 const AnsiString& Comment)>
      ShowProgress;
  std::function<std::unique_ptr<TEngineProcessWindow>(TObject* Owner, const AnsiString& Caption,
                                                      int64_t Total)>
      ShowProcess;
  std::function<std::unique_ptr<TEngineCountWindow>(TObject* Owner, const AnsiString& Caption)> ShowCount;
  // The "Data copy" window for Total records from Source (into Destination, "" for none), not
  // shown yet.
  std::function<std::unique_ptr<TEngineDataMoveWindow>(
      TObject* Owner, int32_t Total, const AnsiString& Destination, const AnsiString& Source)>
      CreateDataMove;
  // The old-format question: 6 Yes, 7 No, 2 closed; Mode as the question leaves it.
  std::function<int32_t(const AnsiString& Msg, int32_t& Mode)> AskOldFormatConversion;
  // The "Identical structures" question: the incoming record Source beside the records Candidates
  // (physical numbers, at least one) of Destination with the same structure. The user may correct
  // Source's simple values in place. Gives the answer and, in Target, the physical number of the
  // record chosen. LastSourceRow and LastDestinationLine keep where the user left the record
  // lists, from one question of an import run to the next (0 at the run's start).
  std::function<int32_t(TObject* Owner, TFullEntryContent& Source, TDBManager& Destination,
                        const TInt32List& Candidates, const AnsiString& SourceName,
                        const AnsiString& DestinationName, int32_t& LastSourceRow,
                        int32_t& LastDestinationLine, int32_t& Target)>
      AskIdenticalStructures;
  // The password prompt explaining Operation: false when cancelled.
  std::function<bool(const AnsiString& Operation, AnsiString& Password)> AskPassword;
  // Whether the program has a main window at all.
  std::function<bool()> HasMainWindow;
  std::function<void(bool Enabled)> EnableMainWindow;
  // Notes the control that has the focus and gives a function that gives it back.
  std::function<std::function<void()>()> SaveFocus;
  // Asks the owner's window to close, after the current event.
  std::function<void(TObject* Owner)> PostCloseRequest;
  std::function<void()> ProcessMessages;
};

// The hooks; ui libraries fill their own members at start-up.
TEngineWindows& EngineWindows();

// The operations the engine calls: each works without a registration.
std::unique_ptr<TEngineProgress> ShowEngineProgress(TObject* Owner, const AnsiString& Caption,
                                                    const AnsiString& Comment = "");
std::unique_ptr<TEngineProcessWindow> ShowEngineProcess(TObject* Owner, const AnsiString& Caption,
                                                        int64_t Total);
std::unique_ptr<TEngineCountWindow> ShowEngineCount(TObject* Owner, const AnsiString& Caption);
std::unique_ptr<TEngineDataMoveWindow> CreateEngineDataMove(TObject* Owner, int32_t Total,
                                                            const AnsiString& Destination,
                                                            const AnsiString& Source);
// Without a window: a Yes/No question through the message-box service, Mode 0.
int32_t AskOldFormatConversion(const AnsiString& Msg, int32_t& Mode);
// Without a window: 2, stopping the import, with the first candidate as Target.
int32_t AskIdenticalStructures(TObject* Owner, TFullEntryContent& Source, TDBManager& Destination,
                               const TInt32List& Candidates, const AnsiString& SourceName,
                               const AnsiString& DestinationName, int32_t& LastSourceRow,
                               int32_t& LastDestinationLine, int32_t& Target);
// Without a window: no password is given.
bool AskEnginePassword(const AnsiString& Operation, AnsiString& Password);
bool EngineHasMainWindow();
void EnableEngineMainWindow(bool Enabled);
std::function<void()> SaveEngineFocus();
void PostEngineCloseRequest(TObject* Owner);
void EngineProcessMessages();
