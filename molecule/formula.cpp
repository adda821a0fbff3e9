/*
 * Converts a gross formula to text, to and from a compact stream record, and to a mass, with
 * symbols and masses taken from the element tables.
 */
#include "molecule/formula.h"

#include "molecule/atomrecords.h"
#include "molecule/elements.h"
#include "platform/rtl/streams.h"

AnsiString FormulaToString(const TFormula& F) {
  AnsiString result;
  for (int k = 0; k < F.ND; ++k) {
    result += TAtomTableLookups::SymbolOfAtom(F.EList[k]);
    if (F.ENumber[k] >= 2) result += std::to_string(F.ENumber[k]);
  }
  return result;
}

void WriteFormula(TStream& Stream, const TFormula& F) {
  // Sized for the largest ND: 1 + 255 + 510 = 766 bytes, so the record goes out in one write.
  uint8_t buffer[1 + 255 + 2 * 255];
  size_t n = 0;
  buffer[n++] = F.ND;
  for (int k = 0; k < F.ND; ++k) buffer[n++] = F.EList[k];
  for (int k = 0; k < F.ND; ++k) {
    buffer[n++] = static_cast<uint8_t>(F.ENumber[k] & 0xFF);
    buffer[n++] = static_cast<uint8_t>(F.ENumber[k] >> 8);
  }
  Stream.WriteBuffer(buffer, static_cast<int64_t>(n));
}

void ReadFormula(TStream& Stream, TFormula& F) {
  uint8_t nd = 0;
  Stream.ReadBuffer(&nd, 1);
  F.ND = nd;
  if (nd == 0) return;
  Stream.ReadBuffer(F.EList, nd);
  uint8_t words[2 * 255];
  Stream.ReadBuffer(words, 2 * nd);
  // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
  for (int k = 0; k < nd; ++k) F.ENumber[k] = static_cast<uint16_t>(words[2 * k] | (words[2 * k + 1] << 8));
}

double FormulaMass(const TFormula& F) {
  double mass = 0;
  for (int k = 0; k < F.ND; ++k) {
    double each;
    switch (F.EList[k]) {
      case naDeuterium:
        // Isotope records start with those of code 1, so record 2 is its second isotope when it
        // has at least two.
        each = TAtomTableLookups::IsotopeProperties()[2].IMas;
        break;
      case naTritium:
        each = 3.0;
        break;
      default:
        each = TAtomTableLookups::MainIsotopeMass(F.EList[k]);
    }
    mass += F.ENumber[k] * each;
  }
  return mass;
}
