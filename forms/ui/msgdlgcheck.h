#pragma once
// Message boxes with a check box below their buttons, for hints the user may switch off: the
// caller keeps the box's state and decides whether to show the hint again.

#include "platform/rtl/msgbox.h"

inline constexpr const char* StrDoNotShowAgain = "Do not display this message in future";

// Shows Msg with a check box captioned CheckCaption (unticked at the start); Checked receives its
// state and the modal result is returned. mbHelp as DefaultButton chooses no default: the usual
// one of the buttons (OK, else Yes, else the first) is taken.
TModalResult MessageDlgWithCheck(const AnsiString& Msg, const AnsiString& CheckCaption, TMsgDlgType DlgType,
                                 TMsgDlgButtons Buttons, bool& Checked, TMsgDlgBtn DefaultButton);
// The same with the caption "Do not display this message in future".
TModalResult MessageDlgDoNotShowAgain(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                      bool& Checked, TMsgDlgBtn DefaultButton);
