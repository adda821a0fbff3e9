// Writing and reading 100,000 molecule records (20 to 40 atoms each) through a memory stream, and
// the header-only pass of the database engine. The counter "allocs/record" counts heap allocations
// while reading: the readers decode atoms and bonds without allocating per atom.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "molecule/molrecord.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/streams.h"

namespace {

// Raised by the replaced operator new below for the whole program. ReadAll takes differences
// around its read loop, so building the molecules and filling the stream don't count.
std::atomic<long> allocations{0};

constexpr int RecordCount = 100000;

// A chain with a ring closure every sixth atom, an oxygen every fifth and a charge every seventh.
std::unique_ptr<TSimpleMolecule> Build(int atoms) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->FAtom->ReDim(static_cast<uint32_t>(atoms));
  // Atom numbers start at 1, so i is both the atom's number and the pattern's input. The patterns
  // overlap: atom 35 is an oxygen and also carries the charge.
  for (int i = 1; i <= atoms; ++i) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = i % 5 == 0 ? 8 : 6;
    a.NV = i % 5 == 0 ? 2 : 4;
    a.NC = static_cast<int8_t>(i % 7 == 0 ? 1 : 0);
    a.RX = static_cast<float>(i) * 1.3f;
    a.RY = static_cast<float>(i % 3);
    m->FAtom->SetData(static_cast<uint32_t>(i), a);
  }
  for (int i = 2; i <= atoms; ++i) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.AT[0] = static_cast<uint16_t>(i - 1);
    b.AT[1] = static_cast<uint16_t>(i);
    b.TB = static_cast<uint8_t>(i % 4 == 0 ? 2 : 1);
    m->FBond->Append(&b, 1);
    // b still holds AT[1] = i and the bond type just chosen, so only the first end changes. At i =
    // 12 the extra bond joins atoms 7 and 12, closing a six-membered ring, and is double because
    // 12 is divisible by 4.
    if (i % 6 == 0) {
      b.AT[0] = static_cast<uint16_t>(i - 5);
      m->FBond->Append(&b, 1);
    }
  }
  m->DefineConn();
  m->DetermineFormula();
  return m;
}

std::vector<std::unique_ptr<TSimpleMolecule>> Molecules() {
  std::vector<std::unique_ptr<TSimpleMolecule>> set;
  for (int atoms = 20; atoms <= 40; ++atoms) set.push_back(Build(atoms));
  return set;
}

void WriteAll(TMemoryStream& s, const std::vector<std::unique_ptr<TSimpleMolecule>>& set) {
  s.Clear();
  // The 21 molecules take turns, so record 21 has 20 atoms again. Clearing first keeps the stream
  // at one pass's size, on which the byte counts rely.
  for (int k = 0; k < RecordCount; ++k) set[k % set.size()]->SaveToStreamEx(s);
}

void BM_WriteRecords(benchmark::State& state) {
  auto set = Molecules();
  TMemoryStream s;
  for (auto _ : state) WriteAll(s, set);
  state.SetItemsProcessed(state.iterations() * RecordCount);
  state.SetBytesProcessed(state.iterations() * s.Size());
}

void ReadAll(benchmark::State& state, bool connections) {
  auto set = Molecules();
  TMemoryStream s;
  WriteAll(s, set);
  TSimpleMolecule m;
  long allocated = 0;
  for (auto _ : state) {
    s.SetPosition(0);
    const long before = allocations.load();
    // One molecule takes every record, so its construction stays out of the allocation count.
    for (int k = 0; k < RecordCount; ++k) m.LoadFromStreamEx(s, true, connections);
    allocated += allocations.load() - before;
  }
  state.SetItemsProcessed(state.iterations() * RecordCount);
  state.SetBytesProcessed(state.iterations() * s.Size());
  state.counters["allocs/record"] = static_cast<double>(allocated) / (state.iterations() * RecordCount);
}

void BM_ReadRecords(benchmark::State& state) {
  ReadAll(state, false);
}

void BM_ReadRecordsWithConnections(benchmark::State& state) {
  ReadAll(state, true);
}

void BM_ReadHeaders(benchmark::State& state) {
  auto set = Molecules();
  TMemoryStream s;
  WriteAll(s, set);
  for (auto _ : state) {
    // Each pass leaves the stream at its end, so the next must rewind.
    s.SetPosition(0);
    AnsiString key;
    float weight;
    uint32_t screens[5];
    uint16_t nFrag, nCodes;
    for (int k = 0; k < RecordCount; ++k)
      TSimpleMolecule::LoadFastFromStreamEx(s, key, weight, screens, nFrag, nullptr, nCodes, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * RecordCount);
}

}  // namespace

// Counting replacements of the global allocation functions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // Only the total matters, so relaxed order is enough. The default operator new[] calls this
  // function, so array allocations count too.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The size isn't needed, since free finds the block from its pointer alone.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsWithConnections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHeaders)->Unit(benchmark::kMillisecond);
