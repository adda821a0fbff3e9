// The sort thread over small databases written through the engine: the orders its keys and its
// full comparisons give, by field type and option, and a record that cannot be read.

#include "transfer/sortthread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/classes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/ui/tests/exportrun.h"

namespace {

// Field positions after the three fixed fields.
constexpr int32_t kName = 3, kCount = 4, kSpan = 5, kNotes = 6;

// One record: its name, count (UndefInteger: none), span (low, high; UndefInteger: none), notes.
struct TSortRecord {
  // The order of the members matters: the cases fill them by position, so {"none1"} leaves Count,
  // Low and High at UndefInteger, while {"2", 0, 0, 0, "text"} has to spell out three numbers to
  // reach Notes.
  std::string Name;
  int32_t Count = UndefInteger;
  int32_t Low = UndefInteger, High = UndefInteger;
  std::string Notes;
  int32_t Structure = -1;  // NCI sample structure, -1 none
};

// Packs one sort criterion: the field position in the low 16 bits, the sf flags in the high 16.
// Word(kCount, 0) is therefore plain 4, and without sfAscendent the field sorts downwards.
// Position 0 is the structure field.
uint32_t Word(int32_t Field, uint32_t Flags) {
  return static_cast<uint32_t>(Field) | (Flags << 16);
}

struct TSortCase {
  const char* Name;
  std::vector<TSortRecord> Records;
  // Sort words in falling precedence: a later word decides between records that are equal in all
  // earlier ones.
  std::vector<uint32_t> Fields;
  // The names in the sorted order; names in one inner list may come in any order among themselves.
  std::vector<std::vector<std::string>> Expected;
};

class SortThreadTest : public ::testing::Test {
 protected:
  // Writes the records through the engine, closes the database and opens it again, so the sort
  // works on what was stored. Record k of the list gets physical number k + 1, which the tests
  // rely on when they turn sorted numbers back into names.
  std::unique_ptr<TDBManager> MakeDatabase(const std::vector<TSortRecord>& Records) {
    auto field = [](const char* Name, int32_t Type, int32_t ID, uint8_t Flags = 0) {
      auto f = std::make_unique<TSingleBase>();
      f->FieldName = Name;
      f->FieldType = Type;
      f->ThisID = ID;
      f->TypeFlag = Flags;
      return f;
    };
    // Owns the field definitions. The TList below holds bare pointers into it, so it has to live
    // until the database is created.
    std::vector<std::unique_ptr<TSingleBase>> defs;
    defs.push_back(field("Name", ftv::ANSIString, 4));
    defs.push_back(field("Count", ftv::Integer, 5));
    defs.push_back(field("Span", ftv::Integer, 6, tfRange));
    defs.push_back(field("Notes", ftv::Text, 7));
    TList fields;
    for (auto& d : defs) fields.Add(d.get());
    auto db = CreateFixtureDatabase(folder.Path(), "sorted", fields);
    TFullEntryContent& e = *db->FOneEntry;
    for (const TSortRecord& r : Records) {
      // The same entry object serves every record, so each value is set anew; a record without a
      // structure must clear the molecule of the one before it.
      e.EntryContent(0)->FMolecule = r.Structure >= 0 ? FixtureStructure(r.Structure) : nullptr;
      e.EntryContent(kName)->FS[0] = r.Name;
      e.EntryContent(kCount)->FL[0] = r.Count;
      // A range field takes two integers, low and high, and either may be UndefInteger.
      e.EntryContent(kSpan)->FL = {r.Low, r.High};
      e.EntryContent(kNotes)->SetText(std::make_unique<AnsiString>(r.Notes));
      EXPECT_GT(db->AppendEntry(true), 0);
    }
    // The name is fetched while the manager still exists; the manager is then released before the
    // same files are opened again.
    const AnsiString base = db->BaseName();
    db.reset();
    return OpenFixtureDatabase(base);
  }

  // Runs the sort; the sorted physical numbers, or nothing when OnEndLoad was not called.
  std::vector<int32_t> Sort(TDBManager& DB, const std::vector<uint32_t>& Words, int32_t* ErrCode = nullptr) {
    TInt32List fields;
    for (uint32_t w : Words) fields.Add(static_cast<int32_t>(w));
    TExportOutcome outcome;
    auto* thread = new TWatchedExport<TSortThread>(outcome, "", &DB, nullptr, fields, nullptr);
    std::vector<int32_t> order;
    // The sorted list arrives as the Sender of OnEndLoad. Its numbers are copied out within the
    // call, and a Sender of another type gives a null cast and leaves the order empty.
    thread->OnEndLoad = [&order](TObject* Sender) {
      const auto* list = dynamic_cast<TInt32List*>(Sender);
      for (int32_t i = 0; list && i < list->Count(); ++i) order.push_back(list->AsLongint(i));
    };
    RunExport(thread, outcome);
    // The error code is read from the outcome and not from the thread, which is not touched again
    // once RunExport has returned.
    if (ErrCode) *ErrCode = outcome.ErrCode;
    return order;
  }

  ScratchFolder folder;
};

class SortKeys : public SortThreadTest, public ::testing::WithParamInterface<TSortCase> {};

// Walks the expected groups along the sorted order. The names of a group are compared as sorted
// sets, because records with equal keys have no promised order. For IntegerUndefinedLast the order
// must begin 5, 3, 1, and then 2 and 4 may come either way round.
TEST_P(SortKeys, OrderTheRecords) {
  const TSortCase& c = GetParam();
  auto db = MakeDatabase(c.Records);
  // Starts at a value other than 0, so that the check below passes only if the run has reported
  // success.
  int32_t errCode = 1;
  const std::vector<int32_t> order = Sort(*db, c.Fields, &errCode);
  EXPECT_EQ(errCode, 0);
  // Stops here on a short order, since the loop below indexes it without a check. The groups of a
  // case must in turn name each of its records once.
  ASSERT_EQ(order.size(), c.Records.size());
  size_t at = 0;
  for (const auto& group : c.Expected) {
    std::vector<std::string> got;
    // Physical numbers start at 1 and the list of records at 0, hence the subtraction.
    for (size_t k = 0; k < group.size(); ++k) got.push_back(c.Records[static_cast<size_t>(order[at++] - 1)].Name);
    std::vector<std::string> want = group;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "at " << at;
  }
}

constexpr uint32_t Up = sfAscendent, Case = sfCaseSensitive;

// Some cases need their numbers. RangeByItsMiddle puts 10 to 20 at 15, between 14 and 16, and a
// range with one end missing counts as the end it has, so upper-only stands at 12.
// EqualLongTextsThenNameDescending has three records with the same notes ending in x, which the
// second word puts as c, b, a, while z and d are placed by their notes alone.
// TextLinesByLengthThenText sorts by length first, so B precedes ab.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortKeys,
    ::testing::Values(
        TSortCase{"IntegerUndefinedLast",
                  {{"five", 5}, {"none1"}, {"three", 3}, {"none2"}, {"one", 1}},
                  {Word(kCount, Up)},
                  {{"one"}, {"three"}, {"five"}, {"none1", "none2"}}},
        TSortCase{"IntegerDescending",
                  {{"five", 5}, {"three", 3}, {"one", 1}, {"minus", -4}},
                  {Word(kCount, 0)},
                  {{"five"}, {"three"}, {"one"}, {"minus"}}},
        TSortCase{"TextsSharingTwelveCharacters",
                  {{"abcdefghijklmZ"}, {"abcdefghijklmA"}, {"abcdefghijkl"}, {"abcdefghijklm"}, {"Abc"}},
                  {Word(kName, Up)},
                  {{"Abc"}, {"abcdefghijkl"}, {"abcdefghijklm"}, {"abcdefghijklmA"}, {"abcdefghijklmZ"}}},
        TSortCase{"WithCaseCapitalsFirst", {{"b"}, {"B"}, {"a"}}, {Word(kName, Up | Case)}, {{"B"}, {"a"}, {"b"}}},
        TSortCase{"WithoutCaseCapitalsEqual", {{"b"}, {"B"}, {"a"}}, {Word(kName, Up)}, {{"a"}, {"b", "B"}}},
        TSortCase{"LongTextByItsFullText",
                  {{"2", 0, 0, 0, "the same twelve b"}, {"1", 0, 0, 0, "the same twelve a"}, {"0", 0, 0, 0, "short"}},
                  {Word(kNotes, Up)},
                  {{"0"}, {"1"}, {"2"}}},
        TSortCase{"TextLinesByLengthThenText",
                  {{"bb"}, {"a"}, {"ccc"}, {"ab"}, {"B"}},
                  {Word(kName, Up | sfByLength), Word(kName, Up)},
                  {{"a"}, {"B"}, {"ab"}, {"bb"}, {"ccc"}}},
        TSortCase{"EqualLongTextsThenNameDescending",
                  {{"b", 0, 0, 0, "the same twelve x"}, {"c", 0, 0, 0, "the same twelve x"}, {"z", 0, 0, 0, "short"},
                   {"a", 0, 0, 0, "the same twelve x"}, {"d", 0, 0, 0, "the same twelve y"}},
                  {Word(kNotes, Up), Word(kName, 0)},
                  {{"z"}, {"c"}, {"b"}, {"a"}, {"d"}}},
        TSortCase{"RangeByItsMiddle",
                  {{"sixteen", 0, 16}, {"ten-twenty", 0, 10, 20}, {"fourteen", 0, 14}, {"upper-only", 0, UndefInteger, 12}},
                  {Word(kSpan, Up)},
                  {{"upper-only"}, {"fourteen"}, {"ten-twenty"}, {"sixteen"}}}),
    [](const ::testing::TestParamInfo<TSortCase>& p) { return std::string(p.param.Name); });

// Two fields, the second descending: within equal names the counts fall.
TEST_F(SortThreadTest, ADescendingFieldInvertsOnlyItself) {
  // The records are numbered 1 to 4 as listed. With names rising and counts falling, x gives 4
  // (count 2) then 2 (count 1), and y gives 3 then 1. The second call turns both directions round,
  // which exactly reverses the names but leaves 1 before 3 and 2 before 4.
  auto db = MakeDatabase({{"y", 1}, {"x", 1}, {"y", 3}, {"x", 2}});
  EXPECT_EQ(Sort(*db, {Word(kName, Up), Word(kCount, 0)}), (std::vector<int32_t>{4, 2, 3, 1}));
  EXPECT_EQ(Sort(*db, {Word(kName, 0), Word(kCount, Up)}), (std::vector<int32_t>{1, 3, 2, 4}));
}

// A structure field orders by the two structure codes, then by the molecular weight.
TEST_F(SortThreadTest, AStructureFieldOrdersByCodesAndWeight) {
  std::vector<TSortRecord> records;
  for (int32_t k = 0; k < 40; ++k) records.push_back({"s" + std::to_string(k), k, 0, 0, "", k});
  auto db = MakeDatabase(records);
  const std::vector<int32_t> order = Sort(*db, {Word(0, Up)});
  ASSERT_EQ(order.size(), 40u);
  // Tuples compare member by member from the left, which is the order the sort promises. is_sorted
  // accepts equal neighbours, so structures that share all three values do no harm.
  std::vector<std::tuple<int32_t, int32_t, float>> keys;
  for (int32_t en : order) {
    ASSERT_TRUE(db->ReadEntry(en));
    const TDrawMolecule* m = db->FOneEntry->EntryContent(0)->FMolecule.get();
    ASSERT_NE(m, nullptr);
    keys.emplace_back(m->UnC1(), m->UnC2(), db->FOneEntry->EntryContent(2)->FR[0]);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// A record that cannot be read ends the sort with -2 and hands on no order.
TEST_F(SortThreadTest, AnUnreadableRecordEndsTheSort) {
  std::vector<TSortRecord> records;
  // The names agree in their first fourteen characters and differ only in the last, which runs
  // through 0, 1 and 2, so each name occurs ten times and the beginnings alone cannot order them.
  for (int32_t k = 0; k < 30; ++k) records.push_back({"abcdefghijklmn" + std::to_string(k % 3), k});
  auto db = MakeDatabase(records);
  const AnsiString data = folder.Name("sorted.000");
  // The file of records is cut to two thirds while the database is open. The manager has already
  // opened it with all 30 records, so the sort runs into records whose data is gone.
  std::filesystem::resize_file(data.c_str(), std::filesystem::file_size(data.c_str()) * 2 / 3);
  int32_t errCode = 0;
  EXPECT_TRUE(Sort(*db, {Word(kName, Up)}, &errCode).empty());
  EXPECT_EQ(errCode, -2);
}

}  // namespace
