/*
 * Writes a molecule as a JME string and reads one back. The writer emits tokens in a fixed order,
 * and the reader takes them in that same order from TJMETokens, so a token's meaning depends on
 * its position alone. The small token functions turn malformed numbers into 0, and just the two
 * counts can stop the reading early.
 */
#include "formats/jme.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/textutils.h"
#include "formats/molfileformat.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/sysutils.h"

namespace {

// The largest count the string may give: atom numbers are 16-bit.
constexpr int32_t kMaxCount = 65535;

// Tokens separated by single blanks; the last one runs to the end of the text.
class TJMETokens {
 public:
  // Keeps a view and no copy, so the text must outlive the object. Once the text is used up, Next
  // returns empty tokens, which lets the reader run on through a truncated string.
  explicit TJMETokens(std::string_view text) : FText(text) {}
  std::string_view Next() {
    const std::size_t blank = FText.find(' ');
    const std::string_view token = FText.substr(0, blank);
    FText.remove_prefix(blank == std::string_view::npos ? FText.size() : blank + 1);
    return token;
  }

 private:
  std::string_view FText;
};

// Both counts pass through here before they size an array, so a negative or oversized number is
// refused.
bool ReadCount(std::string_view token, int32_t& count) {
  return TryStrToInt(token, count) && count >= 0 && count <= kMaxCount;
}

// A malformed number reads as 0.
int32_t IntToken(std::string_view token) {
  int32_t v = 0;
  return TryStrToInt(token, v) ? v : 0;
}

float RealToken(std::string_view token) {
  double v = 0;
  // std::from_chars takes no leading plus, so "+1.25" loses it first. Its period is independent of
  // the locale. Infinities and NaN become 0.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  return r.ec == std::errc() && std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

uint16_t AtomNumberToken(std::string_view token) {
  const int32_t v = IntToken(token);
  // Out-of-range numbers become 0 instead of wrapping: the cast alone would turn 65537 into atom
  // 1.
  return static_cast<uint16_t>(v < 0 || v > kMaxCount ? 0 : v);
}

}  // namespace

AnsiString GetJMEString(const TSimpleMolecule& Mol) {
  const TAtomArray& A = *Mol.FAtom;
  const TBondArray& B = *Mol.FBond;
  if (A.NAtoms() == 0) return {};
  AnsiString s = IntToStr(A.NAtoms()) + " " + IntToStr(B.NBonds());
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
    s += ' ';
    s += TAtomArray::SymbolOfAtom(A.NA(i));
    // The sign stands for the whole charge, so +1 and +2 both give a single plus.
    if (A.NC(i) > 0) s += '+';
    if (A.NC(i) < 0) s += '-';
    s += ' ';
    AppendReal(s, A.RX(i), 0, 2);
    s += ' ';
    AppendReal(s, A.RY(i), 0, 2);
  }
  for (uint32_t b = 1; b <= B.NBonds(); ++b)
    s += " " + IntToStr(B.AT(b, 1)) + " " + IntToStr(B.AT(b, 2)) + " " + IntToStr(B.TB(b));
  return s;
}

void SetJMEString(TSimpleMolecule& Mol, const AnsiString& Value) {
  Mol.MoleculeZero();
  AnsiString text = Value;
  // A leading blank would make the first token empty and the atom count unreadable.
  TrimBlanks(text);
  TJMETokens tokens(text);
  int32_t nAtoms = 0, nBonds = 0;
  if (!ReadCount(tokens.Next(), nAtoms)) return;
  TAtomArray& A = *Mol.FAtom;
  TBondArray& B = *Mol.FBond;
  A.ReDim(static_cast<uint32_t>(nAtoms));
  // Gives the slots defined contents before the bond count is read, since a bad bond count returns
  // with the atoms already dimensioned.
  for (int32_t i = 1; i <= nAtoms; ++i) A.SetData(static_cast<uint32_t>(i), TSingleAtom{});
  if (!ReadCount(tokens.Next(), nBonds)) return;
  B.ReDim(static_cast<uint32_t>(nBonds));
  for (int32_t i = 1; i <= nAtoms; ++i) {
    TSingleAtom atom{};
    TAtomArray::AtomZero(atom);
    std::string_view symbol = tokens.Next();
    // The symbol ends at the sign and the rest of the token is dropped: "N+" gives N with charge
    // 1, "O-" gives O with charge -1.
    if (const std::size_t plus = symbol.find('+'); plus != std::string_view::npos) {
      atom.NC = 1;
      symbol = symbol.substr(0, plus);
    } else if (const std::size_t minus = symbol.find('-'); minus != std::string_view::npos) {
      atom.NC = -1;
      symbol = symbol.substr(0, minus);
    }
    const int code = TAtomArray::PositionOfAtom(AnsiString(symbol));
    atom.NA = static_cast<uint8_t>(code);
    // The string carries no valence, so the atom gets its element's default.
    atom.NV = TAtomArray::ValencyOfAtom(code);
    atom.RX = RealToken(tokens.Next());
    atom.RY = RealToken(tokens.Next());
    A.SetData(static_cast<uint32_t>(i), atom);
  }
  for (int32_t b = 1; b <= nBonds; ++b) {
    TSingleBond bond{};
    TBondArray::BondZero(bond);
    bond.AT[0] = AtomNumberToken(tokens.Next());
    bond.AT[1] = AtomNumberToken(tokens.Next());
    // A missing or malformed type reads as 0, matches no branch below and keeps the type set by
    // BondZero.
    const int32_t g = IntToken(tokens.Next());
    // Types beyond the model's codes are malformed and leave the single bond.
    if (g >= 1 && g <= btWedgeEither) {
      bond.TB = static_cast<uint8_t>(g);
    } else if (g == -1) {
      bond.TB = btWedgeUp;
    } else if (g == -2) {
      bond.TB = btWedgeDown;
    }
    B.SetData(static_cast<uint32_t>(b), bond);
  }
}
