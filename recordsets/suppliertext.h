#pragma once
// The supplier text of a catalogue record: entries "name:identifiers;" separated by blanks, parsed
// into names and identifiers, cleaned of named suppliers and duplicate entries, and written back.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

struct TSupplierEntries {
  std::vector<AnsiString> Names;
  std::vector<AnsiString> IDs;
  int32_t Count() const { return static_cast<int32_t>(Names.size()); }
  void Delete(int32_t i);
};

// Parses S. Known (upper-case names, may be empty) first ends an entry that runs into a known name
// without its ";". ParsingMode 1 also ends an entry at the word before a second ":".
TSupplierEntries ParseSupplierText(AnsiString S, const std::vector<AnsiString>& Known, int32_t ParsingMode);
// "name:ids;" for each entry, joined by one blank.
AnsiString SupplierText(const TSupplierEntries& E);

// Cleaning flags: bit 0 removes the suppliers of Remove; bit 1 removes duplicate entries; bit 2
// counts only equal names with equal identifiers as duplicates (and implies bit 1); bit 3 counts
// equal names of two or more characters as duplicates. Otherwise equal identifiers make duplicates.
// Of a duplicate pair the entry named first in First goes, else the later one. True when entries
// were deleted.
bool CleanSupplierEntries(TSupplierEntries& E, int32_t Flags, const std::vector<AnsiString>& Remove,
                          const std::vector<AnsiString>& First);

// Upper-cased, trimmed, non-empty items of a comma-separated list.
std::vector<AnsiString> SupplierNameList(const AnsiString& Text);
