#pragma once
// "Text edit": a plain text window. Shown modally it edits a long text that the caller takes back
// when the result is OK; shown modeless (with AutoFree) it shows a report that the user may
// search, save or print. It inserts text files, saves the text as a file, prints it, finds and
// replaces, goes to a line and shows the caret's line and position in its status bar.

#include <cstdint>

#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"

class TFindDialog;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPrinterSetupDialog;
class TReplaceDialog;
class TStatusBar;

// Posted to the window after a key or mouse press in the memo and a resize, so that the status
// bar shows where the caret ended up.
constexpr uint32_t WM_SHOWCARETPOS = 0x929;

class TFormTextEdit : public TForm {
 public:
  explicit TFormTextEdit(TComponent* AOwner);

  TStatusBar* StatusBar1;
  TMemo* MemoText;
  TMainMenu* MainMenu1;
  TMenuItem* File1;
  TMenuItem* InsertTextFile1;
  TMenuItem* SaveAs1;
  TMenuItem* PrinterSetup1;
  TMenuItem* Print1;
  TMenuItem* Close1;
  TMenuItem* UpdateAndReturn1;
  TMenuItem* Edit1;
  TMenuItem* Font1;
  TMenuItem* Undo1;
  TMenuItem* Cut1;
  TMenuItem* Copy1;
  TMenuItem* Paste1;
  TMenuItem* Delete1;
  TMenuItem* SelectAll1;
  TMenuItem* Search1;
  TMenuItem* FindReplace1;
  TMenuItem* GoToLine1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;
  TFontDialog* FontDialog1;
  TPrinterSetupDialog* PrinterSetupDialog1;
  TReplaceDialog* ReplaceDialog1;

  // Turns the window into a viewer: no "Update and return", but printing and the font choice.
  void prepareForLocal();
  // One tab stop every N widths of "W" in the window's font.
  void setTabWidth(int32_t N);
  // Closing the window frees it.
  bool AutoFree() const { return FAutoFree; }
  void SetAutoFree(bool Value) { FAutoFree = Value; }

  void Edit1Click(TObject* Sender);
  void Search1Click(TObject* Sender);
  void InsertTextFile1Click(TObject* Sender);
  void SaveAs1Click(TObject* Sender);
  void Print1Click(TObject* Sender);
  void Close1Click(TObject* Sender);
  void FindReplace1Click(TObject* Sender);
  void ReplaceDialog1Find(TObject* Sender);
  void ReplaceDialog1Replace(TObject* Sender);
  void GoToLine1Click(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void PostCaretPos();
  // The dialog's case and whole-word choice.
  uint32_t SearchFlags() const;
  void CannotFind() const;
  void Replace();
  void ReplaceAll();

  AnsiString FSearchString;
  bool FAutoFree = false;
  bool fisModified = false;
};
