// The stored record of a field definition: golden bytes at each data version, damaged records and
// the file form.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// Compares the stored form of field definitions with bytes written by hand as hex text. Each
// record case fills a definition, saves it at its data version, checks the bytes and loads them
// back; the same cases are cut short and sent through files. The tests after them build their own
// records to probe the tail of version 11, the columns beyond the ninth and the equation. Loading
// returns the number of bytes consumed, or -1 for a damaged record.
std::string Hex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// {6F9619FF-8B86-D011-B42D-00C04FC964FF}
const TGUID kPluginID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

struct TRecordCase {
  const char* Name;
  // Decides which parts the record has: the GUID is absent at 0 and present at 1, the equation
  // comes with 2, and the tail is there at 11 but not at 10.
  int32_t DataVersion;
  // Made by hand from the record's layout (s8 texts, little-endian numbers, GUID in Windows layout).
  std::string Golden;
  // The definition the bytes hold, as the program has it in memory.
  std::function<void(TSingleBase&)> Fill;
  // What the file-name part of the list names keeps.
  std::function<void(TSingleBase&)> Stored;
};

void Real3(TSingleBase& d) {
  d.FieldName = "Shifts";
  d.DefaultValue = "1.5...2";
  d.MinimalValue = "0";
  d.MaximalValue = "100";
  d.TypeFlag = tfAtomAssigned | tfRange;
  d.ArraySize = 3;
  d.FieldType = 3;
  d.ThisID = 7;
  // The two bytes differ so that their order shows: 0x0102 is stored as 02 01.
  d.ExportFlags = 0x0102;
  d.ImportFlags = 0x0304;
  d.ColomnDescription[1] = "H";
  d.ColomnDescription[2] = "C";
  d.ColomnDescription[3] = "N";
  // One path uses slashes and the other backslashes, and both must lose their folders when
  // written.
  d.ListName[1] = "/home/user/lists/units.lst";
  d.ListName[3] = "C:\\Lists\\n.lst";
}

const TRecordCase kCases[] = {
    {"RealArrayOfThreeColumns", 11,
     Hex("0653686966747307312e352e2e2e32013003313030030303000000070000000000000002010403000000000000000000"
         "00000000000000014809756e6974732e6c7374014300014e056e2e6c737400000000000000000000000000000000"),
     Real3,
     [](TSingleBase& d) {
       // The golden bytes hold 09 and "units.lst", the length and the name without its folder, so
       // a loaded definition cannot have the path it was saved with.
       d.ListName[1] = "units.lst";
       d.ListName[3] = "n.lst";
     }},
    {"PackedArrayKeepsTwoPairs",
     10,
     Hex("08537065637472756d000000000511000000080000000000000000000000000000000000000000000000000000000178"
         "00017900"),
     [](TSingleBase& d) {
       d.FieldName = "Spectrum";
       // Five is stored as the array size, yet the golden bytes end after two pairs, 01 78 00 and
       // 01 79 00: a column name and an empty list name each.
       d.ArraySize = 5;
       d.FieldType = ftPackedArray;
       d.ThisID = 8;
       d.ColomnDescription[1] = "x";
       d.ColomnDescription[2] = "y";
     },
     {}},
    {"SingleFieldOfVersion0HasNoGUID", 0,
     Hex("02494401310000140005000000030000000000000000000000076964732e6c7374"),
     [](TSingleBase& d) {
       d.FieldName = "ID";
       d.DefaultValue = "1";
       // The two flags together are the byte 14 of the golden record, which follows the empty
       // minimum and maximum.
       d.TypeFlag = tfIndex | tfAutoIncrement;
       d.FieldType = 5;
       d.ThisID = 3;
       d.ListName[1] = "lists/ids.lst";
     },
     [](TSingleBase& d) { d.ListName[1] = "ids.lst"; }},
    {"TextFieldOfVersion1",
     1,
     Hex("054e6f746573046e6f6e6500000000080000000400000000000000ffff00000000000000000000000000000000000000"),
     [](TSingleBase& d) {
       d.FieldName = "Notes";
       d.DefaultValue = "none";
       d.FieldType = ftText;
       d.ThisID = 4;
       d.ExportFlags = 0xFFFF;
     },
     {}},
    {"CalculatedOfVersion2",
     2,
     Hex("054d6173733200000020000b000000090000000000000000000000000000000000000000000000000000000008005b4d"
         "6173735d2a32"),
     [](TSingleBase& d) {
       d.FieldName = "Mass2";
       d.TypeFlag = tfButton;
       d.FieldType = ftCalculated;
       d.ThisID = 9;
       // Unlike the other texts, the equation has a two-byte length: 08 00 stands before its eight
       // characters.
       d.Equation = "[Mass]*2";
     },
     {}},
    {"FunctionChildOfARecord",
     11,
     Hex("0543757276650000000000100000000d0000000c0000000000000000000000000000000000000000000000000e00793d"
         "782a780d0a783d302e2e313000000000000000000000000000000000"),
     [](TSingleBase& d) {
       d.FieldName = "Curve";
       d.FieldType = ftFunction;
       d.ThisID = 13;
       d.ParentID = 12;
       // The line break counts as two characters, so the length is 7 + 7 = 14, stored as 0e 00.
       // The sixteen zero bytes after the text are the tail of version 11.
       d.Equation = "y=x*x\r\nx=0..10";
     },
     {}},
    {"PluginField",
     11,
     Hex("0653616d706c650000000000f40100000e0000000000000000000000ff19966f868b11d0b42d00c04fc964ff00000000"
         "00000000000000000000000000"),
     [](TSingleBase& d) {
       d.FieldName = "Sample";
       d.FieldType = ftPluginType;
       d.ThisID = 14;
       // The first three parts of the GUID are stored with their bytes reversed, 6F9619FF as ff 19
       // 96 6f, and the last eight bytes in order.
       d.FDLLID = kPluginID;
     },
     {}},
};

// Compares the members that the record carries. A member added to the record must be added here
// too, or its loss in loading would go unnoticed by the read-back checks.
void ExpectSameStored(const TSingleBase& a, const TSingleBase& b) {
  EXPECT_EQ(a.FieldName, b.FieldName);
  EXPECT_EQ(a.DefaultValue, b.DefaultValue);
  EXPECT_EQ(a.MinimalValue, b.MinimalValue);
  EXPECT_EQ(a.MaximalValue, b.MaximalValue);
  EXPECT_EQ(a.Equation, b.Equation);
  EXPECT_EQ(a.ColomnDescription, b.ColomnDescription);
  EXPECT_EQ(a.ListName, b.ListName);
  EXPECT_EQ(a.TypeFlag, b.TypeFlag);
  EXPECT_EQ(a.ArraySize, b.ArraySize);
  EXPECT_EQ(a.FieldType, b.FieldType);
  EXPECT_EQ(a.ThisID, b.ThisID);
  EXPECT_EQ(a.ParentID, b.ParentID);
  EXPECT_EQ(a.ExportFlags, b.ExportFlags);
  EXPECT_EQ(a.ImportFlags, b.ImportFlags);
  EXPECT_TRUE(a.FDLLID == b.FDLLID);
}

std::string StreamBytes(TMemoryStream& s) {
  // The size is passed along because records contain zero bytes, at which a plain C string would
  // end.
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

std::string Saved(const TSingleBase& d, int32_t version) {
  TMemoryStream s;
  const int32_t written = d.SaveToStream(s, version);
  // The stream starts empty, so the returned count must equal its whole size.
  EXPECT_EQ(written, s.Size());
  return StreamBytes(s);
}

class TReadStream : public TMemoryStream {
 public:
  explicit TReadStream(const std::string& bytes) {
    Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, where a load would find nothing to read.
    SetPosition(0);
  }
};

class FieldRecord : public testing::TestWithParam<TRecordCase> {};

TEST_P(FieldRecord, WritesTheGoldenBytesAndReadsThemBack) {
  const TRecordCase& c = GetParam();
  TSingleBase written;
  c.Fill(written);
  EXPECT_EQ(Saved(written, c.DataVersion), c.Golden);

  TSingleBase expected;
  c.Fill(expected);
  // An empty Stored converts to false and means that the definition comes back as it was filled.
  // Calling it unchecked would throw.
  if (c.Stored) c.Stored(expected);
  TReadStream in(c.Golden);
  TSingleBase read;
  EXPECT_EQ(read.LoadFromStream(in, c.DataVersion, true), static_cast<int32_t>(c.Golden.size()));
  EXPECT_EQ(in.Position(), in.Size());
  ExpectSameStored(read, expected);
  // Saving what was read gives the same bytes again, since list names already without a folder
  // stay as they are.
  EXPECT_EQ(Saved(read, c.DataVersion), c.Golden);
}

TEST_P(FieldRecord, ARecordCutAtAnyByteFails) {
  const TRecordCase& c = GetParam();
  // Starts with an empty stream and stops one byte short of the full record. The last argument is
  // true, so at version 11 the tail counts as part of the record and a cut inside it fails too.
  for (size_t n = 0; n < c.Golden.size(); ++n) {
    TReadStream in(c.Golden.substr(0, n));
    TSingleBase read;
    EXPECT_EQ(read.LoadFromStream(in, c.DataVersion, true), -1) << "cut at " << n;
  }
}

TEST_P(FieldRecord, TheFileFormIsTheStreamForm) {
  const TRecordCase& c = GetParam();
  TSingleBase written;
  c.Fill(written);
  const AnsiString path = CreateTempFile("", "field");
  File f;
  AssignFile(f, path);
  // A record size of 1 makes the file count in bytes.
  Rewrite(f, 1);
  EXPECT_EQ(written.SaveToFile(f, c.DataVersion), static_cast<int32_t>(c.Golden.size()));
  CloseFile(f);

  TMemoryStream bytes;
  bytes.LoadFromFile(path);
  EXPECT_EQ(StreamBytes(bytes), c.Golden);

  const int handle = FileOpen(path, fmOpenRead);
  ASSERT_GE(handle, 0);
  TSingleBase read;
  EXPECT_EQ(read.LoadFromFile(handle, c.DataVersion, true), static_cast<int32_t>(c.Golden.size()));
  FileClose(handle);
  TSingleBase expected;
  c.Fill(expected);
  if (c.Stored) c.Stored(expected);
  ExpectSameStored(read, expected);

  // Every seventh cut keeps the number of files small; the stream test above already covers each
  // length.
  for (size_t n = 0; n < c.Golden.size(); n += 7) {
    const int cut = FileCreate(path);
    ASSERT_GE(cut, 0);
    FileWrite(cut, c.Golden.data(), static_cast<int64_t>(n));
    // The same handle is read next, so it must go back to the start after the write.
    FileSeek(cut, 0, 0);
    EXPECT_EQ(read.LoadFromFile(cut, c.DataVersion, true), -1) << "cut at " << n;
    FileClose(cut);
  }
  DeleteFile(path);
}

INSTANTIATE_TEST_SUITE_P(Versions, FieldRecord, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TRecordCase>& p) { return p.param.Name; });

TEST(FieldRecordTail, WithoutTheMarkerTheSixteenZeroBytesStayUnread) {
  TSingleBase d;
  Real3(d);
  const std::string bytes = Saved(d, 11);
  // An empty tail is four 32-bit zeros: two numbers and the lengths of two blocks without content.
  ASSERT_EQ(bytes.substr(bytes.size() - 16), std::string(16, '\0'));
  TReadStream in(bytes);
  TSingleBase read;
  EXPECT_EQ(read.LoadFromStream(in, 11, false), static_cast<int32_t>(bytes.size() - 16));
  EXPECT_EQ(in.Position(), in.Size() - 16);
  // Version 10 writes the same record without the tail, so the two differ in the last sixteen
  // bytes alone.
  EXPECT_EQ(Saved(d, 10), bytes.substr(0, bytes.size() - 16));
}

std::string I32(int32_t v) {
  std::string s(4, '\0');
  // Shifting the unsigned form is well defined for negative numbers too: -5 becomes fb ff ff ff,
  // lowest byte first.
  for (int i = 0; i < 4; ++i)
    s[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

TEST(FieldRecordTail, ItsBlocksAreSkippedOnlyWithinWhatRemains) {
  TSingleBase d;
  d.FieldName = "A";
  d.FieldType = 5;
  // Saved at version 10, the record has no tail, so each case can append its own and load the
  // whole as version 11.
  const std::string head = Saved(d, 10);
  struct {
    // The first tail takes 4 + 4 + 4 + 3 + 4 + 2 = 21 bytes. A negative length skips nothing,
    // which leaves four numbers or 16 bytes, while a length greater than the remaining bytes makes
    // the record fail.
    std::string Tail;
    int32_t Result;  // beyond the head; -1 a damaged record
  } cases[] = {
      {I32(1) + I32(2) + I32(3) + "abc" + I32(2) + "de", 21},
      {I32(1) + I32(2) + I32(-5) + I32(0), 16},
      {I32(1) + I32(2) + I32(3) + "ab", -1},
      {I32(1) + I32(2) + I32(0) + I32(0x7FFFFFFF), -1},
      {I32(1) + I32(2) + I32(0) + I32(3) + "ab", -1},
  };
  for (const auto& c : cases) {
    TReadStream in(head + c.Tail);
    TSingleBase read;
    const int32_t result = read.LoadFromStream(in, 11, true);
    EXPECT_EQ(result, c.Result < 0 ? -1 : static_cast<int32_t>(head.size()) + c.Result);
    // The name is there even when the load returns -1, because it is read before the tail is found
    // damaged. A caller must go by the result, not by the filled members.
    EXPECT_EQ(read.FieldName, "A");
  }
}

TEST(FieldRecordColumns, PairsBeyondTheNinthAreWrittenEmptyAndDroppedWhenRead) {
  TSingleBase d;
  d.FieldName = "Wide";
  d.FieldType = 3;
  d.ArraySize = 11;
  // Columns count from 1, and element 0 stays empty.
  for (size_t c = 1; c <= 9; ++c) d.ColomnDescription[c] = "c" + std::to_string(c);
  const std::string bytes = Saved(d, 10);
  // Column 9, then columns 10 and 11 with empty names and lists.
  EXPECT_EQ(bytes.substr(bytes.size() - 8), Hex("0263390000000000"));
  TReadStream in(bytes);
  TSingleBase read;
  // The full size is returned, so the pairs of columns 10 and 11 are consumed although there is no
  // place to keep them.
  EXPECT_EQ(read.LoadFromStream(in, 10, false), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(read.ColomnDescription, d.ColomnDescription);
}

TEST(FieldRecordEquation, ALongEquationIsWrittenCut) {
  TSingleBase d;
  d.FieldType = ftCalculated;
  // 70000 characters exceed the 65535 that a two-byte length can express. The writer cuts the text
  // to 65500, so the length always agrees with what follows it.
  d.Equation = std::string(70000, 'x');
  const std::string bytes = Saved(d, 11);
  TReadStream in(bytes);
  TSingleBase read;
  EXPECT_EQ(read.LoadFromStream(in, 11, true), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(read.Equation, std::string(65500, 'x'));
}

TEST(FieldRecordEquation, RecordsBeforeVersion2HaveNone) {
  TSingleBase d;
  d.FieldType = ftCalculated;
  d.Equation = "1";
  for (int32_t version : {0, 1}) {
    const std::string bytes = Saved(d, version);
    // Version 0 has no GUID, but its closing empty pair is zero just like the start of the empty
    // GUID in version 2. The prefix check therefore holds only while the definition has no plugin,
    // column or list name.
    EXPECT_EQ(bytes, Saved(d, 2).substr(0, bytes.size())) << version;
    TReadStream in(bytes);
    TSingleBase read;
    // The earlier text shows that loading an old record clears the equation instead of leaving it
    // as it was.
    read.Equation = "before";
    EXPECT_EQ(read.LoadFromStream(in, version, false), static_cast<int32_t>(bytes.size())) << version;
    EXPECT_EQ(read.Equation, "") << version;
  }
}

}  // namespace
