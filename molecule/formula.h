#pragma once
// The gross formula of a molecule with its compact stream form, its text and its monoisotopic mass.

#include <cstddef>
#include <cstdint>

#include "platform/rtl/types.h"

class TStream;

struct TFormula {
  uint8_t ND;             // number of distinct elements
  uint8_t IQ;             // 1: the molecule holds atoms that a formula cannot express
  uint8_t EList[256];     // EList[k-1]: the k-th element code, k = 1..ND
  uint16_t ENumber[255];  // ENumber[k-1]: its count
};
static_assert(sizeof(TFormula) == 768);
static_assert(offsetof(TFormula, EList) == 2);
static_assert(offsetof(TFormula, ENumber) == 258);

// Symbols and counts without separators, e.g. "C6H12O6"; a count of 1 is not written.
AnsiString FormulaToString(const TFormula& F);
// ND, then EList[1..ND] and ENumber[1..ND] (little-endian words); IQ is not stored.
void WriteFormula(TStream& Stream, const TFormula& F);
// Reads what WriteFormula wrote; the other fields of F keep their values.
void ReadFormula(TStream& Stream, TFormula& F);
// Monoisotopic mass; D counts the exact mass of deuterium, T counts 3.0.
double FormulaMass(const TFormula& F);
