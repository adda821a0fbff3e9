// The field-type table against its published form, and the lookups that read it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/rtl/exception.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"

namespace {

// One row as the table gives it: read columns, carried columns ("-" an empty set), conversions.
struct TTypeRow {
  // Index of the row in FieldTypeTable, which counts from 1.
  int32_t Type;
  const char* Read;     // Name|Enable ArrayMax AtomAss ListBase IsRange MinMax Default IsSearchable
  const char* Carried;  // VS HS RS Valid EParent|ESS|ESM|ESO
  // Target types by number. A type that is not listed must be refused.
  const char* ConvertsTo;
};

// In the row of type 3, "1 9 1 0 1 1 1 1" reads as enabled, arrays up to 9, atom assignment, no
// list base, a range, minimum and maximum, a default and searchable. The carried sets that follow
// are {1, 13}, {6} and {3, 4}.
const TTypeRow kRows[] = {
    {1, "Structure|1 0 0 0 0 0 0 1", "1 1 0 0 1|5|-|-", "1 2 3 4 6 8 9 12 18"},
    {2, "Brutto-formula|1 0 0 0 0 0 0 1", "0 1 0 0 1|0 12|-|-", "2 3 4 6 8 9 12"},
    {3, "Real|1 9 1 0 1 1 1 1", "0 0 1 0 1|1 13|6|3 4", "3 4 5 6 7 8 9 12 17"},
    {4, "Real+units|1 9 1 2 1 1 1 1", "0 0 1 0 1|16|17|18 19", "3 4 5 6 7 8 9 12 17"},
    {5, "Integer|1 9 1 0 1 1 1 1", "0 0 0 0 1|1 13|6|3 4", "3 4 5 6 7 8 9 12 17"},
    {6, "ANSIString|1 9 1 0 0 1 1 1", "0 1 0 1 1|1|6|3 4", "3 4 5 6 7 8 9 10 12 14 19 20 23"},
    {7, "List|1 9 1 1 0 0 1 1", "1 1 0 1 1|4|6|3", "6 7 8 9 12"},
    {8, "Text|1 0 0 0 0 0 1 1", "1 1 0 0 1|2|-|-", "1 3 4 5 6 7 8 9 10 12 19 20"},
    {9, "Boolean|1 9 1 0 0 0 1 1", "0 0 0 0 1|8|6|3 4", "3 5 6 8 9 12"},
    {10, "ResFunction|0 0 0 0 0 0 0 0", "1 1 0 0 1|20|-|-", "6 8 9 10 12"},
    {11, "Calculated|1 1 0 0 0 0 0 1", "0 1 1 0 1|1|-|-", "11"},
    {12, "Picture|1 9 1 0 0 0 0 0", "1 1 0 0 1|9|7|7", "9 12"},
    {13, "Object|1 0 0 0 0 0 0 0", "1 1 0 0 1|14|-|-", "9 13"},
    {14, "Date|1 1 0 0 0 0 1 1", "0 0 0 0 1|15|-|-", "3 4 5 6 7 8 9 12 14"},
    {15, "Record|1 1 1 0 0 0 0 0", "1 1 0 0 0|22|-|21", "15"},
    {16, "Function|1 0 0 0 0 0 0 0", "1 1 0 0 1|20|-|-", "16"},
    {17, "PackedArray|1 0 0 0 0 0 0 1", "1 1 0 0 1|5|-|-", "3 4 5 8 17"},
    {18, "ChemStructure|1 1 0 0 0 0 0 1", "1 1 0 0 1|5|-|-", "1 18"},
    {19, "DatabaseLink|1 1 0 3 0 0 0 1", "1 1 0 0 1|5|-|-", "6 8 19"},
    {20, "WWWLink|1 1 0 0 0 0 1 1", "1 1 0 0 1|5|-|-", "6 8 20"},
    {21, "Reaction|0 0 0 0 0 0 1 0", "1 1 0 0 1|5|-|-", "21"},
    {22, "Binary|0 0 0 0 0 0 1 0", "1 1 0 0 1|5|-|-", "22"},
    {23, "FileLink|1 0 0 0 0 0 1 1", "1 1 0 0 0|5|-|-", "6 23"},
    {24, "NMR multiplets|1 0 0 0 0 0 0 0", "1 1 0 0 1|5|-|-", "24"},
};

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  // Two separators in a row give an empty part, and an empty text gives no parts at all. Rows
  // therefore need single blanks between numbers and a "-" where a set is empty.
  for (std::string part; std::getline(in, part, by);) parts.push_back(part);
  return parts;
}

std::vector<int> Numbers(const std::string& s) {
  std::vector<int> numbers;
  // Without this check std::stoi would throw on the dash.
  if (s == "-") return numbers;
  for (const std::string& n : Split(s, ' ')) numbers.push_back(std::stoi(n));
  return numbers;
}

uint32_t Set(const std::string& s) {
  uint32_t set = 0;
  // Member m becomes bit m, so "1 13" gives 0x2002. Members must lie between 0 and 31; the largest
  // in the rows is 22.
  for (int m : Numbers(s)) set |= uint32_t{1} << m;
  return set;
}

// Takes the columns by position, so a row must have eight numbers after its name, five at the
// start of the carried text and three sets behind them. A shorter row would index past the end of
// a vector. For type 4 the sets "16", "17" and "18 19" become 0x10000, 0x20000 and 0xC0000.
TSingleTypeDescription Expected(const TTypeRow& row) {
  TSingleTypeDescription d;
  const auto read = Split(row.Read, '|');
  d.Name = read[0];
  const auto r = Numbers(read[1]);
  d.Enable = static_cast<uint8_t>(r[0]);
  d.ArrayMax = static_cast<uint8_t>(r[1]);
  d.AtomAss = static_cast<uint8_t>(r[2]);
  d.ListBase = static_cast<uint8_t>(r[3]);
  d.IsRange = static_cast<uint8_t>(r[4]);
  d.MinMax = static_cast<uint8_t>(r[5]);
  d.Default = static_cast<uint8_t>(r[6]);
  d.IsSearchable = r[7] != 0;
  const auto carried = Split(row.Carried, '|');
  const auto c = Numbers(carried[0]);
  d.VS = static_cast<uint8_t>(c[0]);
  d.HS = static_cast<uint8_t>(c[1]);
  d.RS = static_cast<uint8_t>(c[2]);
  d.Valid = static_cast<uint8_t>(c[3]);
  d.EParent = static_cast<uint8_t>(c[4]);
  d.ESS = Set(carried[1]);
  d.ESM = Set(carried[2]);
  d.ESO = Set(carried[3]);
  // The target type is itself the index, and the entries not named stay false. This also checks
  // that the table allows no conversion beyond the listed ones.
  for (int t : Numbers(row.ConvertsTo)) d.Conversion[static_cast<size_t>(t)] = true;
  return d;
}

class FieldTypeRow : public testing::TestWithParam<TTypeRow> {};

TEST_P(FieldTypeRow, EqualsThePublishedRow) {
  const TTypeRow& row = GetParam();
  const TSingleTypeDescription expected = Expected(row);
  const TSingleTypeDescription& actual = FieldTypeTable[row.Type];
  // Name and conversions are compared on their own first, so that a failure points at them; the
  // comparison of the whole description then covers the remaining columns.
  EXPECT_EQ(actual.Name, expected.Name);
  EXPECT_EQ(actual.Conversion, expected.Conversion);
  EXPECT_EQ(actual, expected);
  TSingleBase field;
  field.FieldType = row.Type;
  // The lookup through a field must give the same description as direct access to the table.
  EXPECT_EQ(field.FieldInfo(), expected);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, FieldTypeRow, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<TTypeRow>& p) {
                           // Names of parameterised tests may hold just letters, digits and
                           // underscores, so the number is used instead of a type name such as
                           // "NMR multiplets".
                           return "Type" + std::to_string(p.param.Type);
                         });

TEST(FieldTypeTable, EndsWithTheEmptyDescription) {
  // The valid indexes are 1 to 25. Index 25 is inside the table but holds an empty description,
  // while 0 and 26 throw.
  EXPECT_EQ(TFieldTypeTable::Count, 25);
  EXPECT_EQ(FieldTypeTable[25], TSingleTypeDescription{});
  EXPECT_THROW(FieldTypeTable[0], EListError);
  EXPECT_THROW(FieldTypeTable[26], EListError);
}

TEST(FieldInfo, TypesOutsideTheTableAndUnregisteredPluginsAreEmpty) {
  // Registrations last as long as the process, so one left by another test could otherwise give
  // type 500 a description.
  ClearPluginFieldTypes();
  // FieldInfo returns an empty description where direct access to the table would throw, as at 0.
  // Type 25 is empty because its row is.
  for (int32_t type : {0, -1, 25, 499, 500, 501}) {
    TSingleBase field;
    field.FieldType = type;
    field.FDLLID = TGUID{1, 2, 3, {4}};
    const TSingleTypeDescription info = field.FieldInfo();
    EXPECT_EQ(info, TSingleTypeDescription{}) << type;
    EXPECT_TRUE(info.Name.empty());
    EXPECT_FALSE(info.IsSearchable);
    EXPECT_EQ(info.ArrayMax, 0);
  }
}

struct TConversionCase {
  const char* Name;
  int32_t From, To;
  TGUID FromID, ToID;
  bool Enabled;
};

const TGUID kA{0xA, 1, 2, {3}};
const TGUID kB{0xB, 1, 2, {3}};

// Conversion has a direction: the row of type 1 lists 2, but the row of type 2 does not list 1.
// Types outside the built-in rows convert to nothing, except that a plugin type converts to itself
// when both GUIDs agree.
const TConversionCase kConversions[] = {
    {"TextToStructure", 8, 1, {}, {}, true},
    {"StructureToText", 1, 8, {}, {}, true},
    {"PictureToReal", 12, 3, {}, {}, false},
    {"PictureToBoolean", 12, 9, {}, {}, true},
    {"RecordToRecord", 15, 15, {}, {}, true},
    {"RecordToText", 15, 8, {}, {}, false},
    {"RecordToInteger", 15, 5, {}, {}, false},
    {"TextToRecord", 8, 15, {}, {}, false},
    {"IntegerToList", 5, 7, {}, {}, true},
    {"ListToInteger", 7, 5, {}, {}, false},
    {"DateToReal", 14, 3, {}, {}, true},
    {"RealToDate", 3, 14, {}, {}, false},
    {"StructureToBruttoFormula", 1, 2, {}, {}, true},
    {"BruttoFormulaToStructure", 2, 1, {}, {}, false},
    {"PluginsOfOneGUID", 500, 500, kA, kA, true},
    {"PluginsOfTwoGUIDs", 500, 500, kA, kB, false},
    {"PluginToText", 500, 8, kA, kA, false},
    {"TextToPlugin", 8, 500, kA, kA, false},
    {"UnusedTypeToText", 25, 8, {}, {}, false},
    {"TextToUnusedType", 8, 0, {}, {}, false},
};

class Conversion : public testing::TestWithParam<TConversionCase> {};

TEST_P(Conversion, FollowsTheTable) {
  const TConversionCase& c = GetParam();
  TSingleBase from, to;
  from.FieldType = c.From;
  // The GUIDs are set for built-in types as well, so "TextToPlugin" shows that equal GUIDs do not
  // help when one side is no plugin.
  from.FDLLID = c.FromID;
  to.FieldType = c.To;
  to.FDLLID = c.ToID;
  EXPECT_EQ(TSingleBase::ConversionEnabled(&from, &to), c.Enabled);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Conversion, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<TConversionCase>& p) { return p.param.Name; });

// The parameterised tests run under the name Pairs/Conversion, so this plain test of the same
// suite name does not clash with them.
TEST(Conversion, NeedsBothFields) {
  TSingleBase field;
  field.FieldType = 8;
  EXPECT_FALSE(TSingleBase::ConversionEnabled(nullptr, &field));
  EXPECT_FALSE(TSingleBase::ConversionEnabled(&field, nullptr));
}

TEST(CanBeIndexField, OnlyStructureIntegerAndANSIString) {
  // The loop goes past both ends of the table, and the function must answer false there rather
  // than throw.
  for (int32_t type = -1; type <= 26; ++type)
    EXPECT_EQ(CanBeIndexField(type), type == 1 || type == 5 || type == 6) << type;
  EXPECT_FALSE(CanBeIndexField(500));
}

}  // namespace
