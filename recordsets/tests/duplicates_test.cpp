// One record per value: a text field with a repeated value, an integer field over every record, a
// field of another type, and a cancelled reading.
#include "recordsets/duplicates.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/int32list.h"
#include "engine/enginewindows.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "records/singleentry.h"

namespace {

using V = std::vector<int32_t>;

// A "Data copy" window whose Cancel is pressed at once.
class TCancelledWindow : public TEngineDataMoveWindow {
 public:
  // True from the first time it is asked, so a reading that checks it never gets to run to its
  // end.
  bool IsCancelled() const override { return true; }
  void Hide() override {}
  void SetCaption(const AnsiString&) override {}
  void Show() override {}
  void SetCancelVisible(bool) override {}
  void SetCurrentEntry(int32_t) override {}
  void DisplayCurrentEntry() override {}
  void ConversionErrorDetected(const AnsiString&) override {}
  bool IsErrorDetected() const override { return false; }
  void SetToModal(std::function<void()>) override {}
};

// Four records whose names are x, y, x, z.
class RemoveDuplicates : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t t = 0; t < 2; ++t) d.WriteFile(t, 0, 1, 4);
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    // Record 3 differs from record 1 only in case, and the tests expect both to count as one
    // value.
    const char* names[] = {"x", "y", "X", "z"};
    for (int32_t r = 1; r <= 4; ++r) {
      ASSERT_TRUE(db->ReadEntry(r));
      db->FOneEntry->EntryContent(kNameField)->FS[0] = names[r - 1];
      ASSERT_TRUE(db->EditEntry(r));
    }
    // Closes the editing instance before the files are opened again; assigning directly would
    // construct the new manager while the old one still existed.
    db.reset();
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  // The window hooks and the form store are shared by the whole process and would otherwise carry
  // over into later tests.
  void TearDown() override {
    EngineWindows().CreateDataMove = nullptr;
    EngineWindows().HasMainWindow = nullptr;
    RegisterPrintFormStore(nullptr);
  }
  // RemoveDuplicateRecords changes the list in place; the result is that list in its final order.
  V Reduce(const V& records, int32_t field) {
    TInt32List list;
    for (int32_t r : records) list.Add(r);
    RemoveDuplicateRecords(list, *db, field);
    V result;
    for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list.getAsLongint(i));
    return result;
  }

  TTestDatabase d;
  // Declared after d, so it is destroyed first.
  std::unique_ptr<TDBManager> db;
};

TEST_F(RemoveDuplicates, ATextFieldKeepsTheFirstRecordOfEachValueInValueOrder) {
  // Record 1 stands for x although 3 comes earlier in the list: the lowest record number wins.
  // Without record 1, record 3 takes its place and still leads, because the order follows the
  // values x, y, z.
  EXPECT_EQ(Reduce({4, 3, 2, 1}, kNameField), (V{1, 2, 4}));
  EXPECT_EQ(Reduce({4, 3, 2}, kNameField), (V{3, 2, 4}));
}

TEST_F(RemoveDuplicates, AnEmptyListStandsForEveryRecord) {
  EXPECT_EQ(Reduce({}, kCountField), (V{1, 2, 3, 4}));
}

TEST_F(RemoveDuplicates, AFieldOfAnotherTypeChangesNothing) {
  // Changes the type only in the open database's field definition. The unsorted list must come
  // back exactly as given.
  db->FDBContent->GetItem(kNoteField)->FieldType = ftv::Boolean;
  EXPECT_EQ(Reduce({3, 1, 2}, kNoteField), (V{3, 1, 2}));
}

TEST_F(RemoveDuplicates, ACancelledReadingLeavesTheListSorted) {
  EngineWindows().HasMainWindow = [] { return true; };
  EngineWindows().CreateDataMove = [](TObject*, int32_t, const AnsiString&, const AnsiString&) {
    return std::unique_ptr<TEngineDataMoveWindow>(new TCancelledWindow);
  };
  // Sorted by record number with nothing removed: the repeated 1 stays, and so do records 1 and 3,
  // which share a name.
  EXPECT_EQ(Reduce({4, 1, 3, 1}, kNameField), (V{1, 1, 3, 4}));
}

}  // namespace
