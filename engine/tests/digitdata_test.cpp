// Numbers of many records: the table of Singles against NumPy's statistics, the refused fields, and
// numbers written back in place, also by a process killed at a seeded file operation.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "engine/tests/enginetestsupport.h"
#include "engine/tests/killharness.h"
#include "engine/tests/scriptedwindows.h"
#include "engine/tests/structuredatabase.h"

namespace {

namespace fs = std::filesystem;

// Positions in the definition being written, and in the open database, which lists the main
// table's fields before the sub-table's.
constexpr int32_t kValueWritten = 6, kFlagWritten = 7, kDayWritten = 8;
constexpr int32_t kValueField = 5, kFlagField = 6, kDayField = 7, kTwiceField = 8, kNoteOpened = 9;

class DigitDataTest : public testing::Test {
 protected:
  void SetUp() override {
    data.AddField("Value", ftv::Real, 5011, 0);
    data.AddField("Flag", ftv::Boolean, 5012, 0);
    data.AddField("Day", ftv::Date, 5013, 0);
    data.AddField("Twice", ftv::Calculated, 5014, 0, "Count*2");
    sample = NciSample(30);
    db = WriteStructures(data, sample.Pointers(), 12, [this](TFullEntryContent& Record, int32_t K) {
      Record.EntryContent(kValueWritten)->FR[0] = Value(K);
      Record.EntryContent(kFlagWritten)->FB = K % 2 == 0;
      Record.EntryContent(kDayWritten)->FD = 45000 + K;
      // One record is stored in the layout of an older program, which the current one rewrites
      // longer.
      Record.EntryContent(kStructureField)->SetOldVersionWrite(K == OldRecord ? 3 : 0);
    });
    ASSERT_EQ(FieldNo(*db, "Twice"), kTwiceField);
    ASSERT_EQ(FieldNo(*db, "Note"), kNoteOpened);
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }
  static float Value(int32_t K) {
    return K % 7 == 3 ? UndefReal : 1.25f * static_cast<float>(K * K % 11) - 3;
  }
  // The cells of the listed fields for records 1 .. 30.
  std::vector<float> Table(const std::vector<int32_t>& Fields, int32_t MissedType,
                           int32_t* Result = nullptr) {
    TListOf fields(Fields);
    std::vector<float> cells(30 * Fields.size(), -1);
    const int32_t result =
        db->CollectDigitalForExternal(MissedType, 30, false, &fields, nullptr, cells.data());
    if (Result) *Result = result;
    return cells;
  }
  std::string FileBytes() const { return ReadBytes(data.Path(0, OldRecord / 12)); }

  static constexpr int32_t OldRecord = 17;
  TTestDatabase data;
  TNciSample sample;
  std::unique_ptr<TDBManager> db;
};

TEST_F(DigitDataTest, NumberFieldsAsSinglesRowByRow) {
  int32_t result = -1;
  const std::vector<float> cells =
      Table({kValueField, kCountField, kFlagField, kDayField, kTwiceField}, 0, &result);
  EXPECT_EQ(result, 0);
  for (int32_t k = 1; k <= 30; ++k) {
    const float* row = &cells[static_cast<size_t>(k - 1) * 5];
    EXPECT_EQ(row[0], IsUndefReal(Value(k)) ? 0.0f : Value(k)) << k;
    EXPECT_EQ(row[1], static_cast<float>(k));
    EXPECT_EQ(row[2], k % 2 == 0 ? 1.0f : 0.0f);
    EXPECT_EQ(row[3], static_cast<float>(45000 + k));
    EXPECT_EQ(row[4], 2.0f * static_cast<float>(k));
  }
  // A list of records gives its rows in list order.
  TListOf fields({kCountField, kTwiceField});
  const int32_t rows[] = {9, 2, 30};
  std::vector<float> listed(6);
  EXPECT_EQ(db->CollectDigitalForExternal(0, 3, false, &fields, rows, listed.data()), 0);
  EXPECT_EQ(listed[0], 9.0f);
  EXPECT_EQ(listed[2], 2.0f);
  EXPECT_EQ(listed[4], 30.0f);
}

// The undefined cells take the mean, minimum or maximum of the field's defined values, as NumPy
// computes them; MissedType 1 refuses a table with a gap.
TEST_F(DigitDataTest, UndefinedValuesTakeTheStatisticsOfTheDefinedOnes) {
  std::string defined;
  for (int32_t k = 1; k <= 30; ++k)
    if (!IsUndefReal(Value(k))) defined += std::to_string(Value(k)) + " ";
  const std::vector<double> numpy = Numbers(RunPython(R"(
import sys, numpy
v = numpy.array([float(x) for x in sys.stdin.read().split()], dtype=numpy.float32)
print(repr(float(numpy.mean(v, dtype=numpy.float64))), repr(float(v.min())), repr(float(v.max())))
)",
                                                      defined));
  ASSERT_EQ(numpy.size(), 3u);
  for (const int32_t missed : {3, 4, 5}) {
    const std::vector<float> cells = Table({kValueField, kCountField}, missed);
    for (int32_t k = 1; k <= 30; ++k) {
      const float cell = cells[static_cast<size_t>(k - 1) * 2];
      if (IsUndefReal(Value(k)))
        EXPECT_FLOAT_EQ(cell, static_cast<float>(numpy[static_cast<size_t>(missed - 3)]))
            << missed << " " << k;
      else
        EXPECT_EQ(cell, Value(k));
    }
  }
  int32_t result = -1;
  Table({kCountField, kValueField}, 1, &result);
  EXPECT_EQ(result, 4);
}

// Stored numbers of the main table are read from the records' heads over several threads: a list
// long enough for that, in any order and with repeats, gives every row its record's values.
TEST_F(DigitDataTest, ALongListGivesEachRowItsRecordsValues) {
  std::vector<int32_t> records(70000);
  for (size_t r = 0; r < records.size(); ++r) records[r] = static_cast<int32_t>((r * 7 + r / 30) % 30) + 1;
  TListOf fields({kValueField, kCountField});
  std::vector<float> cells(records.size() * 2, -1);
  EXPECT_EQ(db->CollectDigitalForExternal(0, static_cast<int32_t>(records.size()), false, &fields,
                                          records.data(), cells.data()),
            0);
  size_t wrong = 0;
  for (size_t r = 0; r < records.size(); ++r) {
    const int32_t k = records[r];
    wrong += cells[2 * r] != (IsUndefReal(Value(k)) ? 0.0f : Value(k)) ||
             cells[2 * r + 1] != static_cast<float>(k);
  }
  EXPECT_EQ(wrong, 0u);
}

// Reading only what the numbers need answers as reading whole records does (a calculated field
// makes the collection read them whole): a number that is no record, a gap refused, a missing
// sub-table file, a damaged sub-table part or record, each with the same cells.
TEST_F(DigitDataTest, StoredNumbersAnswerAsWholeRecordsDo) {
  // Record K's length word in table T no longer fits its place.
  const auto damage = [&](int32_t T, int32_t K) {
    return [this, T, K] {
      int32_t n = -1, k = 0;
      db->GetSO(K, n, k);
      std::string bytes = ReadBytes(data.Path(T, n));
      const int32_t at = db->FFileList[T]->Items(n)->Data(static_cast<uint32_t>(k)), huge = 0x7FFFFFF;
      std::memcpy(&bytes[static_cast<size_t>(at)], &huge, 4);
      WriteBytes(data.Path(T, n), bytes);
    };
  };
  const auto dropNotes = [&] { fs::remove(data.Path(1, 1)); };
  struct TCase {
    const char* Name;
    std::vector<int32_t> Records;
    int32_t MissedType;
    std::function<void()> Change;
    int32_t Result;
  };
  // Each case's change stays for the cases after it.
  const std::vector<TCase> cases = {
      {"no such record", {3, 1, 31, 2}, 0, nullptr, 3},
      {"gap refused", {2, 4, 3, 1}, 1, nullptr, 4},
      {"missing sub-table file", {20, 14, 1, 30}, 3, dropNotes, 0},
      {"damaged sub-table part", {8, 3, 10}, 0, damage(1, 8), 3},
      {"damaged record", {9, 5, 2, 7}, 0, damage(0, 5), 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Change) c.Change();
    const auto n = static_cast<int32_t>(c.Records.size());
    TListOf stored({kValueField, kCountField}), whole({kValueField, kCountField, kTwiceField});
    std::vector<float> parts(c.Records.size() * 2, -1), records(c.Records.size() * 3, -1);
    EXPECT_EQ(db->CollectDigitalForExternal(c.MissedType, n, false, &stored, c.Records.data(), parts.data()),
              c.Result);
    EXPECT_EQ(db->CollectDigitalForExternal(c.MissedType, n, false, &whole, c.Records.data(), records.data()),
              c.Result);
    for (size_t r = 0; r < c.Records.size(); ++r)
      for (size_t j = 0; j < 2; ++j) EXPECT_EQ(parts[r * 2 + j], records[r * 3 + j]) << r << " " << j;
  }
}

TEST_F(DigitDataTest, FieldsThatAreNoSingleNumbersAreRefusedBeforeAnythingIsWritten) {
  int32_t result = -1;
  const std::vector<float> cells = Table({kCountField, kNameField}, 0, &result);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(cells, std::vector<float>(60, -1));
  std::vector<int32_t> many(502, kCountField);
  TListOf fields(many);
  std::vector<float> big(502, -1);
  const int32_t one[] = {1};
  EXPECT_EQ(db->CollectDigitalForExternal(0, 1, false, &fields, one, big.data()), 2);
  EXPECT_EQ(big, std::vector<float>(502, -1));
  TListOf fewer(std::vector<int32_t>(501, kCountField));
  EXPECT_EQ(db->CollectDigitalForExternal(0, 1, false, &fewer, one, big.data()), 0);
  EXPECT_EQ(big[500], 1.0f);
}

TEST_F(DigitDataTest, WritingOneRowChangesOnlyTheCurrentRecord) {
  const std::vector<float> before = Table({kValueField, kCountField}, 0);
  TListOf fields({kValueField, kCountField});
  TListOf entries({5, 3, 9});
  const float value = 7.5f;
  const int32_t count = -42;
  uint8_t row[8];
  std::memcpy(row, &value, 4);
  std::memcpy(row + 4, &count, 4);
  EXPECT_EQ(db->EditDigitData(&fields, &entries, row, 8, 2, false), 0);
  const std::vector<float> after = Table({kValueField, kCountField}, 0);
  for (int32_t k = 1; k <= 30; ++k) {
    const size_t at = static_cast<size_t>(k - 1) * 2;
    if (k == 3) {
      EXPECT_EQ(after[at], 7.5f);
      EXPECT_EQ(after[at + 1], -42.0f);
    } else {
      EXPECT_EQ(after[at], before[at]) << k;
      EXPECT_EQ(after[at + 1], before[at + 1]) << k;
    }
  }
}

TEST_F(DigitDataTest, WritingAWholeListReadsBackEqual) {
  std::vector<int32_t> records;
  for (int32_t k = 30; k >= 1; --k)
    if (k != OldRecord) records.push_back(k);
  TListOf fields({kCountField, kValueField});
  TListOf entries(records);
  std::vector<uint8_t> cells(records.size() * 8);
  for (size_t r = 0; r < records.size(); ++r) {
    const int32_t count = 1000 + static_cast<int32_t>(r);
    const float value = 0.25f * static_cast<float>(r);
    std::memcpy(&cells[r * 8], &count, 4);
    std::memcpy(&cells[r * 8 + 4], &value, 4);
  }
  TScriptedWindows windows;
  EXPECT_EQ(db->EditDigitData(&fields, &entries, cells.data(), static_cast<int32_t>(cells.size()), 1, true),
            0);
  EXPECT_EQ(windows.Captions, std::vector<AnsiString>{"Data writing:29"});
  EXPECT_TRUE(windows.MainEnabled);
  const std::vector<float> after = Table({kCountField, kValueField}, 0);
  for (size_t r = 0; r < records.size(); ++r) {
    const size_t at = static_cast<size_t>(records[r] - 1) * 2;
    EXPECT_EQ(after[at], 1000.0f + static_cast<float>(r)) << records[r];
    EXPECT_EQ(after[at + 1], 0.25f * static_cast<float>(r)) << records[r];
  }
}

TEST_F(DigitDataTest, RefusalsWriteNothing) {
  TListOf fields({kCountField});
  TListOf entries({1, OldRecord, 2});
  const int32_t cells[] = {5, 6, 7};
  // A record that its current form would make longer stops the run there; the ones before it stay.
  const std::string old = FileBytes();
  EXPECT_EQ(db->EditDigitData(&fields, &entries, cells, 12, 1, false), 9);
  EXPECT_EQ(FileBytes(), old);
  EXPECT_EQ(Table({kCountField}, 0)[0], 5.0f);
  EXPECT_EQ(Table({kCountField}, 0)[1], 7.0f);
  // A sub-table field, the fields that hold no single number, a short table.
  TListOf note({kNoteOpened});
  EXPECT_EQ(db->EditDigitData(&note, &entries, cells, 4, 1, false), 8);
  TListOf name({kNameField});
  EXPECT_EQ(db->EditDigitData(&name, &entries, cells, 4, 1, false), 2);
  EXPECT_EQ(db->EditDigitData(&fields, &entries, cells, 8, 1, false), 2);
  // Not in update mode, or read-only.
  db->FIsUpdateEnabled = false;
  EXPECT_EQ(db->EditDigitData(&fields, &entries, cells, 4, 1, false), 7);
  db->FIsUpdateEnabled = true;
  db->FIsReadOnly = true;
  EXPECT_EQ(db->EditDigitData(&fields, &entries, cells, 4, 1, false), 7);
  db->FIsReadOnly = false;
  EXPECT_EQ(Table({kCountField}, 0)[1], 7.0f);
}

TEST_F(DigitDataTest, CancelKeepsTheRowsBeforeIt) {
  TTestDatabase bigData;
  UseNamedForms(bigData.db);
  ASSERT_TRUE(bigData.db.SaveDBFile("", 11));
  bigData.WriteAndOpen(3, 1000).reset();
  auto big = std::make_unique<TDBManager>(nullptr, nullptr, bigData.db.BaseName(), nullptr, "", true, false);
  std::vector<int32_t> records;
  for (int32_t k = 1; k <= 3000; ++k) records.push_back(k);
  TListOf fields({kCountField});
  TListOf entries(records);
  std::vector<int32_t> cells(3000);
  for (int32_t k = 0; k < 3000; ++k) cells[static_cast<size_t>(k)] = -k;
  TScriptedWindows windows;
  windows.CancelAt = 2000;
  EXPECT_EQ(big->EditDigitData(&fields, &entries, cells.data(), 12000, 1, true), 10);
  EXPECT_TRUE(windows.MainEnabled);
  for (const int32_t k : {1, 1000, 1001, 2000, 2001, 3000}) {
    ASSERT_TRUE(big->ReadEntry(k));
    EXPECT_EQ(big->FOneEntry->EntryContent(kCountField)->FL[0], k <= 2000 ? 1 - k : k) << k;
  }
}

// A process killed, or meeting a failing write, while it writes the numbers of 200 records: every
// record holds its old or its new numbers, and the database opens.
TEST(DigitDataKillTest, EveryRecordIsOldOrNewAfterAKill) {
  TTestDatabase d;
  UseNamedForms(d.db);
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  d.WriteAndOpen(4, 50).reset();
  const auto original = d.Files();
  const std::string run = d.Folder() + "_run";
  const auto fresh = [&] {
    fs::remove_all(run);
    fs::create_directories(run);
    for (const auto& [name, bytes] : original) WriteBytes(run + "/" + name, bytes);
    return std::make_unique<TDBManager>(nullptr, nullptr, run + "/chem", nullptr, "", true, false);
  };
  std::vector<int32_t> records, cells;
  for (int32_t k = 200; k >= 1; --k) {
    records.push_back(k);
    cells.push_back(10000 + k);
  }
  TListOf fields({kCountField});
  TListOf entries(records);
  const auto write = [&](TDBManager& Db) {
    return Db.EditDigitData(&fields, &entries, cells.data(), 800, 1, false) == 0;
  };
  std::unique_ptr<TDBManager> counting = fresh();
  const int32_t operations = CountFileOperations([&] { ASSERT_TRUE(write(*counting)); });
  counting.reset();
  ASSERT_GT(operations, 4);
  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 8)) {
    SCOPED_TRACE(DescribeRun(interruption));
    std::unique_ptr<TDBManager> child;
    fresh().reset();
    const TChildEnd end = RunChild(
        [&] {
          child = std::make_unique<TDBManager>(nullptr, nullptr, run + "/chem", nullptr, "", true, false);
          ArmInterruption(interruption);
        },
        [&](int32_t) { return write(*child); }, 1);
    ASSERT_GE(end.Confirmed, 0);
    const auto reopened =
        std::make_unique<TDBManager>(nullptr, nullptr, run + "/chem", nullptr, "", true, false);
    EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);
    ASSERT_EQ(reopened->NTotalPhysical(), 200);
    int32_t changed = 0;
    for (int32_t k = 1; k <= 200; ++k) {
      ASSERT_TRUE(reopened->ReadEntry(k)) << k;
      const TFullEntryContent& c = *reopened->FOneEntry;
      const int32_t count = c.EntryContent(kCountField)->FL[0];
      EXPECT_TRUE(count == k || count == 10000 + k) << k << ": " << count;
      changed += count != k;
      EXPECT_EQ(c.EntryContent(kNameField)->FS[0],
                "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-'));
      EXPECT_EQ(c.EntryContent(kNoteField)->FS[0], "note " + std::to_string(k));
    }
    if (end.Confirmed == 1) {
      EXPECT_EQ(changed, 200);
    }
  }
  fs::remove_all(run);
  RegisterPrintFormStore(nullptr);
}

}  // namespace
