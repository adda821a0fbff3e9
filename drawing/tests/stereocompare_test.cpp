// Stereo comparison of structures drawn by RDKit (tests/data/match_fixtures.sdf).

#include "drawing/stereocompare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/editedmolecule.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/auxarrays.h"
#include "platform/rtl/exception.h"

namespace {

std::unique_ptr<TSimpleMolecule> Fixture(const std::string& name) {
  static const auto all = ReadSdFile(std::string(ZARN_TEST_DATA_DIR) + "/match_fixtures.sdf");
  for (const auto& m : all)
    if (m->MoleculeName() == name) {
      auto copy = std::make_unique<TSimpleMolecule>();
      copy->MoleculeCopy(m.get());
      copy->DefineConn();
      return copy;
    }
  ADD_FAILURE() << name;
  return std::make_unique<TSimpleMolecule>();
}

TEST(StereoIdentical, Table) {
  struct Case {
    const char* first;
    const char* second;
    int32_t flags;
    bool identical;
  } cases[] = {
      {"ethanol", "ethanol", 0, true},  // no stereo at all, whatever the flags
      {"ethanol", "ethanol", 15, true},
      {"alanine_S", "alanine_S", 0, true},
      {"alanine_S", "alanine_R", 0, false},  // mirror images
      {"alanine_S", "alanine_R", scMirrorIdentical, true},
      {"alanine_S", "alanine_R", scStrict, false},
      {"alanine_S", "alanine", 0, true},  // a centre defined on one side only
      {"alanine_S", "alanine", scStrict, false},
      {"diol_cis", "diol_trans", 0, false},
      {"diol_cis", "diol_trans", scMirrorIdentical, false},
      {"diol_cis", "diol_cis_mirror", 0, true},  // the meso form is its own mirror image
      {"diol_trans", "diol_trans_mirror", 0, false},
      {"diol_trans", "diol_trans_mirror", scMirrorIdentical, true},
      {"dmch_cis", "dmch_cis_inv", 0, true},  // centres related only through the ring
      {"dmch_cis", "dmch_trans", 0, false},
      {"dmch_cis", "dmch_trans", scMirrorIdentical, false},
      {"alaninate_Na_bonded", "alaninate_ions", 0, true},  // metal bond broken into ions
      {"alaninate_Na_bonded", "alaninate_R_ions", 0, false},
      {"butene_E", "butene_Z", 0, true},  // E/Z only compared when asked
      {"butene_E", "butene_Z", scDoubleBonds, false},
      {"butene_E", "butene_Z", scStoredMarks, false},
      {"butene_E", "butene_E", scDoubleBonds, true},
  };
  for (const Case& c : cases) {
    auto a = Fixture(c.first), b = Fixture(c.second);
    EXPECT_EQ(StereoIdentical(*a, *b, c.flags), c.identical)
        << c.first << " / " << c.second << " flags " << c.flags;
    EXPECT_EQ(a->FAtom->NAtoms(), Fixture(c.first)->FAtom->NAtoms());
  }
}

TEST(StereoIdentical, LargeMoleculesAreCompared) {
  // A long chain ending in one centre: well over 80 heavy atoms.
  auto build = [](bool mirror) {
    auto m = Fixture(mirror ? "alanine_R" : "alanine_S");
    const uint32_t first = m->FAtom->NAtoms();
    m->FAtom->ReDim(first + 90);
    m->FBond->ReDim(m->FBond->NBonds() + 90);
    for (uint32_t k = 1; k <= 90; ++k) {
      TSingleAtom a = m->FAtom->Data(1);
      a.RX = static_cast<float>(10 + k);
      a.RY = static_cast<float>(k % 2);
      m->FAtom->SetData(first + k, a);
      TSingleBond b = m->FBond->Data(2);
      b.TB = btSingle;
      b.AT[0] = static_cast<uint16_t>(k == 1 ? 3 : first + k - 1);  // on the nitrogen
      b.AT[1] = static_cast<uint16_t>(first + k);
      m->FBond->SetData(m->FBond->NBonds() - 90 + k, b);
    }
    m->DefineConn();
    return m;
  };
  EXPECT_FALSE(StereoIdentical(*build(false), *build(true), 0));
  EXPECT_TRUE(StereoIdentical(*build(false), *build(false), 0));
}

}  // namespace

namespace {

// A hydrogen-free copy with connections and rings, as the comparison sees a fragment.
std::unique_ptr<TSimpleMolecule> Prepared(const std::string& name) {
  auto m = Fixture(name);
  TEditedMolecule::CorrectStereoBond(*m);
  m->DefineConn();
  m->AllAboutCycles();
  return m;
}

std::vector<uint32_t> WedgeCentres(const TSimpleMolecule& m) {
  std::vector<uint32_t> centres;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if (m.FBond->TB(b) == btWedgeUp || m.FBond->TB(b) == btWedgeDown) centres.push_back(m.FBond->AT(b, 1));
  return centres;
}

}  // namespace

TEST(StereoDescriptors, CentresRingRelationsAndDoubleBonds) {
  // A true stereocentre gets a configuration; the ring centres of 1,4-dimethylcyclohexane only
  // have one through their wedges, relative to each other.
  auto alanine = Prepared("alanine_S");
  PrepareStereoEnumerators(*alanine, 0);
  ASSERT_EQ(WedgeCentres(*alanine).size(), 1u);
  const int c = alanine->FAtom->AEnumerator(WedgeCentres(*alanine)[0]);
  EXPECT_TRUE(c == 1 || c == 2) << c;
  TListar groups(1);
  EXPECT_FALSE(FindRelativeStereoGroups(*alanine, groups));

  auto ring = Prepared("dmch_cis");
  PrepareStereoEnumerators(*ring, 0);
  const std::vector<uint32_t> centres = WedgeCentres(*ring);
  ASSERT_EQ(centres.size(), 2u);
  for (uint32_t a : centres) EXPECT_GT(ring->FAtom->AEnumerator(a), 10);
  ASSERT_TRUE(FindRelativeStereoGroups(*ring, groups));
  std::vector<int> grouped;
  for (uint32_t b = 1; b <= ring->FBond->NBonds(); ++b)
    if (ring->FBond->TB(b) == btWedgeUp || ring->FBond->TB(b) == btWedgeDown)
      grouped.push_back(groups.Data(b));
  ASSERT_EQ(grouped.size(), 2u);
  EXPECT_NE(grouped[0], 0);
  EXPECT_EQ(grouped[0], grouped[1]);

  // E and Z get different double-bond descriptors, only when double bonds are asked for.
  auto e = Prepared("butene_E"), z = Prepared("butene_Z");
  for (auto* m : {e.get(), z.get()}) PrepareStereoEnumerators(*m, scDoubleBonds);
  EXPECT_NE(e->FBond->BEnumerator(2), 0);
  EXPECT_NE(z->FBond->BEnumerator(2), 0);
  EXPECT_NE(e->FBond->BEnumerator(2), z->FBond->BEnumerator(2));
  PrepareStereoEnumerators(*e, 0);
  EXPECT_EQ(e->FBond->BEnumerator(2), 0);
}

TEST(StereoDescriptors, DescriptorWithWedge) {
  auto alanine = Prepared("alanine_S");
  const uint32_t c = WedgeCentres(*alanine)[0];
  int far = 0;
  for (uint32_t b = 1; b <= alanine->FBond->NBonds(); ++b)
    if (alanine->FBond->AT(b, 1) == c) far = alanine->FBond->AT(b, 2);
  ASSERT_NE(far, 0);
  const int up = DescriptorWithWedge(*alanine, static_cast<int>(c), btWedgeUp, false, far);
  const int down = DescriptorWithWedge(*alanine, static_cast<int>(c), btWedgeDown, false, far);
  EXPECT_TRUE((up == 1 && down == 2) || (up == 2 && down == 1)) << up << " " << down;
  EXPECT_EQ(DescriptorWithWedge(*alanine, static_cast<int>(c), btSingle, false, far), 0);
  EXPECT_EQ(DescriptorWithWedge(*alanine, 0, btWedgeUp, false, far), 0);
  EXPECT_EQ(DescriptorWithWedge(*alanine, static_cast<int>(c), btWedgeUp, false, 99), 0);
  // The bond must run from the centre: the other way round there is none.
  EXPECT_THROW(DescriptorWithWedge(*alanine, far, btWedgeUp, false, static_cast<int>(c)), Exception);
}
