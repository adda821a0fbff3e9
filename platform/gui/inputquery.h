#pragma once
// The input box: a modal dialog with a prompt, one edit and OK and Cancel.

#include "platform/rtl/types.h"

class TForm;
class TEdit;

// Shows the box with Value in the edit; true on OK, and Value then holds the edit's text.
bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value);
// The edit's text on OK, else ADefault.
AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt, const AnsiString& ADefault);
// The edit of an input box that is showing (tests type into it), or null for another form.
TEdit* InputQueryEdit(TForm* form);
