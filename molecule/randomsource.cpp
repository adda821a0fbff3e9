#include "molecule/randomsource.h"

#include <chrono>
#include <mutex>
#include <random>

namespace {

struct TSource {
  std::mutex lock;
  std::mt19937 engine{5489u};
  std::optional<uint32_t> fixedSeed;
  // Seeding the engine costs as much as a few hundred draws, and many operations that start afresh
  // draw nothing: the seed is taken at once but put into the engine before the next draw only.
  std::optional<uint32_t> pendingSeed;

  std::mt19937& Engine() {
    if (pendingSeed) {
      engine.seed(*pendingSeed);
      pendingSeed.reset();
    }
    return engine;
  }
};

TSource& Source() {
  static TSource source;
  return source;
}

}  // namespace

void RandomizeMolecule() {
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  s.pendingSeed = s.fixedSeed
                      ? *s.fixedSeed
                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void SetMoleculeRandomSeed(std::optional<uint32_t> seed) {
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  s.fixedSeed = seed;
  if (seed) s.pendingSeed = *seed;
}

double MoleculeRandom() {
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  return std::uniform_real_distribution<double>(0.0, 1.0)(s.Engine());
}

int MoleculeRandomInt(int n) {
  if (n <= 1) return 0;
  TSource& s = Source();
  std::lock_guard guard(s.lock);
  return std::uniform_int_distribution<int>(0, n - 1)(s.Engine());
}
