// The stored form of every field type, written by hand from the record layout: each fixture reads
// into the value it stands for and is written back byte for byte; cut short or with counts beyond
// its end, it fails with -1 and never crashes. The same holds for the Variant form, whose bad bytes
// leave the value at its default.
#include <gtest/gtest.h>

#include <functional>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"

namespace {

// Holds the stored form of field values as tables of hex bytes and runs the same tests over every
// row. A GoldenCase describes an entry and its bytes; GoldenBytes reads them, checks the value,
// writes it back, and repeats this through the Variant form. Proper prefixes of those bytes must
// fail with -1, or leave the default when they come as a Variant. OverrunCase rows carry counts or
// lengths that their bytes cannot satisfy, or records that are refused, and Overrun expects the
// same two kinds of failure. Entries are built anew for each read, so no test depends on what an
// earlier read left behind.
struct GoldenCase {
  const char* name;
  int32_t type;
  // 0 makes a single value; n makes an array whose rows have n columns and whose bytes begin with
  // a row count, after the unit IDs if there are any.
  int columns;
  // A range stores two values where a plain field stores one, the low one first.
  bool range;
  // Adds an atom list, a 16-bit count and then 16-bit atom numbers, to the single value or to each
  // row of an array.
  bool atoms;
  // Bytes in stored order, low byte first: 00 00 C0 3F is the float 3FC00000, which is 1.5. The
  // bars only part the fields for the reader. An empty string means that the type stores nothing.
  const char* hex;
  // May be null, in which case the byte comparisons alone test the value.
  std::function<void(const TSingleEntry&)> check;
};

// Copies a list that counts from 1 into a vector that can be compared in one step. A null list
// gives an empty vector, so an assignment that is missing shows up as a failed comparison and not
// as a crash.
std::vector<uint16_t> Atoms(const TListar* list) {
  std::vector<uint16_t> atoms;
  if (list != nullptr)
    for (uint32_t i = 1; i <= list->MaxIndex(); ++i) atoms.push_back(list->GetData(i));
  return atoms;
}

// Rows count from 1 and values within a row from 0. In a range array a row holds two values per
// column, so index goes up to 2 * columns - 1: ListArrayRange has 2 columns and finds its 4 at
// index 3. T must have the stored width, and index must lie inside the row, as nothing here checks
// it.
template <class T>
T Cell(const TSingleEntry& e, uint32_t row, uint32_t index) {
  T value;
  // Copying the bytes avoids any demand on the alignment of the row's memory.
  std::memcpy(&value, e.FRows->ItemPtr(row) + index * sizeof(T), sizeof(T));
  return value;
}

using V = std::vector<uint16_t>;

// Builds the kind of array that VariantData gives, bytes with a lower bound of 1, so byte i of the
// string goes to element i + 1. An empty string asks for the bounds 1 to 0 and puts nothing.
Variant ByteArray(const std::string& bytes) {
  Variant v = VarArrayCreate({1, static_cast<int32_t>(bytes.size())}, varByte);
  // The cast to uint8_t keeps bytes from 80 upwards positive where char is signed.
  for (size_t i = 0; i < bytes.size(); ++i)
    VarArrayPut(v, static_cast<uint8_t>(bytes[i]), {static_cast<int32_t>(i + 1)});
  return v;
}

// The reverse of ByteArray. A Variant that is no array, such as the empty one of a type that
// stores nothing, gives an empty string, so loops over its cuts do not run.
std::string BytesOf(const Variant& v) {
  std::string bytes;
  if (!VarIsArray(v)) return bytes;
  for (int32_t i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i)
    bytes += static_cast<char>(VarArrayGet(v, {i}).AsInteger());
  return bytes;
}

// Bytes handed to VariantData that do not read whole leave the value as a new one of its field.
void ExpectDefault(TSingleEntry& entry, int32_t type, int columns, bool range, bool atoms) {
  if (type == ftv::Date && columns == 0) {  // a new date is now
    // Dates count in days, so 1/86400 allows one second between the creation of the entry and this
    // check.
    EXPECT_NEAR(entry.FD, Now(), 1.0 / 86400);
    return;
  }
  // The new entry must have the same columns, range and atoms, since these decide which bytes are
  // written. Comparing the written forms covers every type without looking at its members.
  auto fresh = MakeEntry(type, columns, range, atoms);
  EXPECT_EQ(ToHex(Written(entry)), ToHex(Written(*fresh)));
}

// The first member becomes part of a test name, so it must be unique and made of letters and
// digits. The array rows show the order of the parts: unit IDs, one per column, then the row
// count, then the rows, each followed by its atoms. ANSIString rows differ, with the atoms ahead
// of the texts.
const GoldenCase kCases[] = {
    {"StructureEmpty", ftv::Structure, 0, false, false, "00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FMolecule->FAtom->NAtoms(), 0u); }},
    {"BruttoFormula", ftv::BruttoFormula, 0, false, false, "02 06 01 02 00 06 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(e.FFormula->ND, 2);
       // The elements are stored first, one byte each, and then the numbers as 16-bit words: 06
       // 01, then 2 and 6. Index 1 therefore pairs element 1 with the number 6.
       EXPECT_EQ(e.FFormula->EList[1], 1);
       EXPECT_EQ(e.FFormula->ENumber[1], 6);
     }},
    {"Real", ftv::Real, 0, false, false, "00 00 C0 3F",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FR[0], 1.5f); }},
    {"RealRangeAtoms", ftv::Real, 0, true, true, "00 00 C0 3F | 00 00 20 40 | 02 00 03 00 07 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(e.FR[1], 2.5f);
       EXPECT_EQ(Atoms(e.FAAss.get()), (V{3, 7}));
     }},
    {"RealArray", ftv::Real, 2, false, false, "02 00 | 00 00 80 3F 00 00 00 40 | 00 00 40 40 00 00 80 40",
     [](const TSingleEntry& e) {
       EXPECT_EQ(e.FNRow, 2);
       EXPECT_EQ(Cell<float>(e, 2, 1), 4.0f);
     }},
    {"RealArrayRangeAtoms", ftv::Real, 1, true, true, "01 00 | 00 00 80 3F 00 00 00 40 | 01 00 05 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(Cell<float>(e, 1, 1), 2.0f);
       // FRowAtoms counts rows from 0, while Cell and FRows count them from 1.
       EXPECT_EQ(Atoms(e.FRowAtoms[0].get()), (V{5}));
     }},
    // Unit ID, low, high, then the atom count and the atoms.
    {"RealUnitsRangeAtoms", ftv::RealUnits, 0, true, true,
     "07 00 00 00 | 00 00 C0 3F | 00 00 20 40 | 02 00 01 00 02 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(e.FUnitMeasure[0], 7);
       EXPECT_EQ(e.FR[0], 1.5f);
       EXPECT_EQ(e.FR[1], 2.5f);
       EXPECT_EQ(Atoms(e.FAAss.get()), (V{1, 2}));
     }},
    {"RealUnitsArray", ftv::RealUnits, 2, false, true,
     "07 00 00 00 08 00 00 00 | 01 00 | 00 00 80 3F 00 00 00 40 | 00 00",
     [](const TSingleEntry& e) {
       // The unit belongs to the column and is stored once, ahead of the row count, not again in
       // each row.
       EXPECT_EQ(e.FUnitMeasure[1], 8);
       EXPECT_EQ(Cell<float>(e, 1, 0), 1.0f);
     }},
    {"Integer", ftv::Integer, 0, false, false, "05 00 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FL[0], 5); }},
    {"IntegerRangeAtoms", ftv::Integer, 0, true, true, "05 00 00 00 | 09 00 00 00 | 01 00 04 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(e.FL[1], 9);
       EXPECT_EQ(Atoms(e.FAAss.get()), (V{4}));
     }},
    {"IntegerArray", ftv::Integer, 1, false, false, "02 00 | 01 00 00 00 | FF FF FF FF",
     [](const TSingleEntry& e) { EXPECT_EQ(Cell<int32_t>(e, 2, 0), -1); }},
    {"IntegerArrayRangeAtoms", ftv::Integer, 1, true, true, "01 00 | 01 00 00 00 02 00 00 00 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(Cell<int32_t>(e, 1, 1), 2); }},
    {"ANSIString", ftv::ANSIString, 0, false, false, "03 00 61 62 63",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FS[0], "abc"); }},
    {"ANSIStringRangeAtoms", ftv::ANSIString, 0, true, true, "02 00 61 62 | 02 00 63 64 | 01 00 02 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(e.FS[1], "cd");
       EXPECT_EQ(Atoms(e.FAAss.get()), (V{2}));
     }},
    // One row of two columns: u16 1, the row's atom list, then two str16.
    {"ANSIStringArrayAtoms", ftv::ANSIString, 2, false, true, "01 00 | 01 00 03 00 | 01 00 78 | 01 00 79",
     [](const TSingleEntry& e) {
       // The texts of an array lie in one flat list, rows times columns long. A row's atoms hang
       // on its first text.
       ASSERT_EQ(e.FStrings->Count(), 2);
       EXPECT_EQ(e.FStrings->Strings(1), "y");
       EXPECT_EQ(Atoms(e.FStrings->Objects(0).As<TListar>()), (V{3}));
     }},
    {"ANSIStringArrayRange", ftv::ANSIString, 1, true, false, "01 00 | 01 00 61 | 01 00 62",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FStrings->Strings(1), "b"); }},
    {"List", ftv::List, 0, false, true, "03 00 00 00 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FL[0], 3); }},
    {"ListArrayRange", ftv::List, 2, true, false, "01 00 | 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(Cell<int32_t>(e, 1, 3), 4); }},
    {"Text", ftv::Text, 0, false, false, "05 00 68 65 6C 6C 6F",
     [](const TSingleEntry& e) { EXPECT_EQ(*e.FText, "hello"); }},
    {"TextEmpty", ftv::Text, 0, false, false, "00 00", [](const TSingleEntry& e) { EXPECT_FALSE(e.FText); }},
    {"Boolean", ftv::Boolean, 0, false, false, "01", [](const TSingleEntry& e) { EXPECT_TRUE(e.FB); }},
    {"BooleanAtoms", ftv::Boolean, 0, false, true, "00 | 01 00 02 00",
     [](const TSingleEntry& e) { EXPECT_FALSE(e.FB); }},
    {"BooleanArrayAtoms", ftv::Boolean, 3, false, true, "01 00 | 01 00 01 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(Cell<uint8_t>(e, 1, 2), 1); }},
    {"ResFunction", ftv::ResFunction, 0, false, false, "02 00 78 79",
     [](const TSingleEntry& e) { EXPECT_EQ(*e.FText, "xy"); }},
    {"Calculated", ftv::Calculated, 0, false, false, "", nullptr},
    {"PictureNone", ftv::Picture, 0, false, false, "03 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FPicture->Graphic(), nullptr); }},
    {"PictureNoneAtoms", ftv::Picture, 0, false, true, "03 00 | 01 00 09 00", nullptr},
    {"PictureArray", ftv::Picture, 2, false, true, "01 00 | 03 00 03 00 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FRowPictures.size(), 2u); }},
    // A 1x1 GIF: kind 5, its length, the file's bytes.
    {"PictureGIF", ftv::Picture, 0, false, false,
     "05 00 | 23 00 00 00 | 47 49 46 38 39 61 01 00 01 00 80 00 00 FF FF FF 00 00 00 2C 00 00 00 00 01 00 01 "
     "00 00 "
     "02 02 44 01 00 3B",
     [](const TSingleEntry& e) {
       // Kind 5 has to come back as a GIF object; the pointer form of dynamic_cast gives null for
       // another class, which stops the check before the width is read.
       ASSERT_TRUE(dynamic_cast<const TGIFImage*>(e.FPicture->Graphic()));
       EXPECT_EQ(e.FPicture->Width(), 1);
     }},
    {"ObjectNone", ftv::Object, 0, false, false, "00 00",
     [](const TSingleEntry& e) { EXPECT_FALSE(e.FBlock); }},
    {"Object", ftv::Object, 0, false, false, "01 00 | AA BB CC DD 11 22 33 44 03 00 00 00 | 01 02 03",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FBlock->size(), 15u); }},
    {"Date", ftv::Date, 0, false, false, "00 00 00 00 10 F9 E5 40",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FD, 45000.5); }},
    {"DateArrayRange", ftv::Date, 1, true, false, "01 00 | 00 00 00 00 10 F9 E5 40 00 00 00 00 28 F9 E5 40",
     [](const TSingleEntry& e) { EXPECT_EQ(Cell<double>(e, 1, 1), 45001.25); }},
    {"Record", ftv::Record, 0, false, false, "", nullptr},
    {"RecordAtoms", ftv::Record, 0, false, true, "02 00 01 00 02 00",
     [](const TSingleEntry& e) {
       EXPECT_EQ(Atoms(e.FAAss.get()), (V{1, 2}));
     }},
    {"RecordArrayAtoms", ftv::Record, 1, false, true, "02 00 | 01 00 01 00 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FRowAtoms.size(), 2u); }},
    {"RecordArray", ftv::Record, 1, false, false, "", nullptr},
    {"Function", ftv::Function, 0, false, false, "", nullptr},
    {"PackedArrayEmpty", ftv::PackedArray, 0, false, false, "00 00", nullptr},
    // First and last X, lowest and highest Y, then the packed values.
    {"PackedArray", ftv::PackedArray, 0, false, false,
     "03 00 | 00 00 00 00 00 00 00 40 00 00 80 3F 00 00 A0 40 | 03 00 00 00 EE 7F DC FF",
     [](const TSingleEntry& e) {
       float x, y;
       // Points count from 1. X is not stored per point: the third of three gets the last X, 2.0.
       // Its stored word DC FF is 65500, the top of the scale, and gives the highest Y, 5.0; the
       // word 0 of point 1 gives the lowest, 1.0.
       e.GetPackedData(3, x, y);
       EXPECT_EQ(x, 2.0f);
       EXPECT_EQ(y, 5.0f);
       e.GetPackedData(1, x, y);
       EXPECT_EQ(y, 1.0f);
     }},
    {"ChemStructureEmpty", ftv::ChemStructure, 0, false, false, "00 00", nullptr},
    {"ChemStructureArray", ftv::ChemStructure, 1, false, false, "02 00 | 00 00 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FRowMolecules.size(), 2u); }},
    {"DatabaseLink", ftv::DatabaseLink, 0, false, false, "FC FF FF FF | 02 61 62 | 01 63",
     [](const TSingleEntry& e) {
       // FC FF FF FF is -4 as a signed 32-bit number. The two texts after it have one-byte
       // lengths.
       EXPECT_EQ(e.FL[0], -4);
       EXPECT_EQ(e.FS[1], "c");
     }},
    // Reference -4: the first text with 4, the second with 1 (negative).
    {"DatabaseLinkArray", ftv::DatabaseLink, 1, false, false,
     "01 00 | 04 00 00 00 02 61 62 | 01 00 00 00 01 63",
     [](const TSingleEntry& e) {
       // Here the object slots of the list hold plain integers, where those of an ANSIString array
       // hold atom lists. Code that walks FStrings must know the type before it reads a slot.
       EXPECT_EQ(ObjToInt(e.FStrings->Objects(0)), 4);
       EXPECT_EQ(ObjToInt(e.FStrings->Objects(1)), 1);
     }},
    {"WWWLink", ftv::WWWLink, 0, false, false, "01 61 | 01 62",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FS[0], "a"); }},
    {"WWWLinkArray", ftv::WWWLink, 1, false, false, "01 00 | 01 61 | 01 62",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FStrings->Count(), 2); }},
    {"Reaction", ftv::Reaction, 0, false, false, "02 00 | 0A 00 00 00 01 | 0B 00 00 00 02",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FRows->MaxIndex(), 2u); }},
    {"Binary", ftv::Binary, 0, false, false, "03 00 00 00 | 01 02 03",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FL[0], 3); }},
    {"BinaryEmpty", ftv::Binary, 0, false, false, "00 00 00 00",
     [](const TSingleEntry& e) { EXPECT_FALSE(e.FBlock); }},
    {"FileLink", ftv::FileLink, 0, false, true, "03 00 61 2E 62 | 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FS[0], "a.b"); }},
    {"FileLinkArrayRange", ftv::FileLink, 1, true, true, "01 00 | 00 00 | 01 00 61 | 01 00 62", nullptr},
    // A multiplet list of 9 bytes whose count word (offset 5) is 2.
    {"NMRMultiplets", ftv::NMRMultiplets, 0, false, true, "09 00 00 00 | 01 00 00 00 00 02 00 00 00",
     [](const TSingleEntry& e) { EXPECT_EQ(e.NRow(), 2); }},
    {"PluginData", ftv::PluginData, 0, false, false, "02 00 00 00 | AB CD",
     [](const TSingleEntry& e) { EXPECT_EQ(e.FBlock->at(1), 0xCD); }},
    {"PluginTypeAbove500", 501, 0, false, false, "", nullptr},
};

class GoldenBytes : public ::testing::TestWithParam<GoldenCase> {
 protected:
  // Gives a new entry with the shape of the current case on each call. The tests need several, one
  // to read into and others to compare with or to read again.
  std::unique_ptr<TSingleEntry> Entry() const {
    const GoldenCase& c = GetParam();
    return MakeEntry(c.type, c.columns, c.range, c.atoms);
  }
};

TEST_P(GoldenBytes, ReadsTheValueAndWritesTheSameBytes) {
  const GoldenCase& c = GetParam();
  const std::string bytes = Hex(c.hex);
  auto entry = Entry();
  // ReadFrom returns the number of bytes it used, so equality proves that nothing of the fixture
  // was left over. For an empty form that number is 0.
  ASSERT_EQ(ReadFrom(*entry, bytes), static_cast<int32_t>(bytes.size()));
  if (c.check) c.check(*entry);
  // The writer reports its length through this variable, which must agree with the bytes that came
  // out.
  int32_t result = 0;
  EXPECT_EQ(ToHex(Written(*entry, &result)), ToHex(bytes));
  EXPECT_EQ(result, static_cast<int32_t>(bytes.size()));
  // A second value of the field reads what the first wrote.
  auto again = Entry();
  EXPECT_EQ(ReadFrom(*again, Written(*entry)), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(ToHex(Written(*again)), ToHex(bytes));
}

// Runs over the proper prefixes, from no bytes at all up to one byte short; the whole form is not
// among them. A type that stores nothing has no prefix, so the test passes for it without a read.
TEST_P(GoldenBytes, CutAtEveryByteFails) {
  const std::string bytes = Hex(GetParam().hex);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    auto entry = Entry();
    EXPECT_EQ(ReadFrom(*entry, bytes.substr(0, cut)), -1) << "cut at " << cut;
  }
}

// The Variant form is the stored form, a DatabaseLink's its texts with the database names; either
// written into a new value gives the same value.
TEST_P(GoldenBytes, VariantDataRoundTrips) {
  const GoldenCase& c = GetParam();
  const std::string bytes = Hex(c.hex);
  auto entry = Entry();
  ASSERT_EQ(ReadFrom(*entry, bytes), static_cast<int32_t>(bytes.size()));
  const Variant v = entry->VariantData();
  // A type without stored bytes gives an empty Variant, not an array of length 0, so the array
  // checks below do not apply to it.
  if (bytes.empty()) {
    EXPECT_TRUE(v.IsEmpty());
    return;
  }
  ASSERT_EQ(VarType(v), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(v, 1), 1);
  if (c.type != ftv::DatabaseLink) {
    EXPECT_EQ(ToHex(BytesOf(v)), ToHex(bytes));
  }
  // Writing the second entry in stored form compares the values for DatabaseLink too, whose
  // Variant bytes were not compared above.
  auto again = Entry();
  again->SetVariantData(v);
  EXPECT_EQ(ToHex(Written(*again)), ToHex(bytes));
}

TEST_P(GoldenBytes, CutVariantDataLeavesTheDefault) {
  const GoldenCase& c = GetParam();
  auto entry = Entry();
  // Zero is a valid result here, because some types read nothing.
  ASSERT_GE(ReadFrom(*entry, Hex(c.hex)), 0);
  // Cuts the bytes of the Variant and not the fixture's, since the two differ for a DatabaseLink.
  const std::string bytes = BytesOf(entry->VariantData());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    auto cutEntry = Entry();
    cutEntry->SetVariantData(ByteArray(bytes.substr(0, cut)));
    // SetVariantData is not asked for a result, so a refused value shows in what the entry holds
    // afterwards. A partly read value would differ from the default.
    ExpectDefault(*cutEntry, c.type, c.columns, c.range, c.atoms);
  }
}

// The lambda replaces the running number in the test names with the name of the case, so a failure
// tells which type broke.
INSTANTIATE_TEST_SUITE_P(EveryType, GoldenBytes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& p) { return p.param.name; });

// Counts and lengths beyond the end of the value.
struct OverrunCase {
  const char* name;
  int32_t type;
  // There is no range member: the tests build these entries with range false.
  int columns;
  bool atoms;
  const char* hex;
};

// Each row is small but claims more than it has, or is otherwise refused. TextLength claims 16
// characters and has 2; RowsOfReals claims 65535 rows and has one float; DateRows needs 2 rows of
// 2 dates, 32 bytes, and has 8. The rows named Negative set the top bit of a signed count or
// length. A reader must compare a count with the bytes that remain before it relies on it.
const OverrunCase kOverruns[] = {
    {"RowsOfReals", ftv::Real, 1, false, "FF FF 00 00 80 3F"},
    {"AtomCount", ftv::Integer, 0, true, "05 00 00 00 | FF 7F 01 00"},
    {"NegativeAtomCount", ftv::Integer, 0, true, "05 00 00 00 | FF FF 01 00"},
    {"RowAtomCount", ftv::Boolean, 1, true, "01 00 | 01 | 10 00 01 00"},
    {"StringLength", ftv::ANSIString, 0, false, "FF FF 61"},
    {"StringRows", ftv::ANSIString, 2, true, "00 10 | 00 00 01 00 61"},
    {"TextLengthBeyondTheLimit", ftv::Text, 0, false, "FF FF 61 62"},
    {"TextLength", ftv::Text, 0, false, "10 00 61 62"},
    {"BinaryLength", ftv::Binary, 0, false, "FF FF FF 7F 01 02"},
    {"NegativeBinaryLength", ftv::NMRMultiplets, 0, true, "FE FF FF FF 01 02"},
    {"PictureLength", ftv::Picture, 0, false, "00 00 | FF FF FF 7F | 42 4D"},
    {"NegativePictureLength", ftv::Picture, 0, false, "05 00 | FF FF FF FF"},
    {"PictureRows", ftv::Picture, 1, false, "FF 00 | 03 00"},
    {"OleLength", ftv::Object, 0, false, "01 00 | 00 00 00 00 00 00 00 00 FF FF FF FF | 01"},
    {"ReactionCount", ftv::Reaction, 0, false, "FF FF 01 00 00 00 01"},
    {"PackedCount", ftv::PackedArray, 0, false,
     "02 00 | 00 00 00 00 00 00 00 40 00 00 80 3F 00 00 A0 40 | FF 7F 00 00"},
    {"MoleculeRows", ftv::ChemStructure, 1, false, "FF FF 00 00"},
    {"LinkRows", ftv::DatabaseLink, 1, false, "FF 00 04 00 00 00 00"},
    {"Str8Length", ftv::WWWLink, 0, false, "FF 61 00"},
    {"RecordRows", ftv::Record, 1, true, "FF FF 00 00"},
    {"DateRows", ftv::Date, 2, false, "02 00 00 00 00 00 10 F9 E5 40"},
    // A current molecule record of 999 atoms that holds none.
    {"MoleculeAtoms", ftv::Structure, 0, false, "09 04 E7 03 00 00"},
    // A record of an old data version is refused.
    {"OldMoleculeVersion", ftv::Structure, 0, false, "10 00 00 00"},
};

// Adds nothing to the base; it gives these tests their own suite name and parameter type, so they
// run over kOverruns.
class Overrun : public ::testing::TestWithParam<OverrunCase> {};

TEST_P(Overrun, FailsWithMinusOne) {
  const OverrunCase& c = GetParam();
  auto entry = MakeEntry(c.type, c.columns, false, c.atoms);
  EXPECT_EQ(ReadFrom(*entry, Hex(c.hex)), -1);
}

// The same bytes come in as a Variant, where no -1 is returned and the entry has to fall back to a
// new value.
TEST_P(Overrun, AsVariantDataLeavesTheDefault) {
  const OverrunCase& c = GetParam();
  auto entry = MakeEntry(c.type, c.columns, false, c.atoms);
  entry->SetVariantData(ByteArray(Hex(c.hex)));
  ExpectDefault(*entry, c.type, c.columns, false, c.atoms);
}

// The leading word says 65535 rows, but the count in front of the packed values says 2, and that
// one decides. The read still succeeds and uses all 24 bytes. In the PackedCount overrun it is the
// second count that is too large, and there the read fails.
TEST(PackedArray, ARowCountBeyondItsItemsCountsOnlyTheItems) {
  auto entry = MakeEntry(ftv::PackedArray);
  const std::string bytes =
      Hex("FF FF | 00 00 80 3F 00 00 40 40 | 00 00 20 41 00 00 F0 41 | 02 00 00 00 DC FF");
  ASSERT_EQ(ReadFrom(*entry, bytes), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(entry->NRow(), 2);
}

// Joins the table to both Overrun tests; a row added to kOverruns is tested in both without
// further code.
INSTANTIATE_TEST_SUITE_P(CountsBeyondTheEnd, Overrun, ::testing::ValuesIn(kOverruns),
                         [](const ::testing::TestParamInfo<OverrunCase>& p) { return p.param.name; });

}  // namespace
