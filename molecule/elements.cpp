/*
 * Turns texts from the string table into an element table and an isotope table, and answers
 * lookups by element code or symbol from them. Loading makes three passes: element texts, then
 * isotope texts, whose number follows from the elements' isotope counts, then an index from symbol
 * to code. Lookups that read the tables reach them through Loaded(), which triggers the loading.
 * The class tests such as IsMetall use fixed bit sets and work without the tables. An index
 * outside 1..255 gives zero, false or an empty string.
 */
#include "molecule/elements.h"

#include <atomic>
#include <bitset>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/rtl/strtable.h"

namespace {

constexpr int ElementTextBase = 1000;
constexpr int IsotopeTextBase = 1300;

struct Tables {
  TAtomProperties Elements{};
  TIsotopeProperties Isotopes{};
  int FirstIsotope[MaxElementCode + 1]{};     // record of each element's first isotope (0: none)
  std::unordered_map<AnsiString, int> Codes;  // upper-cased symbol -> first code
};

// The tables are constructed on the first call, so code that runs during static initialisation
// elsewhere still finds constructed tables.
Tables& TheTables() {
  static Tables tables;
  return tables;
}

std::once_flag loadOnce;
// Set once the tables are loaded: lookups in hot loops then skip the once-call.
std::atomic<bool> loaded{false};

// The value of key `key` in `text`: from the key to the first ';', after the first ':'.
bool KeyValue(const AnsiString& text, const char* key, AnsiString& value) {
  // The key is matched as a plain substring and its first occurrence counts. With key Amas,
  // "Asym:'H'; Amas: 1.00794" yields " 1.00794", blank included, which is why NumberOf trims. A
  // key without a colon is still found, with an empty value.
  size_t at = text.find(key);
  if (at == AnsiString::npos) return false;
  AnsiString rest = text.substr(at);
  rest = rest.substr(0, rest.find(';'));
  size_t colon = rest.find(':');
  value = colon == AnsiString::npos ? AnsiString() : rest.substr(colon + 1);
  return true;
}

AnsiString Trimmed(const AnsiString& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == AnsiString::npos) return AnsiString();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

template <typename T>
T NumberOf(const AnsiString& text, const char* key) {
  AnsiString value;
  if (!KeyValue(text, key, value)) return T{};
  value = Trimmed(value);
  const char* first = value.data();
  const char* last = first + value.size();
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (first != last && *first == '+') ++first;
  T result{};
  auto [end, ec] = std::from_chars(first, last, result);
  // The whole value must be one number: "12x", an out-of-range value, or "1.5" read as int all
  // give zero.
  if (ec != std::errc() || end != last || first == last) return T{};
  return result;
}

AnsiString SymbolOf(const AnsiString& text) {
  AnsiString value;
  if (!KeyValue(text, "Asym", value)) return AnsiString();
  // The symbol is the text between the first two apostrophes of the value. Without an opening one
  // it is empty; without a closing one it runs to the end of the value.
  size_t open = value.find('\'');
  if (open == AnsiString::npos) return AnsiString();
  value = value.substr(open + 1);
  return value.substr(0, value.find('\''));
}

AnsiString UpperAscii(AnsiString s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void Load() {
  Tables& t = TheTables();
  for (int code = 1; code <= MaxElementCode; ++code) {
    AnsiString text = GetResString(ElementTextBase + code);
    if (!text.empty()) t.Elements[code] = ParseAtomPropertyText(text);
  }
  // Isotope records lie in the order of the element codes, so a running total locates them. If
  // codes 1 and 2 have two isotopes each, their first records are 1 and 3. This pass needs the Niz
  // of all elements, so it follows the element pass.
  int total = 0;
  for (int code = 1; code <= MaxElementCode; ++code) {
    if (t.Elements[code].Niz > 0 && total + 1 <= MaxIsotopeRecords) t.FirstIsotope[code] = total + 1;
    total += t.Elements[code].Niz;
  }
  for (int i = 1; i <= total && i <= MaxIsotopeRecords; ++i) {
    AnsiString text = GetResString(IsotopeTextBase + i);
    if (!text.empty()) t.Isotopes[i] = ParseIsotopePropertyText(text);
  }
  for (int code = 1; code <= MaxElementCode; ++code) {
    AnsiString symbol = t.Elements[code].Asym.Str();
    // emplace leaves an existing key alone, so when codes share a symbol the lowest one answers
    // PositionOfAtom.
    if (!symbol.empty()) t.Codes.emplace(UpperAscii(symbol), code);  // keeps the first code
  }
}

const Tables& Loaded() {
  LoadAtomProperties();
  return TheTables();
}

bool InRange(int index) {
  return index >= 1 && index <= MaxElementCode;
}

// The isotope records of element `index` (within the table's bounds).
template <typename F>
const TIsotopeProperty* FirstIsotopeWhere(const Tables& t, int index, F&& pred) {
  // The caller must have checked index. The second bound in the loop stops an element whose
  // isotopes would run past record 300. The returned pointer refers to the static table and stays
  // valid after the call.
  int first = t.FirstIsotope[index];
  if (first == 0) return nullptr;
  for (int i = first; i < first + t.Elements[index].Niz && i <= MaxIsotopeRecords; ++i)
    if (pred(t.Isotopes[i])) return &t.Isotopes[i];
  return nullptr;
}

using ElementSet = std::bitset<MaxElementCode + 1>;

// Both ends of a range belong to it, so {9, 9} sets a single code.
ElementSet MakeSet(std::initializer_list<std::pair<int, int>> ranges) {
  ElementSet s;
  for (auto [from, to] : ranges)
    for (int c = from; c <= to; ++c) s.set(c);
  return s;
}

const ElementSet kMetals = MakeSet({{3, 4}, {11, 13}, {19, 31}, {37, 50}, {55, 83}, {87, 103}});
const ElementSet kLightMetals = MakeSet({{3, 4}, {11, 13}, {19, 31}, {37, 38}});
// Code 84 and codes 104..116 are here but not in kMetals, so IsHeavyMetall does not imply
// IsMetall.
const ElementSet kHeavyMetals = MakeSet({{39, 50}, {55, 84}, {87, 116}});
const ElementSet kAlkaline = MakeSet({{3, 4}, {11, 12}, {19, 20}, {37, 38}, {55, 56}, {87, 88}});
const ElementSet kHalogens = MakeSet({{9, 9}, {17, 17}, {35, 35}, {53, 53}, {85, 85}});
const ElementSet kHetero = MakeSet({{7, 8}, {15, 16}, {33, 34}, {51, 52}, {84, 84}});

bool Member(const ElementSet& set, int index) {
  // The range check must come first, because bitset::test throws for a position beyond the set.
  return InRange(index) && set.test(index);
}

}  // namespace

void LoadAtomProperties() {
  // The acquire load pairs with the release store below: a thread that reads true also sees the
  // filled tables.
  if (loaded.load(std::memory_order_acquire)) return;
  std::call_once(loadOnce, [] {
    Load();
    // Set only after Load has returned. If Load throws, the flag stays false and call_once lets a
    // later call try again.
    loaded.store(true, std::memory_order_release);
  });
}

// Works on the text alone. A table lookup from here would re-enter the call_once that is running
// Load and could deadlock. The byte fields expect values in 0..255, since the casts keep only the
// low eight bits.
TAtomProperty ParseAtomPropertyText(const AnsiString& text) {
  TAtomProperty p{};
  p.Asym.Assign(SymbolOf(text));
  p.Amas = NumberOf<double>(text, "Amas");
  p.Aval = static_cast<uint8_t>(NumberOf<int>(text, "Aval"));
  p.Mval = static_cast<uint8_t>(NumberOf<int>(text, "Mval"));
  p.Niz = static_cast<uint8_t>(NumberOf<int>(text, "Niz"));
  return p;
}

TIsotopeProperty ParseIsotopePropertyText(const AnsiString& text) {
  TIsotopeProperty p{};
  p.IMas = NumberOf<double>(text, "Mass");
  p.Abundance = NumberOf<double>(text, "Abun");
  p.Spin = static_cast<uint8_t>(NumberOf<int>(text, "Spin"));
  p.Sensitivity = NumberOf<double>(text, "RSens");
  p.Frequency = NumberOf<double>(text, "NMRf");
  return p;
}

double TAtomTableLookups::MassOfAtom(int index) {
  return InRange(index) ? Loaded().Elements[index].Amas : 0;
}

AnsiString TAtomTableLookups::SymbolOfAtom(int index) {
  return InRange(index) ? Loaded().Elements[index].Asym.Str() : AnsiString();
}

uint8_t TAtomTableLookups::ValencyOfAtom(int index) {
  return InRange(index) ? Loaded().Elements[index].Aval : 0;
}

uint8_t TAtomTableLookups::MaxValencyOfAtom(int index) {
  return InRange(index) ? Loaded().Elements[index].Mval : 0;
}

double TAtomTableLookups::MainIsotopeMass(int index) {
  if (!InRange(index)) return 0;
  const Tables& t = Loaded();
  // The predicate accepts every record, so the main isotope is simply the one listed first for the
  // element. An element without isotope records falls back to its average mass.
  const TIsotopeProperty* first = FirstIsotopeWhere(t, index, [](const TIsotopeProperty&) { return true; });
  return first ? first->IMas : t.Elements[index].Amas;
}

double TAtomTableLookups::IsotopeMass(int index, int difference) {
  if (!InRange(index)) return 0;
  const Tables& t = Loaded();
  // difference counts whole mass units from the average mass, and -128 stands for no difference.
  // With an average of 12.011 and a difference of 1, m is 13.011, and a record of 13.00335 matches
  // because it lies within 0.5. Without a match m itself is the answer.
  double m = t.Elements[index].Amas + (difference == -128 ? 0 : difference);
  const TIsotopeProperty* iso =
      FirstIsotopeWhere(t, index, [m](const TIsotopeProperty& p) { return std::fabs(m - p.IMas) < 0.5; });
  return iso ? iso->IMas : m;
}

double TAtomTableLookups::IsotopeDistribution(int index, int difference) {
  if (!InRange(index)) return 0;
  const Tables& t = Loaded();
  double m = t.Elements[index].Amas + difference;
  const TIsotopeProperty* iso =
      FirstIsotopeWhere(t, index, [m](const TIsotopeProperty& p) { return std::fabs(m - p.IMas) < 0.5; });
  // The record is matched by mass as in IsotopeMass, but an isotope that is not listed has
  // abundance 0.
  return iso ? iso->Abundance : 0;
}

int TAtomTableLookups::PositionOfAtom(const AnsiString& symbol) {
  if (symbol.empty()) return 0;
  const Tables& t = Loaded();
  // The index holds upper-cased keys, so "Cl", "CL" and "cl" find the same code. Blanks are not
  // trimmed, and an unknown symbol gives 0.
  auto found = t.Codes.find(UpperAscii(symbol));
  return found == t.Codes.end() ? 0 : found->second;
}

TAtomProperties TAtomTableLookups::AtomProperties() {
  // The whole table is returned by value, 255 records of 24 bytes, so changes by the caller do not
  // reach the shared one.
  return Loaded().Elements;
}

TIsotopeProperties TAtomTableLookups::IsotopeProperties() {
  return Loaded().Isotopes;
}

bool TAtomTableLookups::IsMetall(int index) {
  return Member(kMetals, index);
}
bool TAtomTableLookups::IsLightMetall(int index) {
  return Member(kLightMetals, index);
}
bool TAtomTableLookups::IsHeavyMetall(int index) {
  return Member(kHeavyMetals, index);
}
bool TAtomTableLookups::IsAlkalineOrEarthMetall(int index) {
  return Member(kAlkaline, index);
}
bool TAtomTableLookups::IsHalogen(int index) {
  return Member(kHalogens, index);
}
bool TAtomTableLookups::IsHetero(int index) {
  return Member(kHetero, index);
}

void TAtomTableLookups::RecalculateNA(TSingleAtom& SA) {
  // Apply this once per atom, because converted codes are not recognised as such: 104 becomes 135,
  // and a second pass would turn 135 into 213. Other examples are 105 to 175, 111 to 211, 115 to
  // 141 and 121 to 137. Code 0 and codes from 122 up become 213.
  int na = SA.NA;
  if (na >= 1 && na <= 103) return;
  if (na == 104)
    na = 135;
  else if (na >= 105 && na <= 110)
    na += 70;
  else if (na >= 111 && na <= 114)
    na += 100;
  else if (na >= 115 && na <= 120)
    na += 26;
  else if (na == 121)
    na = 137;
  else
    na = 213;
  SA.NA = static_cast<uint8_t>(na);
}
