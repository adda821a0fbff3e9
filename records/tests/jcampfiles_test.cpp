// JCAMP-DX spectrum files: reading the header and data blocks into two-column values, writing
// infrared and mass spectra against golden files, and reading damaged files.
#include "records/jcampfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/pascalfile.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

namespace {

using TRows = std::vector<std::pair<double, double>>;

// Runs JCAMP-DX text held in memory through the reader and the two writers and checks the rows or
// the file text that come out. Value builds an empty entry, SetRows or ReadText fills it, Written
// turns it into a file, and Rows brings it back as pairs of doubles for comparing. Some writing
// tests compare with stored golden files, and several read their own output back. The last test
// feeds cut and altered files to the reader and only needs it to return.
std::unique_ptr<TSingleEntry> Value(int32_t type, int32_t columns = 2) {
  return std::make_unique<TSingleEntry>(nullptr, type, columns, false, false, nullptr);
}

// The rows of a two-column number array, or the points of a packed array.
TRows Rows(const TSingleEntry& entry) {
  // Rows count from 1 and columns from 0. Both int32 and float widen to double without loss, so
  // the returned pairs can be compared exactly.
  TRows rows;
  for (uint32_t r = 1; r <= entry.NRow(); ++r) {
    if (entry.FFieldType == ftv::PackedArray) {
      float x, y;
      entry.GetPackedData(static_cast<int32_t>(r), x, y);
      rows.emplace_back(x, y);
    } else if (entry.FFieldType == ftv::Integer) {
      rows.emplace_back(RowCell<int32_t>(*entry.FRows, r, 0), RowCell<int32_t>(*entry.FRows, r, 1));
    } else {
      rows.emplace_back(RowCell<float>(*entry.FRows, r, 0), RowCell<float>(*entry.FRows, r, 1));
    }
  }
  return rows;
}

// Both columns are narrowed to float here, even for an integer value, and the lists count from 1
// while the vector counts from 0. The two lists are locals and live only until the function
// returns.
void SetRows(TSingleEntry& entry, const TRows& rows) {
  const auto n = static_cast<uint32_t>(rows.size());
  TFloatListar x(n), y(n);
  for (uint32_t i = 0; i < n; ++i) {
    x.PutData(i + 1, static_cast<float>(rows[i].first));
    y.PutData(i + 1, static_cast<float>(rows[i].second));
  }
  entry.SetXYData({&x, &y});
}

// AssignText ties the file to the address of the string, so the string has to outlive the file
// variable; declared first, it is destroyed last. With I/O checks off an error stays pending
// instead of raising, and the closing IOResult call takes and clears it so that it cannot reach
// the next read.
void ReadText(std::string text, TSingleEntry& entry, bool isMass) {
  AnsiString file = std::move(text);
  TIOCheckScope checks(false);
  TextFile f;
  AssignText(f, &file);
  Reset(f);
  ReadJcampSpectrumFile(f, entry, isMass);
  CloseFile(f);
  IOResult();
}

// A fixed stamp makes the written text repeatable; with the current time in it, a byte comparison
// with the golden files could not hold.
const TJcampStamp& Stamp() {
  static const TJcampStamp stamp{"chemist", EncodeDate(2026, 12, 18) + EncodeTime(9, 5, 7, 0), "Zarn",
                                 "1.2.3"};
  return stamp;
}

// The file a writer makes of the value, and its result.
std::string Written(TSingleEntry& entry, bool mass, bool* result = nullptr) {
  AnsiString file;
  TIOCheckScope checks(false);
  TextFile f;
  AssignText(f, &file);
  Rewrite(f);
  const bool ok = mass ? WriteJcampMassSpectrum(f, entry, Stamp()) : WriteJcampIRSpectrum(f, entry, Stamp());
  CloseFile(f);
  if (result != nullptr) *result = ok;
  return file;
}

// Binary mode keeps the CR LF pairs as they are on disk. A file that cannot be opened gives an
// empty string, which shows as a mismatch where the text is compared.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/jcamp/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}


// Only text closed by CR LF counts as a line; an unclosed tail is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = Lines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---- reading ----

// A difference-form infrared table of 3601 points: 100 up to 399, then down and up again in runs
// of 299 after each line's check value, and a last run up to 112; the abscissas at the line starts
// are wrong on purpose, and a closing line repeats the last ordinate.
std::string DifferenceFile() {
  // In the first data line A00 stands for 100, J for a step of +1 and T99 for 299 uses of that
  // step, which gives 100 and then 101 to 399, 300 points.
  std::string text =
      "##TITLE= test\r\n##JCAMP-DX= 4.24\r\n##DATA TYPE= INFRARED SPECTRUM\r\n"
      "##FIRSTX= 4000\r\n##LASTX= 400\r\n##NPOINTS= 3601\r\n##YFACTOR= 0.5\r\n##XYDATA=(X++(Y..Y))\r\n"
      "7 A00JT99\r\n";
  // Eleven lines follow. Even ones open with the check value 399 and step down by j to 100, odd
  // ones open with 100 and climb to 399. The opening value repeats the last ordinate of the line
  // before, so a line adds 299 points, not 300.
  for (int line = 2; line <= 12; ++line) text += line % 2 == 0 ? "7 C99jT99\r\n" : "7 A00JT99\r\n";
  // 300 + 11 * 299 makes 3589 points, and the twelve steps of JS2 from 100 to 112 bring the total
  // to the 3601 given in NPOINTS. A12 only checks the final 112.
  text += "7 A00JS2\r\n7 A12\r\n##END=\r\n";
  return text;
}

// Abscissas must come from the header: (400 - 4000) / 3600 is a step of -1, while the 7 that opens
// the data lines is ignored.
TEST(JcampRead, DifferenceFormGivesEvenlySpacedPointsWithoutCheckValues) {
  auto entry = Value(ftv::Real);
  ReadText(DifferenceFile(), *entry, false);
  const TRows rows = Rows(*entry);
  ASSERT_EQ(rows.size(), 3601u);
  std::vector<int> expected;
  for (int y = 100; y <= 399; ++y) expected.push_back(y);
  for (int run = 2; run <= 12; ++run)
    for (int i = 1; i <= 299; ++i) expected.push_back(run % 2 == 0 ? 399 - i : 100 + i);
  for (int y = 101; y <= 112; ++y) expected.push_back(y);
  ASSERT_EQ(expected.size(), 3601u);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_NEAR(rows[i].first, 4000.0 - static_cast<double>(i), 1e-3) << "point " << i;
    ASSERT_EQ(rows[i].second, expected[i] * 0.5) << "point " << i;
  }
}

// The name becomes the test's suffix, so it must be unique and hold no blanks. The mass flag picks
// the reader's mode, type the kind of two-column value to fill, and empty rows mean that nothing
// may be loaded.
struct TReadCase {
  const char* name;
  const char* text;
  bool mass;
  int32_t type;
  TRows rows;
};

std::ostream& operator<<(std::ostream& out, const TReadCase& c) {
  return out << c.name;
}

class JcampReadCases : public testing::TestWithParam<TReadCase> {};

TEST_P(JcampReadCases, Rows) {
  const TReadCase& c = GetParam();
  auto entry = Value(c.type);
  ReadText(c.text, *entry, c.mass);
  EXPECT_EQ(Rows(*entry), c.rows);
}

// With half-to-even rounding 41.5, 12.5 becomes 42, 12 and 42.5, 13.5 becomes 42, 14, and the lone
// 7 gives no row. FIRSTX 4000, LASTX 3998 and 5 points give a step of -0.5. Factors 2 and 0.5 turn
// the pair 1 4 into 2 2 with the 9 ignored, but a mass read leaves its pair unscaled. 1e12 does
// not fit int32, so its line is skipped and the next one is still read.
INSTANTIATE_TEST_SUITE_P(
    Files, JcampReadCases,
    testing::Values(
        TReadCase{"MassPeakTableOnePairALine",
                  "##TITLE= m\n##PEAK TABLE= (XY..XY)\n41,12 43,100\n##END=\n",
                  true,
                  ftv::Integer,
                  {{41, 12}}},
        TReadCase{"MassPairsRoundHalfToEven",
                  "##PEAK_TABLE=(XY..XY)\n41.5, 12.5\n42.5,13.5 $$ note\n\n7\n##END=",
                  true,
                  ftv::Integer,
                  {{42, 12}, {42, 14}}},
        TReadCase{
            "PeakTableWithoutBlankIsMassOnly", "##PEAKTABLE=(XY..XY)\n41 12\n##END=\n", false, ftv::Real, {}},
        TReadCase{"PeakTableWithoutBlankReadsForMass",
                  "##PEAKTABLE=(XY..XY)\n41 12\n##END=\n",
                  true,
                  ftv::Integer,
                  {{41, 12}}},
        TReadCase{
            "FirstXBeforeTheComma",
            "##FIRSTX= 4000.0, 3999.5\n##LASTX= 3998\n##NPOINTS= 5\n##XYDATA= (X++(Y..Y))\n4000 1 2 3 4 5\n",
            false,
            ftv::Real,
            {{4000, 1}, {3999.5, 2}, {3999, 3}, {3998.5, 4}, {3998, 5}}},
        TReadCase{"UnreadableFirstBlockThenGoodOne",
                  "##XYDATA= (X++(Y..Y))\n4000 1 2\n##PEAK TABLE= (XY..XY)\n1 2\n3 4\n##END=\n",
                  false,
                  ftv::Real,
                  {{1, 2}, {3, 4}}},
        TReadCase{
            "BadDataLineThenGoodBlock",
            "##FIRSTX=10\n##LASTX=11\n##NPOINTS=2\n##XYDATA=(X++(Y..Y))\n10 A1?\n1 2\n##DATA= (XY..XY)\n5 "
            "6\n##END=",
            false,
            ftv::Real,
            {{5, 6}}},
        TReadCase{"RealKeepsRowsBeforeABadLine",
                  "##FIRSTX=10\n##LASTX=12\n##NPOINTS=3\n##XYDATA=(X++(Y..Y))\n10 1 2\n12 x\n##END=",
                  false,
                  ftv::Real,
                  {{10, 1}, {11, 2}}},
        TReadCase{"FactorsApplyToRealPairs",
                  "##XFACTOR= 2\n##YFACTOR= 0.5\n##XYDATA= (XY..XY)\n1 4 9\n2 x\n3\n",
                  false,
                  ftv::Real,
                  {{2, 2}}},
        TReadCase{"FactorsAreNotMassLabels",
                  "##XFACTOR= 2\n##XYDATA= (XY..XY)\n1 4\n",
                  true,
                  ftv::Integer,
                  {{1, 4}}},
        TReadCase{"EndStopsTheScan", "##END=\n##XYDATA= (XY..XY)\n1 4\n", false, ftv::Real, {}},
        TReadCase{"CompressedNeedsSeveralPoints",
                  "##FIRSTX=1\n##LASTX=1\n##NPOINTS=1\n##XYDATA=(X++(Y..Y))\n1 5\n",
                  false,
                  ftv::Real,
                  {}},
        TReadCase{"UnknownFormSkipsItsBlock",
                  "##XYDATA= (R..R)\n1 4\n##DATA TABLE= (XY..XY)\n7 8\n",
                  false,
                  ftv::Real,
                  {{7, 8}}},
        TReadCase{"IntegerBeyondRangeDoesNotParse",
                  "##XYDATA=(XY..XY)\n1 1e12\n2 3\n",
                  true,
                  ftv::Integer,
                  {{2, 3}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(JcampRead, PackedArrayTakesTheCompressedPoints) {
  auto entry = Value(ftv::PackedArray, 0);
  ReadText("##FIRSTX=0\n##LASTX=4\n##NPOINTS=5\n##XYDATA=(X++(Y..Y))\n0 0 1 2 3 4\n##END=", *entry, false);
  const TRows rows = Rows(*entry);
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].first, static_cast<double>(i), 1e-5);
    EXPECT_NEAR(rows[i].second, static_cast<double>(i), 1e-3);
  }
}

TEST(JcampRead, ValuesThatCannotTakeABlockStayEmpty) {
  // In turn: three columns, a range value, a value with atoms, and a text type. A plain two-column
  // real value takes this form of block, so it is the value's shape that keeps it out.
  for (auto* entry : {new TSingleEntry(nullptr, ftv::Real, 3, false, false, nullptr),
                      new TSingleEntry(nullptr, ftv::Real, 2, true, false, nullptr),
                      new TSingleEntry(nullptr, ftv::Real, 2, false, true, nullptr),
                      new TSingleEntry(nullptr, ftv::ANSIString, 2, false, false, nullptr)}) {
    std::unique_ptr<TSingleEntry> owned(entry);
    ReadText("##XYDATA= (XY..XY)\n1 4\n", *entry, false);
    EXPECT_EQ(entry->NRow(), 0) << entry->FFieldType << "/" << int(entry->FArraySize);
  }
}

// ---- writing ----

// Absorbances of 37 rows from 400 to 4000 in steps of 100, largest 1.
TRows Absorbances() {
  // Three decimals narrowed to float are exactly what a float cell gives back, so the rows can be
  // compared with equality. The peak is at i = 8, where sin(1.6) = 0.9996 rounds to 1.
  TRows rows;
  for (int i = 0; i <= 36; ++i)
    rows.emplace_back(400 + 100 * i, static_cast<float>(std::round(1000 * std::sin(i / 5.0)) / 1000));
  return rows;
}

TEST(JcampWrite, InfraredRealRowsMatchTheGoldenFileAndReadBack) {
  auto entry = Value(ftv::Real);
  TRows rows = Absorbances();
  std::reverse(rows.begin(), rows.end());  // the writer sorts them to the order of their ends
  // Reversing leaves 4000 first and 400 last; the swap puts 400 first and 4000 last around 35 rows
  // that still fall. The ends now ask for a rising order that the rows between them do not have.
  std::swap(rows.front(), rows.back());
  SetRows(*entry, rows);
  bool ok = false;
  const std::string file = Written(*entry, false, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(file, Golden("ir_real.jdx"));
  EXPECT_EQ(Rows(*entry), Absorbances()) << "the value itself stays sorted";
  for (const std::string& line : Lines(file)) EXPECT_LE(line.size(), 80u) << line;

  auto back = Value(ftv::Real);
  ReadText(file, *back, false);
  const TRows expected = Absorbances(), read = Rows(*back);
  ASSERT_EQ(read.size(), expected.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_NEAR(read[i].first, expected[i].first, 1e-3);
    // The largest ordinate 1 is written as 32767, so one step is 1 / 32767 and rounding costs at
    // most half of it; 0.6 leaves a little room for float error.
    EXPECT_NEAR(read[i].second, expected[i].second, 0.6 / 32767);
  }
}

TEST(JcampWrite, InfraredPackedRowsMatchTheGoldenFileAndReadBack) {
  auto entry = Value(ftv::PackedArray, 0);
  TRows points;
  for (int i = 0; i < 60; ++i) points.emplace_back(4000 - 50 * i, 2.5 * std::cos(i / 7.0));
  SetRows(*entry, points);
  const TRows stored = Rows(*entry);
  const std::string file = Written(*entry, false);
  EXPECT_EQ(file, Golden("ir_packed.jdx"));

  auto back = Value(ftv::PackedArray, 0);
  ReadText(file, *back, false);
  const TRows read = Rows(*back);
  ASSERT_EQ(read.size(), stored.size());
  const double step = 2.5 / 32767 + 5.0 / 65500;  // the file's and the packed value's quantisation
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_NEAR(read[i].first, stored[i].first, 1e-2);
    // The points are rounded once in the file and packed again on reading, and the bound of two
    // steps covers both.
    EXPECT_NEAR(read[i].second, stored[i].second, 2 * step);
  }
}

TEST(JcampWrite, MassValueMatchesTheGoldenFileAndReadsBack) {
  auto entry = Value(ftv::Real);
  SetRows(*entry, {{15, 8}, {29.4, 40}, {41, 37.5}, {56.6, 12.5}, {57, UndefReal}, {70, 100}, {71, 100}});
  const std::string file = Written(*entry, true);
  EXPECT_EQ(file, Golden("mass.jdx"));
  // This peak is the row 56.6, 12.5 after rounding, with 12.5 going to the even 12. The row at 57
  // has no defined ordinate and is left out, so seven rows give six points.
  EXPECT_TRUE(HasLine(file, "        57        12"));
  EXPECT_TRUE(HasLine(file, "##NPOINTS= 6"));

  auto back = Value(ftv::Integer);
  ReadText(file, *back, true);
  EXPECT_EQ(Rows(*back), (TRows{{15, 8}, {29, 40}, {41, 38}, {57, 12}, {70, 100}, {71, 100}}));
}

TEST(JcampWrite, MassWithoutPositiveOrdinateHasNoBasePeak) {
  auto entry = Value(ftv::Integer);
  // Neither ordinate is above zero, so there is no peak to name, yet the rows are still written.
  SetRows(*entry, {{15, 0}, {16, -3}});
  const std::string file = Written(*entry, true);
  EXPECT_EQ(file.find("BASE PEAK"), std::string::npos);
  EXPECT_TRUE(HasLine(file, "        16        -3"));
}

TEST(JcampWrite, OwnerLineKeepsAUserNameWithItsOwnCopyright) {
  auto entry = Value(ftv::Integer);
  TJcampStamp stamp = Stamp();
  stamp.UserName = "Lab (C) 2020";
  AnsiString file;
  TIOCheckScope checks(false);
  TextFile f;
  AssignText(f, &file);
  Rewrite(f);
  EXPECT_TRUE(WriteJcampMassSpectrum(f, *entry, stamp));
  CloseFile(f);
  EXPECT_TRUE(HasLine(file, "##OWNER= Lab (C) 2020"));
  EXPECT_TRUE(HasLine(file, "##NPOINTS= 0"));
}

TEST(JcampWrite, AllZeroInfraredKeepsFactorOne) {
  auto entry = Value(ftv::Real);
  // Scaling a largest ordinate of 0 to 32767 would give a factor of 0, so the factor stays 1 and
  // the zeros read back exactly.
  SetRows(*entry, {{1, 0}, {2, 0}, {3, 0}});
  const std::string file = Written(*entry, false);
  EXPECT_TRUE(HasLine(file, "##YFACTOR=  1.000000E+0000"));
  EXPECT_TRUE(HasLine(file, "1.000 0 0 0"));
  auto back = Value(ftv::Real);
  ReadText(file, *back, false);
  EXPECT_EQ(Rows(*back), (TRows{{1, 0}, {2, 0}, {3, 0}}));
}

TEST(JcampWrite, UndefinedOrdinatesTakeTheNearestDefinedOne) {
  auto entry = Value(ftv::Real);
  // Rows 1 and 3 take the 2 of row 2. Row 4 lies two rows from a defined ordinate on either side
  // and takes the earlier one, also 2. Row 5 takes -4.
  SetRows(*entry, {{1, UndefReal}, {2, 2}, {3, UndefReal}, {4, UndefReal}, {5, UndefReal}, {6, -4}});
  const std::string file = Written(*entry, false);
  EXPECT_TRUE(HasLine(file, "##FIRSTY= 2.0000"));
  // The largest size, 4, maps to 32767, so -4 becomes -32767 and 2 becomes 16383.5, rounded to
  // 16384.
  EXPECT_TRUE(HasLine(file, "1.000 16384 16384 16384 16384 -32767 -32767")) << file;

  auto none = Value(ftv::Real);
  SetRows(*none, {{1, UndefReal}, {2, UndefReal}});
  const std::string zeros = Written(*none, false);
  EXPECT_TRUE(HasLine(zeros, "1.000 0 0")) << zeros;
}

TEST(JcampWrite, WritersRefuseOtherValues) {
  for (auto* entry : {new TSingleEntry(nullptr, ftv::Real, 3, false, false, nullptr),
                      new TSingleEntry(nullptr, ftv::ANSIString, 2, false, false, nullptr),
                      new TSingleEntry(nullptr, ftv::Real, 0, false, false, nullptr)}) {
    std::unique_ptr<TSingleEntry> owned(entry);
    bool ok = true;
    // A refusal must leave the file empty, without even a header.
    EXPECT_EQ(Written(*entry, false, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Written(*entry, true, &ok), "");
    EXPECT_FALSE(ok);
  }
  auto packed = Value(ftv::PackedArray, 0);
  bool ok = true;
  EXPECT_EQ(Written(*packed, true, &ok), "");
  EXPECT_FALSE(ok);
}

// ---- damaged files ----

TEST(JcampRead, TruncatedAndFlippedFilesNeverFail) {
  const std::vector<std::string> files = {Golden("ir_real.jdx"), Golden("ir_packed.jdx"), Golden("mass.jdx"),
                                          DifferenceFile()};
  std::mt19937 random(72);
  for (const std::string& file : files) {
    std::vector<std::string> damaged;
    for (size_t n = 0; n < file.size(); ++n) damaged.push_back(file.substr(0, n));
    for (int round = 0; round < 200; ++round) {
      std::string flipped = file;
      for (int k = 0; k < 4; ++k) flipped[random() % flipped.size()] = static_cast<char>(random() % 256);
      damaged.push_back(std::move(flipped));
    }
    for (const std::string& text : damaged)
      for (const auto& [type, columns] :
           {std::pair{ftv::Real, 2}, {ftv::Integer, 2}, {ftv::PackedArray, 0}}) {
        auto entry = Value(type, columns);
        ReadText(text, *entry, type == ftv::Integer);
        // No result is expected here; turning the rows into text makes the test walk through
        // whatever was loaded.
        entry->AsText();
      }
  }
}

}  // namespace
