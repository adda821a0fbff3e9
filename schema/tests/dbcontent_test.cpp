// The field list of a database: the fixed fields, its stored block, its text description, lookups,
// field matching and the dialog entry points.
#include "schema/dbcontent.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "schema/tests/blocktest.h"

namespace {

// {6F9619FF-8B86-D011-B42D-00C04FC964FF}
const TGUID kPluginID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

// The list keeps its own copy of the local field, so the returned pointer is to that copy. A test
// may change the field through it after adding, as the matching test does with ArraySize, but must
// not free it.
TSingleBase* AddField(TFullDBContent& list, const std::function<void(TSingleBase&)>& fill) {
  TSingleBase field;
  field.ZeroData();
  fill(field);
  list.Add(&field);
  return list.GetItem(list.Count() - 1);
}

// A list of every shape the text description carries.
std::unique_ptr<TFullDBContent> RichList() {
  // A new list already holds the three fixed fields, so the six added here take positions 3 to 8
  // and the text header counts 6.
  auto list = std::make_unique<TFullDBContent>();
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "Shifts";
    d.DefaultValue = "1.5";
    d.TypeFlag = tfAtomAssigned | tfRange;
    d.ArraySize = 3;
    d.FieldType = 3;
    d.ThisID = 7;
    // Column names and lists are indexed from 1, so entry 0 stays empty. Only the third column has
    // a list here, and the text therefore shows an empty list line before n.lst.
    d.ColomnDescription = {"", "H", "C", "N"};
    d.ListName[3] = "C:\\Lists\\n.lst";
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "Sample";
    d.FieldType = ftPluginType;
    d.ThisID = 8;
    d.FDLLID = kPluginID;
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "Mass2";
    d.FieldType = ftCalculated;
    d.ThisID = 9;
    d.Equation = "[Mass]*2";
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "Curve";
    d.FieldType = ftFunction;
    d.ThisID = 10;
    // The text puts the number of lines, 3, before an equation of this type, because the equation
    // itself contains line breaks. The ftCalculated equation above is written without a count.
    d.Equation = "y=x*x\r\nx=0..10\r\nstep=1";
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "Solvent";
    d.FieldType = 4;
    d.ThisID = 11;
    // The other list uses a drive and backslashes, this one forward slashes; the text must reduce
    // both to the bare file name.
    d.ListName[1] = "/home/user/solvents.lds";
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "Export";
    d.FieldType = 5;
    d.ThisID = 12;
    // Ten digits fill the column of ParentID and five fill that of ExportFlags. Without the extra
    // blank the numbers would run together and could not be told apart on reading.
    d.ParentID = 1234567890;
    d.ExportFlags = 12345;
  });
  return list;
}

// The description of RichList, made by hand: numbers right-aligned in 5, 5, 5, 10, 10, 5 and 5
// characters, a blank before a number that fills its column.
const char kRichText[] =
    "#Database_content 6\r\n"
    "    3    3    3         7         0    0    0 Shifts\r\n"
    "   H\r\n   C\r\n   N\r\n"
    "   \r\n   n.lst\r\n"
    "  500    0    0         8         0    0    0 Sample\r\n"
    "{6F9619FF-8B86-D011-B42D-00C04FC964FF}\r\n"
    "   11    0    0         9         0    0    0 Mass2\r\n"
    "[Mass]*2\r\n"
    "   16    0    0        10         0    0    0 Curve\r\n"
    "3\r\ny=x*x\r\nx=0..10\r\nstep=1\r\n"
    "    4    0    0        11         0    0    0 Solvent\r\n"
    "solvents.lds\r\n"
    "    5    0    0        12 1234567890 12345    0 Export\r\n";

// What the text description carries of a field (list names as file names).
void ExpectSameDescription(const TSingleBase& a, const TSingleBase& b) {
  // The arguments are not interchangeable: a is the original field and b the one read back.
  // DefaultValue is left out because the text does not carry it; the block test compares it
  // separately.
  EXPECT_EQ(a.FieldName, b.FieldName);
  EXPECT_EQ(a.FieldType, b.FieldType);
  EXPECT_EQ(a.TypeFlag, b.TypeFlag);
  EXPECT_EQ(a.ArraySize, b.ArraySize);
  EXPECT_EQ(a.ThisID, b.ThisID);
  EXPECT_EQ(a.ParentID, b.ParentID);
  EXPECT_EQ(a.ExportFlags, b.ExportFlags);
  EXPECT_EQ(a.ImportFlags, b.ImportFlags);
  EXPECT_EQ(a.ColomnDescription, b.ColomnDescription);
  // Only the original's path is cut to its file name, so b must already hold the bare name.
  // C:\Lists\n.lst in a thus matches n.lst in b.
  for (size_t c = 1; c <= MaxArrayColumns; ++c) EXPECT_EQ(ListFileName(a.ListName[c]), b.ListName[c]) << c;
  EXPECT_TRUE(a.FDLLID == b.FDLLID);
  EXPECT_EQ(a.Equation, b.Equation);
}

AnsiString WriteText(const ScratchFolder& folder, const TFullDBContent& list) {
  const AnsiString name = folder.Name("content.txt");
  TextFile t;
  AssignFile(t, name);
  Rewrite(t);
  // This has to be an EXPECT, since the fatal ASSERT macros work only in functions returning void.
  EXPECT_TRUE(list.SaveAsText(t));
  // The file must be closed before the name is returned, as the callers open it at once and would
  // otherwise miss buffered text.
  CloseFile(t);
  return name;
}

TEST(FieldList, ANewListHoldsTheThreeFixedFields) {
  const TFullDBContent list;
  ASSERT_EQ(list.Count(), 3);
  const struct {
    const char* Name;
    int32_t Type;
    uint8_t Flag;
  } fixed[] = {{"Structure", 1, tfIndex}, {"Brutto-formula", 2, 0}, {"Molecular weight", 3, 0}};
  for (int32_t i = 0; i < 3; ++i) {
    const TSingleBase* field = list.GetItem(i);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->FieldName, fixed[i].Name);
    EXPECT_EQ(field->FieldType, fixed[i].Type);
    // The fixed fields take the IDs 1 to 3, one more than their position, which is why the fields
    // added in other tests start at 4 or later.
    EXPECT_EQ(field->ThisID, i + 1);
    EXPECT_EQ(field->TypeFlag, fixed[i].Flag);
  }
  ScratchFolder folder;
  // The header counts only the fields after the fixed three, and the fixed ones are not written at
  // all, so a new list gives 0 and no further line.
  EXPECT_EQ(ScratchFolder::Read(WriteText(folder, list)), "#Database_content 0\r\n");
}

TEST(FieldList, SlotsHoldCopiesAndMayBeEmpty) {
  TFullDBContent list;
  TSingleBase mine;
  mine.FieldName = "Mine";
  list.Add(&mine);
  mine.FieldName = "Changed";
  // The source was renamed after Add, so the old name shows that the slot holds a copy.
  EXPECT_EQ(list.GetItem(3)->FieldName, "Mine");
  list.ClearItem(3);
  EXPECT_EQ(list.GetItem(3), nullptr);
  list.SetItem(3, &mine);
  EXPECT_EQ(list.GetItem(3)->FieldName, "Changed");
  // With four slots, index 4 equals the count and appends. The list then has five, so index 6 lies
  // beyond the count and raises.
  list.SetItem(4, &mine);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_THROW(list.SetItem(6, &mine), EListError);
  EXPECT_EQ(list.GetItemIndex(list.GetItem(4)), 4);
  // The search goes by address, not by content: slot 4 was filled from this very field, yet the
  // field itself is not found.
  EXPECT_EQ(list.GetItemIndex(&mine), -1);
  list.SetProtectedFlag(4, true);
  EXPECT_EQ(list.GetItem(4)->TypeFlag, tfProtected);
  TFullDBContent copy;
  copy.Assign(list);
  EXPECT_EQ(copy.Count(), 5);
  // Assign must copy the fields too; sharing them would let a change in one list show in the
  // other.
  EXPECT_NE(copy.GetItem(4), list.GetItem(4));
}

// ---- the stored block ----

std::string Record(const char* nameHex, const char* typeAndID, bool reserved) {
  // The leading 01 is the name's length, so nameHex must be exactly one byte. A record is 40 bytes
  // long, or 56 with the reserved 16. Type and ID come as little-endian 4-byte numbers, so
  // "05000000 04000000" is type 5 and ID 4.
  return Hex(std::string("01") + nameHex + "000000 0000" + typeAndID + "00000000 0000 0000") + Zeros(16) +
         Hex("00") + (reserved ? Zeros(16) : "");
}

// Fields A (main table), B (table 2) and C (every table).
std::unique_ptr<TFullDBContent> ThreeTables() {
  auto list = std::make_unique<TFullDBContent>();
  // The fixed fields are removed so that the golden blocks hold nothing but A, B and C.
  list->Clear();
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "A";
    d.FieldType = 5;
    d.ThisID = 4;
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "B";
    d.FieldType = 6;
    d.ThisID = 5;
    d.FTableIndex = 2;
  });
  AddField(*list, [](TSingleBase& d) {
    d.FieldName = "C";
    d.FieldType = 8;
    d.ThisID = 6;
    d.FTableIndex = -1;
  });
  return list;
}

// Name becomes part of the test's name, TableIndex selects what is saved (-1 for every table), and
// Fields lists the names expected after reading Golden back.
struct TBlockCase {
  const char* Name;
  int32_t DataVersion;
  int32_t TableIndex;
  std::string Golden;  // made by hand from the block's layout
  std::vector<AnsiString> Fields;
};

// The block starts with a little-endian 16-bit count. "0300" is a plain 3, while "0220" is 0x2002,
// a count of 2 with the marker bit 0x2000. The sizes are 2 + 3 * 40 = 122 bytes for version 10 and
// 2 + 16 + 2 * 56 = 130 for version 12. Table 2 leaves out A but keeps C, whose table index is -1.
const TBlockCase kBlocks[] = {
    {"Version10EveryTableHasNoMarker",
     10,
     -1,
     Hex("0300") + Record("41", "05000000 04000000", false) + Record("42", "06000000 05000000", false) +
         Record("43", "08000000 06000000", false),
     {"A", "B", "C"}},
    {"Version12TableTwoCarriesTheMarkerAndTheFieldsOfEveryTable",
     12,
     2,
     Hex("0220") + Zeros(16) + Record("42", "06000000 05000000", true) +
         Record("43", "08000000 06000000", true),
     {"B", "C"}},
};

class FieldBlock : public testing::TestWithParam<TBlockCase> {};

TEST_P(FieldBlock, MatchesTheGoldenBytesAndReadsBack) {
  const TBlockCase& c = GetParam();
  const auto list = ThreeTables();
  TMemoryStream out;
  EXPECT_EQ(list->SaveToStream(out, c.TableIndex, c.DataVersion), static_cast<int32_t>(c.Golden.size()));
  EXPECT_EQ(StreamBytes(out), c.Golden);

  // Reading starts from the golden bytes and not from the output just written, so a mistake shared
  // by writer and reader cannot cancel out.
  TReadStream in(c.Golden);
  TFullDBContent read;
  EXPECT_EQ(read.LoadFromStream(in, c.DataVersion), static_cast<int32_t>(c.Golden.size()));
  ASSERT_EQ(read.Count(), static_cast<int32_t>(c.Fields.size()));
  for (int32_t i = 0; i < read.Count(); ++i)
    EXPECT_EQ(read.GetItem(i)->FieldName, c.Fields[static_cast<size_t>(i)]);
  EXPECT_EQ(read.GetItem(0)->ThisID, list->SBFromName(c.Fields[0])->ThisID);
}

TEST_P(FieldBlock, TheFileFormIsTheStreamForm) {
  const TBlockCase& c = GetParam();
  ScratchFolder folder;
  const AnsiString name = folder.Name("block.bin");
  File f;
  AssignFile(f, name);
  // A record size of 1 makes the untyped file count in bytes, as the returned sizes do.
  Rewrite(f, 1);
  EXPECT_EQ(ThreeTables()->SaveToFile(f, c.TableIndex, c.DataVersion), static_cast<int32_t>(c.Golden.size()));
  CloseFile(f);
  EXPECT_EQ(ScratchFolder::Read(name), c.Golden);

  const int handle = FileOpen(name, fmOpenRead);
  // FileOpen gives a negative handle on failure, and reading from that would say nothing about the
  // block.
  ASSERT_GE(handle, 0);
  TFullDBContent read;
  EXPECT_EQ(read.LoadFromFile(handle, c.DataVersion), static_cast<int32_t>(c.Golden.size()));
  FileClose(handle);
  EXPECT_EQ(read.Count(), static_cast<int32_t>(c.Fields.size()));
}

TEST_P(FieldBlock, EveryCutGivesMinusOneAndKeepsTheWholeFieldsBeforeIt) {
  const TBlockCase& c = GetParam();
  // The loop takes each length from 0 up to one byte short of the whole. In version 10 a cut at 50
  // leaves the count and the first record whole (2 + 40 = 42) and breaks the second, so one field
  // may remain.
  for (size_t n = 0; n < c.Golden.size(); ++n) {
    TReadStream in(c.Golden.substr(0, n));
    TFullDBContent read;
    ASSERT_EQ(read.LoadFromStream(in, c.DataVersion), -1) << "cut at " << n;
    // A new list starts with three fields, so this also shows that loading drops them even when
    // the count itself cannot be read.
    EXPECT_LT(read.Count(), static_cast<int32_t>(c.Fields.size())) << "cut at " << n;
  }
}

// The generator must give unique names of letters, digits or underscores, or GoogleTest rejects
// them.
INSTANTIATE_TEST_SUITE_P(Blocks, FieldBlock, testing::ValuesIn(kBlocks),
                         [](const testing::TestParamInfo<TBlockCase>& p) { return p.param.Name; });

std::string I32(int32_t v) {
  std::string s(4, '\0');
  // The lowest byte goes first, and the cast to unsigned makes the shift well defined in bits for
  // negative values: -7 becomes f9 ff ff ff.
  for (size_t i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

// The reserved part is eight bytes and two 4-byte lengths, each followed by as many bytes as it
// states. Lengths 2 and -7 thus take 2 + 8 + 4 + 2 + 4 = 20 bytes before the record, the negative
// one skipping nothing. "ff3f" is 0x3FFF, the marker plus a count of 8191 with one record behind
// it, and that record is kept. "00a0" is 0xA000, negative as a signed 16-bit number, and ends the
// read after 18 bytes.
TEST(FieldBlockDamage, CorruptedCountsAndLengthsGiveMinusOne) {
  const std::string record = Record("41", "05000000 04000000", true);
  const struct {
    const char* Name;
    std::string Bytes;
    int32_t Result;  // -1, or the bytes read
    int32_t Fields;
  } cases[] = {
      {"CountBeyondTheRecords", Hex("ff3f") + Zeros(16) + record, -1, 1},
      {"ReservedLengthBeyondTheEnd", Hex("0120") + Zeros(8) + I32(0x7FFFFFFF) + I32(0) + record, -1, 0},
      {"SecondReservedLengthBeyondTheEnd", Hex("0120") + Zeros(8) + I32(0) + I32(1000) + record, -1, 0},
      {"ReservedLengthsSkipped", Hex("0120") + Zeros(8) + I32(2) + "ab" + I32(-7) + record,
       static_cast<int32_t>(20 + record.size()), 1},
      {"NegativeCountReadsNothing", Hex("00a0") + Zeros(16), 18, 0},
      {"RecordNameLongerThanTheBlock", Hex("0120") + Zeros(16) + Hex("ff41"), -1, 0},
  };
  for (const auto& c : cases) {
    TReadStream in(c.Bytes);
    TFullDBContent read;
    EXPECT_EQ(read.LoadFromStream(in, 12), c.Result) << c.Name;
    EXPECT_EQ(read.Count(), c.Fields) << c.Name;
  }
}

// ---- round trips ----

TEST(FieldListRoundTrip, EveryShapeThroughTheBlock) {
  const auto list = RichList();
  // The golden blocks cover versions 10 and 12; this adds version 11 and the shapes they lack,
  // such as equations, lists and plugin IDs.
  for (int32_t version : {10, 11}) {
    TMemoryStream out;
    ASSERT_GT(list->SaveToStream(out, -1, version), 0);
    TReadStream in(StreamBytes(out));
    TFullDBContent read;
    // Equal sizes mean that the reader consumed exactly what was written, with nothing left for
    // whatever would follow in a file.
    EXPECT_EQ(read.LoadFromStream(in, version), out.Size());
    ASSERT_EQ(read.Count(), list->Count());
    for (int32_t i = 0; i < list->Count(); ++i) {
      SCOPED_TRACE(list->GetItem(i)->FieldName);
      ExpectSameDescription(*list->GetItem(i), *read.GetItem(i));
      EXPECT_EQ(list->GetItem(i)->DefaultValue, read.GetItem(i)->DefaultValue);
    }
  }
}

TEST(FieldListRoundTrip, EveryShapeThroughTheGoldenText) {
  const auto list = RichList();
  ScratchFolder folder;
  const AnsiString name = WriteText(folder, *list);
  EXPECT_EQ(ScratchFolder::Read(name), kRichText);
  const auto read = TFullDBContent::CreateFromFile(name);
  // The text holds six fields, and the reader supplies the fixed three in front of them, so both
  // lists count nine.
  ASSERT_EQ(read->Count(), list->Count());
  for (int32_t i = 0; i < list->Count(); ++i) {
    SCOPED_TRACE(list->GetItem(i)->FieldName);
    ExpectSameDescription(*list->GetItem(i), *read->GetItem(i));
  }
  EXPECT_EQ(read->SBFromName("Export")->ExportFlags, 12345);
}

// ---- reading the text description ----

TEST(FieldListText, TheDescriptionMayFollowOtherLines) {
  // Lines ahead of the header are skipped, and the blanks around the name are cut, so "  ID " is
  // read as "ID".
  ScratchFolder folder;
  const auto read =
      TFullDBContent::CreateFromFile(folder.Write("view.vfm",
                                                  "#View_Form Main\r\n1 2 3\r\n#Database_content 1\r\n    5  "
                                                  "  0    0         4         0    0    0  ID \r\n"));
  ASSERT_EQ(read->Count(), 4);
  EXPECT_EQ(read->GetItem(3)->FieldName, "ID");
  EXPECT_EQ(read->GetItem(3)->ThisID, 4);

  // A header without a number counts as zero fields and leaves the fixed three.
  const auto bare = TFullDBContent::CreateFromFile(folder.Write("bare.txt", "#Database_content\r\n"));
  EXPECT_EQ(bare->Count(), 3);
}

TEST(FieldListText, FailuresRaiseTheirMessages) {
  ScratchFolder folder;
  // Each damaged text promises more than it holds. The first ends in its second field of two, the
  // column case has one name for an array of two, the equation case has one line of three, and
  // type 500 is followed by a line that is no GUID.
  const struct {
    const char* Name;
    const char* Content;  // nullptr: no file
    const char* Message;
  } cases[] = {
      {"MissingFile", nullptr, "File %s does not exists!"},
      {"NoHeader", "#View_Form Main\r\n1 2 3\r\n", "File %s does not contain database description!"},
      {"EndsInsideTheNumbers",
       "#Database_content 2\r\n    5    0    0         4         0    0    0 ID\r\n    5",
       "Error during reading of file %s."},
      {"NumberDoesNotRead", "#Database_content 1\r\n    x    0    0         4         0    0    0 ID\r\n",
       "Error during reading of file %s."},
      {"EndsBeforeTheColumnNames",
       "#Database_content 1\r\n    3    0    2         4         0    0    0 A\r\n   x\r\n",
       "Error during reading of file %s."},
      {"EndsInsideTheEquation",
       "#Database_content 1\r\n   16    0    0         4         0    0    0 F\r\n3\r\ny=x\r\n",
       "Error during reading of file %s."},
      {"PluginTypeWithoutGUID",
       "#Database_content 1\r\n  500    0    0         4         0    0    0 P\r\nnone\r\n",
       "Error during reading of file %s."},
  };
  for (const auto& c : cases) {
    // Without content only the name is formed and no file is made, which gives the missing file.
    const AnsiString name = c.Content ? folder.Write(c.Name, c.Content) : folder.Name(c.Name);
    try {
      TFullDBContent::CreateFromFile(name);
      // Reached only when nothing was raised. An exception of another type passes the handler and
      // fails the test through GoogleTest.
      ADD_FAILURE() << c.Name << " read";
    } catch (const EFullContent& e) {
      EXPECT_EQ(e.Message(), StringReplace(c.Message, "%s", name, 0)) << c.Name;
    }
  }
}

// ---- lookups and matching ----

TEST(FieldListMatch, FixedFieldsAndNamesOfIdenticalType) {
  TInt32List match;
  TFullDBContent source, destination;
  // The match list is indexed by source position and holds the destination position, or -1 for no
  // partner. Two new lists match their fixed fields one to one.
  source.AutoFieldMatch(destination, match, false);
  ASSERT_EQ(match.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(match.AsLongint(i), i);

  // The name differs from its partner in blanks and case, and the partner sits at position 4
  // behind a field of the same type, so neither type nor position alone can give the right answer.
  AddField(source, [](TSingleBase& d) {
    d.FieldName = " Melting point ";
    d.FieldType = 3;
  });
  AddField(destination, [](TSingleBase& d) {
    d.FieldName = "Boiling point";
    d.FieldType = 3;
  });
  TSingleBase* target = AddField(destination, [](TSingleBase& d) {
    d.FieldName = "MELTING POINT";
    d.FieldType = 3;
  });
  const struct {
    const char* Name;
    uint8_t ArraySize;
    bool IgnoreTypes;
    int32_t Expected;
  } cases[] = {
      {"IdenticalType", 0, false, 4},
      {"ArraySizesDiffer", 2, false, -1},
      {"ArraySizesDifferTypesIgnored", 2, true, 4},
  };
  for (const auto& c : cases) {
    // The pointer reaches into the destination list, so each case changes the field in place and
    // matches again with the same match list.
    target->ArraySize = c.ArraySize;
    source.AutoFieldMatch(destination, match, c.IgnoreTypes);
    // The source has four fields and the destination five, and the result has five entries, the
    // one past the source's end being -1. The count stays 5 in each round because the list is
    // refilled and not appended to.
    ASSERT_EQ(match.Count(), 5) << c.Name;
    EXPECT_EQ(match.AsLongint(3), c.Expected) << c.Name;
    EXPECT_EQ(match.AsLongint(4), -1) << c.Name;
  }
}

TEST(FieldListLookup, FindFieldAndExpiringDates) {
  TFullDBContent list;
  AddField(list, [](TSingleBase& d) {
    d.FieldName = "Name";
    d.FieldType = 6;
  });
  const struct {
    const char* Name;
    int32_t Type;
    int32_t Expected;
  } cases[] = {
      {"MainStructure", 6, 0}, {"mainstructure", -1, 0}, {"anything", 2, 1}, {"anything", 1, 0},
      {"NAME", 6, 3},          {"name", -1, 3},          {"Name", 5, -1},    {"Missing", -1, -1},
  };
  // "MainStructure" gives position 0 whatever the type, and types 1 and 2 give the fixed fields
  // whatever the name. Otherwise the name is compared without case, and the type must agree unless
  // it is -1: "Name" with type 5 finds nothing because that field has type 6.
  for (const auto& c : cases)
    EXPECT_EQ(list.FindField(c.Name, c.Type), c.Expected) << c.Name << " " << c.Type;
  EXPECT_EQ(list.SBFromID(3)->FieldName, "Molecular weight");
  EXPECT_EQ(list.SBFromName("NAME"), list.GetItem(3));

  TSingleBase date;
  date.FieldName = "Expires";
  date.FieldType = 14;
  date.TypeFlag = tfWarnExpired;
  // The dated field replaces a fixed one at position 2. The flag is set, yet the checks below
  // expect no answer, as the first three positions do not count.
  list.SetItem(2, &date);
  TInt32List positions;
  EXPECT_FALSE(list.hasNotifyDates());
  EXPECT_FALSE(list.hasNotifyDates(&positions));
  list.Add(&date);
  list.Add(&date);
  EXPECT_TRUE(list.hasNotifyDates());
  EXPECT_TRUE(list.hasNotifyDates(&positions));
  ASSERT_EQ(positions.Count(), 2);
  // "Name" is at position 3, so the two appended dates are at 4 and 5. The list gives positions,
  // not IDs.
  EXPECT_EQ(positions.AsLongint(0), 4);
  EXPECT_EQ(positions.AsLongint(1), 5);
  TFullDBContent empty;
  empty.Clear();
  // Even the special name needs a field to point at: on an empty list it gives -1 and not 0.
  EXPECT_EQ(empty.FindField("MainStructure", 1), -1);
}

// ---- the dialogs ----

class FieldListDialogs : public testing::Test {
 protected:
  // The registration outlives a test, and the functions registered below hold references to its
  // local variables. Registering empty services here drops them, also when the test ended early.
  ~FieldListDialogs() override { RegisterContentDialogServices({}); }
};

TEST_F(FieldListDialogs, AnswerAsCancelledUntilRegisteredThenReachTheDouble) {
  TFullDBContent list;
  AnsiString dup = "d", bad = "b", log = "l";
  // No service is registered yet, so both calls must answer false by themselves.
  EXPECT_FALSE(list.EditContent(nullptr, nullptr, {}, 0));
  EXPECT_FALSE(list.ManualFieldMatch(&list, "s", "d", "", nullptr, true, dup, bad, log, false));

  int32_t calls = 0;
  RegisterContentDialogServices(
      {[&](TFullDBContent& content, TObject*, TListMaintain*, const TEditAction& action, int32_t records) {
         ++calls;
         EXPECT_EQ(&content, &list);
         EXPECT_EQ(records, 42);
         // The double passes back the action's own answer, so the true result expected below
         // proves that the action was carried through and called.
         return action(&content, &content, false, true, false);
       },
       [&](TFullDBContent& source, TFullDBContent* destination, const AnsiString&, const AnsiString&,
           const AnsiString&, TInt32List*, bool, AnsiString& dupName, AnsiString& badName,
           AnsiString& logName, bool shown) {
         ++calls;
         EXPECT_EQ(destination, &source);
         // The caller's "d" and "b" arrive empty while the log name "l" arrives unchanged.
         EXPECT_EQ(dupName, "");
         EXPECT_EQ(badName, "");
         EXPECT_EQ(logName, "l");
         // The call passes false for shown, so the double answers true, which the unregistered
         // call above did not.
         return !shown;
       }});
  EXPECT_TRUE(list.EditContent(
      nullptr, nullptr, [](auto...) { return true; }, 42));
  EXPECT_TRUE(list.ManualFieldMatch(&list, "s", "d", "", nullptr, true, dup, bad, log, false));
  EXPECT_EQ(calls, 2);

  TFullDBContent empty;
  empty.Clear();
  // A source without fields is answered with false before the service is reached, so the count of
  // calls stays at 2.
  EXPECT_FALSE(empty.ManualFieldMatch(&list, "s", "d", "", nullptr, true, dup, bad, log, false));
  EXPECT_EQ(calls, 2);
}

}  // namespace
