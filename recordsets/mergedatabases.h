#pragma once
// Joining databases without opening them in windows. Paths may carry the definition-file extension
// or not. Each source's records need its export right; a database written into needs its edit right
// and must not be open in full in this program. Failures raise EInOutError naming the file, unless
// said otherwise.

#include "core/progressevent.h"
#include "platform/rtl/types.h"

// Whether raw records of one database may be stored in the other: the same number of fields and, at
// every position, the same field type, atom-assignment, range and protection flags and array size,
// both in the main table. Names do not count.
bool SameDatabaseStructure(const AnsiString& Target, const AnsiString& Source);

// Appends the records of Source's data files byte for byte to Target, 20,000 records a data file
// (a target without data files gets ".000" first), and refuses databases of different structure.
// Whole records only: a source record cut short ends its file. Each data file extended is noted in
// the target's intent file first, so that a killed process leaves every record appended before it
// whole and the next open cuts a partial one; the target's cache and index are deleted, and the next
// open rebuilds them. Progress: (NS - 1, files done) after each source data file; a cancel stops there.
void AppendDatabaseParts(const AnsiString& Target, const AnsiString& Source,
                         const TDisplayRecCancelEvent& Progress);

// Builds "<Folder>/CommonDatabase.zov" from every other database in Folder (not its subfolders, by
// name in order): the first database's fields, then "FileName" (the source's name), then each later
// field name not yet there; a name met with another field type becomes a text line. Records are
// converted field by field. Replaces an earlier result (its data files are deleted first). The path
// of the result, or "" when cancelled (the result keeps the records copied). EInOutError "No one
// *.zov file was found" when there is no database, nothing changed.
AnsiString MergeFolderDatabases(const AnsiString& Folder, const TDisplayRecCancelEvent& Progress);

// Appends to Target every database under Folder (subfolders too) whose file name contains NameText
// (any letter case; "" every one) and whose structure equals Target's, Target itself left out; a
// missing Target gets the first one's definition. Rename non-zero renames each merged definition file
// to "+<name>" beside it, never over an existing file. The message for the user: success, "Cancelled
// by user", or the refused databases each after a line break, with every failure named.
AnsiString MergeMatchingDatabases(const AnsiString& Target, const AnsiString& Folder,
                                  const AnsiString& NameText, const TDisplayRecCancelEvent& Progress,
                                  int32_t Rename);
