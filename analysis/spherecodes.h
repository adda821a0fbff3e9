#pragma once
// Sphere codes of atoms for atom-property prediction. A structure is prepared once (hydrogens made
// explicit, charge-separated bonds neutralised, rings perceived, the atom and bond classes taken);
// then every atom gets one 32-bit code for each sphere of neighbours around it, and an atom, or a
// group of two to four atoms that carry one value together, gets a path of codes: the key of the
// code tree. The codes are stored in code files, so every step keeps 32-bit wrap-around arithmetic.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/virtarray.h"
#include "molecule/auxarrays.h"

class TEditedMolecule;

constexpr int MaxCodeSpheres = 10;  // codes an atom and a path
constexpr int MaxGroupAtoms = 4;    // atoms that carry one value

// The codes of one centre atom: Codes[k - 1] is the code of sphere k; Depth counts the leading
// non-zero codes up to the maximal sphere.
struct TAtomSphereCodes {
  std::array<int32_t, MaxCodeSpheres> Codes{};
  int Depth = 0;
};

// A path of the code tree: Codes[0 .. Length - 1].
struct TSpherePath {
  std::array<int32_t, MaxCodeSpheres> Codes{};
  int Length = 0;
};

// The working lists of one prepared structure. The structure itself is the caller's working
// molecule, which Prepare changes; the caller's own structure is never touched.
class TSphereStructure {
 public:
  TSphereStructure();

  // Prepares EM, which holds a copy of the structure: implicit hydrogens become atoms (while there
  // are fewer than 999 atoms and 2000 bonds), charge-separated bonds are neutralised, wedges become
  // single bonds, D and T become hydrogen isotopes (the isotope kept only with isotopeFlag), rings
  // are perceived and the class lists filled. Atoms 1 .. AtomCount() are those of the structure.
  void Prepare(TEditedMolecule& EM, bool isotopeFlag, bool totalChargeFlag);

  // N: the structure's atoms before hydrogens were added.
  int AtomCount() const { return FN; }
  // The codes of centre atom c (1 .. AtomCount()) up to maxSphere (1..10).
  TAtomSphereCodes AtomCodes(int c, int maxSphere);
  // The path of a single atom: its codes 1 .. depth (Length 0 for depth 0).
  static TSpherePath AtomPath(const TAtomSphereCodes& codes);
  // The path of a group in its given order from its atoms' codes (positions behind an atom's depth
  // count as 0): the distance word of the group, then the XOR of the codes of the distinct atoms,
  // sphere by sphere. False when an atom lies outside 1 .. AtomCount(). A path to look up for a
  // prediction takes all ten cells of every atom instead (atoms distinct by all ten, nine levels
  // after the distance word).
  bool GroupPath(std::span<const uint16_t> atoms, std::span<const TAtomSphereCodes> codes, TSpherePath& path,
                 bool forPrediction = false);
  // Keeps the distances between the atoms 1 .. AtomCount() for the groups that follow, which then
  // need no search of their own; until the next Prepare.
  void TabulateDistances();
  // Shifts the first element left by the charge shift (5 plus the total charge, taken mod 32) unless
  // the total charge is ignored.
  void ShiftPath(TSpherePath& path) const;

 private:
  TEditedMolecule* FEM = nullptr;
  TListar FA, FB, FDistances;
  std::vector<uint16_t> FDistanceTable;  // AtomCount() x AtomCount(), row r - 1 from atom r
  TBondConnection FBK;
  TLongListar FBuffer;
  int FN = 0;
  bool FTotalChargeFlag = false;
  int32_t FShift = 5;
};
