// Building, copying and deriving the formula of large molecules: all linear in the atom count.

#include <benchmark/benchmark.h>

#include <memory>

#include "molecule/simplemolecule.h"

namespace {

// A chain of `atoms` carbons with an oxygen on every fifth and a ring closure every twelfth atom.
std::unique_ptr<TSimpleMolecule> Build(int atoms) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->FAtom->ReDim(static_cast<uint32_t>(atoms));
  for (int i = 1; i <= atoms; ++i) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = i % 5 == 0 ? 8 : 6;
    a.NV = i % 5 == 0 ? 2 : 4;
    // A zigzag: x grows by 1 per atom while y alternates between 1 and 0, so no two atoms
    // coincide.
    a.RX = static_cast<float>(i);
    a.RY = static_cast<float>(i % 2);
    m->FAtom->SetData(static_cast<uint32_t>(i), a);
  }
  for (int i = 2; i <= atoms; ++i) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    // Atom numbers are stored in 16 bits, so a chain may have at most 65,535 atoms.
    b.AT[0] = static_cast<uint16_t>(i - 1);
    b.AT[1] = static_cast<uint16_t>(i);
    m->FBond->Append(&b, 1);
    // Reuses b, whose second end is still atom i. At i = 12 the chain bond 11-12 is already
    // stored, and this adds 7-12, closing a six-membered ring of atoms 7 to 12.
    if (i % 12 == 0 && i > 6) {
      b.AT[0] = static_cast<uint16_t>(i - 5);
      m->FBond->Append(&b, 1);
    }
  }
  m->DefineConn();
  return m;
}

void BM_Build(benchmark::State& state) {
  // The molecule is a temporary, so its destruction is timed along with its building.
  for (auto _ : state) benchmark::DoNotOptimize(Build(static_cast<int>(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Copy(benchmark::State& state) {
  auto source = Build(static_cast<int>(state.range(0)));
  TSimpleMolecule dest;
  // The same destination serves all iterations, so from the second one on the copy replaces a
  // molecule of equal size.
  for (auto _ : state) dest.MoleculeCopy(source.get());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Formula(benchmark::State& state) {
  auto m = Build(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(m->DetermineFormula());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Fragment(benchmark::State& state) {
  auto m = Build(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(m->ExtractFragment(1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Items are atoms, so with linear cost the items per second at 1000 and 4000 should be about
// equal.
BENCHMARK(BM_Build)->Arg(1000)->Arg(4000);
BENCHMARK(BM_Copy)->Arg(1000)->Arg(4000);
BENCHMARK(BM_Formula)->Arg(1000)->Arg(4000);
BENCHMARK(BM_Fragment)->Arg(1000)->Arg(4000);

}  // namespace
