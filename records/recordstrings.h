#pragma once
// String numbers of the record values.

inline constexpr int sAtomsMark = 4300;           // "    ##atoms:", the title of a value's atom list
inline constexpr int sUnitsLine = 4301;           // "Units: ", the line naming the units of a Real+units text
inline constexpr int sGraphicEmpty = 4302;        // "The graphic is empty!"
inline constexpr int sArraySizesDisagree = 4303;  // the lists given for one value differ in length
inline constexpr int sFieldReference = 64904;     // "@@##[", the start of a compiled field reference
inline constexpr int sBruttoFormula = 64905;      // "BRUTTOFORMULA", the keyword of formula fields
