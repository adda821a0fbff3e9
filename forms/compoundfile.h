#pragma once
// The type name of an embedded object, read from its compound file (the "\1CompObj" stream that
// names the application the object belongs to). The bytes come from outside: every sector
// number, chain and length is checked, and a file that is not sound gives no name.

#include <string>

#include "platform/rtl/types.h"

// The object's user type ("Microsoft Word 97-2003 Document", ...), falling back to its program
// identifier; empty when the bytes are no sound compound file or name no type.
AnsiString CompoundFileObjectType(const std::string& bytes);
