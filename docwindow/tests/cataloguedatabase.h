#pragma once
// A catalogue database of the pass tests: the compound identifier, the supplier summary and the
// parallel supplier lists, its records written data file by data file.

#include <string>
#include <vector>

#include "engine/tests/testdatabase.h"
#include "recordsets/tests/cataloguefixture.h"

namespace catalogue_pass_test {

inline const std::vector<TFieldSpec> kCatalogueFields = {
    {"compoundID"},
    {"Supplier_String"},
    {"SupplierName", ftv::ANSIString, 1},
    {"SupplierIDs", ftv::ANSIString, 1},
    {"Weight", ftv::ANSIString, 1},
    {"CompoundIDs", ftv::ANSIString, 1},
    {"Saltdata", ftv::ANSIString, 1},
    {"Price", ftv::ANSIString, 1},
    {"isGramm", ftv::ANSIString, 1},
    {"chemistData", ftv::ANSIString, 1},
};

inline std::vector<std::string> Rows(const TDBManager& DB, const char* Field) {
  const TSingleEntry* value = DB.FOneEntry->ContentFromName(Field);
  std::vector<std::string> rows;
  for (int32_t i = 1; i <= value->NRow(); ++i) {
    AnsiString text;
    float number = 0;
    value->GetPropValue(i, 1, text, number);
    rows.push_back(text);
  }
  return rows;
}

inline AnsiString Text(const TDBManager& DB, const char* Field) {
  return DB.FOneEntry->ContentFromName(Field)->FS[0];
}

// A record with a one-atom structure (none when Atoms is false) and the compound identifier
// "C<k>"; its supplier rows, the other lists holding "<list>-<row>" in each of the names' rows.
inline TFillRecord Supplied(bool Atoms, std::vector<std::string> Names, std::vector<std::string> IDs) {
  return [=](TFullEntryContent& r, int32_t k) {
    if (Atoms) r.EntryContent(0)->FMolecule = TTestDatabase::Chain(1);
    SetText(r, "compoundID", "C" + std::to_string(k));
    SetRows(r, "SupplierName", Names);
    SetRows(r, "SupplierIDs", IDs);
    for (const char* field : {"Weight", "CompoundIDs", "Saltdata", "Price", "isGramm", "chemistData"}) {
      std::vector<std::string> rows;
      for (size_t i = 0; i < Names.size(); ++i) rows.push_back(std::string(field) + "-" + std::to_string(i));
      SetRows(r, field, rows);
    }
  };
}

inline const TFillRecord kPlain = Supplied(true, {"A"}, {"1"});

}  // namespace catalogue_pass_test
