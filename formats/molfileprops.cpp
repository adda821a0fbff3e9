/*
 * Applies the property lines of a molfile to atoms that have already been read. For each keyword
 * that Apply handles, Pairs extracts atom and value pairs, and Apply writes the values into the
 * atom array, skipping atom numbers outside the molecule. Elements must be set beforehand, because
 * isotope shifts and valence limits are derived from them. The object lives across lines, since it
 * remembers whether the isotopes have been cleared.
 */
#include "formats/molfileprops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "molecule/simplemolecule.h"
#include "platform/rtl/sysutils.h"

namespace {

// The pairs that follow keyword in the line: a count, then atom number and value tokens. A pair
// whose tokens do not parse is skipped; the line ends when its text or its count is used up.
bool Pairs(std::string_view line, std::string_view keyword, std::vector<std::pair<int32_t, int32_t>>& pairs) {
  // The result tells whether the keyword occurs, even when no pair could be read. "M  CHG  2   3
  // 1   5  -1" gives (3, 1) and (5, -1).
  pairs.clear();
  const std::size_t at = line.find(keyword);
  if (at == std::string_view::npos) return false;
  std::string_view rest = line.substr(at + keyword.size());
  auto next = [&rest](std::string_view& token) {
    std::size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t') ++j;
    token = rest.substr(i, j - i);
    // Removes the token from rest, so successive calls walk along the line.
    rest.remove_prefix(j);
    return !token.empty();
  };
  std::string_view token;
  int32_t count = 0;
  if (!next(token) || !TryStrToInt(token, count)) return true;
  for (int32_t k = 0; k < count; ++k) {
    std::string_view a, v;
    // A count larger than the text ends here, and an atom number without a value is dropped.
    if (!next(a) || !next(v)) break;
    int32_t atom = 0, value = 0;
    if (TryStrToInt(a, atom) && TryStrToInt(v, value)) pairs.emplace_back(atom, value);
  }
  return true;
}

}  // namespace

void TMolfileProperties::Apply(std::string_view upperLine) {
  TAtomArray& A = *FMol.FAtom;
  const auto n = static_cast<int32_t>(A.NAtoms());
  std::vector<std::pair<int32_t, int32_t>> pairs;
  auto atomOk = [n](int32_t atom) { return atom >= 1 && atom <= n; };
  // Raises the valence by the given amount but not past the element's default; a valence at or
  // above the default stays. With default 3, valence 2 and by 2, the result is 3.
  auto raiseValence = [&A](uint32_t atom, int by) {
    const int def = TAtomArray::ValencyOfAtom(A.NA(atom));
    if (A.NV(atom) < def) A.SetNV(atom, std::min(def, A.NV(atom) + by));
  };

  if (Pairs(upperLine, "APO", pairs))
    for (const auto& [atom, value] : pairs)
      if (atomOk(atom)) A.SetRC(static_cast<uint32_t>(atom), true);

  if (Pairs(upperLine, "CHG", pairs))
    for (const auto& [atom, value] : pairs) {
      if (!atomOk(atom)) continue;
      const auto a = static_cast<uint32_t>(atom);
      A.SetNC(a, std::clamp(value, -7, 8));
      // Uses the charge after clamping, by its magnitude, so anions and cations raise the valence
      // alike.
      if (FChargeRaisesValence) raiseValence(a, std::abs(A.NC(a)));
    }

  if (Pairs(upperLine, "ISO", pairs)) {
    // The first isotope line discards the shifts set earlier, for all atoms. The flag keeps a
    // second such line from erasing what the first one set.
    if (!FIsotopesCleared) {
      FIsotopesCleared = true;
      for (int32_t i = 1; i <= n; ++i) A.SetIZ(static_cast<uint32_t>(i), 0);
    }
    for (const auto& [atom, value] : pairs) {
      if (!atomOk(atom)) continue;
      const auto a = static_cast<uint32_t>(atom);
      // The line gives an absolute mass and the model stores a shift: 13 on carbon becomes 13 - 12
      // = 1. The clamp keeps out -128, which the JCAMP-CS writer treats specially.
      const double shift = value - std::nearbyint(TAtomArray::MassOfAtom(A.NA(a)));
      A.SetIZ(a, static_cast<int8_t>(std::clamp(shift, -127.0, 127.0)));
    }
  }

  if (Pairs(upperLine, "SUB", pairs))
    for (const auto& [atom, value] : pairs) {
      if (!atomOk(atom)) continue;
      const auto a = static_cast<uint32_t>(atom);
      uint8_t special = A.Special(a);
      // Bits are added to those already present. Values 3 and 4 have a meaning for carbon alone;
      // other non-negative values change nothing.
      if (value < 0) {
        special |= asExactSubstitution;
      } else if (value == 3 && A.NA(a) == 6) {
        special |= asUnsaturated;
      } else if (value == 4 && A.NA(a) == 6) {
        special |= asSaturated;
      }
      A.SetSpecial(a, special);
    }

  if (Pairs(upperLine, "UNS", pairs))
    for (const auto& [atom, value] : pairs)
      if (atomOk(atom))
        A.SetSpecial(static_cast<uint32_t>(atom), A.Special(static_cast<uint32_t>(atom)) | asUnsaturated);

  if (Pairs(upperLine, "RAD", pairs))
    for (const auto& [atom, value] : pairs) {
      if (!atomOk(atom) || value > 3) continue;
      const auto a = static_cast<uint32_t>(atom);
      // File and model number radicals differently: 2 becomes 1, while 1 and 3 both become 2, so
      // the difference between those two is not kept.
      if (value == 2) {
        A.SetRL(a, 1);
      } else if (value == 1 || value == 3) {
        A.SetRL(a, 2);
      }
      // Must follow SetRL, because the amount is taken from the atom's radical as now stored.
      raiseValence(a, A.RadVal(a));
    }
}
