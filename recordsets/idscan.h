#pragma once
// Identifiers recognised in free text (the clipboard): embedded molfiles, InChIKeys, standard InChI
// strings, SMILES words, CAS numbers and supplier catalogue numbers, each structure identifier
// with its InChIKey.

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

class TStrings;

struct TIdPattern {
  const char* Pattern;  // '!' an upper-case letter, '@' one or a digit, '#' a digit; others as written
  const char* Label;
};

// Catalogue patterns 1 to 6 with their labels.
extern const std::array<TIdPattern, 6> CataloguePatterns;
// Labels of the kinds of found items 1 to 6: InChIKey, InChI, SMILES, CAS number with key, molfile,
// CAS number without key.
extern const std::array<const char*, 6> IdentifierKindLabels;
// Set in an entry's object by a window whose database holds the identifier; the kind stays in
// the lower bits.
inline constexpr intptr_t IdentifierFoundFlag = 32;
// The label of the catalogue kind or identifier kind in an entry's object (found flag ignored);
// empty for a number outside the table.
AnsiString CatalogueLabel(intptr_t Slot);
AnsiString IdentifierKindLabel(intptr_t Slot);
inline constexpr const char* InChIKeyPattern = "!!!!!!!!!!!!!!-!!!!!!!!!!-!";
inline constexpr const char* StandardInChIPrefix = "InChI=1S/";

// When Pattern matches Text at Position (1-based), with no ASCII letter or digit right before or
// right after the match, adds the matched text to Hits with PatternNumber as its object.
void MatchIdPattern(const AnsiString& Text, const AnsiString& Pattern, int32_t Position, TStrings& Hits,
                    int32_t PatternNumber);

// Found is emptied; CatalogueIDs (object: pattern number) and InChIKeys (object 0) are added to.
// Found's objects are the kinds; until the CAS numbers without key at its end, the k-th item added
// to InChIKeys is the key of Found's item k. A key found again is kept once, at its first place.
void ScanTextForIdentifiers(const AnsiString& Text, TStrings& CatalogueIDs, TStrings& InChIKeys,
                            TStrings& Found);
