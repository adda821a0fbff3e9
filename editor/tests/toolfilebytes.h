#pragma once
// Bytes of the editor's tool files for tests: molecule records and palette and additional-template
// entries, with small molecules to put in them.

#include <cstdint>
#include <fstream>
#include <string>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/streams.h"

namespace toolfiles_test {

// A chain of Atoms carbons along the x axis.
inline std::unique_ptr<TSimpleMolecule> Chain(int Atoms) {
  auto m = std::make_unique<TSimpleMolecule>();
  std::vector<AtomSpec> atoms;
  std::vector<BondSpec> bonds;
  for (int i = 1; i <= Atoms; i++) {
    atoms.push_back({6, 4, 30.0f * static_cast<float>(i), static_cast<float>(i % 2) * 17});
    if (i > 1) bonds.push_back({i - 1, i});
  }
  FillFrom(*m, atoms, bonds);
  return m;
}

inline std::string Record(TSimpleMolecule& Molecule, bool Current) {
  TMemoryStream s;
  if (Current)
    Molecule.SaveToStreamEx(s);
  else
    Molecule.SaveToStream(s);
  return {static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

inline std::string Le(uint32_t Value, int Size) {
  std::string bytes;
  for (int i = 0; i < Size; i++) bytes += static_cast<char>(Value >> (8 * i) & 0xFF);
  return bytes;
}

// A palette entry: 16-bit name length, name, current record.
inline std::string PaletteEntry(const std::string& Name, TSimpleMolecule& Molecule) {
  return Le(static_cast<uint32_t>(Name.size()), 2) + Name + Record(Molecule, true);
}

// An additional-template entry: 32-bit name length, name, compact record.
inline std::string TemplateEntry(const std::string& Name, TSimpleMolecule& Molecule) {
  return Le(static_cast<uint32_t>(Name.size()), 4) + Name + Record(Molecule, false);
}

inline void WriteBytes(const std::string& FileName, const std::string& Bytes) {
  std::ofstream(FileName, std::ios::binary | std::ios::trunc) << Bytes;
}

}  // namespace toolfiles_test
