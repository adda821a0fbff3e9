/*
 * Both functions end in one AskMessageBox call: the one with the fixed caption forwards to the
 * general one, which packs its arguments into a request and splits the answer into modal result
 * and box state.
 */
#include "forms/ui/msgdlgcheck.h"

TModalResult MessageDlgWithCheck(const AnsiString& Msg, const AnsiString& CheckCaption, TMsgDlgType DlgType,
                                 TMsgDlgButtons Buttons, bool& Checked, TMsgDlgBtn DefaultButton) {
  TMessageBoxRequest request;
  request.Text = Msg;
  request.DlgType = DlgType;
  request.Buttons = Buttons;
  request.DefaultButton = DefaultButton == mbHelp ? DefaultButtonOf(Buttons) : DefaultButton;
  request.CheckCaption = CheckCaption;
  const TMessageBoxAnswer answer = AskMessageBox(request);
  // Checked is output only: its earlier value does not reach the request.
  Checked = answer.Checked;
  return answer.Result;
}

TModalResult MessageDlgDoNotShowAgain(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                      bool& Checked, TMsgDlgBtn DefaultButton) {
  return MessageDlgWithCheck(Msg, StrDoNotShowAgain, DlgType, Buttons, Checked, DefaultButton);
}
