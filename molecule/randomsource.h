#pragma once
// The one random source of the molecule code (hydrogen jitter, renumbering retries). An operation
// that should repeat its choices under a fixed seed starts with RandomizeMolecule and then draws;
// it is seeded from the clock unless tests fix the seed so that every run makes the same choices.

#include <cstdint>
#include <optional>

// Seeds the source from the clock, or from the fixed seed when one is set.
void RandomizeMolecule();
// Fixes the seed used by every later RandomizeMolecule (nullopt: back to the clock).
void SetMoleculeRandomSeed(std::optional<uint32_t> seed);
// A number in [0, 1).
double MoleculeRandom();
// An integer in [0, n); 0 for n <= 1.
int MoleculeRandomInt(int n);
