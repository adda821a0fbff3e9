#pragma once
// The program's application automation object for code inside the program and for plug-in
// libraries it loaded: every call gives a new object.

#include "platform/rtl/variant.h"

// Inside the program: a new object from the registered factory. Inside a plug-in library: the
// host program's object through its export getZarnObject. Raises EOleSysError ("Class not
// registered") when neither can give one.
void GetAppObject(Variant& Result);
