#pragma once
// The items delimiter: the text put between the cells of a text array when it becomes one text
// (a common option of the program, empty by default; the shell loads and saves it). Worker threads
// read it while imports and copies run.

#include "platform/rtl/types.h"

AnsiString FieldDelimiter();
void SetFieldDelimiter(const AnsiString& Value);
