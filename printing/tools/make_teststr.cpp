// Writes the sample structure of the field print options dialog's preview, "teststr.tpl": one
// molecule record in the compact form that TSimpleMolecule::LoadFromFile reads. The molecule is
// ibuprofen, laid out by the program's own coordinate generation.
//
// Usage: zarn_make_teststr <output>
#include <cstdio>
#include <iostream>

#include "drawing/layerservices.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <output>\n";
    return 2;
  }
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  try {
    TSimpleMolecule mol;
    if (!SmilesToMolecule("CC(C)Cc1ccc(cc1)C(C)C(=O)O", mol, true))
      throw std::runtime_error("SMILES not read");
    File f;
    AssignFile(f, argv[1]);
    Rewrite(f, 1);
    const bool written = mol.SaveToFile(f);
    CloseFile(f);
    if (!written) throw std::runtime_error("record not written");
  } catch (const std::exception& e) {
    std::remove(argv[1]);
    std::cerr << argv[0] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
