// One cache-file block of each registry: the bytes, field by field in the file's order, and
// reading them back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/streams.h"
#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfind.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"

namespace {

// Little-endian fields written out by hand.
std::string I32(uint32_t v) {
  // The lowest byte goes first, each char keeping the low 8 bits of its shift: 77 becomes 4D 00 00
  // 00, and 0xFFFFFFFF, used for -1, becomes four FF bytes.
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// A stored text is its 32-bit length and then its characters, with no terminating zero: "Pic"
// takes 7 bytes, 03 00 00 00 50 69 63.
std::string Text(const std::string& s) {
  return I32(static_cast<uint32_t>(s.size())) + s;
}
std::string Hex(const char* hex) {
  std::string bytes;
  // Takes two digits at a time, so "0100" gives the bytes 01 and 00. p[1] is looked at only when
  // p[0] is not the end, which keeps the loop inside the string.
  for (const char* p = hex; p[0] && p[1]; p += 2) bytes += char(std::stoi(std::string(p, 2), nullptr, 16));
  return bytes;
}
// 46000.5 as a little-endian double: /usr/bin/python3 -c "import struct; print(struct.pack('<d',
// 46000.5).hex())"
const std::string kDate = Hex("000000001076e640");
// The fraction is one half, which a double holds exactly, so dates can be compared for equality
// after a round trip.
constexpr TDateTime kDateValue = 46000.5;
// The GUID {6F9619FF-8B86-D011-B42D-00C04FC964FF} as stored:
// /usr/bin/python3 -c "import uuid;
// print(uuid.UUID('{6F9619FF-8B86-D011-B42D-00C04FC964FF}').bytes_le.hex())"
const std::string kGUIDBytes = Hex("ff19966f868b11d0b42d00c04fc964ff");
// The first three fields are numbers and are stored low byte first (6F9619FF as ff 19 96 6f),
// while the last eight bytes keep their order. That is why kGUIDBytes does not read like this
// line.
constexpr TGUID kGUID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

// The registries have no common type here, so each case hides its own behind std::function. This
// lets one array and one pair of tests serve them all.
struct TBlockCase {
  const char* Name;
  std::function<std::string()> Save;           // fills a registry with one record and writes its block
  std::function<bool(TStream&)> LoadsTheSame;  // reads the block into a new registry and compares
  std::string Expected;
};

template <class TRegistry, class TRecord>
TBlockCase Case(const char* name, const TRecord& record, std::string bytes) {
  // Both functions hold their own copy of the record, since they run long after the argument is
  // gone. The block's record count, always 1 here, is put in front of the given bytes, so the
  // table lists only the record's fields.
  return {name,
          [record] {
            TRegistry registry;
            registry.Append(record);
            TStringStream stream;
            registry.SaveToStream(stream);
            return stream.DataString();
          },
          [record](TStream& stream) {
            TRegistry registry;
            registry.Append(TRecord{});  // replaced by the block's records
            registry.LoadFromStream(stream);
            // Records count from 1. Had loading added to the registry instead of replacing its
            // content, the empty record would still be there and MaxIndex would be 2.
            return registry.MaxIndex() == 1 && registry.GetRecord(1) == record;
          },
          I32(1) + bytes};
}

// The order in a block is not the order in the record. The service block, for one, has the data
// text before the menu name, and the search block writes the record's 6, 2, 1, 0 as 6, 2, 0, 1.
// Neighbouring fields mostly get different values so that a swap shows up. Texts with a zero byte
// inside, such as the bitmap, need their length given.
const TBlockCase kCases[] = {
    Case<TCustomData>("Data",
                      TCustomDataRecord{kGUID, "/p/d.so", "Data\r\nVerb", "Data", true, false, true, false,
                                        true, 1234, kDateValue},
                      Text("/p/d.so") + Text("Data\r\nVerb") + Text("Data") + I32(1234) + kDate + kGUIDBytes +
                          Hex("0100010001")),
    Case<TCustomGraphic>("Graphic",
                         TCustomGraphicRecord{kGUID, "/p/g.so", "Pic\r\nx", "Pic", 5, 3, 1, 0,
                                              std::string("BM\0i", 4), true, false, 77, kDateValue},
                         Text("/p/g.so") + Text("Pic\r\nx") + Text("Pic") + I32(77) + kDate + kGUIDBytes +
                             Hex("0100") + I32(5) + I32(3) + I32(1) + I32(0) + I32(4) +
                             std::string("BM\0i", 4)),
    Case<TCustomService>("Service", TCustomServiceRecord{"/p/s.so", "Menu", "Sub|A|B", 9, kDateValue},
                         Text("/p/s.so") + Text("Sub|A|B") + Text("Menu") + I32(9) + kDate),
    Case<TCustomFormat>("Format",
                        TCustomFormatRecord{"Fmt", "fmt", "/p/f.so", -1, 7, 10, 1, 0, 2, 11, kDateValue},
                        Text("/p/f.so") + Text("Fmt") + Text("fmt") + I32(11) + kDate + I32(0xFFFFFFFF) +
                            I32(7) + I32(10) + I32(1) + I32(0) + I32(2)),
    Case<TCustomHelp>("Help", TCustomHelpRecord{"/p/h.so", "H.hlp", "Help title", 12, kDateValue},
                      Text("/p/h.so") + Text("Help title") + Text("H.hlp") + I32(12) + kDate),
    Case<TCustomSearch>(
        "Search", TCustomSearchRecord{"/p/q.so", "Query", 6, 2, 1, 0, kGUID, 13, kDateValue},
        Text("/p/q.so") + Text("Query") + I32(13) + kDate + I32(6) + I32(2) + I32(0) + I32(1) + kGUIDBytes),
    Case<TCustomStructure>("Structure", TCustomStructureRecord{"/p/x.so", "XYZ", "xyz", 12, 14, kDateValue},
                           Text("/p/x.so") + Text("XYZ") + Text("xyz") + I32(14) + kDate + I32(12)),
    Case<TCustomImportExport>("ImportExport",
                              TCustomImportExportRecord{"/p/i.so", "Tables", "ext", 3, 15, kDateValue},
                              Text("/p/i.so") + Text("Tables") + Text("ext") + I32(15) + kDate + I32(3)),
    Case<TCustomWindow>(
        "Window",
        TCustomWindowRecord{"/p/w.so", "db.zov", "Name", "Details", 4, 2, 0, 0, true, false, 16, kDateValue},
        Text("/p/w.so") + Text("db.zov") + Text("Name") + Text("Details") + I32(16) + kDate + I32(0) +
            I32(0) + I32(4) + I32(2) + Hex("0001")),
};

class RegistryBlock : public ::testing::TestWithParam<TBlockCase> {};

TEST_P(RegistryBlock, WritesTheFieldsInFileOrderAndReadsThemBack) {
  EXPECT_EQ(GetParam().Save(), GetParam().Expected);
  // Reading starts from the bytes written by hand and not from what Save gave, so an error made
  // alike in writing and reading cannot cancel itself out. The position check then shows that no
  // byte of the block was left over.
  TStringStream stream(GetParam().Expected);
  EXPECT_TRUE(GetParam().LoadsTheSame(stream));
  EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_P(RegistryBlock, ShortBlockIsAReadError) {
  // The cuts leave no count at all, half of the 4-byte count, and a last field that lacks one
  // byte.
  for (size_t cut : {size_t{0}, size_t{2}, GetParam().Expected.size() - 1}) {
    TStringStream stream(GetParam().Expected.substr(0, cut));
    EXPECT_THROW(GetParam().LoadsTheSame(stream), EReadError) << cut;
  }
}

// The case name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Registries, RegistryBlock, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(RegistryBlockText, StoredTextEndsAtItsFirstZeroByte) {
  TCustomHelp registry;
  // The length 12 covers the 7 characters of the path, the zero byte and "junk", so the record
  // really holds text past the zero.
  registry.Append({std::string("/p/h.so\0junk", 12), "f", "t", 1, kDateValue});
  TStringStream stream;
  registry.SaveToStream(stream);
  // Skips the 4-byte record count, then takes 4 bytes of length and 7 of path. The length must be
  // 7, not 12.
  EXPECT_EQ(stream.DataString().substr(4, 11), Text("/p/h.so"));
}

TEST(RegistryBlockText, LengthBeyondTheBlockIsAReadErrorAndKeepsTheRecords) {
  TCustomHelp registry;
  registry.Append({"/p/kept.so", "f", "t", 1, kDateValue});
  // Only three bytes follow the length. The first value is the largest signed 32-bit number and
  // the second is -1 when read as signed, so a check made in signed arithmetic is tried at both
  // ends.
  for (uint32_t length : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
    TStringStream stream(I32(1) + I32(length) + "abc");
    EXPECT_THROW(registry.LoadFromStream(stream), EReadError);
    // The old record must survive, so a load may replace the registry's content only once the
    // block has been read.
    EXPECT_EQ(registry.MaxIndex(), 1u);
    EXPECT_EQ(registry.GetRecord(1).FDLLName, "/p/kept.so");
  }
}

TEST(RegistryBlockText, ServiceMenuItemNameOfMoreThan100CharactersIsAReadError) {
  // Both sides of the limit: 100 characters are read back whole, 101 are refused. Saving accepts
  // both lengths, so the limit shows only at reading.
  for (size_t length : {size_t{100}, size_t{101}}) {
    TCustomService registry;
    registry.Append({"/p/s.so", std::string(length, 'm'), "Sub|A", 9, kDateValue});
    TStringStream stream;
    registry.SaveToStream(stream);
    // Writing left the position at the end, where there would be nothing to read.
    stream.SetPosition(0);
    TCustomService readBack;
    if (length <= 100) {
      readBack.LoadFromStream(stream);
      EXPECT_EQ(readBack.GetRecord(1).FMenuItemName.size(), length);
    } else {
      EXPECT_THROW(readBack.LoadFromStream(stream), EReadError);
    }
  }
}

}  // namespace
