// Makes the table of the CAS lookup stand-in: for each compound of the list its CAS number, the
// InChIKey and the molecule record of the structure read from SMILES and laid out in 2D, written
// as C++ initialisers so that the library itself needs nothing of the program.
//
// numorelgen <compound list> <output file>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/layerservices.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "recordsets/cascheck.h"

namespace {

std::string Escaped(const std::string& Text) {
  std::string out;
  for (const unsigned char c : Text) {
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<char>(c);
  }
  return out;
}

std::string ByteList(TMemoryStream& Stream) {
  const auto* bytes = static_cast<const uint8_t*>(Stream.Memory());
  std::string out;
  for (int64_t i = 0; i < Stream.Size(); ++i) {
    out += std::to_string(bytes[i]) + ",";
    if (i % 24 == 23) out += "\n     ";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: numorelgen <compound list> <output file>\n";
    return 2;
  }
  RegisterModuleStringTable(&ProgramStringTable());
  if (!LoadInChILibrary()) {
    std::cerr << "numorelgen: the InChI library cannot be loaded\n";
    return 1;
  }
  RegisterDrawingLayerServices();
  std::ifstream list(argv[1]);
  std::ostringstream out;
  out << "// Made by shell/tools/numorelgen from numorelcompounds.txt; do not edit.\n";
  std::string line;
  int count = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string cas, confirmed, smiles, name;
    if (!std::getline(fields, cas, '\t') || !std::getline(fields, confirmed, '\t') ||
        !std::getline(fields, smiles, '\t') || !std::getline(fields, name)) {
      std::cerr << "numorelgen: bad line: " << line << "\n";
      return 1;
    }
    TSimpleMolecule molecule;
    AnsiString key;
    SmilesToInChIKey(smiles, InChIAtomLimit, key);
    if (!CheckCASNumber(cas) || !SmilesToMolecule(smiles, molecule, true) || key.size() != 27) {
      std::cerr << "numorelgen: " << cas << " " << smiles << " does not make an entry\n";
      return 1;
    }
    TMemoryStream record;
    molecule.SaveToStreamEx(record);
    out << "{\"" << cas << "\", \"" << key << "\", \"" << Escaped(name) << "\", " << (confirmed == "1")
        << ",\n    {" << ByteList(record) << "}},\n";
    ++count;
  }
  if (count == 0) {
    std::cerr << "numorelgen: no compounds in " << argv[1] << "\n";
    return 1;
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
