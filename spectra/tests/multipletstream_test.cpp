// The stored form of multiplet lists: golden bytes, round trips, and damaged stored values.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "platform/rtl/streams.h"
#include "spectra/multiplets.h"

namespace {

// Binary mode keeps the bytes untranslated. A file that cannot be opened yields an empty string,
// which the size check on the golden bytes catches.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Bytes(TMemoryStream& stream) {
  return {static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())};
}

// Writing leaves the position at the end, so the stream is rewound for the reader that follows.
void SetBytes(TMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
}

// The list is not const because saving changes it: child items lose their atoms.
std::string Save(TMultipletList& list) {
  TMemoryStream stream;
  list.SaveToStream(stream);
  return Bytes(stream);
}

std::unique_ptr<TListar> Atoms(std::initializer_list<uint16_t> atoms) {
  auto list = std::make_unique<TListar>(0);
  for (uint16_t a : atoms) list->Append(&a, 1);
  return list;
}

// A null list and an empty one both give an empty vector, so tests that must tell them apart
// compare the pointer.
std::vector<uint16_t> AtomsOf(const TListar* atoms) {
  std::vector<uint16_t> result;
  if (atoms != nullptr)
    for (uint32_t i = 1; i <= atoms->MaxIndex(); ++i) result.push_back(atoms->Data(i));
  return result;
}

// A doublet of triplets with atoms on a peak, a singlet with atoms, a peak with a description and
// no intensity, and a last peak with one atom; top-level items: IDs 7, 8, 11 and 12.
void FillVaried(TMultipletList& list) {
  list.SetNMRFrequency(400);
  const float peaks[] = {7.32f, 7.30f, 7.28f, 7.22f, 7.20f, 7.18f};
  for (float p : peaks) list.AddPeak(p, p * 10, p == 7.32f ? Atoms({3}).get() : nullptr);
  list.AddPeak(1.25f, 30, Atoms({1, 2}).get());
  list.AddPeak(3.70f, UndefReal, nullptr);
  // The order matters: the first two groups create IDs 9 and 10, which the third then combines
  // into 11. ID 9 inherits atom 3 from peak 1.
  for (auto ids :
       {std::vector<int32_t>{1, 2, 3}, std::vector<int32_t>{4, 5, 6}, std::vector<int32_t>{9, 10}}) {
    TInt32List idList;
    for (int32_t id : ids) idList.Add(id);
    list.CombineMultiplets(idList);
  }
  list.SetNewDescription(8, "broad s, exchanges with D2O");
  // Replaces what the multiplet got from its children; a top-level item needs atoms of its own to
  // have any left after saving.
  list.SetAssignment(11, Atoms({3, 4, 7}).get());
  list.AddPeak(9.5f, 1, Atoms({9}).get());
}

TEST(MultipletStream, OnePeakMatchesGoldenBytesAndReadsBack) {
  TMultipletList list;
  list.SetNMRFrequency(400);
  ASSERT_TRUE(list.AddPeak(7.26f, 100, nullptr));
  const std::string golden = ReadFixture("onepeak.bin");
  // A header of 7 bytes plus 23 for an item with neither description nor atoms.
  ASSERT_EQ(golden.size(), 30u);
  EXPECT_EQ(Save(list), golden);

  TMemoryStream stream;
  SetBytes(stream, golden);
  TMultipletList back;
  ASSERT_TRUE(back.LoadFromStream(&stream));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.NMRFrequency(), 400.0f);
  EXPECT_EQ(back.Item(0)->FMultipletPosition, 7.26f);
  EXPECT_EQ(back.Item(0)->FMultipletIntensity, 100.0f);
  EXPECT_TRUE(IsUndefReal(back.Item(0)->FJJCoupling));
  EXPECT_EQ(back.Item(0)->FThisID, 1);
  EXPECT_EQ(back.MaxID(), 1);
  EXPECT_EQ(Save(back), golden);
}

TEST(MultipletStream, VariedListRoundTripsByteForByte) {
  TMultipletList list;
  FillVaried(list);
  const std::string bytes = Save(list);
  TMemoryStream stream;
  SetBytes(stream, bytes);
  TMultipletList back;
  ASSERT_TRUE(back.LoadFromStream(&stream));
  // The reader stops exactly after the last item, so a value followed by other data in the same
  // stream would not be overrun.
  EXPECT_EQ(stream.Position(), stream.Size());
  ASSERT_EQ(back.Count(), list.Count());
  EXPECT_EQ(back.MaxID(), 12);
  EXPECT_EQ(back.Item(7)->FDescription, "broad s, exchanges with D2O");
  EXPECT_TRUE(IsUndefReal(back.Item(7)->FMultipletIntensity));
  EXPECT_EQ(back.Item(0)->FParentID, 9);
  EXPECT_EQ(back.Item(8)->FParentID, 11);
  EXPECT_EQ(back.Item(10)->FJJCoupling, list.Item(10)->FJJCoupling);
  EXPECT_EQ(AtomsOf(back.Item(10)->FAtomAssignment.get()), (std::vector<uint16_t>{3, 4, 7}));
  EXPECT_EQ(Save(back), bytes);

  // Assign goes through the same form.
  TMultipletList copy;
  copy.Assign(list);
  EXPECT_EQ(Save(copy), bytes);
}

TEST(MultipletStream, SavingEmptiesTheAtomsOfChildItemsOnly) {
  TMultipletList list;
  FillVaried(list);
  ASSERT_EQ(AtomsOf(list.Item(0)->FAtomAssignment.get()), std::vector<uint16_t>{3});
  ASSERT_EQ(AtomsOf(list.Item(8)->FAtomAssignment.get()), std::vector<uint16_t>{3});
  // Called for its effect on the list, not for the bytes. Items 0 and 8 have parents and are
  // emptied, while 6 and 10 are top-level and keep their atoms.
  Save(list);
  EXPECT_TRUE(AtomsOf(list.Item(0)->FAtomAssignment.get()).empty());
  EXPECT_TRUE(AtomsOf(list.Item(8)->FAtomAssignment.get()).empty());
  EXPECT_EQ(AtomsOf(list.Item(6)->FAtomAssignment.get()), (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(AtomsOf(list.Item(10)->FAtomAssignment.get()), (std::vector<uint16_t>{3, 4, 7}));
}

TEST(MultipletStream, LongDescriptionIsCutTo255) {
  TMultipletList list;
  list.AddPeak(1, 1, nullptr);
  // The stored length is a single byte, so 300 characters are cut to 255 without an error.
  list.SetNewDescription(1, std::string(300, 'd'));
  TMemoryStream stream;
  SetBytes(stream, Save(list));
  TMultipletList back;
  ASSERT_TRUE(back.LoadFromStream(&stream));
  EXPECT_EQ(back.Item(0)->FDescription, std::string(255, 'd'));
}

TEST(MultipletStream, OversizedListsRaiseAndWriteNothing) {
  TMultipletList many;
  // One item more than the two-byte count can express, which is 65535.
  for (int i = 0; i < 0x10000; ++i) many.Add(new TSingleMultipletDescription(i + 1, &many));
  TMemoryStream stream;
  EXPECT_THROW(many.SaveToStream(stream), EWriteError);
  // Still empty, so the limits are checked before the first byte is written.
  EXPECT_EQ(stream.Size(), 0);

  TMultipletList crowded;
  crowded.AddPeak(1, 1, nullptr);
  // The atom count is stored as a signed 16-bit number: 0x8000 is the first size that does not
  // fit, and 0x7FFF, tried below, the last that does.
  crowded.Item(0)->FAtomAssignment->ReDim(0x8000);
  EXPECT_THROW(crowded.SaveToStream(stream), EWriteError);
  EXPECT_EQ(stream.Size(), 0);
  crowded.Item(0)->FAtomAssignment->ReDim(0x7FFF);
  EXPECT_NO_THROW(crowded.SaveToStream(stream));
}

TEST(MultipletStream, NilStreamGivesAnEmptyListWithUndefinedFrequency) {
  TMultipletList list;
  list.AddPeak(1, 1, nullptr);
  // A null stream counts as a successful read of nothing, and the peak added before is gone.
  EXPECT_TRUE(list.LoadFromStream(nullptr));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(IsUndefReal(list.NMRFrequency()));
}

// Every cut of a stored value, and counts and lengths that promise more than the stream holds:
// the list keeps the items read whole and the read fails.
TEST(MultipletStream, DamagedStreamsKeepWholeItemsAndFail) {
  TMultipletList list;
  FillVaried(list);
  const std::string bytes = Save(list);
  // Offsets where each item record ends.
  std::vector<size_t> ends;
  size_t offset = 7;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // An item takes 20 fixed bytes, one for the description length, two for the atom count, then
    // the text and two bytes per atom. The sizes are read after Save, which has already emptied
    // the atoms of child items; taken earlier, the offsets would be too large.
    offset += 23 + list.Item(i)->FDescription.size() + 2 * list.Item(i)->FAtomAssignment->MaxIndex();
    ends.push_back(offset);
  }
  ASSERT_EQ(ends.back(), bytes.size());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream stream;
    SetBytes(stream, bytes.substr(0, cut));
    TMultipletList back;
    EXPECT_FALSE(back.LoadFromStream(&stream)) << cut;
    // An item counts only if its last byte lies before the cut: at 29 the first item is one byte
    // short and the list stays empty, at 30 it is kept.
    const auto whole = std::count_if(ends.begin(), ends.end(), [&](size_t end) { return end <= cut; });
    EXPECT_EQ(back.Count(), whole) << cut;
    if (cut < 7) {
      EXPECT_TRUE(IsUndefReal(back.NMRFrequency())) << cut;
    }
  }

  struct Damage {
    const char* name;
    size_t offset;
    std::string patch;
    int32_t whole;
  };
  // The last item has no description and one atom.
  const size_t last = ends[ends.size() - 2];
  const int32_t allButLast = list.Count() - 1;
  // Offset 5 is the item count in the header. In the last record the description length is at 20
  // and, with no text, the atom count at 21, low byte first. It really has one atom, so a count of
  // 2 already runs past the end, and ff ff reads as -1. Patches containing a zero byte need the
  // explicit length, as the literal would otherwise end there.
  const Damage damages[] = {
      {"count beyond the end", 5, std::string("\xff\xff", 2), list.Count()},
      {"description beyond the end", last + 20, std::string("\xff"), allButLast},
      {"atoms beyond the end", last + 21, std::string("\x02\x00", 2), allButLast},
      {"atoms far beyond the end", last + 21, std::string("\xff\x7f", 2), allButLast},
      {"negative atom count", last + 21, std::string("\xff\xff", 2), allButLast},
  };
  for (const Damage& d : damages) {
    std::string damaged = bytes;
    damaged.replace(d.offset, d.patch.size(), d.patch);
    TMemoryStream stream;
    SetBytes(stream, damaged);
    TMultipletList back;
    EXPECT_FALSE(back.LoadFromStream(&stream)) << d.name;
    EXPECT_EQ(back.Count(), d.whole) << d.name;
  }
}

// The routines on a stored value change a value they can read whole and leave a damaged one as it is.
TEST(MultipletStream, StoredValueRoutinesRewriteOnlyWholeValues) {
  TMultipletList list;
  FillVaried(list);
  const std::string bytes = Save(list);
  auto enumerator = Atoms({0, 5, 1, 2, 0, 0, 8, 0, 9});  // 2 -> 5, 3 -> 1, 4 -> 2, 7 -> 8
  TMemoryStream stream;

  SetBytes(stream, bytes);
  // Atom 1 maps to 0 and is dropped, so {1, 2} on item 6 becomes {5}, and {3, 4, 7} on item 10
  // becomes {1, 2, 8}.
  ASSERT_TRUE(RemapMultipletStreamAtoms(stream, *enumerator));
  EXPECT_EQ(stream.Position(), 0);
  TMultipletList remapped;
  ASSERT_TRUE(remapped.LoadFromStream(&stream));
  EXPECT_EQ(AtomsOf(remapped.Item(6)->FAtomAssignment.get()), std::vector<uint16_t>{5});
  EXPECT_EQ(AtomsOf(remapped.Item(10)->FAtomAssignment.get()), (std::vector<uint16_t>{1, 2, 8}));
  EXPECT_EQ(AtomsOf(remapped.Item(11)->FAtomAssignment.get()), std::vector<uint16_t>{9});

  SetBytes(stream, bytes);
  // The index counts top-level items from 1, not IDs: 1 to 4 stand for IDs 7, 8, 11 and 12, so
  // this changes ID 8.
  ASSERT_TRUE(SetMultipletStreamAssignment(stream, 2, Atoms({11, 12}).get()));
  EXPECT_EQ(AtomsOf(GetMultipletStreamAssignment(stream, 2).get()), (std::vector<uint16_t>{11, 12}));
  // Reading moves the position, so the stream is rewound before the next read. None was needed
  // after the assignment above, which leaves the stream at its start.
  stream.SetPosition(0);
  EXPECT_EQ(AtomsOf(GetMultipletStreamAssignment(stream, 3).get()), (std::vector<uint16_t>{3, 4, 7}));
  stream.SetPosition(0);
  EXPECT_EQ(GetMultipletStreamAssignment(stream, 5), nullptr);  // four top-level items
  stream.SetPosition(0);
  EXPECT_EQ(GetMultipletStreamAssignment(stream, 0), nullptr);

  // The cuts leave nothing, part of the header, the header alone, part of the second item (bytes
  // 30 to 52), and the whole value less its last byte.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{7}, size_t{40}, bytes.size() - 1}) {
    const std::string damaged = bytes.substr(0, cut);
    SetBytes(stream, damaged);
    EXPECT_FALSE(RemapMultipletStreamAtoms(stream, *enumerator)) << cut;
    // A failed call must leave the bytes as they were and the position at 0, because the next
    // routine runs on the same stream without a reset.
    EXPECT_EQ(Bytes(stream), damaged) << cut;
    EXPECT_EQ(stream.Position(), 0) << cut;
    EXPECT_FALSE(SetMultipletStreamAssignment(stream, 1, Atoms({1}).get())) << cut;
    EXPECT_EQ(Bytes(stream), damaged) << cut;
  }
}

}  // namespace
