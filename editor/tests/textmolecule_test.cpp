// Text molecules: the stream form after the molecule record (golden bytes), hostile streams, the
// text points through fitting, and the bold green lines.
#include "editor/textmolecule.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/tests/recorder.h"
#include "editor/tests/golden.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/streams.h"

namespace {

// Ethanol as a zigzag with three lines: a name, a Windows-1252 degree sign, an empty line. Its
// largest coordinate is 16, the record's own, so the points are written as they are.
void MakeLabelledEthanol(TTextMolecule& m) {
  Fill(m, {{6, 4, 0, 0}, {6, 4, 8, -4.5f}, {8, 2, 16, 0}}, {{1, 2}, {2, 3}});
  m.AddText("Ethanol", 10, 20);
  // The literal is split after \xB0 because a hex escape takes as many hex digits as follow, and
  // the C would become part of it.
  m.AddText(
      "bp 78 \xB0"
      "C",
      -5, 40);
  m.AddText("", 60, -12);
}

// The save goes through the virtual method, so the text part is included. The stream is rewound
// before reading because saving leaves it at the end.
std::string Saved(TTextMolecule& m) {
  TStringStream s;
  m.SaveToStream(s);
  s.SetPosition(0);
  return s.ReadBytes(s.Size());
}

std::string RecordOnly(TSimpleMolecule& m) {
  TStringStream s;
  // The qualified name switches off virtual dispatch: even for a TTextMolecule this writes the
  // bare record, which gives the tests the offset where the text part begins.
  m.TSimpleMolecule::SaveToStream(s);
  s.SetPosition(0);
  return s.ReadBytes(s.Size());
}

// The count is written even when it is zero, so the text part is never shorter than four bytes
// once a record was written.
TEST(TextMolecule, WithoutLinesItIsTheMoleculeRecordAndAZeroCount) {
  TTextMolecule m;
  Fill(m, {{6, 4, 0, 0}, {8, 2, 26, -15}}, {{1, 2}});
  EXPECT_EQ(Saved(m), RecordOnly(m) + std::string(4, '\0'));
}

TEST(TextMolecule, ThreeLinesMatchTheGoldenBytesAndReadBackByteForByte) {
  TTextMolecule m;
  MakeLabelledEthanol(m);
  const std::string bytes = Saved(m);
  ExpectGoldenBytes("textmolecule3.bin", bytes);
  // The text part: count 3, then X, Y, length and characters of each line.
  const std::string record = RecordOnly(m);
  // Each line costs 10 fixed bytes (two singles and a 16-bit length) plus its characters: 4 + 17 +
  // 18 + 10 = 49 bytes after the record. The empty line still takes its 10.
  ASSERT_EQ(bytes.size(), record.size() + 4 + (10 + 7) + (10 + 8) + 10);
  EXPECT_EQ(bytes.substr(record.size(), 4), std::string("\x03\0\0\0", 4));

  TTextMolecule back;
  TStringStream in(ReadFileBytes(std::string(ZARN_TEST_DATA_DIR) + "/textmolecule3.bin"));
  EXPECT_EQ(back.LoadFromStream(in, true, true), static_cast<int>(bytes.size()));
  ASSERT_EQ(back.TextCount(), 3);
  EXPECT_EQ(back.TextList().Strings(1),
            "bp 78 \xB0"
            "C");
  // Strings() counts from 0 and the coordinate lists from 1, so Strings(1) above and entry 2 here
  // belong to the same line.
  EXPECT_EQ(back.CoorX().GetData(2), -5.0f);
  EXPECT_EQ(back.CoorY().GetData(3), -12.0f);
  EXPECT_EQ(back.FAtom->NAtoms(), 3u);
  // The atoms read back with 16 as their largest coordinate, so the second save multiplies the
  // points by 16 / 16 = 1 and nothing drifts.
  EXPECT_EQ(Saved(back), bytes);
}

// The largest coordinate here is 52, so the save multiplies the points by 16 / 52: X 26 is stored
// as 8 and X 10 as about 3.08. Points written unscaled would read back away from their atoms.
TEST(TextMolecule, ReadBackTheLinesKeepTheirPlaceBesideTheAtoms) {
  TTextMolecule m;
  Fill(m, {{6, 4, 0, 0}, {6, 4, 26, -15}, {8, 2, 52, 0}}, {{1, 2}, {2, 3}});
  m.AddText("at atom 2", 26, -15);
  m.AddText("below", 10, 25);
  TStringStream s;
  m.SaveToStream(s);
  s.SetPosition(0);
  TTextMolecule back;
  back.LoadFromStream(s, true, true);
  ASSERT_EQ(back.TextCount(), 2);
  // The record scaled the atoms (the largest coordinate reads back as 16); the points came along.
  EXPECT_FLOAT_EQ(back.FAtom->RX(3), 16.0f);
  EXPECT_NEAR(back.CoorX().GetData(1), back.FAtom->RX(2), 1e-3f);
  EXPECT_NEAR(back.CoorY().GetData(1), back.FAtom->RY(2), 1e-3f);
  EXPECT_NEAR(back.CoorX().GetData(2), 10 * 16.0f / 52, 1e-4f);
  EXPECT_NEAR(back.CoorY().GetData(2), 25 * 16.0f / 52, 1e-4f);
}

// The target starts with three lines of its own, so the test also shows that loading drops old
// lines before it looks for a text part.
TEST(TextMolecule, AStreamThatEndsAfterTheRecordGivesNoLines) {
  TTextMolecule source;
  MakeLabelledEthanol(source);
  TStringStream in(RecordOnly(source));
  TTextMolecule m;
  MakeLabelledEthanol(m);
  m.LoadFromStream(in, true, true);
  EXPECT_EQ(m.TextCount(), 0);
  EXPECT_EQ(m.CoorX().MaxIndex(), 0u);
  EXPECT_EQ(m.FAtom->NAtoms(), 3u);
}

// The string list and both coordinate lists must be emptied together, as entry i + 1 of the
// coordinates belongs to line i.
TEST(TextMolecule, MoleculeZeroLeavesNoLines) {
  TTextMolecule m;
  MakeLabelledEthanol(m);
  m.MoleculeZero();
  EXPECT_EQ(m.TextCount(), 0);
  EXPECT_EQ(m.CoorX().MaxIndex(), 0u);
  EXPECT_EQ(m.CoorY().MaxIndex(), 0u);
  EXPECT_EQ(m.FAtom->NAtoms(), 0u);
}

// A text part whose count or length asks for more than the stream holds.
struct THostileText {
  const char* Name;
  std::string Tail;  // after the molecule record
};

class TextMoleculeHostile : public testing::TestWithParam<THostileText> {};

// The refusal must also leave no half-read lines behind, whether it comes from the count check or
// from a read that fails inside the loop.
TEST_P(TextMoleculeHostile, IsRefusedWithoutReadingPastTheStream) {
  TTextMolecule source;
  Fill(source, {{6, 4, 0, 0}, {8, 2, 26, -15}}, {{1, 2}});
  TStringStream in(RecordOnly(source) + GetParam().Tail);
  TTextMolecule m;
  EXPECT_THROW(m.LoadFromStream(in, true, true), EReadError);
  EXPECT_EQ(m.TextCount(), 0);
}

// One complete stored line: X, Y, the length 2 and "OK". The explicit size 12 is needed because
// the literal holds zero bytes, at which the plain constructor would stop.
const std::string OneLine = std::string("\0\0\x20\x41\0\0\x20\x41\x02\0OK", 12);

// The first three fail the count check before the lists are sized: two lines need 20 bytes and 12
// are there, so 12 / 10 = 1 is the most allowed. The last one passes it, with 18 / 10 = 1, and
// fails later, when a length of 65535 meets the 8 characters left.
INSTANTIATE_TEST_SUITE_P(
    Counts, TextMoleculeHostile,
    testing::Values(THostileText{"HugeCount", std::string("\xff\xff\xff\x7f", 4)},
                    THostileText{"NegativeCount", std::string("\xff\xff\xff\xff", 4) + OneLine},
                    THostileText{"TwoLinesAnnouncedOneThere", std::string("\x02\0\0\0", 4) + OneLine},
                    THostileText{"LengthBeyondTheEnd", std::string("\x01\0\0\0", 4) +
                                                           std::string("\0\0\0\0\0\0\0\0\xff\xff", 10) +
                                                           std::string(8, 'x')}),
    [](const testing::TestParamInfo<THostileText>& i) { return i.param.Name; });

// Scaling and shifting keep a midpoint a midpoint, so the second line, at X 26 between atoms at 0
// and 52, can be checked without knowing the scale chosen. Passing true for print makes no
// difference, as the text molecule hands false on to its base.
TEST(TextMolecule, FittingMovesTheTextPointsWithTheAtoms) {
  TTextMolecule m;
  Fill(m, {{6, 4, 0, 0}, {6, 4, 26, -15}, {8, 2, 52, 0}}, {{1, 2}, {2, 3}});
  m.AddText("at atom 2", 26, -15);
  m.AddText("between 1 and 3", 26, 0);
  m.RectResize(100, 50, 400, 250, true);
  EXPECT_FLOAT_EQ(m.CoorX().GetData(1), m.FAtom->RX(2));
  EXPECT_FLOAT_EQ(m.CoorY().GetData(1), m.FAtom->RY(2));
  EXPECT_FLOAT_EQ(m.CoorX().GetData(2), (m.FAtom->RX(1) + m.FAtom->RX(3)) / 2);
  EXPECT_FLOAT_EQ(m.CoorY().GetData(2), m.FAtom->RY(1));
  EXPECT_GT(m.FAtom->RX(3) - m.FAtom->RX(1), 52.0f);  // it was scaled, not only moved
}

// With one atom there is no extent to scale by, so the text takes the atom's own shift. The line
// starts 10 right of the atom and 5 above it (15 - 5 and 0 - 5) and must keep that offset.
TEST(TextMolecule, FittingASingleAtomMovesTheTextWithIt) {
  TTextMolecule m;
  Fill(m, {{8, 2, 5, 5}}, {});
  m.AddText("O", 15, 0);
  m.RectResize(0, 0, 200, 100, false);
  EXPECT_FLOAT_EQ(m.CoorX().GetData(1), m.FAtom->RX(1) + 10);
  EXPECT_FLOAT_EQ(m.CoorY().GetData(1), m.FAtom->RY(1) - 5);
}

TEST(TextMolecule, LinesAreDrawnBoldAndGreenAtTheirPointsAndTheFontIsRestored) {
  TTextMolecule m;
  MakeLabelledEthanol(m);
  m.RectResize(20, 20, 300, 200, false);
  TRecorder r;
  // The font starts black and not bold, the opposite of what the lines use, so that the last two
  // checks can tell a restored font from one left as the lines had it.
  r.Canvas.Font()->SetColor(clBlack);
  r.Canvas.Font()->SetStyle({});
  m.FragmentOut(&r.Canvas, nullptr, nullptr, nullptr);
  const TRecordedText* name = r.Device.FindText("Ethanol");
  ASSERT_NE(name, nullptr);
  // The expected position uses the same rounding functions as the drawing, after RectResize has
  // moved the points.
  EXPECT_EQ(name->X, TSimpleMolecule::XRoundForDC(m.CoorX().GetData(1)));
  EXPECT_EQ(name->Y, TSimpleMolecule::YRoundForDC(m.CoorY().GetData(1)));
  // 0x008000 is TextColor, 32768, and a weight of 700 is the usual value for bold.
  EXPECT_EQ(name->Color, COLORREF{0x008000});
  EXPECT_GE(name->FontWeight, 700);
  EXPECT_EQ(r.Canvas.Font()->Color(), clBlack);
  EXPECT_FALSE(r.Canvas.Font()->Style().Contains(fsBold));
}

}  // namespace
