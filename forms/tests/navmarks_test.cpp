/*
 * Checks the marks of a record list, kept as one bit per record in an array of 32-bit words.
 * Records, words and bit numbers count from 1, and 0 stands for no record. The array usually has
 * more bits than there are records, so several tests set bits past the count and check that
 * searching and counting pass over them. Removal is also compared with a plain bit list on random
 * data.
 */
#include "forms/navmarks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Words for `count` records with the given records marked.
std::unique_ptr<TVirtArray> MakeMarks(int32_t count, const std::vector<int32_t>& marked) {
  // Items are four bytes, which makes each one a word of 32 marks.
  auto marks = std::make_unique<TVirtArray>(MarkWordCount(count), 4);
  for (int32_t n : marked) SetVirtArrayBit(marks.get(), static_cast<uint64_t>(n), true);
  return marks;
}

uint32_t WordAt(const TVirtArray& marks, uint32_t index) {
  uint32_t w;
  std::memcpy(&w, marks.ItemPtr(index), 4);
  return w;
}

std::vector<int32_t> Marked(const TVirtArray& marks) {
  std::vector<int32_t> out;
  // Runs over the whole array and not just the record count, so a stray bit in the spare places
  // would show up too.
  for (uint64_t n = 1; n <= uint64_t{marks.MaxIndex()} * 32; ++n)
    if (GetVirtArrayBit(&marks, n)) out.push_back(static_cast<int32_t>(n));
  return out;
}

TEST(NavMarks, WordCountKeepsASpareWord) {
  struct Case {
    int32_t count;
    uint32_t words;
  } cases[] = {{0, 1}, {1, 1}, {31, 1}, {32, 2}, {33, 2}, {63, 2}, {64, 3}, {100, 4}};
  // The count is divided by 32 and one word added: 31 gives 1, 32 gives 2 and 100 gives 4.
  for (const Case& c : cases) EXPECT_EQ(MarkWordCount(c.count), c.words) << c.count;
}

TEST(NavMarks, RecordsLieInWordsFromTheLowBit) {
  struct Case {
    int32_t record;
    uint32_t word, bits;
  } cases[] = {{1, 1, 1u}, {32, 1, 0x80000000u}, {33, 2, 1u}, {64, 2, 0x80000000u}, {65, 3, 1u}};
  for (const Case& c : cases) {
    auto marks = MakeMarks(100, {c.record});
    // Record n lies in word (n - 1) / 32 + 1 at bit (n - 1) mod 32, so record 32 is the top bit of
    // word 1 and record 33 the low bit of word 2.
    EXPECT_EQ(WordAt(*marks, c.word), c.bits) << c.record;
    EXPECT_EQ(CountMarks(*marks, 100), 1) << c.record;
  }
}

struct NearestCase {
  const char* name;
  int32_t count;
  std::vector<int32_t> marked;
  // The expected results for next and prior are 0 where no mark lies on that side; the current
  // record does not count as its own neighbour.
  int32_t current, next, prior;
};

class NearestMark : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestMark, FindsTheClosestMarkOnEachSide) {
  const NearestCase& c = GetParam();
  auto marks = MakeMarks(c.count, c.marked);
  EXPECT_EQ(NextMarkedRecord(*marks, c.current, c.count), c.next);
  EXPECT_EQ(PriorMarkedRecord(*marks, c.current, c.count), c.prior);
}

// For 40 records there are two words, so marks 41 and 60 can be stored and still must not be
// found.
INSTANTIATE_TEST_SUITE_P(Cases, NearestMark,
                         testing::Values(NearestCase{"None", 100, {}, 50, 0, 0},
                                         NearestCase{"Neighbours", 100, {49, 51}, 50, 51, 49},
                                         NearestCase{"CurrentItselfIsNotNearest", 100, {50}, 50, 0, 0},
                                         NearestCase{
                                             "AcrossWordBoundaries", 100, {32, 33, 64, 65}, 40, 64, 33},
                                         NearestCase{"FarApartOverZeroWords", 1000, {3, 997}, 500, 997, 3},
                                         NearestCase{"FromRecordOne", 100, {1, 2}, 1, 2, 0},
                                         NearestCase{"FromTheLastRecord", 100, {1, 100}, 100, 0, 1},
                                         NearestCase{"BitsBeyondTheCountAreNoMarks", 40, {41, 60}, 10, 0, 0},
                                         NearestCase{"ExactMultipleOf32", 64, {64}, 1, 64, 0},
                                         NearestCase{"OneRecordHasNone", 1, {1}, 0, 0, 0},
                                         NearestCase{"EmptyListHasNone", 0, {}, 0, 0, 0}),
                         [](const testing::TestParamInfo<NearestCase>& p) { return p.param.name; });

TEST(NavMarks, CountIgnoresBitsBeyondTheCount) {
  TVirtArray marks(MarkWordCount(40), 4);
  // Sets the 64 bits of both words, 24 more than the 40 records need.
  std::memset(marks.Memory(), 0xFF, marks.MemSize());
  EXPECT_EQ(CountMarks(marks, 40), 40);
  EXPECT_EQ(CountMarks(marks, 32), 32);
  EXPECT_EQ(CountMarks(marks, 0), 0);
}

TEST(NavMarks, RemovingARecordMovesLaterMarksDown) {
  struct Case {
    int32_t count, removed;
    std::vector<int32_t> before;
    std::vector<int32_t> after;
  } cases[] = {
      {33, 5, {6, 33}, {5, 32}},    {40, 5, {6, 33}, {5, 32}},
      {40, 5, {5, 6}, {5}},         {64, 32, {31, 32, 33, 64}, {31, 32, 63}},
      {64, 1, {1, 2, 33}, {1, 32}}, {70, 64, {63, 65, 70}, {63, 64, 69}},
  };
  for (const Case& c : cases) {
    auto marks = MakeMarks(c.count, c.before);
    // The removed record's own mark disappears and later ones move down by one, across words too:
    // taking 32 out of {31, 32, 33, 64} leaves {31, 32, 63}.
    RemoveMarkPlace(*marks, c.removed);
    EXPECT_EQ(Marked(*marks), c.after) << c.count << " remove " << c.removed;
  }
}

// Against the plain definition: the bit list with one place taken out.
TEST(NavMarks, RemovingMatchesTheBitListWithOnePlaceTakenOut) {
  // The fixed seed gives the same rounds on each run, so a failure can be repeated.
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    const int32_t count = static_cast<int32_t>(random() % 130) + 1;
    TVirtArray marks(MarkWordCount(count), 4);
    // The model covers the spare bits as well, because removal shifts the whole array and not just
    // the counted records.
    std::vector<bool> bits(static_cast<size_t>(marks.MaxIndex()) * 32);
    for (size_t i = 0; i < bits.size(); ++i) {
      bits[i] = random() % 3 == 0;
      SetVirtArrayBit(&marks, i + 1, bits[i]);
    }
    const int32_t removed = static_cast<int32_t>(random() % static_cast<uint32_t>(count)) + 1;
    RemoveMarkPlace(marks, removed);
    bits.erase(bits.begin() + (removed - 1));
    // A cleared bit enters at the end, so the length stays the same.
    bits.push_back(false);
    for (size_t i = 0; i < bits.size(); ++i)
      ASSERT_EQ(GetVirtArrayBit(&marks, i + 1), bits[i]) << "count " << count << " removed " << removed;
  }
}

TEST(NavMarks, ClearingARangeLeavesTheRest) {
  // Both ends are included: 11 to 40 clears 30 of the 96 marks and leaves 66. An end beyond the
  // array stops at its last bit, so 90 to 1000 clears 7, and the range 0 to 0 clears nothing.
  struct Case {
    int32_t first, last;
    int32_t expectedCount;
  } cases[] = {{11, 40, 66}, {33, 64, 64}, {1, 96, 0}, {5, 5, 95}, {90, 1000, 89}, {0, 0, 96}};
  for (const Case& c : cases) {
    TVirtArray marks(3, 4);
    std::memset(marks.Memory(), 0xFF, marks.MemSize());
    ClearMarks(marks, c.first, c.last);
    EXPECT_EQ(CountMarks(marks, 96), c.expectedCount) << c.first << ".." << c.last;
    // The mark just before the range must survive; a range starting at 0 or 1 has none.
    if (c.first > 1) {
      EXPECT_TRUE(GetVirtArrayBit(&marks, static_cast<uint64_t>(c.first - 1)));
    }
  }
}

}  // namespace
