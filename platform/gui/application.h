#pragma once
// The application: the one event loop, the forms, the application-wide message hook, hints,
// the pointer and the logical screen of 96 pixels per inch.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/screenres.h"
#include "platform/gui/component.h"
#include "platform/gui/guitypes.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/stringlist.h"

class QApplication;
class QObject;
class TForm;
class TApplicationFilter;
class TMainThreadWaker;

// One input or posted message as the application's message hook sees it. The window is the
// handle of the control it goes to (0 for none); pt is in screen coordinates.
struct TMsg {
  HWND hwnd = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;
  TPoint pt;
};

constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
 public:
  // Starts Qt's application object; the one TApplication lives as long as the program's GUI.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Creates a form owned by the application and fires its OnCreate; the first one becomes the
  // main form. The reference is set before OnCreate runs, as the handler may use it.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!FMainForm) FMainForm = reference;
    reference->AfterConstruction();
  }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }
  // Shows the main form and runs the event loop until the main form closes or Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Runs every pending event, posted message and timer due, then returns.
  void ProcessMessages();
  // Waits for the next event and handles it.
  void HandleMessage();

  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& value) { FTitle = value; }
  AnsiString ExeName() const;
  // The program's help file; dialogs hide their help buttons while there is none.
  const AnsiString& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const AnsiString& value) { FHelpFile = value; }

  // The long part of the hint of the control under the pointer.
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  void CancelHint() {}
  // How long the pointer rests on a control before its hint shows, in milliseconds.
  int32_t HintPause() const { return FHintPause; }
  void SetHintPause(int32_t value);
  // Whether Run shows the main form (an automation start keeps it hidden).
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool value) { FShowMainForm = value; }

  // Every exception that escapes an event handler ends here: OnException when assigned,
  // else the message is shown.
  void HandleException(TObject* Sender, const std::exception& E);
  void ShowException(const std::exception& E);
  // A Windows-style message box through the message-box service (flags MB_…, result ID…).
  int MessageBox(const AnsiString& Text, const AnsiString& Caption, uint32_t Flags);

  TMessageEvent OnMessage;
  TNotifyEvent OnHint;
  TExceptionEvent OnException;

  // Passes a message through the hook; true when the hook handled it.
  bool DispatchToHook(TMsg& msg);

  // The control that has the mouse captured, if any.
  TControl* CaptureControl() const { return FCaptureControl; }
  void SetCaptureControl(TControl* control);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<QApplication> FQApp;
  std::unique_ptr<TApplicationFilter> FFilter;
  std::unique_ptr<TMainThreadWaker> FWaker;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  AnsiString FTitle;
  AnsiString FHelpFile;
  AnsiString FHint;
  bool FShowHint = true;
  int32_t FHintPause = 500;
  bool FShowMainForm = true;
  TControl* FCaptureControl = nullptr;
};

extern TApplication* Application;

class TScreen {
 public:
  // The logical resolution of every window and coordinate of the program (not the settable
  // metafile resolution ScreenPixelsPerInch).
  int32_t PixelsPerInch() const { return 96; }
  int32_t Width() const;
  int32_t Height() const;
  TCursor Cursor() const { return FCursor; }
  // crDefault lets each control show its own pointer; any other shape shows everywhere.
  void SetCursor(TCursor value);
  TForm* ActiveForm() const;
  TControl* ActiveControl() const;
  // The installed font families, sorted, with the Windows names that map onto them.
  TStringList* Fonts();
  int32_t FormCount() const { return static_cast<int32_t>(FForms.size()); }
  TForm* Forms(int32_t index) const { return FForms.at(static_cast<size_t>(index)); }

  // Fires when another form becomes active (an MDI frame's active child counts as the active
  // form); Sender is that form. Code may fire it too.
  TNotifyEvent OnActiveFormChange;

  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  void SetActiveForm(TForm* form) { FActiveForm = form; }
  TForm* ActiveFormRaw() const { return FActiveForm; }

 private:
  TCursor FCursor = crDefault;
  TForm* FActiveForm = nullptr;
  std::unique_ptr<TStringList> FFonts;
  std::vector<TForm*> FForms;
};

extern TScreen* Screen;

class TMouse {
 public:
  // The logical pointer position in screen coordinates: the last one input reported or code set.
  TPoint CursorPos() const { return FCursorPos; }
  void SetCursorPos(const TPoint& p);
  void NoteCursorPos(const TPoint& p) { FCursorPos = p; }
  int32_t DragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(int32_t value) { FDragThreshold = value; }
  bool DragImmediate() const { return FDragImmediate; }
  void SetDragImmediate(bool value) { FDragImmediate = value; }
  TControl* Capture() const;
  void SetCapture(TControl* control);

 private:
  TPoint FCursorPos;
  int32_t FDragThreshold = 5;
  bool FDragImmediate = true;
};

extern TMouse* Mouse;

// The pointer position as the Windows calls set and read it.
void SetCursorPos(int32_t X, int32_t Y);
TPoint GetCursorPos();
// The pointer's screen position when the last input message came.
TPoint GetMessagePos();
