// Keys compared by field type and complete field values compared by type, with the structure
// identity of two enantiomers through the InChI library.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/undef.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/molfiletext.h"
#include "molecule/elements.h"
#include "records/singleentry.h"
#include "recordsets/sort/sortarray.h"

namespace {

// Copies at most 12 bytes, without a closing zero, and leaves the rest of the key zero. "AB" thus
// becomes 41 42 00 and so on, which sorts before "ABC", while a text of 12 characters fills the
// key completely.
TSortData TextKey(const char* text) {
  TSortData key{0, 0, 0};
  std::memcpy(key.data(), text, std::min<size_t>(std::strlen(text), 12));
  return key;
}

// The float's bits go unchanged into the first word; a conversion to int32_t would turn -2.5 into
// -2.
TSortData RealKey(float value) {
  return {std::bit_cast<int32_t>(value), 0, 0};
}

// A date needs 8 bytes, so it spans the first two words and leaves the third zero.
TSortData DateKey(double value) {
  TSortData key{0, 0, 0};
  std::memcpy(key.data(), &value, 8);
  return key;
}

// Up to four elements by symbol with their counts.
TSortData FormulaKey(std::initializer_list<std::pair<const char*, uint16_t>> elements) {
  // Bytes 0 to 3 take the elements' table positions, bytes 4 to 11 their 16-bit counts. C2H6 puts
  // C in byte 0 and H in byte 1, then 2 at bytes 4-5 and 6 at bytes 6-7. A fifth element would
  // overwrite the first count and run past the array.
  uint8_t bytes[12] = {};
  int k = 0;
  for (const auto& [symbol, count] : elements) {
    bytes[k] = static_cast<uint8_t>(TAtomTableLookups::PositionOfAtom(symbol));
    std::memcpy(bytes + 4 + 2 * k, &count, 2);
    ++k;
  }
  TSortData key;
  std::memcpy(key.data(), bytes, 12);
  return key;
}

// Stands for a missing value of numeric type. It has to sort before even INT32_MIN, so the order
// of undefined values is a rule of its own and doesn't follow from comparing the words as numbers.
constexpr TSortData UndefKey = {UndefInteger, UndefInteger, UndefInteger};

TEST(CompareFieldValues, KeysByFieldType) {
  // Some rows fix choices that are easy to break. "\xE9" (233) follows "z" (122) because bytes
  // count as unsigned; as signed char it would be -23 and come first. Structure keys {5, 1, 0} and
  // {5, 2, 0} are equal because the second word is ignored. C9 precedes Cl1 because the symbol is
  // compared before the count.
  struct {
    const char* name;
    TSortData a, b;
    int32_t type;
    int expected;
  } cases[] = {
      {"textABCbeforeABD", TextKey("ABC"), TextKey("ABD"), ftv::ANSIString, -1},
      {"textPrefixFirst", TextKey("AB"), TextKey("ABC"), ftv::Text, -1},
      {"textUnsignedBytes", TextKey("\xE9"), TextKey("z"), ftv::ANSIString, 1},
      {"textEqual12", TextKey("ABCDEFGHIJKL"), TextKey("ABCDEFGHIJKL"), ftv::ANSIString, 0},
      {"realBothUndefined", UndefKey, UndefKey, ftv::Real, 0},
      {"realUndefinedFirst", UndefKey, RealKey(-1e30f), ftv::Real, -1},
      {"realDefinedAfterUndefined", RealKey(0), UndefKey, ftv::RealUnits, 1},
      {"realNumeric", RealKey(-2.5f), RealKey(1.0f), ftv::Real, -1},
      {"integerSigned", {-3, 0, 0}, {2, 0, 0}, ftv::Integer, -1},
      {"integerUndefinedFirst", UndefKey, {INT32_MIN, 0, 0}, ftv::Integer, -1},
      {"structureWordOnly", {5, 1, 0}, {5, 2, 0}, ftv::Structure, 0},
      {"dateUndefinedFirst", DateKey(UndefReal), DateKey(-100000), ftv::Date, -1},
      {"dateEarlier", DateKey(40000), DateKey(40001.5), ftv::Date, -1},
      {"formulaCBeforeCl", FormulaKey({{"C", 9}}), FormulaKey({{"Cl", 1}}), ftv::BruttoFormula, -1},
      {"formulaClBeforeH", FormulaKey({{"Cl", 1}}), FormulaKey({{"H", 1}}), ftv::BruttoFormula, -1},
      {"formulaCountsAfterSymbol", FormulaKey({{"C", 2}, {"H", 6}}), FormulaKey({{"C", 2}, {"H", 4}}),
       ftv::BruttoFormula, 1},
      {"formulaShorterFirst", FormulaKey({{"C", 2}}), FormulaKey({{"C", 2}, {"H", 4}}), ftv::BruttoFormula,
       -1},
      {"formulaEmptyFirst", FormulaKey({}), FormulaKey({{"C", 1}}), ftv::BruttoFormula, -1},
      {"formulaEqual", FormulaKey({{"C", 2}, {"O", 1}}), FormulaKey({{"C", 2}, {"O", 1}}), ftv::BruttoFormula,
       0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareFieldValues(c.a, c.b, c.type), c.expected) << c.name;
    // Swapping the keys must flip the sign exactly, since a sort needs a consistent order; equal
    // keys stay at 0.
    EXPECT_EQ(CompareFieldValues(c.b, c.a, c.type), -c.expected) << c.name << " reversed";
  }
}

// Sorting random formula, real and text keys by CompareFieldValues gives the order of the values
// they were made from: formulas by symbol text and counts, reals as numbers, texts as bytes.
TEST(CompareFieldValues, OrdersRandomKeysAsTheirValues) {
  // The fixed seed gives the same keys on every run, so a failure can be repeated.
  std::mt19937 rng(77);
  std::vector<float> reals;
  // Gives -125 to 125 in steps of 1/8, which a float holds exactly, so the values can be compared
  // for equality after sorting.
  for (int k = 0; k < 300; ++k)
    reals.push_back(static_cast<float>(static_cast<int>(rng() % 2001) - 1000) / 8);
  std::vector<TSortData> keys;
  for (float r : reals) keys.push_back(RealKey(r));
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return CompareFieldValues(a, b, ftv::Real) < 0; });
  std::sort(reals.begin(), reals.end());
  for (size_t k = 0; k < reals.size(); ++k) EXPECT_EQ(std::bit_cast<float>(keys[k][0]), reals[k]);

  const char* symbols[] = {"C", "Cl", "H", "N", "Na", "O", "S", "Br"};
  std::vector<std::vector<std::pair<std::string, uint16_t>>> formulas;
  for (int k = 0; k < 300; ++k) {
    std::vector<std::pair<std::string, uint16_t>> f;
    // Draws 0 to 4 elements, as many as a key can hold, with counts of 1 to 12. A symbol may
    // repeat and the symbols stand in random order, so the comparison can't rely on a normalized
    // formula.
    for (int e = static_cast<int>(rng() % 5); e > 0; --e) f.emplace_back(symbols[rng() % 8], 1 + rng() % 12);
    formulas.push_back(f);
  }
  // Uses the byte layout of FormulaKey. Slots without an element stay zero, so a formula that ends
  // early sorts before its longer continuation, just as a shorter vector does.
  auto keyOf = [](const std::vector<std::pair<std::string, uint16_t>>& f) {
    uint8_t bytes[12] = {};
    for (size_t k = 0; k < f.size(); ++k) {
      bytes[k] = static_cast<uint8_t>(TAtomTableLookups::PositionOfAtom(f[k].first));
      std::memcpy(bytes + 4 + 2 * k, &f[k].second, 2);
    }
    TSortData key;
    std::memcpy(key.data(), bytes, 12);
    return key;
  };
  // Indices are sorted in place of the formulas, so that the two orders can be compared directly.
  std::vector<size_t> byKey(formulas.size()), byValue(formulas.size());
  for (size_t k = 0; k < formulas.size(); ++k) byKey[k] = byValue[k] = k;
  // Both sorts must be stable: about one formula in five is empty, and equal formulas would
  // otherwise end up in different places in the two orders.
  std::stable_sort(byKey.begin(), byKey.end(), [&](size_t a, size_t b) {
    return CompareFieldValues(keyOf(formulas[a]), keyOf(formulas[b]), ftv::BruttoFormula) < 0;
  });
  // The vectors compare symbol, count, next symbol, next count. C1O1 therefore precedes C2H1: the
  // counts 1 and 2 decide before O and H are reached. The key comparison has to interleave them in
  // the same way.
  std::stable_sort(byValue.begin(), byValue.end(),
                   [&](size_t a, size_t b) { return formulas[a] < formulas[b]; });
  EXPECT_EQ(byKey, byValue);
}

std::unique_ptr<TSingleEntry> Entry(int32_t type, bool range = false) {
  return std::make_unique<TSingleEntry>(nullptr, type, 0, range, false, nullptr);
}

// A single value leaves the upper bound undefined; with range set, either bound may be undefined.
std::unique_ptr<TSingleEntry> RealEntry(float low, float high = UndefReal, bool range = false) {
  auto e = Entry(ftv::Real, range);
  e->FR = {low, high};
  return e;
}

// An empty string stands for a missing bound here, as UndefReal does for reals.
std::unique_ptr<TSingleEntry> TextLine(const char* low, const char* high = "", bool range = false) {
  auto e = Entry(ftv::ANSIString, range);
  e->FS = {low, high};
  return e;
}

// A null text leaves the entry without a text object, which is a different case from an empty
// text.
std::unique_ptr<TSingleEntry> LongText(const char* text) {
  auto e = Entry(ftv::Text);
  if (text != nullptr) e->FText = std::make_unique<AnsiString>(text);
  return e;
}

std::unique_ptr<TSingleEntry> DateEntry(double d) {
  auto e = Entry(ftv::Date);
  e->FD = d;
  return e;
}

std::unique_ptr<TSingleEntry> IntegerEntry(int32_t low, int32_t high = UndefInteger, bool range = false) {
  auto e = Entry(ftv::Integer, range);
  e->FL = {low, high};
  return e;
}

// Starts from a cleared formula and adds the elements in the order given, without sorting them or
// merging repeats.
std::unique_ptr<TSingleEntry> Formula(std::initializer_list<std::pair<const char*, uint16_t>> elements) {
  auto e = Entry(ftv::BruttoFormula);
  if (!e->FFormula) e->FFormula = std::make_unique<TFormula>();
  *e->FFormula = TFormula{};
  for (const auto& [symbol, count] : elements) {
    e->FFormula->EList[e->FFormula->ND] = static_cast<uint8_t>(TAtomTableLookups::PositionOfAtom(symbol));
    e->FFormula->ENumber[e->FFormula->ND] = count;
    ++e->FFormula->ND;
  }
  return e;
}

TEST(CompareEntries, ValuesByType) {
  struct TCase {
    const char* name;
    std::unique_ptr<TSingleEntry> a, b;
    // Besides -1, 0 and 1 there is -2, for entries that can't be compared, such as a real against
    // an integer.
    int expected;
    int32_t caseSensitive = 0;
    bool byLength = false;
  };
  // A range counts as its midpoint: 10 to 20 equals 15. Text lines do this byte by byte: "AC" to
  // "CE" gives B between A and C and D between C and E, so "BD", and the X of "CEX" is kept as it
  // is. If the lower bound is missing, the upper one is the value. Undefined numbers and dates
  // come first, but a missing long text comes last.
  TCase cases[] = {
      {"differentTypes", RealEntry(1), IntegerEntry(1), -2},
      {"realRangeMidpoint", RealEntry(10, 20, true), RealEntry(15), 0},
      {"realRangeLowerUndefinedIsUpper", RealEntry(UndefReal, 15, true), RealEntry(15), 0},
      {"realUndefinedFirst", RealEntry(UndefReal), RealEntry(-5), -1},
      {"integerRangeMidpoint", IntegerEntry(10, 20, true), IntegerEntry(15), 0},
      {"integerUndefinedFirst", IntegerEntry(UndefInteger), IntegerEntry(-2147483647 + 1), -1},
      {"textLineRangeMidpoint", TextLine("AC", "CE", true), TextLine("BD"), 0},
      {"textLineRangeKeepsLongerTail", TextLine("AC", "CEX", true), TextLine("BDX"), 0},
      {"textLineEmptyLowerIsUpper", TextLine("", "CE", true), TextLine("CE"), 0},
      {"textLineIgnoresCase", TextLine("abc"), TextLine("ABC"), 0},
      {"textLineWithCase", TextLine("abc"), TextLine("ABC"), 1, 1},
      {"textLinePrefixFirst", TextLine("AB"), TextLine("ABC"), -1},
      {"textLineByLength", TextLine("zz"), TextLine("aaa"), -1, 0, true},
      {"longTextPresentFirst", LongText("x"), LongText(nullptr), -1},
      {"longTextMissingLast", LongText(nullptr), LongText("x"), 1},
      {"longTextBothMissing", LongText(nullptr), LongText(nullptr), 0},
      {"longTextBytes", LongText("abc"), LongText("ABD"), -1},
      {"dateEarlier", DateEntry(40000), DateEntry(40001), -1},
      {"dateUndefinedFirst", DateEntry(UndefReal), DateEntry(1), -1},
      {"formulaCBeforeCl", Formula({{"C", 5}}), Formula({{"Cl", 1}}), -1},
      {"formulaElementCountDecides", Formula({{"C", 2}, {"H", 6}}), Formula({{"C", 2}}), 1},
      {"formulaEmptyFirst", Formula({}), Formula({{"H", 2}}), -1},
  };
  // Taken by reference, because the entries are held by unique_ptr and a case can't be copied.
  for (auto& c : cases)
    EXPECT_EQ(CompareEntries(c.a.get(), c.b.get(), c.caseSensitive, -1, 0, false, c.byLength), c.expected)
        << c.name;

  // The second entry keeps its initial value, which has to be false for the expected result of 1.
  auto yes = Entry(ftv::Boolean), no = Entry(ftv::Boolean);
  yes->FB = true;
  EXPECT_EQ(CompareEntries(yes.get(), no.get(), 0, -1, 0, false, false), 1);
  // The two blocks are equally long and differ just in the byte at offset 8, 9 against 3, so the
  // content decides and not the vector's size. An entry without a block sorts after one that has
  // it, like a missing long text.
  auto bigObject = Entry(ftv::Object), smallObject = Entry(ftv::Object), noObject = Entry(ftv::Object);
  bigObject->FBlock =
      std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0});
  smallObject->FBlock =
      std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0});
  EXPECT_EQ(CompareEntries(bigObject.get(), smallObject.get(), 0, -1, 0, false, false), 1);
  EXPECT_EQ(CompareEntries(noObject.get(), smallObject.get(), 0, -1, 0, false, false), 1);
  // Even compared with itself this type gives -2, although CompareFieldValues does order keys of
  // the same type.
  auto units = Entry(ftv::RealUnits);
  EXPECT_EQ(CompareEntries(units.get(), units.get(), 0, -1, 0, false, false), -2);
  EXPECT_EQ(CompareEntries(nullptr, units.get(), 0, -1, 0, false, false), -2);
}

// A chiral carbon with F, Cl and Br, the F bond wedged (up, or down for the mirror image).
std::unique_ptr<TDrawMolecule> Bromochlorofluoromethane(int wedge) {
  // The wedge value becomes the stereo field of the C-F bond, 1 for up and 6 for down. Coordinates
  // and the other bonds stay the same, so the two molecules differ in nothing but their
  // handedness.
  const std::string molfile =
      "\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    0.0000    1.5000    0.0000 F   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.3000   -0.7500    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -1.3000   -0.7500    0.0000 Br  0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  " +
      std::to_string(wedge) + "\n  1  3  1  0\n  1  4  1  0\nM  END\n";
  auto mol = std::make_unique<TDrawMolecule>();
  MolfileToStructure(mol.get(), molfile.c_str(), nullptr);
  mol->DefineConn();
  mol->DetermineFormula();
  // The key is stored in the molecule, since the comparison is given entries and no separate keys.
  mol->SetinChIKey(GetStructureKey(*mol, InChIAtomLimit, false));
  return mol;
}

TEST(CompareEntries, EnantiomersAreIdenticalAfterTheMirrorKey) {
  // The keys compared below are computed through this library, so there is no point in going on
  // without it.
  ASSERT_TRUE(LoadInChILibrary());
  auto a = Entry(ftv::Structure), b = Entry(ftv::Structure);
  a->FMolecule = Bromochlorofluoromethane(1);
  b->FMolecule = Bromochlorofluoromethane(6);
  // Copies taken before any comparison, so that a later change to B's key would show.
  const AnsiString keyA = a->FMolecule->inChIKey(), keyB = b->FMolecule->inChIKey();
  // A standard InChIKey has 27 characters, and the first 14 encode the skeleton without stereo.
  // Unless the keys differ as a whole and agree in those 14, the results of 0 below would prove
  // nothing.
  ASSERT_EQ(keyA.size(), 27u);
  ASSERT_NE(keyA, keyB);
  ASSERT_EQ(keyA.substr(0, 14), keyB.substr(0, 14));
  // Stereo-blind (14 characters), stereo-exact, and mirror images counted as identical.
  EXPECT_EQ(CompareEntries(a.get(), b.get(), 1, -1, 0, true, false), 0);
  // The sign comes from the order of these two particular keys. The next call changes just the
  // fourth argument, from 0 to 1, and that alone makes the pair equal.
  EXPECT_EQ(CompareEntries(a.get(), b.get(), 0, 0, 0, true, false), -1);
  EXPECT_EQ(CompareEntries(a.get(), b.get(), 0, 1, 0, true, false), 0);
  // The mirror key is made from a copy: B keeps its molecule and key.
  EXPECT_EQ(b->FMolecule->inChIKey(), keyB);
  // Without KeysEqual the atom and bond counts decide.
  EXPECT_EQ(CompareEntries(a.get(), b.get(), 0, 0, 0, false, false), 0);
}

}  // namespace
