/*
 * Runs MakePartFileName over a table of names, one test for each row. An underscore and the part
 * number go in before the extension, but only when the total exceeds the part size: with 1000 to a
 * part, a total of 1001 numbers even the first part, while 1000 keeps the name.
 */
#include "transfer/partfilename.h"

#include <gtest/gtest.h>

namespace {

struct TPartCase {
  const char* Name;
  const char* FileName;
  int32_t PartNo, PartSize, Total;
  const char* Expected;
};

class PartFileNameTest : public ::testing::TestWithParam<TPartCase> {};

TEST_P(PartFileNameTest, Names) {
  const TPartCase& c = GetParam();
  EXPECT_EQ(MakePartFileName(c.FileName, c.PartNo, c.PartSize, c.Total), c.Expected);
}

// The extension starts at the last dot after the last slash or backslash, so the dot in
// "/data/v1.2/list" is left alone.
const TPartCase kCases[] = {
    {"SecondPart", "/data/a/b.sdf", 2, 1000, 5000, "/data/a/b_2.sdf"},
    {"FirstPartNamedLikeTheOthers", "/data/a/b.sdf", 1, 1000, 1001, "/data/a/b_1.sdf"},
    {"TotalEqualToPartSizeKeepsName", "/data/a/b.sdf", 2, 1000, 1000, "/data/a/b.sdf"},
    {"TotalBelowPartSizeKeepsName", "/data/a/b.sdf", 1, 1000, 10, "/data/a/b.sdf"},
    {"NoExtensionNoTrailingDot", "/data/a/b", 3, 10, 50, "/data/a/b_3"},
    {"DotInFolderOnly", "/data/v1.2/list", 2, 10, 50, "/data/v1.2/list_2"},
    {"DotInFolderAndName", "/data/v1.2/list.txt", 2, 10, 50, "/data/v1.2/list_2.txt"},
    {"BackslashFolderWithDot", "C:\\a.b\\c", 4, 1, 5, "C:\\a.b\\c_4"},
    {"BackslashFolder", "C:\\a\\b.sdf", 2, 1000, 5000, "C:\\a\\b_2.sdf"},
    {"LastDotCounts", "/x/archive.tar.gz", 2, 1, 3, "/x/archive.tar_2.gz"},
    {"TrailingDotIsNoExtension", "/x/name.", 2, 1, 3, "/x/name_2"},
    {"BareName", "out.rdf", 12, 5, 100, "out_12.rdf"},
};

INSTANTIATE_TEST_SUITE_P(Table, PartFileNameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TPartCase>& c) { return c.param.Name; });

}  // namespace
