#pragma once
// Property texts of form elements: the text form of a control's stored properties. The form
// itself decides an element's place, size, name and tab order, so those lines are taken out of a
// text before it is stored.

#include <array>

#include "platform/rtl/types.h"

// The properties that the form decides, upper case.
extern const std::array<const char*, 18> LayoutPropertyNames;
// The properties the form editor's inspector does not show: the layout names without "ALIGN",
// then the settings that the form or the element itself manages.
extern const std::array<const char*, 48> HiddenInspectorPropertyNames;

// Deletes the lines that set a layout property of the element itself (indented by at most two
// characters); properties of sub-objects and texts inside quoted values stay.
void RemoveLayoutProperties(AnsiString& Text);
