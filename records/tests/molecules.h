#pragma once
// Small molecules of the record value tests, read from molfile text with their connections and
// formula, as a structure editor hands them over.

#include <memory>

#include "drawing/drawmolecule.h"
#include "formats/molfiletext.h"

inline std::unique_ptr<TDrawMolecule> FromMolfile(const char* molfile) {
  auto mol = std::make_unique<TDrawMolecule>();
  MolfileToStructure(mol.get(), molfile, nullptr);
  mol->DefineConn();
  mol->DetermineFormula();
  return mol;
}

inline std::unique_ptr<TDrawMolecule> Ethanol() {
  return FromMolfile(
      "\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  0\n  2  3  1  0\nM  END\n");
}

// Sodium acetate drawn as two ions.
inline std::unique_ptr<TDrawMolecule> SodiumAcetate() {
  return FromMolfile(
      "\n  test\n\n  5  3  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    2.5981    0.0000    0.0000 O   0  5  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2990    2.2500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    4.0000    0.0000    0.0000 Na  0  3  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  0\n  2  3  1  0\n  2  4  2  0\nM  END\n");
}

inline std::unique_ptr<TDrawMolecule> Benzene() {
  return FromMolfile(
      "\n  test\n\n  6  6  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    1.4000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2124    0.7000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2124   -0.7000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    0.0000   -1.4000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -1.2124   -0.7000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "   -1.2124    0.7000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  2  0\n  2  3  1  0\n  3  4  2  0\n  4  5  1  0\n  5  6  2  0\n  6  1  1  0\nM  END\n");
}
