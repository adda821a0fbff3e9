// Recovery at open from the intent file: a noted change is finished or cut back, a note cut short or
// failing its check changes nothing, stray unique-named files go, and a read-only database stays as
// it is.
#include "engine/recovery.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/intentfile.h"
#include "engine/recordparts.h"
#include "engine/tests/writerecords_fixture.h"

namespace {

using Files = std::map<std::string, std::string>;

class RecoveryTest : public WriteRecordsTest {
 public:
  void SetUp() override { Build({3, 2}); }

  std::string Path(const std::string& Name) const { return d.Folder() + "/" + Name; }
  void Put(const std::string& Name, const std::string& Bytes) const { WriteBytes(Path(Name), Bytes); }
  void Note(const TIntentNote& Note) const { Put("chem.intent", EncodeIntentNote(Note)); }
  // Table t's part of record k with the count Count, as a data file stores it.
  std::string Part(int32_t Table, int32_t k, int32_t Count) {
    Fill(k);
    d.db.FOneEntry->EntryContent(kCountField)->FL[0] = Count;
    TRecordParts parts;
    EXPECT_TRUE(parts.Serialise(d.db));
    TMemoryStream& part = parts.Part[static_cast<size_t>(Table)];
    return std::string(static_cast<const char*>(part.Memory()), static_cast<size_t>(part.Size()));
  }
  int32_t Address(int32_t Table, int32_t N, uint32_t Item) const {
    return d.db.FFileList[Table]->Items(N)->Data(Item);
  }
  using WriteRecordsTest::Snapshot;
};

// Record 2 of data file 0 gets the count 999 in place (the same size); half of it reached the file.
TIntentNote HalfWrittenInPlace(RecoveryTest& T, Files& Expected) {
  const std::string bytes = T.Part(0, 2, 999);
  const auto at = static_cast<size_t>(T.Address(0, 0, 2));
  std::string half = Expected["chem.000"];
  half.replace(at, bytes.size() / 2, bytes.substr(0, bytes.size() / 2));
  Expected["chem.000"].replace(at, bytes.size(), bytes);
  T.Put("chem.000", half);
  return {{{0, 0, static_cast<int64_t>(at), bytes}}, {}, {}};
}

// Record 6 was being appended to data file 1: the main part is whole, the sub-table part half there.
TIntentNote AppendUnderWay(RecoveryTest& T, const Files& Expected) {
  const std::string main = T.Part(0, 6, 6), sub = T.Part(1, 6, 6);
  T.Put("chem.001", Expected.at("chem.001") + main);
  T.Put("chem_1.001", Expected.at("chem_1.001") + sub.substr(0, sub.size() / 2));
  return {{}, {{0, 1, T.Address(0, 1, 3)}, {1, 1, T.Address(1, 1, 3)}}, {}};
}

// Data file 0 of both tables replaced by files holding one record more; Renamed: the main table's
// new file is in place already.
TIntentNote Replacement(RecoveryTest& T, Files& Expected, bool Renamed) {
  const std::string main = Expected["chem.000"] + T.Part(0, 7, 7);
  const std::string sub = Expected["chem_1.000"] + T.Part(1, 7, 7);
  T.Put(Renamed ? "chem.000" : ".chem.000.a1b2c3.tmp", main);
  T.Put(".chem_1.000.d4e5f6.tmp", sub);
  Expected["chem.000"] = main;
  Expected["chem_1.000"] = sub;
  return {{},
          {},
          {{0, 0, ".chem.000.a1b2c3.tmp", static_cast<int64_t>(main.size())},
           {1, 0, ".chem_1.000.d4e5f6.tmp", static_cast<int64_t>(sub.size())}}};
}

// A conversion: data file 0 of the main table and the definition replaced together; Cut: the new
// definition lost its end.
TIntentNote Conversion(RecoveryTest& T, Files& Expected, bool Cut) {
  const std::string main = "converted records";
  const std::string definition = "the definition of the current version";
  T.Put(".chem.000.c0c0c0.tmp", main);
  T.Put(".chem.zov.d1d1d1.tmp", Cut ? definition.substr(0, 5) : definition);
  if (!Cut) {
    Expected["chem.000"] = main;
    Expected["chem.zov"] = definition;
  }
  TIntentNote note;
  note.Replacements.push_back({0, 0, ".chem.000.c0c0c0.tmp", static_cast<int64_t>(main.size())});
  note.Definitions.push_back({".chem.zov.d1d1d1.tmp", static_cast<int64_t>(definition.size())});
  return note;
}

struct RecoveryCase {
  const char* Name;
  // Plants files and a note; Expected holds the files before, and gets those after the recovery.
  std::function<void(RecoveryTest&, Files& Expected)> Plant;
  bool ReadOnly = false;
};

class RecoveryCases : public RecoveryTest, public testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryCases, LeaveTheExpectedFiles) {
  Files expected = Snapshot();
  GetParam().Plant(*this, expected);
  d.db.FIsReadOnly = GetParam().ReadOnly;
  RecoverInterruptedChange(d.db);
  EXPECT_EQ(Snapshot(), expected);  // an intent file left holding a note would show here
}

INSTANTIATE_TEST_SUITE_P(
    Notes, RecoveryCases,
    testing::Values(RecoveryCase{"InPlaceHalfWrittenIsFinished",
                                 [](RecoveryTest& T, Files& E) { T.Note(HalfWrittenInPlace(T, E)); }},
                    RecoveryCase{"AppendIsCutBackInEveryTable",
                                 [](RecoveryTest& T, Files& E) { T.Note(AppendUnderWay(T, E)); }},
                    RecoveryCase{"CompleteReplacementIsPutInPlace",
                                 [](RecoveryTest& T, Files& E) { T.Note(Replacement(T, E, false)); }},
                    RecoveryCase{"HalfDoneReplacementIsFinished",
                                 [](RecoveryTest& T, Files& E) { T.Note(Replacement(T, E, true)); }},
                    RecoveryCase{"ReplacementWithAFileCutShortIsIgnored",
                                 [](RecoveryTest& T, Files& E) {
                                   Files planted = E;
                                   const TIntentNote note = Replacement(T, planted, false);
                                   T.Put(".chem_1.000.d4e5f6.tmp", planted["chem_1.000"].substr(0, 10));
                                   T.Note(note);  // both new files are strays now: deleted
                                 }},
                    RecoveryCase{"ConversionPutsTheDefinitionInPlaceWithTheDataFiles",
                                 [](RecoveryTest& T, Files& E) { T.Note(Conversion(T, E, false)); }},
                    RecoveryCase{"ConversionWithADefinitionCutShortIsIgnored",
                                 [](RecoveryTest& T, Files& E) { T.Note(Conversion(T, E, true)); }},
                    RecoveryCase{"CutNoteChangesNothing",
                                 [](RecoveryTest& T, Files& E) {
                                   Files unused = E;
                                   const std::string note = EncodeIntentNote(HalfWrittenInPlace(T, unused));
                                   T.Put("chem.000", E["chem.000"]);
                                   T.Put("chem.intent", note.substr(0, note.size() - 1));
                                 }},
                    RecoveryCase{"NoteFailingItsCheckChangesNothing",
                                 [](RecoveryTest& T, Files& E) {
                                   std::string note = EncodeIntentNote(AppendUnderWay(T, E));
                                   E = T.Snapshot();  // the appended bytes are not cut
                                   note[20] = static_cast<char>(note[20] ^ 0x40);
                                   T.Put("chem.intent", note);
                                 }},
                    RecoveryCase{"NoteOfAnotherFormatIsIgnored",
                                 [](RecoveryTest& T, Files&) { T.Put("chem.intent", "not a note at all"); }},
                    RecoveryCase{"StrayFilesOfTheDatabaseAreDeleted",
                                 [](RecoveryTest& T, Files& E) {
                                   for (const char* stray : {".chem.000.a1b2c3.tmp", ".chem.zov.0f0f0f.tmp",
                                                             ".chem_3.001.ffffff.tmp"})
                                     T.Put(stray, "left by a killed write");
                                   for (const char* other :
                                        {".chem2.000.a1b2c3.tmp", ".chem.000.tmp", "chem.000.a1b2c3.tmp",
                                         ".chem.x.000.a1b2c3.tmp"}) {
                                     T.Put(other, "not ours");
                                     E[other] = "not ours";
                                   }
                                 }},
                    RecoveryCase{"ReadOnlyDatabaseIsLeftAsItIs",
                                 [](RecoveryTest& T, Files& E) {
                                   T.Note(AppendUnderWay(T, E));
                                   T.Put(".chem.000.a1b2c3.tmp", "stray");
                                   E = T.Snapshot();
                                 },
                                 true}),
    [](const testing::TestParamInfo<RecoveryCase>& param) { return std::string(param.param.Name); });

}  // namespace
