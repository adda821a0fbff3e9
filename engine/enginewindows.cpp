/*
 * Routes the engine's window requests through one shared set of hooks. Each function looks up its
 * hook at the moment of the call, so a hook registered later takes effect at once. Where a hook is
 * empty, the function gives a neutral answer or falls back on the runtime, and the engine needs no
 * separate path for running without windows.
 */
#include "engine/enginewindows.h"

#include "core/int32list.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"

TEngineWindows& EngineWindows() {
  static TEngineWindows windows;
  return windows;
}

std::unique_ptr<TEngineProgress> ShowEngineProgress(TObject* Owner, const AnsiString& Caption,
                                                    const AnsiString& Comment) {
  // The result is nullptr without a hook, so callers test the window before using it.
  const auto& hook = EngineWindows().ShowProgress;
  return hook ? hook(Owner, Caption, Comment) : nullptr;
}

std::unique_ptr<TEngineProcessWindow> ShowEngineProcess(TObject* Owner, const AnsiString& Caption,
                                                        int64_t Total) {
  const auto& hook = EngineWindows().ShowProcess;
  return hook ? hook(Owner, Caption, Total) : nullptr;
}

std::unique_ptr<TEngineCountWindow> ShowEngineCount(TObject* Owner, const AnsiString& Caption) {
  const auto& hook = EngineWindows().ShowCount;
  return hook ? hook(Owner, Caption) : nullptr;
}

std::unique_ptr<TEngineDataMoveWindow> CreateEngineDataMove(TObject* Owner, int32_t Total,
                                                            const AnsiString& Destination,
                                                            const AnsiString& Source) {
  const auto& hook = EngineWindows().CreateDataMove;
  return hook ? hook(Owner, Total, Destination, Source) : nullptr;
}

int32_t AskOldFormatConversion(const AnsiString& Msg, int32_t& Mode) {
  const auto& hook = EngineWindows().AskOldFormatConversion;
  if (hook) return hook(Msg, Mode);
  // The message box offers no choice of mode, so Mode gets a defined value here.
  Mode = 0;
  return MessageDlg(Msg, mtConfirmation, mbYesNo, 0);
}

int32_t AskIdenticalStructures(TObject* Owner, TFullEntryContent& Source, TDBManager& Destination,
                               const TInt32List& Candidates, const AnsiString& SourceName,
                               const AnsiString& DestinationName, int32_t& LastSourceRow,
                               int32_t& LastDestinationLine, int32_t& Target) {
  const auto& hook = EngineWindows().AskIdenticalStructures;
  if (hook)
    return hook(Owner, Source, Destination, Candidates, SourceName, DestinationName, LastSourceRow,
                LastDestinationLine, Target);
  // Target is set even though the import stops; 0 stands for no candidate.
  Target = Candidates.Count() > 0 ? Candidates.AsLongint(0) : 0;
  return 2;
}

bool AskEnginePassword(const AnsiString& Operation, AnsiString& Password) {
  const auto& hook = EngineWindows().AskPassword;
  // Password is left untouched when no prompt is registered.
  return hook && hook(Operation, Password);
}

bool EngineHasMainWindow() {
  const auto& hook = EngineWindows().HasMainWindow;
  // False without a hook, which keeps MultiStructureSearch from opening its progress window.
  return hook && hook();
}

void EnableEngineMainWindow(bool Enabled) {
  const auto& hook = EngineWindows().EnableMainWindow;
  if (hook) hook(Enabled);
}

std::function<void()> SaveEngineFocus() {
  const auto& hook = EngineWindows().SaveFocus;
  // The function returned may be empty, and calling an empty std::function throws, so test it
  // first.
  return hook ? hook() : std::function<void()>{};
}

void PostEngineCloseRequest(TObject* Owner) {
  const auto& hook = EngineWindows().PostCloseRequest;
  if (hook) hook(Owner);
}

void EngineProcessMessages() {
  const auto& hook = EngineWindows().ProcessMessages;
  if (hook) {
    hook();
  } else {
    ProcessMessages();
  }
}
