#pragma once
// The message-box service. Every message box and question of the program goes through one
// presenter: the GUI installs one that shows a dialog; tests and automation install a scripted one
// that answers from a list. While silenced (a call driven by automation) nothing is shown and the
// default button answers. Without any presenter the text goes to the standard error output and the
// default button answers.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/types.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose
};

// A set of buttons: MessageDlg(text, mtConfirmation, {mbYes, mbNo}, 0).
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) FBits |= Bit(b);
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (FBits & Bit(b)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TMsgDlgButtons operator+(TMsgDlgButtons other) const { return FromBits(FBits | other.FBits); }
  constexpr TMsgDlgButtons operator-(TMsgDlgButtons other) const { return FromBits(FBits & ~other.FBits); }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

 private:
  static constexpr std::uint32_t Bit(TMsgDlgBtn b) { return 1u << static_cast<unsigned>(b); }
  static constexpr TMsgDlgButtons FromBits(std::uint32_t bits) {
    TMsgDlgButtons s;
    s.FBits = bits;
    return s;
  }
  std::uint32_t FBits = 0;
};

inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11;

// Windows message-box flags (MessageBox) and results (IDOK = mrOk, …).
constexpr std::uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                        MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONHAND = 0x10,
                        MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                        MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40,
                        MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// What a message box asks: its texts, kind, buttons and the button that Enter presses.
struct TMessageBoxRequest {
  AnsiString Text;
  AnsiString Caption;  // empty: the program's title
  TMsgDlgType DlgType = mtInformation;
  TMsgDlgButtons Buttons{mbOK};
  TMsgDlgBtn DefaultButton = mbOK;
  int HelpCtx = 0;
  // Not empty: a check box with this caption below the buttons, unticked at the start.
  AnsiString CheckCaption;
};

// What the user answered: the button's modal result and whether the check box was ticked.
struct TMessageBoxAnswer {
  TModalResult Result = mrNone;
  bool Checked = false;
};

TModalResult ModalResultOf(TMsgDlgBtn button);
// The default button that MessageDlg chooses: OK, else Yes, else the first of the buttons.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons);

// Shows a message box and gives the modal result of the button pressed. Called on the main thread.
class IMessageBoxPresenter {
 public:
  virtual ~IMessageBoxPresenter() = default;
  virtual TModalResult Present(const TMessageBoxRequest& request) = 0;
  // A presenter that shows no check box answers it unticked.
  virtual TMessageBoxAnswer PresentWithCheck(const TMessageBoxRequest& request) { return {Present(request)}; }
};

// Installs the presenter (null: none) and gives the one it replaces.
std::shared_ptr<IMessageBoxPresenter> SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter);

// Asks the presenter, on the main thread (a call from another thread waits for the main thread).
TModalResult ShowMessageBox(const TMessageBoxRequest& request);
// The same with the check box's state; silenced or without a presenter the box stays unticked.
TMessageBoxAnswer AskMessageBox(const TMessageBoxRequest& request);

TModalResult MessageDlg(const AnsiString& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx = 0);
TModalResult MessageDlg(const AnsiString& text, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                        TMsgDlgBtn defaultButton);
void ShowMessage(const AnsiString& text);
// Windows-style message box: Flags combine MB_ buttons, icon and default button; gives IDOK, IDYES, …
int MessageBox(const AnsiString& text, const AnsiString& caption, std::uint32_t flags);

// While an instance lives, message boxes are not shown: the default button answers.
class TMessageBoxSilencer {
 public:
  TMessageBoxSilencer();
  ~TMessageBoxSilencer();
  TMessageBoxSilencer(const TMessageBoxSilencer&) = delete;
  TMessageBoxSilencer& operator=(const TMessageBoxSilencer&) = delete;
};
bool MessageBoxesSilenced();

// Answers message boxes from a list, in order, and records every request. When the list is empty
// the default button answers, the check box stays unticked and the request counts as unanswered.
class TScriptedMessageBoxPresenter : public IMessageBoxPresenter {
 public:
  // Checked: the state the check box of that message box is left in (a box without one ignores it).
  void Answer(TModalResult result, bool checked = false);
  TModalResult Present(const TMessageBoxRequest& request) override;
  TMessageBoxAnswer PresentWithCheck(const TMessageBoxRequest& request) override;
  std::vector<TMessageBoxRequest> Requests() const;
  int Unanswered() const;
  int PendingAnswers() const;

 private:
  mutable std::mutex FMutex;
  std::deque<TMessageBoxAnswer> FAnswers;
  std::vector<TMessageBoxRequest> FRequests;
  int FUnanswered = 0;
};

// Installs a presenter for the life of the object and then puts the previous one back.
class TScopedMessageBoxPresenter {
 public:
  explicit TScopedMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> presenter)
      : FPrevious(SetMessageBoxPresenter(std::move(presenter))) {}
  ~TScopedMessageBoxPresenter() { SetMessageBoxPresenter(std::move(FPrevious)); }
  TScopedMessageBoxPresenter(const TScopedMessageBoxPresenter&) = delete;
  TScopedMessageBoxPresenter& operator=(const TScopedMessageBoxPresenter&) = delete;

 private:
  std::shared_ptr<IMessageBoxPresenter> FPrevious;
};
