/*
 * Reads a file in one forward pass and returns one molecule per record, or an empty vector if the
 * file cannot be opened. Atoms are appended in file order because bonds and charge lines refer to
 * them by their number from 1. DefineConn runs once the whole record is in.
 */
#pragma once
// A minimal reader of V2000 connection tables for tests and benchmarks (the program's molfile
// reader lives elsewhere): atoms with coordinates and charges, and bonds. Real structures come
// from the SD samples of Debian's rdkit-data package.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"

// Cuts by column, since full fields touch: "100110" is 100 atoms and 110 bonds. A missing or blank
// field gives 0.
inline int SdField(const std::string& line, size_t from, size_t width) {
  return line.size() > from ? std::atoi(line.substr(from, width).c_str()) : 0;
}

inline std::vector<std::unique_ptr<TSimpleMolecule>> LoadSdFixture(const std::string& path) {
  std::vector<std::unique_ptr<TSimpleMolecule>> result;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The outer loop has already taken the first of three header lines; the condition here reads
    // the other two.
    for (int k = 0; k < 2 && std::getline(in, line); ++k) {
    }
    if (!std::getline(in, line)) break;
    const int nAtoms = SdField(line, 0, 3), nBonds = SdField(line, 3, 3);
    auto m = std::make_unique<TSimpleMolecule>();
    for (int i = 0; i < nAtoms && std::getline(in, line); ++i) {
      TSingleAtom a{};
      TAtomArray::AtomZero(a);
      a.RX = std::strtof(line.substr(0, 10).c_str(), nullptr);
      // Molfile y points up, while the drawing's y points down.
      a.RY = -std::strtof(line.substr(10, 10).c_str(), nullptr);
      std::string symbol = line.size() > 31 ? line.substr(31, 3) : "";
      // For an all-blank symbol npos + 1 wraps to 0 and the string becomes empty.
      symbol.erase(symbol.find_last_not_of(' ') + 1);
      a.NA = static_cast<uint8_t>(TAtomArray::PositionOfAtom(symbol));
      a.NV = TAtomArray::ValencyOfAtom(a.NA);
      m->FAtom->Append(&a, 1);
    }
    for (int i = 0; i < nBonds && std::getline(in, line); ++i) {
      TSingleBond b{};
      TBondArray::BondZero(b);
      b.AT[0] = static_cast<uint16_t>(SdField(line, 0, 3));
      b.AT[1] = static_cast<uint16_t>(SdField(line, 3, 3));
      b.TB = static_cast<uint8_t>(SdField(line, 6, 3));
      m->FBond->Append(&b, 1);
    }
    while (std::getline(in, line) && line.rfind("$$$$", 0) != 0) {
      if (line.rfind("M  CHG", 0) != 0) continue;
      const int n = SdField(line, 6, 3);
      for (int k = 0; k < n; ++k) {
        // Entries are 8 columns apart: the second has its atom at 18 and its charge at 22.
        const int atom = SdField(line, 10 + 8 * k, 3), charge = SdField(line, 14 + 8 * k, 3);
        if (atom >= 1 && atom <= nAtoms) m->FAtom->SetNC(static_cast<uint32_t>(atom), charge);
      }
    }
    m->DefineConn();
    result.push_back(std::move(m));
  }
  return result;
}
