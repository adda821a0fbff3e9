// A child process runs find-and-replace, value substitution and merges over records of several
// data files of both tables and is killed at a seeded file operation, or meets a failing write
// there. The reopened database holds every record in its form before or after the step under way,
// in every table, and every step that returned whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/int32list.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/rewritefixture.h"
#include "platform/rtl/variant.h"

namespace {

namespace fs = std::filesystem;

struct TModelRecord {
  std::string Name, Note;
  bool operator==(const TModelRecord&) const = default;
};
using TModel = std::vector<TModelRecord>;

constexpr int32_t kSteps = 8, kRecords = 12;

std::vector<int32_t> Listed(int32_t s) {
  std::vector<int32_t> records;
  for (int32_t r = kRecords; r >= 1; --r)
    if ((r + s) % 3 != 0) records.push_back(r);
  return records;
}

std::string Doubled(std::string Text) {
  std::string out;
  for (const char c : Text) out += c == 'o' ? std::string("oo") : std::string(1, c);
  return out;
}

std::string Raised(std::string Text) {
  for (char& c : Text)
    if (c == 'e') c = 'E';
  return Text;
}

std::string NameOf(int32_t k) {
  return "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-');
}

// Step s on the model: a find-and-replace doubles every "o" in both fields (the records grow), a
// substitution appends to the note, a merge adds the name of the source's record of the same
// number, and a find-and-replace of "e" by "E" keeps every size (written in place).
void Plan(int32_t s, TModel& Model) {
  for (const int32_t r : Listed(s)) {
    TModelRecord& m = Model[static_cast<size_t>(r - 1)];
    if (s % 4 == 1) {
      m.Name = Doubled(m.Name);
      m.Note = Doubled(m.Note);
    } else if (s % 4 == 2) {
      m.Note += "+" + std::to_string(s);
    } else if (s % 4 == 3) {
      m.Name += ";" + NameOf(r);
    } else {
      m.Name = Raised(m.Name);
      m.Note = Raised(m.Note);
    }
  }
}

TModel ModelAfter(int32_t Steps) {
  TModel model;
  for (int32_t k = 1; k <= kRecords; ++k) model.push_back({NameOf(k), "note " + std::to_string(k)});
  for (int32_t s = 1; s <= Steps; ++s) Plan(s, model);
  return model;
}

// The record in the buffer; an opened database orders its fields by table, so they are found by name.
TModelRecord Read(const TDBManager& DB) {
  return {DB.FOneEntry->ContentFromName("Name")->FS[0], DB.FOneEntry->ContentFromName("Note")->FS[0]};
}

bool RunStep(TDBManager& DB, TDBManager& Source, int32_t s) {
  TInt32List list;
  for (const int32_t r : Listed(s)) list.Add(r);
  if (s % 4 == 2) return DB.SubstituteValues("Note", "+" + std::to_string(s), 3, &list, nullptr) == 0;
  if (s % 4 == 3) {
    TInt32List match;
    for (int32_t m = 0; m < Source.FDBContent->Count(); ++m)
      match.Add(m == kNameF ? DB.FOneEntry->Count() : -1);
    for (int32_t m = 0; m < DB.FOneEntry->Count(); ++m)
      if (DB.FDBContent->GetItem(m)->FieldName == "Name") match.setAsLongint(kNameF, m);
    return DB.OverrideData(&Source, &list, &list, &match, 1, ";", false, false, false, nullptr) == 0;
  }
  TStringList fields;
  fields.Add("Name");
  fields.Add("Note");
  const bool grow = s % 4 == 1;
  return DB.ReplaceData(&list, &fields, Variant(AnsiString(grow ? "o" : "e")),
                        Variant(AnsiString(grow ? "oo" : "E")), true, false, nullptr, 0) == 0;
}

class RewriteKillTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    d.Build({4, 5, 3});
    source.Build({kRecords});
    original = d.Snapshot();
    run = RewriteFolder();
  }
  void TearDown() override {
    RegisterPrintFormStore(nullptr);
    fs::remove_all(run);
  }
  std::string FreshCopy() const {
    fs::remove_all(run);
    fs::create_directories(run);
    for (const auto& [name, bytes] : original) WriteBytes(run + "/" + name, bytes);
    return run + "/chem";
  }
  static std::unique_ptr<TDBManager> Open(const std::string& Base) {
    return std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
  }

  TRewriteDatabase d{RewriteFolder()}, source{RewriteFolder()};
  std::map<std::string, std::string> original;
  std::string run;
};

TEST_F(RewriteKillTest, EveryRecordIsOldOrNewInEveryTable) {
  std::unique_ptr<TDBManager> db = Open(FreshCopy());
  const int32_t operations = CountFileOperations([&] {
    for (int32_t s = 1; s <= kSteps; ++s) ASSERT_TRUE(RunStep(*db, source.db, s)) << s;
  });
  // The uninterrupted series gives the model.
  for (int32_t r = 1; r <= kRecords; ++r) {
    ASSERT_TRUE(db->ReadEntry(r));
    const TModelRecord read = Read(*db);
    ASSERT_EQ(read, ModelAfter(kSteps)[static_cast<size_t>(r - 1)]) << r;
  }
  db.reset();
  ASSERT_GT(operations, kSteps);

  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 12)) {
    SCOPED_TRACE(DescribeRun(interruption));
    const std::string base = FreshCopy();
    std::unique_ptr<TDBManager> child;
    const TChildEnd end = RunChild(
        [&] {
          child = Open(base);
          ArmInterruption(interruption);
        },
        [&](int32_t s) { return RunStep(*child, source.db, s); }, kSteps);
    ASSERT_GE(end.Confirmed, 0);
    const TModel before = ModelAfter(end.Confirmed);
    const TModel after = ModelAfter(std::min(end.Confirmed + 1, kSteps));
    const std::unique_ptr<TDBManager> reopened = Open(base);
    ASSERT_EQ(reopened->NTotalPhysical(), kRecords);
    for (int32_t r = 1; r <= kRecords; ++r) {
      ASSERT_TRUE(reopened->ReadEntry(r)) << r;
      const TModelRecord read = Read(*reopened);
      const auto i = static_cast<size_t>(r - 1);
      EXPECT_TRUE(read == before[i] || read == after[i]) << r << ": " << read.Name << "|" << read.Note;
    }
    for (const auto& entry : fs::directory_iterator(run)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
  }
}

}  // namespace
