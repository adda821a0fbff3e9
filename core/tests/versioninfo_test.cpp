/*
 * Checks that the version texts and the fixed version record agree with each other and that an
 * unknown key gives an empty text.
 */
#include "core/versioninfo.h"

#include <gtest/gtest.h>

TEST(VersionInfo, TextsComeFromTheBuild) {
  // Read at start-up, before any test runs.
  EXPECT_EQ(InternalName, "Zarn");
  EXPECT_EQ(ProductName, "Zarn");
  EXPECT_FALSE(FileVersion.empty());
  EXPECT_EQ(FileVersion, ProductVersion);
  // Searching backwards from position 0 can match only there, so this tests the prefix.
  EXPECT_EQ(Comments.rfind("Built ", 0), 0u);
  EXPECT_EQ(GetVersionString("FileVersion"), std::u16string(FileVersion.begin(), FileVersion.end()));
  EXPECT_EQ(GetVersionString("NoSuchKey"), u"");
  EXPECT_EQ(SpecialBuild, "");
  EXPECT_EQ(FixedFileInfo.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(FixedFileInfo.dwFileVersionMS, FixedFileInfo.dwProductVersionMS);
}
