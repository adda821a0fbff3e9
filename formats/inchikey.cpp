/*
 * Turns a molecule into an InChI and that into an InChIKey, with a fallback key from the
 * molecule's own codes. GetInChIString refuses what the library cannot take, prepares a private
 * copy with explicit hydrogens, lets FillInChIInput convert it to atom records and reads the
 * identifier back from the library. GetInChIKey passes that string to the library again for
 * hashing, and GetStructureKey builds its substitute when no key results. An empty string stands
 * for no result throughout, so callers test for that.
 */
#include "formats/inchikey.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formats/inchiintf.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/strtable.h"

namespace {
// Counts all atoms, hydrogens included, unlike the Limit arguments. With a Limit of 2000, a
// molecule of 1500 carbons passes the limit but gets no InChI here, so GetStructureKey uses its
// fallback form.
constexpr uint32_t MaxInChIAtoms = 1024;
constexpr int KeyBufferSize = 256;  // 255 characters and the terminating zero
constexpr int XtraBufferSize = 66;  // 65 characters and the terminating zero

int NonHydrogenAtoms(const TSimpleMolecule& Mol) {
  int count = 0;
  for (uint32_t i = 1; i <= Mol.FAtom->NAtoms(); ++i)
    if (Mol.FAtom->NA(i) != 1) ++count;
  return count;
}

void RequireLibrary() {
  if (!InChILibraryLoaded()) throw EInChIException(InChINotLoadedText());
}

// 0 for bonds the library cannot take.
int InChIBondType(uint8_t tb) {
  switch (tb) {
    // A wedge is a single bond to the library; its direction travels separately in bond_stereo.
    case btSingle:
    case btWedgeUp:
    case btWedgeDown:
    case btWedgeEither:
      return 1;
    case btDouble:
      return 2;
    case btTriple:
      return 3;
    case btAromatic:
      return 4;
    // btSingleOrAromatic ends here too, but GetInChIString lets it pass because it deletes such
    // bonds from the copy.
    default:
      return 0;
  }
}

// Whether an either bond shares an atom with double bond B.
bool DoubleBondHasEitherNeighbour(const TBondArray& bonds, uint32_t B) {
  for (uint32_t j = 1; j <= bonds.NBonds(); ++j) {
    if (j == B || bonds.TB(j) != btWedgeEither) continue;
    // Compares both ends of both bonds, so it does not matter which end of the either bond touches
    // the double bond.
    for (int a = 1; a <= 2; ++a)
      for (int c = 1; c <= 2; ++c)
        if (bonds.AT(B, a) == bonds.AT(j, c)) return true;
  }
  return false;
}

void AddNeighbour(inchi_Atom& atom, uint16_t neighbour, int type, int stereo) {
  // num_bonds serves as the fill position, so a record must start zeroed.
  const int k = atom.num_bonds;
  if (k >= inchi_MaxVal) return;  // the molecule keeps at most 20 neighbours anyway
  // Molecule atoms count from 1, the library's from 0: atom 1 is stored as 0.
  atom.neighbor[k] = static_cast<inchi_AtNum>(neighbour - 1);
  atom.bond_type[k] = static_cast<inchi_SChar>(type);
  atom.bond_stereo[k] = static_cast<inchi_SChar>(stereo);
  atom.num_bonds = static_cast<inchi_AtNum>(k + 1);
}

// A double bond whose end carries nothing but hydrogens added here (an imine =N-H) has no drawn
// geometry: the added hydrogen's place is arbitrary, so the bond is passed as open.
void LeaveOpenWhereOnlyAddedHydrogens(std::vector<inchi_Atom>& Records, uint32_t DrawnAtoms) {
  auto onlyAddedBeside = [&](int atom, int partner) {
    const inchi_Atom& r = Records[atom];
    int added = 0;
    for (int k = 0; k < r.num_bonds; ++k) {
      if (r.neighbor[k] == partner) continue;
      // Relies on added hydrogens following the drawn atoms: with 5 drawn atoms, indices 0 to 4
      // are drawn and 5 onwards were added. A hydrogen the user drew counts as drawn and keeps the
      // geometry.
      if (static_cast<uint32_t>(r.neighbor[k]) < DrawnAtoms) return false;
      ++added;
    }
    // An end with no other neighbour, such as the oxygen of C=O, does not open the bond by itself.
    return added > 0;
  };
  for (size_t a = 0; a < Records.size(); ++a) {
    inchi_Atom& r = Records[a];
    for (int k = 0; k < r.num_bonds; ++k) {
      if (r.bond_type[k] != 2) continue;
      const int partner = r.neighbor[k];
      // One such end is enough. The test is symmetric, so the records at both ends of the bond get
      // the same mark.
      if (!onlyAddedBeside(static_cast<int>(a), partner) && !onlyAddedBeside(partner, static_cast<int>(a)))
        continue;
      r.bond_stereo[k] = inchi_BondStereoDoubleEither;
    }
  }
}

AnsiString Hex8(uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}
}  // namespace

void FillInChIInput(const TSimpleMolecule& Copy, std::vector<inchi_Atom>& Records) {
  Records.clear();
  const TAtomArray& atoms = *Copy.FAtom;
  const TBondArray& bonds = *Copy.FBond;
  const uint32_t n = atoms.NAtoms();
  if (n > MaxInChIAtoms) return;
  // Zeroing matters: it leaves z and the isotopic hydrogen counts at 0, and strncpy below copies
  // at most 5 characters, so the sixth byte of elname stays the terminator.
  Records.assign(n, inchi_Atom{});
  double l = Copy.AverageBondLength();
  // Without bonds there is no mean length to divide by.
  if (l == 0) l = 1.0;
  for (uint32_t i = 1; i <= n; ++i) {
    inchi_Atom& r = Records[i - 1];
    // With a mean bond length of 28, an atom at (56, 28) becomes (2.8, -1.4); y changes sign
    // because the library's axis points up.
    r.x = 1.4 * atoms.RX(i) / l;
    r.y = -1.4 * atoms.RY(i) / l;
    AnsiString symbol = TAtomArray::SymbolOfAtom(atoms.NA(i));
    std::strncpy(r.elname, symbol.c_str(), inchi_AtomElLen - 1);
    r.charge = atoms.NC(i);
    const uint8_t rl = atoms.Data(i).RL;
    r.radical = static_cast<inchi_SChar>(rl == 1 || rl == 2 ? rl : 0);
    const int iz = atoms.IZ(i);
    // 0 in the record means no isotope given, so the special value -128 is sent as shift zero,
    // 10000. An IZ of 1 gives 10001.
    if (iz == -128)
      r.isotopic_mass = inchi_IsotopicShift;
    else if (iz != 0)
      r.isotopic_mass = static_cast<inchi_AtNum>(inchi_IsotopicShift + iz);
  }
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    const uint8_t tb = bonds.TB(b);
    const uint16_t at1 = bonds.AT(b, 1), at2 = bonds.AT(b, 2);
    int stereo = 0;
    if (tb == btWedgeUp)
      stereo = inchi_BondStereo1Up;
    else if (tb == btWedgeDown)
      stereo = inchi_BondStereo1Down;
    else if (tb == btWedgeEither)
      stereo = inchi_BondStereo1Either;
    const int type = InChIBondType(tb);
    if (tb == btDouble && (bonds.BStereo(b) == 3 || DoubleBondHasEitherNeighbour(bonds, b))) {
      // An open double bond has no narrow end, so both ends get the same positive value.
      AddNeighbour(Records[at1 - 1], at2, type, inchi_BondStereoDoubleEither);
      AddNeighbour(Records[at2 - 1], at1, type, inchi_BondStereoDoubleEither);
    } else {
      // The first atom of a wedge is its narrow end: a down wedge gives 6 at at1 and -6 at at2.
      // Plain bonds give 0 at both.
      AddNeighbour(Records[at1 - 1], at2, type, stereo);
      AddNeighbour(Records[at2 - 1], at1, type, -stereo);
    }
  }
}

void GetInChIString(const TSimpleMolecule& Mol, AnsiString& InChI, bool FixedH) {
  RequireLibrary();
  // Cleared before the checks, so each early return below reports a refused structure as an empty
  // string.
  InChI.clear();
  if (Mol.FAtom->NAtoms() > MaxInChIAtoms) return;
  for (uint32_t i = 1; i <= Mol.FAtom->NAtoms(); ++i)
    if (Mol.FAtom->NA(i) > naTritium) return;
  bool hasEitherOrAromatic = false, hasAromatic = false;
  for (uint32_t b = 1; b <= Mol.FBond->NBonds(); ++b) {
    const uint8_t tb = Mol.FBond->TB(b);
    if (InChIBondType(tb) == 0 && tb != btSingleOrAromatic) return;
    hasEitherOrAromatic |= tb == btSingleOrAromatic;
    hasAromatic |= tb == btAromatic;
  }
  auto copy = std::make_unique<TSimpleMolecule>();
  copy->MoleculeCopy(&Mol);
  TAtomArray& atoms = *copy->FAtom;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) {
    // The library knows these as hydrogen with a mass shift: deuterium becomes element 1 with IZ
    // 1, tritium element 1 with IZ 2.
    if (atoms.NA(i) == naDeuterium || atoms.NA(i) == naTritium) {
      atoms.SetIZ(i, atoms.NA(i) == naDeuterium ? 1 : 2);
      atoms.SetNA(i, 1);
    }
  }
  // Runs from the last bond down, so a deletion does not move bonds still to be visited.
  if (hasEitherOrAromatic)
    for (uint32_t b = copy->FBond->NBonds(); b >= 1; --b)
      if (copy->FBond->TB(b) == btSingleOrAromatic) copy->FBond->Delete(b, 1);
  copy->DefineConn();
  copy->DetermineFormula();
  // Taken before hydrogens are added; it is the boundary by which LeaveOpenWhereOnlyAddedHydrogens
  // tells the two kinds apart.
  const uint32_t drawnAtoms = copy->FAtom->NAtoms();
  const bool added = hasAromatic ? copy->AddAllHydrogensAromatic(true) : copy->AddAllHydrogens(true);
  if (!added) return;
  // The library's input reads no ring codes, so the copy's rings are not perceived.
  std::vector<inchi_Atom> records;
  FillInChIInput(*copy, records);
  LeaveOpenWhereOnlyAddedHydrogens(records, drawnAtoms);
  // The library's build here takes options with a '-' prefix only ('/' is the Windows form). Only
  // the identifier is read back: the auxiliary information (the atoms' numbering and coordinates
  // written out as text) is not made.
  char options[64];
  // DoNotAddH because the copy already carries its hydrogens. The longer text takes 42 characters
  // and a zero, within the 64 of the buffer.
  std::strcpy(options,
              FixedH ? "-FixedH -DoNotAddH -ChiralFlagON -AuxNone " : "-DoNotAddH -ChiralFlagON -AuxNone ");
  inchi_Input input{};
  input.atom = records.data();
  input.stereo0D = nullptr;
  input.szOptions = options;
  // Fits the 16-bit count, since FillInChIInput returns at most 1024 records.
  input.num_atoms = static_cast<inchi_AtNum>(records.size());
  input.num_stereo0D = 0;
  inchi_Output output{};
  const int result = FixedH ? InChI_GetINCHI(&input, &output) : InChI_GetStdINCHI(&input, &output);
  // A warning still comes with a usable identifier. The text has to be taken before the output is
  // freed, and the free runs after a failed conversion too.
  if ((result == inchi_RetOkay || result == inchi_RetWarning) && output.szInChI) InChI = output.szInChI;
  InChI_FreeINCHI(&output);
}

AnsiString TryGetInChIString(const TSimpleMolecule& Mol, bool FixedH) {
  AnsiString inchi;
  try {
    GetInChIString(Mol, inchi, FixedH);
  } catch (...) {
    inchi.clear();
  }
  return inchi;
}

AnsiString GetStructureInChI(const TSimpleMolecule& Mol, int Limit, bool FixedH) {
  if (NonHydrogenAtoms(Mol) > Limit) return AnsiString();
  return TryGetInChIString(Mol, FixedH);
}

void GetInChIKey(const TSimpleMolecule& Mol, AnsiString& Key, bool FixedH) {
  // Checked out here because TryGetInChIString swallows exceptions: a missing library would
  // otherwise look like a structure without a key.
  RequireLibrary();
  Key.clear();
  const AnsiString inchi = TryGetInChIString(Mol, FixedH);
  if (inchi.empty()) return;
  char key[KeyBufferSize] = {};
  int result;
  if (FixedH) {
    // The two zero flags ask for no extra hash text, but the buffers are passed all the same.
    char xtra1[XtraBufferSize] = {}, xtra2[XtraBufferSize] = {};
    result = InChI_GetINCHIKeyFromINCHI(inchi.c_str(), 0, 0, key, xtra1, xtra2);
  } else {
    result = InChI_GetStdINCHIKeyFromStdINCHI(inchi.c_str(), key);
  }
  // Only 0 is success here, unlike the conversions, where 1 is a warning with a result.
  if (result == 0) Key = key;
}

AnsiString InChIKeyFromInChI(const AnsiString& InChI) {
  char key[KeyBufferSize] = {};
  if (InChI_GetStdINCHIKeyFromStdINCHI(InChI.c_str(), key) != 0) return AnsiString();
  return key;
}

AnsiString GetStructureKey(TSimpleMolecule& Mol, int Limit, bool FixedH) {
  AnsiString key;
  try {
    if (NonHydrogenAtoms(Mol) <= Limit) GetInChIKey(Mol, key, FixedH);
    // Reached with an empty key when Mol is over Limit or the library gave no InChI or key.
    if (key.empty()) {
      Mol.DetermineFormula();
      Mol.DefineConn();
      Mol.AllAboutCycles();
      DrawingServices().CalculateAllIndeces(Mol);
      // Three blocks of 8 hex digits and two dashes make 26 characters, so one '0' pads the key to
      // 27. The weight goes in as its raw 32-bit pattern, not rounded. The dashes follow
      // characters 8 and 17, where an InChIKey has them after 14 and 25, so the two forms can be
      // told apart.
      key = Hex8(static_cast<uint32_t>(Mol.UnC1())) + "-" + Hex8(static_cast<uint32_t>(Mol.UnC2())) + "-" +
            Hex8(std::bit_cast<uint32_t>(Mol.MolWeight()));
      while (key.size() < InChIKeyLength) key += '0';
    }
  } catch (...) {
  }
  return key;
}
