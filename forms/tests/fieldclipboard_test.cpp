/*
 * Checks the byte layouts in which field contents go to the clipboard and come back: array blocks,
 * selected reals, custom data and table text, and also the renumbering of atom lists. The encoders
 * are compared with literal bytes, so a change of layout shows even if encoder and decoder change
 * together. The decoders are then given blocks that are cut, damaged or meant for another field,
 * which they have to refuse or survive.
 */
#include "forms/fieldclipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "records/singleentry.h"

namespace {

using namespace std::string_literals;

std::unique_ptr<TListar> MakeList(const std::vector<uint16_t>& values) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(values.size()));
  // List places count from 1, so the vector's element 0 goes to place 1.
  for (size_t i = 0; i < values.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), values[i]);
  return list;
}

std::vector<uint16_t> Values(const TListar& list) {
  std::vector<uint16_t> out;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) out.push_back(list.GetData(i));
  return out;
}

// A two-column real array with the rows of text.
std::unique_ptr<TSingleEntry> RealArray(const char* text, bool range = false) {
  // The 3 is the field type that ArrayFormatName calls REAL_ARRAY, and the 2 is the column count.
  auto value = std::make_unique<TSingleEntry>(nullptr, 3, 2, range, false, nullptr);
  if (text != nullptr) {
    EXPECT_TRUE(value->ContentFromText(text));
  }
  return value;
}

TEST(FieldClipboard, ArrayFormatFollowsTheFieldType) {
  struct Case {
    int32_t type;
    const char* name;
  } cases[] = {{3, "REAL_ARRAY"}, {4, "ENUMERATED_ARRAY"}, {5, "INTEGER_ARRAY"}, {6, "ANSIString_ARRAY"},
               {7, "LIST_ARRAY"}, {9, "BOOLEAN_ARRAY"},    {14, "DATE_ARRAY"},   {1, nullptr},
               {2, nullptr}};
  for (const Case& c : cases) {
    const char* name = ArrayFormatName(c.type);
    if (c.name == nullptr)
      EXPECT_EQ(name, nullptr) << c.type;
    else
      EXPECT_STREQ(name, c.name) << c.type;
  }
}

TEST(FieldClipboard, ArrayBlockIsHeaderThenStream) {
  // The two bytes of the column count differ, so a swapped byte order would show: 0x0102 is stored
  // as 02 01. The s suffix keeps the zero bytes that would end a plain literal.
  TArrayBlock block{0x0102, true, false, "\x05\x00\xAB"s};
  const std::string bytes = EncodeArrayBlock(block);
  EXPECT_EQ(bytes, "\x02\x01\x01\x00\x05\x00\xAB"s);
  const auto back = DecodeArrayBlock(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ColumnCount, 0x0102);
  EXPECT_TRUE(back->IsRange);
  EXPECT_FALSE(back->IsAtomAssigned);
  EXPECT_EQ(back->Stream, "\x05\x00\xAB"s);
}

TEST(FieldClipboard, ArrayBlocksThatDoNotFitAreRefused) {
  // Each refusal below changes one argument against the accepted call, so each of the three
  // conditions is tested by itself.
  const TArrayBlock twoColumns{2, false, true, "x"};
  EXPECT_TRUE(ArrayBlockFits(twoColumns, 2, false, true));
  EXPECT_FALSE(ArrayBlockFits(twoColumns, 3, false, true)) << "column count";
  EXPECT_FALSE(ArrayBlockFits(twoColumns, 2, true, true)) << "range flag";
  EXPECT_FALSE(ArrayBlockFits(twoColumns, 2, false, false)) << "atom flag";

  struct Case {
    const char* name;
    std::string bytes;
  } bad[] = {{"empty", ""},
             {"short header", "\x02\x00\x00"s},
             {"range flag 2", "\x02\x00\x02\x00"s},
             {"atom flag 255", "\x02\x00\x00\xFF"s}};
  // The header takes four bytes, two for the column count and one for each flag; a flag byte other
  // than 0 or 1 is refused.
  for (const Case& c : bad) EXPECT_FALSE(DecodeArrayBlock(c.bytes)) << c.name;
  EXPECT_TRUE(DecodeArrayBlock("\x02\x00\x00\x00"s)) << "header alone";
}

TEST(FieldClipboard, SelectedRealsAreSinglesBackToBack) {
  const std::string bytes = EncodeSelectedReals({1.0f, -2.5f, 100.0f});
  ASSERT_EQ(bytes.size(), 12u);
  // 1.0 is 0x3F800000 as a single, stored low byte first.
  EXPECT_EQ(bytes.substr(0, 4), "\x00\x00\x80\x3F"s);
  EXPECT_EQ(DecodeSelectedReals(bytes), (std::vector<float>{1.0f, -2.5f, 100.0f}));
  // Of the 14 bytes, 12 make three numbers and the last two are dropped.
  EXPECT_EQ(DecodeSelectedReals(bytes + "\x01\x02"s).size(), 3u) << "a partial number is ignored";
}

TEST(FieldClipboard, CustomDataIsIdentifierLengthAndData) {
  TCustomDataBlock block;
  for (uint8_t i = 0; i < 16; ++i) block.TypeID[i] = static_cast<uint8_t>(0xA0 + i);
  block.Data = "abc";
  const std::string bytes = EncodeCustomData(block);
  EXPECT_EQ(bytes,
            "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
            "\x03\x00\x00\x00"
            "abc"s);
  const auto back = DecodeCustomData(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->TypeID, block.TypeID);
  EXPECT_EQ(back->Data, "abc");

  // The header is 20 bytes, 16 of identifier and 4 of length, and the whole block is 23. So 19
  // bytes cut the header and 22 cut the data, while the last case announces 0x7FFFFFFF bytes and
  // brings three.
  struct Case {
    const char* name;
    std::string bytes;
  } bad[] = {{"short header", bytes.substr(0, 19)},
             {"truncated data", bytes.substr(0, 22)},
             {"negative length", bytes.substr(0, 16) + "\xFF\xFF\xFF\xFF"s},
             {"huge length", bytes.substr(0, 16) + "\xFF\xFF\xFF\x7F"s + "abc"}};
  for (const Case& c : bad) EXPECT_FALSE(DecodeCustomData(c.bytes)) << c.name;
}

TEST(FieldClipboard, CorrectAtomListFollowsTheMap) {
  struct Case {
    const char* name;
    std::vector<uint16_t> atoms, map, expected;
    bool dropped;
  } cases[] = {{"deleted and zero entries", {1, 2, 3, 0}, {2, 0, 1}, {2, 1}, true},
               {"all kept", {3, 1}, {1, 2, 3}, {3, 1}, false},
               {"beyond the map", {4, 4, 1}, {5, 6, 7}, {5}, true}};
  for (const Case& c : cases) {
    auto atoms = MakeList(c.atoms);
    // Atom a becomes entry a of the map, counted from 1, and is dropped if that entry is 0, if a
    // is 0 or if a lies beyond the map. With the map {2, 0, 1}, atoms 1, 2, 3, 0 become 2, none,
    // 1, none. The result tells whether an atom was dropped.
    EXPECT_EQ(CorrectAtomList(*atoms, *MakeList(c.map)), c.dropped) << c.name;
    // The list is corrected in place and closes up, so the atoms that stay keep their order.
    EXPECT_EQ(Values(*atoms), c.expected) << c.name;
  }
}

TEST(FieldClipboard, TableTextHasTabsAndCrLf) {
  // The last row ends with a line break as well.
  EXPECT_EQ(TableText({{"A", "B"}, {"1", "2"}}), "A\tB\r\n1\t2\r\n");
  EXPECT_EQ(TableText({{"x"}}), "x\r\n");
}

TEST(FieldClipboard, BlocksOfAnotherKindOrDamagedAreRefused) {
  auto value = RealArray("1\t2\r\n3\t4\r\n");
  const std::string block = ArrayBlockOf(*value, 2);
  struct Case {
    const char* name;
    std::string bytes;
    uint16_t columns;
    bool range;
  } cases[] = {{"two columns into three", block, 3, false},
               {"another range flag", block, 2, true},
               {"header only", block.substr(0, 4), 2, false},
               {"truncated stream", block.substr(0, block.size() - 3), 2, false},
               {"trailing bytes", block + "\x01\x02"s, 2, false}};
  for (const Case& c : cases) {
    // The target is given the range flag of the case, so in the second case the block differs from
    // it in that flag alone.
    auto target = RealArray(nullptr, c.range);
    EXPECT_FALSE(ReadArrayBlock(c.bytes, c.columns, *target)) << c.name;
  }
  // Every shortening and every flipped byte is refused or read, never a crash.
  for (size_t n = 0; n < block.size(); ++n) {
    auto target = RealArray(nullptr);
    // The result is left unchecked, since a flipped byte inside a number can still give a readable
    // block.
    ReadArrayBlock(block.substr(0, n), 2, *target);
    std::string corrupt = block;
    corrupt[n] = static_cast<char>(corrupt[n] ^ 0xFF);
    // A fresh target keeps whatever the shortened block left behind out of this read.
    auto other = RealArray(nullptr);
    ReadArrayBlock(corrupt, 2, *other);
  }
}

}  // namespace
