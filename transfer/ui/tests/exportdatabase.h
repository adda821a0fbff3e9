#pragma once
// The database of the export tests: a few records with every kind of field the SD and RD exports
// treat in their own way, made through the engine and opened again as a user opens it (which
// compiles the calculated field's equation).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "forms/testing/fixturedatabase.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/classes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

// Field positions after the three fixed fields (structure, gross formula, weight).
inline constexpr int32_t kExpID = 3, kExpCAS = 4, kExpNotes = 5, kExpCount = 6, kExpTwice = 7, kExpChiral = 8,
                         kExpRemark = 9, kExpLigand = 10, kExpLigands = 11, kExpBlank = 12,
                         kExpFieldCount = 13;

inline std::string ExportTestFile(const std::string& Name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/" + Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's bytes; on a difference from the golden file the bytes are kept beside the test's temp
// folder for a look.
inline void ExpectGolden(const std::string& Written, const std::string& Golden) {
  const std::string expected = ExportTestFile(Golden);
  if (Written != expected) {
    std::ofstream(::testing::TempDir() + Golden, std::ios::binary) << Written;
    ADD_FAILURE() << Golden << " differs; written: " << ::testing::TempDir() + Golden;
  }
}

inline std::unique_ptr<TDrawMolecule> ExportTestStructure(const std::string& Molfile) {
  auto m = std::make_unique<TDrawMolecule>();
  EXPECT_TRUE(MolfileToStructure(m.get(), Molfile, nullptr));
  m->DefineConn();
  m->DetermineFormula();
  DrawingServices().CalculateAllIndeces(*m);
  return m;
}

// Record 1: a chain of fifteen wedged centres, ID "A-17", a CAS number followed by a word, a note of
// 450 characters in one line, Count 3 (Twice 6), chiral, a two-line remark, one ligand and two
// ligands. Record 2: an NCI structure without ID, CAS "n/a", a note of blank-padded lines with
// empty ones between, no Count (so no Twice), not chiral, the remark "abc" and a line end, no
// ligands and a text of blanks only.
inline AnsiString MakeExportDatabase(const AnsiString& Folder) {
  auto field = [](const char* Name, int32_t Type, int32_t ID) {
    auto f = std::make_unique<TSingleBase>();
    f->FieldName = Name;
    f->FieldType = Type;
    f->ThisID = ID;
    return f;
  };
  std::vector<std::unique_ptr<TSingleBase>> defs;
  defs.push_back(field("ID", ftv::ANSIString, 4));
  defs.push_back(field("CAS Number", ftv::ANSIString, 5));
  defs.push_back(field("Notes", ftv::Text, 6));
  defs.push_back(field("Count", ftv::Integer, 7));
  defs.push_back(field("Twice", ftv::Calculated, 8));
  defs.back()->Equation = "Count*2";
  defs.push_back(field("Chiral", ftv::Boolean, 9));
  defs.push_back(field("Remark", ftv::Text, 10));
  defs.push_back(field(" Ligand ", ftv::ChemStructure, 11));
  defs.push_back(field("Ligands", ftv::ChemStructure, 12));
  defs.back()->ArraySize = 1;
  defs.push_back(field("Blank", ftv::ANSIString, 13));
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, "exports", fields);
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  auto clear = [&] {
    for (int32_t i = kExpID; i < kExpFieldCount; ++i) e.EntryContent(i)->EntryZero(false, "");
  };
  auto text = [&](int32_t Field, const std::string& Value) {
    TSingleEntry& v = *e.EntryContent(Field);
    EXPECT_TRUE(v.FFieldType == ftv::Text ? v.SetText(std::make_unique<AnsiString>(Value))
                                          : v.SetStringValue(Value))
        << Field;
  };

  clear();
  e.EntryContent(0)->FMolecule = ExportTestStructure(ExportTestFile("stereochain.mol"));
  text(kExpID, "A-17");
  text(kExpCAS, "50-00-0 formaldehyde");
  std::string note;
  for (int k = 0; k < 45; ++k) note += "0123456789";
  text(kExpNotes, note);
  EXPECT_TRUE(e.EntryContent(kExpCount)->SetIntegerValue(3));
  EXPECT_TRUE(e.EntryContent(kExpChiral)->SetBooleanValue(true));
  text(kExpRemark, "first remark\r\nsecond remark");
  e.EntryContent(kExpLigand)->FMolecule = FixtureStructure(2);
  TSingleEntry& ligands = *e.EntryContent(kExpLigands);
  for (int32_t k : {3, 4}) {
    ligands.AddEmptyRow();
    ligands.FRowMolecules.back() = FixtureStructure(k);
  }
  EXPECT_EQ(db->AppendEntry(true), 1);

  clear();
  e.EntryContent(0)->FMolecule = FixtureStructure(1);
  text(kExpCAS, "n/a");
  text(kExpNotes, "  abc  \r\n\r\n   \r\ndef\r\n");
  text(kExpRemark, "abc\r\n");
  text(kExpBlank, "   ");
  EXPECT_TRUE(e.EntryContent(kExpChiral)->SetBooleanValue(false));
  EXPECT_EQ(db->AppendEntry(true), 2);
  db.reset();
  return base;
}

// Every field exported but the gross formula, the weight and the fields Off.
inline std::unique_ptr<TInt32List> ExportedFields(std::initializer_list<int32_t> Off) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t i = 0; i < kExpFieldCount; ++i)
    list->Add(i == 1 || i == 2 || std::find(Off.begin(), Off.end(), i) != Off.end() ? 0 : 1);
  return list;
}
