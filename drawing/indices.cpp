// The identity data of a structure: screens, the structure codes UnC1 and UnC2, the sorted
// fragment code list and one structure-code record per distinct fragment. Records in databases
// carry these values and are compared with values computed later, so every step below (the order
// of normalisation, the 32-bit wrapping arithmetic, the single-precision mass) is part of the
// stored format, including the quirks named where they occur.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/normalize.h"
#include "drawing/screens.h"
#include "drawing/strcodes.h"
#include "formats/sgroups.h"
#include "molecule/elements.h"

namespace {

constexpr uint32_t StructureCodeRecordSize = 13;
constexpr int FirstRGroupCode = 140, LastRGroupCode = 149;

bool HasGroups(const TSimpleMolecule& M) {
  for (uint32_t i = 1; i <= M.FAtom->NAtoms(); ++i)
    if (M.FAtom->NA(i) == naGroup) return true;
  return false;
}

// Abbreviation groups expanded for the lifetime of the object; the molecule as it was is given
// back afterwards.
class TGroupsExpanded {
 public:
  TGroupsExpanded(TEditedMolecule& M, TBondConnection& Given) : FMolecule(M), FBK(&Given) {
    if (!HasGroups(M)) return;
    FSaved = M.NewMolecule();
    FSaved->MoleculeCopy(&M);
    RemoveGroups(M, false, true, nullptr);
    M.DefineConn();
    FOwnBK = std::make_unique<TBondConnection>(M.ListarSize());
    M.DefineBondConnection(*FOwnBK);
    FBK = FOwnBK.get();
  }
  ~TGroupsExpanded() {
    if (FSaved) FMolecule.MoleculeCopy(FSaved.get());
  }
  TGroupsExpanded(const TGroupsExpanded&) = delete;
  TGroupsExpanded& operator=(const TGroupsExpanded&) = delete;
  TBondConnection& BK() const { return *FBK; }

 private:
  TEditedMolecule& FMolecule;
  TBondConnection* FBK;
  std::unique_ptr<TBondConnection> FOwnBK;
  std::unique_ptr<TSimpleMolecule> FSaved;
};

// The hydrogens an atom's valence leaves over; hydrogen restoration sets the valence by the
// same count, so that the restored atom has exactly the hydrogens asked for.
int ValenceHydrogens(const TAtomArray& A, uint32_t i) {
  return A.NV(i) - A.CurrValence(i) - std::abs(A.NC(i)) - A.RadVal(i);
}

void RestoreHydrogens(TAtomArray& A, uint32_t i, int Wanted) {
  if (ValenceHydrogens(A, i) < Wanted)
    A.SetNV(i, A.CurrValence(i) + std::abs(A.NC(i)) + A.RadVal(i) + Wanted);
}

struct TStructureCode {
  int32_t Code1, Code2;
  float Mass;
  int8_t Charge;
};

// One 13-byte record: code 1, code 2 (little-endian 32-bit), mass (single), charge (signed byte).
void AppendRecord(TVirtArray& List, const TStructureCode& R) {
  uint8_t bytes[StructureCodeRecordSize];
  const auto u32 = [&](int at, uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  u32(0, static_cast<uint32_t>(R.Code1));
  u32(4, static_cast<uint32_t>(R.Code2));
  uint32_t mass;
  std::memcpy(&mass, &R.Mass, 4);
  u32(8, mass);
  bytes[12] = static_cast<uint8_t>(R.Charge);
  List.Append(bytes, 1);
}

// Mass of a normalised fragment: its heavy atoms with the hydrogen counts kept in AStereo, plus
// the protons a negative fragment lost to neutralisation.
float FragmentMass(const TSimpleMolecule& F, int Charge) {
  const double hydrogen = TAtomTableLookups::MassOfAtom(1);
  float mass = 0;
  for (uint32_t i = 1; i <= F.FAtom->NAtoms(); ++i) {
    if (F.FAtom->NA(i) == 1) continue;
    mass = static_cast<float>(mass + TAtomTableLookups::MassOfAtom(F.FAtom->NA(i)) +
                              F.FAtom->AStereo(i) * hydrogen);
  }
  if (Charge < 0) mass = static_cast<float>(mass - Charge * hydrogen);
  return mass;
}

}  // namespace

int32_t TEditedMolecule::MakeUniqueSymbol(TBondConnection& BK) {
  if (FAtom->NAtoms() <= 1) return UniqueSymbolCode(*this, FDataVersion);
  TGroupsExpanded expanded(*this, BK);
  return UniqueSymbolCode(*this, FDataVersion, &expanded.BK());
}

int32_t TEditedMolecule::MakeSecondSymbol(TBondConnection& BK) {
  FFragmentCodeList->ReDim(0);
  if (FAtom->NAtoms() == 0) return 0;
  std::vector<TFragmentCode> pairs;
  {
    TGroupsExpanded expanded(*this, BK);
    const uint32_t n = FAtom->NAtoms(), nb = FBond->NBonds();
    TListar atomClasses(n), bondClasses(std::max<uint32_t>(nb, 1));
    for (uint32_t i = 1; i <= n; ++i) atomClasses.PutData(i, AllAtAtom(static_cast<uint16_t>(i)));
    for (uint32_t b = 1; b <= nb; ++b) bondClasses.PutData(b, BondConversion(static_cast<uint16_t>(b)));
    TLongListar spheres(2);
    pairs.reserve(n);
    for (uint32_t i = 1; i <= n; ++i) {
      FragmentSecond(2, static_cast<uint16_t>(i), 0, atomClasses, bondClasses, expanded.BK(), spheres);
      pairs.push_back({spheres.Data(1), spheres.Data(2)});
    }
  }
  FFragmentCodeList->ReDim(static_cast<uint32_t>(pairs.size()));
  FFragmentCodeList->CopyFrom(pairs.data(), 1, static_cast<uint32_t>(pairs.size()));
  SortFragmentCodes(*FFragmentCodeList);
  return SecondSymbolCode(std::move(pairs));
}

bool TEditedMolecule::CalculateAllIndeces(TSimpleMolecule& Source) {
  Source.DefineConn();
  Source.DetermineFormula();
  Source.AllAboutCycles();
  for (uint32_t b = 1; b <= Source.FBond->NBonds(); ++b)
    if (Source.FBond->TB(b) == btAromatic) Source.FBond->SetDB(b, 3);

  MoleculeCopy(&Source);
  if (HasGroups(*this)) RemoveGroups(*this, false, true, nullptr);
  DefineConn();
  Source.SetUnC1(0);
  Source.SetUnC2(0);
  Source.setFragments(nullptr);
  Source.FragmentCodeList()->ReDim(0);
  Source.StrCodes()->ReDim(0);
  for (int k = 1; k <= 5; ++k) Source.SetScreens(k, 0);
  FStrCodes->ReDim(0);
  FUnC1 = FUnC2 = 0;
  if (FAtom->NAtoms() == 0) return false;

  if (FDataVersion > 1) {
    uint32_t words[5];
    if (FDummyScreens)
      std::fill(std::begin(words), std::end(words), 0xFFFFFFFFu);
    else
      CalculateScreenBits(*this, words, 4, FIsQuery);
    for (int k = 1; k <= 5; ++k) Source.SetScreens(k, words[k - 1]);
    NormalizeStructure(*this);
    // Stored-format quirk: the hydrogen count is parked in the atom's stereo byte, which keeps only
    // 0..3, so an atom with four or more hydrogens (methane, ammonium) reads back 0 and is restored
    // and weighed as such below.
    for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
      const int hydrogens = GetNH(static_cast<int>(i));
      FAtom->SetAStereo(i, hydrogens > 3 ? 0 : hydrogens);
    }
    AllAboutCycles();
    NormalizeForIndices(*this, nullptr);
    AllAboutCycles();
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
      if (FBond->DB(b) == 2 || FBond->DB(b) == 3) FBond->SetTB(b, btAromatic);
    DefineConn();
  }

  // D and T stay as atoms although the hydrogen counts parked above include them; the stored
  // masses and restored valences count them twice, and stored records rely on that.
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    if (FAtom->NA(i) != 1 || (FAtom->IZ(i) != 1 && FAtom->IZ(i) != 2)) continue;
    FAtom->SetNA(i, FAtom->IZ(i) == 1 ? naDeuterium : naTritium);
    FAtom->SetIZ(i, 0);
  }
  FIOPT11 = true;
  FIOPT12 = ss_Ignore;
  FIOPT13 = sb_EqualDouble;
  TListar removed(FAtom->NAtoms());
  RemoveHydrogen(*this, &removed, nullptr, FIOPT11);
  ATomBondChange(*this);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
    if (FBond->TB(b) > btAny) FBond->SetTB(b, btSingle);
  DefineConn();

  if (FDataVersion == 1) {
    for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) RestoreHydrogens(*FAtom, i, removed.Data(i));
  } else if (FDataVersion == 2) {
    DetermineFormula();
    for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) RestoreHydrogens(*FAtom, i, FAtom->AStereo(i));
  }

  if (FDataVersion < 2) {
    TBondConnection bk(ListarSize());
    DefineBondConnection(bk);
    FUnC1 = MakeUniqueSymbol(bk);
    FUnC2 = MakeSecondSymbol(bk);
    Source.SetUnC1(FUnC1);
    Source.SetUnC2(FUnC2);
    Source.FragmentCodeList()->Assign(*FFragmentCodeList);
    return true;
  }

  FFragmentCodeList->ReDim(0);
  TList fragmentList;
  CreateFragmentList(&fragmentList);
  std::vector<std::unique_ptr<TSimpleMolecule>> fragments;
  for (int32_t k = 0; k < fragmentList.Count(); ++k)
    fragments.emplace_back(static_cast<TSimpleMolecule*>(fragmentList.Items(k)));
  std::vector<TStructureCode> records;
  for (auto& fragment : fragments) {
    auto& f = dynamic_cast<TEditedMolecule&>(*fragment);
    for (uint32_t i = 1; i <= f.FAtom->NAtoms(); ++i)
      if (f.FAtom->NA(i) >= FirstRGroupCode && f.FAtom->NA(i) <= LastRGroupCode)
        f.FAtom->SetNA(i, FirstRGroupCode);
    const int charge = NeutralizeCharges(f);
    TBondConnection bk(f.ListarSize());
    f.DefineBondConnection(bk);
    TStructureCode r;
    r.Code1 =
        static_cast<int32_t>(static_cast<uint32_t>(f.MakeUniqueSymbol(bk)) - static_cast<uint32_t>(charge));
    r.Code2 =
        static_cast<int32_t>(static_cast<uint32_t>(f.MakeSecondSymbol(bk)) + static_cast<uint32_t>(charge));
    r.Mass = FragmentMass(f, charge);
    r.Charge = static_cast<int8_t>(charge);
    const bool known = std::any_of(records.begin(), records.end(), [&](const TStructureCode& o) {
      return o.Code1 == r.Code1 && o.Code2 == r.Code2 && o.Mass == r.Mass;
    });
    if (known) continue;
    records.push_back(r);
    AppendRecord(*FStrCodes, r);
    MergeFragmentCodes(*FFragmentCodeList, *f.FragmentCodeList());
  }
  for (const TStructureCode& r : records) {
    FUnC1 ^= r.Code1;
    FUnC2 ^= r.Code2;
  }
  Source.SetUnC1(FUnC1);
  Source.SetUnC2(FUnC2);
  Source.FragmentCodeList()->Assign(*FFragmentCodeList);
  Source.StrCodes()->Assign(*FStrCodes);
  return true;
}
