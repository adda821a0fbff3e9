// Stereo perception of real molecules (the RDKit comparison fixture): R/S of every centre and E/Z
// of every double bond. RDKit's CIP labeller runs on the same molecules in the same run, and the
// ratio of the two rates is printed.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"
#include "platform/rtl/process.h"

namespace {

// Beside this file: ../molecule/tests/data/stereo.txt.
const std::string FixturePath =
    std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/../molecule/tests/data/stereo.txt";

// The molecules of the fixture (see molecule/tests/data/make_stereo_fixture.py).
std::vector<std::unique_ptr<TSimpleMolecule>> ReadFixture() {
  std::vector<std::unique_ptr<TSimpleMolecule>> molecules;
  std::ifstream in(FixturePath);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.size() > 2 ? line.substr(2) : std::string());
    if (line[0] == 'M') {
      molecules.push_back(std::make_unique<TSimpleMolecule>());
    } else if (line[0] == 'A' && !molecules.empty()) {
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
      molecules.back()->FAtom->Append(&atom, 1);
    } else if (line[0] == 'B' && !molecules.empty()) {
      int a1, a2, type;
      fields >> a1 >> a2 >> type;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      bond.AT[0] = static_cast<uint16_t>(a1);
      bond.AT[1] = static_cast<uint16_t>(a2);
      bond.TB = static_cast<uint8_t>(type);
      molecules.back()->FBond->Append(&bond, 1);
    }
  }
  return molecules;
}

// Every atom ranked and, where it can be, given R/S from its drawing or coordinates; every double
// bond given E/Z.
void Perceive(TSimpleMolecule& m) {
  m.CalculateStereo();
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    uint16_t rsn = 0;
    if (m.IsChiral(static_cast<int>(i))) m.AnalizeRS(static_cast<uint16_t>(i), rsn, false);
  }
}

// Molecules a second that RDKit's CIP labeller handles on the same fixture.
double RDKitRate() {
  static const char* script = R"(
import sys, time
from rdkit import Chem
from rdkit.Chem import rdCIPLabeler
mols, rw = [], None
orders = {1: Chem.BondType.SINGLE, 2: Chem.BondType.DOUBLE, 3: Chem.BondType.TRIPLE}
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == 'M':
        rw = Chem.RWMol(); conf = Chem.Conformer(); mols.append((rw, conf))
    elif f[0] == 'A':
        a = Chem.Atom(int(f[1])); a.SetFormalCharge(int(f[3])); i = rw.AddAtom(a)
        conf.SetAtomPosition(i, (float(f[5]), float(f[6]), float(f[7])))
    elif f[0] == 'B':
        rw.AddBond(int(f[1]) - 1, int(f[2]) - 1, orders.get(int(f[3]), Chem.BondType.SINGLE))
ready = []
for rw, conf in mols:
    m = rw.GetMol(); m.AddConformer(conf, assignId=True)
    try:
        Chem.SanitizeMol(m); Chem.AssignStereochemistryFrom3D(m); ready.append(m)
    except Exception:
        pass
start = time.perf_counter(); rounds = 0
while time.perf_counter() - start < 2.0:
    for m in ready:
        rdCIPLabeler.AssignCIPLabels(m)
    rounds += 1
print(rounds * len(ready) / (time.perf_counter() - start))
)";
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c", script, FixturePath};
  options.CaptureOutput = true;
  options.CaptureError = true;
  try {
    TProcessResult result = RunProcess(options);
    if (result.ExitCode == 0) return std::stod(result.Output);
    std::cerr << result.Error;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  }
  return 0;
}

void BM_StereoPerception(benchmark::State& state) {
  auto molecules = ReadFixture();
  for (auto _ : state)
    for (auto& m : molecules) Perceive(*m);
  const auto done = static_cast<double>(state.iterations() * molecules.size());
  state.SetItemsProcessed(static_cast<int64_t>(done));
  static const double rdkit = RDKitRate();
  state.counters["rdkit_mol_per_s"] = rdkit;
  // Our molecules a second over RDKit's.
  if (rdkit > 0) state.counters["ratio"] = benchmark::Counter(done / rdkit, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_StereoPerception)->Unit(benchmark::kMillisecond);
