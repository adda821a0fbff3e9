// A child process appends and edits records (same size and resizing, in the main table and in the
// sub-table) and is killed at a seeded file operation, or meets a failing write there. The database
// then opens with every step that returned, the step under way absent or whole (an append) or old or
// new in every table (an edit), and no file that the open does not clear up; so also for appends in
// a row, which share one note. The address cache and index files, which the open read, are gone from
// the first change on. Batches of edits, also those that change sizes, are written whole or not at
// all; the note of a batch in place stays until the next change or the close flushes its data files.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>

#include "engine/datafiles.h"
#include "engine/intentfile.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/writerecords_fixture.h"

namespace {

namespace fs = std::filesystem;

struct TModelRecord {
  std::string Name;
  int32_t Count = 0;
  std::string Note;
  bool operator==(const TModelRecord&) const = default;
};
using TModel = std::vector<TModelRecord>;  // physical record r at r - 1

constexpr int32_t kSteps = 15;

// Step s of the series on the model: the record it writes (an append: the new last one, or, not
// AtEnd, the new last one of data file 0).
struct TStep {
  bool Append = false;
  int32_t Record = 0;
  bool AtEnd = true;
};
TStep Plan(int32_t s, TModel& Model) {
  const int32_t kind = (s - 1) % 5;
  if (kind == 0) {
    Model.push_back({"new " + std::to_string(s), s, "added " + std::to_string(s)});
    return {true, static_cast<int32_t>(Model.size())};
  }
  const int32_t r = 1 + (s * 3) % static_cast<int32_t>(Model.size());
  TModelRecord& record = Model[static_cast<size_t>(r - 1)];
  if (kind == 1) record.Count = 1000 + s;  // the same size
  if (kind == 2 || kind == 4)
    record.Name = "name " + std::to_string(s) + std::string(static_cast<size_t>(s % 5 * 4), '+');
  if (kind == 3 || kind == 4)
    record.Note = "note " + std::to_string(s) + std::string(static_cast<size_t>(s % 6 * 3), '*');
  return {false, r};
}

TModel ModelAfter(int32_t Steps) {
  TModel model;
  for (int32_t k = 1; k <= 5; ++k)
    model.push_back({"record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-'), k,
                     "note " + std::to_string(k)});
  for (int32_t s = 1; s <= Steps; ++s) Plan(s, model);
  return model;
}

// Appends in a row, at the end and into the first data file with room (whose records number first),
// with an edit in place and one that replaces a data file between them.
struct TRunModel {
  TModel Records;
  int32_t InFirstFile = 3;  // records of data file 0
};
constexpr int32_t kRunSteps = 14;

TStep PlanRun(int32_t s, TRunModel& Model) {
  if (s == 6 || s == 11) {
    const int32_t r = 1 + s % static_cast<int32_t>(Model.Records.size());
    TModelRecord& record = Model.Records[static_cast<size_t>(r - 1)];
    record.Count = 2000 + s;
    if (s == 11) record.Name += "++++";
    return {false, r};
  }
  const bool atEnd = s % 3 != 2;
  const size_t at = atEnd ? Model.Records.size() : static_cast<size_t>(Model.InFirstFile++);
  Model.Records.insert(Model.Records.begin() + static_cast<std::ptrdiff_t>(at),
                       {"run " + std::to_string(s) + std::string(static_cast<size_t>(s % 3), '~'), s,
                        "appended " + std::to_string(s)});
  return {true, static_cast<int32_t>(at) + 1, atEnd};
}

TRunModel RunModelAfter(int32_t Steps) {
  TRunModel model{ModelAfter(0)};
  for (int32_t s = 1; s <= Steps; ++s) PlanRun(s, model);
  return model;
}

TModelRecord Read(TDBManager& DB, int32_t r) {
  if (!DB.ReadEntry(r)) return {"unreadable", 0, ""};
  const TFullEntryContent& c = *DB.FOneEntry;
  return {c.EntryContent(kNameField)->FS[0], c.EntryContent(kCountField)->FL[0],
          c.EntryContent(kNoteField)->FS[0]};
}

class WriteKillTest : public WriteRecordsTest {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    Build({3, 2});
    // The address caches of an earlier close: each run's open reads them, and they must never mislead
    // the open after a kill.
    Open(d.db.BaseName()).reset();
    for (const char* cache : {"chem.adb", "chem_1.adb"}) ASSERT_TRUE(fs::exists(d.Folder() + "/" + cache));
    original = Snapshot();
    run = d.Folder() + "_run";
  }
  void TearDown() override {
    RegisterPrintFormStore(nullptr);
    fs::remove_all(run);
  }

  // A fresh copy of the database in the run folder; its base name.
  std::string FreshCopy() const {
    fs::remove_all(run);
    fs::create_directories(run);
    for (const auto& [name, bytes] : original) WriteBytes(run + "/" + name, bytes);
    return run + "/chem";
  }
  static std::unique_ptr<TDBManager> Open(const std::string& Base) {
    return std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
  }
  // Runs step s of the series on an open database.
  static bool RunStep(TDBManager& DB, int32_t s, TModel& Model) {
    const TStep step = Plan(s, Model);
    return Write(DB, s, step, Model[static_cast<size_t>(step.Record - 1)]);
  }
  // Runs step s of the series of appends in a row on an open database.
  static bool RunAppendStep(TDBManager& DB, int32_t s, TRunModel& Model) {
    const TStep step = PlanRun(s, Model);
    return Write(DB, s, step, Model.Records[static_cast<size_t>(step.Record - 1)]);
  }
  // Appends or edits the record of step s.
  static bool Write(TDBManager& DB, int32_t s, const TStep& step, const TModelRecord& wanted) {
    TFullEntryContent& c = *DB.FOneEntry;
    if (step.Append)
      c.EntryContent(kStructureField)->FMolecule = TTestDatabase::Chain(s % 5 + 1);
    else if (!DB.ReadEntry(step.Record))
      return false;
    c.EntryContent(kNameField)->FS[0] = wanted.Name;
    c.EntryContent(kCountField)->FL[0] = wanted.Count;
    c.EntryContent(kNoteField)->FS[0] = wanted.Note;
    return step.Append ? DB.AppendEntry(step.AtEnd) == step.Record : DB.EditEntry(step.Record);
  }
  // The files of the run folder after an open: the database's own, no cache, an empty intent file.
  std::set<std::string> ExpectedNames() const {
    std::set<std::string> names{"chem.intent"};
    for (const auto& [name, bytes] : original)
      if (!name.ends_with(".adb") && !name.ends_with(".idx")) names.insert(name);
    return names;
  }

  // The database at Base, opened after a child that ran the steps of Before and was stopped in step
  // InFlight, which leads to After: the step under way absent or whole (an append) or old or new (an
  // edit), every other record as before, no file the open does not clear up.
  void ExpectReopened(const std::string& Base, const TModel& Before, const TModel& After,
                      const TStep& InFlight) const {
    const std::unique_ptr<TDBManager> reopened = Open(Base);
    EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);  // no damaged record
    const int32_t count = reopened->NTotalPhysical();
    const bool appended = InFlight.Append && count == static_cast<int32_t>(After.size());
    ASSERT_EQ(count, static_cast<int32_t>(appended ? After.size() : Before.size()));
    const TModel& present = appended ? After : Before;
    for (int32_t r = 1; r <= count; ++r) {
      const TModelRecord read = Read(*reopened, r);
      const auto i = static_cast<size_t>(r - 1);
      if (r == InFlight.Record && !InFlight.Append)
        EXPECT_TRUE(read == After[i] || read == Before[i]) << r << ": " << read.Name << "|" << read.Note;
      else
        EXPECT_EQ(read, present[i]) << r;
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, ExpectedNames());
    EXPECT_EQ(ReadBytes(Base + ".intent"), "");
  }

  // Runs steps (or batches) 1..Steps of Run (step s on an open database and its model) once whole,
  // then in a child for each seeded kill or failing write; Check gets each child's database and the
  // steps that returned. A failing write that was to write no more bytes than the fault lets through
  // succeeds: the child may then run to its end.
  void InterruptSeries(int32_t Steps, const std::function<bool(TDBManager&, int32_t, TModel&)>& Run,
                       const std::function<void(const std::string&, int32_t)>& Check) {
    TModel counting = ModelAfter(0);
    std::unique_ptr<TDBManager> db = Open(FreshCopy());
    const int32_t operations = CountFileOperations([&] {
      for (int32_t k = 1; k <= Steps; ++k) ASSERT_TRUE(Run(*db, k, counting)) << k;
    });
    db.reset();
    ASSERT_GT(operations, Steps);
    for (int32_t r = 1; r <= 5; ++r)
      EXPECT_EQ(Read(*Open(run + "/chem"), r), counting[static_cast<size_t>(r - 1)]);

    for (const TInterruptedRun& interruption : InterruptedRuns(operations, 16)) {
      SCOPED_TRACE(DescribeRun(interruption));
      const std::string base = FreshCopy();
      TModel model = ModelAfter(0);
      std::unique_ptr<TDBManager> child;
      const TChildEnd end = RunChild(
          [&] {
            child = Open(base);
            ArmInterruption(interruption);
          },
          [&](int32_t k) { return Run(*child, k, model); }, Steps);
      ASSERT_GE(end.Confirmed, 0);
      const bool stopped = interruption.Kill ? WIFSIGNALED(end.Status)
                                             : WIFEXITED(end.Status) &&
                                                   (WEXITSTATUS(end.Status) == 1 || end.Confirmed == Steps);
      ASSERT_TRUE(stopped) << end.Status << " after step " << end.Confirmed;
      Check(base, end.Confirmed);
    }
  }

  std::map<std::string, std::string> original;
  std::string run;
};

TEST_F(WriteKillTest, EveryReturnedStepSurvivesAKillOrAFailingWrite) {
  EXPECT_TRUE(Open(FreshCopy())->FFromFileLoaded);
  InterruptSeries(kSteps, RunStep, [&](const std::string& base, int32_t confirmed) {
    const TModel before = ModelAfter(confirmed);
    TModel after = before;
    const TStep inFlight = confirmed < kSteps ? Plan(confirmed + 1, after) : TStep{};
    ExpectReopened(base, before, after, inFlight);
  });
}

TEST_F(WriteKillTest, AppendsInARowSurviveAKillOrAFailingWrite) {
  TRunModel counting = RunModelAfter(0);
  std::unique_ptr<TDBManager> db = Open(FreshCopy());
  const int32_t operations = CountFileOperations([&] {
    for (int32_t s = 1; s <= kRunSteps; ++s) ASSERT_TRUE(RunAppendStep(*db, s, counting)) << s;
  });
  db.reset();
  ASSERT_GT(operations, kRunSteps);
  const std::unique_ptr<TDBManager> whole = Open(run + "/chem");
  ASSERT_EQ(whole->NTotalPhysical(), static_cast<int32_t>(counting.Records.size()));
  for (int32_t r = 1; r <= whole->NTotalPhysical(); ++r)
    EXPECT_EQ(Read(*whole, r), counting.Records[static_cast<size_t>(r - 1)]) << r;

  // Twice the runs of the other series: only the kills within an append's writes test the note.
  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 32)) {
    SCOPED_TRACE(DescribeRun(interruption));
    const std::string base = FreshCopy();
    TRunModel model = RunModelAfter(0);
    std::unique_ptr<TDBManager> child;
    const TChildEnd end = RunChild(
        [&] {
          child = Open(base);
          ArmInterruption(interruption);
        },
        [&](int32_t s) { return RunAppendStep(*child, s, model); }, kRunSteps);
    ASSERT_GE(end.Confirmed, 0);
    const bool stopped = interruption.Kill ? WIFSIGNALED(end.Status)
                                           : WIFEXITED(end.Status) &&
                                                 (WEXITSTATUS(end.Status) == 1 || end.Confirmed == kRunSteps);
    ASSERT_TRUE(stopped) << end.Status << " after step " << end.Confirmed;

    const TRunModel before = RunModelAfter(end.Confirmed);
    TRunModel after = before;
    const TStep inFlight = end.Confirmed < kRunSteps ? PlanRun(end.Confirmed + 1, after) : TStep{};
    ExpectReopened(base, before.Records, after.Records, inFlight);
  }
}

// While appends follow each other, the intent file holds the note of the ends after the last one;
// another change replaces it, and the close clears it.
TEST_F(WriteKillTest, AppendsInARowNoteTheEndsAfterTheLastOne) {
  const std::string base = FreshCopy();
  TRunModel model = RunModelAfter(0);
  const auto expectNoted = [&](int32_t n) {
    TIntentNote note;
    ASSERT_EQ(DecodeIntentNote(ReadBytes(base + ".intent"), note), TNoteReading::Complete);
    ASSERT_EQ(note.Appends.size(), 2u);
    for (int32_t t = 0; t < 2; ++t) {
      const TIntentNote::TAppend& a = note.Appends[static_cast<size_t>(t)];
      EXPECT_EQ(a.Table, t);
      EXPECT_EQ(a.FileNumber, n);
      EXPECT_EQ(a.End, static_cast<int64_t>(fs::file_size(TableFileName(base, t, DataFileExtension(n)))));
    }
  };
  {
    const std::unique_ptr<TDBManager> db = Open(base);
    for (const int32_t s : {1, 2, 3, 4}) {  // at the end, into data file 0, at the end twice
      ASSERT_TRUE(RunAppendStep(*db, s, model)) << s;
      expectNoted(s == 2 ? 0 : 1);
    }
    ASSERT_TRUE(RunAppendStep(*db, 5, model));
    ASSERT_TRUE(RunAppendStep(*db, 6, model));  // an edit
    EXPECT_EQ(ReadBytes(base + ".intent"), "");
    ASSERT_TRUE(RunAppendStep(*db, 7, model));
    expectNoted(1);
  }
  EXPECT_EQ(ReadBytes(base + ".intent"), "");
  const std::unique_ptr<TDBManager> reopened = Open(base);
  ASSERT_EQ(reopened->NTotalPhysical(), static_cast<int32_t>(model.Records.size()));
  for (int32_t r = 1; r <= reopened->NTotalPhysical(); ++r)
    EXPECT_EQ(Read(*reopened, r), model.Records[static_cast<size_t>(r - 1)]) << r;
}

// Batch b of edits on the model: every record gets a new count (the same size, main table) and its
// note in the other case (the same size, sub-table); in even batches record b / 2 + 1 then gets a
// longer name (its data file is replaced). The record so renamed, or 0.
int32_t PlanBatch(int32_t b, TModel& Model) {
  for (size_t i = 0; i < Model.size(); ++i) {
    TModelRecord& record = Model[i];
    record.Count = 100 * b + static_cast<int32_t>(i) + 1;
    for (char& c : record.Note)
      c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) != 0
                                ? std::tolower(static_cast<unsigned char>(c))
                                : std::toupper(static_cast<unsigned char>(c)));
  }
  if (b % 2 != 0) return 0;
  const int32_t renamed = b / 2 + 1;
  Model[static_cast<size_t>(renamed - 1)].Name += std::string(static_cast<size_t>(b), '+');
  return renamed;
}

TModel ModelAfterBatches(int32_t Batches) {
  TModel model = ModelAfter(0);
  for (int32_t b = 1; b <= Batches; ++b) PlanBatch(b, model);
  return model;
}

// Runs batch b on an open database: true when its end wrote it.
bool RunBatch(TDBManager& DB, int32_t b, TModel& Model) {
  const int32_t renamed = PlanBatch(b, Model);
  DB.BeginEditBatch();
  // The name is the one read, except in the renaming edit.
  const auto edit = [&](int32_t r, bool Rename) {
    const TModelRecord& wanted = Model[static_cast<size_t>(r - 1)];
    TFullEntryContent& c = *DB.FOneEntry;
    if (!DB.ReadEntry(r)) return false;
    if (Rename) c.EntryContent(kNameField)->FS[0] = wanted.Name;
    c.EntryContent(kCountField)->FL[0] = wanted.Count;
    c.EntryContent(kNoteField)->FS[0] = wanted.Note;
    return DB.EditEntry(r);
  };
  for (int32_t r = 1; r <= static_cast<int32_t>(Model.size()); ++r)
    if (!edit(r, false)) return false;
  // Reading the renamed record writes the waiting edits first; its new name then replaces the file.
  if (renamed > 0 && !edit(renamed, true)) return false;
  return DB.EndEditBatch();
}

// Batches of edits in place wait in memory and are written under one note at their end. A kill or a
// failing write anywhere leaves every batch that ended, and of the batch under way its waiting edits
// all written or none, then its renamed record old or new.
TEST_F(WriteKillTest, ABatchOfEditsIsWrittenWholeOrNotAtAll) {
  constexpr int32_t kBatches = 4;
  InterruptSeries(kBatches, RunBatch, [&](const std::string& base, int32_t confirmed) {
    const TModel before = ModelAfterBatches(confirmed);
    TModel after = before;
    const int32_t renamed = confirmed < kBatches ? PlanBatch(confirmed + 1, after) : 0;
    const std::unique_ptr<TDBManager> reopened = Open(base);
    EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);  // no damaged record
    ASSERT_EQ(reopened->NTotalPhysical(), 5);
    const bool written = Read(*reopened, 1) == after[0];
    for (int32_t r = 1; r <= 5; ++r) {
      const auto i = static_cast<size_t>(r - 1);
      const TModelRecord read = Read(*reopened, r);
      TModelRecord unrenamed = after[i];
      unrenamed.Name = before[i].Name;
      if (!written)
        EXPECT_EQ(read, before[i]) << r;
      else if (r == renamed)
        EXPECT_TRUE(read == after[i] || read == unrenamed) << r << ": " << read.Name;
      else
        EXPECT_EQ(read, after[i]) << r;
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(run)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, ExpectedNames());
    EXPECT_EQ(ReadBytes(base + ".intent"), "");
  });
}

// Batch b of resizing edits on the model: every record gets a new count; in turn names (main table)
// and notes (sub-table) grow, in both data files, so that each batch copies data files of both
// tables with edits in place beside them.
void PlanResizingBatch(int32_t b, TModel& Model) {
  for (size_t i = 0; i < Model.size(); ++i) {
    TModelRecord& record = Model[i];
    const auto r = static_cast<int32_t>(i) + 1;
    record.Count = 100 * b + r;
    if ((r + b) % 2 == 0) record.Name += std::string(static_cast<size_t>(b), '+');
    if ((r + b) % 3 == 0) record.Note += std::string(static_cast<size_t>(r), '#');
  }
}

bool RunResizingBatch(TDBManager& DB, int32_t b, TModel& Model) {
  PlanResizingBatch(b, Model);
  DB.BeginEditBatch();
  for (int32_t r = 1; r <= static_cast<int32_t>(Model.size()); ++r) {
    const TModelRecord& wanted = Model[static_cast<size_t>(r - 1)];
    TFullEntryContent& c = *DB.FOneEntry;
    if (!DB.ReadEntry(r)) return false;
    c.EntryContent(kNameField)->FS[0] = wanted.Name;
    c.EntryContent(kCountField)->FL[0] = wanted.Count;
    c.EntryContent(kNoteField)->FS[0] = wanted.Note;
    if (!DB.EditEntry(r)) return false;
  }
  return DB.EndEditBatch();
}

// A batch whose edits change sizes waits in memory too and its end copies each data file once: a
// kill or a failing write anywhere leaves every batch that ended, and the batch under way written
// whole or not at all.
TEST_F(WriteKillTest, ABatchOfResizingEditsIsWrittenWholeOrNotAtAll) {
  constexpr int32_t kBatches = 3;
  InterruptSeries(kBatches, RunResizingBatch, [&](const std::string& base, int32_t confirmed) {
    TModel before = ModelAfter(0);
    for (int32_t b = 1; b <= confirmed; ++b) PlanResizingBatch(b, before);
    TModel after = before;
    if (confirmed < kBatches) PlanResizingBatch(confirmed + 1, after);
    const std::unique_ptr<TDBManager> reopened = Open(base);
    EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);  // no damaged record
    ASSERT_EQ(reopened->NTotalPhysical(), 5);
    const bool written = Read(*reopened, 1) == after[0];
    for (int32_t r = 1; r <= 5; ++r)
      EXPECT_EQ(Read(*reopened, r), (written ? after : before)[static_cast<size_t>(r - 1)]) << r;
    std::set<std::string> names, untouched;
    for (const auto& entry : fs::directory_iterator(run)) names.insert(entry.path().filename().string());
    for (const auto& [name, bytes] : original) untouched.insert(name);
    // The copies are made before the first change begins: a write failing there leaves the folder as
    // it was, its caches still true to the data files.
    if (confirmed == 0 && !written && names == untouched) return;
    EXPECT_EQ(names, ExpectedNames());
    EXPECT_EQ(ReadBytes(base + ".intent"), "");
  });
}

TEST_F(WriteKillTest, TheFirstChangeDeletesTheAddressCachesAndIndexFiles) {
  const std::string base = FreshCopy();
  TModel model = ModelAfter(0);
  // The deleted caches are held open until the close, which lets them go.
  const auto handles = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  const auto before = handles();
  {
    const std::unique_ptr<TDBManager> db = Open(base);
    EXPECT_TRUE(fs::exists(base + ".adb"));
    ASSERT_TRUE(RunStep(*db, 2, model));  // an edit in place
    for (const char* cache : {".adb", "_1.adb", ".idx", "_1.idx"})
      EXPECT_FALSE(fs::exists(base + cache)) << cache;
  }
  EXPECT_EQ(handles(), before);
  // A child killed after its first change leaves none either.
  FreshCopy();
  const TChildEnd end = RunChild([] {},
                                 [&](int32_t) {
                                   const std::unique_ptr<TDBManager> db = Open(base);
                                   RunStep(*db, 1, model);
                                   ::kill(::getpid(), SIGKILL);
                                   return true;
                                 },
                                 1);
  ASSERT_TRUE(WIFSIGNALED(end.Status));
  for (const char* cache : {".adb", "_1.adb", ".idx", "_1.idx"})
    EXPECT_FALSE(fs::exists(base + cache)) << cache;
  EXPECT_EQ(Open(base)->NTotalPhysical(), 6);  // scanned: the appended record is there
}

// Both tables' data files are replaced; the second rename fails once the first file is in place. The
// edit is then neither done nor undoable: it is left to the next open, which finishes it.
TEST_F(WriteKillTest, AReplacementHalfDoneIsFinishedByTheNextOpen) {
  const std::string base = FreshCopy();
  TModel model = ModelAfter(0);
  bool closed = false;
  {
    const std::unique_ptr<TDBManager> db = Open(base);
    db->FCloseParent = [&closed] { closed = true; };
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Rename, "chem_1.*", EIO, 0, 1, 0});
    EXPECT_FALSE(RunStep(*db, 5, model));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(db->FChangeUnfinished);
    EXPECT_EQ(db->AppendEntry(true), 0);  // nothing more is written in this session
  }
  EXPECT_NE(ReadBytes(base + ".intent"), "");
  const std::unique_ptr<TDBManager> reopened = Open(base);
  ASSERT_EQ(reopened->NTotalPhysical(), static_cast<int32_t>(model.size()));
  for (int32_t r = 1; r <= reopened->NTotalPhysical(); ++r)
    EXPECT_EQ(Read(*reopened, r), model[static_cast<size_t>(r - 1)]) << r;
  EXPECT_EQ(ReadBytes(base + ".intent"), "");
}

// A batch of edits in place is done once its note is on the disk: the note stays in the intent file,
// holding every new byte, until the data files it names are flushed, which the next change does
// before its own note and the close before it clears the note.
TEST_F(WriteKillTest, TheNoteOfABatchInPlaceStaysUntilTheNextChangeOrTheClose) {
  const std::string base = FreshCopy();
  const auto expectBatchNoted = [&] {
    TIntentNote note;
    ASSERT_EQ(DecodeIntentNote(ReadBytes(base + ".intent"), note), TNoteReading::Complete);
    ASSERT_FALSE(note.Writes.empty());
    EXPECT_TRUE(note.Replacements.empty());
    for (const TIntentNote::TWrite& w : note.Writes)
      EXPECT_EQ(ReadBytes(TableFileName(base, w.Table, DataFileExtension(w.FileNumber)))
                    .substr(static_cast<size_t>(w.Offset), w.Bytes.size()),
                w.Bytes);
  };
  TModel model = ModelAfter(0);
  {
    const std::unique_ptr<TDBManager> db = Open(base);
    ASSERT_TRUE(RunBatch(*db, 1, model));
    expectBatchNoted();
    ASSERT_TRUE(RunStep(*db, 2, model));  // an edit in place, outside a batch
    EXPECT_EQ(ReadBytes(base + ".intent"), "");
    ASSERT_TRUE(RunBatch(*db, 3, model));
    expectBatchNoted();
  }
  EXPECT_EQ(ReadBytes(base + ".intent"), "");
  const std::unique_ptr<TDBManager> reopened = Open(base);
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(Read(*reopened, r), model[static_cast<size_t>(r - 1)]) << r;
}

// Two batches in place, then the close, killed or meeting a failing write at every file operation
// from the end of the first batch on: the flush of the first batch's data files at the second's end,
// the second's writes, and the close's flush of its files before it clears the note. Every batch that
// ended is there after the open, and the one under way whole or not at all.
TEST_F(WriteKillTest, BatchesInPlaceAndTheCloseSurviveAKillOrAFailingWriteAtEveryOperation) {
  constexpr int32_t kBatches[] = {1, 3};  // neither renames
  constexpr int32_t kLastStep = 3;        // the batches, then the close
  std::unique_ptr<TDBManager> db;
  TModel model;
  const auto step = [&](int32_t k) {
    if (k <= 2) return RunBatch(*db, kBatches[k - 1], model);
    db.reset();
    return true;
  };
  const auto count = [&](int32_t Steps) {
    model = ModelAfter(0);
    db = Open(FreshCopy());
    const int32_t operations = CountFileOperations([&] {
      for (int32_t k = 1; k <= Steps; ++k) ASSERT_TRUE(step(k)) << k;
    });
    db.reset();
    return operations;
  };
  const int32_t first = count(1), operations = count(kLastStep);
  ASSERT_GT(operations, first + kLastStep);
  TModel afterFirst = ModelAfter(0);
  PlanBatch(kBatches[0], afterFirst);
  TModel afterBoth = afterFirst;
  PlanBatch(kBatches[1], afterBoth);

  for (int32_t operation = first; operation < operations; ++operation) {
    for (const bool kill : {true, false}) {
      const TInterruptedRun interruption{0, kill, operation, 0};
      SCOPED_TRACE(DescribeRun(interruption));
      const std::string base = FreshCopy();
      const TChildEnd end = RunChild(
          [&] {
            model = ModelAfter(0);
            db = Open(base);
            ArmInterruption(interruption);
          },
          step, kLastStep);
      ASSERT_GE(end.Confirmed, 1);
      ASSERT_TRUE(kill ? WIFSIGNALED(end.Status) : WIFEXITED(end.Status)) << end.Status;
      const std::unique_ptr<TDBManager> reopened = Open(base);
      EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);  // no damaged record
      ASSERT_EQ(reopened->NTotalPhysical(), 5);
      const bool second = end.Confirmed >= 2 || Read(*reopened, 1) == afterBoth[0];
      for (int32_t r = 1; r <= 5; ++r)
        EXPECT_EQ(Read(*reopened, r), (second ? afterBoth : afterFirst)[static_cast<size_t>(r - 1)]) << r;
      EXPECT_EQ(ReadBytes(base + ".intent"), "");
      for (const auto& entry : fs::directory_iterator(run))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
  }
}

// A data file that fails the flush owed to a batch's note: the pages it lost might not be reported
// again, so the note stays for the next open, which redoes the batch; the change that flushed does not
// begin, and nothing more is written in this session, nor is the note cleared at the close.
TEST_F(WriteKillTest, ADataFileThatFailsItsLaterFlushKeepsTheBatchsNoteForTheNextOpen) {
  const std::string base = FreshCopy();
  TModel model = ModelAfter(0);
  std::string note;
  {
    const std::unique_ptr<TDBManager> db = Open(base);
    bool closed = false;
    db->FCloseParent = [&closed] { closed = true; };
    ASSERT_TRUE(RunBatch(*db, 1, model));
    note = ReadBytes(base + ".intent");
    TModel unwritten = model;
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Flush, "chem_1.000", EIO, 0, 1, 0});
    EXPECT_FALSE(RunStep(*db, 2, unwritten));
    EXPECT_EQ(FileFaultsFired(), 1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(db->FChangeUnfinished);
    EXPECT_EQ(ReadBytes(base + ".intent"), note);
  }
  EXPECT_EQ(ReadBytes(base + ".intent"), note);
  const std::unique_ptr<TDBManager> reopened = Open(base);
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(Read(*reopened, r), model[static_cast<size_t>(r - 1)]) << r;
  EXPECT_EQ(ReadBytes(base + ".intent"), "");
}

}  // namespace
