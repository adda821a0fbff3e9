#include "formats/inchistructure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "formats/inchiintf.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int sLibraryFailed = 3605;

// Frees the library's output however the conversion ends.
class TOutputGuard {
 public:
  explicit TOutputGuard(inchi_OutputStruct& output) : FOutput(output) {}
  ~TOutputGuard() { InChI_FreeStructFromINCHI(&FOutput); }
  TOutputGuard(const TOutputGuard&) = delete;
  TOutputGuard& operator=(const TOutputGuard&) = delete;

 private:
  inchi_OutputStruct& FOutput;
};

bool BondExists(const TBondArray& bonds, uint16_t a1, uint16_t a2) {
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b)
    if ((bonds.AT(b, 1) == a1 && bonds.AT(b, 2) == a2) || (bonds.AT(b, 1) == a2 && bonds.AT(b, 2) == a1))
      return true;
  return false;
}

void AppendAtom(TSimpleMolecule& Mol, const inchi_Atom& source, uint16_t position) {
  TSingleAtom a{};
  a.NA = static_cast<uint8_t>(std::max(0, TAtomArray::PositionOfAtom(source.elname)));
  a.NV = TAtomArray::ValencyOfAtom(a.NA);
  a.NC = source.charge;
  a.RL = static_cast<uint8_t>(source.radical == 1 || source.radical == 2 ? source.radical : 0);
  if (source.isotopic_mass > 200)
    a.IZ = static_cast<int8_t>(source.isotopic_mass - inchi_IsotopicShift);
  else if (source.isotopic_mass != 0)
    a.IZ = static_cast<int8_t>(source.isotopic_mass - 100);
  a.RX = static_cast<float>(source.x);
  a.RY = static_cast<float>(-source.y);
  a.AEnumerator = position;
  a.ABColor = clDefaultColor;
  const uint32_t i = Mol.FAtom->NAtoms() + 1;
  Mol.FAtom->ReDim(i);
  Mol.FAtom->SetData(i, a);
}

void AppendBond(TSimpleMolecule& Mol, uint16_t a1, uint16_t a2, int type) {
  TSingleBond b{};
  b.TB = static_cast<uint8_t>(type);
  b.AT[0] = a1;
  b.AT[1] = a2;
  const uint32_t i = Mol.FBond->NBonds() + 1;
  Mol.FBond->ReDim(i);
  Mol.FBond->SetData(i, b);
}

// The atom whose AEnumerator is Enumerator; 0 when none.
uint16_t AtomByEnumerator(const TSimpleMolecule& Mol, int Enumerator) {
  for (uint32_t i = 1; i <= Mol.FAtom->NAtoms(); ++i)
    if (Mol.FAtom->AEnumerator(i) == Enumerator) return static_cast<uint16_t>(i);
  return 0;
}

struct TVec {
  double x, y;
};
TVec UnitFrom(const TAtomArray& atoms, uint16_t from, uint16_t to) {
  TVec v{static_cast<double>(atoms.RX(to)) - atoms.RX(from),
         static_cast<double>(atoms.RY(to)) - atoms.RY(from)};
  const double l = std::hypot(v.x, v.y);
  return l == 0 ? v : TVec{v.x / l, v.y / l};
}

// The library gives isotopic hydrogens (1H, D, T) only as counts on their atom; they become
// explicit hydrogen atoms with their mass shift, which the hydrogen removal keeps.
void AddIsotopicHydrogens(TSimpleMolecule& Mol, const inchi_Atom* Atoms, int N) {
  for (int i = 0; i < N; ++i) {
    for (int k = 1; k <= inchi_NumHIsotopes; ++k) {
      for (int c = 0; c < Atoms[i].num_iso_H[k]; ++c) {
        inchi_Atom h{};
        h.elname[0] = 'H';
        h.x = Atoms[i].x;
        h.y = Atoms[i].y;
        AppendAtom(Mol, h, static_cast<uint16_t>(Mol.FAtom->NAtoms() + 1));
        const auto atom = static_cast<uint16_t>(Mol.FAtom->NAtoms());
        Mol.FAtom->SetIZ(atom, static_cast<int8_t>(k - 1));
        AppendBond(Mol, static_cast<uint16_t>(i + 1), atom, btSingle);
      }
    }
  }
}

bool SamePair(uint16_t a, uint16_t b, const std::pair<uint16_t, uint16_t>& p) {
  return (a == p.first && b == p.second) || (a == p.second && b == p.first);
}

// Double bonds whose geometry the InChI leaves open but whose drawing shows one get an either
// bond beside them (as the molfile readers do), so that the drawing claims no configuration.
void MarkOpenDoubleBonds(TSimpleMolecule& Mol, const std::vector<std::pair<uint16_t, uint16_t>>& Defined) {
  TBondArray& bonds = *Mol.FBond;
  TAtomArray& atoms = *Mol.FAtom;
  TBondConnection bk(Mol.ListarSize());
  Mol.DefineBondConnection(bk);
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.TB(b) != btDouble || bonds.DB(b) >= 2) continue;
    const uint16_t a1 = bonds.AT(b, 1), a2 = bonds.AT(b, 2);
    const uint16_t e1 = atoms.AEnumerator(a1), e2 = atoms.AEnumerator(a2);
    if (std::any_of(Defined.begin(), Defined.end(), [&](auto& p) { return SamePair(e1, e2, p); })) continue;
    uint16_t ze = 0;
    Mol.AnalizeZE(static_cast<uint16_t>(b), ze);
    if (ze == 0) continue;
    bool done = false;
    for (uint16_t end : {a1, a2})
      for (int k = 1; k <= bk.NB(end) && !done; ++k)
        if (bonds.TB(bk.BN(end, k)) == btWedgeEither) done = true;
    // The bond the molfile readers would choose, else any single bond at the double bond.
    for (int pass = 1; pass <= 2; ++pass) {
      for (uint16_t end : {a1, a2}) {
        for (int k = 1; k <= bk.NB(end) && !done; ++k) {
          const uint16_t other = bk.BN(end, k);
          if (other == b || bonds.TB(other) != btSingle) continue;
          if (pass == 1 && !Mol.canInsertEither(end, other, bk)) continue;
          const uint16_t far = bonds.AT(other, 1) == end ? bonds.AT(other, 2) : bonds.AT(other, 1);
          bonds.SetAT(other, 1, end);
          bonds.SetAT(other, 2, far);
          bonds.SetTB(other, btWedgeEither);
          done = true;
        }
      }
    }
  }
}

void DrawDoubleBond(TSimpleMolecule& Mol, const inchi_Stereo0D& s) {
  uint16_t a[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = AtomByEnumerator(Mol, s.neighbor[k] + 1);
    if (a[k] == 0) return;
  }
  TBondArray& bonds = *Mol.FBond;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.TB(b) != btDouble || bonds.DB(b) >= 2) continue;
    const uint16_t b1 = bonds.AT(b, 1), b2 = bonds.AT(b, 2);
    if (!((b1 == a[1] && b2 == a[2]) || (b1 == a[2] && b2 == a[1]))) continue;
    const TVec u = UnitFrom(*Mol.FAtom, a[1], a[0]), v = UnitFrom(*Mol.FAtom, a[2], a[3]);
    const double d = u.x * v.x + u.y * v.y;
    if ((d < 0 && s.parity == 1) || (d > 0 && s.parity == 2))
      DrawingServices().MirrorFragmentAtBond(Mol, static_cast<int>(b));
    uint16_t ze = 0;
    Mol.AnalizeZE(static_cast<uint16_t>(b), ze);
    bonds.SetBStereo(b, ze);
  }
}

// Moves a wedge that ends at a hydrogen, reversed, to another single bond of its centre.
void MoveWedgesOffHydrogens(TSimpleMolecule& Mol) {
  TBondArray& bonds = *Mol.FBond;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    const uint8_t tb = bonds.TB(b);
    if ((tb != btWedgeUp && tb != btWedgeDown) || Mol.FAtom->NA(bonds.AT(b, 2)) != 1) continue;
    const uint16_t centre = bonds.AT(b, 1);
    uint32_t chosen = 0;
    for (uint32_t j = 1; j <= bonds.NBonds(); ++j) {
      if (j == b || bonds.TB(j) != btSingle || (bonds.AT(j, 1) != centre && bonds.AT(j, 2) != centre))
        continue;
      if (chosen == 0 || bonds.DB(j) < 2) chosen = j;
    }
    if (chosen == 0) continue;
    if (bonds.AT(chosen, 1) != centre) {
      const uint16_t other = bonds.AT(chosen, 1);
      bonds.SetAT(chosen, 2, other);
      bonds.SetAT(chosen, 1, centre);
    }
    bonds.SetTB(chosen, tb == btWedgeUp ? btWedgeDown : btWedgeUp);
    bonds.SetTB(b, btSingle);
  }
}

// The number of atoms that the formula layer counts (hydrogens included), components times their
// multipliers; -1 when the layer breaks the formula syntax (components of an optional multiplier
// and elements, each a capital, small letters and an optional count) or counts more atoms than
// the library's largest structures hold. The library takes stray characters and huge counts into
// its table sizes unchecked.
long FormulaAtoms(std::string_view formula) {
  constexpr long kMostAtoms = 32767;
  auto number = [&](std::size_t& k) {
    long value = 0;
    while (k < formula.size() && formula[k] >= '0' && formula[k] <= '9') {
      value = value * 10 + (formula[k++] - '0');
      if (value > kMostAtoms) return kMostAtoms + 1;
    }
    return value;
  };
  long total = 0;
  std::size_t k = 0;
  while (k <= formula.size()) {
    long multiplier = number(k);
    if (multiplier == 0) multiplier = 1;
    long atoms = 0;
    bool element = false;
    while (k < formula.size() && formula[k] != '.') {
      if (formula[k] < 'A' || formula[k] > 'Z') return -1;
      ++k;
      while (k < formula.size() && formula[k] >= 'a' && formula[k] <= 'z') ++k;
      const long count = number(k);
      atoms += count == 0 ? 1 : count;
      element = true;
      if (atoms > kMostAtoms) return -1;
    }
    if (!element) return -1;
    total += multiplier * atoms;
    if (total > kMostAtoms) return -1;
    ++k;
  }
  return total;
}

// Whether the layers whose characters the InChI syntax fixes use only those, and number no atom
// beyond the formula's: the library reads letters in a connection layer, or an atom number past
// its atoms, beyond the end of its tables. Layers of other kinds (isotopes, fixed hydrogens,
// reconnected metals) are left to the library.
bool LayersWellFormed(std::string_view inchi) {
  const std::size_t first = inchi.find('/');
  if (first == std::string_view::npos) return true;
  std::string_view rest = inchi.substr(first + 1);
  long atoms = -1;
  while (!rest.empty()) {
    const std::size_t end = rest.find('/');
    const std::string_view layer = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (atoms < 0) {
      // A structure has a formula first; only a lone proton ("p+1") goes without one.
      if (!layer.empty() && layer[0] == 'p') {
        atoms = 0;
      } else {
        atoms = FormulaAtoms(layer);
        if (atoms < 0) return false;
        continue;
      }
    }
    if (layer.empty()) return false;
    std::string_view allowed;
    switch (layer[0]) {
      case 'c':
        allowed = "0123456789-,;()*.";
        break;
      case 'h':
        allowed = "0123456789H-,;()*.";
        break;
      case 'q':
      case 'p':
        allowed = "0123456789+-;*.";
        break;
      case 'b':
      case 't':
        allowed = "0123456789+-?,;*.";
        break;
      case 'm':
      case 's':
        allowed = "0123456789.;";
        break;
      default:
        continue;
    }
    if (layer.find_first_not_of(allowed, 1) != std::string_view::npos) return false;
    if (std::string_view("chbt").find(layer[0]) == std::string_view::npos) continue;
    // Atom numbers; the digits after "H" in the hydrogen layer are counts.
    for (std::size_t k = 1; k < layer.size();) {
      if (layer[k] < '0' || layer[k] > '9') {
        ++k;
        continue;
      }
      const bool count = layer[k - 1] == 'H';
      long number = 0;
      while (k < layer.size() && layer[k] >= '0' && layer[k] <= '9' && number <= atoms)
        number = number * 10 + (layer[k++] - '0');
      while (k < layer.size() && layer[k] >= '0' && layer[k] <= '9') ++k;
      if (!count && number > atoms) return false;
    }
  }
  return true;
}

}  // namespace

void StructureFromInChI(const AnsiString& InChI, TSimpleMolecule& Mol, AnsiString& ErrorText) {
  if (!InChILibraryLoaded()) {
    ErrorText = InChINotLoadedText();
    return;
  }
  ErrorText.clear();
  Mol.MoleculeZero();
  if (InChI.empty()) return;
  if (!LayersWellFormed(InChI)) {
    ErrorText = "Malformed InChI layer";
    return;
  }

  std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::vector<char> text(InChI.begin(), InChI.end());
  text.push_back('\0');
  char options[] = "-W60";  // '-' is this library build's option prefix
  inchi_InputINCHI input{text.data(), options};
  inchi_OutputStruct output{};
  TOutputGuard guard(output);
  const int result = InChI_GetStructFromINCHI(&input, &output);
  if (result != inchi_RetOkay && result != inchi_RetWarning) {
    ErrorText = output.szMessage ? output.szMessage : "";
    // A failure must never read as success to the caller.
    if (ErrorText.empty()) ErrorText = Format(GetResString(sLibraryFailed), result);
    return;
  }

  const int n = std::max<int>(0, output.num_atoms);
  bool hasCoordinates = false;
  for (int i = 0; i < n; ++i) {
    const inchi_Atom& a = output.atom[i];
    AppendAtom(Mol, a, static_cast<uint16_t>(i + 1));
    if (std::fabs(a.x) > 0.1 || std::fabs(a.y) > 0.1) hasCoordinates = true;
  }
  std::uniform_int_distribution<int> cell(0, 9);
  for (int i = 0; i < n; ++i) {
    const inchi_Atom& a = output.atom[i];
    const auto atom = static_cast<uint16_t>(i + 1);
    if (!hasCoordinates) {
      Mol.FAtom->SetRX(atom, static_cast<float>(cell(random)));
      Mol.FAtom->SetRY(atom, static_cast<float>(cell(random)));
    }
    for (int k = 0; k < std::min<int>(a.num_bonds, inchi_MaxVal); ++k) {
      const int neighbour = a.neighbor[k] + 1;
      if (neighbour < 1 || neighbour > n) continue;
      if (!BondExists(*Mol.FBond, atom, static_cast<uint16_t>(neighbour)))
        AppendBond(Mol, atom, static_cast<uint16_t>(neighbour), a.bond_type[k]);
    }
  }
  AddIsotopicHydrogens(Mol, output.atom, n);
  Mol.DefineConn();
  Mol.DetermineFormula();
  Mol.AllAboutCycles();
  Mol.RedrawMolecule();

  const int stereoCount = output.stereo0D ? std::max<int>(0, output.num_stereo0D) : 0;
  for (int k = 0; k < stereoCount; ++k)
    if (output.stereo0D[k].type == inchi_StereoDoubleBond) DrawDoubleBond(Mol, output.stereo0D[k]);
  for (int k = 0; k < stereoCount; ++k) {
    const inchi_Stereo0D& s = output.stereo0D[k];
    if (s.type != inchi_StereoTetrahedral || s.parity == 3) continue;
    const uint16_t centre = AtomByEnumerator(Mol, s.central_atom + 1);
    if (centre == 0) continue;
    // The library counts its parity over the element's neighbour list, which puts a hydrogen
    // first; the molecule counts over the neighbours by atom number and the other way round. An
    // even reordering therefore turns the parity over, an odd one keeps it.
    int parity = s.parity == 2 ? 2 : s.parity == 1 ? 1 : 0;
    int swaps = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j)
        if (s.neighbor[i] > s.neighbor[j]) ++swaps;
    if (parity != 0 && swaps % 2 == 0) parity = 3 - parity;
    Mol.AssignBondFromStereodescriptor(centre, parity, false);
  }
  MoveWedgesOffHydrogens(Mol);
  Mol.RemoveExplicitHydrogens();
  DrawingServices().GenerateCoordinates(Mol);

  std::vector<std::pair<uint16_t, uint16_t>> defined;
  for (int k = 0; k < stereoCount; ++k)
    if (output.stereo0D[k].type == inchi_StereoDoubleBond)
      defined.emplace_back(output.stereo0D[k].neighbor[1] + 1, output.stereo0D[k].neighbor[2] + 1);
  TBondArray& bonds = *Mol.FBond;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.BStereo(b) == 0) continue;
    uint16_t ze = 0;
    Mol.AnalizeZE(static_cast<uint16_t>(b), ze);
    if (ze != bonds.BStereo(b)) DrawingServices().MirrorFragmentAtBond(Mol, static_cast<int>(b));
    bonds.SetBStereo(b, 0);
  }
  MarkOpenDoubleBonds(Mol, defined);
}
