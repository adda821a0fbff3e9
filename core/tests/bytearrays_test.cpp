// Values exchanged with clients as byte arrays: their bytes, and the arrays refused before any of
// their bytes is read.
#include "core/bytearrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/variantbytes.h"

using namespace variant_bytes_test;

namespace {

// An empty list becomes an empty variant, not an array without elements. Other lists become a
// one-based byte array, four or eight bytes a number, lowest byte first.
TEST(ByteArrays, ListsBecomeLittleEndianBytesFromOne) {
  EXPECT_TRUE(Int32ListToVariant({}).IsEmpty());
  const Variant set = Int32ListToVariant({7, 3});
  EXPECT_EQ(VarType(set), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(set, 1), 1);
  EXPECT_EQ(BytesOf(set), (std::vector<uint8_t>{7, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(BytesOf(Int32ListToVariant({-1, 0x01020304})),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  EXPECT_EQ(BytesOf(Int64ListToVariant({0x0102030405060708LL})),
            (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_TRUE(Int64ListToVariant({}).IsEmpty());
}

TEST(ByteArrays, ListsReadBackAsTheyWereWritten) {
  const std::vector<int32_t> numbers{12, 1, 0x7FFFFFFF, -5};
  EXPECT_EQ(Int32ListFromVariant(Int32ListToVariant(numbers)), numbers);
  const std::vector<int64_t> ids{0x1122334455667788LL, -2};
  EXPECT_EQ(Int64ListFromVariant(Int64ListToVariant(ids)), ids);
}

struct TMalformed {
  const char* Name;
  Variant Value;
};

// gtest finds this overload by argument type and shows the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const TMalformed& Case, std::ostream* out) { *out << Case.Name; }

class RefusedVariant : public testing::TestWithParam<TMalformed> {};

// Both readers get the same value, so an array meant to fail for another reason than its length
// needs a length that suits 4-byte and 8-byte numbers alike.
TEST_P(RefusedVariant, GivesNoList) {
  EXPECT_FALSE(Int32ListFromVariant(GetParam().Value).has_value());
  EXPECT_FALSE(Int64ListFromVariant(GetParam().Value).has_value());
}

// The bounds are pairs, 1 to 8 and 1 to 2. Sixteen bytes would suit both readers, which leaves the
// second dimension as the reason to refuse.
Variant TwoDimensions() { return VarArrayCreate({1, 8, 1, 2}, varByte); }
// Eight elements counted from one: the length and low bound would pass, so the element type
// decides.
Variant OfVariants() {
  Variant value = VarArrayCreate({1, 8}, varVariant);
  for (int32_t i = 1; i <= 8; ++i) VarArrayPut(value, Variant(int32_t{1}), {i});
  return value;
}

// The last argument names the tests after the cases; gtest needs these names unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Arrays, RefusedVariant,
    testing::Values(TMalformed{"Empty", Variant()}, TMalformed{"Null", Null()},
                    TMalformed{"AnInteger", Variant(int32_t{7})}, TMalformed{"AString", Variant("7")},
                    TMalformed{"SixBytes", ByteArray(1, {1, 0, 0, 0, 2, 0})},
                    TMalformed{"ThreeBytes", ByteArray(1, {1, 0, 0})},
                    TMalformed{"NoBytes", VarArrayCreate({1, 0}, varByte)},
                    TMalformed{"LowBoundZero", ByteArray(0, {1, 0, 0, 0, 0, 0, 0, 0})},
                    TMalformed{"TwoDimensions", TwoDimensions()}, TMalformed{"ArrayOfVariants", OfVariants()}),
    [](const testing::TestParamInfo<TMalformed>& Case) { return std::string(Case.param.Name); });

TEST(ByteArrays, BytesOfAByteArrayFromOneOnly) {
  EXPECT_EQ(BytesFromVariant(ByteArray(1, {5, 0, 200})), (std::vector<uint8_t>{5, 0, 200}));
  // Bounds 1 to 0 make an array without elements. Here it is a valid empty result, while the list
  // readers above refuse the same array.
  EXPECT_EQ(BytesFromVariant(VarArrayCreate({1, 0}, varByte)), std::vector<uint8_t>{});
  EXPECT_FALSE(BytesFromVariant(ByteArray(0, {5, 0})).has_value());
  EXPECT_FALSE(BytesFromVariant(ByteArray(2, {5, 0})).has_value());
  EXPECT_FALSE(BytesFromVariant(Variant()).has_value());
  EXPECT_FALSE(BytesFromVariant(Variant(int32_t{5})).has_value());
  EXPECT_FALSE(BytesFromVariant(TwoDimensions()).has_value());
  EXPECT_FALSE(BytesFromVariant(OfVariants()).has_value());
}

}  // namespace
