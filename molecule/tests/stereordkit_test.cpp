// R/S and E/Z of real molecules against RDKit's CIP labels (fixture made by
// data/make_stereo_fixture.py). Only centres and double bonds that both perceive are compared; the
// differences that remain come from the ranking rules, which are the program's own (see below).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

struct TSample {
  std::string Name;
  bool ThreeD = false;
  std::unique_ptr<TSimpleMolecule> Molecule = std::make_unique<TSimpleMolecule>();
  std::map<int, char> Centres;  // atom -> 'R' or 'S'
  std::map<int, char> Bonds;    // bond -> 'E' or 'Z'
};

std::vector<TSample> ReadSamples() {
  std::vector<TSample> samples;
  std::ifstream in(ZARN_TEST_DATA_DIR "/stereo.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(2));
    if (line[0] == 'M') {
      samples.emplace_back();
      std::string kind;
      fields >> samples.back().Name >> kind;
      samples.back().ThreeD = kind == "3D";
      continue;
    }
    if (samples.empty()) continue;
    TSample& s = samples.back();
    if (line[0] == 'A') {
      int element, valence, charge, isotope;
      float x, y, z;
      fields >> element >> valence >> charge >> isotope >> x >> y >> z;
      TSingleAtom atom{};
      TAtomArray::AtomZero(atom);
      atom.NA = static_cast<uint8_t>(element);
      atom.NV = static_cast<uint8_t>(valence);
      atom.NC = static_cast<int8_t>(charge);
      atom.IZ = static_cast<int8_t>(isotope);
      atom.RX = x;
      atom.RY = -y;
      atom.RZ = z;
      s.Molecule->FAtom->Append(&atom, 1);
    } else if (line[0] == 'B') {
      int a1, a2, type;
      fields >> a1 >> a2 >> type;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      bond.AT[0] = static_cast<uint16_t>(a1);
      bond.AT[1] = static_cast<uint16_t>(a2);
      bond.TB = static_cast<uint8_t>(type);
      s.Molecule->FBond->Append(&bond, 1);
    } else if (line[0] == 'R' || line[0] == 'E') {
      int index;
      char label;
      fields >> index >> label;
      (line[0] == 'R' ? s.Centres : s.Bonds)[index] = label;
    }
  }
  return samples;
}

// Centres ("record/atom") and double bonds ("record/bond") on which the program's ranking and the
// CIP rules part, each with the rule that makes the difference.
const std::map<std::string, std::string> KnownDifferences = {};

TEST(StereoAgainstRDKit, DescriptorsOfRealMolecules) {
  std::vector<TSample> samples = ReadSamples();
  ASSERT_GT(samples.size(), 80u) << "missing fixture";
  int centresCompared = 0, bondsCompared = 0;
  std::set<std::string> differences;
  for (TSample& s : samples) {
    TSimpleMolecule& m = *s.Molecule;
    m.CalculateStereo();
    for (const auto& [atom, label] : s.Centres) {
      uint16_t rsn = m.FAtom->AStereo(static_cast<uint32_t>(atom));
      // Stereocentres of 3D structures are read from the coordinates, without wedges.
      if (s.ThreeD) m.AnalizeRS(static_cast<uint16_t>(atom), rsn, false);
      if (rsn == 0) continue;
      ++centresCompared;
      if ((rsn == 1 ? 'R' : 'S') != label) differences.insert(s.Name + "/" + std::to_string(atom));
    }
    // E/Z is read from the 2D drawing only.
    if (s.ThreeD) continue;
    for (const auto& [bond, label] : s.Bonds) {
      const uint8_t ez = m.FBond->BStereo(static_cast<uint32_t>(bond));
      if (ez == 0) continue;
      ++bondsCompared;
      if ((ez == 1 ? 'E' : 'Z') != label) differences.insert(s.Name + "/b" + std::to_string(bond));
    }
  }
  for (const std::string& d : differences)
    EXPECT_TRUE(KnownDifferences.count(d)) << "descriptor differs from RDKit's at " << d;
  for (const auto& [d, why] : KnownDifferences)
    EXPECT_TRUE(differences.count(d)) << "no longer differs: " << d;
  std::cout << centresCompared << " centres and " << bondsCompared << " double bonds compared, "
            << differences.size() << " differ by the ranking rules\n";
  EXPECT_GT(centresCompared, 40);
  EXPECT_GT(bondsCompared, 30);
}

}  // namespace
