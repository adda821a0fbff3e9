#pragma once
// The process-wide element and isotope tables. They are filled once, on first use, from the
// program's string table (texts 1001..1255 for the element codes, 1301.. for the isotopes) and are
// read-only afterwards, so any thread may use the lookups.

#include <cstdint>

#include "molecule/atomrecords.h"
#include "molecule/shortstring.h"
#include "platform/rtl/types.h"

constexpr int MaxElementCode = 255;
constexpr int MaxIsotopeRecords = 300;

struct TAtomProperty {
  TShortString<3> Asym;  // symbol; empty for a code without element
  double Amas;           // average atomic mass
  uint8_t Aval;          // default valence
  uint8_t Mval;          // maximal valence
  uint8_t Niz;           // number of the element's isotopes in the isotope table
};
static_assert(sizeof(TAtomProperty) == 24);

struct TIsotopeProperty {
  double IMas;         // exact mass
  double Abundance;    // natural abundance, fraction of 1
  double Sensitivity;  // NMR sensitivity relative to 1H
  double Frequency;    // NMR frequency, 1H = 100
  uint8_t Spin;        // twice the nuclear spin
};
static_assert(sizeof(TIsotopeProperty) == 40);

// 1-based tables: element codes 1..255, isotope records 1..300.
struct TAtomProperties {
  TAtomProperty Items[MaxElementCode];
  const TAtomProperty& operator[](int code) const { return Items[code - 1]; }
  TAtomProperty& operator[](int code) { return Items[code - 1]; }
};
struct TIsotopeProperties {
  TIsotopeProperty Items[MaxIsotopeRecords];
  const TIsotopeProperty& operator[](int index) const { return Items[index - 1]; }
  TIsotopeProperty& operator[](int index) { return Items[index - 1]; }
};

// Fills the tables from the string table; later calls do nothing. Every lookup calls it first.
void LoadAtomProperties();

// Parses one element or isotope text ("Asym:'H'; Amas: 1.00794; ..."); missing or malformed keys
// leave zeros.
TAtomProperty ParseAtomPropertyText(const AnsiString& text);
TIsotopeProperty ParseIsotopePropertyText(const AnsiString& text);

// The element-table questions; the atom table (TAtomArray) inherits them as its class functions.
struct TAtomTableLookups {
  static double MassOfAtom(int index);
  static AnsiString SymbolOfAtom(int index);
  static uint8_t ValencyOfAtom(int index);
  static uint8_t MaxValencyOfAtom(int index);
  static double MainIsotopeMass(int index);
  static double IsotopeMass(int index, int difference);
  static double IsotopeDistribution(int index, int difference);
  static int PositionOfAtom(const AnsiString& symbol);
  static TAtomProperties AtomProperties();
  static TIsotopeProperties IsotopeProperties();
  static bool IsMetall(int index);
  static bool IsLightMetall(int index);
  static bool IsHeavyMetall(int index);
  static bool IsAlkalineOrEarthMetall(int index);
  static bool IsHalogen(int index);
  static bool IsHetero(int index);
  // Converts the element code of an atom from a molecule record of data version 1031 or lower.
  static void RecalculateNA(TSingleAtom& SA);
};
