#pragma once
// The query form's stored options: one section a page under the program's settings key.

#include <functional>

#include "platform/rtl/types.h"

class TRegistry;

// Opens (creating it) the section under "Software\Norvane\Vomar" and hands it to Write; a settings
// failure is ignored, the options stay as they are shown.
void WriteQueryOptions(const AnsiString& Section, const std::function<void(TRegistry&)>& Write);
