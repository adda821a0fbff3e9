/*
 * Checks that the clipboard formats for array fields are registered under their expected names,
 * and that an array copied to the clipboard can be rebuilt with the same rows from its binary
 * block, next to a plain text copy. The fixture registers the formats first, because the test
 * bodies read their numbers from the shared record.
 */
#include "forms/ui/fieldformats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/fieldclipboard.h"
#include "platform/gui/clipbrd.h"
#include "platform/rtl/streams.h"
#include "records/singleentry.h"

namespace {

using namespace std::string_literals;

class FieldFormats : public testing::Test {
 protected:
  void SetUp() override { RegisterFieldClipboardFormats(); }

  // A two-column real array with the rows of text.
  static std::unique_ptr<TSingleEntry> RealArray(const char* text, bool range = false) {
    auto value = std::make_unique<TSingleEntry>(nullptr, 3, 2, range, false, nullptr);
    if (text != nullptr) {
      EXPECT_TRUE(value->ContentFromText(text));
    }
    return value;
  }

  static std::string Stream(TSingleEntry& value) {
    TMemoryStream stream;
    value.SaveToStream(stream);
    // The size is passed because the stream can hold zero bytes, at which a plain C string would
    // end.
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
};

TEST_F(FieldFormats, NineNamedFormatsExistAfterStartUp) {
  const TFieldClipboardFormats& f = FieldClipboardFormats();
  const struct {
    uint16_t number;
    const char* name;
  } formats[] = {{f.BooleanArray, "BOOLEAN_ARRAY"},
                 {f.RealArray, "REAL_ARRAY"},
                 {f.EnumeratedArray, "ENUMERATED_ARRAY"},
                 {f.IntegerArray, "INTEGER_ARRAY"},
                 {f.AnsiStringArray, "ANSIString_ARRAY"},
                 {f.ListArray, "LIST_ARRAY"},
                 {f.CustomData, "CUSTOM_DATA"},
                 {f.DateArray, "DATE_ARRAY"},
                 {f.RealSelectedArray, "REAL_SELECTED_ARRAY"}};
  for (const auto& format : formats) {
    // Windows gives registered format names numbers from 0xC000 up, so a lower value means that
    // the registration failed.
    EXPECT_GE(format.number, 0xC000) << format.name;
    EXPECT_EQ(GetClipboardFormatName(format.number), format.name);
  }
  EXPECT_EQ(ArrayClipboardFormat(3), f.RealArray);
  EXPECT_EQ(ArrayClipboardFormat(1), 0) << "a structure has no array format";
}

TEST_F(FieldFormats, CopyPutsTheBlockAndTheText) {
  auto value = RealArray("1\t2\r\n3\t4\r\n");
  ASSERT_EQ(value->NRow(), 2);
  ASSERT_TRUE(CopyArrayToClipboard(*value, 2));
  const std::string block = Clipboard()->GetAsBytes(FieldClipboardFormats().RealArray);
  // The s suffix keeps the three zeros after the 2; without it the string would end after one
  // byte. The column count 2 takes two bytes, low byte first, then come range 0 and atom 0.
  EXPECT_EQ(block, "\x02\x00\x00\x00"s + Stream(*value)) << "column count, range byte, atom byte, stream";
  EXPECT_EQ(Clipboard()->AsText(), value->AsText());
  EXPECT_NE(Clipboard()->AsText().find("\r\n"), AnsiString::npos);

  auto pasted = RealArray(nullptr);
  ASSERT_TRUE(ReadArrayBlock(block, 2, *pasted));
  EXPECT_EQ(pasted->AsText(), value->AsText());
}

}  // namespace
