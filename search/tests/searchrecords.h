#pragma once
// Records of the search tests: a field list of the three fixed fields and a structure array
// ("Parts", field 3), and record contents made as the engine reads them back, through their stored
// form, so that structures carry their stored keys, fragment keys and codes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/tests/molfiletestutil.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

inline constexpr int32_t PartsField = 3;

inline std::unique_ptr<TFullDBContent> SearchFieldList() {
  auto list = std::make_unique<TFullDBContent>();
  TSingleBase parts;
  parts.FieldName = "Parts";
  parts.FieldType = ftv::ChemStructure;
  parts.ArraySize = 1;
  parts.ThisID = 5001;
  list->Add(&parts);
  return list;
}

inline std::unique_ptr<TDrawMolecule> DrawCopy(const TSimpleMolecule* Source) {
  if (Source == nullptr) return nullptr;
  auto m = std::make_unique<TDrawMolecule>();
  m->MoleculeCopy(Source);
  m->DefineConn();
  DrawingServices().CalculateAllIndeces(*m);
  return m;
}

// A record with Main as its structure and Parts as the rows of field 3 (nil rows stay empty),
// written and read back.
inline std::unique_ptr<TFullEntryContent> StoredRecord(
    TFullDBContent& List, const TSimpleMolecule* Main,
    const std::vector<const TSimpleMolecule*>& Parts = {}) {
  TFullEntryContent written(&List, nullptr, 0, 0);
  written.GetEntryContent(0)->FMolecule = DrawCopy(Main);
  TSingleEntry& parts = *written.GetEntryContent(PartsField);
  for (const TSimpleMolecule* p : Parts) parts.FRowMolecules.push_back(DrawCopy(p));
  parts.FNRow = static_cast<uint16_t>(Parts.size());
  TMemoryStream s;
  EXPECT_GT(written.SaveToStream(s, -1), 0);
  auto read = std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
  s.SetPosition(0);
  EXPECT_EQ(read->LoadFromStream(s, true, true, -1), s.Size());
  return read;
}

// The structures of data/structures.sdf by name.
class TSearchFixtures {
 public:
  TSearchFixtures() {
    for (auto& m : ReadSdFile(std::string(ZARN_TEST_DATA_DIR) + "/structures.sdf")) {
      m->DefineConn();
      const std::string name = m->MoleculeName();
      FByName[name] = m.get();
      FNames.push_back(name);
      FMolecules.push_back(std::move(m));
    }
  }
  const TSimpleMolecule* operator[](const std::string& Name) const {
    const auto it = FByName.find(Name);
    EXPECT_NE(it, FByName.end()) << Name;
    return it == FByName.end() ? nullptr : it->second;
  }
  // A working copy that a query may change.
  std::unique_ptr<TSimpleMolecule> Copy(const std::string& Name) const {
    auto m = std::make_unique<TSimpleMolecule>();
    m->MoleculeCopy((*this)[Name]);
    m->DefineConn();
    return m;
  }
  const std::vector<std::string>& Names() const { return FNames; }

 private:
  std::vector<std::unique_ptr<TSimpleMolecule>> FMolecules;
  std::map<std::string, const TSimpleMolecule*> FByName;
  std::vector<std::string> FNames;
};

// Every fixture as the main structure of a record, in the fixture file's order.
struct TFixtureRecords {
  TSearchFixtures Fixtures;
  std::unique_ptr<TFullDBContent> List = SearchFieldList();
  std::vector<std::unique_ptr<TFullEntryContent>> Records;
  TFixtureRecords() {
    for (const std::string& name : Fixtures.Names()) Records.push_back(StoredRecord(*List, Fixtures[name]));
  }
};
