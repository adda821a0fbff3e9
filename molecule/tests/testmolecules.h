#pragma once
// Small molecules with 2D coordinates (bond length 1) shared by the ring, hydrogen and bond-order
// tests.

#include <memory>

#include "molecule/tests/molbuilder.h"

// Hexagon corners around (cx, cy), starting at the top and going clockwise on the screen.
inline float HexX(float cx, int k) {
  const float dx[6] = {0, 0.866f, 0.866f, 0, -0.866f, -0.866f};
  return cx + dx[k];
}
inline float HexY(float cy, int k) {
  const float dy[6] = {-1, -0.5f, 0.5f, 1, 0.5f, -0.5f};
  return cy + dy[k];
}

inline std::unique_ptr<TSimpleMolecule> SixRing(int t12, int t23, int t34, int t45, int t56, int t61,
                                                int n1 = 6) {
  return Make({{n1, n1 == 7 ? 3 : 4, HexX(0, 0), HexY(0, 0)},
               {6, 4, HexX(0, 1), HexY(0, 1)},
               {6, 4, HexX(0, 2), HexY(0, 2)},
               {6, 4, HexX(0, 3), HexY(0, 3)},
               {6, 4, HexX(0, 4), HexY(0, 4)},
               {6, 4, HexX(0, 5), HexY(0, 5)}},
              {{1, 2, t12}, {2, 3, t23}, {3, 4, t34}, {4, 5, t45}, {5, 6, t56}, {6, 1, t61}});
}
inline std::unique_ptr<TSimpleMolecule> Benzene() {
  return SixRing(2, 1, 2, 1, 2, 1);
}
inline std::unique_ptr<TSimpleMolecule> BenzeneOtherKekule() {
  return SixRing(1, 2, 1, 2, 1, 2);
}
inline std::unique_ptr<TSimpleMolecule> BenzeneAromatic() {
  return SixRing(4, 4, 4, 4, 4, 4);
}
inline std::unique_ptr<TSimpleMolecule> Cyclohexene() {
  return SixRing(2, 1, 1, 1, 1, 1);
}

// A five-membered ring with the hetero atom (or carbon) `x` as atom 1 between two single bonds and
// double bonds 2=3 and 4=5; `type` 4 draws every bond aromatic instead.
inline std::unique_ptr<TSimpleMolecule> FiveRing(int x, int type = 0) {
  const int s = type ? type : 1, d = type ? type : 2;
  const int nv = x == 6 ? 4 : x == 7 ? 3 : 2;
  return Make({{x, nv, 0, -0.85f},
               {6, 4, 0.81f, -0.26f},
               {6, 4, 0.5f, 0.69f},
               {6, 4, -0.5f, 0.69f},
               {6, 4, -0.81f, -0.26f}},
              {{1, 2, s}, {2, 3, d}, {3, 4, s}, {4, 5, d}, {5, 1, s}});
}

// Naphthalene in a Kekule form whose fusion bond (bond 5, atoms 5-6) is single; ring 1-6 first.
inline std::unique_ptr<TSimpleMolecule> Naphthalene() {
  return Make({{6, 4, -0.866f, -1},
               {6, 4, -1.732f, -0.5f},
               {6, 4, -1.732f, 0.5f},
               {6, 4, -0.866f, 1},
               {6, 4, 0, 0.5f},
               {6, 4, 0, -0.5f},
               {6, 4, 0.866f, -1},
               {6, 4, 1.732f, -0.5f},
               {6, 4, 1.732f, 0.5f},
               {6, 4, 0.866f, 1}},
              {{1, 2, 2},
               {2, 3, 1},
               {3, 4, 2},
               {4, 5, 1},
               {5, 6, 1},
               {6, 1, 1},
               {6, 7, 2},
               {7, 8, 1},
               {8, 9, 2},
               {9, 10, 1},
               {10, 5, 2}});
}

// Indole in Kekule form: benzene ring 1-6 (bonds 1-6, fusion bond 5 = atoms 5-6 double), then
// 6-N7, N7-8, 8=9, 9-5.
inline std::unique_ptr<TSimpleMolecule> Indole() {
  return Make({{6, 4, -0.866f, -1},
               {6, 4, -1.732f, -0.5f},
               {6, 4, -1.732f, 0.5f},
               {6, 4, -0.866f, 1},
               {6, 4, 0, 0.5f},
               {6, 4, 0, -0.5f},
               {7, 3, 0.95f, -0.81f},
               {6, 4, 1.54f, 0},
               {6, 4, 0.95f, 0.81f}},
              {{1, 2, 2},
               {2, 3, 1},
               {3, 4, 2},
               {4, 5, 1},
               {5, 6, 2},
               {6, 1, 1},
               {6, 7, 1},
               {7, 8, 1},
               {8, 9, 2},
               {9, 5, 1}});
}

inline std::unique_ptr<TSimpleMolecule> Tropylium() {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 7, 1}, {7, 1, 1}});
  m->FAtom->SetNC(7, 1);
  return m;
}
