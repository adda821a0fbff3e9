// The index file: its exact bytes, the older version, and that no damaged or foreign file is taken
// for an index (nor crashes the reader).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "core/undef.h"
#include "engine/tests/indextest.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/variant.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// The half is a time of day, since TDateTime counts days. It is also exactly representable in
// binary, so the stamp's eight bytes in the expected files can be compared exactly.
constexpr TDateTime kStamp = 46000.5;  // the clock while writing

void PutInt32(Bytes& B, int32_t V) {
  // The unsigned cast keeps the shift well defined for negative values. The low byte goes first,
  // so 30 becomes 1E 00 00 00 and -4 becomes FC FF FF FF.
  for (int i = 0; i < 4; ++i) B += static_cast<char>((static_cast<uint32_t>(V) >> (8 * i)) & 0xFF);
}
void PutInt64(Bytes& B, int64_t V) {
  for (int i = 0; i < 8; ++i) B += static_cast<char>((static_cast<uint64_t>(V) >> (8 * i)) & 0xFF);
}
void PutDouble(Bytes& B, double V) {
  uint64_t u;
  // Copies the bit pattern, not the numeric value, so the double is written in the same byte order
  // as the integers.
  std::memcpy(&u, &V, 8);
  PutInt64(B, static_cast<int64_t>(u));
}
// Adds 4 + 4 + 8 + 4 = 20 bytes, so the first section starts at offset 20 and a cut at 20 leaves a
// bare header.
void PutHeader(Bytes& B, int32_t Version, double Stamp, int32_t Table) {
  B += "\x75\x1E\xA5\xDD";
  PutInt32(B, Version);
  PutDouble(B, Stamp);
  PutInt32(B, Table);
}
// The entry count precedes the record numbers, so an order of three records takes 4 + 3 * 4 = 16
// bytes.
void PutOrder(Bytes& B, std::initializer_list<int32_t> Order) {
  PutInt32(B, static_cast<int32_t>(Order.size()));
  for (int32_t r : Order) PutInt32(B, r);
}

class IndexFileTest : public ::testing::Test, public TIndexedRecords {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once apart. Tests within one process reuse
    // the name, so TearDown has to empty it: one test counts the files in it.
    Dir = fs::temp_directory_path() / ("zarn_indexfile_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    SetNowOverride([] { return kStamp; });
    // Three records: names sort C, A(empty key), B; the second has no text and no key.
    Set(KeyOf("QWERTY"), "Cc", 30, "n1", 12.5f);
    Append();
    Set("", "", UndefInteger, "");
    Append();
    Set(KeyOf("ASDF"), "Bb", -4, "n3", 3.25f);
    Append();
    // Takes the appended records into the sorted orders, which are part of the bytes the tests
    // expect.
    Index.SynchronizeAppended();
  }
  void TearDown() override {
    SetNowOverride({});
    fs::remove_all(Dir);
  }
  std::string Path(const char* Name) const { return (Dir / Name).string(); }
  // A file that cannot be opened reads as an empty string, so a missing file shows up as a
  // mismatch in the comparison.
  static Bytes Read(const std::string& P) {
    std::ifstream in(P, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& P, const Bytes& B) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a test loads it.
    std::ofstream(P, std::ios::binary | std::ios::trunc) << B;
  }
  // Loads into a fresh manager over the same fields; the number of indexes it then holds.
  bool Load(const std::string& P, int32_t NEntry = 3, TDateTime EditDate = kStamp,
            int32_t* Indexes = nullptr) {
    TIndexManager fresh;
    const bool ok = fresh.LoadIndexFile(P, NEntry, EditDate, true, &Content);
    // The count is taken after a failed load too, which lets the tests check that a rejected file
    // leaves no index behind.
    if (Indexes != nullptr) *Indexes = fresh.DescriptorCount();
    return ok;
  }
  Bytes StructureBytes(int32_t R) const {
    // Takes the 52 raw bytes from the live index, so the comparison with MainTable checks where
    // the records stand in the file, not whether their contents are right.
    return Bytes(reinterpret_cast<const char*>(&TIndexManager::StructureRecord(*Of(kIxStructure), R)), 52);
  }
  // The main table's file as the format lays it out.
  Bytes MainTable(int32_t Version = 2) const {
    Bytes b;
    PutHeader(b, Version, kStamp, 0);
    // Each section has the field number, the field type, the record count, the stored values in
    // record order and then the sorted order. Types 1, 6 and 5 are structure, text and integer
    // here.
    PutInt32(b, kIxStructure);
    PutInt32(b, 1);
    PutInt32(b, 3);
    for (int32_t r = 1; r <= 3; ++r) b += StructureBytes(r);
    PutOrder(b, {2, 3, 1});
    PutInt32(b, kIxName);
    PutInt32(b, 6);
    PutInt32(b, 3);
    if (Version >= 2) {
      // The buffer's size in bytes: three 2-byte length prefixes plus texts of 2, 0 and 2 bytes.
      PutInt64(b, 2 + 2 + 2 + 2 + 2);
      // The length 10 is needed because the buffer contains zero bytes, at the first of which a
      // plain C string would end. The literals are split because C and B are hex digits and would
      // be read into the preceding \x00.
      b += Bytes(
          "\x02\x00"
          "CC"
          "\x00\x00"
          "\x02\x00"
          "BB",
          10);
    } else {
      // Version 1 has no buffer size and gives each text a 4-byte length: 6 + 4 + 6 = 16 bytes,
      // against 8 + 10 = 18 in version 2.
      for (const char* t : {"CC", "", "BB"}) {
        PutInt32(b, static_cast<int32_t>(std::strlen(t)));
        b += t;
      }
    }
    PutOrder(b, {2, 3, 1});
    PutInt32(b, kIxCount);
    PutInt32(b, 5);
    PutInt32(b, 3);
    // The order below puts record 2 first, so the undefined integer sorts before -4.
    for (int32_t v : {30, UndefInteger, -4}) PutInt32(b, v);
    PutOrder(b, {2, 3, 1});
    return b;
  }

  fs::path Dir;
};

TEST_F(IndexFileTest, EachTableIsWrittenAsHeaderAndOneSectionPerIndex) {
  ASSERT_TRUE(Index.CreateIndexFile(Path("db.idx"), 0, true));
  const Bytes main = Read(Path("db.idx"));
  EXPECT_EQ(main.substr(0, 4), Bytes("\x75\x1E\xA5\xDD"));
  EXPECT_EQ(main, MainTable());

  // The sub-table's file names its own table although the main table's indexes come first.
  ASSERT_TRUE(Index.CreateIndexFile(Path("db_1.idx"), 1, true));
  Bytes sub;
  PutHeader(sub, 2, kStamp, 1);
  PutInt32(sub, kIxNote);
  PutInt32(sub, 6);
  PutInt32(sub, 3);
  PutInt64(sub, 10);
  sub += Bytes(
      "\x02\x00"
      "N1"
      "\x00\x00"
      "\x02\x00"
      "N3",
      10);
  // Unlike the names, the notes "N1", "" and "N3" sort as records 2, 1, 3.
  PutOrder(sub, {2, 1, 3});
  EXPECT_EQ(Read(Path("db_1.idx")), sub);
}

TEST_F(IndexFileTest, AWrittenFileLoadsBackIntoTheSameIndexes) {
  ASSERT_TRUE(Index.CreateIndexFile(Path("db.idx"), 0, true));
  ASSERT_TRUE(Index.CreateIndexFile(Path("db_1.idx"), 1, true));
  TIndexManager fresh;
  ASSERT_TRUE(fresh.LoadIndexFile(Path("db.idx"), 3, kStamp, true, &Content));
  ASSERT_TRUE(fresh.LoadIndexFile(Path("db_1.idx"), 3, kStamp, true, &Content));
  // The second load adds to the first: three indexes of the main table and one of the sub-table.
  ASSERT_EQ(fresh.DescriptorCount(), 4);
  EXPECT_EQ(fresh.fDataVersion, 2);
  fresh.FastAccessToFields();
  for (int32_t r = 1; r <= 3; ++r) {
    EXPECT_EQ(fresh.GetString(kIxName, r), Index.GetString(kIxName, r));
    EXPECT_EQ(fresh.GetString(kIxCount, r), Index.GetString(kIxCount, r));
    EXPECT_EQ(fresh.GetString(kIxNote, r), Index.GetString(kIxNote, r));
    EXPECT_EQ(fresh.getInChiKey(r, 0), Index.getInChiKey(r, 0));
  }
  EXPECT_EQ(fresh.Descriptor(4).TableIndex, 1);
  // Texts are stored in upper case, so "Bb" of record 3 is looked up as "BB".
  EXPECT_EQ(fresh.IDPresent(Variant(AnsiString("BB")), kIxName), 3);
}

TEST_F(IndexFileTest, AVersion1FileLoadsAndTheNextWriteIsVersion2) {
  Write(Path("old.idx"), MainTable(1));
  TIndexManager fresh;
  ASSERT_TRUE(fresh.LoadIndexFile(Path("old.idx"), 3, kStamp, true, &Content));
  EXPECT_EQ(fresh.fDataVersion, 1);
  // The manager still reports version 1 from its load, yet the file it writes must equal the
  // version 2 layout byte for byte.
  ASSERT_TRUE(fresh.CreateIndexFile(Path("new.idx"), 0, true));
  EXPECT_EQ(Read(Path("new.idx")), MainTable(2));
}

TEST_F(IndexFileTest, MissingAndEmptyFiles) {
  // A table without indexed fields writes no file and deletes an old one.
  TIndexManager none;
  Write(Path("t2.idx"), "old");
  EXPECT_TRUE(none.CreateIndexFile(Path("t2.idx"), 2, false));
  EXPECT_FALSE(fs::exists(Path("t2.idx")));
  // With true as the last argument, a manager that has no index for the table reports failure
  // instead of success.
  EXPECT_FALSE(none.CreateIndexFile(Path("t2.idx"), 2, true));
  // A missing file loads only when nothing is indexed.
  EXPECT_TRUE(none.LoadIndexFile(Path("t2.idx"), 3, kStamp, false, &Content));
  EXPECT_FALSE(none.LoadIndexFile(Path("t2.idx"), 3, kStamp, true, &Content));
  // The header alone loads with no index.
  Bytes header;
  PutHeader(header, 2, kStamp, 0);
  Write(Path("header.idx"), header);
  // Starting from -1 tells a stored count of 0 from a count that was never set.
  int32_t indexes = -1;
  EXPECT_TRUE(Load(Path("header.idx"), 3, kStamp, &indexes));
  EXPECT_EQ(indexes, 0);
}

TEST_F(IndexFileTest, AFailingWriteLeavesTheOldFileWholeAndNoPartOfTheNew) {
  ASSERT_TRUE(Index.CreateIndexFile(Path("db.idx"), 0, true));
  const Bytes old = Read(Path("db.idx"));
  // The fourth record makes the new contents differ from the old file, otherwise a replaced file
  // would pass as the old one.
  Append(KeyOf("NEW"), "DD", 8, "n4");
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Any, "db.idx", ENOSPC, 1000000, 1, 0});
  ASSERT_TRUE(Index.CreateIndexFile(Path("other.idx"), 0, true));
  ClearFileFaults();
  // The fault is placed a million operations ahead, so it never strikes here and the rule merely
  // counts the operations of one complete write.
  AddFileFault({TFileOperation::Any, "db.idx", ENOSPC, 1000000, 1, 0});
  ASSERT_TRUE(Index.CreateIndexFile(Path("db.idx"), 0, true));
  const int operations = FileOperationsMatched();
  ASSERT_GT(operations, 3);  // the writes, the flush and the rename
  const Bytes written = Read(Path("db.idx"));
  // Fails each counted operation in turn, so every stage of the write is interrupted once.
  for (int k = 0; k < operations; ++k) {
    SCOPED_TRACE("failing operation " + std::to_string(k));
    Write(Path("db.idx"), old);
    ClearFileFaults();
    AddFileFault({TFileOperation::Any, "db.idx", ENOSPC, k, 1, 3});
    EXPECT_FALSE(Index.CreateIndexFile(Path("db.idx"), 0, true));
    EXPECT_EQ(Read(Path("db.idx")), old);
    size_t files = 0;
    // A temporary file left by the failed write would raise the count to 3.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Dir)) ++files;
    EXPECT_EQ(files, 2u);  // db.idx and other.idx only
  }
  ClearFileFaults();
  EXPECT_TRUE(Index.CreateIndexFile(Path("db.idx"), 0, true));
  EXPECT_EQ(Read(Path("db.idx")).size(), written.size());
}

// A case either edits the good bytes or changes an argument of the load. The defaults match the
// good file, so a case carries only the fault it names.
struct Mutation {
  const char* Name;
  std::function<void(Bytes&)> Apply;
  int32_t NEntry = 3;
  TDateTime EditDate = kStamp;
};

// Offsets in the main table's file: the header, then the structure section.
constexpr size_t kFirstSection = 20, kStructureCount = 28, kStructureOrder = 32 + 3 * 52;
// The structure records start at 32 and take 156 bytes, so their order is at 188, the text section
// at 204 and the text buffer at 224. A change to the layout in MainTable must be followed here.
constexpr size_t kTextSection = kStructureOrder + 16, kTextBuffer = kTextSection + 20;

TEST_F(IndexFileTest, FilesThatDoNotFitAreRejectedWithNoIndexLeft) {
  // One second as a fraction of a day. An edit date equal to the stamp is accepted, one second
  // later makes the file stale.
  const double second = 1.0 / 86400;
  const std::vector<Mutation> cases = {
      {"as written", [](Bytes&) {}},
      {"stamp equal to the edit date", [](Bytes&) {}, 3, kStamp},
      {"record count differs from the database's", [](Bytes&) {}, 4},
      {"stamp one second before the edit date", [](Bytes&) {}, 3, kStamp + second},
      {"version 3", [](Bytes& b) { b[4] = 3; }},
      {"wrong magic", [](Bytes& b) { b[0] = 0x76; }},
      {"order length differs from the count", [](Bytes& b) { b[kStructureOrder] = 2; }},
      {"unknown field type", [](Bytes& b) { b[kFirstSection + 4] = 2; }},
      {"field type not the field's", [](Bytes& b) { b[kTextSection + 4] = 5; }},
      {"field number beyond the field list", [](Bytes& b) { b[kTextSection] = 40; }},
      {"field not indexed", [](Bytes& b) { b[kTextSection] = kIxPlain; }},
      {"table index of another table", [](Bytes& b) { b[16] = 1; }},
      {"text running past its buffer", [](Bytes& b) { b[kTextBuffer + 6] = 5; }},
      {"text buffer longer than the file", [](Bytes& b) { b[kTextSection + 15] = 0x7F; }},
      {"order entry 0", [](Bytes& b) { b[kStructureOrder + 4] = 0; }},
      {"order entry n + 1", [](Bytes& b) { b[kStructureOrder + 4] = 4; }},
      {"a section missing", [](Bytes& b) { b.resize(kTextSection); }},
      {"count beyond the file", [](Bytes& b) { b[kStructureCount + 3] = 0x10; }},
  };
  const Bytes good = MainTable();
  for (const Mutation& m : cases) {
    SCOPED_TRACE(m.Name);
    Bytes b = good;
    m.Apply(b);
    Write(Path("m.idx"), b);
    int32_t indexes = -1;
    // The two accepted cases are controls: they show that the unmodified bytes load, so the other
    // cases fail for their one change.
    const bool expected =
        std::string(m.Name) == "as written" || std::string(m.Name) == "stamp equal to the edit date";
    EXPECT_EQ(Load(Path("m.idx"), m.NEntry, m.EditDate, &indexes), expected);
    // Zero also rules out keeping sections that were read before the bad one.
    EXPECT_EQ(indexes, expected ? 3 : 0);
  }
}

TEST_F(IndexFileTest, ATruncatedOrFlippedFileIsRejectedWithoutACrash) {
  const Bytes good = MainTable();
  // Cuts at 204 and 250 end exactly between sections. They must be refused although no section is
  // broken, because indexes of the table are missing.
  for (size_t length = 0; length < good.size(); ++length) {
    Write(Path("cut.idx"), good.substr(0, length));
    int32_t indexes = -1;
    // The bare header is a file of no index; every other cut is not a whole file.
    EXPECT_EQ(Load(Path("cut.idx"), 3, kStamp, &indexes), length == 20) << "cut at " << length;
    EXPECT_EQ(indexes, 0);
  }
  // The fixed seed repeats the same damage in each run, so a failure can be reproduced.
  std::mt19937 random(82);
  for (int run = 0; run < 300; ++run) {
    Bytes b = good;
    const int flips = 1 + run % 3;
    // The mask is 1 to 255, never 0, so each flip changes its byte, though two flips on one byte
    // may cancel out.
    for (int k = 0; k < flips; ++k) b[random() % b.size()] ^= static_cast<char>(1 + random() % 255);
    Write(Path("flip.idx"), b);
    TIndexManager fresh;
    // Loading is allowed here, since a flip inside a stored value, such as a letter of a text, can
    // leave a well-formed file.
    if (fresh.LoadIndexFile(Path("flip.idx"), 3, kStamp, true, &Content)) {
      // What loads must be usable: every order names records of its store.
      fresh.FastAccessToFields();
      TInt32List found;
      fresh.idSearch("CC", found);
      for (int32_t i = 0; i < found.Count(); ++i)
        EXPECT_TRUE(found.getAsLongint(i) >= 1 && found.getAsLongint(i) <= 3);
    }
  }
}

}  // namespace
