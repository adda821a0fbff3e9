// The ID of a record holding a structure, from the index of an open database.
#include <gtest/gtest.h>

#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/stringlist.h"

namespace {

TEST(FindStructure, GivesTheIDOfARecordHoldingTheKey) {
  RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  TTestDatabase d;
  for (int32_t f : {kNameField, kCountField}) d.db.FDBContent->GetItem(f)->TypeFlag |= tfIndex;
  d.db.FDBFormContent = std::make_unique<TFullFormContent>();
  d.db.FDBTableContent = std::make_unique<TFullTableContent>();
  d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  for (int32_t t = 0; t < 2; ++t) d.WriteFile(t, 0, 1, 12, true);
  TDBManager db(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  ASSERT_TRUE(db.ReadEntry(7));
  const AnsiString key = db.FOneEntry->EntryContent(kStructureField)->FMolecule->inChIKey();
  ASSERT_EQ(key.size(), 27u);

  TStringList ids;
  db.FindStructure(key, "COUNT", &ids);
  db.FindStructure(key, "name", &ids);
  ASSERT_EQ(ids.Count(), 2);
  // Records k and k + 5 hold the same chain: either is the answer, with its own count and name.
  const int32_t r = std::stoi(ids.Strings(0));
  EXPECT_TRUE(r == 2 || r == 7 || r == 12) << r;
  EXPECT_EQ(ids.Strings(1).substr(0, 7 + std::to_string(r).size()), "RECORD " + std::to_string(r));
  // Nothing for a key not held, a structure or formula field, or no such name.
  db.FindStructure(AnsiString(27, 'Z'), "Count", &ids);
  db.FindStructure(key, "Structure", &ids);
  db.FindStructure(key, "Missing", &ids);
  EXPECT_EQ(ids.Count(), 2);
  RegisterPrintFormStore(nullptr);
}

}  // namespace
