// The record content and its file form: golden bytes of a record, its result codes, damaged
// files, the auto-increment maxima, lookups by name and the alignment of record-type arrays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <string>

#include "core/readfast.h"
#include "core/tests/allocationcount.h"
#include "core/virtarray.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Writes records to temporary files and reads them back, comparing the bytes with a golden file
// and with hand-built hex. The record tests fill a Content, a field list plus the entries built
// from it, and pass it to SaveRecord or LoadRecord, which make the file, run one writer or reader
// and delete the file again. The damage tests cut or alter the golden bytes and check the result
// codes. In the shared list positions 0 to 2 are structure, formula and weight, 3 is the text and
// 4 the integer.
constexpr int32_t TextID = 5001, IntegerID = 5002;

// The caller owns the result. Written as Field(...).get() inside a call, the object dies at the
// end of that statement, so the pointer is good only during the call.
std::unique_ptr<TSingleBase> Field(const char* name, int32_t type, int32_t id, int32_t table) {
  auto field = std::make_unique<TSingleBase>();
  field->FieldName = name;
  field->FieldType = type;
  field->ThisID = id;
  field->FTableIndex = table;
  return field;
}

// The three fixed fields, a text line in table 0 and an integer in table 1.
std::unique_ptr<TFullDBContent> FieldList() {
  auto list = std::make_unique<TFullDBContent>();
  list->Add(Field("Name", ftv::ANSIString, TextID, 0).get());
  list->Add(Field("Count", ftv::Integer, IntegerID, 1).get());
  return list;
}

// The process ID keeps test programs running side by side apart. Within one process the same stem
// gives the same path, so two files of one stem cannot be in use together.
std::string TempName(const char* stem) {
  return ::testing::TempDir() + stem + std::to_string(::getpid());
}

std::string ReadAll(const std::string& name) {
  TMemoryStream s;
  s.LoadFromFile(name);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, and the
// caller runs on with the test marked as failed.
void WriteAll(const std::string& name, const std::string& bytes) {
  const int h = FileCreate(name);
  ASSERT_GE(h, 0);
  ASSERT_EQ(FileWrite(h, bytes.data(), static_cast<int64_t>(bytes.size())),
            static_cast<int64_t>(bytes.size()));
  FileClose(h);
}

std::string Int32Bytes(int32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string GoldenPath() {
  return std::string(ZARN_TEST_DATA_DIR) + "/record_table0.bin";
}

// Members are initialised in the order of their declaration and destroyed in reverse, so the list
// must stay above the content, whose constructor takes list.get().
struct Content {
  std::unique_ptr<TFullDBContent> list = FieldList();
  TFullEntryContent content{list.get(), nullptr, 0, 0};
};

// Ethanol named "ethanol" with the integer 42 in table 1.
void Fill(TFullEntryContent& c) {
  c.EntryContent(0)->FMolecule = Ethanol();
  c.EntryContent(3)->FS[0] = "ethanol";
  c.EntryContent(4)->FL[0] = 42;
}

std::string SaveRecord(TFullEntryContent& c, int32_t table, int32_t* result = nullptr) {
  const std::string name = TempName("record");
  File f;
  AssignFile(f, name);
  Rewrite(f, 1);
  const int32_t r = c.SaveToFile(f, table);
  CloseFile(f);
  if (result) *result = r;
  const std::string bytes = ReadAll(name);
  DeleteFile(name);
  return bytes;
}

// The loader's two entrances, a Pascal file and a file handle, each without and with a TReadFast.
// The same bytes must give the same result codes through all four.
enum class Reader { File, FileFast, Handle, HandleFast };

const char* ReaderName(Reader r) {
  switch (r) {
    case Reader::File:
      return "File";
    case Reader::FileFast:
      return "FileFast";
    case Reader::Handle:
      return "Handle";
    default:
      return "HandleFast";
  }
}

// Reads the first record of bytes (table 0) through the reader.
int32_t LoadRecord(TFullEntryContent& c, const std::string& bytes, Reader reader, int failAt = 0,
                   size_t* largest = nullptr) {
  const std::string name = TempName("load");
  WriteAll(name, bytes);
  TReadFast fast;
  int32_t result;
  if (reader == Reader::File || reader == Reader::FileFast) {
    File f;
    AssignFile(f, name);
    Reset(f, 1);
    // Counting starts once the file is open and stops before it is closed, so only the loader's
    // own allocations are counted, measured or made to fail. failAt is the number of the failing
    // allocation, counted from 1; with 0 none fails.
    AllocationCount count(failAt);
    result = c.LoadFromFile(f, true, true, reader == Reader::FileFast ? &fast : nullptr, 0);
    count.Stop();
    if (largest) *largest = count.Largest();
    CloseFile(f);
  } else {
    const int h = FileOpen(name, fmOpenRead);
    AllocationCount count(failAt);
    result = c.LoadFromShareFile(h, true, true, reader == Reader::HandleFast ? &fast : nullptr, 0);
    count.Stop();
    if (largest) *largest = count.Largest();
    FileClose(h);
  }
  DeleteFile(name);
  return result;
}

// After the structure comes the formula: 03 elements, their atomic numbers 06 01 08 and the
// two-byte counts 2, 6 and 1, which is C2H6O. The weight is a four-byte float near 46.07, and the
// text has its two-byte length, 7, in front of the characters.
TEST(FullEntryContent, Table0IsTheLengthAndTheValuesLayoutsOneAfterAnother) {
  Content c;
  Fill(c.content);
  int32_t result = 0;
  const std::string record = SaveRecord(c.content, 0, &result);

  auto structure = MakeEntry(ftv::Structure);
  structure->FMolecule = Ethanol();
  const std::string values = Written(*structure) + Hex("03 06 01 08 | 02 00 06 00 01 00") +
                             Hex("B2 46 38 42") + Hex("07 00") + "ethanol";
  EXPECT_EQ(ToHex(record), ToHex(Int32Bytes(static_cast<int32_t>(values.size())) + values));
  // The length word counts the values alone, while the result counts the word's own 4 bytes too.
  EXPECT_EQ(result, static_cast<int32_t>(record.size()));
  EXPECT_EQ(ToHex(record), ToHex(ReadAll(GoldenPath())));
}

TEST(FullEntryContent, LoadingTable0RestoresItsValuesAndLeavesTable1) {
  const std::string golden = ReadAll(GoldenPath());
  for (const Reader reader : {Reader::File, Reader::FileFast, Reader::Handle, Reader::HandleFast}) {
    SCOPED_TRACE(ReaderName(reader));
    Content c;
    c.content.EntryContent(4)->FL[0] = 7;
    EXPECT_EQ(LoadRecord(c.content, golden, reader), static_cast<int32_t>(golden.size()));
    EXPECT_EQ(c.content.EntryContent(0)->FMolecule->FAtom->NAtoms(), 3u);
    EXPECT_EQ(c.content.EntryContent(1)->FFormula->ND, 3);
    EXPECT_NEAR(c.content.EntryContent(2)->FR[0], 46.07, 0.01);
    EXPECT_EQ(c.content.EntryContent(3)->FS[0], "ethanol");
    EXPECT_EQ(c.content.EntryContent(4)->FL[0], 7);
  }
}

TEST(FullEntryContent, Table1IsReadIntoTheSameContentBesideTable0) {
  Content writer;
  Fill(writer.content);
  const std::string main = SaveRecord(writer.content, 0);
  const std::string sub = SaveRecord(writer.content, 1);
  EXPECT_EQ(ToHex(sub), "04 00 00 00 2A 00 00 00");
  TMemoryStream s;
  // LoadFromStream takes the values without their length word, so the first 4 bytes are skipped
  // and its result is 4, where a file's reader would count 8.
  s.Write(sub.data() + 4, 4);
  s.SetPosition(0);
  Content reader;
  ASSERT_EQ(LoadRecord(reader.content, main, Reader::File), static_cast<int32_t>(main.size()));
  EXPECT_EQ(reader.content.LoadFromStream(s, true, true, 1), 4);
  EXPECT_EQ(reader.content.EntryContent(3)->FS[0], "ethanol");
  EXPECT_EQ(reader.content.EntryContent(4)->FL[0], 42);
}

// The 2 and the 5.0 set beforehand must not reach the file, because the saved formula and weight
// follow from the molecule. The length 0A is 10 bytes: 2 for the structure, 1 for the formula, 4
// for the weight and 3 for the text.
TEST(FullEntryContent, WithoutAMoleculeTheFormulaIsEmptyAndTheWeightZero) {
  Content c;
  c.content.EntryContent(1)->FFormula->ND = 2;
  c.content.EntryContent(2)->FR[0] = 5.0f;
  c.content.EntryContent(3)->FS[0] = "x";
  const std::string record = SaveRecord(c.content, 0);
  EXPECT_EQ(ToHex(record), ToHex(Hex("0A 00 00 00 | 00 00 | 00 | 00 00 00 00 | 01 00 78")));
}

TEST(FullEntryContent, ATableWithoutFieldsIsTheLengthZero) {
  TFullDBContent list;
  list.Clear();
  TFullEntryContent c(&list, nullptr, 0, 0);
  int32_t result = 0;
  EXPECT_EQ(ToHex(SaveRecord(c, 2, &result)), "00 00 00 00");
  EXPECT_EQ(result, 4);
  // Read into a content that never had a record buffer, and again.
  for (const Reader reader : {Reader::File, Reader::Handle}) {
    TFullEntryContent fresh(&list, nullptr, 0, 0);
    EXPECT_EQ(LoadRecord(fresh, Hex("00 00 00 00"), reader), 4) << ReaderName(reader);
  }
}

// SaveToStream writes no length word, so the result is 0, where the file form of an empty table
// has four zero bytes and returns 4.
TEST(FullEntryContent, AnEmptyFieldListHasNoValues) {
  TFullDBContent list;
  list.Clear();
  TFullEntryContent c(&list, nullptr, 0, 0);
  TMemoryStream s;
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.SaveToStream(s, 2), 0);
  EXPECT_EQ(c.GetEntryContent(0), nullptr);
}

// The golden record's length word replaced, cut or grown; each gives its code, and a length
// that the file cannot hold is refused before any buffer is sized by it.
struct CodeCase {
  const char* name;
  std::function<std::string(const std::string&)> damage;
  int32_t expected;
};

std::string WithLength(const std::string& record, int32_t n) {
  return Int32Bytes(n) + record.substr(4);
}

// With S as the golden record's size, the right length is S - 4. A length of S asks for 4 bytes
// more, which abcd supplies, so the values end early; S - 6 leaves them 2 bytes short; S - 3 asks
// for 1 byte more than the file has. Bytes missing from the file give reShortIO, and a length that
// can be read but does not fit the values gives reLengthDiffers.
const CodeCase kCodeCases[] = {
    {"EndsInsideTheRecord", [](const std::string& r) { return r.substr(0, r.size() - 1); }, reShortIO},
    {"EndsInsideTheLength", [](const std::string& r) { return r.substr(0, 3); }, reShortIO},
    {"ValuesConsumeFewerThanN",
     [](const std::string& r) { return WithLength(r, static_cast<int32_t>(r.size())) + "abcd"; },
     reLengthDiffers},
    {"ValuesNeedMoreThanN",
     [](const std::string& r) { return WithLength(r, static_cast<int32_t>(r.size() - 6)); }, reLengthDiffers},
    {"NegativeLength", [](const std::string& r) { return WithLength(r, -8); }, reShortIO},
    {"HugeLength", [](const std::string& r) { return WithLength(r, 0x7FFFFFF0); }, reShortIO},
    {"LengthPastTheEnd",
     [](const std::string& r) { return WithLength(r, static_cast<int32_t>(r.size() - 3)); }, reShortIO},
};

TEST(FullEntryContent, ResultCodes) {
  const std::string golden = ReadAll(GoldenPath());
  for (const CodeCase& test : kCodeCases) {
    for (const Reader reader : {Reader::File, Reader::FileFast, Reader::Handle, Reader::HandleFast}) {
      SCOPED_TRACE(std::string(test.name) + " " + ReaderName(reader));
      Content c;
      const std::string bytes = test.damage(golden);
      // HugeLength claims almost 2 GiB, so a buffer sized before the length is compared with the
      // file would show here even if the allocation succeeded.
      size_t largest = 0;
      EXPECT_EQ(LoadRecord(c.content, bytes, reader, 0, &largest), test.expected);
      EXPECT_LT(largest, 1000000u) << "an allocation sized by the damaged length";
    }
  }
  Content c;
  EXPECT_EQ(c.content.LoadFromShareFile(-1, true, true, nullptr, 0), reShortIO);
}

TEST(FullEntryContent, AnExceptionWhileReadingThroughAHandleIsMinus5) {
  // An allocation failing at each point of the read: growing the record buffer raises, which a
  // handle's reader reports as -5 and a file's reader passes on; inside the values' own readers a
  // failure is a value that failed (-4).
  const std::string golden = ReadAll(GoldenPath());
  std::vector<int32_t> results;
  // Each round lets a later allocation fail, until failAt lies beyond the last one and the load
  // returns the full size. The content must be new each time, since a buffer already grown would
  // not allocate again.
  for (int failAt = 1; failAt < 400; ++failAt) {
    Content c;
    const int32_t result = LoadRecord(c.content, golden, Reader::Handle, failAt);
    if (result == static_cast<int32_t>(golden.size())) break;
    ASSERT_TRUE(result == reException || result == reLengthDiffers) << failAt << " " << result;
    results.push_back(result);
  }
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results[0], reException);
  Content c;
  EXPECT_THROW(LoadRecord(c.content, golden, Reader::File, 1), std::bad_alloc);
}

TEST(FullEntryContent, ADamagedRecordFileGivesCodesAndNeverACrash) {
  const std::string golden = ReadAll(GoldenPath());
  // With two records in a row, a cut at or after the end of the first leaves that one whole and
  // may load, while a shorter prefix must give a negative code.
  const std::string twice = golden + golden;
  for (const Reader reader : {Reader::File, Reader::HandleFast}) {
    // One content serves all these loads, so what a damaged record leaves behind must not upset
    // the next one.
    Content c;
    for (size_t cut = 0; cut < twice.size(); ++cut) {
      const int32_t result = LoadRecord(c.content, twice.substr(0, cut), reader);
      ASSERT_TRUE(result < 0 || cut >= golden.size()) << cut;
    }
    std::mt19937 random(57);
    for (int round = 0; round < 300; ++round) {
      std::string bytes = golden;
      // Rounds make 1 to 4 changes in turn. The XOR value lies between 1 and 255, so each change
      // alters its byte, though two may meet in the same one.
      for (int flips = 1 + round % 4; flips > 0; --flips)
        bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
      const int32_t result = LoadRecord(c.content, bytes, reader);
      // A changed byte can still form a valid value, so the full size is accepted beside the codes
      // -1 to -5.
      ASSERT_TRUE(result == static_cast<int32_t>(golden.size()) || (result <= -1 && result >= -5)) << round;
    }
  }
}

TEST(FullEntryContent, ReadingARecordAllocatesNothingOnceTheBufferIsLargeEnough) {
  Content writer;
  writer.content.EntryContent(3)->FS[0] = "short";
  const std::string record = SaveRecord(writer.content, 0);
  const std::string name = TempName("alloc");
  // The three records are read one after another from the same handle. The first load grows the
  // buffer uncounted; the next two need no more room and must not allocate.
  WriteAll(name, record + record + record);
  Content c;
  const int h = FileOpen(name, fmOpenRead);
  ASSERT_EQ(c.content.LoadFromShareFile(h, false, false, nullptr, 0), static_cast<int32_t>(record.size()));
  AllocationCount count;
  EXPECT_EQ(c.content.LoadFromShareFile(h, false, false, nullptr, 0), static_cast<int32_t>(record.size()));
  EXPECT_EQ(c.content.LoadFromShareFile(h, false, false, nullptr, 0), static_cast<int32_t>(record.size()));
  count.Stop();
  EXPECT_EQ(count.Count(), 0);
  FileClose(h);
  DeleteFile(name);
}

// Each entry is a four-byte ID, one length byte and the text, so 5002 with "17" becomes 8A 13 00
// 00 02 31 37. Texts must not exceed 255 characters, the most the length byte can hold. The count
// is passed separately, so a test can give one that does not match the entries.
std::string MaxBlock(const std::vector<std::pair<int32_t, std::string>>& entries, int32_t count) {
  std::string block = Int32Bytes(count);
  for (const auto& [id, text] : entries) block += Int32Bytes(id) + static_cast<char>(text.size()) + text;
  return block;
}

bool LoadMax(TFullEntryContent& c, const std::string& block) {
  const std::string name = TempName("max");
  WriteAll(name, block);
  const int h = FileOpen(name, fmOpenRead);
  const bool ok = c.LoadMaxValues(h);
  FileClose(h);
  DeleteFile(name);
  return ok;
}

TEST(FullEntryContent, MaxValuesRoundTrip) {
  Content c;
  c.content.EntryContent(4)->FMaxValue = "17";
  // The block has a single length byte per text, so only the first 255 of these 300 characters are
  // saved and come back.
  c.content.EntryContent(3)->FMaxValue = std::string(300, 'z');
  TMemoryStream s;
  ASSERT_TRUE(c.content.saveMaxValues(&s));
  const std::string block(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  EXPECT_EQ(ToHex(block), ToHex(MaxBlock({{1, "00000000"},
                                          {2, "00000000"},
                                          {3, "00000000"},
                                          {TextID, std::string(255, 'z')},
                                          {IntegerID, "17"}},
                                         5)));
  const std::string name = TempName("maxsave");
  const int h = FileCreate(name);
  ASSERT_TRUE(c.content.SaveMaxValues(h));
  FileClose(h);
  EXPECT_EQ(ReadAll(name), block);
  DeleteFile(name);

  Content back;
  ASSERT_TRUE(LoadMax(back.content, block));
  EXPECT_EQ(back.content.EntryContent(4)->FMaxValue, "17");
  EXPECT_EQ(back.content.EntryContent(3)->FMaxValue, std::string(255, 'z'));
  EXPECT_FALSE(c.content.saveMaxValues(nullptr));
  EXPECT_FALSE(c.content.SaveMaxValues(-1));
}

TEST(FullEntryContent, MaxValuesOfAnotherShapeAreNotAssigned) {
  Content c;
  c.content.EntryContent(4)->FMaxValue = "9";
  c.content.EntryContent(3)->FMaxValue = "B7";
  // A count that differs assigns nothing.
  EXPECT_FALSE(LoadMax(c.content, MaxBlock({{1, "1"}, {2, "1"}, {3, "1"}, {TextID, "1"}}, 4)));
  EXPECT_EQ(c.content.EntryContent(0)->FMaxValue, "00000000");
  // An ID that is not the position's keeps its maximum; length 0 clears it.
  EXPECT_TRUE(
      LoadMax(c.content, MaxBlock({{1, "5"}, {2, ""}, {3, "6"}, {IntegerID, "X"}, {IntegerID, ""}}, 5)));
  // Position 3 holds 5001 but the block gives 5002 there, so X is dropped and B7 stays, without
  // making the result false. Position 4 matches, and its empty text replaces the 9.
  EXPECT_EQ(c.content.EntryContent(0)->FMaxValue, "5");
  EXPECT_EQ(c.content.EntryContent(1)->FMaxValue, "");
  EXPECT_EQ(c.content.EntryContent(3)->FMaxValue, "B7");
  EXPECT_EQ(c.content.EntryContent(4)->FMaxValue, "");
  // A block cut short is False.
  EXPECT_FALSE(LoadMax(c.content, MaxBlock({{1, "5"}}, 5)));
  EXPECT_FALSE(c.content.LoadMaxValues(-1));
}

TEST(FullEntryContent, FieldsAreFoundByNameBaseAndID) {
  auto list = std::make_unique<TFullDBContent>();
  list->Add(Field(" ab ", ftv::Integer, 7, 0).get());
  // A null field still takes a position, which makes the count 5 and leaves entry 4 with type 0
  // and no field.
  list->Add(nullptr);
  TFullEntryContent c(list.get(), nullptr, 0, 0);
  EXPECT_EQ(c.Count(), 5);
  EXPECT_EQ(c.EntryContent(4)->FFieldType, 0);
  EXPECT_EQ(c.EntryContent(4)->FSingleField, nullptr);
  // Case, surrounding spaces and angle brackets do not matter, but the rest must match in full:
  // "abc" finds nothing.
  EXPECT_EQ(c.ContentFromName(" <aB> "), c.EntryContent(3));
  EXPECT_EQ(c.ContentFromName("AB"), c.EntryContent(3));
  EXPECT_EQ(c.ContentFromName("abc"), nullptr);
  EXPECT_EQ(c.ContentFromBase(list->GetItem(3)), c.EntryContent(3));
  EXPECT_EQ(c.ContentFromID(7), c.EntryContent(3));
  EXPECT_EQ(c.ContentFromID(12345), nullptr);
  EXPECT_EQ(c.GetEntryContent(5), nullptr);
}

TEST(FullEntryContent, DefinitionsGiveTableProtectionAndOldForms) {
  auto list = std::make_unique<TFullDBContent>();
  auto text = Field("t", ftv::ANSIString, 8, 2);
  text->TypeFlag = tfProtected | tfRange;
  list->Add(text.get());
  list->Add(Field("i", ftv::Integer, 9, 0).get());
  // The last two arguments are the old forms for reading and writing. The text and structure
  // entries take them over, while the integer entry keeps 0.
  TFullEntryContent c(list.get(), nullptr, 2, 3);
  const TSingleEntry* t = c.EntryContent(3);
  EXPECT_TRUE(t->FIsProtected);
  EXPECT_TRUE(t->FIsRange);
  EXPECT_EQ(t->FTableIndex, 2);
  EXPECT_EQ(t->FOldVersionRead, 2);
  EXPECT_EQ(t->FOldVersionWrite, 3);
  EXPECT_EQ(c.EntryContent(0)->FOldVersionRead, 2);
  EXPECT_EQ(c.EntryContent(4)->FOldVersionRead, 0);
}

TEST(FullEntryContent, RecordMembersAreAlignedToTheLongest) {
  auto list = std::make_unique<TFullDBContent>();
  auto record = Field("rec", ftv::Record, 10, 0);
  record->ArraySize = 1;
  list->Add(record.get());
  for (int32_t id : {11, 12}) {
    auto member = Field(id == 11 ? "a" : "b", id == 11 ? ftv::Real : ftv::ANSIString, id, 0);
    member->ArraySize = 1;
    member->ParentID = 10;
    list->Add(member.get());
  }
  TFullEntryContent c(list.get(), nullptr, 0, 0);
  TSingleEntry* rec = c.EntryContent(3);
  TSingleEntry* reals = c.EntryContent(4);
  TSingleEntry* texts = c.EntryContent(5);
  rec->SetNRow(2);
  for (int k = 0; k < 5; ++k) reals->AddEmptyRow();
  for (int k = 0; k < 3; ++k) texts->AddEmptyRow();
  // The record has 2 rows, the reals 5 and the texts 3, so all three must end at 5. ParentID 10 is
  // what ties both members to the record.
  c.SynchronizeRecords();
  EXPECT_EQ(rec->NRow(), 5);
  EXPECT_EQ(reals->NRow(), 5);
  EXPECT_EQ(texts->NRow(), 5);
  EXPECT_EQ(texts->FStrings->Count(), 5);
  EXPECT_EQ(texts->FStrings->Strings(4), " ");
  // The rows added read back as empty cells.
  EXPECT_EQ(ToHex(Written(*reals)),
            "05 00 " + std::string("05 2C 93 CE ") + "05 2C 93 CE 05 2C 93 CE 05 2C 93 CE 05 2C 93 CE");
}

TEST(FullEntryContent, ContentFromABareFieldDescription) {
  TVirtArray fields(2, 10);
  const uint8_t calc[10] = {11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const uint8_t reals[10] = {3, 0, 0, 0, 2, 0, 0, 0, 1, 0};
  // Array items count from 1 and entries from 0, so item 1 becomes entry 0. No fixed fields are
  // put in front, hence a count of 2.
  fields.PutItem(1, calc);
  fields.PutItem(2, reals);
  const auto c = TFullEntryContent::CreateFromISAPI(fields, true);
  ASSERT_EQ(c->Count(), 2);
  EXPECT_TRUE(c->EntryContent(0)->FIsForExternal);
  EXPECT_EQ(c->EntryContent(1)->FArraySize, 2);
  EXPECT_TRUE(c->EntryContent(1)->FIsRange);
  EXPECT_FALSE(c->EntryContent(1)->FIsAtomAssigned);
  EXPECT_EQ(c->DBContent(), nullptr);
  EXPECT_FALSE(TFullEntryContent::CreateFromISAPI(fields, false)->EntryContent(0)->FIsForExternal);
}

}  // namespace
