#pragma once
// Databases of real structures for the engine's searches and collections: each record's structure
// gets the screens, codes and keys the editor gives a structure before it is stored, and its other
// values from the caller.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "formats/inchiintf.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/drawingservices.h"

using TRecordFill = std::function<void(TFullEntryContent& Record, int32_t K)>;

// Writes the structures as records 1, 2, ... (PerFile to a data file, the main table and
// sub-table 1), Fill giving each record's other values after the test database's own, and opens the
// database.
inline std::unique_ptr<TDBManager> WriteStructures(TTestDatabase& D,
                                                   const std::vector<const TSimpleMolecule*>& Structures,
                                                   size_t PerFile, const TRecordFill& Fill = nullptr) {
  EXPECT_TRUE(LoadInChILibrary());
  UseNamedForms(D.db);
  EXPECT_TRUE(D.db.SaveDBFile("", 11));
  for (size_t first = 0, n = 0; first < Structures.size(); first += PerFile, ++n)
    for (int32_t table = 0; table < 2; ++table) {
      TFullEntryContent writer(D.db.FDBContent.get(), nullptr, 0, 0);
      File f;
      AssignFile(f, D.Path(table, static_cast<int32_t>(n)));
      Rewrite(f, 1);
      for (size_t k = first; k < std::min(Structures.size(), first + PerFile); ++k) {
        TTestDatabase::Fill(writer, static_cast<int32_t>(k + 1), false);
        if (Fill) Fill(writer, static_cast<int32_t>(k + 1));
        auto m = std::make_unique<TDrawMolecule>();
        m->MoleculeCopy(Structures[k]);
        m->DefineConn();
        m->DetermineFormula();
        DrawingServices().CalculateAllIndeces(*m);
        writer.EntryContent(kStructureField)->FMolecule = std::move(m);
        EXPECT_GT(writer.SaveToFile(f, table), 0);
      }
      CloseFile(f);
    }
  auto db = std::make_unique<TDBManager>(nullptr, nullptr, D.db.BaseName(), nullptr, "", true, false);
  EXPECT_EQ(db->NTotalPhysical(), static_cast<int32_t>(Structures.size()));
  return db;
}

// The first Count structures of the NCI sample of rdkit-data that read, with their SMILES.
struct TNciSample {
  std::vector<std::string> Smiles;
  std::vector<std::unique_ptr<TSimpleMolecule>> Molecules;
  std::vector<const TSimpleMolecule*> Pointers() const {
    std::vector<const TSimpleMolecule*> list;
    for (const auto& m : Molecules) list.push_back(m.get());
    return list;
  }
};

inline TNciSample NciSample(size_t Count) {
  TNciSample sample;
  std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
  for (std::string line; sample.Molecules.size() < Count && std::getline(in, line);) {
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    auto m = std::make_unique<TSimpleMolecule>();
    if (!SmilesToMolecule(smiles, *m, false) || m->FAtom->NAtoms() == 0) continue;
    sample.Smiles.push_back(smiles);
    sample.Molecules.push_back(std::move(m));
  }
  EXPECT_EQ(sample.Molecules.size(), Count) << "the NCI sample of rdkit-data gave too few structures";
  return sample;
}
