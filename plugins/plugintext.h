#pragma once
// The text that a data-type plug-in's GetText hands over: the plug-in allocates it with malloc so
// that it outlives the library; the program copies it after freeing the library and releases it
// with free.

#include "platform/rtl/types.h"

// Copies the text (empty for nullptr) and releases it.
AnsiString TakePluginText(char* Text);
