/*
 * Defines the bond type codes and gives typed access by bond number to the records held in
 * TVirtArray. Setters for coded fields replace a value out of range with a default, so later code
 * can switch on the codes. Matching and valence counting are static and work without a table.
 */
#pragma once
// The bond table of a molecule: a 1-based array of TSingleBond records with clamping accessors.

#include <cstdint>

#include "core/virtarray.h"
#include "molecule/atomrecords.h"

// Bond types (TSingleBond::TB); 1..8 are those of the V2000 molfile.
constexpr uint8_t btSingle = 1;
constexpr uint8_t btDouble = 2;
constexpr uint8_t btTriple = 3;
constexpr uint8_t btAromatic = 4;
constexpr uint8_t btSingleOrDouble = 5;
constexpr uint8_t btSingleOrAromatic = 6;
constexpr uint8_t btDoubleOrAromatic = 7;
constexpr uint8_t btAny = 8;
// These three differ from btSingle only in how the bond is drawn: GetValence gives each an order
// of 1.
constexpr uint8_t btWedgeUp = 9;
constexpr uint8_t btWedgeDown = 10;
constexpr uint8_t btWedgeEither = 11;

class TBondArray : public TVirtArray {
  ZARN_VIRTARRAY_CLASS(TBondArray)
  explicit TBondArray(uint32_t itemcount = 0, uint32_t dummy = 0);

  uint32_t NBonds() const { return MaxIndex(); }

  static void BondZero(TSingleBond& Bond) {
    Bond = TSingleBond{};
    Bond.TB = btSingle;
    Bond.BColor = clDefaultColor;
  }
  // The bond order a bond type adds to an atom's valence sum.
  static uint8_t GetValence(uint8_t BN) {
    // Folds shifted codes back onto 1 to 11 before the lookup: 63 becomes 13 and then 2, a double
    // bond, while 25 becomes 14 and then 3, a triple.
    int code = BN;
    if (code > 50) code -= 50;
    if (code > 11) code -= 11;
    if (code > 11) code -= 11;
    switch (code) {
      case btDouble:
        return 2;
      case btTriple:
        return 3;
      case btSingle:
      // An aromatic bond adds 1, so the sum over a ring atom does not include its share of the
      // alternating double bonds.
      case btAromatic:
      case btSingleOrDouble:
      case btWedgeUp:
      case btWedgeDown:
      case btWedgeEither:
        return 1;
      default:
        return 0;
    }
  }

  TSingleBond Data(uint32_t index) const { return At(index); }
  void SetData(uint32_t index, const TSingleBond& value) { At(index) = value; }

  uint8_t TB(uint32_t i) const { return At(i).TB; }
  // Values outside 1 to 11 become a single bond, not the nearest code: 12 is stored as 1.
  void SetTB(uint32_t i, int v) { At(i).TB = static_cast<uint8_t>(v < 1 || v > 11 ? 1 : v); }
  uint8_t DB(uint32_t i) const { return At(i).DB; }
  void SetDB(uint32_t i, uint8_t v) { At(i).DB = v; }
  uint8_t BStereo(uint32_t i) const { return At(i).BStereo; }
  void SetBStereo(uint32_t i, int v) { At(i).BStereo = static_cast<uint8_t>(v < 0 || v > 3 ? 0 : v); }
  uint8_t Special(uint32_t i) const { return At(i).Special; }
  void SetSpecial(uint32_t i, int v) { At(i).Special = static_cast<uint8_t>(v < 0 || v > 6 ? 0 : v); }
  uint16_t BEnumerator(uint32_t i) const { return At(i).BEnumerator; }
  // 0xFFFF is more than a number here: on a query bond it makes BondEquivalent demand an aromatic
  // partner.
  void SetBEnumerator(uint32_t i, uint16_t v) { At(i).BEnumerator = v; }
  // k-th atom, k = 1 or 2 (0 for another k); writes of another k or of 0 are ignored.
  uint16_t AT(uint32_t i, int k) const { return k == 1 || k == 2 ? At(i).AT[k - 1] : 0; }
  void SetAT(uint32_t i, int k, uint16_t v) {
    if ((k == 1 || k == 2) && v != 0) At(i).AT[k - 1] = v;
  }
  uint32_t BColor(uint32_t i) const { return At(i).BColor; }
  void SetBColor(uint32_t i, uint32_t v) { At(i).BColor = v; }

  static bool BondEquivalent(const TSingleBond& SBond, const TSingleBond& QBond, bool CompareHard);
  // Virtual, so a derived table can extend what is reset.
  virtual void ClearColor();

 private:
  TSingleBond& At(uint32_t i) { return *reinterpret_cast<TSingleBond*>(ItemPtr(i)); }
  const TSingleBond& At(uint32_t i) const { return *reinterpret_cast<const TSingleBond*>(ItemPtr(i)); }
};
