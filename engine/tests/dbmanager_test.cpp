// The engine object without a database, and the hooks through which the engine reaches printing
// and the shell.
#include "engine/dbmanager.h"

#include <gtest/gtest.h>

namespace {

// Checks a TDBManager that has no database, then the process-wide hooks that connect the engine to
// printing and the shell. The print-form test registers a factory for a small in-memory store and
// reaches it through CreatePrintFormStore. The shell test switches the automation flag and sends
// reopen requests with and without a hook. Since these registrations outlive a single test, each
// test puts them back before it ends.
TEST(DBManager, WithoutADatabaseItHoldsTheDefaults) {
  const TDBManager db;
  EXPECT_EQ(static_cast<uint32_t>(db.FFormNameAddress), 0x80000001u);
  EXPECT_TRUE(db.FIsUpdateEnabled);
  EXPECT_EQ(db.FIDFieldNumber, -1);
  for (const auto& list : db.FFileList) EXPECT_EQ(list, nullptr);
  EXPECT_FALSE(db.IsRemote());
  EXPECT_EQ(db.FDBType, 1);
  EXPECT_TRUE(db.FEditAccess);
  EXPECT_TRUE(db.FExportAccess);
  EXPECT_EQ(db.FLastReadEntry, 0);
  EXPECT_EQ(db.FRecoverList->ItemSize(), 16u);
  EXPECT_EQ(db.FOneEntry, nullptr);
}

// A print-form store of the tests: names only.
class TNamesOnly : public TPrintFormStore {
 public:
  int32_t Count() const override { return static_cast<int32_t>(FNames.size()); }
  AnsiString FormName(int32_t Index) const override { return FNames[static_cast<size_t>(Index)]; }
  bool IsTable(int32_t) const override { return false; }
  // Returns the first match, so of two equal names the later one is not found.
  int32_t FindForm(const AnsiString& Name) const override {
    for (size_t k = 0; k < FNames.size(); ++k)
      if (FNames[k] == Name) return static_cast<int32_t>(k);
    return -1;
  }
  void AddDefaultForm(const AnsiString& Name) override { FNames.push_back(Name); }
  void AddDefaultTable(const AnsiString& Name) override { FNames.push_back(Name); }
  void AddNew(bool) override { FNames.emplace_back(); }
  void AddCopy(const TPrintFormStore& Source, int32_t Index) override {
    FNames.push_back(Source.FormName(Index));
  }
  // Index must be valid: erasing at or past the end is undefined.
  void Delete(int32_t Index) override { FNames.erase(FNames.begin() + Index); }
  void SortForms() override {}
  void SortForm(int32_t) override {}
  void RemoveUndefined(const TFullDBContent&) override {}
  int32_t LoadFromStream(TStream&, int32_t) override { return 0; }
  int32_t SaveToStream(TStream&, int32_t) const override { return 0; }

 private:
  std::vector<AnsiString> FNames;
};

TEST(EngineServices, PrintFormsComeFromTheRegisteredStore) {
  // Clears what an earlier test may have registered, since the next line expects no store.
  RegisterPrintFormStore(nullptr);
  EXPECT_EQ(CreatePrintFormStore(), nullptr);
  RegisterPrintFormStore([] { return std::make_unique<TNamesOnly>(); });
  const auto store = CreatePrintFormStore();
  ASSERT_NE(store, nullptr);
  store->AddDefaultForm("Form 1");
  EXPECT_EQ(store->FindForm("Form 1"), 0);
  RegisterPrintFormStore(nullptr);
}

TEST(EngineServices, TheShellsFlagAndReopenRequest) {
  EXPECT_FALSE(AutomationOpen());
  SetAutomationOpen(true);
  EXPECT_TRUE(AutomationOpen());
  SetAutomationOpen(false);
  RequestReopenDatabase("/nowhere/db.vdb");  // without a main window: nothing
  AnsiString asked;
  SetReopenDatabaseHook([&](const AnsiString& name) { asked = name; });
  RequestReopenDatabase("/data/db.vdb");
  // The hook holds a reference to the local string, so it must be gone before the test returns.
  SetReopenDatabaseHook(nullptr);
  EXPECT_EQ(asked, "/data/db.vdb");
}

}  // namespace
