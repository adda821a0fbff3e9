/*
 * Turns the text of one structure block into a molecule in two passes. Read walks the lines, picks
 * a handler from each label and only collects: atoms and bonds in the order met, while charges,
 * radicals, stereo marks and coordinates wait in lists indexed by atom number. Finish then joins
 * these into a new molecule, works out valences, adds wedges and scales the coordinates. Because
 * of this split, a charge or coordinate record may come before the atom list. The public function
 * runs Read before Finish on a separate molecule and copies the result to the caller's only at the
 * end.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "formats/jcampcs.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

// The per-atom working lists cover this many atom numbers; charges, radicals and coordinates are
// taken only for the first kCoordinateAtoms of them.
constexpr int kWorkListSize = 2000;
constexpr int kCoordinateAtoms = 999;
// Pairs read after this many are dropped without failing the read.
constexpr std::size_t kMaxStereoPairs = 2000;
// Atom numbers are 16-bit: atoms beyond this are not read.
constexpr std::size_t kMaxAtoms = 65535;

// The order matters: Read treats every value from jeSkipped on as a record whose lines are not
// parsed, so an entry with its own parser must stand before jeSkipped.
enum TJcampEntry {
  jeNone,
  jeAtoms,
  jeBonds,
  jeCharges,
  jeRasterFactor,
  jeRadicals,
  jeEnd,
  jeStereoCentres,
  jeStereoPairs,
  jeCoordinates,
  jeSkipped,
  jeOther,
};

// Labels in search order: a label selects the first entry it contains. Only the block's own end
// record ends it; a longer label that merely contains "END" is an ordinary record.
TJcampEntry SelectEntry(std::string_view label) {
  // "XY RASTER FACTOR" must stay ahead of "XY RASTER", which it contains; otherwise the factor
  // record would be read as coordinates.
  static constexpr struct {
    std::string_view Text;
    TJcampEntry Entry;
  } kTable[] = {{"ATOMLIST", jeAtoms},
                {"BONDLIST", jeBonds},
                {"CHARGE", jeCharges},
                {"XY RASTER FACTOR", jeRasterFactor},
                {"RADICAL", jeRadicals},
                {"END", jeEnd},
                {"STEREOCENTER", jeStereoCentres},
                {"STEREOPAIR", jeStereoPairs},
                {"XY RASTER", jeCoordinates},
                {"MOLFORM", jeSkipped},
                {"DATE", jeSkipped},
                {"TIME", jeSkipped},
                {"MW", jeSkipped},
                {"MAX RASTER", jeSkipped},
                {"JCAMP-CS", jeSkipped},
                {"TITLE", jeSkipped}};
  for (const auto& e : kTable) {
    if (e.Entry == jeEnd) {
      if (Trim(label) == "END") return jeEnd;
    } else if (label.find(e.Text) != std::string_view::npos) {
      return e.Entry;
    }
  }
  return jeOther;
}

// The label of a record line: after the first "##" up to the first "=", upper-cased, "_" as blank.
AnsiString LabelOf(std::string_view line) {
  // The line must contain "##", which Read checks first. Without it, npos + 2 would wrap round to
  // 1 and the label would start at the wrong character.
  std::string_view label = line.substr(line.find("##") + 2);
  label = label.substr(0, label.find('='));
  AnsiString result(label);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c == '_') c = ' ';
  }
  return result;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Strips control characters as well as blanks. The unsigned cast keeps bytes above 127 from
// counting as negative and being stripped too.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The number at the start of s (digits, point, sign and exponent), 0 when there is none.
double LeadingNumber(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && std::string_view("0123456789.+-eE").find(s[n]) != std::string_view::npos) ++n;
  std::string_view number = s.substr(0, n);
  // from_chars accepts a minus but no leading plus, so "+1" would otherwise read as 0.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  // Trailing characters that do not fit are ignored, so "1.5e" gives 1.5; a value out of range for
  // double gives 0.
  return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

// The nearest integer, halves to even; values beyond the 32-bit range give 0.
int32_t NearestInt(double v) {
  const double r = std::nearbyint(v);
  // The range is tested before the cast, since casting an out-of-range double is undefined. NaN
  // fails both comparisons and gives 0 as well.
  return r >= -2147483648.0 && r <= 2147483647.0 ? static_cast<int32_t>(r) : 0;
}

// Blank-separated columns of one line.
class TColumns {
 public:
  explicit TColumns(std::string_view line) : FRest(TrimView(line)) {}
  bool Empty() const { return FRest.empty(); }
  std::string_view Rest() const { return FRest; }
  // Uses up the whole column even when it holds no number, so a stray word reads as 0 and the next
  // call still gets the following column. At the end of the line it keeps returning 0.
  double Number() {
    const double v = LeadingNumber(FRest);
    Skip();
    return v;
  }
  int32_t Integer() { return NearestInt(Number()); }
  void Skip() {
    std::size_t i = 0;
    while (i < FRest.size() && !IsBlank(FRest[i])) ++i;
    FRest = TrimView(FRest.substr(i));
  }

 private:
  std::string_view FRest;
};

bool Contains(std::string_view s, std::string_view sub) {
  return s.find(sub) != std::string_view::npos;
}

// Element symbols in the order the atom lines are searched: the two-letter ones of codes 1..255
// first (each as written and upper-cased), then the one-letter ones.
struct TSymbolSearch {
  // Both lists are filled in rising code order; the upper-case form lets "CL" match as well as
  // "Cl".
  std::vector<std::pair<AnsiString, int>> TwoLetter, OneLetter;
  TSymbolSearch() {
    for (int code = 1; code <= 255; ++code) {
      const AnsiString s = TAtomArray::SymbolOfAtom(code);
      if (s.size() == 2) {
        TwoLetter.emplace_back(s, code);
        AnsiString upper = s;
        for (char& c : upper)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (upper != s) TwoLetter.emplace_back(upper, code);
      } else if (s.size() == 1) {
        OneLetter.emplace_back(s, code);
      }
    }
  }
  // The symbol may stand anywhere in the line. Two-letter symbols go first because "Cl" also
  // contains "C"; one-letter symbols are tried only when no two-letter one occurs. Returns 0 when
  // nothing matches.
  int Find(std::string_view line) const {
    // The first code in table order whose symbol occurs; the two forms of a symbol count as one.
    int best = 0;
    for (const auto& [s, code] : TwoLetter)
      if ((best == 0 || code < best) && Contains(line, s)) best = code;
    if (best != 0) return best;
    for (const auto& [s, code] : OneLetter)
      if (Contains(line, s)) return code;
    return 0;
  }
};

const TSymbolSearch& SymbolSearch() {
  static const TSymbolSearch search;
  return search;
}

// Read has to run before Finish. Atom numbers count from 1, so the per-atom lists have one extra
// slot and index 0 stays unused.
class TJcampReader {
 public:
  explicit TJcampReader(TStringList* list) : FList(list) {}

  // What starts a new record depends on the current one. Before the first record, "##" may stand
  // anywhere in the line; in a skipped or unknown record it must be at the very start; in a parsed
  // section it may stand anywhere ahead of a "$$" comment.
  void Read(std::string_view text) {
    TJcampEntry entry = jeNone;
    while (!text.empty()) {
      const std::string_view line = CutLine(text);
      if (entry == jeNone || entry >= jeSkipped) {
        const bool record = entry == jeNone ? Contains(line, "##") : line.substr(0, 2) == "##";
        if (!record) {
          if (entry == jeOther && FList) FList->Add(AnsiString(line));
          continue;
        }
      } else {
        // Cutting at "$$" keeps a "##" inside a comment from starting a record. The uncut line is
        // passed along too, because Bond reads the comment.
        std::string_view section = line.substr(0, line.find("$$"));
        if (!Contains(section, "##")) {
          if (!TrimView(section).empty()) Section(entry, line, section);
          continue;
        }
      }
      entry = SelectEntry(LabelOf(line));
      // Text after the end record is not looked at. A block that simply runs out without one is
      // still accepted.
      if (entry == jeEnd) return;
      if (entry == jeOther && FList) FList->Add(AnsiString(line));
      // The factor is the one value taken from the label line itself; other sections are read from
      // the lines that follow.
      if (entry == jeRasterFactor) RasterFactor(line);
    }
  }

  // Moves what was read into a new molecule; nullptr when no atom was read.
  std::unique_ptr<TSimpleMolecule> Finish() const {
    if (FAtoms.empty()) return nullptr;
    auto mol = std::make_unique<TSimpleMolecule>();
    TAtomArray& A = *mol->FAtom;
    TBondArray& B = *mol->FBond;
    const auto n = static_cast<uint32_t>(FAtoms.size());
    A.ReDim(n);
    for (uint32_t i = 1; i <= n; ++i) {
      TSingleAtom atom = FAtoms[i - 1];
      // Atoms past the working lists keep the values set when their line was read.
      if (i <= static_cast<uint32_t>(kWorkListSize)) {
        // The charge is cut to its low byte, read as signed, then limited to -7..8: 255 becomes
        // -1, and 9 becomes 8.
        atom.NC = static_cast<int8_t>(std::clamp<int>(static_cast<int8_t>(FCharge[i] & 0xFF), -7, 8));
        // Only the two low bits of RL carry the radical; the others are preserved.
        atom.RL = static_cast<uint8_t>((atom.RL & ~3) | (FRadical[i] & 3));
        atom.AStereo = FStereo[i];
        atom.RX = FX[i];
        atom.RY = FY[i];
        atom.RZ = FZ[i];
      }
      A.SetData(i, atom);
    }
    B.ReDim(static_cast<uint32_t>(FBonds.size()));
    for (uint32_t b = 1; b <= B.NBonds(); ++b) B.SetData(b, FBonds[b - 1]);

    // Needs the bonds in place. A pair matches its bond in either atom order, and a pair with no
    // such bond is dropped.
    for (const TPair& pair : FPairs)
      for (uint32_t b = 1; b <= B.NBonds(); ++b)
        if ((B.AT(b, 1) == pair.A1 && B.AT(b, 2) == pair.A2) ||
            (B.AT(b, 1) == pair.A2 && B.AT(b, 2) == pair.A1)) {
          B.SetBStereo(b, pair.Code);
          break;
        }

    // Valences from the bonds and the hydrogen counts held in NV.
    std::vector<int> used(n + 1, 0);
    // The count for each atom starts with the size of its charge, whatever its sign; the bond
    // orders are added next.
    for (uint32_t i = 1; i <= n; ++i) {
      int c = std::abs(A.NC(i));
      if (c > 9) c -= 9;
      used[i] = c;
    }
    for (uint32_t b = 1; b <= B.NBonds(); ++b) {
      const uint8_t tb = B.TB(b);
      // Types 1 to 3 add their own number, types from 9 up add 1, and 4 to 8 add nothing.
      const int add = tb >= 1 && tb <= 3 ? tb : (tb >= 9 ? 1 : 0);
      for (int k = 1; k <= 2; ++k)
        if (B.AT(b, k) >= 1 && B.AT(b, k) <= n) used[B.AT(b, k)] += add;
    }
    for (uint32_t i = 1; i <= n; ++i) {
      // NV still holds the hydrogen count here and is replaced by the valence. With two single
      // bonds, no charge and a usual valency of 4, a count of 2 gives 2 + 2 = 4, while a count of
      // 0 gives the smaller of 2 and 4, which is 2.
      const int h = A.NV(i), v = TAtomArray::ValencyOfAtom(A.NA(i)), c = used[i];
      A.SetNV(i, h == 0 ? (c < v ? c : v) : c + h);
    }

    mol->DefineConn();
    TInt32List& descriptors = *mol->atomicDescriptors();
    descriptors.Clear();
    for (uint32_t i = 0; i < A.NAtoms(); ++i) descriptors.Add(0);
    mol->correctBadStereo();

    // One "$$UP" or "$$DOWN" anywhere in the bond list turns off wedges from depth for the whole
    // molecule. This runs before Scale so that the sign of the depth is the one read, which a
    // negative factor would reverse.
    if (!FWedgeComment) WedgesFromDepth(*mol);
    Scale(*mol);
    if (A.NAtoms() == 0) return nullptr;
    return mol;
  }

 private:
  struct TPair {
    uint16_t A1, A2;
    uint8_t Code;
  };

  // CR LF counts as one line end, and a lone CR or LF also ends a line. Each call shortens the
  // text or empties it, so the loop in Read comes to an end.
  static std::string_view CutLine(std::string_view& text) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1));
    }
    return line;
  }

  static bool AtomInLists(int32_t atom, int32_t last) { return atom >= 1 && atom <= last; }

  // Also called for lines below the label, which therefore need an "=" too. A missing or
  // unreadable value leaves the earlier factor in place.
  void RasterFactor(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view value = TrimView(line.substr(eq + 1));
    if (value.empty()) return;
    // A copy of the settings with a point as separator, so the reading does not depend on the
    // user's locale.
    TFormatSettings period = FormatSettings;
    period.DecimalSeparator = '.';
    double v = 0;
    if (TryStrToFloat(value, v, period) && std::isfinite(v)) FFactor = static_cast<float>(v);
  }

  void Section(TJcampEntry entry, std::string_view raw, std::string_view line) {
    TColumns col(line);
    switch (entry) {
      case jeAtoms:
        Atom(line, col);
        break;
      case jeBonds:
        Bond(raw, col);
        break;
      case jeCharges: {
        // The columns are read in the order of the declarators, charge first and atom second. A
        // repeated atom takes the last value.
        const int32_t charge = col.Integer(), atom = col.Integer();
        if (AtomInLists(atom, kCoordinateAtoms)) FCharge[atom] = charge;
        break;
      }
      case jeRasterFactor:
        RasterFactor(line);
        break;
      case jeRadicals: {
        const int32_t electrons = col.Integer(), atom = col.Integer();
        // One or two electrons are both stored as 1; other counts are ignored.
        if (AtomInLists(atom, kCoordinateAtoms) && (electrons == 1 || electrons == 2)) FRadical[atom] = 1;
        break;
      }
      case jeStereoCentres: {
        const int32_t atom = col.Integer();
        // The letters are looked for in the whole line, upper case only. R gives 1, S gives 2, and
        // both together give 3.
        const bool r = Contains(line, "R"), s = Contains(line, "S");
        if (AtomInLists(atom, kWorkListSize) && (r || s))
          FStereo[atom] = static_cast<uint8_t>(r && s ? 3 : (r ? 1 : 2));
        break;
      }
      case jeStereoPairs: {
        // Coded like the centres: E is 1, Z is 2, both are 3, and a line with neither is dropped.
        const bool e = Contains(line, "E"), z = Contains(line, "Z");
        const uint8_t code = e && z ? 3 : (e ? 1 : (z ? 2 : 0));
        const int32_t a1 = col.Integer(), a2 = col.Integer();
        if (code != 0 && a1 > 0 && a2 > 0 && a1 <= 65535 && a2 <= 65535 && FPairs.size() < kMaxStereoPairs)
          FPairs.push_back({static_cast<uint16_t>(a1), static_cast<uint16_t>(a2), code});
        break;
      }
      case jeCoordinates: {
        const int32_t atom = col.Integer();
        const double x = col.Number(), y = col.Number(), z = col.Number();
        if (AtomInLists(atom, kCoordinateAtoms)) {
          FX[atom] = static_cast<float>(x);
          // The y axis is turned over: 3 in the text is stored as -3.
          FY[atom] = static_cast<float>(-y);
          FZ[atom] = static_cast<float>(z);
        }
        break;
      }
      default:
        break;
    }
  }

  // An atom's number is its place among the accepted lines; the number written in the first column
  // is not used. A line without a known symbol adds no atom.
  void Atom(std::string_view line, TColumns& col) {
    const int code = SymbolSearch().Find(line);
    if (code == 0 || FAtoms.size() >= kMaxAtoms) return;
    TSingleAtom atom{};
    TAtomArray::AtomZero(atom);
    atom.NA = static_cast<uint8_t>(code);
    if (const std::size_t caret = line.find('^'); caret != std::string_view::npos) {
      const int32_t mass = NearestInt(LeadingNumber(line.substr(caret + 1)));
      if (mass != 0) {
        // The isotope is kept as a shift from the rounded atomic mass: "^13" on carbon, mass 12,
        // gives 1. The clamp keeps the shift within the signed byte.
        const int32_t shift = mass - NearestInt(TAtomArray::MassOfAtom(code));
        atom.IZ = static_cast<int8_t>(std::clamp(shift, -127, 127));
      }
    }
    // Passes over the first two columns so that the third, the hydrogen count, is next; a line
    // without it counts as 0.
    col.Skip();
    col.Skip();
    // The hydrogen count waits in NV until the valences are worked out.
    const int32_t nh = col.Empty() ? 0 : col.Integer();
    atom.NV = static_cast<uint8_t>(std::clamp(nh, 0, 255));
    FAtoms.push_back(atom);
  }

  // The type is settled in steps, each overriding the one before: the letter, a numeric comment,
  // then "$$EITHER", "$$UP" and "$$DOWN". So "1 2 S $$6" starts as btSingle and ends as btWedgeUp.
  void Bond(std::string_view raw, TColumns& col) {
    const bool either = Contains(raw, "$$EITHER"), up = Contains(raw, "$$UP"), down = Contains(raw, "$$DOWN");
    const std::size_t comment = raw.find("$$");
    const std::string_view note =
        comment == std::string_view::npos ? std::string_view() : TrimView(raw.substr(comment + 2));
    const int32_t a1 = col.Integer(), a2 = col.Integer();
    const char letter = col.Empty() ? '\0' : col.Rest().front();
    int type = 0;
    switch (letter) {
      case 'S':
      case 's':
        type = btSingle;
        break;
      case 'D':
      case 'd':
        type = btDouble;
        break;
      case 'T':
      case 't':
        type = btTriple;
        break;
      case 'R':
      case 'r':
        type = btAromatic;
        break;
      case 'I':
      case 'i':
        type = btSingleOrDouble;
        break;
      case 'A':
      case 'a':
      case 'K':
      case 'k':
        type = btSingleOrAromatic;
        break;
      case 'N':
      case 'n':
        type = btAny;
        break;
      default:
        break;
    }
    int32_t code = 0;
    // Applies only when the whole comment is an integer; other codes leave the letter's type
    // unchanged.
    if (!note.empty() && TryStrToInt(note, code)) {
      if (code == 5) type = btAromatic;
      if (code == 6) type = btWedgeUp;
      if (code == 7) type = btWedgeDown;
      if (code == 8) type = btWedgeEither;
      if (code >= 9 && code <= 12) type = btSingleOrAromatic;
    }
    if (either) type = btWedgeEither;
    if (up) type = btWedgeUp;
    if (down) type = btWedgeDown;
    // Only the words set this flag. A wedge given as code 6 or 7 does not, so depth wedges may
    // still be added.
    if (up || down) FWedgeComment = true;
    // Drops bonds without a known type, bonds from an atom to itself and numbers that do not fit
    // 16 bits. The atom list may come later, so the numbers are not compared with it here.
    if (type <= 0 || a1 <= 0 || a2 <= 0 || a1 == a2 || a1 > 65535 || a2 > 65535) return;
    TSingleBond bond{};
    TBondArray::BondZero(bond);
    bond.TB = static_cast<uint8_t>(type);
    bond.AT[0] = static_cast<uint16_t>(a1);
    bond.AT[1] = static_cast<uint16_t>(a2);
    FBonds.push_back(bond);
  }

  // Out-of-plane atoms get a wedge from the neighbour that most likely is the stereo centre.
  static void WedgesFromDepth(TSimpleMolecule& mol) {
    TAtomArray& A = *mol.FAtom;
    TBondArray& B = *mol.FBond;
    for (uint32_t a = 1; a <= A.NAtoms(); ++a) {
      if (A.RZ(a) == 0 || A.NB(a) == 0) continue;
      uint16_t best = 0;
      int bestPriority = -1;
      for (int k = 1; k <= A.NB(a); ++k) {
        const uint16_t nb = A.AC(a, k);
        // A neighbour marked R or S scores 100 and so beats unmarked ones, which score their
        // number of neighbours. On equal scores the first neighbour stays.
        const int priority = A.AStereo(nb) == 1 || A.AStereo(nb) == 2 ? 100 : A.NB(nb);
        if (priority > bestPriority) {
          bestPriority = priority;
          best = nb;
        }
      }
      for (uint32_t b = 1; b <= B.NBonds(); ++b) {
        if (!((B.AT(b, 1) == a && B.AT(b, 2) == best) || (B.AT(b, 1) == best && B.AT(b, 2) == a))) continue;
        B.SetTB(b, A.RZ(a) > 0 ? btWedgeUp : btWedgeDown);
        // The chosen centre becomes the first atom of the bond and the out-of-plane atom the
        // second, since the wedge's direction follows the atom order.
        B.SetAT(b, 1, best);
        B.SetAT(b, 2, static_cast<uint16_t>(a));
        break;
      }
    }
  }

  void Scale(TSimpleMolecule& mol) const {
    TAtomArray& A = *mol.FAtom;
    const uint32_t n = A.NAtoms();
    // Zero means that no usable factor was read, and the size is then worked out from the
    // coordinates.
    if (FFactor != 0) {
      for (uint32_t i = 1; i <= n; ++i) {
        A.SetRX(i, A.RX(i) * FFactor);
        A.SetRY(i, A.RY(i) * FFactor);
        A.SetRZ(i, A.RZ(i) * FFactor);
      }
      return;
    }
    // One range is taken over x and y together, so both axes get the same scale and the drawing
    // keeps its proportions.
    double lo = 100000, hi = -100000;
    for (uint32_t i = 1; i <= n; ++i) {
      lo = std::min({lo, static_cast<double>(A.RX(i)), static_cast<double>(A.RY(i))});
      hi = std::max({hi, static_cast<double>(A.RX(i)), static_cast<double>(A.RY(i))});
    }
    double ratio = 0;
    if (lo == 0 && hi == 0) {
      ratio = 1;
    } else if (hi != 0) {
      ratio = lo / hi;
    }
    // Leaves the coordinates alone when their range is very small compared with their size, or
    // when all are zero. Equal limits give a ratio of 1, so the division below never has a zero
    // span.
    if (ratio >= 0.99 && ratio <= 1.01) return;
    // Maps the range to 0..500/30, about 16.67. With limits -100 and 900, f is 500/30000, so -100
    // goes to 0 and 900 to about 16.67. Depth is scaled but not shifted, which keeps its sign.
    const double f = 500 / ((hi - lo) * 30);
    for (uint32_t i = 1; i <= n; ++i) {
      A.SetRX(i, static_cast<float>((A.RX(i) - lo) * f));
      A.SetRY(i, static_cast<float>((A.RY(i) - lo) * f));
      A.SetRZ(i, static_cast<float>(A.RZ(i) * f));
    }
  }

  // Belongs to the caller and may be null, so it is tested before each use.
  TStringList* FList;
  std::vector<TSingleAtom> FAtoms;
  std::vector<TSingleBond> FBonds;
  std::vector<TPair> FPairs;
  std::vector<int32_t> FCharge = std::vector<int32_t>(kWorkListSize + 1, 0);
  std::vector<uint8_t> FRadical = std::vector<uint8_t>(kWorkListSize + 1, 0);
  std::vector<uint8_t> FStereo = std::vector<uint8_t>(kWorkListSize + 1, 0);
  std::vector<float> FX = std::vector<float>(kWorkListSize + 1, 0.0f);
  std::vector<float> FY = std::vector<float>(kWorkListSize + 1, 0.0f);
  std::vector<float> FZ = std::vector<float>(kWorkListSize + 1, 0.0f);
  float FFactor = 0;
  bool FWedgeComment = false;
};

}  // namespace

// List is cleared only after the first check, so a null Mol or empty Text leaves it as it was.
// After a later failure it may already hold lines.
bool JCAMPCSToStructure(TSimpleMolecule* Mol, const AnsiString& Text, TStringList* List) {
  if (!Mol || Text.empty()) return false;
  try {
    if (List) List->Clear();
    TJcampReader reader(List);
    reader.Read(Text);
    const std::unique_ptr<TSimpleMolecule> work = reader.Finish();
    if (!work) return false;
    Mol->MoleculeCopy(work.get());
    return true;
  } catch (...) {
    return false;
  }
}
