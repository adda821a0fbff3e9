/*
 * Asks before changes are lost and logs the ending. CancelClick leaves a flag that the next
 * CloseQuery uses up, so the user is not asked twice.
 */
#include "printing/ui/discardquestions.h"

#include "core/story.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

bool TDiscardQuestions::CancelClick(TForm* Form, bool Modified, const AnsiString& Caption) {
  if (Modified && MessageDlg("Data has been modified. Really cancel changes?", mtWarning, mbYesNo) != mrYes)
    return false;
  FCancelling = true;
  StoryAdd(Form, Format(GetResString(25083), Caption));
  return true;
}

void TDiscardQuestions::CloseQuery(TForm* Form, bool Modified, bool& CanClose) {
  if (Form->ModalResult() == mrOk) return;
  if (FCancelling) {
    // Cleared at once, so a later close of the same form asks again.
    FCancelling = false;
    return;
  }
  CanClose = !Modified || MessageDlg(GetResString(4389), mtWarning, mbYesNo) == mrYes;
  if (CanClose) StoryAdd(Form, Format(GetResString(25083), AnsiString("Close")));
}
