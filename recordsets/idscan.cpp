/*
 * Walks through a text position by position and tries each kind of identifier there, after first
 * taking the molfiles from its start. Structure finds are added as a pair, the key to InChIKeys
 * and the text to Found, and the later removal of repeats relies on the two lists staying in step.
 * CAS numbers without a key would break that step, so they wait in a list of their own and are
 * appended at the end.
 */
#include "recordsets/idscan.h"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/molfiletext.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/cascheck.h"
#include "recordsets/caskeycache.h"

// The place in this table plus 1 is the pattern number stored with a hit, so reordering the rows
// changes what stored numbers mean.
const std::array<TIdPattern, 6> CataloguePatterns = {{
    {"@##.###.###", "Aurora ID:"},
    {"ZERO/######", "Lodrin BB ID:"},
    {"A####/#######", "Lodrin Stock ID:"},
    {"NMR/########", "Lodrin prereg ID:"},
    {"BBL######", "Vitas BB ID:"},
    {"STL######", "Vitas stock ID:"},
}};

const std::array<const char*, 6> IdentifierKindLabels = {
    "InChIkey:", "InChI:", "SMILES:", "CAS DB:", "Molfile:", "CAS search:"};

AnsiString CatalogueLabel(intptr_t Slot) {
  // Clears the found flag before the lookup: 35 is 32 + 3 and gives label 3.
  const intptr_t n = Slot & ~IdentifierFoundFlag;
  return n >= 1 && n <= 6 ? AnsiString(CataloguePatterns[static_cast<size_t>(n - 1)].Label) : AnsiString();
}

AnsiString IdentifierKindLabel(intptr_t Slot) {
  const intptr_t n = Slot & ~IdentifierFoundFlag;
  return n >= 1 && n <= 6 ? AnsiString(IdentifierKindLabels[static_cast<size_t>(n - 1)]) : AnsiString();
}

namespace {

// The numbers index IdentifierKindLabels from 1, so both must keep the same order.
enum TFoundKind : int32_t { fkInChIKey = 1, fkInChI, fkSmiles, fkCasWithKey, fkMolfile, fkCasWithoutKey };

constexpr int MolfileAtomLimit = 2000;
constexpr int SmilesAtomLimit = 999;

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '|' || c == ',';
}

bool PatternCharMatches(char pattern, char c) {
  switch (pattern) {
    case '!':
      return c >= 'A' && c <= 'Z';
    case '@':
      return (c >= 'A' && c <= 'Z') || IsDigit(c);
    case '#':
      return IsDigit(c);
    default:
      return c == pattern;
  }
}

// The molfiles at the start of the text, one after another; true when one was found.
bool ScanMolfiles(const AnsiString& Text, TStrings& InChIKeys, TStrings& Found) {
  bool found = false;
  AnsiString rest = Text;
  while (!rest.empty()) {
    const size_t before = rest.size();
    TSimpleMolecule mol;
    AnsiString consumed = rest;
    const bool read = setMolfile(mol, rest);
    // The reader always consumes text; a reader that did not would loop for ever.
    if (rest.size() >= before) break;
    // The reader shortens rest, so the difference in size is the length of the piece it took.
    consumed.resize(before - rest.size());
    // A piece that gives no molecule is passed over, and the scan goes on with the text after it.
    if (!read || mol.FAtom->NAtoms() == 0) continue;
    const AnsiString key = GetStructureKey(mol, MolfileAtomLimit, false);
    if (key.empty()) continue;
    for (char& c : consumed)
      if (c == '\r' || c == '\n') c = ' ';
    // Line breaks were turned into blanks above, so the found item is a single line.
    InChIKeys.AddObject(key, IntToObj(0));
    Found.AddObject(consumed, IntToObj(fkMolfile));
    found = true;
  }
  return found;
}

void AddStructure(TStrings& InChIKeys, TStrings& Found, const AnsiString& key, const AnsiString& text,
                  int32_t kind) {
  InChIKeys.AddObject(key, IntToObj(0));
  Found.AddObject(text, IntToObj(kind));
}

}  // namespace

void MatchIdPattern(const AnsiString& Text, const AnsiString& Pattern, int32_t Position, TStrings& Hits,
                    int32_t PatternNumber) {
  if (Position < 1) return;
  const size_t start = static_cast<size_t>(Position) - 1;
  if (start + Pattern.size() > Text.size()) return;
  for (size_t k = 0; k < Pattern.size(); ++k)
    if (!PatternCharMatches(Pattern[k], Text[start + k])) return;
  // The neighbours are checked so that part of a longer code is no hit: STL###### does not match
  // inside XSTL123456 or STL1234567.
  if (start > 0 && IsAsciiAlnum(Text[start - 1])) return;
  const size_t after = start + Pattern.size();
  if (after < Text.size() && IsAsciiAlnum(Text[after])) return;
  Hits.AddObject(Text.substr(start, Pattern.size()), IntToObj(PatternNumber));
}

void ScanTextForIdentifiers(const AnsiString& Text, TStrings& CatalogueIDs, TStrings& InChIKeys,
                            TStrings& Found) {
  Found.Clear();
  // Entries the caller already had lie before this index. They are neither compared nor removed,
  // and item k of Found belongs to key firstKey + k.
  const int32_t firstKey = InChIKeys.Count();
  LoadInChILibrary();
  // Catalogue numbers are matched in the upper-cased text and so in either case. The other kinds
  // use the text as it stands, since case matters in SMILES and InChI.
  const AnsiString U = AnsiUpperCase(Text);
  const size_t n = U.size();
  const bool molfile = ScanMolfiles(Text, InChIKeys, Found);
  std::vector<AnsiString> unresolved;
  const std::string_view prefix = StandardInChIPrefix;
  // The patterns as texts once, not once a position.
  static const std::array<AnsiString, 6> patterns = [] {
    std::array<AnsiString, 6> a;
    for (size_t k = 0; k < a.size(); ++k) a[k] = CataloguePatterns[k].Pattern;
    return a;
  }();
  static const AnsiString keyPattern = InChIKeyPattern;
  TStringList keyHits;
  for (size_t i = 0; i < n; ++i) {
    const int32_t p = static_cast<int32_t>(i) + 1;
    for (int32_t k = 0; k < static_cast<int32_t>(patterns.size()); ++k)
      MatchIdPattern(U, patterns[static_cast<size_t>(k)], p, CatalogueIDs, k + 1);
    keyHits.Clear();
    MatchIdPattern(Text, keyPattern, p, keyHits, 0);
    for (int32_t h = 0; h < keyHits.Count(); ++h)
      AddStructure(InChIKeys, Found, keyHits.Strings(h), keyHits.Strings(h), fkInChIKey);
    if (std::string_view(Text).substr(i, prefix.size()) == prefix) {
      // Commas do not end an InChI, unlike a word, because its layers contain them, as in
      // /h3H,2H2,1H3.
      const size_t end = Text.find_first_of(" \t\r\n|", i);
      const AnsiString inchi = Text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      const AnsiString key = InChIKeyFromInChI(inchi);
      if (!key.empty()) AddStructure(InChIKeys, Found, key, inchi, fkInChI);
    }
    // Words start after a separator, or at the very start.
    if (!(i == 0 || IsSeparator(Text[i]))) continue;
    // At position 0 the word starts there unless the text begins with a separator; otherwise it
    // starts after the separator at i. Two separators in a row give an empty word, which the size
    // tests reject.
    const size_t start = i == 0 && !IsSeparator(Text[0]) ? 0 : i + 1;
    size_t end = start;
    while (end < n && !IsSeparator(Text[end])) ++end;
    const AnsiString word = Text.substr(start, end - start);
    // Element symbols such as Cl stand as words in the atom lines of a molfile and would otherwise
    // be reported as SMILES.
    const bool skipped = molfile && word.size() <= 2 && IsSmilesOrganicSymbol(word);
    if (word.size() >= 2 && !skipped && IsSmilesString(word)) {
      AnsiString key;
      SmilesToInChIKey(word, SmilesAtomLimit, key);
      if (!key.empty()) AddStructure(InChIKeys, Found, key, word, fkSmiles);
    }
    // A CAS number: digits and dashes, ended by another character only after at least 7.
    size_t j = start;
    int dashes = 0;
    while (j < n && (IsDigit(Text[j]) || Text[j] == '-')) dashes += Text[j++] == '-';
    // 50-00-0 has 7 characters, so j is start + 7 and another character may follow. A shorter run
    // counts only at the end of the text.
    const bool ended = j == n || j > start + 6;
    const AnsiString cas = Text.substr(start, j - start);
    if (ended && dashes == 2 && cas.size() > 5 && CheckCASNumber(cas)) {
      AnsiString key;
      FindInChIKeyByCAS(cas, key);
      if (!key.empty()) {
        AddStructure(InChIKeys, Found, key, cas, fkCasWithKey);
      } else {
        unresolved.push_back(cas);
      }
    }
  }
  // A key found again goes, with its found text; the first stays.
  std::unordered_set<AnsiString> seen;
  std::vector<bool> repeated;
  for (int32_t k = firstKey; k < InChIKeys.Count(); ++k)
    repeated.push_back(!seen.insert(InChIKeys.Strings(k)).second);
  // Going backwards keeps the lower indexes valid after a deletion. Item 0 is never a repeat, and
  // with no keys the loop does not run.
  for (int32_t k = static_cast<int32_t>(repeated.size()) - 1; k >= 1; --k)
    if (repeated[static_cast<size_t>(k)]) {
      InChIKeys.Delete(firstKey + k);
      Found.Delete(k);
    }
  for (const AnsiString& cas : unresolved) Found.AddObject(cas, IntToObj(fkCasWithoutKey));
}
