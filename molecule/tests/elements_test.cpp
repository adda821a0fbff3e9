// The element and isotope tables as loaded from the program's string table, and the formula record.

#include "molecule/elements.h"

#include <gtest/gtest.h>

#include <cstring>

#include "molecule/formula.h"
#include "platform/rtl/streams.h"

namespace {

using T = TAtomTableLookups;

// Checks the element and isotope lookups against fixed values, then the formula record that builds
// on them. One integer code selects an entry in both tables; codes above the ordinary elements
// stand for special entries, and the tests probe codes outside the table as well as gaps within
// it. Isotope records lie in one flat array that is walked with the isotope counts of the
// elements. The formula tests fill a record by hand and pass it through text, mass and stream
// functions.
TEST(ElementTable, SymbolsAndPositions) {
  EXPECT_EQ(T::SymbolOfAtom(6), "C");
  EXPECT_EQ(T::SymbolOfAtom(113), "Uut");
  EXPECT_EQ(T::SymbolOfAtom(177), "0");
  EXPECT_EQ(T::SymbolOfAtom(0), "");
  EXPECT_EQ(T::SymbolOfAtom(256), "");
  EXPECT_EQ(T::SymbolOfAtom(139), "");
  // Case is ignored, but the whole symbol must match: the trailing space in "C " makes it unknown.
  // Unknown symbols and the empty one give 0, although code 139 also has an empty symbol.
  const std::pair<const char*, int> positions[] = {
      {"cl", 17}, {"CL", 17}, {"Cl", 17},  {"Uut", 113}, {"R3", 143}, {"A", 213},
      {"d", 135}, {"*", 138}, {"Pp", 137}, {"", 0},      {"Zz", 0},   {"C ", 0},
  };
  for (auto [symbol, code] : positions) EXPECT_EQ(T::PositionOfAtom(symbol), code) << symbol;
}

TEST(ElementTable, MassesAndValences) {
  EXPECT_DOUBLE_EQ(T::MassOfAtom(6), 12.011);
  EXPECT_DOUBLE_EQ(T::MassOfAtom(135), 2.0140);
  EXPECT_DOUBLE_EQ(T::MassOfAtom(136), 3.0);
  EXPECT_EQ(T::MassOfAtom(0), 0);
  // Cut to a byte, 300 would become 44, a real element, so the zero shows that the full number is
  // range-checked.
  EXPECT_EQ(T::MassOfAtom(300), 0);
  EXPECT_EQ(T::ValencyOfAtom(7), 3);
  EXPECT_EQ(T::MaxValencyOfAtom(7), 5);
  EXPECT_EQ(T::ValencyOfAtom(136), 1);
  EXPECT_EQ(T::MaxValencyOfAtom(136), 0);
  EXPECT_EQ(T::MaxValencyOfAtom(139), 8);  // codes without element
  EXPECT_EQ(T::MaxValencyOfAtom(213), 8);
  EXPECT_EQ(T::MaxValencyOfAtom(0), 0);
}

TEST(ElementTable, IsotopeLookups) {
  EXPECT_DOUBLE_EQ(T::MainIsotopeMass(6), 12.0);
  EXPECT_DOUBLE_EQ(T::MainIsotopeMass(43), 97.9072);  // no isotopes
  EXPECT_EQ(T::MainIsotopeMass(0), 0);
  EXPECT_DOUBLE_EQ(T::IsotopeMass(6, 1), 13.0033548);
  // With no isotope record at this offset the result is the average mass plus the offset: 12.011 +
  // 5 = 17.011.
  EXPECT_DOUBLE_EQ(T::IsotopeMass(6, 5), 17.011);  // no isotope near
  // The offset -128 asks for the main isotope, not for one 128 units lighter.
  EXPECT_DOUBLE_EQ(T::IsotopeMass(6, -128), 12.0);
  EXPECT_NEAR(T::IsotopeMass(17, -128), 34.9688527, 1e-7);
  EXPECT_EQ(T::IsotopeMass(256, 0), 0);
  EXPECT_DOUBLE_EQ(T::IsotopeDistribution(6, 1), 0.010999662);
  EXPECT_EQ(T::IsotopeDistribution(6, 5), 0);
  EXPECT_EQ(T::IsotopeDistribution(43, 0), 0);
}

TEST(ElementTable, IsotopeRecordsFollowTheElements) {
  TAtomProperties elements = T::AtomProperties();
  TIsotopeProperties isotopes = T::IsotopeProperties();
  int total = 0;
  // The counts add up to the index of the last record, as records are numbered from 1; the entry
  // after it, 288, can still be read and is zero.
  for (int code = 1; code <= MaxElementCode; ++code) total += elements[code].Niz;
  EXPECT_EQ(total, 287);
  EXPECT_DOUBLE_EQ(isotopes[1].IMas, 1.007825040);
  EXPECT_DOUBLE_EQ(isotopes[1].Abundance, 0.999850022);
  EXPECT_EQ(isotopes[1].Spin, 1);
  EXPECT_DOUBLE_EQ(isotopes[1].Frequency, 100.0);
  EXPECT_DOUBLE_EQ(isotopes[2].Sensitivity, 0.00965);
  EXPECT_DOUBLE_EQ(isotopes[2].Frequency, 15.351);
  EXPECT_DOUBLE_EQ(isotopes[287].IMas, 234.040947);
  EXPECT_EQ(isotopes[288].IMas, 0);
  // Within each element the most abundant isotope comes first, and abundances add up to 1.
  int record = 1;
  // The record index runs on across elements and is not reset, so record - k steps back to the
  // first isotope of the current element.
  for (int code = 1; code <= MaxElementCode; ++code) {
    double sum = 0;
    for (int k = 0; k < elements[code].Niz; ++k, ++record) {
      sum += isotopes[record].Abundance;
      if (k > 0) {
        EXPECT_LE(isotopes[record].Abundance, isotopes[record - k].Abundance) << code;
      }
    }
    // An element without isotopes, such as 43, has a sum of 0 and must be left out.
    if (elements[code].Niz > 0) {
      EXPECT_NEAR(sum, 1.0, 2e-4) << code;
    }
  }
}

TEST(ElementTable, ElementLists) {
  int metals = 0, light = 0, heavy = 0, alkaline = 0, halogens = 0, hetero = 0;
  // The loop goes one code beyond a byte at each end, so a wrong yes for -1 or 256 would raise a
  // count.
  for (int code = -1; code <= 256; ++code) {
    metals += T::IsMetall(code);
    light += T::IsLightMetall(code);
    heavy += T::IsHeavyMetall(code);
    alkaline += T::IsAlkalineOrEarthMetall(code);
    halogens += T::IsHalogen(code);
    hetero += T::IsHetero(code);
  }
  EXPECT_EQ(metals, 78);
  EXPECT_EQ(light, 20);
  // Light and heavy together give 92, more than the 78 metals, so the lists do not partition one
  // another; code 84 below is one example.
  EXPECT_EQ(heavy, 72);
  EXPECT_EQ(alkaline, 12);
  EXPECT_EQ(halogens, 5);
  EXPECT_EQ(hetero, 9);
  EXPECT_TRUE(T::IsHeavyMetall(84));
  EXPECT_FALSE(T::IsMetall(84));
  EXPECT_TRUE(T::IsHetero(84));
}

TEST(ElementTable, RecalculateNA) {
  // The pairs sample the ends of the shifted blocks: 105 and 110 move up by 70, 111 to 114 by 100,
  // 115 and 120 by 26. Code 0 and codes from 122 end at 213.
  const std::pair<int, int> cases[] = {{1, 1},     {103, 103}, {104, 135}, {105, 175}, {110, 180},
                                       {111, 211}, {113, 213}, {114, 214}, {115, 141}, {120, 146},
                                       {121, 137}, {122, 213}, {0, 213},   {255, 213}};
  for (auto [before, after] : cases) {
    TSingleAtom atom{};
    atom.NA = static_cast<uint8_t>(before);
    T::RecalculateNA(atom);
    EXPECT_EQ(atom.NA, after) << before;
  }
}

TEST(ElementTable, ParsesTextsLeniently) {
  TAtomProperty p = ParseAtomPropertyText("Asym:'Na';Amas:   22.989768 ;   Aval:0;Mval:1; Niz: 1;");
  EXPECT_EQ(p.Asym.Str(), "Na");
  EXPECT_DOUBLE_EQ(p.Amas, 22.989768);
  EXPECT_EQ(p.Mval, 1);
  EXPECT_EQ(p.Niz, 1);
  // Values that are not numbers read as 0, and nothing of the earlier record remains.
  p = ParseAtomPropertyText("Asym:''; Amas: abc; Mval:x;");
  EXPECT_EQ(p.Asym.Str(), "");
  EXPECT_EQ(p.Amas, 0);
  EXPECT_EQ(p.Mval, 0);
  EXPECT_EQ(ParseAtomPropertyText("Asym:'Abcd';").Asym.Str(), "Abc");  // at most 3 characters
  TIsotopeProperty i = ParseIsotopePropertyText("Mass:  1.5; Abun:0.25; Spin: 3; RSens: 0.5; NMRf:40;");
  EXPECT_DOUBLE_EQ(i.IMas, 1.5);
  EXPECT_DOUBLE_EQ(i.Abundance, 0.25);
  EXPECT_EQ(i.Spin, 3);
  EXPECT_DOUBLE_EQ(i.Sensitivity, 0.5);
  EXPECT_DOUBLE_EQ(i.Frequency, 40);
}

// Entries keep their order, and ND serves as the next free index. The caller must not pass more
// entries than EList holds.
TFormula MakeFormula(std::initializer_list<std::pair<int, int>> entries) {
  TFormula f{};
  for (auto [code, count] : entries) {
    f.EList[f.ND] = static_cast<uint8_t>(code);
    f.ENumber[f.ND] = static_cast<uint16_t>(count);
    ++f.ND;
  }
  return f;
}

TEST(Formula, TextAndMass) {
  EXPECT_EQ(FormulaToString(MakeFormula({{6, 6}, {1, 12}, {8, 6}})), "C6H12O6");
  EXPECT_EQ(FormulaToString(MakeFormula({{8, 1}})), "O");
  EXPECT_EQ(FormulaToString(MakeFormula({})), "");
  // Masses are those of the main isotopes, not the averages: 12 + 4 * 1.00782504 = 16.03130016.
  EXPECT_NEAR(FormulaMass(MakeFormula({{6, 1}, {1, 4}})), 16.03130016, 1e-9);
  EXPECT_NEAR(FormulaMass(MakeFormula({{135, 2}})), 4.02820358, 1e-9);
  EXPECT_DOUBLE_EQ(FormulaMass(MakeFormula({{136, 1}})), 3.0);
}

TEST(Formula, StreamsByteExactly) {
  TFormula f = MakeFormula({{6, 2}, {1, 300}, {8, 1}});
  f.IQ = 1;
  TMemoryStream stream;
  WriteFormula(stream, f);
  // The layout is the entry count, one byte per element code, then 16-bit counts with the low byte
  // first: 300 is 0x012C, stored as 2C 01. That makes 1 + 3 + 6 = 10 bytes.
  const uint8_t expected[] = {3, 6, 1, 8, 2, 0, 0x2C, 0x01, 1, 0};
  ASSERT_EQ(stream.Size(), static_cast<int64_t>(sizeof expected));
  EXPECT_EQ(std::memcmp(stream.Memory(), expected, sizeof expected), 0);

  TFormula back{};
  back.IQ = 7;
  back.EList[5] = 99;
  stream.SetPosition(0);
  ReadFormula(stream, back);
  EXPECT_EQ(back.ND, 3);
  EXPECT_EQ(back.IQ, 7);  // not stored: keeps its value
  EXPECT_EQ(back.EList[5], 99);
  EXPECT_EQ(FormulaToString(back), "C2H300O");

  TMemoryStream empty;
  WriteFormula(empty, TFormula{});
  EXPECT_EQ(empty.Size(), 1);

  TMemoryStream truncated;
  // Five bytes end in the middle of the first 16-bit count.
  truncated.WriteBuffer(expected, 5);
  truncated.SetPosition(0);
  EXPECT_THROW(ReadFormula(truncated, back), EReadError);
}

}  // namespace
