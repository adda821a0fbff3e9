/*
 * Reads one molfile or SD record from a text file straight into the caller's molecule, and holds
 * the repair passes that the in-memory reader also uses. SDFLoad goes through header, counts,
 * V2000 blocks or V3000 table, and the properties block, then restores hydrogens, turns parities
 * into wedges and removes the atoms of collapsed groups. Parities and stated valences go by atom
 * number, so they are used up before that removal renumbers the atoms. AEnumerator carries the
 * mapping number at first, but marks atoms for deletion once a group has been collapsed.
 */
#include "formats/sdfread.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/textfiles.h"
#include "core/undef.h"
#include "formats/molfileformat.h"
#include "formats/molfilemessages.h"
#include "formats/molfilepasses.h"
#include "formats/molfileprops.h"
#include "formats/molfilev3000.h"
#include "molecule/grouplib.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

void ReadMolLine(TextFile& F, AnsiString& line, TStrings* Lines) {
  Readln(F, line);
  if (Lines) Lines->Add(line);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // A text shorter than the prefix compares unequal, because substr stops at its end.
  return s.substr(0, prefix.size()) == prefix;
}

void SetGroupID(TAtomArray& A, uint32_t atom, uint16_t id) {
  TSingleAtom rec = A.Data(atom);
  rec.GroupID = id;
  A.SetData(atom, rec);
}

// An ammonium nitrogen (charge +1, no negatively charged neighbour; checkAromatic: no aromatic
// bond) gets the hydrogens that its charge gives it as atoms.
void AddAmmoniumHydrogens(TSimpleMolecule& mol, uint32_t i, bool checkAromatic) {
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  bool skip = false;
  // A negative neighbour, as in a nitro group, already balances the charge, so no hydrogens are
  // due.
  for (int k = 1; k <= A.NB(i) && !skip; ++k) skip = A.NC(A.AC(i, k)) < 0;
  if (checkAromatic)
    for (uint32_t b = 1; b <= B.NBonds() && !skip; ++b)
      skip = B.TB(b) == btAromatic && (B.AT(b, 1) == i || B.AT(b, 2) == i);
  if (skip) return;
  // A charged nitrogen with one single bond gets 5 - 1 - 1 - 0 = 3 hydrogens, and one with four
  // single bonds gets 5 - 4 - 1 = 0. A negative count adds none, as the loop does not run.
  const int count = 5 - A.CurrValence(i) - std::abs(A.NC(i)) - A.RadVal(i);
  RandomizeMolecule();
  for (int h = 0; h < count; ++h) mol.AddDefaultHydrogen(static_cast<int>(i), false);
}

// Step "sulfoxide" and "ammonium" of the reader: charge-separated S+-O- become S=O, and ammonium
// nitrogens get their hydrogens as atoms. checkAromatic: an aromatic bond at the nitrogen excludes it.
void NormaliseCharges(TSimpleMolecule& mol, bool checkAromatic) {
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  // Fixed before any hydrogen is added, so the second loop does not visit atoms created by itself.
  const uint32_t nAtoms = A.NAtoms();
  auto bondBetween = [&](uint32_t a1, uint32_t a2) -> uint32_t {
    for (uint32_t b = 1; b <= B.NBonds(); ++b)
      if ((B.AT(b, 1) == a1 && B.AT(b, 2) == a2) || (B.AT(b, 1) == a2 && B.AT(b, 2) == a1)) return b;
    return 0;
  };
  for (uint32_t i = 1; i <= nAtoms; ++i) {
    if (A.NA(i) != 16 || A.NC(i) != 1 || A.NB(i) != 4) continue;
    uint32_t oxygen = 0;
    for (int k = 1; k <= A.NB(i); ++k) {
      const uint16_t n = A.AC(i, k);
      // With several negative oxygens the last one in the neighbour list is used; the others keep
      // their charge.
      if (A.NA(n) == 8 && A.NC(n) == -1) oxygen = n;
    }
    if (oxygen == 0) continue;
    const uint32_t b = bondBetween(i, oxygen);
    if (b == 0 || B.TB(b) != btSingle) continue;
    // A wedge at the sulphur means a drawn configuration, and such a centre keeps its charges and
    // its single bond.
    bool wedged = false;
    for (uint32_t w = 1; w <= B.NBonds() && !wedged; ++w)
      wedged = (B.TB(w) == btWedgeUp || B.TB(w) == btWedgeDown) && (B.AT(w, 1) == i || B.AT(w, 2) == i);
    if (wedged) continue;
    // The charges +1 and -1 go together, so the total charge of the molecule stays the same while
    // the bond becomes double.
    A.SetNC(i, 0);
    A.SetNC(oxygen, 0);
    B.SetTB(b, btDouble);
  }
  for (uint32_t i = 1; i <= nAtoms; ++i)
    if (A.NA(i) == 7 && A.NC(i) == 1) AddAmmoniumHydrogens(mol, i, checkAromatic);
}

// Deletes the atoms whose AEnumerator is set, with the bonds that touch them; the numbers of the
// remaining atoms close up in order.
void DeleteMarkedAtoms(TSimpleMolecule& mol) {
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  const uint32_t n = A.NAtoms();
  // Maps old to new numbers, with 0 for a deleted atom: of five atoms with 2 and 4 marked, atoms
  // 1, 3 and 5 become 1, 2 and 3.
  std::vector<uint16_t> newNumber(n + 1, 0);
  uint32_t kept = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    if (A.AEnumerator(i) != 0) continue;
    newNumber[i] = static_cast<uint16_t>(++kept);
    // The new place is never behind the old one, so moving forward through the table overwrites no
    // atom that is still to be read.
    if (kept != i) A.SetData(kept, A.Data(i));
  }
  uint32_t keptBonds = 0;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    TSingleBond bond = B.Data(b);
    // The range test comes first because the atom numbers serve as indexes into newNumber.
    if (bond.AT[0] > n || bond.AT[1] > n || newNumber[bond.AT[0]] == 0 || newNumber[bond.AT[1]] == 0)
      continue;
    bond.AT[0] = newNumber[bond.AT[0]];
    bond.AT[1] = newNumber[bond.AT[1]];
    B.SetData(++keptBonds, bond);
  }
  // The tables are cut only after everything has moved. The neighbour lists still hold the old
  // numbers, so the caller has to run DefineConn afterwards.
  A.ReDim(kept);
  B.ReDim(keptBonds);
}

// The valence clean-up after reading: an explicit valence that gives the same hydrogen count as the
// element's default one is dropped.
void CleanValences(TSimpleMolecule& mol) {
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  const uint32_t n = A.NAtoms();
  std::vector<int> used(n + 1, 0);
  // Charge and unpaired electrons use up valence in the same way as bonds do; the bond orders are
  // added below.
  for (uint32_t i = 1; i <= n; ++i) used[i] = std::abs(A.NC(i)) + A.RadVal(i);
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    // Bond types not named below count 8, more than the usual valences, so both hydrogen counts
    // compared at the end come out as 0 and the explicit valence is dropped.
    int order = 8;
    switch (B.TB(b)) {
      case btSingle:
      case btWedgeUp:
      case btWedgeDown:
      case btWedgeEither:
        order = 1;
        break;
      case btDouble:
        order = 2;
        break;
      case btTriple:
        order = 3;
        break;
      case btSingleOrAromatic:
        order = 0;
        break;
      default:
        break;
    }
    for (int k = 1; k <= 2; ++k)
      if (B.AT(b, k) >= 1 && B.AT(b, k) <= n) used[B.AT(b, k)] += order;
  }
  for (uint32_t i = 1; i <= n; ++i) {
    const int def = TAtomArray::ValencyOfAtom(A.NA(i));
    const int nv = A.NV(i);
    // With a default of 4 and four places used, an explicit 2 is dropped, since both leave 0
    // hydrogens; an explicit 5 stays, since it leaves 1.
    if (nv != def && std::max(0, nv - used[i]) == std::max(0, def - used[i])) A.SetNV(i, 0);
  }
}

// Double bonds whose configuration the file left open: in a ring the mark goes; elsewhere a
// neighbouring single bond becomes an either bond, unless one touches the double bond already;
// where no neighbouring bond can take that mark the double bond keeps its open mark.
void ResolveOpenDoubleBonds(TSimpleMolecule& mol) {
  TBondArray& B = *mol.FBond;
  bool any = false;
  for (uint32_t b = 1; b <= B.NBonds() && !any; ++b) any = B.TB(b) == btDouble && B.BStereo(b) == 3;
  // Most of the cost is in building the bond connections, which is spared when no double bond is
  // marked open.
  if (!any) return;
  TBondConnection bk(std::max<uint32_t>(mol.FAtom->NAtoms(), 1));
  mol.DefineBondConnection(bk);
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    if (B.TB(b) != btDouble || B.BStereo(b) != 3) continue;
    if (B.DB(b) != 0 && B.DB(b) < 10) {
      B.SetBStereo(b, 0);
      continue;
    }
    const uint16_t ends[2] = {B.AT(b, 1), B.AT(b, 2)};
    bool either = false;
    // The bonds at both ends are searched, since an either bond on one side is enough to leave the
    // configuration open.
    for (const uint16_t a : ends)
      for (int k = 1; k <= bk.NB(a) && !either; ++k) either = B.TB(bk.BN(a, k)) == btWedgeEither;
    for (int e = 0; e < 2 && !either; ++e) {
      for (int k = 1; k <= bk.NB(ends[e]) && !either; ++k) {
        const uint16_t other = bk.BN(ends[e], k);
        if (other == b || !mol.canInsertEither(ends[e], other, bk)) continue;
        // The change takes effect at once: a second open double bond that shares this single bond
        // finds the either mark in its own search and adds no other.
        B.SetTB(other, btWedgeEither);
        either = true;
      }
    }
    // Without an either bond beside it the bond keeps its own mark: clearing it would turn the
    // drawn geometry into a configuration that the file leaves open.
    if (either) B.SetBStereo(b, 0);
  }
}

// The "G " line of a group: atom a becomes the abbreviation of its side of the bond to p when the
// group library knows the text and the masses agree; an unknown text "R1".."R9" labels atom a.
class TGroupCollapser {
 public:
  explicit TGroupCollapser(TSimpleMolecule& mol) : FMol(mol) {}
  bool Collapsed() const { return FStarted; }

  void Apply(std::string_view gLine, const AnsiString& text, bool collapse) {
    // Dropping the leading "G" leaves the numbers of atom a and its neighbour p as the first two
    // words.
    const std::vector<std::string_view> t = MolfileTokens(gLine.substr(1));
    int32_t a = 0, p = 0;
    const bool parsed = t.size() >= 2 && TryStrToInt(t[0], a) && TryStrToInt(t[1], p);
    const int32_t index = GroupLibIndex(text);
    TAtomArray& A = *FMol.FAtom;
    // A text the library knows does nothing when collapse is off, since the label branch is for
    // unknown texts.
    if (parsed && index > 0 && collapse) {
      Collapse(a, p, index);
    } else if (index < 1) {
      const AnsiString label = Trim(text);
      const int32_t n = static_cast<int32_t>(A.NAtoms());
      if (label.size() >= 2 && label[0] == 'R' && label[1] >= '1' && label[1] <= '9' && t.size() >= 1 &&
          TryStrToInt(t[0], a) && a >= 1 && a <= n) {
        // The digit selects the code directly: "R3" gives 140 + 3 = 143, in the same range that
        // the "*" atoms are counted into.
        A.SetNA(static_cast<uint32_t>(a), static_cast<uint8_t>(140 + (label[1] - '0')));
        A.SetNV(static_cast<uint32_t>(a), 0);
      }
    }
  }

 private:
  void Collapse(int32_t a, int32_t p, int32_t index) {
    TAtomArray& A = *FMol.FAtom;
    TBondArray& B = *FMol.FBond;
    const auto n = static_cast<int32_t>(A.NAtoms());
    if (a < 1 || a > n || p < 1 || p > n) return;
    // Done once, at the first collapse. Clearing AEnumerator discards any mapping numbers, because
    // from now on a value there marks an atom for deletion; marks of earlier groups must survive
    // later calls.
    if (!FStarted) {
      FStarted = true;
      FMol.DefineConn();
      FMol.DetermineFormula();
      FMol.AllAboutCycles();
      for (uint32_t i = 1; i <= A.NAtoms(); ++i) A.SetAEnumerator(i, 0);
    }
    bool bonded = false;
    // The two atoms must be joined by a bond of type below 2; otherwise the line is ignored.
    for (uint32_t b = 1; b <= B.NBonds() && !bonded; ++b)
      bonded = B.TB(b) < 2 && ((B.AT(b, 1) == a && B.AT(b, 2) == p) || (B.AT(b, 1) == p && B.AT(b, 2) == a));
    if (!bonded) return;
    uint16_t count = 0;
    bool test = false;
    TInt32List fragment;
    FMol.MakeFragment(count, fragment, static_cast<uint16_t>(a), static_cast<uint16_t>(p), test);
    SetGroupID(A, static_cast<uint32_t>(a), static_cast<uint16_t>(index));
    A.SetNV(static_cast<uint32_t>(a), 0);
    float drawnMass = 0;
    for (int32_t k = 0; k < fragment.Count(); ++k) {
      const auto atom = static_cast<uint32_t>(fragment.getAsLongint(k));
      // Atom a itself is not marked, as it stays behind to carry the group.
      if (atom != static_cast<uint32_t>(a)) A.SetAEnumerator(atom, 1);
      // Hydrogens that are not drawn count too, so that the sum can be compared with the full
      // composition of the group.
      drawnMass = static_cast<float>(drawnMass + TAtomArray::MassOfAtom(A.NA(atom)) +
                                     FMol.GetNH(static_cast<int>(atom)) * TAtomArray::MassOfAtom(1));
    }
    uint8_t composition[GroupCompositionSize] = {};
    GroupLibMWFormula(index, composition);
    float groupMass = 0;
    // The composition has one count per element, with element 1 at index 0.
    for (int code = 1; code <= GroupCompositionSize; ++code)
      groupMass = static_cast<float>(groupMass + TAtomArray::MassOfAtom(code) * composition[code - 1]);
    // Both sums are rounded to float at every step and then compared exactly, so any difference
    // calls the collapse off.
    if (drawnMass != groupMass) {
      for (int32_t k = 0; k < fragment.Count(); ++k) {
        const auto atom = static_cast<uint32_t>(fragment.getAsLongint(k));
        // Undoes the group number and the marks. Collapsed() stays true, which does no harm later,
        // since DeleteMarkedAtoms then finds no mark from this group.
        SetGroupID(A, atom, 0);
        A.SetAEnumerator(atom, 0);
      }
    }
  }

  TSimpleMolecule& FMol;
  bool FStarted = false;
};

}  // namespace

bool IsCountsLine(TextFile& F, std::string_view line) {
  const std::vector<std::string_view> t = MolfileTokens(line);
  if (t.size() < 5) return false;
  for (int k = 0; k < 4; ++k) {
    int32_t v = 0;
    if (!TryStrToInt(t[static_cast<std::size_t>(k)], v)) return false;
  }
  // The test also looks at the line that follows, without taking it from the file: a title made of
  // numbers is refused when the next 30 columns are not three coordinates.
  FillAhead(F, 30);
  const std::string_view next = F.Ahead().substr(0, 30);
  for (int k = 0; k < 3; ++k) {
    double v = 0;
    if (!MolfileFieldToReal(MolfileColumns(next, k * 10 + 1, k * 10 + 10), v)) return false;
  }
  return true;
}

bool SDF3000Load(TSimpleMolecule& mol, TextFile& F, AnsiString& Name, AnsiString& Comment,
                 TStrings* /*StructureText*/, bool /*KeepCharges*/, TStrings* Lines, bool HeaderRead) {
  AnsiString line;
  if (!HeaderRead) {
    Name.clear();
    Comment.clear();
    // Name comes from the first header line and Comment from the third; the fourth line is the
    // counts line and is just passed over.
    for (int k = 0; k < 4 && !Eof(F); ++k) {
      ReadMolLine(F, line, Lines);
      if (k == 0) Name = line;
      if (k == 2) Comment = line;
    }
  }
  TV3000Table table(mol, true);
  // Reaching the end of the file without an end mark is not a failure here; Finish then cuts the
  // tables to what was read.
  while (!Eof(F)) {
    ReadMolLine(F, line, Lines);
    const TV3000Table::TStep step = table.Line(line);
    if (step == TV3000Table::tsFail) return false;
    if (step == TV3000Table::tsEnd) break;
  }
  table.Finish();
  return true;
}

bool SDFLoad(TSimpleMolecule& mol, TextFile& F, AnsiString& Name, AnsiString& Comment,
             TStrings* StructureText, bool KeepCharges, TStrings* Lines, bool ReadAllProperties) {
  // File errors are left to collect in InOutRes while this object lives, and the last line turns
  // them into the result.
  TIOCheckScope noRaise(false);
  mol.SetLastError("");
  mol.MoleculeZero();
  if (StructureText) StructureText->Clear();
  Name.clear();
  Comment.clear();
  ResetMolfileDescriptors(mol, 0);

  // A record of data items only.
  FillAhead(F, 5);
  if (F.Ahead().size() > 4) {
    const std::string_view head = F.Ahead().substr(0, 4);
    // Succeeds with an empty molecule and takes nothing from the file, so the caller finds the
    // data items or the end mark still ahead.
    if (head == ">  <" || head == "$$$$") return true;
  }

  // Header: the first line that is a counts line ends it early.
  AnsiString line, counts, header[3];
  bool haveCounts = false;
  for (int k = 0; k < 3 && !haveCounts; ++k) {
    if (Eof(F)) break;
    // Read without passing it to Lines, because a counts line found here is added once further
    // down, together with one read after a full header.
    Readln(F, line);
    if (IsCountsLine(F, line)) {
      counts = line;
      haveCounts = true;
    } else {
      header[k] = line;
      if (Lines) Lines->Add(line);
    }
  }
  if (!haveCounts) {
    if (Eof(F)) {
      mol.SetLastError(MolfileMessage(mmUnexpectedEnd));
      return false;
    }
    Readln(F, counts);
  }
  if (Lines) Lines->Add(counts);
  Name = header[0];
  Comment = header[2];

  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  uint16_t n = 0, m = 0, chiral = 0, nTexts = 0;
  if (!ParseMolfileField(mol, MolfileColumns(counts, 1, 3), mmIllegalAtomCount, n)) return false;
  if (n >= 1000) {
    mol.SetLastError(MolfileMessage(mmIllegalAtomCount));
    return false;
  }
  if (!ParseMolfileField(mol, MolfileColumns(counts, 4, 6), mmIllegalBondCount, m)) return false;
  if (m >= 2001) {
    mol.SetLastError(MolfileMessage(mmIllegalBondCount));
    return false;
  }
  if (!ParseMolfileField(mol, MolfileColumns(counts, 13, 15), mmIllegalChiral, chiral)) return false;
  mol.SetChiral(static_cast<uint8_t>(chiral));
  // The count of structure texts is not needed for the structure, so an unreadable one is taken as
  // 0 and the record goes on.
  if (!ParseMolfileField(mol, MolfileColumns(counts, 16, 18), mmIllegalTextCount, nTexts)) nTexts = 0;

  const bool v3000 = n == 0 && m == 0 && counts.find("V3000") != AnsiString::npos;
  std::vector<int8_t> chargesBefore;  // as the ammonium rule saw them
  std::vector<int> stated;            // the valence fields of the atom block (V2000)
  if (v3000) {
    if (!SDF3000Load(mol, F, Name, Comment, StructureText, KeepCharges, Lines, true)) return false;
    mol.DefineConn();  // the parities and groups below need the neighbour lists
  } else {
    // Atom block.
    A.ReDim(n);
    ResetMolfileDescriptors(mol, n);
    uint32_t rGroup = 140, listAtoms = 0;
    stated.assign(n + 1, 0);
    for (uint32_t i = 1; i <= n; ++i) {
      if (Eof(F)) {
        mol.SetLastError(MolfileMessage(mmUnexpectedEnd));
        mol.MoleculeZero();
        return false;
      }
      ReadMolLine(F, line, Lines);
      TSingleAtom atom{};
      TAtomArray::AtomZero(atom);
      double x = 0, y = 0, z = 0;
      int32_t iso = 0;
      uint16_t chargeCode = 0, parity = 0, valence = 0, mapping = 0;
      if (!MolfileFieldToReal(MolfileColumns(line, 1, 10), x)) {
        mol.SetLastError(MolfileMessage(mmIllegalX));
        mol.MoleculeZero();
        return false;
      }
      if (!MolfileFieldToReal(MolfileColumns(line, 11, 20), y)) {
        mol.SetLastError(MolfileMessage(mmIllegalY));
        mol.MoleculeZero();
        return false;
      }
      // A missing depth does not spoil a flat drawing, so unlike x and y a bad z becomes 0.
      if (!MolfileFieldToReal(MolfileColumns(line, 21, 30), z)) z = 0;
      if (!MolfileFieldToInt(MolfileColumns(line, 34, 36), iso)) {
        mol.SetLastError(MolfileMessage(mmIllegalIsotope));
        mol.MoleculeZero();
        return false;
      }
      if (!ParseMolfileField(mol, MolfileColumns(line, 37, 39), mmIllegalCharge, chargeCode)) return false;
      // A parity or mapping field that is not a number is ignored: the structure itself is whole.
      int32_t v = 0;
      if (MolfileFieldToInt(MolfileColumns(line, 40, 42), v) && v >= 0) parity = static_cast<uint16_t>(v);
      if (!ParseMolfileField(mol, MolfileColumns(line, 49, 51), mmIllegalValency, valence)) return false;
      // Mapping numbers are kept on request only; otherwise AEnumerator starts at 0.
      if (mol.EnumeratorExport() && MolfileFieldToInt(MolfileColumns(line, 61, 63), v) && v >= 0)
        mapping = static_cast<uint16_t>(v);
      atom.RX = static_cast<float>(x);
      atom.RY = static_cast<float>(-y);
      atom.RZ = static_cast<float>(z);
      atom.IZ = static_cast<int8_t>(std::clamp(iso, -127, 127));
      // The parity list counts from 0 and the atoms from 1, hence the shift by one.
      mol.atomicDescriptors()->setAsLongint(static_cast<int32_t>(i - 1), parity);
      atom.AEnumerator = mapping;
      const std::string_view symbol = MolfileColumns(line, 32, 33);
      if (symbol == "*") {
        atom.NA = static_cast<uint8_t>(std::min<uint32_t>(++rGroup, 255));
      } else if (symbol == "L" || symbol == "l") {
        atom.NA = 6;
        atom.Special |= asAtomList;
        // The count decides how many lines behind the bond block are read as atom lists; until
        // then the atom stands as element 6.
        ++listAtoms;
      } else {
        const int code = TAtomArray::PositionOfAtom(AnsiString(symbol));
        if (code == 0) {
          mol.SetLastError(MolfileMessage(mmIllegalAtomSymbol) + "- " + AnsiString(symbol));
          atom.NA = naAnyAtom;
        } else {
          atom.NA = static_cast<uint8_t>(code);
        }
      }
      ApplyChargeCode(chargeCode, atom);
      ApplyValenceField(valence, atom);
      // The raw field is kept besides the applied valence, since RestoreDonorHydrogens has to tell
      // an empty field from a stated 15, which means zero.
      stated[i] = static_cast<int>(valence);
      A.SetData(i, atom);
    }

    // Bond block. A field that fails ends the record: its remaining lines are read and it gives false.
    B.ReDim(m);
    // Counts the bonds stored, which falls behind j when a bond is left out: if the third of four
    // is bad, the fourth is stored as number 3.
    uint32_t kept = 0;
    bool failed = false;
    AnsiString lastField;  // a copy: the next line read replaces the line it was cut from
    for (uint32_t j = 1; j <= m; ++j) {
      if (Eof(F)) {
        mol.SetLastError(MolfileMessage(mmUnexpectedEnd) + "- " + lastField);
        mol.MoleculeZero();
        return false;
      }
      ReadMolLine(F, line, Lines);
      // The remaining lines still have to be taken, so that the file stands behind the block and
      // Lines is complete.
      if (failed) continue;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      uint16_t a1 = 0, a2 = 0, type = 0, stereo = 0;
      int32_t topology = 0;
      lastField = MolfileColumns(line, 1, 3);
      bool ok = ParseMolfileField(mol, lastField, mmIllegalBondAtom, a1);
      // Each field is copied to lastField before it is parsed, so that a message about an early
      // end of file can quote the last one seen.
      if (ok) ok = ParseMolfileField(mol, lastField = MolfileColumns(line, 4, 6), mmIllegalBondAtom, a2);
      if (ok) ok = ParseMolfileField(mol, lastField = MolfileColumns(line, 7, 9), mmIllegalBondType, type);
      if (ok)
        ok = ParseMolfileField(mol, lastField = MolfileColumns(line, 10, 12), mmIllegalBondStereo, stereo);
      if (!ok) {
        failed = true;
        continue;
      }
      if (!MolfileFieldToInt(MolfileColumns(line, 16, 18), topology)) topology = 0;
      int tb = type;
      if (stereo == 1) tb = btWedgeUp;
      if (stereo == 6) tb = btWedgeDown;
      if (stereo == 4) tb = btWedgeEither;
      if (a1 == 0 || a2 == 0 || a1 > n || a2 > n) {
        AppendMolfileError(
            mol, MolfileMessage(mmIllegalBondAtom) + "- " + std::to_string(a1 == 0 || a1 > n ? a1 : a2));
        continue;
      }
      // Tested after the stereo code was applied, so a wedge is judged by its final type. A
      // refused bond is noted and left out, and the record goes on.
      if (tb == 0 || tb == 7 || tb > 11) {
        AppendMolfileError(mol, MolfileMessage(mmIllegalBondType) + "- " + std::to_string(tb));
        continue;
      }
      bond.TB = static_cast<uint8_t>(tb);
      bond.AT[0] = a1;
      bond.AT[1] = a2;
      if (stereo == 3 && tb == btDouble) bond.BStereo = 3;
      bond.Special = TopologyToSpecial(topology);
      B.SetData(++kept, bond);
    }
    if (failed) return false;
    B.ReDim(kept);

    // Atom list block.
    for (uint32_t k = 0; k < listAtoms && !Eof(F); ++k) {
      ReadMolLine(F, line, Lines);
      const std::string_view field = MolfileColumns(line, 1, 3);
      int32_t atomNo = 0;
      if (!MolfileFieldToInt(field, atomNo) || atomNo < 1 || atomNo > n) {
        mol.SetLastError(AnsiString("Illegal atom number for List definition: ") + AnsiString(field));
        // A bad list line ends this block but not the record; atoms whose list was not read keep
        // the element given above.
        break;
      }
      int32_t entries = 0;
      if (!MolfileFieldToInt(MolfileColumns(line, 9, 10), entries) || entries < 1) {
        mol.SetLastError("List is empty!");
        break;
      }
      TSingleAtom atom = A.Data(static_cast<uint32_t>(atomNo));
      ApplyAtomListLine(line, entries, atom);
      A.SetData(static_cast<uint32_t>(atomNo), atom);
    }

    // The stereo and charge passes below look at neighbours, so the lists have to be built first.
    mol.DefineConn();
    mol.correctBadStereo();
    if (!KeepCharges) NormaliseCharges(mol, true);
    // Has to be taken before the properties block, which may set further charges; the difference
    // tells which nitrogens still need hydrogens.
    chargesBefore = MolfileCharges(mol);

    // Structure text block.
    if (nTexts > 0 && StructureText) {
      for (uint32_t k = 0; k < nTexts && !Eof(F); ++k) {
        ReadMolLine(F, line, Lines);
        double x = 0, y = 0;
        // A text takes two lines, its position and then its wording. The y value is read from
        // everything behind column 10.
        const bool xy = MolfileFieldToReal(MolfileColumns(line, 1, 10), x) &&
                        MolfileFieldToReal(line.size() > 10 ? std::string_view(line).substr(10) : "", y);
        // The position travels as the object of the text line; an unreadable one is stored as
        // UndefInteger, so the wording is kept anyway.
        const int32_t packed = xy ? PackTextPosition(x, y) : UndefInteger;
        if (Eof(F)) break;
        ReadMolLine(F, line, Lines);
        if (!line.empty()) StructureText->AddObject(line, IntToObj(packed));
      }
    }
  }

  // Properties block.
  TGroupCollapser groups(mol);
  if (!Eof(F)) {
    bool read = true;
    if (!ReadAllProperties && !v3000) {
      // The search state is kept in the molecule, so that what was found out about end marks is
      // still known at the next call. Without an end mark ahead the lines are left for the data
      // items.
      int32_t state = mol.mEndCode();
      read = FindMEndAhead(F, state);
      mol.SetmEndCode(state);
    }
    // Shared by all lines of the block, because it remembers whether the isotopes were already
    // cleared.
    TMolfileProperties props(mol);
    while (read && !Eof(F)) {
      ReadMolLine(F, line, Lines);
      const AnsiString upper = MolfileUpper(line);
      if (StartsWith(upper, "M  END")) break;
      props.Apply(upper);
      if (StartsWith(upper, "G ") && !mol.EnumeratorExport()) {
        AnsiString text;
        // The group's wording is on the next line, which has to be taken here so that it is not
        // searched for property keywords.
        if (!Eof(F)) Readln(F, text);
        groups.Apply(upper, text, mol.groupImportEnabled());
      }
    }
  }
  // After a V3000 table chargesBefore is empty, so every positive nitrogen is looked at; after a
  // V2000 record those handled by NormaliseCharges are passed over.
  if (!KeepCharges) RestoreAmmoniumHydrogens(mol, chargesBefore, true);
  RestoreDonorHydrogens(mol, stated, !KeepCharges, true);

  // Parities into wedges; collapsed groups lose their drawn atoms.
  TInt32List& parities = *mol.atomicDescriptors();
  bool anyParity = false;
  for (int32_t k = 0; k < parities.Count() && !anyParity; ++k) anyParity = parities.getAsLongint(k) != 0;
  if (anyParity) {
    mol.AllAboutCycles();
    // Hydrogens added above can make the atom table longer than the parity list, so the shorter of
    // the two sets the limit.
    const uint32_t n2 = std::min<uint32_t>(A.NAtoms(), static_cast<uint32_t>(parities.Count()));
    for (uint32_t i = 1; i <= n2; ++i)
      if (A.NA(i) == 6 && parities.getAsLongint(static_cast<int32_t>(i - 1)) != 0)
        mol.AssignBondFromStereodescriptor(static_cast<int>(i),
                                           parities.getAsLongint(static_cast<int32_t>(i - 1)), false);
  }
  if (groups.Collapsed()) {
    // Must follow the parities, which are listed by the old atom numbers.
    DeleteMarkedAtoms(mol);
    for (uint32_t i = 1; i <= A.NAtoms(); ++i)
      if (A.Data(i).GroupID != 0) A.SetNA(i, naGroup);
  }

  // Added hydrogens and deleted atoms changed the numbering or the bonds, so the neighbour lists
  // are built again for the passes below.
  mol.DefineConn();
  CleanValences(mol);
  RestoreBorateValences(mol);
  ResolveOpenDoubleBonds(mol);
  return InOutRes() == 0;
}

void NormaliseMolfileCharges(TSimpleMolecule& mol, bool checkAromatic) {
  NormaliseCharges(mol, checkAromatic);
}

std::vector<int8_t> MolfileCharges(const TSimpleMolecule& mol) {
  // Cell 0 is unused, so that the vector can be read with atom numbers.
  std::vector<int8_t> charges(mol.FAtom->NAtoms() + 1, 0);
  for (uint32_t i = 1; i <= mol.FAtom->NAtoms(); ++i) charges[i] = mol.FAtom->NC(i);
  return charges;
}

void RestoreAmmoniumHydrogens(TSimpleMolecule& mol, const std::vector<int8_t>& chargesBefore,
                              bool checkAromatic) {
  TAtomArray& A = *mol.FAtom;
  const uint32_t n = A.NAtoms();
  // Atoms that a collapsed group stands for keep what they have: they are to go with the group.
  bool grouped = false;
  for (uint32_t i = 1; i <= n && !grouped; ++i) grouped = A.Data(i).GroupID != 0;
  for (uint32_t i = 1; i <= n; ++i) {
    // A radical, or a valence set below the default, says that fewer hydrogens are meant, so such
    // a nitrogen is left as it is.
    if (A.NA(i) != 7 || A.NC(i) != 1 || A.RadVal(i) != 0 || A.NV(i) < TAtomArray::ValencyOfAtom(7)) continue;
    // These were positive before the properties block and are left to the earlier charge pass. The
    // size test covers an empty vector as well as atoms added since.
    if (i < chargesBefore.size() && chargesBefore[i] == 1) continue;
    if (A.Data(i).GroupID != 0 || (grouped && A.AEnumerator(i) != 0)) continue;
    const uint32_t before = A.NAtoms();
    AddAmmoniumHydrogens(mol, i, checkAromatic);
    // A valence field above the default counted these hydrogens; now atoms, they leave the default.
    if (A.NAtoms() != before) A.SetNV(i, TAtomArray::ValencyOfAtom(7));
  }
}

void RestoreDonorHydrogens(TSimpleMolecule& mol, const std::vector<int>& statedValences, bool addAtoms,
                           bool checkAromatic) {
  TAtomArray& A = *mol.FAtom;
  TBondArray& B = *mol.FBond;
  // Hydrogens added below lie beyond n, so they are neither visited nor looked up in the aromatic
  // flags, which have n + 1 cells.
  const uint32_t n = A.NAtoms();
  bool grouped = false;
  for (uint32_t i = 1; i <= n && !grouped; ++i) grouped = A.Data(i).GroupID != 0;
  std::vector<char> aromatic(n + 1, 0);
  for (uint32_t b = 1; b <= B.NBonds(); ++b)
    if (B.TB(b) == btAromatic && B.AT(b, 1) <= n && B.AT(b, 2) <= n)
      aromatic[B.AT(b, 1)] = aromatic[B.AT(b, 2)] = 1;
  for (uint32_t i = 1; i <= n; ++i) {
    const int na = A.NA(i), def = TAtomArray::ValencyOfAtom(na);
    // The valence the file stated for the atom; -1 when it left the field empty.
    int field = -1;
    if (i < statedValences.size()) {
      // 15 is the file's way of stating zero, as opposed to an empty field, which leaves -1.
      if (statedValences[i] != 0) field = statedValences[i] == 15 ? 0 : statedValences[i];
    } else if (A.NV(i) != def) {
      // Without valence fields, as after a V3000 table, any valence other than the default counts
      // as stated.
      field = A.NV(i);
    }
    if (A.RadVal(i) != 0 || aromatic[i] || A.Data(i).GroupID != 0 || (grouped && A.AEnumerator(i) != 0))
      continue;
    if (na == 15 && A.NC(i) == 0 && field < 0 && A.NV(i) == def && A.CurrValence(i) == 4) {
      // Four bond orders at a neutral phosphorus: the next normal valence, 5, holds them with a hydrogen.
      A.SetNV(i, 5);
      continue;
    }
    // Without addAtoms only the phosphorus rule above takes effect; the rest is for positive
    // oxygen and sulphur.
    if (!addAtoms || (na != 8 && na != 16) || A.NC(i) != 1) continue;
    bool anion = false;
    // A negative neighbour balances the charge, as it does for the ammonium nitrogens, so no
    // hydrogen is added.
    for (int k = 1; k <= A.NB(i) && !anion; ++k) anion = A.NC(A.AC(i, k)) < 0;
    if (anion || (checkAromatic && aromatic[i])) continue;
    int count = mol.GetImplicitNH(static_cast<int>(i));
    // A stated valence limits the number: with two bond orders and an implicit count of 1, a
    // stated 3 allows min(1, 3 - 2) = 1 hydrogen and a stated 2 allows none.
    if (field >= 0) count = std::min(count, std::max(0, field - A.CurrValence(i)));
    for (int h = 0; h < count; ++h) mol.AddDefaultHydrogen(static_cast<int>(i), false);
    // The hydrogens are atoms now, so a stated valence must not call for them a second time.
    A.SetNV(i, static_cast<uint8_t>(def));
  }
}

void RestoreBorateValences(TSimpleMolecule& mol) {
  TAtomArray& A = *mol.FAtom;
  // Negative boron with three single bonds uses 3 + 1 = 4, so valence 5 leaves room for one
  // hydrogen; with four bonds the sum is 5 and nothing changes.
  for (uint32_t i = 1; i <= A.NAtoms(); ++i)
    if (A.NA(i) == 5 && A.NC(i) == -1 && (A.NV(i) == 3 || A.NV(i) == 4) &&
        A.CurrValence(i) + 1 + A.RadVal(i) < 5)
      A.SetNV(i, 5);
}

void ResolveMolfileOpenDoubleBonds(TSimpleMolecule& mol) {
  ResolveOpenDoubleBonds(mol);
}

std::function<void(std::string_view, const AnsiString&)> MolfileGroupMarker(TSimpleMolecule& mol) {
  // Copies of the returned function share one collapser, so its preparation runs once however the
  // function is passed on. The collapser refers to mol, which must outlive them all.
  auto groups = std::make_shared<TGroupCollapser>(mol);
  return
      [groups](std::string_view upperLine, const AnsiString& text) { groups->Apply(upperLine, text, true); };
}

void ReadSDRecord(TextFile& F, AnsiString& Text) {
  Text.clear();
  AnsiString line;
  while (!Eof(F)) {
    Readln(F, line);
    Text += line;
    // Line ends are unified to LF whatever the file used, and the "$$$$" line is part of the text.
    // At the end of the file the result is simply empty.
    Text += '\n';
    if (line.rfind("$$$$", 0) == 0) break;
  }
}
