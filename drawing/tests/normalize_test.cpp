#include "drawing/normalize.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "molecule/auxarrays.h"
#include "molecule/simplemolecule.h"

namespace {

struct AtomSpec {
  int na, nv, nc = 0;
};
struct BondSpec {
  int a1, a2, tb = 1;
};

std::unique_ptr<TSimpleMolecule> Build(std::initializer_list<AtomSpec> atoms,
                                       std::initializer_list<BondSpec> bonds) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->FAtom->ReDim(static_cast<uint32_t>(atoms.size()));
  uint32_t i = 0;
  for (const AtomSpec& a : atoms) {
    ++i;
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    m->FAtom->SetData(i, rec);
    m->FAtom->SetNA(i, static_cast<uint8_t>(a.na));
    m->FAtom->SetNV(i, a.nv);
    m->FAtom->SetNC(i, a.nc);
    m->FAtom->SetRX(i, 30.0f * static_cast<float>(i));
    m->FAtom->SetRY(i, 15.0f * static_cast<float>(i % 2));
  }
  m->FBond->ReDim(static_cast<uint32_t>(bonds.size()));
  uint32_t k = 0;
  for (const BondSpec& b : bonds) {
    ++k;
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    m->FBond->SetData(k, rec);
    m->FBond->SetTB(k, b.tb);
    m->FBond->SetAT(k, 1, static_cast<uint16_t>(b.a1));
    m->FBond->SetAT(k, 2, static_cast<uint16_t>(b.a2));
  }
  m->DefineConn();
  return m;
}

std::vector<int> Charges(const TSimpleMolecule& m) {
  std::vector<int> c;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) c.push_back(m.FAtom->NC(i));
  return c;
}

std::vector<std::vector<int>> Bonds(const TSimpleMolecule& m) {
  std::vector<std::vector<int>> out;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    out.push_back({m.FBond->AT(b, 1), m.FBond->AT(b, 2), m.FBond->TB(b)});
  return out;
}

}  // namespace

TEST(Normalize, SodiumAcetateBondedAndAsIonsNormaliseAlike) {
  // CH3-C(=O)-O-Na and CH3-C(=O)-O(-) Na(+)
  auto bonded = Build({{6, 4}, {6, 4}, {8, 2}, {8, 2}, {11, 1}}, {{1, 2}, {2, 3, 2}, {2, 4}, {4, 5}});
  auto ions = Build({{6, 4}, {6, 4}, {8, 2}, {8, 2, -1}, {11, 1, 1}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  NormalizeProtonsAndMetals(*bonded);
  NormalizeProtonsAndMetals(*ions);
  EXPECT_EQ(Charges(*bonded), (std::vector<int>{0, 0, 0, -1, 1}));
  EXPECT_EQ(Charges(*bonded), Charges(*ions));
  EXPECT_EQ(Bonds(*bonded), Bonds(*ions));
}

TEST(Normalize, ZwitterionBecomesTheNeutralAminoAcid) {
  // Glycine drawn as H3N(+)-CH2-C(=O)-O(-); the ammonium nitrogen is pentavalent in the model.
  auto m = Build({{7, 5, 1}, {6, 4}, {6, 4}, {8, 2}, {8, 2, -1}}, {{1, 2}, {2, 3}, {3, 4, 2}, {3, 5}});
  NormalizeProtonsAndMetals(*m);
  for (int c : Charges(*m)) EXPECT_EQ(c, 0);
  EXPECT_EQ(m->FAtom->NV(1), 3);
  EXPECT_EQ(m->GetNH(1), 2);
  EXPECT_EQ(m->GetNH(5), 1);
}

TEST(Normalize, ChargesThatDoNotCancelStay) {
  // Methylammonium alone: the pentavalent nitrogen is rewritten, the charge stays.
  auto m = Build({{7, 5, 1}, {6, 4}}, {{1, 2}});
  NormalizeProtonsAndMetals(*m);
  EXPECT_EQ(m->FAtom->NC(1), 1);
  EXPECT_EQ(m->FAtom->NV(1), 3);
  EXPECT_EQ(m->GetNH(1), 3);
}

TEST(Normalize, NeutralizeChargesGivesTheSumAndKeepsQuaternaryCharge) {
  // Protonated amine with its hydrogen drawn: CH3-NH(+)(CH3)-H.
  auto amine = Build({{7, 4, 1}, {6, 4}, {6, 4}, {1, 1}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_EQ(NeutralizeCharges(*amine), 1);
  EXPECT_EQ(amine->FAtom->NAtoms(), 3u);
  for (int c : Charges(*amine)) EXPECT_EQ(c, 0);

  auto quaternary = Build({{7, 4, 1}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  EXPECT_EQ(NeutralizeCharges(*quaternary), 1);
  EXPECT_EQ(quaternary->FAtom->NC(1), 1);
  EXPECT_EQ(quaternary->FAtom->NAtoms(), 5u);

  // Every other charge goes; the sum is returned.
  auto acetate = Build({{6, 4}, {6, 4}, {8, 2}, {8, 2, -1}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  EXPECT_EQ(NeutralizeCharges(*acetate), -1);
  for (int c : Charges(*acetate)) EXPECT_EQ(c, 0);

  auto neutral = Build({{6, 4}, {8, 2}}, {{1, 2}});
  EXPECT_EQ(NeutralizeCharges(*neutral), 0);
}

TEST(Normalize, AnyBondBecomesAromatic) {
  auto m = Build({{6, 4}, {6, 4}, {6, 4}}, {{1, 2, 8}, {2, 3}});
  m->AllAboutCycles();
  NormalizeForIndices(*m, nullptr);
  EXPECT_EQ(m->FBond->TB(1), 4);
}

TEST(Normalize, AzuleneGetsAromaticRingCodesOnBothRings) {
  // Seven-ring 1..7 with double bonds 2=3, 4=5, 6=7; five-ring 1,7,8,9,10 with 8=9 and 10=1.
  auto m =
      Build({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2},
                                                                                               {2, 3, 2},
                                                                                               {3, 4},
                                                                                               {4, 5, 2},
                                                                                               {5, 6},
                                                                                               {6, 7, 2},
                                                                                               {7, 1},
                                                                                               {7, 8},
                                                                                               {8, 9, 2},
                                                                                               {9, 10},
                                                                                               {10, 1, 2}});
  m->AllAboutCycles();
  TBondConnection bk(2000);
  m->DefineBondConnection(bk);
  MarkFusedAromaticRings(*m, bk);
  // The shared bond 1-7 is given the seven-ring code first and the five-ring code last.
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(m->FBond->DB(b), 3) << b;
  for (int b = 7; b <= 11; ++b) EXPECT_EQ(m->FBond->DB(b), 2) << b;
}

TEST(Normalize, TautomersOfHydroxypyridineMeet) {
  // 2-pyridone and 2-hydroxypyridine, atoms N1 C2 C3 C4 C5 C6 O7 in both.
  auto pyridone = Build({{7, 3}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}},
                        {{1, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7, 2}});
  auto hydroxy = Build({{7, 3}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}},
                       {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}});
  for (auto* m : {pyridone.get(), hydroxy.get()}) {
    m->AllAboutCycles();
    NormalizeForIndices(*m, nullptr);
  }
  EXPECT_EQ(Bonds(*pyridone), Bonds(*hydroxy));
  for (const auto& b : Bonds(*pyridone)) EXPECT_EQ(b[2], 4);
}

TEST(Normalize, NormalizeStructureRunsTheWholeRewrite) {
  // Glycine as a zwitterion with its ammonium drawn as N(+) and sodium chloride drawn bonded.
  auto m = Build({{7, 5, 1}, {6, 4}, {6, 4}, {8, 2}, {8, 2, -1}, {11, 1}, {17, 1}},
                 {{1, 2}, {2, 3}, {3, 4, 2}, {3, 5}, {6, 7}});
  NormalizeStructure(*m);
  EXPECT_EQ(m->FAtom->NV(1), 3);
  EXPECT_EQ(m->FAtom->NC(1), 0);
  EXPECT_EQ(m->FAtom->NC(5), 0);
  EXPECT_EQ(m->FAtom->NC(6), 1);
  EXPECT_EQ(m->FAtom->NC(7), -1);
}

// A cation's hydrogens are the ones its label shows (the molecule's one count), whatever valence
// it was drawn or read with: an oxonium drawn with oxygen's plain valence (H3O+ beside Cl-) gives a
// proton to the chloride as one read with valence 4 does, and a charged nitrogen as before.
TEST(Normalize, CationsGiveUpTheHydrogensTheirLabelsShow) {
  for (const int valence : {2, 4}) {
    auto m = Build({{8, valence, 1}, {17, 1, -1}}, {});
    ASSERT_EQ(m->GetImplicitNH(1), 3);
    NormalizeStructure(*m);
    EXPECT_EQ(Charges(*m), (std::vector<int>{0, 0})) << "valence " << valence;
    EXPECT_EQ(m->GetImplicitNH(1), 2) << "valence " << valence;
    EXPECT_EQ(m->GetImplicitNH(2), 1) << "valence " << valence;
  }
  auto ammonium = Build({{7, 3, 1}, {17, 1, -1}}, {});
  NormalizeStructure(*ammonium);
  EXPECT_EQ(Charges(*ammonium), (std::vector<int>{0, 0}));
  EXPECT_EQ(ammonium->GetImplicitNH(1), 3);
}
