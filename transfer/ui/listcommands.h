#pragma once
// The document window's list save: chosen fields of its current record set as a set file, a
// tab-delimited or a comma-delimited text, written in the background with the "Data copy" window
// showing; or, with "&Binary save", the set's record list file (".bls").

#include <cstdint>

#include "platform/rtl/types.h"

class TMDIChild;
class TInt32List;

// The system's list separator. Linux has none: the empty text, so that the callers' own fallback
// applies.
AnsiString ReadListSeparator();
// The delimiter of a comma-delimited list: the system list separator, else "," or, with "," as
// the decimal separator, ";".
AnsiString CommaListDelimiter(char DecimalSeparator);
// Per chosen field the decimals its real values are written with: for a real, real with units or
// calculated field the largest real style of the selected table's columns that show it, else of
// the selected view form's items for it; -1 for other fields and for fields shown in neither.
void ListRealStyles(TMDIChild& Child, const TInt32List& Fields, TInt32List& Styles);

// FN: the target; FilterIndex: 3 set file, 11 tab-delimited, 12 comma-delimited text. Asks the
// fields in "Fields selection"; nothing happens without OK or when the database has no fields.
void SaveList(TMDIChild& Child, const AnsiString& FN, int32_t FilterIndex);

inline constexpr char sListProgressCaption[] = "extraction file for database fields";
