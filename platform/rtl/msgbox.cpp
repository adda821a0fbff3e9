/*
 * Funnels every kind of message box into AskMessageBox, which picks between silence, the installed
 * presenter and standard error. The convenience functions only build a request and pass on the
 * modal result. The presenter pointer is shared between threads under one mutex, while presenting
 * itself happens on the main thread without that mutex. The scripted presenter guards its own
 * answer list and request log with a separate lock.
 */
#include "platform/rtl/msgbox.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "platform/rtl/ansi.h"
#include "platform/rtl/threads.h"

namespace {

// Created on first use, so a presenter can be installed even during another file's static
// initialisation.
std::mutex& PresenterMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<IMessageBoxPresenter>& Presenter() {
  static std::shared_ptr<IMessageBoxPresenter> presenter;
  return presenter;
}

// A depth and not a flag, so that silencers can nest: boxes return only when the last one ends. It
// applies to all threads.
std::atomic<int> gSilenceDepth{0};

const char* CaptionOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return "";
}

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbNoToAll:
      return mrNoToAll;
    case mbYesToAll:
      return mrYesToAll;
    case mbHelp:
      // Help has no modal result of its own, so a silenced box whose default is mbHelp answers
      // mrNone.
      return mrNone;
    case mbClose:
      return mrClose;
  }
  return mrNone;
}

TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons) {
  if (buttons.Contains(mbOK)) return mbOK;
  if (buttons.Contains(mbYes)) return mbYes;
  // The search follows the enum order, not the order in which the caller listed the buttons:
  // {mbCancel, mbNo} gives mbNo. An empty set falls through to mbOK.
  for (int b = mbYes; b <= mbClose; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) return static_cast<TMsgDlgBtn>(b);
  return mbOK;
}

std::shared_ptr<IMessageBoxPresenter> SetMessageBoxPresenter(
    std::shared_ptr<IMessageBoxPresenter> presenter) {
  std::lock_guard lock(PresenterMutex());
  // The old presenter moves out to the caller, so if this was its last reference it is destroyed
  // after the lock is released.
  return std::exchange(Presenter(), std::move(presenter));
}

TModalResult ShowMessageBox(const TMessageBoxRequest& request) {
  return AskMessageBox(request).Result;
}

TMessageBoxAnswer AskMessageBox(const TMessageBoxRequest& request) {
  // This default stands unless a presenter overwrites it below.
  TMessageBoxAnswer answer{ModalResultOf(request.DefaultButton), false};
  // Tested on the calling thread before any hand-over, so a silenced worker does not wait for the
  // main thread.
  if (MessageBoxesSilenced()) return answer;
  TThread::Synchronize(nullptr, [&] {
    std::shared_ptr<IMessageBoxPresenter> presenter;
    {
      std::lock_guard lock(PresenterMutex());
      // Copying the pointer keeps the presenter alive if it is replaced while its box is open, and
      // frees the mutex so that a nested box can be asked meanwhile.
      presenter = Presenter();
    }
    if (presenter) {
      answer = request.CheckCaption.empty() ? TMessageBoxAnswer{presenter->Present(request)}
                                            : presenter->PresentWithCheck(request);
    } else {
      std::fprintf(stderr, "[%s] %s\n", AnsiToUtf8(request.Caption).c_str(),
                   AnsiToUtf8(request.Text).c_str());
    }
  });
  return answer;
}

TModalResult MessageDlg(const AnsiString& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
  return MessageDlg(text, dlgType, buttons, helpCtx, DefaultButtonOf(buttons));
}

TModalResult MessageDlg(const AnsiString& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                        TMsgDlgBtn defaultButton) {
  return ShowMessageBox({text, CaptionOf(dlgType), dlgType, buttons, defaultButton, helpCtx});
}

void ShowMessage(const AnsiString& text) {
  ShowMessageBox({text, "", mtCustom, {mbOK}, mbOK, 0});
}

int MessageBox(const AnsiString& text, const AnsiString& caption, std::uint32_t flags) {
  // Rows are indexed by the low four flag bits; short rows are padded, and kCounts tells how many
  // entries are real.
  static const TMsgDlgBtn kButtons[6][3] = {{mbOK, mbOK, mbOK},           {mbOK, mbCancel, mbCancel},
                                            {mbAbort, mbRetry, mbIgnore}, {mbYes, mbNo, mbCancel},
                                            {mbYes, mbNo, mbNo},          {mbRetry, mbCancel, mbCancel}};
  static const int kCounts[6] = {1, 2, 3, 3, 2, 2};
  // Kinds above 5 are treated as a plain OK box.
  const unsigned kind = (flags & 0xF) < 6 ? flags & 0xF : 0;
  TMessageBoxRequest request{text, caption, mtCustom, {}, mbOK, 0};
  for (int i = 0; i < kCounts[kind]; ++i)
    request.Buttons = request.Buttons + TMsgDlgButtons{kButtons[kind][i]};
  const unsigned defaultIndex = (flags >> 8) & 0xF;
  // An index past the real buttons falls back to the first. Flags 0x123 give kind 3 and index 1,
  // hence mbNo; 0x100 gives kind 0 with one button, so index 1 is refused and mbOK stays.
  request.DefaultButton =
      kButtons[kind][defaultIndex < static_cast<unsigned>(kCounts[kind]) ? defaultIndex : 0];
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      request.DlgType = mtError;
      break;
    case MB_ICONQUESTION:
      request.DlgType = mtConfirmation;
      break;
    case MB_ICONWARNING:
      request.DlgType = mtWarning;
      break;
    case MB_ICONINFORMATION:
      request.DlgType = mtInformation;
      break;
    default:
      break;
  }
  return ShowMessageBox(request);
}

TMessageBoxSilencer::TMessageBoxSilencer() {
  ++gSilenceDepth;
}
TMessageBoxSilencer::~TMessageBoxSilencer() {
  --gSilenceDepth;
}
bool MessageBoxesSilenced() {
  return gSilenceDepth > 0;
}

void TScriptedMessageBoxPresenter::Answer(TModalResult result, bool checked) {
  std::lock_guard lock(FMutex);
  FAnswers.push_back({result, checked});
}

TModalResult TScriptedMessageBoxPresenter::Present(const TMessageBoxRequest& request) {
  // The base class forwards the other way, so both methods must be overridden or they would call
  // each other without end.
  return PresentWithCheck(request).Result;
}

TMessageBoxAnswer TScriptedMessageBoxPresenter::PresentWithCheck(const TMessageBoxRequest& request) {
  std::lock_guard lock(FMutex);
  // Logged before an answer is sought, so unanswered requests appear in the log too.
  FRequests.push_back(request);
  if (FAnswers.empty()) {
    ++FUnanswered;
    return {ModalResultOf(request.DefaultButton), false};
  }
  TMessageBoxAnswer answer = FAnswers.front();
  FAnswers.pop_front();
  if (request.CheckCaption.empty()) answer.Checked = false;
  return answer;
}

std::vector<TMessageBoxRequest> TScriptedMessageBoxPresenter::Requests() const {
  std::lock_guard lock(FMutex);
  return FRequests;
}

int TScriptedMessageBoxPresenter::Unanswered() const {
  std::lock_guard lock(FMutex);
  return FUnanswered;
}

int TScriptedMessageBoxPresenter::PendingAnswers() const {
  std::lock_guard lock(FMutex);
  return static_cast<int>(FAnswers.size());
}
