#pragma once
// The find and replace dialogs: windows that stay open beside their owner while the user searches.
// Each button hands its request to the owner through an event, with the texts and options the
// dialog shows at that moment; the owner does the searching.

#include "platform/gui/dialogs.h"
#include "platform/rtl/findoptions.h"

class TForm;
class TFindForm;

class TFindDialog : public TCommonDialog {
 public:
  explicit TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

  const AnsiString& FindText() const { return FFindText; }
  void SetFindText(const AnsiString& v);
  // frMatchCase and frWholeWord are the user's choice; frFindNext, frReplace and frReplaceAll say
  // which button made the last request.
  TFindOptions Options() const { return FOptions; }
  void SetOptions(TFindOptions v);
  // Hides the dialog's window.
  void CloseDialog();
  // The dialog's window once it has been shown, else null.
  TForm* Form() const;

  // "Find Next" was pressed.
  TNotifyEvent OnFind;

  // What the dialog's buttons call; a dialog handed to the execute hook is driven through them.
  void DoFind();

 protected:
  // Shows the window and returns at once; the requests follow through the events.
  bool ShowDialog() override;
  virtual bool Replacing() const { return false; }
  void SetRequest(TFindOptions request);

 private:
  friend class TFindForm;
  AnsiString FFindText;
  TFindOptions FOptions = 0;
  TFindForm* FForm = nullptr;  // owned by the dialog
};

class TReplaceDialog : public TFindDialog {
 public:
  explicit TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

  const AnsiString& ReplaceText() const { return FReplaceText; }
  void SetReplaceText(const AnsiString& v);

  // "Replace" (Options hold frReplace) or "Replace All" (they hold frReplaceAll) was pressed.
  TNotifyEvent OnReplace;

  void DoReplace();
  void DoReplaceAll();

 protected:
  bool Replacing() const override { return true; }

 private:
  friend class TFindForm;
  AnsiString FReplaceText;
};
