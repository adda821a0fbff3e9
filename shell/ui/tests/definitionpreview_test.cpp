// The preview's reading of a definition file: what a whole file shows, and that a short or damaged
// one shows no more than what was read before the damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "platform/rtl/streams.h"
#include "printing/dbprintforms.h"
#include "schema/dbcontent.h"
#include "schema/tableview.h"
#include "schema/viewform.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "shell/ui/definitionpreview.h"
#include "shell/ui/tests/fieldlessdefinition.h"

namespace {

std::string ReadBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a preview opens it. Opening for output also empties an existing file, so a shorter cut
// leaves no tail of a longer one.
void WriteBytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

std::vector<std::pair<AnsiString, int32_t>> Listed(const TDefinitionPreview& Preview) {
  std::vector<std::pair<AnsiString, int32_t>> fields;
  for (const TDefinitionPreviewField& field : Preview.Fields) fields.emplace_back(field.Name, field.FieldType);
  return fields;
}

}  // namespace

// Writes the header by hand and lets the content classes write their own empty parts, in the order
// the preview reads them. The header takes 4 + 8 + 8 + 4 + 2 = 26 bytes and the password block 63,
// so the first part starts at offset 89. The function stands outside the unnamed namespaces so
// that other sources can reach it through its header.
std::string FieldlessDefinition(double CreateDate, double EditDate) {
  TMemoryStream stream;
  const uint32_t magic = 0xDA543D25;
  const int32_t version = 11;
  const uint16_t type = 0;
  stream.Write(&magic, 4);
  stream.Write(&CreateDate, 8);
  stream.Write(&EditDate, 8);
  stream.Write(&version, 4);
  stream.Write(&type, 2);
  const std::string passwords(63, '\0');
  stream.Write(passwords.data(), 63);
  RegisterPrintForms();
  TFullFormContent().SaveToStream(stream, version);
  TFullTableContent().SaveToStream(stream, version);
  CreatePrintFormStore()->SaveToStream(stream, version);
  TFullDBContent fields;
  fields.Clear();
  fields.SaveToStream(stream, -1, version);
  // The length is passed along because the bytes contain zeros, at which a plain C string would
  // end.
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

namespace {

class DefinitionPreviewTest : public testing::Test {
 protected:
  // A database with a number and a date field; its dates and field list as the engine has them.
  void SetUp() override {
    TSingleBase code, check;
    code.FieldName = "IDCode";
    code.FieldType = ftv::Integer;
    code.ThisID = 4;
    check.FieldName = "Checked on";
    check.FieldType = ftv::Date;
    check.ThisID = 5;
    TList fields;
    fields.Add(&code);
    fields.Add(&check);
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "preview", fields);
    CreateDate = db->FCreateDate;
    EditDate = db->FEditDate;
    // Expected comes from the engine's own list and not from the two definitions above, as the
    // engine may list further fields ahead of them.
    for (int32_t i = 0; i < db->FDBContent->Count(); ++i)
      Expected.emplace_back(db->FDBContent->GetItem(i)->FieldName, db->FDBContent->GetItem(i)->FieldType);
    db.reset();
    // Read after the database object is gone, so that the bytes are those the engine leaves behind
    // on closing.
    Definition = ReadBytes(folder.Path() + "/preview.zov");
  }
  ScratchFolder folder;
  double CreateDate = 0, EditDate = 0;
  std::vector<std::pair<AnsiString, int32_t>> Expected;
  std::string Definition;
};

TEST_F(DefinitionPreviewTest, AWholeFileShowsItsDatesAndEveryFieldWithItsType) {
  const TDefinitionPreview preview = ReadDefinitionPreview(folder.Path() + "/preview.zov");
  EXPECT_TRUE(preview.IsDefinition);
  EXPECT_EQ(preview.DateCount, 2);
  EXPECT_EQ(preview.CreateDate, CreateDate);
  EXPECT_EQ(preview.EditDate, EditDate);
  // Asserted and not just expected, since the index Expected.size() - 2 below would wrap around on
  // a shorter list.
  ASSERT_GE(Expected.size(), 2u);
  EXPECT_EQ(Listed(preview), Expected);
  EXPECT_EQ(Expected[Expected.size() - 2], (std::pair<AnsiString, int32_t>{"IDCode", ftv::Integer}));
  EXPECT_EQ(Expected.back(), (std::pair<AnsiString, int32_t>{"Checked on", ftv::Date}));
}

TEST_F(DefinitionPreviewTest, ADatabaseWithoutFieldsShowsOnlyItsDates) {
  const std::string empty = folder.Path() + "/empty.zov";
  WriteBytes(empty, FieldlessDefinition(46000.25, 46001.5));
  const TDefinitionPreview preview = ReadDefinitionPreview(empty);
  EXPECT_TRUE(preview.IsDefinition);
  EXPECT_EQ(preview.DateCount, 2);
  EXPECT_EQ(preview.CreateDate, 46000.25);
  EXPECT_EQ(preview.EditDate, 46001.5);
  EXPECT_TRUE(preview.Fields.empty());
}

TEST_F(DefinitionPreviewTest, OtherFilesShowNothing) {
  const std::string other = folder.Path() + "/other.txt";
  // In turn: an empty file, a magic number one byte short, plain text, and four bytes ending in DB
  // where the little-endian magic 25 3D 54 DA ends in DA.
  for (const std::string& bytes : {std::string(), std::string("\x25\x3D\x54"), std::string("BM6 not a database"),
                                   std::string("\x25\x3D\x54\xDB plus more", 14)}) {
    WriteBytes(other, bytes);
    EXPECT_FALSE(ReadDefinitionPreview(other).IsDefinition) << bytes;
  }
  EXPECT_FALSE(ReadDefinitionPreview(folder.Path() + "/missing.zov").IsDefinition);
  EXPECT_FALSE(ReadDefinitionPreview(folder.Path()).IsDefinition);
}

// Every length the file can be cut to: the dates show once they are whole, the fields only when
// the parts before them and the fields themselves were read whole.
TEST_F(DefinitionPreviewTest, ATruncatedFileShowsOnlyWhatWasReadWhole) {
  const std::string cut = folder.Path() + "/cut.zov";
  // The file's full length stands for "no cut showed fields" and makes the check after the loop
  // fail in that case.
  size_t firstWithFields = Definition.size();
  for (size_t length = 0; length < Definition.size(); ++length) {
    WriteBytes(cut, Definition.substr(0, length));
    const TDefinitionPreview preview = ReadDefinitionPreview(cut);
    ASSERT_EQ(preview.IsDefinition, length >= 4) << length;
    // The magic ends at byte 4, the first date at 12 and the second at 20: a cut at 19 bytes shows
    // one date, a cut at 20 shows both.
    ASSERT_EQ(preview.DateCount, length < 12 ? 0 : length < 20 ? 1 : 2) << length;
    if (preview.DateCount >= 1) {
      ASSERT_EQ(preview.CreateDate, CreateDate) << length;
    }
    if (preview.DateCount == 2) {
      ASSERT_EQ(preview.EditDate, EditDate) << length;
    }
    if (!preview.Fields.empty()) {
      ASSERT_EQ(Listed(preview), Expected) << length;
      firstWithFields = std::min(firstWithFields, length);
    }
  }
  // The fields stand before the selections and descriptions at the file's end.
  EXPECT_LT(firstWithFields, Definition.size());
  // The loop above accepts a cut without fields at any length; this one shows that from the first
  // cut with fields on, no longer one loses them.
  for (size_t length = firstWithFields; length < Definition.size(); ++length) {
    WriteBytes(cut, Definition.substr(0, length));
    ASSERT_EQ(Listed(ReadDefinitionPreview(cut)), Expected) << length;
  }
}

// Damaged bytes anywhere after the magic: the reading stays inside the file and ends, whatever the
// counts and lengths it finds say.
TEST_F(DefinitionPreviewTest, ACorruptedFileIsReadWithoutHarm) {
  const std::string damaged = folder.Path() + "/damaged.zov";
  // A fixed seed makes a failure repeatable.
  std::mt19937 random(115);
  for (size_t at = 4; at < Definition.size(); ++at) {
    // FF flips the whole byte; the random pattern has its lowest bit set, so it is not zero and
    // the byte surely changes.
    for (const uint8_t pattern : {uint8_t{0xFF}, static_cast<uint8_t>(random() | 1)}) {
      std::string bytes = Definition;
      bytes[at] = static_cast<char>(static_cast<uint8_t>(bytes[at]) ^ pattern);
      WriteBytes(damaged, bytes);
      const TDefinitionPreview preview = ReadDefinitionPreview(damaged);
      ASSERT_TRUE(preview.IsDefinition) << at;
      // Damage inside a date changes its value but not the count, so the values are not compared
      // here.
      ASSERT_EQ(preview.DateCount, 2) << at;
    }
  }
  // Long runs of the largest and smallest counts.
  for (const char fill : {'\xFF', '\x7F', '\x00'}) {
    // The 26 bytes up to and including the type stay whole, and the fill replaces the rest. Four
    // fill bytes read as a signed count give -1 for FF, 2139062143 for 7F and 0 for 00.
    std::string bytes = Definition.substr(0, 26) + std::string(Definition.size(), fill);
    WriteBytes(damaged, bytes);
    EXPECT_TRUE(ReadDefinitionPreview(damaged).IsDefinition);
  }
}

TEST(PreviewTypeNameTest, BuiltInTypesHaveTheirNamesAndEveryOtherIsCustom) {
  // The last four rows test the fallback: 0 and 25 lie directly beside the named range of 1 to 24,
  // -1 and 500 further out.
  const std::vector<std::pair<int32_t, AnsiString>> names = {
      {1, "Structure"},   {2, "Brutto-formula"},      {3, "Real"},    {4, "Real+units"}, {5, "Integer"},
      {6, "ANSIString"},  {7, "List"},                {8, "Text"},    {9, "Boolean"},    {10, "ResFunction"},
      {11, "Calculated"}, {12, "Picture"},            {13, "Object"}, {14, "Date"},      {15, "Record"},
      {16, "Function"},   {17, "PackedArray"},        {18, "ChemStructure"},             {19, "DatabaseLink"},
      {20, "WWWLink"},    {21, "Reaction"},           {22, "Binary"}, {23, "FileLink"},  {24, "NMR multiplets"},
      {0, "Custom"},      {25, "Custom"},             {-1, "Custom"}, {500, "Custom"}};
  for (const auto& [type, name] : names) EXPECT_EQ(PreviewTypeName(type), name) << type;
}

}  // namespace
