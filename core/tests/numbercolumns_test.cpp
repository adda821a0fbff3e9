// Right-aligned number columns of the stored text tables.
#include "core/numbercolumns.h"

#include <gtest/gtest.h>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/pascalfile.h"

namespace {

TEST(NumberColumns, ABlankOnlyWhereANumberFillsItsColumnAfterAnother) {
  const struct {
    const char* Name;
    int64_t Value;
    int32_t Width;
    bool FollowsNumber;
    const char* Text;
  } cases[] = {
      {"Narrower", 123, 5, true, "  123"},
      {"OneShort", 1234, 5, true, " 1234"},
      {"FillsAfterANumber", 12345, 5, true, " 12345"},
      {"FillsFirstOnTheLine", 12345, 5, false, "12345"},
      {"WiderAfterANumber", 1234567, 5, true, " 1234567"},
      {"WiderFirstOnTheLine", 1234567, 5, false, "1234567"},
      {"NegativeFills", -1234, 5, true, " -1234"},
      {"NegativeNarrower", -12, 5, true, "  -12"},
      {"TenDigitsInTen", 1234567890, 10, true, " 1234567890"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnNumber(c.Value, c.Width, c.FollowsNumber), c.Text) << c.Name;
}

TEST(NumberColumns, RealsKeepThePointAndTheBlankBeforeAFullColumn) {
  const struct {
    const char* Name;
    double Value;
    bool FollowsNumber;
    const char* Text;
  } cases[] = {
      {"Narrower", 0.005, true, "       0.005"},
      {"RoundsToThreeDecimals", 2.0 / 3.0, true, "       0.667"},
      {"NegativeNarrower", -12.5, true, "     -12.500"},
      {"FillsAfterANumber", 12345678.0, true, " 12345678.000"},
      {"FillsFirstOnTheLine", 12345678.0, false, "12345678.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnReal(c.Value, 12, 3, c.FollowsNumber), c.Text) << c.Name;
}

TEST(NumberColumns, ARowReadsBackNumberByNumber) {
  ScratchFolder folder;
  const AnsiString name = folder.Name("row.txt");
  const int64_t values[] = {99999, 12345, 7, 1234567890, 123456, 0, 65535};
  const int32_t widths[] = {5, 5, 5, 10, 10, 5, 5};
  TextFile t;
  AssignFile(t, name);
  Rewrite(t);
  TNumberColumns row(t);
  for (size_t i = 0; i < std::size(values); ++i) row.Number(values[i], widths[i]);
  row.Text(" name");
  row.Number(12, 2);
  WriteLineEnd(t);
  CloseFile(t);
  EXPECT_EQ(ScratchFolder::Read(name), "99999 12345    7 1234567890    123456    0 65535 name12\r\n");

  Reset(t);
  for (int64_t expected : values) {
    int64_t value = 0;
    Read(t, value);
    EXPECT_EQ(value, expected);
  }
  CloseFile(t);
}

}  // namespace
