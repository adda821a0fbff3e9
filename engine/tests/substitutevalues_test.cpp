// Value substitution over listed records, and the similarity values written in place: the values by
// field type and substitution type, and the same data files as a record-by-record edit gives.
#include <gtest/gtest.h>

#include <random>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "engine/substitutevalue.h"
#include "engine/tests/rewritefixture.h"
#include "platform/rtl/datetime.h"

namespace {

// The order of Records is kept, which the counting cases rely on. The caller owns the list and
// lends it to the database with get(), so it must outlive the call.
std::unique_ptr<TInt32List> ListOf(const std::vector<int32_t>& Records) {
  auto list = std::make_unique<TInt32List>();
  for (const int32_t r : Records) list->Add(r);
  return list;
}

// One field of a record as text.
std::string ValueText(TDBManager& DB, int32_t r, int32_t Field) {
  // ReadEntry loads the record into the shared FOneEntry, so the reference below holds for this
  // record until the next read. A failed read yields a word that matches no wanted value, and the
  // comparison then fails with the record number.
  if (!DB.ReadEntry(r)) return "unreadable";
  const TSingleEntry& e = *DB.FOneEntry->EntryContent(static_cast<uint32_t>(Field));
  switch (e.FFieldType) {
    case ftv::Real:
      // UndefReal marks a real without a value and is compared exactly, before any formatting.
      return e.FR[0] == UndefReal ? "undefined" : FormatFloat("0.##", e.FR[0]);
    case ftv::Integer:
      return std::to_string(e.FL[0]);
    case ftv::Text:
      return e.FText ? *e.FText : "";
    case ftv::Boolean:
      return e.FB ? "true" : "false";
    case ftv::Date:
      return FormatFloat("0.###", e.FD);
    default:
      return e.FS[0];
  }
}

// Records and Wanted run in parallel: Wanted[i] belongs to Records[i], in list order rather than
// record order, and must be at least as long. Name becomes part of the test's name, so it has to
// be unique and made of letters and digits.
struct TSubstituteCase {
  const char* Name;
  const char* Field;
  // The substitution finds the field by name while the check reads it by position, so both must
  // mean the same field.
  int32_t FieldPosition;
  // 0 sets the value, 1 sets it and counts it up from record to record, 2 puts it before the old
  // text, 3 after it, and 4 adds it as a step.
  int32_t Type;
  const char* Value;
  std::vector<int32_t> Records;
  std::vector<std::string> Wanted;  // the field of each listed record afterwards
};

class SubstituteTypes : public testing::TestWithParam<TSubstituteCase> {};

// Record 2 must keep its name, count and note in every case. The Boolean case may list it because
// Flag is not part of that text.
TEST_P(SubstituteTypes, GiveTheValuesOfTheirFieldType) {
  const TSubstituteCase& c = GetParam();
  TRewriteDatabase d(RewriteFolder());
  d.Build({3, 3});
  const auto list = ListOf(c.Records);
  ASSERT_EQ(d.db.SubstituteValues(c.Field, c.Value, c.Type, list.get(), nullptr), 0);
  for (size_t i = 0; i < c.Records.size(); ++i)
    EXPECT_EQ(ValueText(d.db, c.Records[i], c.FieldPosition), c.Wanted[i]) << c.Records[i];
  // Unlisted records keep their values.
  EXPECT_EQ(d.Text(2), "record 2--|2|note 2");
}

// Counting follows the list: {4, 1, 3} from 7 gives record 4 the 7, record 1 the 8 and record 3
// the 9. Text carries into the letter, so B8 and B9 are followed by C0. A step ignores spaces
// around it and finds the number inside the text: " 2 " turns "record 1-" into "record 3-". For a
// real, empty text undefines the value, whereas text that is no number leaves 1.5 as it was.
INSTANTIATE_TEST_SUITE_P(
    , SubstituteTypes,
    testing::Values(
        TSubstituteCase{"IntegerCountedUp", "count", kCountF, 1, "7", {1, 3, 4}, {"7", "8", "9"}},
        TSubstituteCase{"IntegerCountedUpInListOrder", "Count", kCountF, 1, "7", {4, 1, 3}, {"7", "8", "9"}},
        TSubstituteCase{"TextLineCountedUp", "Name", kNameF, 1, "B8", {1, 3, 4}, {"B8", "B9", "C0"}},
        TSubstituteCase{"SubTableTextFixed", "Note", kNoteF, 0, "same", {1, 6}, {"same", "same"}},
        TSubstituteCase{"TextLinePrefixed", "Name", kNameF, 2, ">", {3}, {">record 3---"}},
        TSubstituteCase{"TextLineAppended", "Name", kNameF, 3, "<", {3}, {"record 3---<"}},
        TSubstituteCase{"TextLineCountedUpByStep", "Name", kNameF, 4, " 2 ", {1}, {"record 3-"}},
        TSubstituteCase{"RealIncreasedUndefinedKept", "Value", kValueF, 4, "5", {1, 4}, {"6.5", "undefined"}},
        TSubstituteCase{"RealSetAndEmptied", "Value", kValueF, 0, "2.25", {1}, {"2.25"}},
        TSubstituteCase{"RealEmptyTextUndefines", "Value", kValueF, 0, "", {1}, {"undefined"}},
        TSubstituteCase{"RealNonNumberKeeps", "Value", kValueF, 0, "abc", {1}, {"1.5"}},
        TSubstituteCase{"IntegerIncreased", "Count", kCountF, 4, "10", {5}, {"15"}},
        TSubstituteCase{
            "LongTextThirdLine", "Remark", kRemarkF, 3, "added", {1}, {"line 1\r\nmore\r\nadded"}},
        TSubstituteCase{"LongTextLineBefore", "Remark", kRemarkF, 2, "top", {1}, {"top\r\nline 1\r\nmore"}},
        TSubstituteCase{"BooleanFromFirstLetter", "Flag", kFlagF, 0, "true", {2, 4}, {"true", "true"}},
        TSubstituteCase{"BooleanOtherwiseFalse", "Flag", kFlagF, 0, "yes", {1}, {"false"}},
        TSubstituteCase{"DateEmptyIsZero", "Day", kDayF, 0, "", {1}, {"0"}}),
    [](const testing::TestParamInfo<TSubstituteCase>& p) { return std::string(p.param.Name); });

TEST(SubstituteValues, AnUnknownFieldGivesFourAndReadsNothing) {
  TRewriteDatabase d(RewriteFolder());
  d.Build({3});
  const auto list = ListOf({1, 2});
  // Taken after Build, so that reads made while setting up do not count.
  const int64_t reads = d.db.FRecordReads;
  EXPECT_EQ(d.db.SubstituteValues("Nothing", "1", 0, list.get(), nullptr), 4);
  EXPECT_EQ(d.db.FRecordReads, reads);
}

// Progress comes after every tenth record. The cancel at 20 falls inside the second group of
// twelve, so records 1 to 20 hold 0 while 21 to 24 still hold their own numbers, and the result is
// 1 instead of 0.
TEST(SubstituteValues, ACancelKeepsTheRecordsChangedBeforeIt) {
  TRewriteDatabase d(RewriteFolder());
  d.Build({12, 12});
  std::vector<int32_t> all;
  for (int32_t r = 1; r <= 24; ++r) all.push_back(r);
  const auto list = ListOf(all);
  std::vector<int32_t> reported;
  const int32_t result = d.db.SubstituteValues("Count", "0", 0, list.get(),
                                               [&](TObject*, int32_t Total, int32_t Done, bool& Cancel) {
                                                 EXPECT_EQ(Total, 24);
                                                 reported.push_back(Done);
                                                 Cancel = Done == 20;
                                               });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(reported, (std::vector<int32_t>{10, 20}));
  for (int32_t r = 1; r <= 24; ++r)
    EXPECT_EQ(ValueText(d.db, r, kCountF), r <= 20 ? "0" : std::to_string(r)) << r;
}

// The data files equal those that reading, changing and editing each record in list order gives,
// over seeded lists of records in random order, with texts that change the records' sizes.
TEST(SubstituteValues, GiveTheDataFilesOfRecordByRecordEdits) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A fixed seed makes the generator give the same numbers in every run, and the traces name the
    // seed, field, type and value of a failure.
    std::mt19937 random(seed);
    TRewriteDatabase fast(RewriteFolder()), slow(RewriteFolder());
    const std::vector<int32_t> counts{7, 5, 9};
    fast.Build(counts);
    // Both databases must start from the same counts, or the byte comparison at the end would mean
    // nothing.
    slow.Build(counts);
    std::vector<int32_t> records;
    for (int32_t r = 1; r <= 21; ++r)
      if (random() % 2 == 0) records.push_back(r);
    std::shuffle(records.begin(), records.end(), random);
    const int32_t type = static_cast<int32_t>(random() % 5);
    const std::vector<std::pair<const char*, int32_t>> fields{
        {"Name", kNameF}, {"Note", kNoteF}, {"Count", kCountF}, {"Remark", kRemarkF}, {"Value", kValueF}};
    const auto& [field, position] = fields[random() % fields.size()];
    // Type 4 needs a number. The other types get one to three x and a 9, such as "xx9": the
    // varying length changes record sizes, and the final 9 makes the first count-up carry.
    const AnsiString value = type == 4 ? "3" : AnsiString(random() % 3 + 1, 'x') + "9";
    SCOPED_TRACE(std::string(field) + " type " + std::to_string(type) + " value " + value);

    const auto list = ListOf(records);
    ASSERT_EQ(fast.db.SubstituteValues(field, value, type, list.get(), nullptr), 0);

    AnsiString v = value;
    for (const int32_t r : records) {
      ASSERT_TRUE(slow.db.ReadEntry(r));
      TSingleEntry& e = *slow.db.FOneEntry->EntryContent(static_cast<uint32_t>(position));
      // The step is passed here as a number and must equal the "3" chosen as value for type 4,
      // which SubstituteValues reads from the text itself.
      SubstituteEntryValue(e, v, type, type == 4 ? 3 : 1);
      ASSERT_TRUE(slow.db.EditEntry(r));
      // The value moves on after the record is written, so the first listed record gets the
      // starting value itself.
      if (type == 1) IncrementValueText(v, e.FFieldType);
    }
    // Both tables are compared, although the field lies in one of them, so an unwanted change in
    // the other shows too.
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t n = 0; n < 3; ++n)
        EXPECT_EQ(ReadBytes(fast.db.DataFileName(t, n)), ReadBytes(slow.db.DataFileName(t, n)))
            << t << " " << n;
    // Reading back through each open database also checks that it still finds its records after
    // their sizes changed, which equal files alone do not show.
    for (int32_t r = 1; r <= 21; ++r) EXPECT_EQ(fast.Text(r), slow.Text(r)) << r;
  }
}

TEST(EditRFactors, WritesTheValuesIntoTheRealFieldInPlace) {
  TRewriteDatabase d(RewriteFolder());
  d.Build({4, 4});
  const auto sizes = d.Snapshot();
  const auto numbers = ListOf({7, 2, 5});
  // Values are numbered from 1 and pair with the record list by place: record 7 gets 0.75, record
  // 2 gets 0.25 and record 5 gets 1. These fractions are exact in binary, so their text is exact
  // as well.
  TFloatListar values(3);
  values.PutData(1, 0.75f);
  values.PutData(2, 0.25f);
  values.PutData(3, 1.0f);
  d.db.EditRFactors(kValueF, numbers.get(), &values);
  for (int32_t r = 1; r <= 8; ++r) {
    // Unlisted records keep the value they were built with, their number plus a half, or undefined
    // for multiples of four: record 3 still reads 3.5 and record 8 undefined.
    const std::string wanted = r == 7   ? "0.75"
                               : r == 2 ? "0.25"
                               : r == 5 ? "1"
                                        : (r % 4 == 0 ? "undefined" : FormatFloat("0.##", r + 0.5));
    EXPECT_EQ(ValueText(d.db, r, kValueF), wanted) << r;
    EXPECT_EQ(d.Text(r), "record " + std::to_string(r) + std::string(static_cast<size_t>(r % 7), '-') + "|" +
                             std::to_string(r) + "|note " + std::to_string(r));
  }
  // Sizes are compared and not bytes, since the values themselves change. A file that was not
  // there before makes at() throw, which fails the test.
  for (const auto& [name, bytes] : d.Snapshot()) EXPECT_EQ(bytes.size(), sizes.at(name).size()) << name;
}

}  // namespace
