#pragma once
// Calculated fields: a value computed from the field's equation and the other values of the same
// record whenever it is shown, printed, searched, sorted or exported. An equation is either an
// arithmetic expression over field names, structure functions ("MSMOLWEIGHT", "MOLWEIGHTCALC") and
// column statistics (".SUM", ".AVE", ...), or "DLL:<library>[:<function>]", a call into a library
// beside the program. The routines run on any thread at once: each works on its own copy of the
// equation and touches only the record content it is given.

#include <cstdint>

#include "molecule/formula.h"
#include "platform/rtl/types.h"

class TFullDBContent;
class TFullEntryContent;

// Rows of array fields: 0 asks for column statistics, 1..n for row n, -1 (calculated fields) for none.
inline constexpr int32_t NoRow = -1;

// The library function of "DLL:" equations: the record as "@@@name=value" lines (CR LF after each,
// a NUL after all), its length with the NUL, and the caller's parameter (0: a value is wanted;
// 1: the field's button was pressed).
using TCalculateDataFunction = float (*)(const char* Text, int32_t Length, int32_t Param);
inline constexpr char DefaultCalculateFunction[] = "CalculateData";

// Compiles an equation as the user wrote it: upper case, every field name (longest first) replaced
// by "@@##[<0-based position>]" where it is not glued to a letter or digit. Library equations stay
// as written.
void CompileFieldReferences(AnsiString& Equation, const TFullDBContent& Content);

// Replaces each structure function by the mass or weight of the record's structure, or of the
// structure field whose position follows in brackets ("MSMOLWEIGHT[3]", "MSMOLWEIGHT([3])").
void SubstituteStructureFunctions(AnsiString& Equation, TFullEntryContent& Content, int32_t Index);
// Replaces each field reference by its value as "(<number>)"; an undefined value replaces the
// reference and the rest of the equation by "()", so that the evaluation fails.
void SubstituteFieldValues(AnsiString& Equation, TFullEntryContent& Content, int32_t Index);

// The value of a compiled equation for one record, or the undefined real.
float CalculateFieldValue(const AnsiString& Equation, TFullEntryContent& Content, int32_t Index,
                          int32_t Param);

// The gross formula named by "BRUTTOFORMULA[<position or field name>]": the structure field's
// formula (row Index of a structure array), else an empty formula.
void CalculateFormulaField(const AnsiString& Equation, TFullEntryContent& Content, int32_t Index,
                           TFormula& Formula);
