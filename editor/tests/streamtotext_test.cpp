// The text form of byte blocks kept with the editor's search options.
#include "editor/streamtotext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/streams.h"

namespace {

// The write leaves the stream at its end, so the expected texts come out only if StreamToText does
// not depend on the position it is handed.
AnsiString TextOf(const std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  AnsiString text;
  StreamToText(&s, text);
  return text;
}

struct TTextCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  const char* Text;
};

class StreamToTextCases : public testing::TestWithParam<TTextCase> {};

TEST_P(StreamToTextCases, GivesTheText) {
  EXPECT_EQ(TextOf(GetParam().Bytes), GetParam().Text);
}

// Six digits of size, then four characters for three bytes: the first gathers the top two bits of
// the bytes, the others carry the low six bits, each value added to '0'. For FF 00 41 the top bits
// give 3 + 0 * 4 + 1 * 16 = 19, 'C', and the low bits 63, 0 and 1 give "o01".
INSTANTIATE_TEST_SUITE_P(
    Blocks, StreamToTextCases,
    testing::Values(TTextCase{"Empty", {}, "000000"},
                    TTextCase{"HighBitsInTheFirstCharacter", {0xFF, 0x00, 0x41}, "000003Co01"},
                    TTextCase{"OneBytePaddedWithZeros", {0x41}, "0000011100"},
                    TTextCase{"FullGroupsOnly", {1, 2, 3, 0xC0, 0x80, 0x40}, "0000060123K000"},
                    TTextCase{"FourBytesTwoGroups", {0, 0, 0, 0x3F}, "00000400000o00"}),
    [](const testing::TestParamInfo<TTextCase>& i) { return i.param.Name; });

TEST(StreamToText, AMissingStreamIsEmpty) {
  AnsiString text = "old";
  StreamToText(nullptr, text);
  EXPECT_EQ(text, "000000");
}

TEST(StreamToText, AMillionBytesTakeTheLongSizeAndEveryCharacterLiesBetweenZeroAndSmallO) {
  const AnsiString text = TextOf(std::vector<uint8_t>(1000000, 0xA5));
  // A million needs a seventh digit, so the size becomes 'A' and nine digits; the 333334th group
  // holds one byte and padding.
  EXPECT_EQ(text.substr(0, 10), "A001000000");
  EXPECT_EQ(text.size(), 10u + (1000000 + 2) / 3 * 4);
  for (const char c : text.substr(10)) ASSERT_TRUE(c >= '0' && c <= 'o') << static_cast<int>(c);
}

}  // namespace
