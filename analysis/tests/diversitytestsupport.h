#pragma once
// Real structure-code lists for the diversity tests: structures of the NCI sample of rdkit-data,
// their code lists computed by the drawing layer, read once per test program.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/diversitycalc.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"

using TCode = std::array<int32_t, 2>;
using TCodes = std::vector<TCode>;

struct TRealStructure {
  std::string Smiles;
  TCodes Codes;  // sorted, without repeats
};

// The first Count structures of the sample that give a code list, in file order.
inline std::vector<TRealStructure> NciStructures(size_t Count) {
  static std::vector<TRealStructure> all;
  static size_t read = 0;
  static std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
  while (all.size() < Count && in) {
    std::string line;
    if (!std::getline(in, line)) break;
    ++read;
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    TSimpleMolecule m;
    if (!SmilesToMolecule(smiles, m, false) || m.FAtom->NAtoms() == 0) continue;
    DrawingServices().CalculateAllIndeces(m);
    const TVirtArray* list = m.FragmentCodeList();
    if (!list || list->MaxIndex() == 0) continue;
    TRealStructure s{smiles, TCodes(list->MaxIndex())};
    std::memcpy(s.Codes.data(), list->Memory(), s.Codes.size() * sizeof(TCode));
    std::sort(s.Codes.begin(), s.Codes.end());
    s.Codes.erase(std::unique(s.Codes.begin(), s.Codes.end()), s.Codes.end());
    all.push_back(std::move(s));
  }
  EXPECT_GE(all.size(), Count) << "the NCI sample of rdkit-data gave too few structures";
  return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(Count, all.size()))};
}

// Adds a molecule from its codes with record number Record; the screen count.
inline int32_t AddCodes(TDiversityObject& Object, const TCodes& Codes, int32_t Record, bool Reference = false,
                        const std::array<int32_t, 3>& Key = {0, 0, 0}) {
  int32_t screens = -1;
  bool isNew = false;
  Object.AddMolecularScreens(Record, Key.data(), 2, static_cast<int32_t>(Codes.size()), Codes.data(),
                             Reference, screens, isNew);
  return screens;
}

// A diversity object of the structures as candidates, record number = molecule number.
inline std::unique_ptr<TDiversityCalculations> CandidatesOf(const std::vector<TRealStructure>& Structures) {
  auto d = std::make_unique<TDiversityCalculations>(nullptr, false, static_cast<int32_t>(Structures.size()));
  for (size_t k = 0; k < Structures.size(); ++k)
    AddCodes(*d, Structures[k].Codes, static_cast<int32_t>(k + 1));
  return d;
}

// The record numbers 1 .. N.
inline std::unique_ptr<TInt32List> Records(int32_t N) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= N; ++k) list->Add(k);
  return list;
}
