// Common fragments and scaffolds of real structures (the NCI sample of Debian's rdkit-data).
// BM_CommonFragments: the common-fragment search over 100 NCI records with a benzene ring whose
// smallest has 12 atoms, beside RDKit's FindMCS on the same set (complete rings only), timed in the same run.
// BM_ScaffoldBlocks: the scaffold InChIKey block of each of the 5,000 NCI structures, beside
// RDKit's Murcko scaffolds plus Open Babel's InChIKeys of them (Debian's RDKit has no InChI).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/commonfragments.h"
#include "analysis/model/parentstructure.h"
#include "drawing/editedmolecule.h"
#include "drawing/layerservices.h"
#include "formats/inchiintf.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/process.h"

namespace {

const char* const NciSample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// The text goes to RDKit and the molecule to our own code, so both sides work on the same record.
// The unique_ptr makes the type movable but not copyable.
struct TStructure {
  std::string Smiles;
  std::unique_ptr<TSimpleMolecule> Molecule;
};

std::vector<TStructure> ReadNci() {
  std::ifstream in(NciSample);
  std::vector<TStructure> all;
  for (std::string line; std::getline(in, line);) {
    // Keeps the text before the first space or tab; a line without either is taken whole.
    TStructure s{line.substr(0, line.find_first_of(" \t")), std::make_unique<TSimpleMolecule>()};
    try {
      // A record that the parser refuses or throws on is left out, so the list can be shorter than
      // the file.
      if (SmilesToMolecule(s.Smiles, *s.Molecule, false)) all.push_back(std::move(s));
    } catch (const std::exception&) {
    }
  }
  return all;
}

// Atoms are numbered from 1, hence the inclusive upper bound.
uint32_t HeavyAtoms(const TSimpleMolecule& m) {
  uint32_t n = 0;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) n += m.FAtom->NA(i) != 1;
  return n;
}

std::string WriteSmiles(const std::vector<const TStructure*>& set, const char* name) {
  const std::string path = std::string("/tmp/") + name;
  std::ofstream out(path);
  for (const TStructure* s : set) out << s->Smiles << "\n";
  return path;
}

// Returns the words the script printed, or nothing if it ended with an error. The callers test the
// number of words (three for "mcs", two for "murcko") before they convert any.
std::vector<std::string> RunRDKit(const std::vector<AnsiString>& arguments) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_BENCH_DIR) + "/commonfragments_rdkit.py"};
  options.Arguments.insert(options.Arguments.end(), arguments.begin(), arguments.end());
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  std::istringstream words(r.Output);
  std::vector<std::string> fields;
  for (std::string w; words >> w;) fields.push_back(w);
  return r.ExitCode == 0 ? fields : std::vector<std::string>{};
}

void BM_CommonFragments(benchmark::State& state) {
  RegisterDrawingLayerServices();
  const std::vector<TStructure> all = ReadNci();
  // 99 neutral single-fragment records of 13 to 30 atoms and the first of 12 atoms, all with a
  // benzene ring, so that the set has something in common.
  TSimpleMolecule benzene;
  SmilesToMolecule("c1ccccc1", benzene, false);
  TEditedMolecule ring;
  ring.PrepareQuery(&benzene, false);
  std::vector<const TStructure*> set;
  const TStructure* smallest = nullptr;
  for (const TStructure& s : all) {
    // In SMILES a dot separates fragments and a sign marks a charge, so "[NH4+].[Cl-]" is skipped.
    // A minus can also be a written single bond; such a record is skipped as well.
    if (s.Smiles.find_first_of(".+-") != std::string::npos) continue;
    // The search gets a copy, so the molecule in the list stays as it was read.
    TSimpleMolecule probe;
    probe.MoleculeCopy(s.Molecule.get());
    if (!ring.FragmentSearch(probe, nullptr)) continue;
    const uint32_t n = HeavyAtoms(*s.Molecule);
    if (n == 12 && smallest == nullptr) smallest = &s;
    // The set holds pointers into the list above, which must therefore outlive it and stay
    // unchanged.
    if (n > 12 && n <= 30 && set.size() < 99) set.push_back(&s);
  }
  set.push_back(smallest);
  size_t index = 0, fragments = 0;
  // A null molecule rewinds to the start. A positive rec picks a record counted from 1, otherwise
  // the next one follows, and false marks the end. After rec = 5, which copies set[4], a call with
  // rec = 0 gives set[5].
  const TGetStructureProc source = [&](TSimpleMolecule* m, int32_t rec) {
    if (m == nullptr) {
      index = 0;
      return true;
    }
    const size_t i = rec > 0 ? static_cast<size_t>(rec - 1) : index;
    if (i >= set.size()) return false;
    index = i + 1;
    m->MoleculeCopy(set[i]->Molecule.get());
    return true;
  };
  const TCommonFragmentOptions options{false, false, true, false};
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<TSimpleMolecule>> result;
    FindCommonFragments(result, options, nullptr, source);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fragments = result.empty() ? 0 : result[0]->FAtom->NAtoms();
  }
  const double ours = seconds / static_cast<double>(state.iterations());
  const std::vector<std::string> rdkit = RunRDKit({"mcs", WriteSmiles(set, "zarn_commonfragments_set.smi")});
  // Zero stands for no answer from RDKit, and the ratio below is then zero too.
  const double theirs = rdkit.size() == 3 ? std::stod(rdkit[0]) : 0;
  state.counters["records"] = static_cast<double>(set.size());
  state.counters["seconds"] = ours;
  state.counters["largest_atoms"] = static_cast<double>(fragments);
  state.counters["rdkit_seconds"] = theirs;
  state.counters["rdkit_atoms"] = rdkit.size() == 3 ? std::stod(rdkit[1]) : 0;
  // Above 1 we are faster: 6 seconds for RDKit against 2 for us give 3.
  state.counters["speed_vs_rdkit"] = ours > 0 ? theirs / ours : 0;
}

void BM_ScaffoldBlocks(benchmark::State& state) {
  RegisterDrawingLayerServices();
  if (!LoadInChILibrary()) {
    state.SkipWithError("the InChI library cannot be loaded");
    return;
  }
  const std::vector<TStructure> all = ReadNci();
  size_t blocks = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const TStructure& s : all) {
      TSimpleMolecule copy;
      copy.MoleculeCopy(s.Molecule.get());
      // Counts the structures that gave a block. The copy made for each one is part of our
      // measured time.
      blocks += !ParentInChIKeyBlock(copy).empty();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double ours = static_cast<double>(all.size() * state.iterations()) / seconds;
  // RDKit's scaffolds, then Open Babel's keys of them.
  const std::string scaffolds = "/tmp/zarn_commonfragments_murcko.smi";
  // Must come before Open Babel, which reads the scaffold file this call is given to write.
  const std::vector<std::string> rdkit = RunRDKit({"murcko", NciSample, scaffolds});
  TProcessOptions babel;
  babel.Program = "obabel";
  babel.Arguments = {"-ismi", scaffolds, "-oinchikey", "-O", "/dev/null"};
  babel.CaptureError = true;
  // Times the whole process, its start and the reading of the file included.
  const auto start = std::chrono::steady_clock::now();
  const bool babelRan = RunProcess(babel).ExitCode == 0;
  const double babelSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double murckoSeconds = rdkit.size() == 2 ? std::stod(rdkit[0]) : 0;
  // Both steps together are the counterpart of our one call, so their times are added: 5,000
  // scaffolds in 2 + 3 seconds are 1,000 per second. If either step failed, the rate is 0.
  const double theirs =
      babelRan && rdkit.size() == 2 ? std::stod(rdkit[1]) / (murckoSeconds + babelSeconds) : 0;
  state.counters["structures"] = static_cast<double>(all.size());
  // The sum runs over all iterations, so it is divided back to the blocks of one pass.
  state.counters["blocks"] = static_cast<double>(blocks / state.iterations());
  state.counters["blocks_per_s"] = ours;
  state.counters["rdkit_murcko_s"] = murckoSeconds;
  state.counters["obabel_inchikey_s"] = babelSeconds;
  state.counters["rdkit_obabel_per_s"] = theirs;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

}  // namespace

// The set-up before the loop and the other programs after it lie outside the time the library
// reports; the counters come from the clocks in the functions.
BENCHMARK(BM_CommonFragments)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ScaffoldBlocks)->Unit(benchmark::kSecond)->Iterations(1);
