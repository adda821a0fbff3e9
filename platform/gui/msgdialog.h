#pragma once
// The message-box service's face: message dialogs built as forms, with the captions and
// buttons of Windows message boxes.

#include "platform/gui/forms.h"
#include "platform/rtl/msgbox.h"

class TCheckBox;

// A message dialog for the request, not yet shown; the caller frees it. A request with a check box
// caption gets the box below the buttons, and the dialog grows to hold it.
TForm* CreateMessageDialog(const TMessageBoxRequest& request);

// Makes the service show its message boxes as such dialogs.
void InstallGuiMessageBoxes();

// Whether a form is a message dialog (the test harness answers those); its text when it is.
bool IsMessageDialog(const TForm* form);
AnsiString MessageDialogText(const TForm* form);
// The check box of a message dialog; nil for a dialog without one or another form.
TCheckBox* MessageDialogCheckBox(const TForm* form);
