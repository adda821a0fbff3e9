#pragma once
// Windows-1252 text to and from UTF-16 for the drawing calls that take program text.

#include <string>

#include "platform/rtl/types.h"

std::u16string AnsiToUtf16(const AnsiString& text);
AnsiString Utf16ToAnsi(const std::u16string& text);
