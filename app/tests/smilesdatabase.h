#pragma once
// Databases of structures from the NCI sample of rdkit-data, for the started-program tests of the
// diversity commands: each record holds a structure and its SMILES.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "formats/smiles/smilesparser.h"
#include "forms/testing/fixturedatabase.h"
#include "molecule/drawingservices.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

// The field of the SMILES in those databases.
constexpr uint32_t kSmilesField = 3;

// The SMILES of the first Count structures of the sample that read, in file order; with
// WithFragmentCodes, only those that give fragment codes.
inline std::vector<std::string> NciSmiles(size_t Count, bool WithFragmentCodes) {
  std::vector<std::string> smiles;
  std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
  for (std::string line; smiles.size() < Count && std::getline(in, line);) {
    const std::string text = line.substr(0, line.find_first_of(" \t"));
    TSimpleMolecule m;
    if (!SmilesToMolecule(text, m, false) || m.FAtom->NAtoms() == 0) continue;
    if (WithFragmentCodes) {
      DrawingServices().CalculateAllIndeces(m);
      if (!m.FragmentCodeList() || m.FragmentCodeList()->MaxIndex() == 0) continue;
    }
    smiles.push_back(text);
  }
  EXPECT_EQ(smiles.size(), Count) << "the NCI sample of rdkit-data gave too few structures";
  return smiles;
}

// A database Folder/Name whose record k holds structure k and its SMILES; its path without extension.
inline AnsiString MakeSmilesBase(const AnsiString& Folder, const AnsiString& Name,
                                 const std::vector<std::string>& Smiles) {
  std::filesystem::create_directories(std::string(Folder));
  TSingleBase field;
  field.FieldName = "SMILES";
  field.FieldType = ftv::ANSIString;
  field.ThisID = 4;
  TList fields;
  fields.Add(&field);
  auto db = CreateFixtureDatabase(Folder, Name, fields);
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  for (size_t k = 0; k < Smiles.size(); ++k) {
    for (uint32_t i = 0; i <= kSmilesField; ++i) e.EntryContent(i)->EntryZero(false, "");
    auto m = std::make_unique<TDrawMolecule>();
    EXPECT_TRUE(SmilesToMolecule(Smiles[k], *m, true)) << Smiles[k];
    m->DefineConn();
    m->DetermineFormula();
    DrawingServices().CalculateAllIndeces(*m);
    e.EntryContent(0)->FMolecule = std::move(m);
    e.EntryContent(kSmilesField)->SetStringValue(Smiles[k]);
    EXPECT_EQ(db->AppendEntry(true), static_cast<int32_t>(k + 1));
  }
  return base;
}
