// Sort keys of one field: the key of each kind of value, FillSortData and FillStringsInteger over a
// database (from the index or the data files), the fill thread and its continuation, and the
// delete-list thread.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "analysis/nonreallocateselect.h"
#include "core/undef.h"
#include "engine/deletelistthread.h"
#include "engine/enginewindows.h"
#include "engine/fillthread.h"
#include "engine/sortkeys.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/threads.h"
#include "schema/fielddef.h"

namespace {

std::string Bytes(const TSortData& Key) {
  return std::string(reinterpret_cast<const char*>(Key.data()), 12);
}
// Copies at most twelve characters and leaves the rest zero: "ABC" fills three bytes and nine stay
// 0. It neither trims nor changes case, so the caller passes the text as the key should hold it.
TSortData KeyOfText(const std::string& Text) {
  TSortData key{0, 0, 0};
  std::memcpy(key.data(), Text.data(), std::min<size_t>(Text.size(), 12));
  return key;
}
constexpr int32_t U = UndefInteger;

struct KeyCase {
  const char* name;
  int32_t type;
  bool range;
  std::function<void(TSingleEntry&)> fill;
  TSortKeyKind kind;
  bool isCase;
  TSortData expected;
};

class SortKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(SortKeyTest, KeysAsTheFieldTypeLaysThemOut) {
  const KeyCase& c = GetParam();
  TTestDatabase d;
  TSingleEntry v(nullptr, c.type, 0, c.range, false, nullptr);
  v.EntryZero(false, "");
  c.fill(v);
  EXPECT_EQ(Bytes(SortKeyOf(&v, *d.db.FOneEntry, c.kind, c.isCase, 0)), Bytes(c.expected));
}

// The expected key of C6H6O: four bytes of atomic numbers (6, 1, 8, 0), then four 16-bit counts
// (6, 6, 1, 0) in the machine's byte order, which together fill the twelve bytes.
TSortData Formula() {
  TSortData key{0, 0, 0};
  auto* b = reinterpret_cast<uint8_t*>(key.data());
  b[0] = 6, b[1] = 1, b[2] = 8;  // C, H, O, then 0
  const uint16_t counts[4] = {6, 6, 1, 0};
  std::memcpy(b + 4, counts, 8);
  return key;
}

INSTANTIATE_TEST_SUITE_P(
    Values, SortKeyTest,
    testing::Values(
        KeyCase{"BlanksAndAbc", ftv::ANSIString, false, [](TSingleEntry& v) { v.FS[0] = "  abc"; },
                TSortKeyKind::Record, false, KeyOfText("ABC")},
        KeyCase{"TwentyCharactersKeepTwelve", ftv::ANSIString, false,
                [](TSingleEntry& v) { v.FS[0] = "abcdefghijklmnopqrst"; }, TSortKeyKind::Record, true,
                KeyOfText("abcdefghijkl")},
        KeyCase{"OnlyLettersAreRaised", ftv::ANSIString, false, [](TSingleEntry& v) { v.FS[0] = "a-\xe4z"; },
                TSortKeyKind::Record, false, KeyOfText("A-\xe4Z")},
        KeyCase{"FillThreadAbc", ftv::ANSIString, false, [](TSingleEntry& v) { v.FS[0] = "abc"; },
                TSortKeyKind::FillThread, false, KeyOfText("ABC")},
        KeyCase{"IntegerRange", ftv::Integer, true,
                [](TSingleEntry& v) {
                  // A range is keyed by its middle: (10 + 20) / 2 = 15. The two integers that a
                  // number does not need stay undefined, not 0.
                  v.FL = {10, 20};
                },
                TSortKeyKind::Record, false, TSortData{15, U, U}},
        KeyCase{"IntegerRangeWithoutStart", ftv::Integer, true,
                [](TSingleEntry& v) {
                  // With no start the end alone is the key, 20; averaging would take the undefined
                  // marker for a number.
                  v.FL = {U, 20};
                },
                TSortKeyKind::Record, false, TSortData{20, U, U}},
        KeyCase{"EmptyInteger", ftv::Integer, false,
                [](TSingleEntry& v) {
                  v.FL = {U, U};
                },
                TSortKeyKind::Record, false, TSortData{U, U, U}},
        KeyCase{"RealRangeWithoutStart", ftv::Real, true,
                [](TSingleEntry& v) {
                  // A real goes into the first integer as its bit pattern, so the expected value
                  // is the bits of 5.0f, not the integer 5.
                  v.FR = {UndefReal, 5.0f};
                },
                TSortKeyKind::FillThread, false, TSortData{std::bit_cast<int32_t>(5.0f), U, U}},
        KeyCase{"RealRange", ftv::Real, true,
                [](TSingleEntry& v) {
                  v.FR = {1.0f, 2.0f};
                },
                TSortKeyKind::Record, false, TSortData{std::bit_cast<int32_t>(1.5f), U, U}},
        KeyCase{"FormulaC6H6O", ftv::BruttoFormula, false,
                [](TSingleEntry& v) {
                  v.FFormula = std::make_unique<TFormula>();
                  *v.FFormula = {};
                  v.FFormula->ND = 3;
                  v.FFormula->EList[0] = 6, v.FFormula->EList[1] = 1, v.FFormula->EList[2] = 8;
                  v.FFormula->ENumber[0] = 6, v.FFormula->ENumber[1] = 6, v.FFormula->ENumber[2] = 1;
                },
                TSortKeyKind::Record, false, Formula()},
        KeyCase{"BooleanTrue", ftv::Boolean, false, [](TSingleEntry& v) { v.FB = true; },
                TSortKeyKind::Record, false, TSortData{1, U, U}}),
    [](const testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// Taking a key changes its source: the entry's text loses its blanks at both ends but keeps its
// case. Code that wants the text with its blanks has to copy it first.
TEST(SortKeyTest, ARecordKeyTrimsTheTextInTheRecordBuffer) {
  TTestDatabase d;
  TSingleEntry v(nullptr, ftv::ANSIString, 0, false, false, nullptr);
  v.FS[0] = "  abc ";
  SortKeyOf(&v, *d.db.FOneEntry, TSortKeyKind::Record, false, 0);
  EXPECT_EQ(v.FS[0], "abc");
}

// A "Data copy" window whose Cancel is pressed at once.
class TCancelledWindow : public TEngineDataMoveWindow {
 public:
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

// Two managers are in play: d.db writes the definition and the data files, and db, opened over
// those files, is the one under test. Each has its own field definitions, so a flag changed in one
// after the opening stays unchanged in the other.
class FillSortDataTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    // The flags must be set before SaveDBFile, since the reopened database takes its definition
    // from the saved file. The note field is left without an index, which makes it the field for
    // fills that have to read records.
    for (int32_t f : {kStructureField, kNameField, kCountField})
      d.db.FDBContent->GetItem(f)->TypeFlag |= tfIndex;
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t t = 0; t < 2; ++t) d.WriteFile(t, 0, 1, 10, true);
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    // Mixed-case names show where the keys came from.
    for (int32_t r = 1; r <= 10; ++r) {
      ASSERT_TRUE(db->ReadEntry(r));
      db->FOneEntry->EntryContent(kNameField)->FS[0] = "Rec" + std::string(static_cast<size_t>(r), 'x');
      ASSERT_TRUE(db->EditEntry(r));
    }
    // The old manager has to be gone before the next opens the same files; assigning alone would
    // build the new one first.
    db.reset();
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  void TearDown() override {
    // Both registrations are global to the process; left in place, the cancelling window would
    // stop fills in later tests that ask for a window.
    EngineWindows().CreateDataMove = nullptr;
    RegisterPrintFormStore(nullptr);
  }
  // Records 9 and 10 share a key, because "Rec" and nine x already fill its twelve bytes; their
  // notes, "NOTE 9" and "NOTE 10", tell them apart.
  std::string Name(int32_t r) const { return "Rec" + std::string(static_cast<size_t>(r), 'x'); }
  // Runs a fill thread over every record's structures to its end, or stopped at once.
  void FillThread(TSortArray& keys, bool Stop) {
    // The thread's end callback holds this local by reference, so the function must not return
    // before it is set. The loop below sees to that while it runs the calls queued for this
    // thread.
    bool ended = false;
    auto* thread = new TFillThread(
        db.get(), [&](TObject*) { ended = true; }, false, kStructureField, &keys, nullptr);
    // Terminate comes straight after the constructor, so the thread may have stored none, some or
    // all of the ten keys. The caller takes the number from FStoppedFill.Stored.
    if (Stop) thread->Terminate();
    while (!ended) CheckSynchronize(20);
  }

  TTestDatabase d;
  std::unique_ptr<TDBManager> db;
};

TEST_F(FillSortDataTest, IndexedTextsComeFromTheIndexUnlessTheCaseCounts) {
  TSortArray keys(0);
  const int64_t reads = db->FRecordReads;
  ASSERT_TRUE(db->FillSortData(nullptr, &keys, kNameField, 0, false, false, 0));
  // The read counter shows the source: unchanged means the index served the keys, ten more means
  // the records were read. The index gives names in upper case, so it cannot answer when case
  // counts.
  EXPECT_EQ(db->FRecordReads, reads);
  EXPECT_EQ(keys.MaxIndex(), 10u);
  EXPECT_EQ(Bytes(keys.Data(3)), Bytes(KeyOfText("RECXXX")));
  ASSERT_TRUE(db->FillSortData(nullptr, &keys, kNameField, 0, true, false, 0));
  EXPECT_EQ(db->FRecordReads, reads + 10);
  EXPECT_EQ(Bytes(keys.Data(3)), Bytes(KeyOfText("Recxxx")));
}

TEST_F(FillSortDataTest, AnIndexedStructureWithSaltPartTypeOneIsReadFromTheDataFiles) {
  TSortArray keys(0);
  const int64_t reads = db->FRecordReads;
  ASSERT_TRUE(db->FillSortData(nullptr, &keys, kStructureField, 0, false, false, 0));
  EXPECT_EQ(db->FRecordReads, reads);
  const TSortData fromIndex = keys.Data(4);
  ASSERT_TRUE(db->FillSortData(nullptr, &keys, kStructureField, 0, false, false, 1));
  EXPECT_EQ(db->FRecordReads, reads + 10);
  // No fragment keys: the InChIKey's first 12 characters, as the index gives them.
  EXPECT_EQ(Bytes(keys.Data(4)), Bytes(fromIndex));
  // Without this check, two undefined keys would also pass as equal.
  EXPECT_NE(keys.Data(4)[0], UndefInteger);
}

TEST_F(FillSortDataTest, StartIndexWritesOnlyTheItemsFromThere) {
  TInt32List list;
  for (int32_t r = 10; r >= 1; --r) list.Add(r);
  TSortArray keys(10);
  for (uint32_t i = 1; i <= 10; ++i) keys.PutData(i, {7, 7, 7});
  // Start index 5 counts the items already present, so writing begins at item 6. The list runs
  // down from 10, so item i is record 11 - i and item 6 must hold "NOTE 5".
  ASSERT_TRUE(db->FillSortData(&list, &keys, kNoteField, 5, false, false, 0));
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(keys.Data(i), (TSortData{7, 7, 7})) << i;
  for (uint32_t i = 6; i <= 10; ++i)
    EXPECT_EQ(Bytes(keys.Data(i)), Bytes(KeyOfText("NOTE " + std::to_string(11 - i)))) << i;
}

// Read ahead or record by record, every list gives each record's own key and one read a record; the
// edits of SetUp moved some records, so the records do not lie in the order of their numbers.
TEST_F(FillSortDataTest, EveryListReadFromTheDataFilesGivesEachRecordsOwnKey) {
  const std::vector<std::pair<const char*, std::vector<int32_t>>> lists = {
      {"every record", {}}, {"ascending with gaps", {1, 2, 4, 5, 9, 10}}, {"out of order", {3, 1, 2, 10, 7}}};
  for (const auto& [name, records] : lists) {
    TInt32List list;
    for (const int32_t r : records) list.Add(r);
    const TInt32List* entries = records.empty() ? nullptr : &list;
    const int32_t count = records.empty() ? 10 : list.Count();
    TSortArray keys(0);
    TStringList names;
    const int64_t reads = db->FRecordReads;
    // Case counts here, so the indexed name is read from the data files too; the note has no
    // index. Hence the two fills cost two reads a record: 12 for the six records with gaps.
    ASSERT_TRUE(db->FillSortData(entries, &keys, kNameField, 0, true, false, 0)) << name;
    ASSERT_TRUE(db->FillStringsInteger(entries, &names, kNoteField, true, false)) << name;
    EXPECT_EQ(db->FRecordReads - reads, 2 * count) << name;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t r = records.empty() ? i + 1 : records[static_cast<size_t>(i)];
      EXPECT_EQ(Bytes(keys.Data(static_cast<uint32_t>(i + 1))), Bytes(KeyOfText(Name(r))))
          << name << ", " << r;
      EXPECT_EQ(names.Strings(i), "NOTE " + std::to_string(r)) << name << ", " << r;
    }
  }
}

// A run of several batches is read by several threads: every list still gives each record's own
// value in its place, one read a record, and leaves the run's last record in the record buffer. The
// batches cross the data files' bounds.
TEST(FillManyRecordsTest, ThreadedRunsGiveWhatEachRecordHolds) {
  TTestDatabase d;
  UseNamedForms(d.db);
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  const auto db = d.WriteAndOpen(2, 9000);
  const int32_t Total = db->NTotalPhysical();
  ASSERT_GT(Total, 16384);
  // What a plain read of each record gives.
  std::vector<std::string> note{""}, name{""};
  // Both vectors begin with an empty entry, so record r is found at index r. Notes are raised
  // because the fill returns them in upper case; names stay as stored, since their keys are asked
  // for with case counted.
  for (int32_t r = 1; r <= Total; ++r) {
    ASSERT_TRUE(db->ReadEntry(r));
    note.push_back(AnsiUpperCase(db->FOneEntry->EntryContent(kNoteField)->FS[0]));
    name.push_back(db->FOneEntry->EntryContent(kNameField)->FS[0]);
  }
  TInt32List reversed, sparse;
  for (int32_t r = Total; r >= 1; --r) reversed.Add(r);
  for (int32_t r = 1; r <= Total; r += 2) sparse.Add(r);
  for (const TInt32List* list : std::vector<const TInt32List*>{nullptr, &reversed, &sparse}) {
    const int32_t count = list != nullptr ? list->Count() : Total;
    // Gives the record behind item i, counted from 0: i + 1 without a list. In the reversed list
    // item 0 is record Total and the last item is record 1.
    const auto record = [&](int32_t i) { return list != nullptr ? list->AsLongint(i) : i + 1; };
    TStringList notes;
    TSortArray keys(0);
    const int64_t reads = db->FRecordReads;
    ASSERT_TRUE(db->FillStringsInteger(list, &notes, kNoteField, true, false));
    ASSERT_TRUE(db->FillSortData(list, &keys, kNameField, 0, true, false, 0));
    EXPECT_EQ(db->FRecordReads - reads, 2 * count);
    ASSERT_EQ(notes.Count(), count);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t r = record(i);
      ASSERT_EQ(notes.Strings(i), note[static_cast<size_t>(r)]) << i;
      ASSERT_EQ(Bytes(keys.Data(static_cast<uint32_t>(i + 1))),
                Bytes(KeyOfText(name[static_cast<size_t>(r)])))
          << i;
    }
    EXPECT_EQ(db->FOneEntry->EntryContent(kNameField)->FS[0], name[static_cast<size_t>(record(count - 1))]);
  }
}

TEST_F(FillSortDataTest, CancelGivesFalse) {
  EngineWindows().CreateDataMove = [](TObject*, int32_t, const AnsiString&, const AnsiString&) {
    return std::unique_ptr<TEngineDataMoveWindow>(new TCancelledWindow);
  };
  TSortArray keys(0);
  EXPECT_FALSE(db->FillSortData(nullptr, &keys, kNoteField, 0, false, true, 0));
}

// However far the thread got, the continued array holds one kind of key throughout.
TEST_F(FillSortDataTest, AStoppedFillThreadContinuedGivesTheUninterruptedKeys) {
  TSortArray whole(0), keys(0);
  FillThread(whole, false);
  ASSERT_EQ(whole.MaxIndex(), 10u);
  FillThread(keys, true);
  // Read once FillThread has returned, when the thread has ended. It serves as the start index:
  // with 4 keys stored, writing goes on at item 5.
  const int32_t done = db->FStoppedFill.Stored;
  // On their own these arguments give InChIKey characters from the index, as a test above shows.
  // After a stopped fill thread they have to go on with that thread's kind of key, or the array
  // would mix two kinds that do not sort together.
  ASSERT_TRUE(db->FillSortData(nullptr, &keys, kStructureField, done, false, false, 0));
  for (uint32_t i = 1; i <= 10; ++i) EXPECT_EQ(keys.Data(i), whole.Data(i)) << i;
  // The structure codes and weight, not the InChIKey.
  ASSERT_TRUE(db->ReadEntry(1));
  EXPECT_EQ(whole.Data(1)[0], db->FOneEntry->EntryContent(kStructureField)->FMolecule->UnC1());
}

TEST_F(FillSortDataTest, FillStringsIntegerFillsEachKindOfTarget) {
  // Indexed: the counts and the upper-cased names from the index; the notes (not indexed) read.
  TInt32List counts;
  ASSERT_TRUE(db->FillStringsInteger(nullptr, &counts, kCountField, true, false));
  ASSERT_EQ(counts.Count(), 10);
  EXPECT_EQ(counts.AsLongint(6), 7);
  TStringList names, notes;
  ASSERT_TRUE(db->FillStringsInteger(nullptr, &names, kNameField, true, false));
  ASSERT_EQ(names.Count(), 10);
  EXPECT_EQ(names.Strings(2), "RECXXX");
  ASSERT_TRUE(db->FillStringsInteger(nullptr, &notes, kNoteField, true, false));
  EXPECT_EQ(notes.Strings(2), "NOTE 3");
  TVirtArray codes(0, 12);
  d.db.FDBContent->GetItem(kStructureField)->TypeFlag = 0;
  // Only the index bit goes; the cast brings the complement, an int, back to the flag's width.
  // With the flag off, the fill takes the structure codes from the records.
  db->FDBContent->GetItem(kStructureField)->TypeFlag &= static_cast<uint8_t>(~tfIndex);
  ASSERT_TRUE(db->FillStringsInteger(nullptr, &codes, kStructureField, false, false));
  ASSERT_EQ(codes.MaxIndex(), 10u);
  ASSERT_TRUE(db->ReadEntry(4));
  int32_t item[3];
  codes.GetItem(4, item);
  EXPECT_EQ(item[0], db->FOneEntry->EntryContent(kStructureField)->FMolecule->UnC1());
  EXPECT_EQ(item[1], db->FOneEntry->EntryContent(kStructureField)->FMolecule->UnC2());
}

// The wait before unloading passes only when the test moves its clock past two seconds.
TEST(DeleteListThreadTest, UnloadsItsLibrariesOnceTheWaitHasPassedAndFreesItself) {
  std::mutex lock;
  std::condition_variable moved;
  int64_t clockMs = 0;
  bool waiting = false;
  // The wait passed in blocks until the clock reaches 2000. It uses this test's locals by
  // reference, so the test must not return before the thread has ended.
  auto* thread = new TDeleteListThread([&] {
    std::unique_lock held(lock);
    waiting = true;
    moved.notify_all();
    moved.wait(held, [&] { return clockMs >= 2000; });
  });
  HMODULE library = LoadLibrary(ZARN_TEST_LIBRARY);
  ASSERT_NE(library, nullptr);
  thread->FReference = std::make_unique<TList>();
  thread->FReference->Add(library);
  bool ended = false;
  thread->OnTerminate = [&](TObject*) { ended = true; };
  thread->Start();
  {
    std::unique_lock held(lock);
    // Seeing waiting set while holding the lock means the thread has given up the lock inside its
    // wait, so 1999 is set with the thread already waiting.
    moved.wait(held, [&] { return waiting; });
    clockMs = 1999;
  }
  moved.notify_all();
  // RTLD_NOLOAD loads nothing: it gives a handle if the library is loaded, else null. That handle
  // counts as a reference and is closed again; otherwise the library would outlast the thread's
  // unloading and the last check would fail.
  void* still = dlopen(ZARN_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still, nullptr);  // not unloaded before its time
  if (still) dlclose(still);
  {
    std::lock_guard held(lock);
    // Changed under the lock, so the step cannot fall between the thread's check of the clock and
    // its going to sleep, where the notification would be missed.
    clockMs = 2000;
  }
  moved.notify_all();
  while (!ended) CheckSynchronize(20);
  EXPECT_EQ(dlopen(ZARN_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
