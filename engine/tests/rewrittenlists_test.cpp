// After fields are added, the address lists taken from the rewrite, the key store and the index are
// exactly those a scan of the rewritten files gives: with and without a key field of each kind of
// store, with structures, and where a file beyond the rewritten ones leaves the work to the scan.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "engine/indexmanager.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/stringlist.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t kFiles = 3, kPerFile = 7;

struct TListsCase {
  const char* Name;
  const char* KeyField;  // empty: no key field
  bool WithStructures;
  bool EmptyFileAfter;  // an empty main data file follows the last one with records
};

void PrintTo(const TListsCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

// Everything the lists, the key store and the index hold, as text.
std::vector<std::string> State(TDBManager& Db) {
  std::vector<std::string> state{"records " + std::to_string(Db.NTotalPhysical()),
                                 "files scanned " + std::to_string(Db.FNFileLoaded)};
  for (int32_t t = 0; t < MaxTables; ++t) {
    const TAddressLists* lists = Db.FFileList[t].get();
    if (lists == nullptr) continue;
    for (int32_t n = 0; n < lists->Count(); ++n) {
      std::string text = "table " + std::to_string(t) + " file " + std::to_string(n) + ":";
      if (const TLongListar* list = lists->Items(n))
        for (uint32_t i = 1; i <= list->MaxIndex(); ++i) text += " " + std::to_string(list->Data(i));
      state.push_back(text);
    }
  }
  if (const TVirtArray* store = Db.FIDStore.get())
    for (uint32_t r = 1; r <= store->MaxIndex(); ++r) {
      const auto* bytes = static_cast<const uint8_t*>(store->ItemPtr(r));
      state.push_back("key " + std::to_string(r) + ": " +
                      std::string(reinterpret_cast<const char*>(bytes), store->ItemSize()));
    }
  if (const TStringList* texts = Db.FIDStringStore.get())
    for (int32_t r = 0; r < texts->Count(); ++r) state.push_back("text key " + texts->Strings(r));
  for (const int32_t field : {kCountField, kNameField})
    for (int32_t r = 1; r <= Db.NTotalPhysical(); ++r)
      state.push_back("index " + std::to_string(field) + " " + std::to_string(r) + ": " +
                      Db.FIM->GetString(field, r));
  return state;
}

class RewrittenListsTest : public testing::TestWithParam<TListsCase> {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfIndex;
    d.db.FDBContent->GetItem(kNameField)->TypeFlag |= tfIndex;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t n = 0; n < kFiles; ++n)
      for (int32_t t = 0; t < 2; ++t)
        d.WriteFile(t, n, n * kPerFile + 1, kPerFile, GetParam().WithStructures);
    if (GetParam().EmptyFileAfter) {
      File f;
      AssignFile(f, d.Path(0, kFiles));
      Rewrite(f, 1);
      CloseFile(f);
    }
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  TTestDatabase d;
};

TEST_P(RewrittenListsTest, ListsKeysAndIndexAreThoseOfAScanOfTheNewFiles) {
  TDBManager db(nullptr, nullptr, d.db.BaseName(), nullptr, GetParam().KeyField, false, false);
  ASSERT_EQ(db.NTotalPhysical(), kFiles * kPerFile);
  auto values = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= db.NTotalPhysical(); ++k) values->Add(500 + k);
  TStringList names;
  names.AddObject("Lot", IntToObj(ftv::Integer));
  ASSERT_TRUE(db.AddFields(names, std::move(values)));
  TStringList more;
  more.AddObject("Remark", IntToObj(ftv::ANSIString));
  ASSERT_TRUE(db.AddFields(more, nullptr));
  const std::vector<std::string> taken = State(db);
  // One key a record, however often the lists were read.
  const int32_t keys = db.FIDStore         ? static_cast<int32_t>(db.FIDStore->MaxIndex())
                       : db.FIDStringStore ? db.FIDStringStore->Count()
                                           : db.NTotalPhysical();
  EXPECT_EQ(keys, db.NTotalPhysical());

  db.ReloadAddressLists();
  EXPECT_EQ(taken, State(db));
  for (int32_t k = 1; k <= db.NTotalPhysical(); ++k) {
    ASSERT_TRUE(db.ReadEntry(k)) << k;
    EXPECT_EQ(db.FOneEntry->ContentFromName("Lot")->FL[0], 500 + k) << k;
    EXPECT_EQ(db.FOneEntry->ContentFromName("Count")->FL[0], k) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, RewrittenListsTest,
                         testing::Values(TListsCase{"NoKey", "", false, false},
                                         TListsCase{"IntegerKey", "Count", false, false},
                                         TListsCase{"StructureKeyWithStructures", "Structure", true, false},
                                         TListsCase{"TextKey", "Name", false, false},
                                         TListsCase{"EmptyFileAfterTheLast", "Count", false, true}),
                         [](const testing::TestParamInfo<TListsCase>& Info) { return Info.param.Name; });

}  // namespace
