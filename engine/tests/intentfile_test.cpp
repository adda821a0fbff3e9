// The stored form of the intent file, and intent files cut short or with flipped bytes: ignored or
// applied as they say, never a crash.
#include "engine/intentfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>

#include "engine/recordparts.h"
#include "engine/recovery.h"
#include "engine/tests/writerecords_fixture.h"

namespace {

std::string Hex(const std::string& Bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : Bytes) {
    text += digits[(static_cast<uint8_t>(c) >> 4) & 0xF];
    text += digits[static_cast<uint8_t>(c) & 0xF];
  }
  return text;
}

// The bytes with their last four replaced by the CRC-32 of the rest.
std::string Reseal(std::string Bytes) {
  if (Bytes.size() < 4) return Bytes;
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i + 4 < Bytes.size(); ++i) {
    crc ^= static_cast<uint8_t>(Bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (size_t i = 0; i < 4; ++i) Bytes[Bytes.size() - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return Bytes;
}

TEST(IntentNoteTest, StoredFormIsExact) {
  const TIntentNote note{{{1, 2, 300, "abc"}}, {{0, 1, 4096}}, {{0, 0, ".chem.000.a1b2c3.tmp", 777}}};
  // Made independently with Python's struct and zlib.crc32.
  EXPECT_EQ(
      Hex(EncodeIntentNote(note)),
      "5a494e315d0000000300000001010000020000002c010000000000000300000061626302000000010000000010000000000000"
      "0300000000000000090300000000000014002e6368656d2e3030302e6131623263332e746d70d64a1668");
  TIntentNote read;
  ASSERT_EQ(DecodeIntentNote(EncodeIntentNote(note), read), TNoteReading::Complete);
  ASSERT_EQ(read.Writes.size(), 1u);
  EXPECT_EQ(read.Writes[0].Table, 1);
  EXPECT_EQ(read.Writes[0].FileNumber, 2);
  EXPECT_EQ(read.Writes[0].Offset, 300);
  EXPECT_EQ(read.Writes[0].Bytes, "abc");
  ASSERT_EQ(read.Appends.size(), 1u);
  EXPECT_EQ(read.Appends[0].FileNumber, 1);
  EXPECT_EQ(read.Appends[0].End, 4096);
  ASSERT_EQ(read.Replacements.size(), 1u);
  EXPECT_EQ(read.Replacements[0].NewFile, ".chem.000.a1b2c3.tmp");
  EXPECT_EQ(read.Replacements[0].Size, 777);
}

// A conversion puts the definition in place with the data files: the definition item after them.
TEST(IntentNoteTest, ADefinitionReplacementIsStoredAfterTheDataFiles) {
  TIntentNote note;
  note.Replacements.push_back({0, 3, ".chem.003.x1.tmp", 55});
  note.Definitions.push_back({".chem.zov.y2.tmp", 900});
  // Made independently with Python's struct and zlib.crc32.
  EXPECT_EQ(Hex(EncodeIntentNote(note)),
            "5a494e3154000000020000000300000003000000370000000000000010002e6368656d2e3030332e78312e746d700400"
            "000000000000840300000000000010002e6368656d2e7a6f762e79322e746d7022226281");
  TIntentNote read;
  ASSERT_EQ(DecodeIntentNote(EncodeIntentNote(note), read), TNoteReading::Complete);
  ASSERT_EQ(read.Definitions.size(), 1u);
  EXPECT_EQ(read.Definitions[0].NewFile, ".chem.zov.y2.tmp");
  EXPECT_EQ(read.Definitions[0].Size, 900);
  EXPECT_EQ(read.Replacements[0].FileNumber, 3);

  // Two definitions, or one naming a table or a data file, are no note of ours.
  TIntentNote two = note;
  two.Definitions.push_back({".chem.zov.z3.tmp", 1});
  std::string table = EncodeIntentNote(note);
  table[12 + 8 + 8 + 2 + 16 + 1] = 1;  // the definition item's table byte
  const std::string bad[] = {EncodeIntentNote(two), Reseal(table)};
  for (const std::string& bytes : bad) EXPECT_EQ(DecodeIntentNote(bytes, read), TNoteReading::Damaged);
}

// A table rewritten into fewer files removes the surplus ones: the removal after the replacements.
TEST(IntentNoteTest, ARemovalIsStoredAfterTheReplacements) {
  TIntentNote note;
  note.Replacements.push_back({0, 0, ".chem.000.x1.tmp", 55});
  note.Removals.push_back({0, 2});
  // Made independently with Python's struct and zlib.crc32.
  EXPECT_EQ(Hex(EncodeIntentNote(note)),
            "5a494e3142000000020000000300000000000000370000000000000010002e6368656d2e3030302e78312e746d700500"
            "000002000000000000000000000063b00675");
  TIntentNote read;
  ASSERT_EQ(DecodeIntentNote(EncodeIntentNote(note), read), TNoteReading::Complete);
  ASSERT_EQ(read.Removals.size(), 1u);
  EXPECT_EQ(read.Removals[0].Table, 0);
  EXPECT_EQ(read.Removals[0].FileNumber, 2);
  // A removal carrying a value is no note of ours.
  std::string value = EncodeIntentNote(note);
  value[12 + 8 + 8 + 2 + 16 + 8] = 1;  // the removal item's value
  EXPECT_EQ(DecodeIntentNote(Reseal(value), read), TNoteReading::Damaged);
}

// Counts and numbers that no note of ours holds, with a valid checksum: damaged.
TEST(IntentNoteTest, ImpossibleNumbersMakeANoteDamaged) {
  const std::vector<TIntentNote> notes = {
      {{{4, 0, 0, "x"}}, {}, {}},                 // table 4
      {{}, {{0, 3501, 0}}, {}},                   // data file beyond the last number
      {{{0, 0, int64_t{1} << 31, "x"}}, {}, {}},  // an offset no data file reaches
      {{}, {}, {{0, 0, "", 5}}},                  // a replacement without a file
      {},                                         // no item
  };
  for (size_t i = 0; i < notes.size(); ++i) {
    TIntentNote read;
    EXPECT_EQ(DecodeIntentNote(EncodeIntentNote(notes[i]), read), TNoteReading::Damaged) << i;
    EXPECT_TRUE(read.Empty()) << i;
  }
}

class DamagedIntentTest : public WriteRecordsTest {
 protected:
  void SetUp() override {
    Build({3, 2});
    before = Snapshot();
    // Record 6 was being appended to data file 1 of both tables, and its parts reached the files.
    std::string tails[2];
    for (int32_t t = 0; t < 2; ++t) {
      Fill(6);
      TRecordParts parts;
      ASSERT_TRUE(parts.Serialise(d.db));
      TMemoryStream& part = parts.Part[static_cast<size_t>(t)];
      tails[t] = std::string(static_cast<const char*>(part.Memory()), static_cast<size_t>(part.Size()));
    }
    note = EncodeIntentNote({{}, {{0, 1, Size("chem.001")}, {1, 1, Size("chem_1.001")}}, {}});
    WriteBytes(Name("chem.001"), before["chem.001"] + tails[0]);
    WriteBytes(Name("chem_1.001"), before["chem_1.001"] + tails[1]);
    planted = Snapshot();
  }
  std::string Name(const std::string& File) const { return d.Folder() + "/" + File; }
  int64_t Size(const std::string& File) const { return static_cast<int64_t>(before.at(File).size()); }
  // Recovers from an intent file holding Bytes; the files afterwards, the intent file left out when
  // empty.
  std::map<std::string, std::string> RecoverFrom(const std::string& Bytes) {
    for (const auto& [file, bytes] : planted) WriteBytes(Name(file), bytes);
    WriteBytes(Name("chem.intent"), Bytes);
    RecoverInterruptedChange(d.db);
    return Snapshot();
  }

  std::map<std::string, std::string> before, planted;
  std::string note;
};

TEST_F(DamagedIntentTest, ANoteCutAtAnyLengthIsIgnored) {
  ASSERT_EQ(RecoverFrom(note), before);  // whole, the note cuts the append back
  for (size_t length = 0; length < note.size(); ++length)
    ASSERT_EQ(RecoverFrom(note.substr(0, length)), planted) << length;
}

TEST_F(DamagedIntentTest, FlippedBytesAreIgnoredOrAppliedNeverACrash) {
  std::mt19937 random(79);
  for (int run = 0; run < 100; ++run) {
    std::string bytes = note;
    const int flips = 1 + static_cast<int>(random() % 3);
    for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    // As the bytes stand, the checksum fails: nothing is applied.
    ASSERT_EQ(RecoverFrom(bytes), planted) << run;
    // With the checksum made to fit, the reader meets the damage itself: the note is ignored, or
    // applied as it says, which here can only cut files back.
    const auto after = RecoverFrom(Reseal(bytes));
    std::set<std::string> names;
    for (const auto& [file, content] : after) {
      names.insert(file);
      const std::string& was = planted.at(file);
      EXPECT_EQ(content, was.substr(0, content.size())) << run << " " << file;
    }
    EXPECT_EQ(names.size(), planted.size()) << run;
  }
}

// Appends in a row replace their note by one of the same length in place: a replacement cut short
// leaves the old note or bytes failing their check, never a note of other ends.
TEST(IntentFileTest, AReplacementOfTheSameLengthIsWrittenInPlace) {
  const std::string name = ::testing::TempDir() + "zarn_intent_" + std::to_string(::getpid());
  const TIntentNote before{{}, {{0, 1, 4096}, {1, 1, 512}}, {}};
  const TIntentNote after{{}, {{0, 1, 4200}, {1, 1, 530}}, {}};
  const TIntentNote longer{{}, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}}, {}};
  for (int64_t through = 0; through < static_cast<int64_t>(EncodeIntentNote(after).size()); ++through) {
    TIntentFile file(name);
    ASSERT_TRUE(file.Write(before));
    {
      TScopedFileFaults faults;
      AddFileFault({TFileOperation::Write, "zarn_intent_*", ENOSPC, 0, 1, through});
      EXPECT_FALSE(file.Replace(after));
    }
    TIntentNote read;
    const TNoteReading reading = DecodeIntentNote(ReadBytes(name), read);
    if (reading == TNoteReading::Complete)
      EXPECT_EQ(EncodeIntentNote(read), EncodeIntentNote(before)) << through;
    else
      EXPECT_EQ(reading, TNoteReading::Incomplete) << through;
    // Written whole, in place or, at another length, after a cut.
    ASSERT_TRUE(file.Replace(after));
    EXPECT_EQ(ReadBytes(name), EncodeIntentNote(after));
    ASSERT_TRUE(file.Replace(longer));
    EXPECT_EQ(ReadBytes(name), EncodeIntentNote(longer));
    ASSERT_TRUE(file.Replace(before));
    EXPECT_EQ(ReadBytes(name), EncodeIntentNote(before));
    ASSERT_TRUE(file.Clear());
    EXPECT_EQ(ReadBytes(name), "");
  }
  std::filesystem::remove(name);
}

}  // namespace
