/*
 * Keeps one process-wide random engine behind a mutex, which each function takes before it touches
 * the engine or the fixed seed, so all threads draw from one sequence. RandomizeMolecule restarts
 * that sequence for everyone.
 */
#include "molecule/randomsource.h"

#include <chrono>
#include <mutex>
#include <random>

#include "molecule/lazytwister.h"

namespace {

struct TSource {
  std::mutex lock;
  // Seeding costs nothing until a draw: many operations that start afresh draw nothing, and the
  // others a few dozen numbers.
  TLazyTwister engine{5489u};
  std::optional<uint32_t> fixedSeed;
};

TSource& Source() {
  static TSource source;
  return source;
}

}  // namespace

void RandomizeMolecule() {
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  s.engine.seed(s.fixedSeed
                    ? *s.fixedSeed
                    : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SetMoleculeRandomSeed(std::optional<uint32_t> seed) {
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  s.fixedSeed = seed;
  // Seeding at once makes draws repeatable even before the next RandomizeMolecule; clearing the
  // seed leaves the engine's state as it is.
  if (seed) s.engine.seed(*seed);
}

double MoleculeRandom() {
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  return std::uniform_real_distribution<double>(0.0, 1.0)(s.engine);
}

int MoleculeRandomInt(int n) {
  // Returns without a draw, so the sequence does not advance.
  if (n <= 1) return 0;
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  return std::uniform_int_distribution<int>(0, n - 1)(s.engine);
}
