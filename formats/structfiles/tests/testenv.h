#pragma once
// What the tests of the structure files share: the molecules they write, and the structure window
// double that the record operations serve.

#include <memory>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"
#include "platform/rtl/types.h"

namespace structtest {

// Ethanol; a charged, isotopic and radical molecule; a molecule with wedges (molfile texts).
extern const char* const EthanolMolfile;
extern const char* const IonsMolfile;
extern const char* const WedgesMolfile;

// The molecule of a molfile text, read by the program's reader.
std::unique_ptr<TEditedMolecule> FromMolfile(const std::string& text);

// The structure window double: its molecule and the calls of its own loader and saver.
struct TWindowDouble {
  TEditedMolecule Molecule;
  std::vector<std::string> Calls;
};
TWindowDouble& Window();

std::string ReadFile(const std::string& name);

}  // namespace structtest
