// Stereo comparison of structures drawn by RDKit (tests/data/match_fixtures.sdf).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/stereocompare.h"
#include "formats/tests/molfiletestutil.h"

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
      {"dmch_cis", "dmch_cis_inv", 0, true},     // centres related only through the ring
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
    EXPECT_EQ(StereoIdentical(*a, *b, c.flags), c.identical) << c.first << " / " << c.second << " flags " << c.flags;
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
