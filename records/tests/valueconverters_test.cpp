// Values converted between field types and the setters that put one value into an entry.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "core/textutils.h"
#include "core/undef.h"
#include "records/convertcells.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

constexpr float U = UndefReal;

// A parameterised case is named by its name field.
constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

using TConverter = bool (TSingleEntry::*)(const TSingleEntry&);

// The arguments of MakeEntry after the type, with defaults that give a plain single value, so that
// a case names only what differs.
struct Shape {
  int32_t type;
  // Zero makes a single value; 1 or more makes an array with that many columns, whose stored form
  // starts with a row count.
  int columns = 0;
  bool range = false;
  bool atoms = false;
};

// One conversion, given as a member function pointer with the shapes of both entries and their
// stored bytes, so that a new case is only a new row in the table below.
struct ConvertCase {
  const char* name;
  TConverter convert;
  Shape from;
  const char* stored;  // the source's stored form
  Shape to;
  // What the converter returns. Text that is no number gives false for a single value, but in an
  // array the bad cell just becomes undefined and the result stays true: "12x" and " 7" become
  // undefined and 7.
  bool result;
  const char* expected;  // the destination's stored form afterwards
};

class Converters : public ::testing::TestWithParam<ConvertCase> {};

// The source is filled by reading its stored form, the converter runs on a new destination, and
// the destination is judged by the bytes it writes. The bytes are checked after a refused
// conversion too, so a case with result false also fixes what is left in the destination.
TEST_P(Converters, TurnTheSourceIntoTheDestination) {
  const ConvertCase& c = GetParam();
  auto source = MakeEntry(c.from.type, c.from.columns, c.from.range, c.from.atoms);
  ASSERT_GT(ReadFrom(*source, Hex(c.stored)), 0);
  auto destination = MakeEntry(c.to.type, c.to.columns, c.to.range, c.to.atoms);
  // Taken before the conversion from what the source itself writes, so the last check compares two
  // outputs of the same entry and not the text of the case.
  const std::string before = Written(*source);
  // The brackets around the member pointer expression are required, since a call binds tighter
  // than the .* operator.
  EXPECT_EQ(((*destination).*c.convert)(*source), c.result);
  // The expected text goes through Hex and back, which drops its blanks and bars; both sides then
  // have one layout, and a failure prints readable bytes.
  EXPECT_EQ(ToHex(Written(*destination)), ToHex(Hex(c.expected)));
  EXPECT_EQ(ToHex(Written(*source)), ToHex(before)) << "the source is never changed";
}

// Integer rows of three columns: (1, 2, 3) and (4, 5, 6).
const char kThreeColumns[] =
    "02 00 | 01 00 00 00 02 00 00 00 03 00 00 00 | 04 00 00 00 05 00 00 00 06 00 00 00";

// In the expected bytes 05 2C 93 CE is an undefined real and 01 00 00 80 an undefined integer;
// destination cells without a source cell get these. A range going into a single value gives its
// midpoint, so 2.0 and 4.0 become 3, but a range with an undefined low end gives an undefined
// value. A single 2.5 going into an integer range sets both ends to 2. For DigitToBoolean the
// question is whether a number is defined, not whether it is zero: 0 becomes true and an undefined
// integer false.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Converters,
    ::testing::Values(ConvertCase{"RealRangeToIntegerMidpoint",
                                  &TSingleEntry::RealToInteger,
                                  {ftv::Real, 0, true},
                                  "00 00 00 40 00 00 80 40",
                                  {ftv::Integer},
                                  true,
                                  "03 00 00 00"},
                      ConvertCase{"RealRangeWithoutLowToInteger",
                                  &TSingleEntry::RealToInteger,
                                  {ftv::Real, 0, true},
                                  "05 2C 93 CE 00 00 80 40",
                                  {ftv::Integer},
                                  true,
                                  "01 00 00 80"},
                      ConvertCase{"RealRangeToIntegerRange",
                                  &TSingleEntry::RealToInteger,
                                  {ftv::Real, 0, true},
                                  "00 00 00 40 00 00 80 40",
                                  {ftv::Integer, 0, true},
                                  true,
                                  "02 00 00 00 04 00 00 00"},
                      ConvertCase{"RealToIntegerRangeBothEnds",
                                  &TSingleEntry::RealToInteger,
                                  {ftv::Real},
                                  "00 00 20 40",
                                  {ftv::Integer, 0, true},
                                  true,
                                  "02 00 00 00 02 00 00 00"},
                      ConvertCase{"ThreeColumnsIntoTwo",
                                  &TSingleEntry::IntegerToInteger,
                                  {ftv::Integer, 3},
                                  kThreeColumns,
                                  {ftv::Integer, 2},
                                  true,
                                  "02 00 | 01 00 00 00 02 00 00 00 | 04 00 00 00 05 00 00 00"},
                      ConvertCase{"ThreeColumnsIntoFour",
                                  &TSingleEntry::IntegerToInteger,
                                  {ftv::Integer, 3},
                                  kThreeColumns,
                                  {ftv::Integer, 4},
                                  true,
                                  "02 00 | 01 00 00 00 02 00 00 00 03 00 00 00 01 00 00 80"
                                  " | 04 00 00 00 05 00 00 00 06 00 00 00 01 00 00 80"},
                      ConvertCase{"ArrayIntoSingleTakesTheFirstCell",
                                  &TSingleEntry::IntegerToInteger,
                                  {ftv::Integer, 3},
                                  kThreeColumns,
                                  {ftv::Integer},
                                  true,
                                  "01 00 00 00"},
                      ConvertCase{"SingleIntoArrayIsOneRow",
                                  &TSingleEntry::IntegerToReal,
                                  {ftv::Integer},
                                  "07 00 00 00",
                                  {ftv::Real, 2},
                                  true,
                                  "01 00 | 00 00 E0 40 05 2C 93 CE"},
                      ConvertCase{"AtomsGoAlong",
                                  &TSingleEntry::RealToReal,
                                  {ftv::Real, 0, false, true},
                                  "00 00 80 3F 02 00 03 00 05 00",
                                  {ftv::Real, 1, false, true},
                                  true,
                                  "01 00 | 00 00 80 3F | 02 00 03 00 05 00"},
                      ConvertCase{"UnknownText",
                                  &TSingleEntry::StringToDigit,
                                  {ftv::ANSIString},
                                  "03 00 3F 3F 3F",
                                  {ftv::Real},
                                  true,
                                  "05 2C 93 CE"},
                      ConvertCase{"BadNumberText",
                                  &TSingleEntry::StringToDigit,
                                  {ftv::ANSIString},
                                  "03 00 31 32 78",
                                  {ftv::Real},
                                  false,
                                  "05 2C 93 CE"},
                      ConvertCase{"BadNumberTextInArrays",
                                  &TSingleEntry::StringToDigit,
                                  {ftv::ANSIString, 1},
                                  "02 00 | 03 00 31 32 78 | 02 00 20 37",
                                  {ftv::Integer, 1},
                                  true,
                                  "02 00 | 01 00 00 80 | 07 00 00 00"},
                      ConvertCase{"IntegerText",
                                  &TSingleEntry::IntegerToString,
                                  {ftv::Integer},
                                  "2A 00 00 00",
                                  {ftv::ANSIString},
                                  true,
                                  "02 00 34 32"},
                      ConvertCase{"RealText",
                                  &TSingleEntry::RealToString,
                                  {ftv::Real},
                                  "00 00 C0 3F",
                                  {ftv::ANSIString},
                                  true,
                                  "03 00 31 2E 35"},
                      ConvertCase{"DefinedIsTrue",
                                  &TSingleEntry::DigitToBoolean,
                                  {ftv::Integer, 2},
                                  "01 00 | 00 00 00 00 01 00 00 80",
                                  {ftv::Boolean, 2},
                                  true,
                                  "01 00 | 01 00"},
                      ConvertCase{"WWWLinkToText",
                                  &TSingleEntry::LinkToString,
                                  {ftv::WWWLink},
                                  "01 61 01 62",
                                  {ftv::ANSIString},
                                  true,
                                  "03 00 61 09 62"},
                      ConvertCase{"TextToWWWLink",
                                  &TSingleEntry::StringToLink,
                                  {ftv::ANSIString},
                                  "05 00 61 09 62 09 63",
                                  {ftv::WWWLink},
                                  true,
                                  "01 61 01 62"},
                      ConvertCase{"TextRowsToOneColumnTakeTheirFurtherCells",
                                  &TSingleEntry::StringToString,
                                  {ftv::ANSIString, 2},
                                  "01 00 | 02 00 20 61 | 01 00 62",
                                  {ftv::ANSIString, 1},
                                  true,
                                  "01 00 | 03 00 61 20 62"},
                      ConvertCase{"TextArrayToSingleIsJoined",
                                  &TSingleEntry::StringToString,
                                  {ftv::ANSIString, 2},
                                  "01 00 | 01 00 61 | 01 00 62",
                                  {ftv::ANSIString},
                                  true,
                                  "02 00 61 62"},
                      ConvertCase{"PairNotTaken",
                                  &TSingleEntry::RealToInteger,
                                  {ftv::Integer},
                                  "07 00 00 00",
                                  {ftv::Integer},
                                  false,
                                  "01 00 00 80"},
                      ConvertCase{"PairNotTakenByText",
                                  &TSingleEntry::StringToDigit,
                                  {ftv::FileLink},
                                  "01 00 37",
                                  {ftv::Real},
                                  false,
                                  "05 2C 93 CE"}),
    CaseName);

struct BooleanCase {
  const char* name;
  const char* text;
  bool expected;
};

class StringToBoolean : public ::testing::TestWithParam<BooleanCase> {};

// Blanks before the text are skipped and the case of the letter is ignored, so " F" and "false"
// are both false. Text of blanks alone is false as well, and the conversion still reports success.
TEST_P(StringToBoolean, IsTrueUnlessEmptyOrStartingWithF) {
  auto source = MakeEntry(ftv::ANSIString);
  source->FS[0] = GetParam().text;
  auto flag = MakeEntry(ftv::Boolean);
  // The flag starts as the opposite of the expected answer, so a converter that returns true
  // without setting it fails the test.
  flag->FB = !GetParam().expected;
  ASSERT_TRUE(flag->StringToBoolean(*source));
  EXPECT_EQ(flag->FB, GetParam().expected);
}

// "0" is true: the text is not read as a number, and only a leading F or nothing at all means
// false.
INSTANTIATE_TEST_SUITE_P(Texts, StringToBoolean,
                         ::testing::Values(BooleanCase{"false", "false", false},
                                           BooleanCase{"F", " F", false}, BooleanCase{"Empty", "  ", false},
                                           BooleanCase{"True", "True", true}, BooleanCase{"yes", "yes", true},
                                           BooleanCase{"Zero", "0", true}),
                         CaseName);

// The rows come as 3/30, 1/10 and 2/20, out of order on purpose of the test: the packed array must
// hold them in ascending order.
TEST(StringToDigit, ATwoColumnTextArrayBecomesAPackedArray) {
  auto source = MakeEntry(ftv::ANSIString, 2);
  ASSERT_GT(
      ReadFrom(*source, Hex("03 00 | 01 00 33 02 00 33 30 | 01 00 31 02 00 31 30 | 01 00 32 02 00 32 30")),
      0);
  auto packed = MakeEntry(ftv::PackedArray);
  ASSERT_TRUE(packed->StringToDigit(*source));
  ASSERT_EQ(packed->NRow(), 3);
  // FR keeps the lowest and the highest value of the first column, here 1 and 3, although neither
  // end is where the source order would put it.
  EXPECT_EQ(packed->FR[0], 1);
  EXPECT_EQ(packed->FR[1], 3);
  // The cast is not checked at run time; it relies on a packed array keeping its rows in a
  // TListar.
  const auto& items = static_cast<const TListar&>(*packed->FRows);
  // The data are scaled to the span from 0 to 65500. The middle pair 2/20 lies halfway between
  // 1/10 and 3/30, and so gets 32750, half of 65500. The items are counted from 1.
  EXPECT_EQ(items.GetData(1), 0);
  EXPECT_EQ(items.GetData(2), 32750);
  EXPECT_EQ(items.GetData(3), 65500);
}

// The list gives gram as code 2 with a factor of 1000 to the kilogram, so 1500 g is divided by
// 1000 and arrives as 1.5.
TEST_F(ListFolder, ARealWithUnitsBecomesARealInTheMainUnit) {
  Write("mass.lde", "1 1 0 kg\r\n2 1000 0 g\r\n");
  // The list files must be written before this, as the entry below finds its units through the
  // directory.
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::RealUnits;
  field.ListName[1] = "mass";
  TSingleEntry grams(&field, ftv::RealUnits, 0, false, false, directory.get());
  grams.FUnitMeasure[0] = 2;
  grams.FR[0] = 1500;
  auto real = MakeEntry(ftv::Real);
  ASSERT_TRUE(real->RealToReal(grams));
  EXPECT_FLOAT_EQ(real->FR[0], 1.5f);
  // The conversion to the main unit must not be done in the source itself: its value and its unit
  // code both stay as they were.
  EXPECT_EQ(grams.FR[0], 1500);
  EXPECT_EQ(grams.FUnitMeasure[0], 2);
}

TEST_F(ListFolder, ANewNameIsAppendedToTheListAndTheFileWritten) {
  Write("sizes.lds", "1 Small\r\n4 Large\r\n");
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::List;
  field.ListName[1] = "sizes";
  TSingleEntry size(&field, ftv::List, 0, false, false, directory.get());
  auto text = MakeEntry(ftv::ANSIString);
  text->FS[0] = "Medium";
  ASSERT_TRUE(size.StringToList(*text));
  // The new code is one above the highest in the list, 4 + 1 = 5. The unused codes 2 and 3 are not
  // filled, so a gap in the list stays a gap.
  EXPECT_EQ(size.FL[0], 5);
  // The file is read while the directory still exists, so the new name must have been saved by the
  // conversion itself and not at some later clean-up. Only the presence of the name is checked,
  // not the layout of the line.
  std::ifstream file(folder / "program" / "sizes.lds");
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_NE(written.str().find("Medium"), std::string::npos);
}

struct TextCase {
  const char* name;
  // Strings and not plain pointers, because some of the cases build their text with a repeat
  // count.
  std::string low, high;  // the source's ends (high only for a range source)
};

class TextToText : public ::testing::TestWithParam<TextCase> {};

// One text into another goes straight into the target's ends: the result must be the one the
// cell-by-cell conversion gives, for every shape of single values, ends and atom lists.
TEST_P(TextToText, GivesWhatTheCellConversionGives) {
  const TextCase& c = GetParam();
  // The reference conversion for one cell. The cell is marked defined even when trimming leaves
  // nothing, so blank text becomes an empty text and not a missing one.
  const auto trimmedCells = [](const TCell& raw, uint32_t) {
    TCell cell;
    cell.Defined = true;
    cell.Text = raw.Text;
    TrimBlanks(cell.Text);
    return cell;
  };
  // Two source types, two target types and three flags give 32 combinations for each text; the
  // trace below names the one that failed.
  for (const int32_t from : {ftv::ANSIString, ftv::FileLink})
    for (const int32_t to : {ftv::ANSIString, ftv::FileLink})
      for (const bool fromRange : {false, true})
        for (const bool toRange : {false, true})
          for (const bool toAtoms : {false, true}) {
            SCOPED_TRACE(testing::Message() << from << (fromRange ? " range" : "") << " -> " << to
                                            << (toRange ? " range" : "") << (toAtoms ? " atoms" : ""));
            auto source = MakeEntry(from, 0, fromRange);
            // A single source gets the low text in its second slot as well, so the high text of a
            // case plays a part only when the source is a range.
            source->FS = {c.low, fromRange ? c.high : c.low};
            auto direct = MakeEntry(to, 0, toRange, toAtoms);
            auto cells = MakeEntry(to, 0, toRange, toAtoms);
            // The default's ends stay where the copy puts nothing.
            direct->EntryZero(false, "left...right");
            // Both targets need the same default before converting. Neither of its ends occurs
            // among the texts of the cases, so an end that was left alone can be told from one
            // that was copied.
            cells->EntryZero(false, "left...right");
            ASSERT_TRUE(direct->StringToString(*source));
            // The slower way, cell by cell, serves as the yardstick; it runs on its own target, so
            // the two results cannot mix.
            ASSERT_TRUE(ConvertValueCells(*cells, *source, THighEnd::FromSource, trimmedCells));
            // The strings are compared in memory as well as in stored form, because text over
            // 65535 bytes does not fit the 16-bit length of the stored form and a difference past
            // that point might not show there.
            EXPECT_EQ(direct->FS[0], cells->FS[0]);
            EXPECT_EQ(direct->FS[1], cells->FS[1]);
            EXPECT_EQ(ToHex(Written(*direct)), ToHex(Written(*cells)));
          }
}

// The lengths sit at limits: 255 is the most that one byte can count, and 65540 and 70000 are more
// than 16 bits can. The high text of 254 letters and a blank drops below 255 only after trimming.
// Tabs and line breaks must survive, even at the ends, since only blanks are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToText,
    ::testing::Values(TextCase{"Empty", "", ""}, TextCase{"OnlyBlanks", "   ", " "},
                      TextCase{"Plain", "Compound 1000001", "Compound 2000002"},
                      TextCase{"LeadingAndTrailingBlanks", "  a b  ", " c  "},
                      TextCase{"TabsAndLineBreaksStay", "\t a\r\n", "\tb\t"},
                      TextCase{"NonAsciiBytes", "\xE9t\xE9 \xA0", "\xFF\x80 "},
                      TextCase{"LongestShortForm", std::string(255, 'x'), std::string(254, 'y') + " "},
                      TextCase{"TooLongForTheStoredForm", std::string(65540, 'z'), " " + std::string(70000, 'w')}),
    CaseName);

// Each case carries a real and an integer, and the test runs once with each type, so the two
// numbers need not be related.
struct NumberCase {
  const char* name;
  float real;
  int32_t integer;
};

class NumberToNumber : public ::testing::TestWithParam<NumberCase> {};

// A single number into another of its type goes straight into the target: the result must be the
// one the cell-by-cell conversion gives, for single values with or without ranges and atom lists
// (those that the straight way does not take included).
TEST_P(NumberToNumber, GivesWhatTheCellConversionGives) {
  const NumberCase& c = GetParam();
  // The cells pass through unchanged, so the reference way adds no conversion of its own.
  const auto raw = [](const TCell& cell, uint32_t) { return cell; };
  // The type and four flags give 32 combinations for each case, including those with atom lists on
  // one side only.
  for (const int32_t type : {ftv::Real, ftv::Integer})
    for (const bool fromRange : {false, true})
      for (const bool toRange : {false, true})
        for (const bool fromAtoms : {false, true})
          for (const bool toAtoms : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << type << (fromRange ? " range" : "") << (fromAtoms ? " atoms" : "") << " -> "
                         << (toRange ? " range" : "") << (toAtoms ? " atoms" : ""));
            auto source = MakeEntry(type, 0, fromRange, fromAtoms);
            // The second slot is filled even for a single source, with a value other than the
            // first, so the two ways would differ if just one of them took it by mistake.
            source->FR = {c.real, 7.5f};
            source->FL = {c.integer, 7};
            // The temporary vector lives until the end of this statement, so its pointer is good
            // only during the call. The count must match the two atoms in it.
            if (fromAtoms) source->FAAss->Append(std::vector<uint16_t>{3, 1}.data(), 2);
            auto direct = MakeEntry(type, 0, toRange, toAtoms);
            auto cells = MakeEntry(type, 0, toRange, toAtoms);
            // The default's ends stay where the copy puts nothing.
            direct->EntryZero(false, "2...9");
            // The default 2 to 9 shares no end with the high values 7.5 and 7 of the source, so a
            // wrongly kept 9 shows up in the bytes.
            cells->EntryZero(false, "2...9");
            ASSERT_TRUE(type == ftv::Real ? direct->RealToReal(*source) : direct->IntegerToInteger(*source));
            ASSERT_TRUE(ConvertValueCells(*cells, *source, THighEnd::FromSource, raw));
            // Bytes are compared and not numbers: NaN is unequal to itself and would fail although
            // both ways agree, and -0.0 equals 0.0, so a lost sign would go unseen.
            EXPECT_EQ(ToHex(Written(*direct)), ToHex(Written(*cells)));
          }
}

// The values are those that arithmetic or a test for undefined could disturb. The literal 1e-45f
// rounds to the smallest positive float. The lowest integer plus one is stored as 01 00 00 80, the
// same bytes that an undefined integer has in the conversions above.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberToNumber,
    ::testing::Values(NumberCase{"Zero", 0.0f, 0}, NumberCase{"NegativeZero", -0.0f, -1},
                      NumberCase{"Plain", 312.25f, 1000001}, NumberCase{"Undefined", UndefReal, UndefInteger},
                      NumberCase{"Extremes", 3.4e38f, std::numeric_limits<int32_t>::max()},
                      NumberCase{"Smallest", 1e-45f, std::numeric_limits<int32_t>::min() + 1},
                      NumberCase{"Infinite", std::numeric_limits<float>::infinity(), -2},
                      NumberCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 2}),
    CaseName);

// The arrays start without rows, and setting a value makes the first one. Its remaining cells are
// filled as undefined or empty.
TEST(Setters, PutOneValueIntoTheFirstCell) {
  auto real = MakeEntry(ftv::Real, 2, true);
  ASSERT_TRUE(real->SetSingleValue(2.5f));
  // Two columns with ranges make four floats: the single 2.5 becomes both ends of the first cell,
  // and both ends of the second stay undefined.
  EXPECT_EQ(ToHex(Written(*real)), ToHex(Hex("01 00 | 00 00 20 40 00 00 20 40 05 2C 93 CE 05 2C 93 CE")));
  auto text = MakeEntry(ftv::ANSIString, 2, false, true);
  ASSERT_TRUE(text->SetStringValue("a"));
  EXPECT_EQ(ToHex(Written(*text)), ToHex(Hex("01 00 | 00 00 | 01 00 61 | 00 00")));
  auto flag = MakeEntry(ftv::Boolean);
  ASSERT_TRUE(flag->SetBooleanValue(true));
  EXPECT_TRUE(flag->FB);
  // A setter for a type that the entry does not take answers false and does not throw; the caller
  // has to look at the result.
  EXPECT_FALSE(flag->SetIntegerValue(3));
  EXPECT_FALSE(flag->SetPictureValue(nullptr));
}

}  // namespace
