#include "formats/smiles/smilesparser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/generatecoordinates.h"
#include "drawing/wedgecleanup.h"
#include "formats/smiles/doublebondgeometry.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

namespace {

constexpr int MaxPartners = 15;
constexpr int MaxLabels = 8;
constexpr int MaxBranchDepth = 1000;

// One parsed atom. A bond is kept once, in the record of the later atom; slot 0 is the bond to the
// preceding atom of its chain, the others ring closures. Ring labels are stored plus one, so that
// label 0 is a label and 0 an empty slot.
struct TSmilesAtom {
  uint8_t Element = 0;
  uint8_t Chirality = 0;  // 1 "@", 2 "@@"
  int8_t Charge = 0;
  uint8_t HCount = 255;  // 255: not written
  uint16_t AtomClass = 0;
  uint16_t Isotope = 0;
  std::array<uint8_t, MaxPartners> BondTypes{};
  uint8_t Direction = 0;  // 1 "/", 2 "\" inside brackets
  std::array<uint16_t, MaxPartners> Partners{};
  // "/" (1) or "\" (2) written on the bond of each slot, read from the partner towards this atom.
  std::array<uint8_t, MaxPartners> BondDirections{};
  std::array<uint16_t, MaxLabels> RingLabels{};
  std::array<uint8_t, MaxLabels> RingBondTypes{};
  // The mark written with each open label, read from this atom towards the one closing it.
  std::array<uint8_t, MaxLabels> RingBondDirections{};
  // Where each ring bond was written, as the number of the digit (or "%" label) in the order of
  // the text: RingLabelSeq for the open labels; for a ring-closure slot, CloseSeq at this atom and
  // OpenSeq at the partner that opened the label. A centre's ring bonds rank by these.
  std::array<uint32_t, MaxLabels> RingLabelSeq{};
  std::array<uint32_t, MaxPartners> CloseSeq{};
  std::array<uint32_t, MaxPartners> OpenSeq{};
  bool Aromatic = false;
  bool Bracket = false;
};

using TSmilesAtomList = std::vector<TSmilesAtom>;

constexpr std::array<std::string_view, 118> BracketSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl",
    "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se",
    "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb",
    "Te", "I",  "Xe", "Cs", "Ba", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi",
    "Po", "At", "Rn", "Fr", "Ra", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Fl", "Lv", "La",
    "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Ac", "Th", "Pa",
    "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Nh", "Mc", "Ts", "Og"};
constexpr std::array<std::string_view, 10> OrganicSymbols = {"B", "C", "N", "O", "S", "P", "F", "Cl", "Br", "I"};
constexpr std::array<std::string_view, 8> BracketAromatic = {"b", "c", "n", "o", "p", "s", "se", "as"};
constexpr std::array<std::string_view, 6> OrganicAromatic = {"b", "c", "n", "o", "s", "p"};
constexpr std::string_view SmilesCharacters = "-=#*.+()[]\\/@%:$";

// FindClosingBracket on a view, without copying the rest of the text for every bracket: the
// position of the bracket that closes the one at open ("(" or "["); npos when none.
std::size_t ClosingBracket(std::string_view text, std::size_t open) {
  const char o = text[open], c = o == '(' ? ')' : ']';
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == o) {
      ++depth;
    } else if (text[i] == c && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <std::size_t N>
bool InTable(const std::array<std::string_view, N>& table, std::string_view s) {
  for (std::string_view t : table)
    if (t == s) return true;
  return false;
}

// Finds the element symbol at the start of s: two letters before one, the plain table before the
// aromatic one. Returns the symbol's length (0: none) with its element code.
template <std::size_t N1, std::size_t N2>
int LookupSymbol(std::string_view s, const std::array<std::string_view, N1>& plain,
                 const std::array<std::string_view, N2>& aromatic, int& code, bool& isAromatic) {
  auto tryTable = [&](const auto& table, std::size_t len, bool arom) {
    if (s.size() < len || !InTable(table, s.substr(0, len))) return false;
    AnsiString symbol(s.substr(0, len));
    if (arom) symbol[0] = static_cast<char>(symbol[0] - 'a' + 'A');
    code = TAtomArray::PositionOfAtom(symbol);
    isAromatic = arom;
    return code > 0;
  };
  if (tryTable(plain, 2, false)) return 2;
  if (tryTable(plain, 1, false)) return 1;
  if (tryTable(aromatic, 2, true)) return 2;
  if (tryTable(aromatic, 1, true)) return 1;
  code = 0;
  return 0;
}

class TSmilesParser {
 public:
  explicit TSmilesParser(TSmilesAtomList& atoms) : fAtoms(atoms) {}

  // Parses one chain or branch; false on a grammar failure.
  // Direction is the "/" (1) or "\" (2) that stands before the next bond, 0 for none.
  bool ParseSmilesChain(std::string_view text, int prev, int pending, int direction) {
    int last = 0;  // the most recent atom of this chain
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (IsAsciiLetter(c) || c == '[') {
        i += ParseSmilesAtom(text.substr(i), prev, pending, direction);
        direction = 0;
        prev = last = static_cast<int>(fAtoms.size());
        pending = fAtoms.back().Aromatic ? btAromatic : btSingle;
        CloseSmilesRings(last, pending);
      } else if (c == '(') {
        const std::size_t close = ClosingBracket(text, i);
        if (close == std::string_view::npos) return false;
        // Each level of branches is a level of this recursion: the depth stays far below the stack.
        if (++fDepth > MaxBranchDepth)
          throw EConvertError("Branches nested deeper than " + std::to_string(MaxBranchDepth));
        const bool parsed = ParseSmilesChain(text.substr(i + 1, close - i - 1), prev, pending, direction);
        --fDepth;
        if (!parsed) return false;
        i = close + 1;
      } else if (c == '-' || c == '=' || c == '#' || c == '.') {
        pending = c == '-' ? 1 : c == '=' ? 2 : c == '#' ? 3 : 0;
        if (c == '.') prev = 0;
        direction = 0;
        ++i;
      } else if (c == '/' || c == '\\') {
        // A single bond with a direction; the bond type stays as it was pending.
        direction = c == '/' ? 1 : 2;
        ++i;
      } else if (IsDigit(c) || c == '%') {
        if (last == 0) return true;
        std::size_t end = i;
        while (end < text.size() && (IsDigit(text[end]) || text[end] == '%')) ++end;
        // Labels close in the order written, so that "C1CC11" closes ring 1 and opens it again.
        for (const int label : SplitLabels(text.substr(i, end - i))) {
          AddLabel(fAtoms[static_cast<std::size_t>(last) - 1], label, pending, direction);
          direction = 0;
          CloseSmilesRings(last, pending);
        }
        i = end;
        pending = fAtoms[static_cast<std::size_t>(last) - 1].Aromatic ? btAromatic : btSingle;
      } else if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
        fEnded = true;
        return true;
      } else {
        // Among others ")", ":", "*" and "$": the model has no quadruple bond to read "$" into.
        return false;
      }
      if (fEnded) return true;
    }
    return true;
  }

  bool Ended() const { return fEnded; }

 private:
  TSmilesAtomList& fAtoms;
  bool fEnded = false;  // a blank ended the whole text
  int fDepth = 0;       // branches open around the chain being read
  uint32_t fLabelSeq = 0;  // ring labels read so far

  // Splits a run of digits and "%" into labels: a digit is a label of its own ("C10" holds 1 and
  // 0); "%" takes the next two digits as one label.
  static std::vector<int> SplitLabels(std::string_view run) {
    std::vector<int> labels;
    for (std::size_t k = 0; k < run.size();) {
      if (run[k] == '%') {
        if (k + 2 < run.size() + 0 && IsDigit(run[k + 1]) && IsDigit(run[k + 2]))
          labels.push_back((run[k + 1] - '0') * 10 + (run[k + 2] - '0'));
        k += 3;
      } else {
        labels.push_back(run[k] - '0');
        ++k;
      }
    }
    return labels;
  }

  // Opens a ring label at an atom. The same label still open there would close a ring on the atom
  // itself, which SMILES does not allow.
  void AddLabel(TSmilesAtom& atom, int label, int bondType, int direction) {
    const auto stored = static_cast<uint16_t>(label + 1);
    for (const uint16_t open : atom.RingLabels)
      if (open == stored)
        throw EConvertError("Ring closure " + std::to_string(label) + " closes on the atom that opened it");
    for (int s = 0; s < MaxLabels; ++s) {
      if (atom.RingLabels[static_cast<std::size_t>(s)] == 0) {
        atom.RingLabels[static_cast<std::size_t>(s)] = stored;
        atom.RingBondTypes[static_cast<std::size_t>(s)] = static_cast<uint8_t>(bondType);
        atom.RingBondDirections[static_cast<std::size_t>(s)] = static_cast<uint8_t>(direction);
        atom.RingLabelSeq[static_cast<std::size_t>(s)] = ++fLabelSeq;
        return;
      }
    }
    throw EConvertError("More than " + std::to_string(MaxLabels) + " ring labels open at one atom");
  }

  // Bonds the open labels of atom n to the earlier atoms that hold the same labels.
  void CloseSmilesRings(int n, int bondType) {
    if (fAtoms.size() < 2) return;
    TSmilesAtom& atom = fAtoms[static_cast<std::size_t>(n) - 1];
    int slot = 1;
    while (slot < MaxPartners && atom.Partners[static_cast<std::size_t>(slot)] != 0) ++slot;
    for (int l = 0; l < MaxLabels; ++l) {
      const uint16_t label = atom.RingLabels[static_cast<std::size_t>(l)];
      if (label == 0) continue;
      for (int e = 1; e < n; ++e) {
        TSmilesAtom& earlier = fAtoms[static_cast<std::size_t>(e) - 1];
        int el = 0;
        while (el < MaxLabels && earlier.RingLabels[static_cast<std::size_t>(el)] != label) ++el;
        if (el == MaxLabels) continue;
        for (const uint16_t partner : atom.Partners)
          if (partner == e)
            throw EConvertError("Ring closure " + std::to_string(label - 1) + " bonds atoms " +
                                std::to_string(e) + " and " + std::to_string(n) + " a second time");
        if (slot == MaxPartners)
          throw EConvertError("More than " + std::to_string(MaxPartners - 1) + " ring closures at atom " +
                              std::to_string(n));
        const uint8_t recorded = earlier.RingBondTypes[static_cast<std::size_t>(el)];
        if (recorded > 1) bondType = recorded;
        int type = bondType;
        if (type == btAromatic && !(atom.Aromatic && earlier.Aromatic)) type = btSingle;
        atom.Partners[static_cast<std::size_t>(slot)] = static_cast<uint16_t>(e);
        atom.BondTypes[static_cast<std::size_t>(slot)] = static_cast<uint8_t>(type);
        // A mark at the opening digit reads from the opening atom; one at the closing digit from
        // this atom, and is turned round to read from the partner.
        const uint8_t opened = earlier.RingBondDirections[static_cast<std::size_t>(el)];
        const uint8_t closed = atom.RingBondDirections[static_cast<std::size_t>(l)];
        atom.BondDirections[static_cast<std::size_t>(slot)] =
            static_cast<uint8_t>(opened != 0 ? opened : closed != 0 ? 3 - closed : 0);
        atom.CloseSeq[static_cast<std::size_t>(slot)] = atom.RingLabelSeq[static_cast<std::size_t>(l)];
        atom.OpenSeq[static_cast<std::size_t>(slot)] = earlier.RingLabelSeq[static_cast<std::size_t>(el)];
        ++slot;
        earlier.RingLabels[static_cast<std::size_t>(el)] = 0;
        atom.RingLabels[static_cast<std::size_t>(l)] = 0;
        break;
      }
    }
  }

  // Reads one atom at the start of text, appends it and returns the characters it took.
  std::size_t ParseSmilesAtom(std::string_view text, int prev, int pending, int direction) {
    TSmilesAtom atom;
    std::size_t used = 0;
    int code = 0;
    bool aromatic = false;
    if (text[0] != '[') {
      const int len = LookupSymbol(text, OrganicSymbols, OrganicAromatic, code, aromatic);
      if (len == 0 || code <= 0)
        throw EConvertError(
            "Illegal atom symbol at first(might be and at second) position-but we have (brackets are "
            "removed): " +
            AnsiString(text));
      used = static_cast<std::size_t>(len);
    } else {
      atom.Bracket = true;
      const std::size_t close = ClosingBracket(text, 0);
      std::string_view content = close == std::string_view::npos ? text.substr(1) : text.substr(1, close - 1);
      used = close == std::string_view::npos ? text.size() : close + 1;
      std::size_t k = 0;
      int isotope = 0;
      while (k < content.size() && IsDigit(content[k]) && isotope < 10000) isotope = isotope * 10 + (content[k++] - '0');
      atom.Isotope = static_cast<uint16_t>(isotope);
      const int len = LookupSymbol(content.substr(k), BracketSymbols, BracketAromatic, code, aromatic);
      // A letter left over after the symbol names an element that no table knows.
      if (len == 0 || code <= 0 ||
          (k + static_cast<std::size_t>(len) < content.size() && content[k + static_cast<std::size_t>(len)] >= 'a' &&
           content[k + static_cast<std::size_t>(len)] <= 'z'))
        throw EConvertError(
            "Atom symbol expected at first(might be and at second) position-but we have (brackets are "
            "removed): " +
            AnsiString(content));
      k += static_cast<std::size_t>(len);
      auto number = [&](int limit) {
        int v = 0;
        while (k < content.size() && IsDigit(content[k])) {
          if (v < limit) v = v * 10 + (content[k] - '0');
          ++k;
        }
        return v;
      };
      while (k < content.size()) {
        const char c = content[k];
        if (c == '@') {
          const bool twice = k + 1 < content.size() && content[k + 1] == '@';
          atom.Chirality = twice ? 2 : 1;
          k += twice ? 2 : 1;
        } else if (c == 'H') {
          ++k;
          const bool digits = k < content.size() && IsDigit(content[k]);
          atom.HCount = static_cast<uint8_t>(digits ? std::min(number(100), 20) : 1);
        } else if (c == '+' || c == '-') {
          ++k;
          std::size_t end = k;
          while (end < content.size() && (IsDigit(content[end]) || content[end] == '+' || content[end] == '-')) ++end;
          const std::string_view run = content.substr(k, end - k);
          int value = 0;
          if (run.empty()) {
            value = 1;
          } else if (run.find_first_not_of("0123456789") == std::string_view::npos) {
            for (char d : run) value = std::min(value * 10 + (d - '0'), 100);
          } else {
            value = static_cast<int>(run.size()) + 1;
          }
          value = std::min(value, 8);
          atom.Charge = static_cast<int8_t>(c == '-' ? -std::min(value, 7) : value);
          k = end;
        } else if (c == ':') {
          ++k;
          atom.AtomClass = static_cast<uint16_t>(number(10000));
        } else if (IsDigit(c) || c == '%') {
          std::size_t end = k;
          while (end < content.size() && (IsDigit(content[end]) || content[end] == '%')) ++end;
          for (const int label : SplitLabels(content.substr(k, end - k))) AddLabel(atom, label, 0, 0);
          k = end;
        } else if (c == '/' || c == '\\') {
          atom.Direction = c == '/' ? 1 : 2;
          ++k;
        } else {
          break;
        }
      }
    }
    atom.Element = static_cast<uint8_t>(code);
    atom.Aromatic = aromatic;
    if (prev > 0 && pending > 0) {
      int type = pending;
      if (type == btAromatic && !(aromatic && fAtoms[static_cast<std::size_t>(prev) - 1].Aromatic)) type = btSingle;
      atom.Partners[0] = static_cast<uint16_t>(prev);
      atom.BondTypes[0] = static_cast<uint8_t>(type);
      atom.BondDirections[0] = static_cast<uint8_t>(direction);
    }
    if (fAtoms.size() >= UINT16_MAX)
      throw EConvertError("More than " + std::to_string(UINT16_MAX) + " atoms");
    fAtoms.push_back(atom);
    return used;
  }
};

// Places one wedge at a stereocentre: the single bond to the first atom of the closest pair of
// neighbours, else to the second; 0 when neither is single.
int FindWedgeBond(const TSimpleMolecule& M, int atomN) {
  const TAtomArray& A = *M.FAtom;
  const int nb = A.NB(static_cast<uint32_t>(atomN));
  auto unit = [&](int k, float& x, float& y) {
    const uint16_t a = A.AC(static_cast<uint32_t>(atomN), k);
    x = A.RX(a) - A.RX(static_cast<uint32_t>(atomN));
    y = A.RY(a) - A.RY(static_cast<uint32_t>(atomN));
    const float r = std::sqrt(x * x + y * y);
    if (r > 0) x /= r, y /= r;
  };
  double best = -1.0;
  int n1 = 0, n2 = 0;
  for (int i = 1; i < nb; ++i)
    for (int j = i + 1; j <= nb; ++j) {
      float x1, y1, x2, y2;
      unit(i, x1, y1);
      unit(j, x2, y2);
      const double d = x1 * x2 + y1 * y2;
      if (n1 == 0 || d > best) best = d, n1 = i, n2 = j;
    }
  if (n1 == 0) return 0;
  auto singleBondTo = [&](int k) {
    const uint16_t a = A.AC(static_cast<uint32_t>(atomN), k);
    for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b) {
      const uint16_t a1 = M.FBond->AT(b, 1), a2 = M.FBond->AT(b, 2);
      if (((a1 == atomN && a2 == a) || (a2 == atomN && a1 == a)) && M.FBond->TB(b) == btSingle)
        return static_cast<int>(b);
    }
    return 0;
  };
  const int b = singleBondTo(n1);
  return b != 0 ? b : singleBondTo(n2);
}

bool ValencesAcceptable(const TSimpleMolecule& M) {
  const TAtomArray& A = *M.FAtom;
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
    const int na = A.NA(i), v = A.CurrValence(i);
    if ((na == 6 && v > 4) || (na == 8 && A.NC(i) == 0 && v > 2) || (na == 7 && A.NC(i) == 0 && v > 3))
      return false;
  }
  return true;
}

// Aromatic bonds that no alternation explains: written hydrogens become atoms, bonds that cannot
// be double stay single, and the double bonds go where the hydrogen counts allow.
void PlaceDoubleBondsByHydrogens(TSimpleMolecule& M, const TSmilesAtomList& atoms) {
  const uint32_t nParsed = static_cast<uint32_t>(atoms.size());
  RandomizeMolecule();
  for (uint32_t i = 1; i <= nParsed; ++i) {
    const uint8_t h = atoms[i - 1].HCount;
    if (h != 255)
      for (int k = 0; k < h; ++k) M.AddDefaultHydrogen(static_cast<int>(i), false);
  }
  M.DefineConn();
  M.AllAboutCycles();
  TAtomArray& A = *M.FAtom;
  TBondArray& B = *M.FBond;
  auto hasDouble = [&](uint32_t a) {
    for (uint32_t b = 1; b <= B.NBonds(); ++b)
      if (B.TB(b) == btDouble && (B.AT(b, 1) == a || B.AT(b, 2) == a)) return true;
    return false;
  };
  auto keepsSingle = [&](uint32_t a) {
    const int na = A.NA(a);
    if (na == 7 && A.NC(a) == 0 && A.NB(a) == 3) return true;
    if (na != 7 && TAtomArray::IsHetero(na)) return true;
    return na == 6 && hasDouble(a);
  };
  for (uint32_t b = 1; b <= B.NBonds(); ++b)
    if (B.TB(b) == btAromatic && (keepsSingle(B.AT(b, 1)) || keepsSingle(B.AT(b, 2)))) B.SetTB(b, btSingle);
  M.DetermineFormula();
  const uint32_t n = A.NAtoms(), m = B.NBonds();
  TListar desirable(n), atomVaried(n), bondVaried(m);
  for (uint32_t b = 1; b <= m; ++b) {
    if (B.TB(b) != btAromatic) continue;
    bondVaried.PutData(b, 1);
    atomVaried.PutData(B.AT(b, 1), 1);
    atomVaried.PutData(B.AT(b, 2), 1);
    B.SetTB(b, btSingle);
  }
  M.DefineConn();
  for (uint32_t a = 1; a <= n; ++a)
    if (atomVaried.GetData(a) == 1 && A.NA(a) == 6 && A.NB(a) == 2) desirable.PutData(a, 1);
  M.AlternateNH(desirable, atomVaried, bondVaried);
}

// The bond between two atoms; 0 when none.
uint32_t BondBetween(const TSimpleMolecule& M, uint16_t a1, uint16_t a2) {
  const TBondArray& B = *M.FBond;
  for (uint32_t b = 1; b <= B.NBonds(); ++b)
    if ((B.AT(b, 1) == a1 && B.AT(b, 2) == a2) || (B.AT(b, 1) == a2 && B.AT(b, 2) == a1)) return b;
  return 0;
}

// The geometry that "/" and "\" give the double bonds: each end must carry a directed single bond
// to a neighbour, and a mark read from the atom written before the bond ("/" the later atom
// above the earlier one) puts that neighbour above or below the double bond. Two neighbours of one
// end on the same side contradict each other and leave the bond without geometry, as does a mark
// at one end only. Double bonds in rings of fewer than eight atoms keep the ring's geometry.
std::vector<TDoubleBondGeometry> ReadDoubleBondGeometry(const TSimpleMolecule& M, const TSmilesAtomList& atoms) {
  struct TDirected {
    uint16_t Before, After;
    uint8_t Direction;
  };
  const TAtomArray& A = *M.FAtom;
  const TBondArray& B = *M.FBond;
  std::vector<uint16_t> atomAt(atoms.size() + 1, 0);  // the model's atom for each text position
  for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
    const uint16_t pos = A.Data(a).GroupID;
    if (pos >= 1 && pos <= atoms.size()) atomAt[pos] = static_cast<uint16_t>(a);
  }
  std::vector<TDirected> directed;
  for (std::size_t i = 1; i <= atoms.size(); ++i)
    for (std::size_t s = 0; s < MaxPartners; ++s) {
      const TSmilesAtom& p = atoms[i - 1];
      if (p.Partners[s] == 0 || p.BondTypes[s] == 0 || p.BondDirections[s] == 0) continue;
      const uint16_t before = atomAt[p.Partners[s]], after = atomAt[i];
      if (before != 0 && after != 0) directed.push_back({before, after, p.BondDirections[s]});
    }
  std::vector<TDoubleBondGeometry> geometry;
  if (directed.empty()) return geometry;
  std::unique_ptr<TBondConnection> bk;
  std::unique_ptr<TListar> ring;
  for (uint32_t d = 1; d <= B.NBonds(); ++d) {
    if (B.TB(d) != btDouble) continue;
    if (B.DB(d) != 0) {
      if (!bk) {
        bk = std::make_unique<TBondConnection>(std::max<uint32_t>(A.NAtoms(), 1));
        M.DefineBondConnection(*bk);
        ring = std::make_unique<TListar>(M.ListarSize());
      }
      uint16_t size = 0;
      M.VaweBond(static_cast<uint16_t>(d), *bk, size, *ring);
      if (size < 8) continue;
    }
    uint16_t ref[2] = {};
    bool above[2] = {};
    bool valid = true;
    for (int e = 0; e < 2 && valid; ++e) {
      const uint16_t end = B.AT(d, e + 1), other = B.AT(d, 2 - e);
      int count = 0;
      for (const TDirected& t : directed) {
        if (t.Before != end && t.After != end) continue;
        const uint16_t neighbour = t.Before == end ? t.After : t.Before;
        const bool up = t.Before == end ? t.Direction == 1 : t.Direction == 2;
        const uint32_t bond = neighbour == other ? 0 : BondBetween(M, end, neighbour);
        if (bond == 0 || B.TB(bond) != btSingle) continue;
        if (count++ == 0) {
          ref[e] = neighbour;
          above[e] = up;
        } else if (up == above[e]) {
          valid = false;
        }
      }
      valid = valid && count > 0;
    }
    if (valid) geometry.push_back({d, ref[0], ref[1], above[0] == above[1]});
  }
  return geometry;
}

// Marks acyclic carbon double bonds whose geometry the text leaves open: one single bond at either
// end becomes "either". A bond at a double bond with a geometry is never the one marked.
void MarkUnspecifiedDoubleBonds(TSimpleMolecule& M, const TSmilesAtomList& atoms,
                                const std::vector<TDoubleBondGeometry>& geometry) {
  TAtomArray& A = *M.FAtom;
  TBondArray& B = *M.FBond;
  auto parsed = [&](uint32_t a) -> const TSmilesAtom* { return a <= atoms.size() ? &atoms[a - 1] : nullptr; };
  for (uint32_t d = 1; d <= B.NBonds(); ++d) {
    const uint16_t e1 = B.AT(d, 1), e2 = B.AT(d, 2);
    if (B.TB(d) != btDouble || B.DB(d) != 0 || A.NA(e1) != 6 || A.NA(e2) != 6) continue;
    const TSmilesAtom* p1 = parsed(e1);
    const TSmilesAtom* p2 = parsed(e2);
    if ((p1 != nullptr && p1->Direction != 0) || (p2 != nullptr && p2->Direction != 0)) continue;
    if (std::any_of(geometry.begin(), geometry.end(), [d](const TDoubleBondGeometry& g) { return g.Bond == d; }))
      continue;
    for (uint32_t s = 1; s <= B.NBonds(); ++s) {
      if (s == d || B.TB(s) != btSingle || B.DB(s) != 0) continue;
      const uint16_t s1 = B.AT(s, 1), s2 = B.AT(s, 2);
      if (std::any_of(geometry.begin(), geometry.end(), [&](const TDoubleBondGeometry& g) {
            const uint16_t g1 = B.AT(g.Bond, 1), g2 = B.AT(g.Bond, 2);
            return s1 == g1 || s1 == g2 || s2 == g1 || s2 == g2;
          }))
        continue;
      uint16_t end = 0, far = 0;
      if (s1 == e1 || s1 == e2) end = s1, far = s2;
      else if (s2 == e1 || s2 == e2) end = s2, far = s1;
      if (end == 0) continue;
      const TSmilesAtom* pf = parsed(far);
      if (pf != nullptr && pf->Chirality != 0) continue;
      // The wedge starts at the double bond's end atom.
      if (B.AT(s, 1) != end) {
        B.SetAT(s, 2, B.AT(s, 1));
        B.SetAT(s, 1, end);
      }
      B.SetTB(s, btWedgeEither);
      break;
    }
  }
}

// A neighbour of an atom with the rank SMILES gives it when it reads the atom's configuration.
struct TRankedNeighbour {
  uint64_t Rank;
  uint16_t Position;  // in the text, 1-based
};

// The neighbours of every atom in the order SMILES reads a centre's configuration from: the atom
// before it, its ring bonds in the order their digits stand at the atom, then the atoms that follow
// it (branches and the chain) in the order of the text.
std::vector<std::vector<TRankedNeighbour>> SmilesNeighbourOrder(const TSmilesAtomList& atoms) {
  constexpr uint64_t RingBond = uint64_t{1} << 32, Following = uint64_t{2} << 32;
  std::vector<std::vector<TRankedNeighbour>> order(atoms.size() + 1);
  for (std::size_t x = 1; x <= atoms.size(); ++x) {
    const TSmilesAtom& p = atoms[x - 1];
    for (std::size_t s = 0; s < MaxPartners; ++s) {
      const uint16_t partner = p.Partners[s];
      if (partner == 0 || p.BondTypes[s] == 0) continue;
      const uint64_t here = s == 0 ? 0 : RingBond | p.CloseSeq[s];
      const uint64_t there = s == 0 ? Following | x : RingBond | p.OpenSeq[s];
      order[x].push_back({here, partner});
      order[partner].push_back({there, static_cast<uint16_t>(x)});
    }
  }
  for (auto& list : order)
    std::sort(list.begin(), list.end(),
              [](const TRankedNeighbour& a, const TRankedNeighbour& b) { return a.Rank < b.Rank; });
  return order;
}

// The descriptor of a wedged centre ranks its neighbours by their number in the model, a missing
// fourth one (an implicit hydrogen or a lone pair) second. SMILES writes a configuration for its own
// order, where ring bonds come before the branches and the hydrogen follows the atom before the
// centre (or comes first). The mark to compare the descriptor with: the written one, turned over
// when the two orders differ by an odd permutation.
int DescriptorMark(const TSimpleMolecule& M, uint32_t a, int mark,
                   const std::vector<TRankedNeighbour>& order) {
  const TAtomArray& A = *M.FAtom;
  const int nb = A.NB(static_cast<int>(a));
  if ((nb != 3 && nb != 4) || static_cast<int>(order.size()) != nb) return mark;
  const auto n = static_cast<std::size_t>(nb);
  std::array<uint16_t, 4> byNumber{}, bySmiles{};
  for (std::size_t k = 0; k < n; ++k) byNumber[k] = A.AC(static_cast<int>(a), static_cast<int>(k) + 1);
  std::sort(byNumber.begin(), byNumber.begin() + nb);
  for (std::size_t k = 0; k < n; ++k) byNumber[k] = A.Data(byNumber[k]).GroupID;
  for (std::size_t k = 0; k < n; ++k) bySmiles[k] = order[k].Position;
  if (nb == 3) {
    // Position 0 stands for the missing neighbour.
    byNumber = {byNumber[0], 0, byNumber[1], byNumber[2]};
    bySmiles = order[0].Rank == 0 ? std::array<uint16_t, 4>{bySmiles[0], 0, bySmiles[1], bySmiles[2]}
                                  : std::array<uint16_t, 4>{0, bySmiles[0], bySmiles[1], bySmiles[2]};
  }
  std::array<int, 4> index{};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto at = std::find(byNumber.begin(), byNumber.end(), bySmiles[k]);
    if (at == byNumber.end()) return mark;
    index[k] = static_cast<int>(at - byNumber.begin());
  }
  int inversions = 0;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j) inversions += index[i] > index[j] ? 1 : 0;
  return inversions % 2 == 0 ? mark : 3 - mark;
}

// Stereo marks: each chirality mark becomes a wedge whose sense gives the written configuration.
void PlaceWedges(TSimpleMolecule& M, const TSmilesAtomList& atoms) {
  TAtomArray& A = *M.FAtom;
  TBondArray& B = *M.FBond;
  bool chiral = false;
  for (const TSmilesAtom& p : atoms) chiral = chiral || p.Chirality != 0;
  for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
    TSingleAtom atom = A.Data(a);
    if (atom.GroupID == 0) throw EInOutError("Do not use groupID!");
    atom.FragIndex = atom.GroupID;
    A.SetData(a, atom);
  }
  if (!chiral) return;
  const auto order = SmilesNeighbourOrder(atoms);
  for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
    const uint16_t pos = A.Data(a).GroupID;
    if (atoms[pos - 1].Chirality == 0) continue;
    const int mark = DescriptorMark(M, a, atoms[pos - 1].Chirality, order[pos]);
    const int wb = FindWedgeBond(M, static_cast<int>(a));
    if (wb == 0) continue;
    if (B.AT(static_cast<uint32_t>(wb), 1) != a) {
      B.SetAT(static_cast<uint32_t>(wb), 2, B.AT(static_cast<uint32_t>(wb), 1));
      B.SetAT(static_cast<uint32_t>(wb), 1, static_cast<uint16_t>(a));
    }
    B.SetTB(static_cast<uint32_t>(wb), btWedgeUp);
    const int value = M.SingleAtomicDescriptor(static_cast<int>(a), wb, false);
    if (value < 1) {
      B.SetTB(static_cast<uint32_t>(wb), btSingle);
    } else if (value == mark) {
      B.SetTB(static_cast<uint32_t>(wb), btWedgeDown);
    }
  }
}

// An atom of the model holds at most as many neighbours as its neighbour table has places; a text
// that gives one more fails rather than losing a bond.
void CheckNeighbourCounts(const TSmilesAtomList& atoms) {
  constexpr int limit = static_cast<int>(std::size(TSingleAtom{}.AC));
  std::vector<int> count(atoms.size() + 1, 0);
  for (std::size_t i = 1; i <= atoms.size(); ++i)
    for (int s = 0; s < MaxPartners; ++s) {
      const uint16_t partner = atoms[i - 1].Partners[static_cast<std::size_t>(s)];
      if (partner == 0 || atoms[i - 1].BondTypes[static_cast<std::size_t>(s)] == 0) continue;
      for (const std::size_t a : {i, static_cast<std::size_t>(partner)})
        if (++count[a] > limit)
          throw EConvertError("Atom " + std::to_string(a) + " has more than " + std::to_string(limit) +
                              " bonds");
    }
}

void BuildMolecule(const TSmilesAtomList& atoms, TSimpleMolecule& M, bool Layout) {
  M.MoleculeZero();
  TAtomArray& A = *M.FAtom;
  TBondArray& B = *M.FBond;
  const uint32_t n = static_cast<uint32_t>(atoms.size());
  A.ReDim(n);
  bool marks = false;
  for (uint32_t i = 1; i <= n; ++i) {
    const TSmilesAtom& p = atoms[i - 1];
    TSingleAtom atom{};
    TAtomArray::AtomZero(atom);
    atom.NA = p.Element;
    atom.NC = p.Charge;
    atom.NV = TAtomArray::ValencyOfAtom(p.Element);
    atom.GroupID = static_cast<uint16_t>(i);
    if (p.Isotope != 0) {
      const long diff = p.Isotope - std::lround(TAtomArray::MainIsotopeMass(p.Element));
      atom.IZ = static_cast<int8_t>(std::clamp(diff, -127L, 127L));
    }
    A.SetData(i, atom);
    marks = marks || p.Chirality != 0 || p.Direction != 0;
  }
  uint32_t m = 0;
  for (const TSmilesAtom& p : atoms)
    for (int s = 0; s < MaxPartners; ++s) m += p.Partners[static_cast<std::size_t>(s)] != 0 && p.BondTypes[static_cast<std::size_t>(s)] > 0;
  B.ReDim(m);
  uint32_t b = 0;
  bool aromatic = false;
  for (uint32_t i = 1; i <= n; ++i)
    for (int s = 0; s < MaxPartners; ++s) {
      const uint16_t partner = atoms[i - 1].Partners[static_cast<std::size_t>(s)];
      const uint8_t type = atoms[i - 1].BondTypes[static_cast<std::size_t>(s)];
      if (partner == 0 || type == 0) continue;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      bond.TB = type;
      bond.AT[0] = static_cast<uint16_t>(i);
      bond.AT[1] = partner;
      B.SetData(++b, bond);
      aromatic = aromatic || type == btAromatic;
    }
  M.DefineConn();

  bool accepted = true;
  if (aromatic) {
    auto saved = M.NewMolecule();
    saved->MoleculeCopy(&M);
    accepted = M.AlternateBonds();
    M.DefineConn();
    if (accepted) accepted = ValencesAcceptable(M);
    if (!accepted) M.MoleculeCopy(saved.get());
  }
  if (accepted) {
    // Written hydrogen counts: one missing hydrogen makes a radical, other differences change the
    // valence so that exactly the written count is implied. Atoms are found by their position,
    // since the bond assignment may renumber them.
    for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
      const uint16_t pos = A.Data(a).GroupID;
      if (pos == 0 || pos > n) continue;
      const TSmilesAtom& p = atoms[pos - 1];
      if (!p.Bracket || p.HCount == 255) continue;
      const int h = p.HCount;
      const int d = A.NV(a) - std::abs(A.NC(a)) - A.CurrValence(a) - A.RadVal(a);
      if (h + 1 == d && A.RadVal(a) == 0) {
        A.SetRL(a, 1);
      } else if (h != d) {
        A.SetNV(a, A.NV(a) + h - d);
      }
    }
    // An atom written without brackets takes the lowest normal valence that holds its bonds, as
    // SMILES defines it, where the element's default valence is too small (P in phosphonates).
    for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
      const uint16_t pos = A.Data(a).GroupID;
      if (pos == 0 || pos > n || atoms[pos - 1].Bracket || A.NC(a) != 0) continue;
      const int na = A.NA(a), v = A.CurrValence(a);
      if (v <= A.NV(a)) continue;
      for (int normal : na == 15 || na == 7 ? std::array<int, 2>{3, 5} : na == 16 ? std::array<int, 2>{4, 6} : std::array<int, 2>{0, 0})
        if (normal >= v && normal > A.NV(a)) {
          A.SetNV(a, normal);
          break;
        }
    }
  } else {
    PlaceDoubleBondsByHydrogens(M, atoms);
  }
  M.DefineConn();
  M.AllAboutCycles();
  const std::vector<TDoubleBondGeometry> geometry = ReadDoubleBondGeometry(M, atoms);
  MarkUnspecifiedDoubleBonds(M, atoms, geometry);
  if (marks || Layout || !geometry.empty()) {
    GenerateCoordinates(M);
    M.DefineConn();
    ApplyDoubleBondGeometry(M, geometry);
  }
  if (marks) PlaceWedges(M, atoms);
  if (Layout) CorrectWedgeBonds(M);
}

}  // namespace

int FindClosingBracket(const AnsiString& Text, int Start) {
  const char open = Start >= 1 && Start <= static_cast<int>(Text.size()) ? Text[static_cast<std::size_t>(Start) - 1] : '\0';
  if (open != '(' && open != '[' && open != '{')
    throw EConvertError("Illegal start for brackets: " + AnsiString(1, open) + ". Must be { or [ or (");
  const char close = open == '(' ? ')' : open == '[' ? ']' : '}';
  int depth = 0;
  for (std::size_t i = static_cast<std::size_t>(Start) - 1; i < Text.size(); ++i) {
    if (Text[i] == open) ++depth;
    else if (Text[i] == close && --depth == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool SmilesToMolecule(const AnsiString& Text, TSimpleMolecule& Molecule, bool Layout) {
  TSmilesAtomList atoms;
  TSmilesParser parser(atoms);
  if (!parser.ParseSmilesChain(Text, 0, 0, 0)) return false;
  CheckNeighbourCounts(atoms);
  auto result = Molecule.NewMolecule();
  BuildMolecule(atoms, *result, Layout);
  Molecule.MoleculeCopy(result.get());
  return true;
}

void SmilesToInChIKey(const AnsiString& Text, int MaxAtoms, AnsiString& Key) {
  Key.clear();
  try {
    if (!LoadInChILibrary()) return;
    TSimpleMolecule mol;
    if (!SmilesToMolecule(Text, mol, false)) return;
    Key = GetStructureKey(mol, MaxAtoms, false);
  } catch (...) {
    Key.clear();
  }
}

bool IsSmilesOrganicSymbol(const AnsiString& Symbol) { return InTable(OrganicSymbols, Symbol); }

bool IsSmilesString(const AnsiString& Text) {
  if (Text.empty()) return false;
  for (char c : Text)
    if (!IsAsciiLetter(c) && !IsDigit(c) && SmilesCharacters.find(c) == std::string_view::npos) return false;
  std::string work = Text;
  int count = 0;
  for (std::size_t open = work.find('['); open != std::string::npos; open = work.find('[')) {
    const std::size_t close = work.find(']', open);
    if (close == std::string::npos) return false;
    std::string group = work.substr(open + 1, close - open - 1);
    work.replace(open, close - open + 1, " ");
    for (char& c : group)
      if (!IsAsciiLetter(c)) c = ' ';
    bool found = false;
    for (std::size_t i = 0; i + 1 < group.size(); ++i)
      if (group[i] >= 'A' && group[i] <= 'Z' && group[i + 1] >= 'a' && group[i + 1] <= 'z') {
        if (TAtomArray::PositionOfAtom(group.substr(i, 2)) <= 0) return false;
        group[i] = group[i + 1] = ' ';
        found = true;
        ++count;
        break;
      }
    for (char& c : group) {
      const bool aromaticLetter = std::string_view("bcnosp").find(c) != std::string_view::npos;
      if (!(c >= 'A' && c <= 'Z') && !aromaticLetter) continue;
      if (c == 'H') {
        c = ' ';
      } else if (!found) {
        if (!aromaticLetter && TAtomArray::PositionOfAtom(AnsiString(1, c)) <= 0) return false;
        c = ' ';
        found = true;
        ++count;
      }
    }
    if (group.find_first_not_of(' ') != std::string::npos) return false;
  }
  for (std::string_view two : {"Cl", "Br", "se", "as"})
    for (std::size_t p = work.find(two); p != std::string::npos; p = work.find(two)) {
      work.replace(p, 2, "  ");
      ++count;
    }
  for (char c : work) {
    if (!IsAsciiLetter(c)) continue;
    if (std::string_view("BCNOSPFIbcnops").find(c) == std::string_view::npos) return false;
    ++count;
  }
  const char first = Text[0];
  return count > 0 && (first == '[' || std::string_view("BCNOSPFIbcnosp").find(first) != std::string_view::npos);
}
