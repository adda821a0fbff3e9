/*
 * Builds numbered default bonds and decides whether a structure bond satisfies a query bond. The
 * match runs from exclusions by ring membership to the bond type itself, with aromatic rings
 * settled before plain types are compared.
 */
#include "molecule/bondarray.h"

TBondArray::TBondArray(uint32_t itemcount, uint32_t /*dummy*/) : TVirtArray(itemcount, sizeof(TSingleBond)) {
  for (uint32_t i = 1; i <= itemcount; ++i) {
    BondZero(At(i));
    At(i).BEnumerator = static_cast<uint16_t>(i);
  }
}

bool TBondArray::BondEquivalent(const TSingleBond& SBond, const TSingleBond& QBond, bool CompareHard) {
  if (CompareHard) return SBond.TB == QBond.TB && SBond.DB == QBond.DB && SBond.Special == QBond.Special;

  // Wedges 9 to 11 count as single bonds, so drawn stereo does not affect a match.
  auto plain = [](int type) { return type >= btWedgeUp && type <= btWedgeEither ? btSingle : type; };
  const int sType = plain(SBond.TB);
  const int qType = plain(QBond.TB);
  if (!(sType >= 1 && sType <= 4) && sType != qType) return false;

  // Codes 3 to 5 ask the same ring question as 0 to 2: 4 becomes 1, chain only, and 5 becomes 2,
  // ring only.
  const int qSpecial = QBond.Special >= 3 ? QBond.Special - 3 : QBond.Special;
  if (qSpecial == 1 && SBond.DB > 1) return false;
  if (qSpecial == 2 && SBond.DB < 2) return false;
  if (QBond.DB > 1 && SBond.DB < 2) return false;

  if (qType == btAny) return true;
  const bool sAromaticRing = SBond.DB == 2 || SBond.DB == 3;
  if (qType == btAromatic || QBond.DB == 2 || QBond.DB == 3 || QBond.BEnumerator == 0xFFFF)
    return sAromaticRing || sType == btAromatic;
  if (qType == btDoubleOrAromatic && (sType == btDouble || sType == btDoubleOrAromatic || sAromaticRing))
    return true;
  // Past this point a plain query type would wrongly accept the stored single or double order of
  // an aromatic ring bond.
  if (sAromaticRing) return false;
  return sType == qType || (qType == btSingleOrDouble && (sType == 1 || sType == 2 || sType == 5));
}

void TBondArray::ClearColor() {
  for (uint32_t i = 1; i <= NBonds(); ++i) At(i).BColor = clDefaultColor;
}
