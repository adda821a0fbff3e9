#pragma once
// Property texts of form elements applied to and taken from their controls.

#include "platform/rtl/types.h"

class TControl;

// The text form of the control's stored properties; raises when the control's class has no
// published properties.
AnsiString ControlToPropertyString(TControl* Control);
// Reads a property text into an existing control, which keeps its identity, owner and parent.
// An empty text does nothing; every failure is swallowed, and what was read before it stays.
void PropertyStringToControl(const AnsiString& Text, TControl* Control);
