#pragma once
// The bracket table of a molecule (polymer and other brackets around parts of a structure).

#include <cstdint>

#include "core/virtarray.h"
#include "platform/rtl/types.h"

struct TSingleBracket {
  uint8_t BTYPE;  // bracket type 1..16
  uint8_t UTYPE;  // unit type
  uint16_t GroupNo;
  uint16_t BOND1[2];  // atom numbers at the two sides of the bracketed unit
  uint16_t BOND2[2];
  int32_t YMin, YMax, X1, X2, DeltaX;  // geometry of the drawn bracket
};
static_assert(sizeof(TSingleBracket) == 32);

class TBracketArray : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TBracketArray)
  explicit TBracketArray(uint32_t itemcount = 0, uint32_t dummy = 0);

  static void BracketZero(TSingleBracket& Bracket);
  // Description, abbreviation and polymer flag of types 1..16; empty or false outside.
  static AnsiString GetBracketDescription(int BracketType);
  static AnsiString GetBracketAbbreviation(int BracketType);
  static bool GetBracketIsPolymer(int BracketType);

  TSingleBracket Data(uint32_t index) const { return At(index); }
  void SetData(uint32_t index, const TSingleBracket& value) { At(index) = value; }

  uint8_t BT(uint32_t i) const { return At(i).BTYPE; }
  void SetBT(uint32_t i, uint8_t v) { At(i).BTYPE = v; }
  uint8_t UT(uint32_t i) const { return At(i).UTYPE; }
  void SetUT(uint32_t i, uint8_t v) { At(i).UTYPE = v; }
  uint16_t GroupNo(uint32_t i) const { return At(i).GroupNo; }
  void SetGroupNo(uint32_t i, uint16_t v) { At(i).GroupNo = v; }
  // k = 1 or 2; another k reads 0; writes of another k or of 0 are ignored.
  uint16_t BOND1(uint32_t i, int k) const { return k == 1 || k == 2 ? At(i).BOND1[k - 1] : 0; }
  void SetBOND1(uint32_t i, int k, uint16_t v) {
    if ((k == 1 || k == 2) && v != 0) At(i).BOND1[k - 1] = v;
  }
  uint16_t BOND2(uint32_t i, int k) const { return k == 1 || k == 2 ? At(i).BOND2[k - 1] : 0; }
  void SetBOND2(uint32_t i, int k, uint16_t v) {
    if ((k == 1 || k == 2) && v != 0) At(i).BOND2[k - 1] = v;
  }

 private:
  TSingleBracket& At(uint32_t i) { return *reinterpret_cast<TSingleBracket*>(ItemPtr(i)); }
  const TSingleBracket& At(uint32_t i) const { return *reinterpret_cast<const TSingleBracket*>(ItemPtr(i)); }
};
