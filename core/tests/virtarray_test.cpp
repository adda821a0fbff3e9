/*
 * Exercises an array of fixed-size records, numbered from 1, and its typed descendants: resizing,
 * editing, class checks on assignment, two stream forms and single bits. Small helpers fill an
 * array and read it back as a vector, so contents can be compared whole. Where a call is refused,
 * the tests often check as well that the array kept its old contents.
 */
#include "core/virtarray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/rtl/streams.h"

namespace {

std::vector<int32_t> Values(const TLongListar& a) {
  std::vector<int32_t> v;
  for (uint32_t i = 1; i <= a.MaxIndex(); ++i) v.push_back(a.GetData(i));
  return v;
}

void Set(TLongListar& a, std::initializer_list<int32_t> values) {
  // The array must have its final size before the records are put; ReDim also drops records left
  // from a longer list.
  a.ReDim(static_cast<uint32_t>(values.size()));
  uint32_t i = 1;
  for (int32_t v : values) a.PutData(i++, v);
}

std::vector<uint8_t> Bytes(TMemoryStream& s) {
  auto p = static_cast<const uint8_t*>(s.Memory());
  return std::vector<uint8_t>(p, p + s.Size());
}

}  // namespace

TEST(VirtArray, CreateClearsAndDescendantsHoldTheirTypes) {
  TVirtArray a(3, 6);
  EXPECT_EQ(a.MaxIndex(), 3u);
  // Three records of 6 bytes each make 18 bytes.
  EXPECT_EQ(a.MemSize(), 18u);
  for (uint64_t i = 0; i < a.MemSize(); ++i) EXPECT_EQ(a.Memory()[i], 0);
  TVirtArray none(0, 6);
  EXPECT_EQ(none.Memory(), nullptr);

  TListar words(3);
  words.PutData(2, 65535);
  EXPECT_EQ(words.GetData(2), 65535);
  EXPECT_EQ(words.ItemSize(), 2u);
  // The second argument does not set the record size: it is 99 here, and ItemSize still reports 4.
  TFloatListar singles(2, 99);
  singles.PutData(1, -1.5f);
  EXPECT_EQ(singles.Data(1), -1.5f);
  EXPECT_EQ(singles.ItemSize(), 4u);
}

TEST(VirtArray, ReDimKeepsRecords) {
  TLongListar a(0);
  Set(a, {1, 2, 3});
  EXPECT_TRUE(a.ReDim(5));
  EXPECT_EQ(a.MaxIndex(), 5u);
  EXPECT_EQ(a.GetData(3), 3);
  EXPECT_TRUE(a.ReDim(0));
  EXPECT_EQ(a.MaxIndex(), 0u);
  EXPECT_EQ(a.Memory(), nullptr);
  EXPECT_FALSE(a.ReDim(0x40000000));  // beyond MaxCount for 4-byte records
  EXPECT_EQ(a.MaxIndex(), 0u);

  TVirtArray zero(0, 0);
  // A record size of 0 is accepted while the array is empty; the exception comes when records are
  // asked for.
  EXPECT_THROW(zero.ReDim(1), EInOutError);
  TVirtArray huge(0, 1000001);
  try {
    huge.ReDim(1);
    // Reached only when nothing was thrown; the handler below can then check the message as well
    // as the type.
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Illegal item size: 1000001");
  }
}

TEST(VirtArray, InsertDeleteAppendCopy) {
  const int32_t buffer[] = {8, 9};
  TLongListar a(0);
  Set(a, {1, 2, 3});
  EXPECT_TRUE(a.Insert(buffer, 10, 2));  // past the end: appends
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 3, 8, 9}));
  // Index 0 lies before the first record, so the call is refused and the five records stay.
  EXPECT_FALSE(a.Insert(buffer, 0, 2));
  EXPECT_EQ(a.MaxIndex(), 5u);
  // The new records go in front of record 2, which moves up together with everything after it.
  EXPECT_TRUE(a.Insert(buffer, 2, 2));
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 8, 9, 2, 3, 8, 9}));
  EXPECT_TRUE(a.Insert(nullptr, 1, 0));

  TLongListar b(0);
  Set(b, {1, 2, 3, 4, 5});
  // A count beyond the end is clipped, so records 2 to 5 go; a start beyond the end, as in the
  // next call, removes nothing.
  b.Delete(2, 100);
  EXPECT_EQ(Values(b), (std::vector<int32_t>{1}));
  b.Delete(9, 1);
  EXPECT_EQ(Values(b), (std::vector<int32_t>{1}));
  TLongListar c(0);
  Set(c, {1, 2, 3, 4, 5});
  c.Delete(2, 2);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 4, 5}));

  EXPECT_TRUE(c.Append(buffer, 1));
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 4, 5, 8}));
  EXPECT_TRUE(c.CopyFrom(buffer, 4, 2));  // clipped to the last record
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 4, 5, 8}));
  // CopyFrom overwrites existing records and does not grow the array: record 5 of 4 is refused.
  EXPECT_FALSE(c.CopyFrom(buffer, 5, 1));
  int32_t out[3] = {0, 0, 0};
  // Three records are asked for from record 3 on, but only two exist, so the third element stays
  // 0.
  c.CopyTo(out, 3, 3);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(out[2], 0);
}

TEST(VirtArray, AssignAndCloneCheckTheClass) {
  TLongListar longs(0);
  Set(longs, {1, 2});
  TFloatListar floats(0);
  // Both classes have 4-byte records, so it is the class and not the size that is refused here.
  EXPECT_THROW(longs.AssignTo(floats), ETypeMismatch);
  EXPECT_EQ(floats.MaxIndex(), 0u);

  // A plain TVirtArray with the same record size may be assigned to a typed descendant.
  TVirtArray plain(2, 4);
  int32_t raw[] = {7, 8};
  plain.CopyFrom(raw, 1, 2);
  TLongListar target(0);
  plain.AssignTo(target);
  EXPECT_EQ(Values(target), (std::vector<int32_t>{7, 8}));

  TVirtArray wide(1, 8);
  try {
    wide.AssignTo(target);
    FAIL();
  } catch (const ETypeMismatch& e) {
    EXPECT_EQ(e.Message(), "TVirtArray.AssignTo: Destination object does not match this array.");
  }
  EXPECT_THROW(floats.BlockCopy(longs, 1, 1, 1), ETypeMismatch);

  std::unique_ptr<TVirtArray> copy = longs.Clone();
  // The clone comes back as a base pointer; the cast proves that it kept its run-time class.
  auto* typed = dynamic_cast<TLongListar*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(Values(*typed), Values(longs));

  TLongListar dest(0);
  Set(dest, {0, 0, 0});
  // Copying starts at source record 2 and target record 3. Of the five records asked for, one
  // exists and fits.
  dest.BlockCopy(longs, 2, 3, 5);
  EXPECT_EQ(Values(dest), (std::vector<int32_t>{0, 0, 2}));
}

TEST(VirtArray, LongStreamForm) {
  TListar a(2);
  a.PutData(1, 0x0102);
  a.PutData(2, 0xFFFF);
  TMemoryStream s;
  a.SaveToStream(s);
  // The long form is the record size and the record count, each 32 bits with the low byte first,
  // followed by the raw records.
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 0x02, 0x01, 0xFF, 0xFF}));
  s.SetPosition(0);
  TListar b(0);
  b.LoadFromStream(s);
  EXPECT_EQ(b.MaxIndex(), 2u);
  EXPECT_EQ(b.GetData(2), 0xFFFF);

  TMemoryStream wide;
  wide.WriteUInt32(8);
  wide.WriteUInt32(1);
  wide.WriteUInt64(0);
  wide.SetPosition(0);
  TLongListar c(0);
  Set(c, {5});
  try {
    c.LoadFromStream(wide);
    FAIL();
  } catch (const ETypeMismatch& e) {
    EXPECT_EQ(e.Message(),
              "TVirtArray.LoadFromStream: The stored items have different size than this arrays items.");
  }
  EXPECT_EQ(Values(c), (std::vector<int32_t>{5}));

  TMemoryStream truncated;
  truncated.WriteUInt32(4);
  // The header promises a billion records and none follow. The load must fail without touching the
  // record already held.
  truncated.WriteUInt32(1000000000);
  truncated.SetPosition(0);
  EXPECT_THROW(c.LoadFromStream(truncated), EReadError);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{5}));
}

TEST(VirtArray, ShortStreamForm) {
  TLongListar a(0);
  Set(a, {-1, 2});
  TMemoryStream s;
  // The short form has a 16-bit count and no record size: 2 + 2 * 4 = 10 bytes. A null array is
  // written as a count of zero.
  EXPECT_EQ(WriteVirtArray16(s, &a), 10);
  EXPECT_EQ(WriteVirtArray16(s, nullptr), 2);
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0}));
  s.SetPosition(0);
  TLongListar b(0);
  EXPECT_EQ(ReadVirtArray16(s, &b), 10);
  EXPECT_EQ(Values(b), Values(a));
  EXPECT_EQ(ReadVirtArray16(s, nullptr), 2);

  s.SetPosition(0);
  // With no array to fill, only the count is consumed, even though it says 2; the 8 bytes of
  // records stay unread.
  EXPECT_EQ(ReadVirtArray16(s, nullptr), 2);
  EXPECT_EQ(s.Position(), 2);

  // 65,535 records still fit the 16-bit count; one more is refused rather than truncated.
  TListar full(65535);
  TMemoryStream big;
  EXPECT_EQ(WriteVirtArray16(big, &full), 2 + 65535 * 2);
  TListar tooMany(70000);
  TMemoryStream refused;
  EXPECT_THROW(WriteVirtArray16(refused, &tooMany), EWriteError);
  // The count is checked before anything is written, so the stream stays empty.
  EXPECT_EQ(refused.Size(), 0);
}

TEST(VirtArray, Bits) {
  // Two 32-bit records hold bits 1 to 64: bit 1 is the lowest of record 1, bit 64 the highest of
  // record 2.
  TLongListar bits(2);
  SetVirtArrayBit(&bits, 64, true);
  EXPECT_EQ(static_cast<uint32_t>(bits.GetData(2)), 0x80000000u);
  EXPECT_TRUE(GetVirtArrayBit(&bits, 64));
  EXPECT_FALSE(GetVirtArrayBit(&bits, 65));
  EXPECT_FALSE(GetVirtArrayBit(&bits, 0));
  EXPECT_FALSE(GetVirtArrayBit(nullptr, 1));
  SetVirtArrayBit(&bits, 65, true);  // ignored
  SetVirtArrayBit(&bits, 1, true);
  EXPECT_EQ(bits.GetData(1), 1);
  SetVirtArrayBit(&bits, 1, false);
  EXPECT_EQ(bits.GetData(1), 0);
}

TEST(VirtArray, BitsSetFromSeveralThreadsAreAllKept) {
  constexpr int Threads = 8, Bits = 32 * 64;
  TLongListar bits(Bits / 32);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([&bits, t] {
      // Each thread takes every eighth bit, so all eight write into the same records. An update
      // that was not atomic could lose a neighbour's bit.
      for (int n = 1 + t; n <= Bits; n += Threads) SetVirtArrayBit(&bits, static_cast<uint64_t>(n), true);
    });
  for (auto& w : workers) w.join();
  // -1 means that all 32 bits of the record are set.
  for (uint32_t i = 1; i <= bits.MaxIndex(); ++i) EXPECT_EQ(bits.GetData(i), -1) << i;
}
