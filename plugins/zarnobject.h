#pragma once
// How the plug-in host and the subsystems above it get a new application automation object (to
// hand to a plug-in, or to call by name). The shell sits above them, so it registers its
// in-process factory at start-up (the program's and each test's main); the factory gives a variant
// holding an object with a dispatch interface (IDispatch).

#include <functional>

#include "platform/rtl/variant.h"

using TZarnObjectFactoryProc = std::function<Variant()>;

// Installs the factory; replaces any earlier one (an empty one removes it).
void RegisterZarnObjectFactory(TZarnObjectFactoryProc Factory);
// A new application object from the factory; an empty variant when none is registered.
Variant NewZarnObject();
