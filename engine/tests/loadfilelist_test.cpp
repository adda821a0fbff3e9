// The scan of the data files at open: address lists, damaged records, key values, windows and
// cancelling, and damaged files of every kind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/enginewindows.h"
#include "engine/tests/testdatabase.h"
#include "molecule/formula.h"
#include "platform/rtl/process.h"

namespace {

namespace fs = std::filesystem;

// The record offsets of each file, found by walking the length words with Python's struct module:
// one line a file.
std::string WalkedByPython(const std::vector<std::string>& files) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // With -c, Python puts "-c" itself in sys.argv[0], so the file paths pushed after the script
  // start at argv[1]. A length word does not count its own four bytes, hence the 4 added at each
  // step, and the printed list ends with the file's size.
  options.Arguments = {"-c",
                       "import struct, sys\n"
                       "for path in sys.argv[1:]:\n"
                       "    data = open(path, 'rb').read()\n"
                       "    pos, offsets = 0, [0]\n"
                       "    while pos < len(data):\n"
                       "        pos += 4 + struct.unpack_from('<i', data, pos)[0]\n"
                       "        offsets.append(pos)\n"
                       "    print(' '.join(map(str, offsets)))\n"};
  for (const auto& f : files) options.Arguments.push_back(f);
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  EXPECT_EQ(r.ExitCode, 0) << r.Error;
  return r.Output;
}

// Both sides list the files in the same order, table by table, so the two texts can be compared as
// a whole and a difference shows the file and record at once.
TEST(LoadFileList, AddressesEqualAnIndependentWalkOfTheFiles) {
  TTestDatabase d;
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t n = 0; n < 3; ++n) d.WriteFile(t, n, 100 * n + 1, 40 + 13 * n, t == 0 && n == 1);
  std::vector<std::string> files;
  std::string ours;
  for (int32_t t = 0; t < 2; ++t) {
    ASSERT_EQ(d.db.LoadFileList(t, 1000000), 0);
    EXPECT_EQ(d.db.FNFileLoaded, 3);
    for (int32_t n = 0; n < 3; ++n) {
      files.push_back(d.Path(t, n));
      ours += d.Addresses(t, n) + "\n";
    }
  }
  EXPECT_EQ(ours, WalkedByPython(files));
  // The total is that of one table, 159 records, although both tables have been loaded by now.
  EXPECT_EQ(d.db.NTotalPhysical(), 40 + 53 + 66);
  EXPECT_EQ(d.db.FRecoverList->MaxIndex(), 0u);
}

struct ReachCase {
  const char* name;
  // maxFiles goes to LoadFileList as its limit; filesScanned is the number of file lists expected
  // out of the five files written.
  int32_t table, maxFiles, recordsPerFile;
  int32_t filesScanned;
};

class ReachTest : public testing::TestWithParam<ReachCase> {};

// The main table is scanned as far as files 0 and 1, further while at most 100 records were read;
// sub-tables and opens with a key field are scanned whole.
TEST_P(ReachTest, HowFarTheScanGoes) {
  const ReachCase& c = GetParam();
  TTestDatabase d;
  for (int32_t n = 0; n < 5; ++n) d.WriteFile(c.table, n, 1, c.recordsPerFile);
  ASSERT_EQ(d.db.LoadFileList(c.table, c.maxFiles), 0);
  EXPECT_EQ(d.db.FFileList[c.table]->Count(), c.filesScanned);
  // A scan that stopped early counts one file fewer as loaded than it has lists: 2 lists give 1,
  // and 4 give 3. A scan of all five gives 5.
  EXPECT_EQ(d.db.FNFileLoaded, c.filesScanned == 5 ? 5 : c.filesScanned - 1);
}

// With 60 records a file, files 0 and 1 make 120, over 100, and the scan stops at two. With 30 a
// file it stands at 90 after three files, reads a fourth, and stops at 120. The last two rows use
// 60 as well, so it is the limit or the table that carries them through all five.
INSTANTIATE_TEST_SUITE_P(Opens, ReachTest,
                         testing::Values(ReachCase{"MainTableFilesZeroAndOne", 0, 1, 60, 2},
                                         ReachCase{"MainTableWhileFewRecords", 0, 1, 30, 4},
                                         ReachCase{"KeyFieldOpen", 0, 1000000, 60, 5},
                                         ReachCase{"SubTable", 1, 1, 60, 5}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LoadFileList, AFileThatWillNotOpenGivesMinusTwo) {
  TTestDatabase d;
  d.WriteFile(0, 0, 1, 3);
  // A socket exists under the name of file 1 but cannot be opened as a file, whoever runs the test.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = d.Path(0, 1);
  // A longer path would be cut by snprintf, and bind would then create the socket under a name the
  // scan does not look for.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(d.db.LoadFileList(0, 1000000), -2);
  // The failure at file 1 does not undo what came before it: file 0 keeps its list and stays
  // counted.
  EXPECT_EQ(d.db.FNFileLoaded, 1);
  EXPECT_EQ(d.db.FFileList[0]->Count(), 1);
  ::close(s);
}

// A damaged third record in data file 0 of a table, file 1 sound.
std::vector<int32_t> DamageThirdRecord(TTestDatabase& d, int32_t table) {
  const std::vector<int32_t> offsets = d.WriteFile(table, 0, 1, 5);
  std::string bytes = ReadBytes(d.Path(table, 0));
  // The length is positive and yet far past the end of the file, so a test for negative lengths
  // alone would let it through. Four bytes replace four, which leaves the later records where they
  // were.
  const int32_t huge = 0x7FFFFFF0;
  bytes.replace(static_cast<size_t>(offsets[2]), 4, reinterpret_cast<const char*>(&huge), 4);
  WriteBytes(d.Path(table, 0), bytes);
  d.WriteFile(table, 1, 6, 4);
  return offsets;
}

TEST(LoadFileList, ADamagedRecordLeavesAnEmptySlotAndARepairRecord) {
  for (int32_t table : {0, 1}) {
    SCOPED_TRACE(table);
    TTestDatabase d;
    const auto offsets = DamageThirdRecord(d, table);
    ASSERT_EQ(d.db.LoadFileList(table, 1000000), 0);
    ASSERT_EQ(d.db.FRecoverList->MaxIndex(), 1u);
    int32_t repair[4];
    d.db.FRecoverList->GetItem(1, repair);
    EXPECT_EQ(repair[0], 0);
    // Record numbers in a repair record count from 1, while offsets counts from 0: the third
    // record is number 3 and starts at offsets[2].
    EXPECT_EQ(repair[1], 3);
    EXPECT_EQ(repair[2], offsets[2]);
    EXPECT_EQ(repair[3], table);
    // The damaged file keeps its place in the list without addresses, so file 1 is still found at
    // index 1.
    EXPECT_EQ(d.Addresses(table, 0), "-");
    EXPECT_NE(d.Addresses(table, 1), "-");
    EXPECT_EQ(d.db.FFileList[table]->EntryCount(1), 4);
  }
}

// Key values by record position, with file 0 damaged: the key of physical record r is that of
// file 1's record r.
struct KeyCase {
  const char* name;
  int32_t field;
};

class KeyStoreTest : public testing::TestWithParam<KeyCase> {};

// The same Fill that wrote the files builds the expected values in memory, and each record's key
// is compared with it. The field's type decides which of the two stores exists.
TEST_P(KeyStoreTest, KeysLandAtTheirRecordPositions) {
  const KeyCase& c = GetParam();
  TTestDatabase d;
  d.db.FIDFieldNumber = c.field;
  const int32_t type = d.db.FDBContent->GetItem(c.field)->FieldType;
  const bool numeric = type == ftv::Structure || type == ftv::Integer;
  // A structure's key is two 32-bit codes, 8 bytes an item; an integer key takes 4. Formula and
  // text keys go to the string list instead.
  if (numeric) d.db.FIDStore = std::make_unique<TVirtArray>(0, type == ftv::Integer ? 4 : 8);
  if (!numeric) d.db.FIDStringStore = std::make_unique<TStringList>();
  DamageThirdRecord(d, 0);
  d.WriteFile(0, 2, 20, 150, true);  // the store grows past its first 100 items
  // This replaces the file 1 that DamageThirdRecord wrote, now with structures, which the
  // structure and formula keys need. The files are also written out of order, so the keys must
  // follow the file numbers.
  d.WriteFile(0, 1, 6, 4, true);
  ASSERT_EQ(d.db.LoadFileList(0, 1000000), 0);
  ASSERT_EQ(d.db.NTotalPhysical(), 154);
  if (numeric) {
    ASSERT_EQ(d.db.FIDStore->MaxIndex(), 154u);
  } else {
    ASSERT_EQ(d.db.FIDStringStore->Count(), 154);
  }
  TFullEntryContent expected(d.db.FDBContent.get(), nullptr, 0, 0);
  for (int32_t r = 1; r <= 154; ++r) {
    SCOPED_TRACE(r);
    // File 0 gives no records, file 1 holds values 6 to 9 and file 2 values 20 to 169. Record 4 is
    // thus 4 + 5 = 9, record 5 is 5 + 15 = 20 and record 154 is 169.
    const int32_t k = r <= 4 ? r + 5 : r + 15;
    TTestDatabase::Fill(expected, k, true);
    TSingleEntry* value = expected.EntryContent(static_cast<uint32_t>(c.field));
    if (type == ftv::Structure) {
      int32_t codes[2];
      d.db.FIDStore->GetItem(static_cast<uint32_t>(r), codes);
      EXPECT_EQ(codes[0], value->FMolecule->UnC1());
      EXPECT_EQ(codes[1], value->FMolecule->UnC2());
      // Equal codes would also come out if both sides had no structure and read 0, so the other
      // molecules must have a code that is not 0.
      if (k % 5 != 0) {  // methane's codes are 0
        EXPECT_NE(codes[0] | codes[1], 0);
      }
    } else if (type == ftv::Integer) {
      int32_t v;
      d.db.FIDStore->GetItem(static_cast<uint32_t>(r), &v);
      EXPECT_EQ(v, k);
    } else if (type == ftv::BruttoFormula) {
      // The formula is spelled out here and not taken from the molecule: k = 6 has 6 % 5 + 1 = 2
      // carbons and gives C2H6, while k = 20 has one and gives CH4, without a number after the C.
      // The string list counts from 0, the array store from 1.
      EXPECT_EQ(d.db.FIDStringStore->Strings(r - 1), "C" + (k % 5 + 1 >= 2 ? std::to_string(k % 5 + 1) : "") +
                                                         "H" + std::to_string(2 * (k % 5 + 1) + 2));
    } else {
      EXPECT_EQ(d.db.FIDStringStore->Strings(r - 1), value->FS[0]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Types, KeyStoreTest,
                         testing::Values(KeyCase{"Structure", kStructureField},
                                         KeyCase{"Formula", kFormulaField}, KeyCase{"Integer", kCountField},
                                         KeyCase{"Text", kNameField}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LoadFileList, AKeyFieldOfAnotherTableStoresNothing) {
  TTestDatabase d;
  d.db.FIDFieldNumber = kNameField;
  d.db.FIDStringStore = std::make_unique<TStringList>();
  d.WriteFile(1, 0, 1, 3);
  ASSERT_EQ(d.db.LoadFileList(1, 1), 0);
  EXPECT_EQ(d.db.FIDStringStore->Count(), 0);
}

// Windows of the scan, recorded; Cancel is pressed once the window was asked CancelAfter times.
struct TWindowLog {
  std::vector<std::string> Calls;
  int32_t Polls = 0;
  // The default is far more polls than a scan here makes, so a test that does not set it runs
  // without a cancel.
  int32_t CancelAfter = 1 << 30;
};

class TLoggedProgress : public TEngineProgress {
 public:
  explicit TLoggedProgress(TWindowLog& Log) : FLog(Log) {}
  ~TLoggedProgress() override { FLog.Calls.push_back("released"); }
  // The count lives in the log behind a reference, so this const method may raise it. Once the
  // limit is reached, every later poll answers true as well.
  bool IsCancelled() const override { return ++FLog.Polls >= FLog.CancelAfter; }
  void Hide() override { FLog.Calls.push_back("hidden"); }

 private:
  TWindowLog& FLog;
};

class ScanWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // EngineWindows() is shared by the whole process, and the functions set below capture this
    // fixture. TearDown must put the old ones back before the fixture is gone.
    saved = EngineWindows();
    TEngineWindows& w = EngineWindows();
    w.HasMainWindow = [] { return true; };
    w.ShowProgress = [this](TObject* owner, const AnsiString& caption, const AnsiString&) {
      log.Calls.push_back("shown " + caption + (owner == &ownerObject ? " by the owner" : ""));
      return std::make_unique<TLoggedProgress>(log);
    };
    w.EnableMainWindow = [this](bool enabled) { log.Calls.push_back(enabled ? "enabled" : "disabled"); };
    w.SaveFocus = [this] {
      log.Calls.push_back("focus noted");
      return std::function<void()>([this] { log.Calls.push_back("focus back"); });
    };
    w.ProcessMessages = [this] { ++messageRuns; };
    d.db.FOwner = &ownerObject;
  }
  void TearDown() override { EngineWindows() = saved; }

  TEngineWindows saved;
  TWindowLog log;
  int32_t messageRuns = 0;
  TObject ownerObject;
  // Declared last and so destroyed first, while the owner it points to and the log still exist.
  TTestDatabase d;
};

TEST_F(ScanWindowsTest, CancelEndsTheScanWithMinusFive) {
  d.WriteFile(0, 0, 1, 250);
  d.WriteFile(0, 1, 1, 250);
  // The cancel has to fall inside file 0, after the message run at record 100 and before its 250
  // records end.
  log.CancelAfter = 120;
  EXPECT_EQ(d.db.LoadFileList(0, 1), -5);
  EXPECT_EQ(d.db.FFileList[0]->Count(), 0);  // the cancelled file gets no list
  EXPECT_EQ(log.Calls,
            (std::vector<std::string>{"focus noted", "shown Loading is in progress... by the owner",
                                      "disabled", "enabled", "hidden", "focus back", "released"}));
  EXPECT_EQ(messageRuns, 1 + 1);  // at record 100, and once at the end
}

TEST_F(ScanWindowsTest, ADamagedRecordEnablesTheMainWindowAndTheScanGoesOn) {
  DamageThirdRecord(d, 0);
  EXPECT_EQ(d.db.LoadFileList(0, 1), 0);
  EXPECT_EQ(d.db.FFileList[0]->Count(), 2);
  // Unlike the cancelled scan, this one hides the window twice but enables the main window once,
  // so a progress window must bear a second Hide.
  EXPECT_EQ(log.Calls,
            (std::vector<std::string>{"focus noted", "shown Loading is in progress... by the owner",
                                      "disabled", "enabled", "hidden", "hidden", "focus back", "released"}));
}

// Every truncation of a data file and bytes flipped at random: the scan ends normally, each file
// either gets its exact addresses or an empty slot with a repair record at a record boundary.
class DamagedFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    offsets = d.WriteFile(0, 0, 1, 6, true);
    sound = ReadBytes(d.Path(0, 0));
  }

  // Scans bytes as data file 0 and checks the outcome; the number of whole records kept.
  void ScanAndCheck(const std::string& bytes, int32_t wholeRecords, bool mayBeWhole) {
    // A database of its own for each call keeps the repair records and file lists of earlier scans
    // out of the check.
    TTestDatabase scan;
    WriteBytes(scan.Path(0, 0), bytes);
    ASSERT_EQ(scan.db.LoadFileList(0, 1000000), 0);
    const bool damaged = scan.db.FRecoverList->MaxIndex() == 1;
    // An empty file gets no slot at all, which differs from the empty slot of a damaged one.
    if (bytes.empty()) {
      EXPECT_EQ(scan.db.FFileList[0]->Count(), 0);
      return;
    }
    if (!damaged) {
      ASSERT_TRUE(mayBeWhole);
      ASSERT_EQ(scan.db.FFileList[0]->Count(), 1);
      EXPECT_EQ(scan.db.FFileList[0]->FileSize(0), static_cast<int32_t>(bytes.size()));
      return;
    }
    EXPECT_EQ(scan.Addresses(0, 0), "-");
    int32_t repair[4];
    scan.db.FRecoverList->GetItem(1, repair);
    // The repair record names the first bad record, counted from 1, so number 3 means two whole
    // records before it, and offsets[2] is where the bad one starts.
    const int32_t good = repair[1] - 1;
    ASSERT_GE(good, 0);
    ASSERT_LT(good, static_cast<int32_t>(offsets.size()));
    EXPECT_EQ(repair[2], offsets[static_cast<size_t>(good)]);
    // A negative wholeRecords says the caller cannot tell how many records survive.
    if (wholeRecords >= 0) {
      EXPECT_EQ(good, wholeRecords);
    }
  }

  TTestDatabase d;
  std::vector<int32_t> offsets;
  std::string sound;
};

TEST_F(DamagedFilesTest, TruncatedAtEveryLength) {
  for (size_t length = 0; length < sound.size(); ++length) {
    SCOPED_TRACE(length);
    int32_t whole = 0;
    while (whole + 1 < static_cast<int32_t>(offsets.size()) &&
           offsets[static_cast<size_t>(whole + 1)] <= static_cast<int32_t>(length))
      ++whole;
    // With offsets 0, 50 and 110, a cut at 60 keeps one whole record and must be reported as
    // damage at record 2. A cut at 50 leaves a well-formed shorter file, which may pass as whole.
    const bool atBoundary = offsets[static_cast<size_t>(whole)] == static_cast<int32_t>(length);
    ScanAndCheck(sound.substr(0, length), atBoundary ? -1 : whole, atBoundary);
  }
}

TEST_F(DamagedFilesTest, BytesFlippedAtSeededPositions) {
  std::mt19937 random(20261217);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = sound;
    const size_t flips = 1 + random() % 3;
    // Adding 1 to a remainder of 255 gives 1 to 255, so each flip changes the byte it hits. The
    // fixed seed repeats the same damage on every run.
    for (size_t k = 0; k < flips; ++k)
      bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    SCOPED_TRACE(round);
    // A flip may land in a field's value and leave the record lengths intact, so both outcomes are
    // allowed and the number of whole records is left open.
    ScanAndCheck(bytes, -1, true);
  }
}

}  // namespace
