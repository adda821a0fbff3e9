// The largest common fragment of small sets of real structures (the NCI sample of rdkit-data)
// against RDKit's maximum common substructure with matching options.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "analysis/model/commonfragments.h"
#include "analysis/model/tests/recordset.h"
#include "platform/rtl/process.h"

namespace {

const char* const NciSample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// Neutral single-fragment structures of 6 to 10 atoms, in file order.
std::vector<std::string> SmallStructures(size_t Count) {
  std::ifstream in(NciSample);
  std::vector<std::string> found;
  for (std::string line; found.size() < Count && std::getline(in, line);) {
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    if (smiles.find_first_of(".+-[") != std::string::npos) continue;
    TSimpleMolecule m;
    if (!SmilesToMolecule(smiles, m, false)) continue;
    uint32_t heavy = 0;
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) heavy += m.FAtom->NA(i) != 1;
    if (heavy >= 6 && heavy <= 10) found.push_back(smiles);
  }
  return found;
}

struct TComparison {
  std::vector<std::string> Set;
  bool Topology;
  std::pair<uint32_t, uint32_t> Ours, RDKit;
};

// RDKit's FindMCS for every set: elements and bond orders, or any atom and any bond; rings only whole.
void RunRDKit(std::vector<TComparison>& Cases) {
  std::string input;
  for (const TComparison& c : Cases) {
    input += c.Topology ? "any" : "elements";
    for (const std::string& s : c.Set) input += " " + s;
    input += "\n";
  }
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {
      "-c",
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem import rdFMCS\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "for line in sys.stdin:\n"
      "    mode, *smiles = line.split()\n"
      "    mols = [Chem.MolFromSmiles(s) for s in smiles]\n"
      "    p = rdFMCS.MCSParameters()\n"
      "    if mode == 'any':\n"
      "        p.AtomTyper = rdFMCS.AtomCompare.CompareAny\n"
      "        p.BondTyper = rdFMCS.BondCompare.CompareAny\n"
      "    p.BondCompareParameters.CompleteRingsOnly = True\n"
      "    p.BondCompareParameters.RingMatchesRingOnly = True\n"
      "    p.Timeout = 30\n"
      "    r = rdFMCS.FindMCS(mols, p)\n"
      "    print(r.numAtoms if r.numAtoms > 1 else 0, r.numBonds if r.numAtoms > 1 else 0)\n"};
  options.InputText = input;
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0);
  std::istringstream lines(r.Output);
  for (TComparison& c : Cases) ASSERT_TRUE(lines >> c.RDKit.first >> c.RDKit.second);
}

// Sets where a chain fragment of the smallest structure lies on ring atoms of another record. The
// search tests fragments as substructures, which may run through rings; RDKit's complete-rings
// option (the match for keeping rings whole) lets ring bonds match only ring bonds, so its common
// substructure is smaller there.
const std::set<std::string> ChainOverRing = {
    "elements: CC1=CC(=O)C=CC1=O CC(=NO)C(C)=NO BrN1C(=O)CCC1=O",
    "any: CCCCSCC ON=CC1=CC=C(O)C=C1 CC1=CC(=C(N)C(=C1)C)C",
    "any: CCN(CC)C(C)=O CCN(CC)C(=O)CC CC(=O)C1=CC=NC=C1",
    "elements: CCCCN(CC)N=O CN(N=O)C1=CC=CC=C1 O=NN1CCCCC1",
    "any: CCCCN(CC)N=O CN(N=O)C1=CC=CC=C1 O=NN1CCCCC1",
    "any: CC(=O)N1CCCCC1 CC(C)CSC(C)=S NC1=CC(=C(Cl)C=C1)Cl",
    "any: OC(=O)C1=CC=C(Cl)N=C1 CN1N=C(C)CC1=O NC1=C(Br)C=CC=C1Br",
    "elements: CC(C)N(N=O)C(C)C O=NN1CCN(CC1)N=O CCN(CC)CCCC#N",
    "any: CC(C)N(N=O)C(C)C O=NN1CCN(CC1)N=O CCN(CC)CCCC#N",
    "elements: NCCNCCN OS(=O)(=O)CCBr ClN=C1C=CC(=O)C=C1",
    "any: NCCNCCN OS(=O)(=O)CCBr ClN=C1C=CC(=O)C=C1",
};

TEST(CommonFragmentsAgainstRDKit, LargestFragmentMatchesTheMaximumCommonSubstructure) {
  const std::vector<std::string> structures = SmallStructures(3 * 24);
  ASSERT_EQ(structures.size(), 72u);
  std::vector<TComparison> cases;
  for (size_t k = 0; k + 2 < structures.size(); k += 3)
    for (bool topology : {false, true})
      cases.push_back({{structures[k], structures[k + 1], structures[k + 2]}, topology, {}, {}});
  for (TComparison& c : cases) {
    TSmilesRecordSet set(c.Set);
    std::vector<std::unique_ptr<TSimpleMolecule>> result;
    const TCommonFragmentOptions options{c.Topology, c.Topology, true, false};
    ASSERT_TRUE(FindCommonFragments(result, options, nullptr, set.Source()));
    if (!result.empty()) c.Ours = {result[0]->FAtom->NAtoms(), result[0]->FBond->NBonds()};
  }
  RunRDKit(cases);
  for (const TComparison& c : cases) {
    std::string name = c.Topology ? "any:" : "elements:";
    for (const std::string& s : c.Set) name += " " + s;
    if (ChainOverRing.count(name)) {
      EXPECT_GT(c.Ours.first, c.RDKit.first) << name;
      EXPECT_GT(c.Ours.second, c.RDKit.second) << name;
    } else {
      EXPECT_EQ(c.Ours, c.RDKit) << name;
    }
  }
}

}  // namespace
