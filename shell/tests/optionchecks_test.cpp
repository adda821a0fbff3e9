// The checks of folders and extensions that the Options dialog makes before taking them over.
#include "shell/optionchecks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/tests/scratchfolder.h"

namespace {

// Name ends up in the test's name and so may hold only letters, digits and underscores; the
// extension itself is printed when a case fails.
struct ExtensionCase {
  const char* Name;
  AnsiString Extension;
  bool Usable;
};

class ExtensionCheckTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionCheckTest, AnExtensionIsUsableWhenItFormsAFileName) {
  EXPECT_EQ(ExtensionUsable(GetParam().Extension), GetParam().Usable) << GetParam().Extension;
}

// An empty extension counts as usable, and so do inner dots and blanks. Path separators,
// wildcards, quotes, a colon, angle brackets, a bar and a tab are refused, as are 300 characters,
// more than the 255 bytes common file systems allow for a name.
INSTANTIATE_TEST_SUITE_P(
    Extensions, ExtensionCheckTest,
    testing::Values(ExtensionCase{"Plain", "sdf", true}, ExtensionCase{"Empty", "", true},
                    ExtensionCase{"TwoParts", "tar.gz", true}, ExtensionCase{"Blank", "my ext", true},
                    ExtensionCase{"Asterisk", "*", false}, ExtensionCase{"Question", "s?f", false},
                    ExtensionCase{"Slash", "a/b", false}, ExtensionCase{"Backslash", "a\\b", false},
                    ExtensionCase{"Colon", "c:", false}, ExtensionCase{"Quote", "\"x\"", false},
                    ExtensionCase{"Angles", "<x>", false}, ExtensionCase{"Bar", "a|b", false},
                    ExtensionCase{"Tab", "a\tb", false},
                    ExtensionCase{"TooLong", AnsiString(300, 'x'), false}),
    [](const testing::TestParamInfo<ExtensionCase>& param) { return std::string(param.param.Name); });

TEST(FolderCheckTest, AFolderIsUsableWhenItExistsAndCanBeListed) {
  ScratchFolder scratch;
  // The temporary stream closes at the end of this statement, so the file exists on disk before
  // the checks start.
  std::ofstream(scratch.Path() + "/file.txt") << "x";
  EXPECT_TRUE(FolderUsable(scratch.Path()));
  EXPECT_TRUE(FolderUsable(scratch.Path() + "/"));
  EXPECT_FALSE(FolderUsable(scratch.Path() + "/missing"));
  // Existing is not enough, since a plain file at the path is refused.
  EXPECT_FALSE(FolderUsable(scratch.Path() + "/file.txt"));
  // Unlike an empty extension, an empty folder name is not usable.
  EXPECT_FALSE(FolderUsable(""));
}

}  // namespace
