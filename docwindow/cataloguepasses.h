#pragma once
// The two catalogue passes over every data file of a database's main table: the supplier rows of
// each record tidied (records without a structure dropped), and every record given a new compound
// identifier. Each pass writes the new data files beside the old ones and puts them in place in one
// crash-safe change, so that a failure, a cancel or a killed process never loses a record; the
// engine's address lists and index are read again from the new files.

#include <cstdint>

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TDBManager;

enum class TPassEnd { Done, Cancelled };

// Whether the passes may change the database: not read-only, no change left unfinished, and the
// edit right given (asked for with the password prompt when the user can answer).
bool PassMayChange(TDBManager& DB);

// Aligns "SupplierIDs", "Weight", "CompoundIDs", "Saltdata", "Price" and "isGramm" with the rows of
// "SupplierName" (empty rows appended, surplus rows removed from the end), removes the rows of
// nameless suppliers and of names seen earlier in the record (letter case ignored), gives
// "chemistData" as many rows, rebuilds "Supplier_String" as "A: 1; B: 2;" and writes every record
// whose structure has atoms into new data files of at most 20,000 records; surplus old data files
// go in the same change. Progress hears of each old data file; a cancel leaves every file as it
// was. Raises Exception naming a missing field, a record that cannot be read, or a change that
// could not be made (every data file then as it was).
TPassEnd ConsolidateSupplierRows(TDBManager& DB, const TDisplayRecCancelEvent& Progress);

// Gives the records, in physical order, the identifiers that follow LastID ("C0009": "C0010",
// "C0011", ...) in the text field "compoundID". Each data file is replaced on its own once
// written: after a cancel or a failure the files before the current one hold the new identifiers
// and the others the old ones. Raises Exception for an empty LastID, a missing field, a record
// that cannot be read, or a data file that could not be replaced (that file then as it was).
TPassEnd RenumberCompoundIDs(TDBManager& DB, const AnsiString& LastID,
                             const TDisplayRecCancelEvent& Progress);
