#pragma once
// The properties block of a molfile as the readers take it: each line, upper-cased, is tested for
// every keyword in turn (so one line may act more than once); the count and the pairs of atom
// number and value that follow the keyword are blank-separated tokens, wherever they stand.

#include <string_view>

class TSimpleMolecule;

class TMolfileProperties {
 public:
  // chargeRaisesValence: "CHG" also raises a valence below the element's default by the charge.
  explicit TMolfileProperties(TSimpleMolecule& mol, bool chargeRaisesValence = true)
      : FMol(mol), FChargeRaisesValence(chargeRaisesValence) {}
  // Applies the "APO", "CHG", "ISO", "SUB", "UNS" and "RAD" entries of one upper-cased line.
  void Apply(std::string_view upperLine);

 private:
  TSimpleMolecule& FMol;
  bool FChargeRaisesValence;
  bool FIsotopesCleared = false;
};
