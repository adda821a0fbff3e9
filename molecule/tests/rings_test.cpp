// Ring perception, aromaticity and ring statistics.

#include "molecule/rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "molecule/tests/sdfixture.h"
#include "molecule/tests/testmolecules.h"
#include "platform/rtl/process.h"

namespace {

std::vector<int> Codes(TSimpleMolecule& m) {
  m.AllAboutCycles();
  std::vector<int> codes;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) codes.push_back(m.FBond->DB(b));
  return codes;
}

std::vector<int> All(size_t n, int code) {
  return std::vector<int>(n, code);
}

TEST(Rings, NoBondsLeavesCyclePassedAlone) {
  auto m = Make({{6, 4}}, {});
  m->AllAboutCycles();
  EXPECT_FALSE(m->CyclePassed());
  auto chain = Make({{6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}});
  EXPECT_EQ(Codes(*chain), All(2, 0));
  EXPECT_TRUE(chain->CyclePassed());
}

TEST(Rings, RingCodesOfSmallRings) {
  struct Case {
    const char* name;
    std::unique_ptr<TSimpleMolecule> mol;
    std::vector<int> codes;
  };
  std::vector<Case> cases;
  cases.push_back({"benzene kekule", Benzene(), All(6, 3)});
  cases.push_back({"benzene other kekule", BenzeneOtherKekule(), All(6, 3)});
  cases.push_back({"benzene aromatic", BenzeneAromatic(), All(6, 3)});
  cases.push_back({"cyclohexene", Cyclohexene(), All(6, 7)});
  cases.push_back({"cyclopropane", Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 1}}), All(3, 4)});
  cases.push_back({"pyrrole", FiveRing(7), All(5, 2)});
  cases.push_back({"furan", FiveRing(8), All(5, 2)});
  cases.push_back({"thiophene", FiveRing(16), All(5, 2)});
  cases.push_back({"cyclopentadiene", FiveRing(6), All(5, 6)});
  auto anion = FiveRing(6);
  anion->FAtom->SetNC(1, -1);
  cases.push_back({"cyclopentadienyl anion", std::move(anion), All(5, 2)});
  cases.push_back({"naphthalene", Naphthalene(), All(11, 3)});
  cases.push_back({"tropylium", Tropylium(), All(7, 8)});
  // Double bonds mixed with aromatic marks and no single bond: not an aromatic five-ring.
  cases.push_back({"five ring without single bond",
                   Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                        {{1, 2, 2}, {2, 3, 4}, {3, 4, 2}, {4, 5, 4}, {5, 1, 4}}),
                   All(5, 6)});
  for (Case& c : cases) EXPECT_EQ(Codes(*c.mol), c.codes) << c.name;
}

// Perceiving a structure again after a change takes the change into account, whatever was
// perceived just before; a change of coordinates alone, or of another molecule holding the same
// structure, keeps the codes.
TEST(Rings, CodesFollowEachChangeOfTheStructure) {
  struct Case {
    const char* name;
    std::unique_ptr<TSimpleMolecule> mol;
    std::function<void(TSimpleMolecule&)> change;
    std::vector<int> before, after;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"charge", FiveRing(6), [](TSimpleMolecule& m) { m.FAtom->SetNC(1, -1); }, All(5, 6), All(5, 2)});
  cases.push_back(
      {"element", FiveRing(6), [](TSimpleMolecule& m) { m.FAtom->SetNA(1, 8); }, All(5, 6), All(5, 2)});
  cases.push_back({"bond type", Benzene(), [](TSimpleMolecule& m) { m.FBond->SetTB(1, btSingle); }, All(6, 3),
                   All(6, 7)});
  cases.push_back({"bond atoms", SixRing(1, 1, 1, 1, 1, 1),
                   [](TSimpleMolecule& m) { m.FBond->SetAT(6, 2, 2); }, All(6, 7),
                   std::vector<int>{0, 6, 6, 6, 6, 6}});
  cases.push_back({"coordinates only", Benzene(), [](TSimpleMolecule& m) { m.FAtom->SetRX(1, 7.5f); },
                   All(6, 3), All(6, 3)});
  for (Case& c : cases) {
    EXPECT_EQ(Codes(*c.mol), c.before) << c.name;
    // A copy of the structure before the change gets its own codes, and the changed one its own.
    auto copy = c.mol->NewMolecule();
    copy->MoleculeCopy(c.mol.get());
    c.change(*c.mol);
    EXPECT_EQ(Codes(*c.mol), c.after) << c.name;
    for (uint32_t b = 1; b <= copy->FBond->NBonds(); ++b) copy->FBond->SetDB(b, 0);
    EXPECT_EQ(Codes(*copy), c.before) << c.name << ", unchanged copy";
    EXPECT_EQ(Codes(*c.mol), c.after) << c.name << ", again";
  }
}

TEST(Rings, IndoleFusionBondTakesTheFiveRingCode) {
  auto m = Indole();
  std::vector<int> codes = Codes(*m);
  // Bonds 1..6 are the benzene ring, bond 5 (atoms 5-6) the fusion bond, 7..10 the rest of the
  // five-membered ring.
  EXPECT_EQ(codes, (std::vector<int>{3, 3, 3, 3, 2, 3, 2, 2, 2, 2}));
}

TEST(Rings, SmallestRingAndCanonicalOrder) {
  // Bicyclo[2.2.2]octane: bridgeheads 1 and 4, bridges 2-3, 5-6 and 7-8.
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                {{1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 4}, {1, 7}, {7, 8}, {8, 4}});
  TBondConnection bk(m->FAtom->NAtoms());
  m->DefineBondConnection(bk);
  TListar list(m->ListarSize());
  uint16_t size = 0;
  auto read = [&] {
    std::vector<int> r;
    for (uint16_t k = 1; k <= size; ++k) r.push_back(list.GetData(k));
    return r;
  };
  // Two equal paths reach atom 4 at the same level; the one met last in the front wins.
  m->VaweBond(3, bk, size, list);
  EXPECT_EQ(read(), (std::vector<int>{1, 2, 3, 9, 8, 7}));
  m->VaweBond(1, bk, size, list);
  EXPECT_EQ(read(), (std::vector<int>{1, 2, 3, 6, 5, 4}));

  // A chain bond has no ring and leaves the list alone.
  auto chain = Make({{6, 4}, {6, 4}}, {{1, 2}});
  TBondConnection bk2(2);
  chain->DefineBondConnection(bk2);
  list.PutData(1, 77);
  chain->VaweBond(1, bk2, size, list);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(list.GetData(1), 77);
}

// A wave kept off the bonds on no ring finds the very ring the full wave finds, ties between equal
// paths included; the full wave finds none through a bond marked as on no ring.
TEST(Rings, WaveOffChainsFindsTheSameRings) {
  struct Case {
    const char* name;
    std::unique_ptr<TSimpleMolecule> mol;
    int chainBonds;
  };
  std::vector<Case> cases;
  // Bicyclo[2.2.2]octane with a propyl chain on a bridgehead and a methyl on a bridge.
  cases.push_back(
      {"cage with chains",
       Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
            {{1, 9},
             {9, 10},
             {1, 2},
             {2, 3},
             {3, 4},
             {10, 11},
             {1, 5},
             {5, 6},
             {6, 4},
             {1, 7},
             {7, 8},
             {8, 4},
             {5, 12}}),
       4});
  // A four- and a five-membered ring joined by one bond, numbered between the ring bonds.
  cases.push_back({"rings joined by a bond",
                   Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                        {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 5}, {4, 1}}),
                   1});
  cases.push_back({"indole", Indole(), 0});
  for (Case& c : cases) {
    TSimpleMolecule& m = *c.mol;
    TBondConnection bk(m.FAtom->NAtoms());
    m.DefineBondConnection(bk);
    std::vector<uint8_t> chain;
    ASSERT_TRUE(MarkChainBonds(m, bk, chain)) << c.name;
    TListar full(m.ListarSize()), kept(m.ListarSize());
    int chains = 0;
    for (uint16_t b = 1; b <= m.FBond->NBonds(); ++b) {
      uint16_t size = 0, keptSize = 0;
      m.VaweBond(b, bk, size, full);
      if (chain[b] != 0) {
        ++chains;
        EXPECT_EQ(size, 0) << c.name << " bond " << b;
        continue;
      }
      SmallestRingOffChains(m, b, bk, keptSize, kept, chain);
      ASSERT_EQ(keptSize, size) << c.name << " bond " << b;
      for (uint16_t k = 1; k <= size; ++k)
        EXPECT_EQ(kept.GetData(k), full.GetData(k)) << c.name << " bond " << b;
    }
    EXPECT_EQ(chains, c.chainBonds) << c.name;
  }
}

TEST(Rings, ExternalPerceptionLeavesItsListsFilled) {
  auto m = Naphthalene();
  TBondConnection bk(1);
  TListar tested(1), bondList(1), ar(1), description(1), address(1);
  EXPECT_EQ(m->AllAboutCyclesExternal(bk, tested, bondList, ar, description, address), 2);
  EXPECT_EQ(address.GetData(1), 1);
  EXPECT_EQ(address.GetData(2), 7);
  EXPECT_EQ(address.GetData(3), 13);
  for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b) {
    EXPECT_EQ(ar.GetData(b), 1);
    EXPECT_EQ(tested.GetData(b), 1);
  }
  EXPECT_FALSE(m->CyclePassed());
}

TEST(Rings, CyclesCalculate) {
  int total = 0, five = 0, six = 0, fused = -1;
  auto naphthalene = Naphthalene();
  naphthalene->AllAboutCycles();
  naphthalene->CyclesCalculate(total, five, six, fused);
  EXPECT_EQ(fused, -1);
  fused = 0;
  naphthalene->CyclesCalculate(total, five, six, fused);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(five, 0);
  EXPECT_EQ(six, 2);
  EXPECT_EQ(fused, 1);

  // Spiro[4.4]nonane: two rings meeting at atom 1 only.
  auto spiro = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                    {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {1, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1}});
  spiro->AllAboutCycles();
  spiro->CyclesCalculate(total, five, six, fused);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(fused, 0);

  // Indole: one aromatic five- and one six-membered ring, fused.
  auto indole = Indole();
  indole->AllAboutCycles();
  indole->CyclesCalculate(total, five, six, fused);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(five, 1);
  EXPECT_EQ(six, 1);
  EXPECT_EQ(fused, 1);
}

TEST(Rings, IsAromaticRingNeedsFiveOrSixAromaticCodes) {
  auto m = Naphthalene();
  m->AllAboutCycles();
  TInt32List ring;
  for (int b : {1, 2, 3, 4, 5}) ring.Add(b);
  EXPECT_TRUE(m->IsAromaticRing(ring, nullptr));
  ring.Add(6);
  EXPECT_TRUE(m->IsAromaticRing(ring, nullptr));
  ring.Add(7);
  EXPECT_FALSE(m->IsAromaticRing(ring, nullptr));
  auto hexene = Cyclohexene();
  hexene->AllAboutCycles();
  ring.Delete(6);
  EXPECT_FALSE(hexene->IsAromaticRing(ring, nullptr));
}

// Which bonds the wave finds a ring through ('1') and which AllAboutCycles gave a ring code.
std::pair<std::string, std::string> WaveAndCodes(TSimpleMolecule& m) {
  m.AllAboutCycles();
  TBondConnection bk(std::max<uint32_t>(m.FAtom->NAtoms(), 1));
  m.DefineBondConnection(bk);
  TListar list(m.ListarSize());
  std::string wave, coded;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
    uint16_t size = 0;
    m.VaweBond(static_cast<uint16_t>(b), bk, size, list);
    wave += size > 0 ? '1' : '0';
    coded += m.FBond->DB(b) != 0 ? '1' : '0';
  }
  return {wave, coded};
}

// The ring codes of M's bonds as the wave from every bond gives them: M with a separate atom of 21
// bonds added, which the connection table cannot hold, so that no bond is passed over.
std::vector<int> CodesOfEveryWave(const TSimpleMolecule& M) {
  TSimpleMolecule m;
  m.MoleculeCopy(&M);
  const uint32_t n = m.FBond->NBonds(), hub = m.FAtom->NAtoms() + 1;
  for (uint32_t k = 0; k <= 21; ++k) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = 6;
    a.NV = 4;
    m.FAtom->Append(&a, 1);
    if (k == 0) continue;
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.AT[0] = static_cast<uint16_t>(hub);
    b.AT[1] = static_cast<uint16_t>(hub + k);
    b.TB = 1;
    m.FBond->Append(&b, 1);
  }
  std::vector<int> codes = Codes(m);
  codes.resize(n);
  return codes;
}

TEST(Rings, ChainBondsAreSkippedOnlyWhereTheWaveFindsNoRing) {
  // Two rings joined by a chain, with side chains: the chain bonds get no code, the rings theirs.
  auto linked = Make(
      {{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}},
      {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {8, 9}, {4, 10}, {10, 11}});
  EXPECT_EQ(Codes(*linked), (std::vector<int>{4, 4, 4, 0, 0, 5, 5, 5, 5, 0, 0, 0}));
  // The codes are those of waving every bond, and every bond the wave finds a ring through has
  // one: a ring bond passed over as a chain bond would lose or change its code.
  struct Case {
    const char* name;
    std::unique_ptr<TSimpleMolecule> mol;
  };
  std::vector<Case> cases;
  cases.push_back({"ring, chain, ring", std::move(linked)});
  // Two bonds between the same atoms make a ring of two; a bond from an atom to itself is waved
  // as it always was.
  cases.push_back({"double pair of bonds", Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 1}, {2, 3}})});
  cases.push_back({"bond to itself", Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 1}, {1, 2}, {2, 3}, {3, 1}})});
  // Bicyclo[2.2.2]octane with a side chain, and three fused rings.
  cases.push_back({"bicyclooctane",
                   Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                        {{1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 4}, {1, 7}, {7, 8}, {8, 4}, {4, 9}})});
  cases.push_back({"naphthalene", Naphthalene()});
  cases.push_back({"indole", Indole()});
  auto molecules = LoadSdFixture("/usr/share/RDKit/Data/NCI/first_200.props.sdf");
  ASSERT_EQ(molecules.size(), 200u);
  for (auto& m : molecules) cases.push_back({"NCI molecule", std::move(m)});
  for (size_t k = 0; k < cases.size(); ++k) {
    TSimpleMolecule& m = *cases[k].mol;
    const std::vector<int> reference = CodesOfEveryWave(m);
    EXPECT_EQ(Codes(m), reference) << cases[k].name << " (case " << k + 1 << ")";
    const auto [wave, coded] = WaveAndCodes(m);
    EXPECT_EQ(coded, wave) << cases[k].name << " (case " << k + 1 << ")";
  }

  // An atom with more bonds than the connection table keeps: the wave sees the last of them only
  // from their far ends, so the ring it finds from bond 22 (1-23) also codes bond 23 (1-24), from
  // which it finds none. Such a molecule is waved bond by bond as ever.
  auto crowded = std::make_unique<TSimpleMolecule>();
  std::vector<AtomSpec> atoms(24, AtomSpec{6, 4});
  std::vector<BondSpec> bonds;
  for (int a = 2; a <= 24; ++a) bonds.push_back({1, a});
  bonds.push_back({2, 3});
  bonds.push_back({23, 24});
  FillFrom(*crowded, atoms, bonds);
  const auto [wave, coded] = WaveAndCodes(*crowded);
  EXPECT_EQ(wave, "1100000000000000000001011");
  EXPECT_EQ(coded, "1100000000000000000001111");
}

// Ring membership of every bond of 200 real structures (the NCI sample of Debian's rdkit-data
// package), judged by RDKit.
TEST(Rings, RingBondsOfRealStructuresAgreeWithRDKit) {
  const std::string path = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
  auto molecules = LoadSdFixture(path);
  ASSERT_EQ(molecules.size(), 200u);
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem\n"
                       "for m in Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False):\n"
                       "    Chem.FastFindRings(m)\n"
                       "    print(''.join('1' if b.IsInRing() else '0' for b in m.GetBonds()) or '-')\n",
                       path};
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0);
  std::istringstream judged(r.Output);
  int rings = 0;
  for (size_t k = 0; k < molecules.size(); ++k) {
    std::string expected;
    ASSERT_TRUE(std::getline(judged, expected));
    if (expected == "-") expected.clear();
    TSimpleMolecule& m = *molecules[k];
    m.AllAboutCycles();
    std::string ours;
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) ours += m.FBond->DB(b) > 1 ? '1' : '0';
    EXPECT_EQ(ours, expected) << "molecule " << k + 1;
    rings += static_cast<int>(std::count(ours.begin(), ours.end(), '1'));
  }
  EXPECT_GT(rings, 1000);
}

}  // namespace
