// The Variant form of values as automation reads and writes it: defaults of the field, arrays of
// the wrong shape, and database links with their reference lists.
#include <gtest/gtest.h>

#include "core/undef.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

// A parameterised case is named by its name field.
constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

// Packs bytes into a one-dimensional byte array with bounds from low to low + size - 1. Four bytes
// give 1..4 by default, the shape SetVariantData accepts, and 0..3 with low 0, which it refuses.
Variant ByteArray(const std::string& bytes, int32_t low = 1) {
  Variant v = VarArrayCreate({low, low + static_cast<int32_t>(bytes.size()) - 1}, varByte);
  // The cast to uint8_t keeps bytes above 7F from turning negative where char is signed.
  for (size_t i = 0; i < bytes.size(); ++i)
    VarArrayPut(v, static_cast<uint8_t>(bytes[i]), {low + static_cast<int32_t>(i)});
  return v;
}

// The inverse of ByteArray. It follows the array's own bounds, so it doesn't depend on where they
// start.
std::string BytesOf(const Variant& v) {
  std::string bytes;
  for (int32_t i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i)
    bytes += static_cast<char>(VarArrayGet(v, {i}).AsInteger());
  return bytes;
}

TEST(VariantData, ACalculatedValueHasNone) {
  auto entry = MakeEntry(ftv::Calculated);
  // The entry holds a number, so the empty result comes from the field type and not from a missing
  // value.
  entry->FR[0] = 5;
  EXPECT_TRUE(entry->VariantData().IsEmpty());
}

struct ShapeCase {
  const char* name;
  Variant value;
};

class WrongShapes : public ::testing::TestWithParam<ShapeCase> {};

// Whatever comes, the value is first reset to the field's default.
TEST_P(WrongShapes, LeaveTheFieldDefault) {
  // The entry receives a pointer to this field, so the field is declared first and outlives it.
  TSingleBase field;
  field.FieldType = ftv::Integer;
  field.DefaultValue = "7";
  TSingleEntry entry(&field, ftv::Integer, 0, false, false, nullptr);
  // 12 is neither the default 7 nor the 8 that most cases carry, so an untouched entry, an
  // accepted value and a reset can be told apart.
  entry.FL[0] = 12;
  entry.SetVariantData(GetParam().value);
  EXPECT_EQ(entry.FL[0], 7);
}

// The integer 8 in its stored form, four bytes with the lowest first.
const std::string kEight = Hex("08 00 00 00");

INSTANTIATE_TEST_SUITE_P(Variants, WrongShapes,
                         ::testing::Values(ShapeCase{"Empty", Variant()},
                                           ShapeCase{"Number", Variant(int32_t{8})},
                                           ShapeCase{"Text", Variant("08000000")},
                                           ShapeCase{"LowBoundZero", ByteArray(kEight, 0)},
                                           ShapeCase{"TwoDimensions", VarArrayCreate({1, 4, 1, 1}, varByte)},
                                           ShapeCase{"ArrayOfVariants", VarArrayCreate({1, 4}, varVariant)},
                                           ShapeCase{"NoBytes", VarArrayCreate({1, 0}, varByte)},
                                           ShapeCase{"TooShort", ByteArray(Hex("08 00 00"))}),
                         CaseName);

// The counterpart of WrongShapes: the same field and bytes in the right shape give 8, not the
// default 7.
TEST(VariantData, BytesOfTheRightShapeAreRead) {
  TSingleBase field;
  field.FieldType = ftv::Integer;
  field.DefaultValue = "7";
  TSingleEntry entry(&field, ftv::Integer, 0, false, false, nullptr);
  entry.SetVariantData(ByteArray(kEight));
  EXPECT_EQ(entry.FL[0], 8);
}

TEST(VariantData, AnAutoIncrementFieldStepsOnceEvenWhenTheBytesFail) {
  TSingleBase field;
  field.FieldType = ftv::Integer;
  field.DefaultValue = "100";
  field.TypeFlag = tfAutoIncrement;
  TSingleEntry entry(&field, ftv::Integer, 0, false, false, nullptr);
  // Two bytes can't fill an integer, yet the default has already stepped from 100 to 101. A second
  // step within this call would show as 102.
  entry.SetVariantData(ByteArray(Hex("08 00")));
  EXPECT_EQ(entry.FL[0], 101);
  // The count carries over between calls, so resetting with an empty Variant gives 102.
  entry.SetVariantData(Variant());
  EXPECT_EQ(entry.FL[0], 102);
}

// Gives each test a fresh folder with one reference list, refs, holding First.zov under ID 1, and
// a one-column link field bound to it by name.
class ReferenceLinks : public ListFolder {
 protected:
  void SetUp() override {
    ListFolder::SetUp();
    Write("refs.lrf", "1 First.zov\r\n");
    directory = Directory();
    field.FieldType = ftv::DatabaseLink;
    field.ArraySize = 1;
    field.ListName[1] = "refs";
  }
  void TearDown() override {
    // The directory goes before the base class tears down the folder it was built from.
    directory.reset();
    ListFolder::TearDown();
  }
  std::unique_ptr<TListMaintain> directory;
  TSingleBase field;
};

TEST_F(ReferenceLinks, TwoRowsAreACountAndSixTextsAndNewNamesAreAppended) {
  TSingleEntry entry(&field, ftv::DatabaseLink, 1, false, false, directory.get());
  ASSERT_NE(entry.FUnitPointer[0], nullptr);
  // Rows (a, b, ID 1) and (c, d, ID 2), the second ID not in the list.
  ASSERT_GT(ReadFrom(entry, Hex("02 00 | 01 00 00 00 01 61 | 00 00 00 00 01 62 | "
                                "02 00 00 00 01 63 | 00 00 00 00 01 64")),
            0);
  // Each row yields three texts, each with its length in front: a, b and the name of its ID. ID 1
  // becomes 09 and First.zov; ID 2 is not in the list and becomes an empty text, 00.
  const Variant v = entry.VariantData();
  EXPECT_EQ(ToHex(BytesOf(v)), ToHex(Hex("02 00 | 01 61 01 62 09") + "First.zov" + Hex("01 63 01 64 00")));

  const std::string second = Hex("01 00 | 01 78 01 79 0A") + "Second.zov";
  // Both entries use the same directory, so a name appended through this one can be looked up
  // through the list of the first.
  TSingleEntry other(&field, ftv::DatabaseLink, 1, false, false, directory.get());
  other.SetVariantData(ByteArray(second));
  ASSERT_EQ(other.NRow(), 1);
  const int32_t id = entry.FUnitPointer[0]->GetNameID("Second.zov");
  EXPECT_EQ(id, 2) << "appended with the next ID";
  // A row keeps two strings; the third text only supplies the ID.
  EXPECT_EQ(other.FStrings->Strings(0), "x");
  EXPECT_EQ(other.FStrings->Strings(1), "y");
  EXPECT_EQ(ToHex(BytesOf(other.VariantData())), ToHex(second));
}

TEST(VariantData, ALinkWithoutAListCarriesItsIDAsText) {
  auto entry = MakeEntry(ftv::DatabaseLink);
  entry->SetVariantData(ByteArray(Hex("01 61 01 62 02") + "17"));
  EXPECT_EQ(entry->FL[0], 17);
  // A third text that is no number leaves the ID undefined, but the two other texts are still
  // read.
  entry->SetVariantData(ByteArray(Hex("01 61 01 62 03") + "abc"));
  EXPECT_EQ(entry->FL[0], UndefInteger);
  EXPECT_EQ(entry->FS[0], "a");
}

TEST(SetOLEObjectFromStream, ReadsTheStoredFormOfAContainer) {
  auto entry = MakeEntry(ftv::Object);
  TMemoryStream good;
  const std::string blob = Hex("00 00 00 00 00 00 00 00 02 00 00 00 AB CD");
  good.Write(blob.data(), static_cast<int64_t>(blob.size()));
  // Writing leaves the position at the end, so it is set back for the read to start at the first
  // byte.
  good.SetPosition(0);
  EXPECT_TRUE(entry->SetOLEObjectFromStream(good));
  ASSERT_TRUE(entry->FBlock);
  EXPECT_EQ(entry->FBlock->size(), 14u);
  TMemoryStream cut;
  // One byte short of 14: the count says two data bytes and only one follows.
  cut.Write(blob.data(), 13);
  cut.SetPosition(0);
  EXPECT_FALSE(entry->SetOLEObjectFromStream(cut));
}

}  // namespace
