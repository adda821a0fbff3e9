/*
 * Checks the Variant type and its arrays through their public functions. The first half covers the
 * type code a value gets, the conversions between kinds and the messages of those that fail. The
 * second half creates arrays from pairs of low and high bounds, reaches elements by index or
 * through a locked pointer, and resizes or overwrites them. Copying gives an array bytes of its
 * own but shares an object, and moving hands the content over.
 */
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/rtl/variantbytes.h"

namespace {

// The C++ type of the argument picks the type code, hence the explicit casts. Both std::int64_t
// and long long have to give varInt64, although on 64-bit Linux they are distinct types and need
// separate overloads. An array's code is the element code with the varArray bit added.
TEST(Variant, KindsKeepTheirTypeCodes) {
  struct Case {
    Variant Value;
    TVarType Type;
  };
  const Case cases[] = {
      {Variant(), varEmpty},
      {Null(), varNull},
      {Variant(std::int8_t{-3}), varShortInt},
      {Variant(std::uint8_t{200}), varByte},
      {Variant(std::int16_t{-300}), varSmallint},
      {Variant(std::uint16_t{60000}), varWord},
      {Variant(7), varInteger},
      {Variant(4000000000u), varLongWord},
      {Variant(std::int64_t{1} << 40), varInt64},
      {Variant(5LL), varInt64},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant::FromCurrency(15000), varCurrency},
      {Variant::FromDate(36526), varDate},
      {Variant("text"), varString},
      {Variant(WideString(u"text")), varOleStr},
      {Variant(true), varBoolean},
      {VarArrayCreate({1, 3}, varByte), varArray | varByte},
  };
  for (const Case& c : cases) EXPECT_EQ(VarType(c.Value), c.Type) << VarTypeAsText(c.Type);
  EXPECT_EQ(VarTypeAsText(varArray | varByte), "Array Byte");
}

TEST(Variant, ConversionsFollowTheAutomationRules) {
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves go to the even neighbour
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
  EXPECT_EQ(Variant(" 12").AsInteger(), 12);
  // The text is read as a real and then rounded to the even neighbour; an integer parser would
  // refuse it.
  EXPECT_EQ(Variant("12.5").AsInteger(), 12);
  // True is -1 as a number, all bits set, not the 1 that C++ gives.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  // An empty variant turns into the zero value of the wanted type, whereas a Null one raises.
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_FALSE(Variant().AsBoolean());
  EXPECT_EQ(Variant(42).AsString(), "42");
  EXPECT_EQ(Variant(0.1).AsString(), "0.1");
  // Widened to double, 0.1f is 0.100000001490116 at fifteen digits, so a single needs a shorter
  // text of its own.
  EXPECT_EQ(Variant(0.1f).AsString(), "0.1");
  EXPECT_EQ(Variant(false).AsString(), "False");
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant("0").AsBoolean());
  // Compared with zero as a real; rounding to an integer first would make 0.5 false.
  EXPECT_TRUE(Variant(0.5).AsBoolean());
  EXPECT_DOUBLE_EQ(Variant("1.25").AsDouble(), 1.25);
  // Currency is a 64-bit integer in units of a ten-thousandth, so 12345 stands for 1.2345.
  EXPECT_DOUBLE_EQ(Variant::FromCurrency(12345).AsDouble(), 1.2345);
  EXPECT_EQ(Variant::FromCurrency(12345).AsString(), "1.2345");
  EXPECT_EQ(Variant::FromCurrency(-10500).AsString(), "-1.05");
  // The magnitude of the smallest value does not fit into a signed 64-bit integer, so simply
  // dropping the sign would overflow.
  EXPECT_EQ(Variant::FromCurrency(INT64_MIN).AsString(), "-922337203685477.5808");
  EXPECT_EQ(Variant::FromCurrency(30000).AsString(), "3");
  // 1.23456 times 10000 is 12345.6, which rounds to 12346 units.
  EXPECT_EQ(Variant(1.23456).AsCurrency(), 12346);
  EXPECT_EQ(Variant(std::uint8_t{255}).AsInteger(), 255);
  // The whole part counts days, 36526 being 1 January 2000, and the fraction is the time of day: a
  // half is noon.
  EXPECT_EQ(Variant::FromDate(36526.5).AsString(), "1/1/2000 12:00:00 PM");
  // The month comes first: this is 2 January, one day after 36526.
  EXPECT_DOUBLE_EQ(Variant("1/2/2000").AsDateTime(), 36527);
  // Narrow texts are Windows-1252, where the euro sign is the single byte 80; Latin-1 has no place
  // for it.
  EXPECT_EQ(Variant(WideString(u"Caf\u00E9 \u20AC")).AsString(), "Caf\xE9 \x80");
  EXPECT_EQ(Variant("Caf\xE9").AsWideString(), u"Caf\u00E9");
  // VarToStr accepts Null and gives an empty text, where AsString raises.
  EXPECT_EQ(VarToStr(Null()), "");
  EXPECT_EQ(VarToStr(Variant(-7)), "-7");
  EXPECT_EQ(VarType(VarAsType(Variant("200"), varByte)), varByte);
  EXPECT_EQ(VarAsType(Variant("200"), varByte).AsInteger(), 200);
  EXPECT_EQ(VarAsType(Variant(1), varString).AsString(), "1");
}

TEST(Variant, ImpossibleConversionsRaiseWithTheTypesNamed) {
  // Two kinds of failure are told apart. A value that has no meaning in the wanted type names both
  // types, as does an array; a number that is merely too large or too small, such as 300 for a
  // byte, reports an overflow.
  struct Case {
    std::function<void()> Call;
    const char* Message;
  };
  const Case cases[] = {
      {[] { Null().AsInteger(); }, "Could not convert variant of type (Null) into type (Integer)"},
      {[] { Null().AsString(); }, "Could not convert variant of type (Null) into type (String)"},
      {[] { Variant("abc").AsInteger(); }, "Could not convert variant of type (String) into type (Integer)"},
      {[] { Variant("abc").AsDouble(); }, "Could not convert variant of type (String) into type (Double)"},
      {[] { Variant("maybe").AsBoolean(); },
       "Could not convert variant of type (String) into type (Boolean)"},
      {[] { Variant("never").AsDateTime(); }, "Could not convert variant of type (String) into type (Date)"},
      {[] { Variant(7).AsInterface(); }, "Could not convert variant of type (Integer) into type (Unknown)"},
      {[] {
         VarArrayCreate({1, 2}, varByte).AsString();
       },
       "Could not convert variant of type (Array Byte) into type (String)"},
      {[] { Variant(std::int64_t{1} << 40).AsInteger(); }, "Variant overflow"},
      {[] { Variant(1e300).AsInt64(); }, "Variant overflow"},
      {[] { VarAsType(Variant(300), varByte); }, "Variant overflow"},
      {[] { VarAsType(Variant(-1), varWord); }, "Variant overflow"},
      {[] { VarArrayLowBound(Variant(1), 1); }, "Variant is not an array"},
  };
  for (const Case& c : cases) {
    try {
      c.Call();
      // Reached when the call returns normally, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.Message;
    } catch (const EVariantError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(Variant, ObjectReferencesAreShared) {
  struct TObjectRef : IUnknown {
    int Value = 5;
  };
  auto object = std::make_shared<TObjectRef>();
  const Variant unknown(object);
  // The same object is stored under another type code; the code records how it was handed over,
  // not what it is.
  const Variant dispatch = Variant::FromDispatch(object);
  EXPECT_EQ(VarType(unknown), varUnknown);
  EXPECT_EQ(VarType(dispatch), varDispatch);
  EXPECT_EQ(dispatch.AsInterface().get(), object.get());
  // Empty gives a null reference, while the integer 7 in the table above raises.
  EXPECT_EQ(Variant().AsInterface(), nullptr);
  // The copy refers to the same object, unlike a copied array.
  const Variant copy = dispatch;
  EXPECT_EQ(copy.AsInterface().get(), object.get());
}

TEST(VariantArray, AByteArrayKeepsItsLowBoundAndItsBytes) {
  Variant a = VarArrayCreate({1, 13}, varByte);
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 13);
  // The pointer leads to the element at the low bound, so offset 0 is index 1 and index 13 holds
  // offset 12, that is 120.
  auto* bytes = static_cast<std::uint8_t*>(VarArrayLock(a));
  for (int i = 0; i < 13; ++i) bytes[i] = static_cast<std::uint8_t>(i * 10);
  VarArrayUnlock(a);
  EXPECT_EQ(VarArrayGet(a, {1}).AsInteger(), 0);
  EXPECT_EQ(VarArrayGet(a, {13}).AsInteger(), 120);
  EXPECT_EQ(VarType(VarArrayGet(a, {2})), varByte);

  Variant copy = a;  // a copy has its own bytes
  VarArrayPut(copy, Variant(255), {1});
  EXPECT_EQ(VarArrayGet(a, {1}).AsInteger(), 0);
  EXPECT_EQ(VarArrayGet(copy, {1}).AsInteger(), 255);

  // The nearest indexes outside 1 to 13, and a negative one.
  for (int index : {0, 14, -1}) EXPECT_THROW(VarArrayGet(a, {index}), EVariantError) << index;
  EXPECT_THROW(VarArrayGet(a, {1, 1}), EVariantError);
  EXPECT_THROW(VarArrayPut(a, Variant(256), {1}), EVariantError);
  EXPECT_THROW(VarArrayHighBound(a, 2), EVariantError);

  const Variant zeroBased = VarArrayCreate({0, 4}, varByte);
  EXPECT_EQ(VarArrayLowBound(zeroBased, 1), 0);
  EXPECT_EQ(VarArrayHighBound(zeroBased, 1), 4);
  // A high bound one below the low bound makes an empty array. One step further, as in 1 to -1, is
  // refused.
  const Variant empty = VarArrayCreate({1, 0}, varByte);
  EXPECT_EQ(VarArrayHighBound(empty, 1), 0);
  EXPECT_THROW(VarArrayCreate({1, -1}, varByte), EVariantError);
  EXPECT_THROW(VarArrayCreate({1, 3}, varDouble), EVariantError);

  // Bytes taken over keep their place in memory and become an array from 1.
  std::vector<std::uint8_t> taken = {4, 5, 6};
  // Remembered before the move, to show below that the variant took over the very same memory
  // instead of copying it.
  const std::uint8_t* place = taken.data();
  Variant adopted = VarArrayOfBytes(std::move(taken));
  EXPECT_EQ(VarType(adopted), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(adopted, 1), 1);
  EXPECT_EQ(VarArrayHighBound(adopted, 1), 3);
  EXPECT_EQ(VarArrayLock(adopted), place);
  VarArrayUnlock(adopted);
  EXPECT_EQ(VarArrayGet(adopted, {3}).AsInteger(), 6);
  EXPECT_EQ(VarArrayHighBound(VarArrayOfBytes({}), 1), 0);
}

TEST(VariantArray, TwoDimensionsAndResizing) {
  // The bounds come in pairs, one per dimension: 1 to 2 and 5 to 7, six elements in all.
  Variant grid = VarArrayCreate({1, 2, 5, 7}, varVariant);
  EXPECT_EQ(VarArrayDimCount(grid), 2);
  EXPECT_EQ(VarArrayLowBound(grid, 2), 5);
  EXPECT_EQ(VarArrayHighBound(grid, 2), 7);
  VarArrayPut(grid, Variant("corner"), {2, 7});
  VarArrayPut(grid, Variant(1.5), {1, 5});
  EXPECT_EQ(VarArrayGet(grid, {2, 7}).AsString(), "corner");
  EXPECT_TRUE(VarIsEmpty(VarArrayGet(grid, {1, 6})));
  auto* items = static_cast<Variant*>(VarArrayLock(grid));
  EXPECT_EQ(items[0].AsDouble(), 1.5);  // the first dimension runs fastest
  // The offset is (2 - 1) + (7 - 5) * 2 = 5, the last of the six.
  EXPECT_EQ(items[5].AsString(), "corner");
  // Resizing could move the elements and leave the pointer in items dangling, so a locked array
  // refuses it.
  EXPECT_THROW(VarArrayRedim(grid, 9), EVariantError);  // locked
  VarArrayUnlock(grid);
  // Locks are counted, and one unlock too many raises.
  EXPECT_THROW(VarArrayUnlock(grid), EVariantError);
  // Sets the high bound of the last dimension. As that one runs slowest, the existing elements
  // keep their offsets.
  VarArrayRedim(grid, 9);
  EXPECT_EQ(VarArrayHighBound(grid, 2), 9);
  EXPECT_EQ(VarArrayGet(grid, {2, 7}).AsString(), "corner");

  Variant bytes = VarArrayCreate({1, 3}, varByte);
  VarArrayPut(bytes, Variant(9), {3});
  VarArrayRedim(bytes, 2);
  EXPECT_EQ(VarArrayHighBound(bytes, 1), 2);
  VarArrayRedim(bytes, 4);
  // The 9 was dropped when the array shrank to two elements; growing again brings a zero, not the
  // old byte.
  EXPECT_EQ(VarArrayGet(bytes, {3}).AsInteger(), 0);
}

// Bytes written to an array's start: a shorter array grows to them, keeping its low bound; a
// longer one keeps its later bytes; a locked one that would have to grow, another kind of array
// and a non-array raise.
TEST(VariantArray, WrittenBytesGrowAShorterArrayAndKeepALongerOnesTail) {
  const std::uint8_t record[] = {7, 8, 9};
  Variant shorter = VarArrayCreate({0, 0}, varByte);
  // Three bytes from low bound 0 need a high bound of 2.
  VarArrayWriteBytes(shorter, record, 3);
  EXPECT_EQ(VarArrayLowBound(shorter, 1), 0);
  EXPECT_EQ(VarArrayHighBound(shorter, 1), 2);
  EXPECT_EQ(VarArrayGet(shorter, {2}).AsInteger(), 9);

  Variant longer = VarArrayCreate({1, 5}, varByte);
  VarArrayPut(longer, Variant(42), {5});
  VarArrayLock(longer);  // a write that needs no growth is allowed while locked
  VarArrayWriteBytes(longer, record, 3);
  VarArrayUnlock(longer);
  EXPECT_EQ(VarArrayHighBound(longer, 1), 5);
  EXPECT_EQ(VarArrayGet(longer, {1}).AsInteger(), 7);
  // Still zero, so the write ended after the three bytes it was given.
  EXPECT_EQ(VarArrayGet(longer, {4}).AsInteger(), 0);
  EXPECT_EQ(VarArrayGet(longer, {5}).AsInteger(), 42);

  Variant locked = VarArrayCreate({1, 1}, varByte);
  VarArrayLock(locked);
  EXPECT_THROW(VarArrayWriteBytes(locked, record, 3), EVariantError);
  VarArrayUnlock(locked);
  // The refused write has left the bounds as they were.
  EXPECT_EQ(VarArrayHighBound(locked, 1), 1);
  Variant items = VarArrayCreate({1, 3}, varVariant);
  EXPECT_THROW(VarArrayWriteBytes(items, record, 3), EVariantError);
  Variant grid = VarArrayCreate({1, 3, 1, 3}, varByte);
  EXPECT_THROW(VarArrayWriteBytes(grid, record, 3), EVariantError);
  Variant number(3);
  EXPECT_THROW(VarArrayWriteBytes(number, record, 3), EVariantError);
}

// Arrays of more dimensions than are made without a list of bounds of their own.
TEST(VariantArray, FiveDimensions) {
  // The sizes are 2, 2, 1, 1 and 2, eight bytes in all.
  Variant cube = VarArrayCreate({1, 2, 0, 1, 1, 1, 1, 1, -1, 0}, varByte);
  EXPECT_EQ(VarArrayDimCount(cube), 5);
  EXPECT_EQ(VarArrayLowBound(cube, 5), -1);
  VarArrayPut(cube, Variant(5), {2, 1, 1, 1, 0});
  EXPECT_EQ(VarArrayGet(cube, {2, 1, 1, 1, 0}).AsInteger(), 5);
  // Index {2, 1, 1, 1, 0} lies 1, 1, 0, 0 and 1 above the low bounds, and the steps are 1, 2, 4, 4
  // and 4: 1 + 2 + 4 = 7.
  EXPECT_EQ(static_cast<std::uint8_t*>(VarArrayLock(cube))[7], 5);  // the first dimension fastest
  VarArrayUnlock(cube);
}

// A moved variant takes the texts, the array and the object; the one moved from holds none of them.
TEST(Variant, MovesTakeTextsArraysAndObjects) {
  Variant text(AnsiString(40, 'x'));
  Variant taken(std::move(text));
  EXPECT_EQ(taken.AsString(), AnsiString(40, 'x'));
  // The variant moved from can still be used and reads as an empty text.
  EXPECT_EQ(text.AsString(), "");
  Variant wide(WideString(u"wide text"));
  Variant number(12);
  // Assigning by move replaces the kind as well as the value: the number becomes a wide text.
  number = std::move(wide);
  EXPECT_EQ(VarType(number), varOleStr);
  EXPECT_EQ(number.AsString(), "wide text");
  number = Variant(7);  // a text written over by a number leaves no text behind
  EXPECT_EQ(number.AsString(), "7");
  Variant bytes = VarArrayCreate({1, 2}, varByte);
  VarArrayPut(bytes, Variant(3), {2});
  Variant target("old");
  // The old text has to be given up before the array moves in, since the two are different kinds
  // of content.
  target = std::move(bytes);
  EXPECT_EQ(VarType(target), varArray | varByte);
  EXPECT_EQ(VarArrayGet(target, {2}).AsInteger(), 3);
}

}  // namespace
