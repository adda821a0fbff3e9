#pragma once
// Where the structure display options are stored: the settings key Software\Norvane\ followed by
// the running program's file name without its extension, section "StrDisplay", every value as text.
// The options dialog's OK writes them; TStructureWindow::readRegistryOptions reads them.

#include "molecule/simplemolecule.h"
#include "platform/rtl/types.h"

inline constexpr const char* StrDisplaySection = "StrDisplay";

AnsiString StructureDisplayKey();

// The stored indexes of the hydrogen and stereo displays ("Show", "Hide", "Hetero"; "Color",
// "Symbol", "None"), and back; an index out of range gives false.
int32_t HydrogenShowIndex(TOption1Flags Value);
bool HydrogenShowFromIndex(int32_t Index, TOption1Flags& Value);
int32_t StereoDisplayIndex(TOption3Flags Value);
bool StereoDisplayFromIndex(int32_t Index, TOption3Flags& Value);
