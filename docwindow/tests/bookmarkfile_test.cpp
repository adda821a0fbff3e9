// The bookmark file: its bytes, and which files fit a list of a given record count.
#include "docwindow/bookmarkfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"

namespace {

std::string Le(std::vector<uint32_t> words) {
  std::string bytes;
  for (uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(w >> shift));
  return bytes;
}

std::unique_ptr<TVirtArray> Marks(std::vector<uint32_t> words) {
  auto marks = std::make_unique<TVirtArray>(static_cast<uint32_t>(words.size()), 4);
  for (uint32_t i = 1; i <= words.size(); ++i) marks->PutItem(i, &words[i - 1]);
  return marks;
}

// 64 records keep three words; a mark on record 40 is bit 7 of word 2; two rows follow.
TEST(BookmarkFile, WritesTheWordsTheRowCountAndTheHeightsLittleEndian) {
  ScratchFolder folder;
  const AnsiString name = folder.Name("db.bmk");
  ASSERT_TRUE(WriteBookmarkFile(name, *Marks({0x5, 0x80, 0}), {19, 40}));
  EXPECT_EQ(ScratchFolder::Read(name), Le({0x5, 0x80, 0, 2, 19, 40}));
  const auto data = ReadBookmarkFile(name, 64);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->Marks.begin(), data->Marks.end()), Le({0x5, 0x80, 0}));
  EXPECT_EQ(data->RowHeights, (std::vector<int32_t>{19, 40}));
}

struct FitCase {
  const char* name;
  std::string bytes;
  int32_t records;
  bool used;
  std::vector<int32_t> heights;
};

class BookmarkFit : public testing::TestWithParam<FitCase> {};

TEST_P(BookmarkFit, IsUsedOnlyWhenItsSizeFitsTheList) {
  const FitCase& c = GetParam();
  ScratchFolder folder;
  const AnsiString name = folder.Write("db.bmk", c.bytes);
  const auto data = ReadBookmarkFile(name, c.records);
  ASSERT_EQ(data.has_value(), c.used);
  if (data) {
    EXPECT_EQ(data->RowHeights, c.heights);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BookmarkFit,
    testing::Values(FitCase{"TwoWordsNoRows", Le({1, 0, 0}), 40, true, {}},
                    FitCase{"TwoWordsThreeRows", Le({1, 0, 3, 30, 19, 25}), 40, true, {30, 19, 25}},
                    // Written for 70 records (three words): its third word would be read as the row count.
                    FitCase{"WrittenForMoreRecords", Le({1, 0, 4, 1, 19}), 40, false, {}},
                    FitCase{"WrittenForFewerRecords", Le({1, 2, 19, 19}), 40, false, {}},
                    FitCase{"CutShort", Le({1, 0, 3, 30, 19}), 40, false, {}},
                    FitCase{"NegativeRowCount", Le({1, 0, 0xFFFFFFFF}), 40, false, {}},
                    FitCase{"NoRowCount", Le({1, 0}), 40, false, {}},
                    // 25 rows: the marks are kept, the grid keeps its own rows.
                    FitCase{"TooManyRows", Le({1, 0, 25}) + std::string(100, '\x13'), 40, true, {}},
                    FitCase{"EmptyList", Le({0, 1, 22}), 0, true, {22}}),
    [](const testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

struct OrderCase {
  const char* name;
  std::vector<int32_t> list;  // the physical numbers of the list shown, in its order
  std::vector<uint32_t> marks;
  std::vector<uint32_t> stored;
};

class PhysicalOrder : public testing::TestWithParam<OrderCase> {};

// The marks are stored over the full list of 40 records (two words), whatever list was shown.
TEST_P(PhysicalOrder, StoresTheMarksByPhysicalNumber) {
  const OrderCase& c = GetParam();
  TInt32List list;
  for (int32_t physical : c.list) list.Add(physical);
  const auto stored = PhysicalOrderMarks(*Marks(c.marks), list, 40);
  ASSERT_EQ(stored->MaxIndex(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored->Memory()), 8), Le(c.stored));
}

INSTANTIATE_TEST_SUITE_P(Lists, PhysicalOrder,
                         testing::Values(
                             // Logical records 1 and 3 of the list of 33, 2 and 40.
                             OrderCase{"Subset", {33, 2, 40}, {0x5}, {0, 0x81}},
                             OrderCase{"FullListReversed", {40, 39, 38}, {0x3}, {0, 0xC0}},
                             // Bits past the list's end, as "select all" sets them, mark nothing.
                             OrderCase{"BitsPastTheListEnd", {5, 6}, {0xFFFFFFFF}, {0x30, 0}},
                             OrderCase{"FullListInPhysicalOrder", {1, 2, 3, 4}, {0xA}, {0xA, 0}}),
                         [](const testing::TestParamInfo<OrderCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(BookmarkFile, AMissingFileIsNoBookmarks) {
  ScratchFolder folder;
  EXPECT_FALSE(ReadBookmarkFile(folder.Name("none.bmk"), 10));
}

}  // namespace
