#pragma once
// Cancel and the window's close command of a print designer: each asks before changes are thrown
// away, and the history log hears how the dialog ended.

#include "platform/gui/forms.h"

class TDiscardQuestions {
 public:
  // Cancel was pressed: false when the user keeps the changes (the dialog stays open).
  bool CancelClick(TForm* Form, bool Modified, const AnsiString& Caption);
  // The window's close query; Cancel that has asked already lets it close at once.
  void CloseQuery(TForm* Form, bool Modified, bool& CanClose);

 private:
  bool FCancelling = false;
};
