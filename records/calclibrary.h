#pragma once
// Library equations of calculated fields, "DLL:<library>[:<function>]": the function of a library
// beside the program computes the value from the record's texts. Only a bare library name is
// accepted, looked up in the program folder, so that an equation stored in a database reaches no
// code other than what the user installed beside the program. Loaded libraries stay loaded until
// the program ends.

#include <cstdint>
#include <string_view>

#include "platform/rtl/types.h"

class TFullEntryContent;

// The equation begins with "DLL:" (in any letter case).
bool IsLibraryEquation(std::string_view Equation);

// Calls the library function of a library equation with the record's texts and Param; the
// undefined real when the name is not a bare library name, or the library or function is missing.
// A library that failed to load is tried again on the next call.
float CalculateLibraryValue(std::string_view Equation, TFullEntryContent& Content, int32_t Param);

// The file in the program folder that a library named by data stands for: the name compared
// without regard to case, ".dll" (or no extension) standing for ".so". "" for a name with a folder
// or "..", or when there is no such file.
AnsiString ProgramFolderLibrary(const AnsiString& Name);
