#pragma once
// Filling the field AlternativeID of every record of a catalogue database from two parallel lists
// of identifiers (one a line, line i of one for line i of the other; a first line without "." is a
// header and dropped). The first record chooses the direction: the list whose first line begins with
// the same character as its CompoundID is searched (ignoring case) and the other gives the values; an
// identifier the searched list lacks empties AlternativeID. Each data file is rewritten through the
// engine's replacement (a new file renamed over the old one, noted in the intent file first), with
// every other byte of every record kept; the next open rebuilds the cache and index. Failures raise
// EInOutError: "Number of strings are different", "Bad ID numbers in the file" (nothing changed),
// a file that cannot be read, written or replaced (data files before it keep their new content), a
// record that cannot be read (its data file unchanged). The database must not be open in full in
// this program, and its edit right is asked for.

#include "core/progressevent.h"
#include "platform/rtl/types.h"

// Path: the database, with or without extension. Progress: (N, k) after each data-file number
// k = 0 .. N; a cancel stops there.
void AssignAlternativeIDs(const AnsiString& Path, const AnsiString& FirstList, const AnsiString& SecondList,
                          const TDisplayRecCancelEvent& Progress);
