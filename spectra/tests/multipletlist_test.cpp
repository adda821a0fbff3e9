// Editing multiplet lists: combining, deleting, default multiplicities, peaks, corrections, the
// list-box lines and multiplicities from a structure.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "spectra/multiplets.h"

namespace {

// When at least two known IDs are given, the new multiplet is appended under the next ID after
// MaxID, and the tests below count on that numbering.
void Combine(TMultipletList& list, std::initializer_list<int32_t> ids) {
  TInt32List idList;
  for (int32_t id : ids) idList.Add(id);
  list.CombineMultiplets(idList);
}

// Appends peaks at the given positions (intensity 100, no atoms); returns the first new ID.
int32_t AddPeaks(TMultipletList& list, std::initializer_list<float> positions) {
  const int32_t first = list.MaxID() + 1;
  // Intensity restarts at 100 on each call and rises by one per peak: three peaks get 100, 101 and
  // 102, whose mean is the 101 expected of the triplet below.
  float intensity = 100;
  for (float p : positions) list.AddPeak(p, intensity++, nullptr);
  return first;
}

std::vector<AnsiString> Lines(const TStrings& strings) {
  std::vector<AnsiString> lines;
  for (int32_t i = 0; i < strings.Count(); ++i) lines.push_back(strings.Strings(i));
  return lines;
}

// The object slot of a chain line carries the bit pattern of a float, not a pointer, so the bits
// are reinterpreted and not converted as a number.
float ObjectJ(const TStrings& strings, int32_t i) {
  return std::bit_cast<float>(static_cast<int32_t>(ObjToInt(strings.Objects(i))));
}

TEST(MultipletList, CombiningThreePeaksMakesATriplet) {
  TMultipletList list;
  list.SetNMRFrequency(400);
  AddPeaks(list, {7.30f, 7.28f, 7.26f});
  Combine(list, {1, 2, 3});
  ASSERT_EQ(list.Count(), 4);
  const TSingleMultipletDescription* t = list.Item(3);
  EXPECT_EQ(t->FThisID, 4);
  EXPECT_NEAR(t->FMultipletPosition, 7.28, 1e-5);
  EXPECT_NEAR(t->FMultipletIntensity, 101, 1e-4);
  // J is the line spacing in ppm times the frequency in MHz: 0.02 * 400 = 8 Hz.
  EXPECT_NEAR(t->FJJCoupling, 8.0, 1e-3);
  // No text is stored for a regular multiplet; Multiplicity() falls back on the number of
  // children, here three for "T".
  EXPECT_EQ(t->FDescription, "");
  EXPECT_EQ(t->Multiplicity(), "T");
  for (int32_t id : {1, 2, 3}) EXPECT_EQ(list.FindID(id)->FParentID, 4);
  EXPECT_FALSE(list.IsPeak(4));
  EXPECT_TRUE(list.IsPeak(1));

  // Setting the frequency recomputes J from the children.
  list.SetNMRFrequency(200);
  EXPECT_NEAR(t->FJJCoupling, 4.0, 1e-3);
  EXPECT_TRUE(IsUndefReal(list.Item(0)->FJJCoupling));
}

TEST(MultipletList, CombiningUnequalMembersGivesM) {
  TMultipletList list;
  list.SetNMRFrequency(400);
  AddPeaks(list, {7.30f, 7.28f, 5.0f});
  Combine(list, {1, 2});  // doublet, ID 4
  Combine(list, {4, 3});  // with the singlet, ID 5
  const TSingleMultipletDescription* m = list.FindID(5);
  ASSERT_NE(m, nullptr);
  // A doublet and a singlet do not form a regular pattern, so "M" is stored as text. Otherwise the
  // two children would read as "D". J stays undefined too.
  EXPECT_EQ(m->FDescription, "M");
  TStringList chain;
  float position = 0, intensity = 0;
  AnsiString self;
  list.ReturnData(5, position, intensity, nullptr, &chain, self);
  ASSERT_EQ(Lines(chain), std::vector<AnsiString>{"M"});
  EXPECT_TRUE(IsUndefReal(ObjectJ(chain, 0)));
  EXPECT_EQ(self, "M");
}

TEST(MultipletList, CombiningWithoutFrequencySetsNoJ) {
  TMultipletList list;
  AddPeaks(list, {7.30f, 7.28f});
  Combine(list, {1, 2});
  EXPECT_TRUE(IsUndefReal(list.FindID(3)->FJJCoupling));
}

TEST(MultipletList, CombiningIgnoresUnknownIDs) {
  TMultipletList list;
  list.SetNMRFrequency(400);
  AddPeaks(list, {7.30f, 7.28f});
  // Only one known ID remains, so nothing is created and no ID is used up; the next combination
  // still gets ID 3.
  Combine(list, {1, 99});
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.MaxID(), 2);
  Combine(list, {99, 1, 0, 2});
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.FindID(3)->Multiplicity(), "D");
  EXPECT_NEAR(list.FindID(3)->FJJCoupling, 8.0, 1e-3);
}

TEST(MultipletList, CombiningJoinsAtomsAndUndefinedIntensity) {
  TMultipletList list;
  TListar a(0), b(0);
  for (uint16_t n : {7, 3, 2500}) a.Append(&n, 1);
  for (uint16_t n : {3, 1}) b.Append(&n, 1);
  list.AddPeak(1.0f, 5, &a);
  list.AddPeak(1.1f, UndefReal, &b);
  Combine(list, {1, 2});
  TListar atoms(0);
  list.ReturnAssignment(3, atoms);
  // Joining {7, 3, 2500} with {3, 1} sorts the atoms, keeps the shared 3 once and leaves 2500 out,
  // so 1, 3, 7 remain.
  ASSERT_EQ(atoms.MaxIndex(), 3u);
  EXPECT_EQ(atoms.Data(1), 1);
  EXPECT_EQ(atoms.Data(2), 3);
  EXPECT_EQ(atoms.Data(3), 7);
  // One member without an intensity is enough to leave that of the multiplet undefined.
  EXPECT_TRUE(IsUndefReal(list.FindID(3)->FMultipletIntensity));
}

TEST(MultipletList, DeletingAMultipletFreesItsPeaks) {
  TMultipletList list;
  AddPeaks(list, {7.30f, 7.28f});
  Combine(list, {1, 2});
  // EXPECT_THROW checks only the type, so the inner handler checks the message and rethrows for
  // the outer check to see.
  EXPECT_THROW(
      {
        try {
          list.DeleteMultiplet(1);
        } catch (const EMultipletException& e) {
          EXPECT_EQ(e.Message(), "Cannot delete child multiplet");
          throw;
        }
      },
      EMultipletException);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.FindID(1)->FParentID, 3);

  list.DeleteMultiplet(42);
  EXPECT_EQ(list.Count(), 3);
  // Only the parent goes. Its two peaks become top-level items again, visible and with the singlet
  // default.
  list.DeleteMultiplet(3);
  ASSERT_EQ(list.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(list.Item(i)->Visible());
    EXPECT_EQ(list.Item(i)->Multiplicity(), "S");
  }
}

struct MultiplicityCase {
  const char* name;
  int children;
  const char* text;
};

class DefaultMultiplicity : public testing::TestWithParam<MultiplicityCase> {};

TEST_P(DefaultMultiplicity, FollowsTheChildCount) {
  TMultipletList list;
  auto* parent = new TSingleMultipletDescription(1, &list);
  list.Add(parent);
  for (int i = 0; i < GetParam().children; ++i) {
    auto* child = new TSingleMultipletDescription(i + 2, &list);
    // Linking children by hand also covers a parent with a single child, which CombineMultiplets
    // does not make from one ID.
    child->FParentID = 1;
    list.Add(child);
  }
  EXPECT_EQ(parent->DefaultMultiplicity(), GetParam().text);
  EXPECT_EQ(parent->ChildCount(), GetParam().children);
  if (GetParam().children > 0) {
    EXPECT_EQ(list.Item(1)->Multiplicity(), "");  // a peak inside a multiplet
  }
}

// A single child reads the same as none, and anything past the last named count, tested with
// eleven, falls back to "M".
INSTANTIATE_TEST_SUITE_P(Table, DefaultMultiplicity,
                         testing::Values(MultiplicityCase{"none", 0, "S"}, MultiplicityCase{"one", 1, "S"},
                                         MultiplicityCase{"two", 2, "D"}, MultiplicityCase{"three", 3, "T"},
                                         MultiplicityCase{"four", 4, "Q"}, MultiplicityCase{"five", 5, "P"},
                                         MultiplicityCase{"six", 6, "H"},
                                         MultiplicityCase{"seven", 7, "Heptet"},
                                         MultiplicityCase{"eight", 8, "O"}, MultiplicityCase{"nine", 9, "N"},
                                         MultiplicityCase{"ten", 10, "Decet"},
                                         MultiplicityCase{"eleven", 11, "M"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MultipletList, MultiplicityTextIsTrimmedAndWins) {
  TSingleMultipletDescription item(1, nullptr);
  item.SetMultiplicity("  dd ");
  EXPECT_EQ(item.Multiplicity(), "dd");
}

TEST(MultipletList, AddPeakMergesPeaksWithinATolerance) {
  TMultipletList list;
  TListar one(0), two(0);
  uint16_t a = 4, b = 5;
  one.Append(&a, 1);
  two.Append(&b, 1);
  EXPECT_TRUE(list.AddPeak(7.2600f, 50, &one));
  // The position differs by 0.0005 and the intensity is equal, so no item is added; atom 5 joins
  // atom 4 on the first peak. The return value tells whether a new item was made.
  EXPECT_FALSE(list.AddPeak(7.2605f, 50, &two));
  EXPECT_FALSE(list.AddPeak(7.2605f, 50, nullptr));
  // The same position with another intensity is a peak of its own.
  EXPECT_TRUE(list.AddPeak(7.2605f, 51, nullptr));
  ASSERT_EQ(list.Count(), 2);
  TListar atoms(0);
  list.ReturnAssignment(1, atoms);
  ASSERT_EQ(atoms.MaxIndex(), 2u);
  EXPECT_EQ(atoms.Data(2), 5);
  EXPECT_EQ(list.NJCAMPPoints(), 3);
}

TEST(MultipletList, CreateListFromPeaksTakesMatchingTextsAndIntensities) {
  TMultipletList list;
  TFloatListar x(3), y(3), shortY(2);
  x.PutData(1, 1.0f), x.PutData(2, UndefReal), x.PutData(3, 3.0f);
  y.PutData(1, 10.0f), y.PutData(2, 20.0f), y.PutData(3, 30.0f);
  TStringList texts;
  for (const char* t : {"s", "d", "t"}) texts.Add(t);
  // Row 2 has no position and is skipped together with its text and intensity. Row 3 therefore
  // becomes ID 2 but still takes "t" and 30, since texts and intensities go by row, not by ID.
  list.CreateListFromPeaks(300, &x, &y, &texts);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.NMRFrequency(), 300.0f);
  EXPECT_EQ(list.Item(1)->FThisID, 2);
  EXPECT_EQ(list.Item(1)->FDescription, "t");
  EXPECT_EQ(list.Item(1)->FMultipletIntensity, 30.0f);
  // The second call replaces the earlier items. Two intensities for three positions do not match,
  // so the intensity is left undefined.
  list.CreateListFromPeaks(300, &x, &shortY, nullptr);
  EXPECT_TRUE(IsUndefReal(list.Item(0)->FMultipletIntensity));
  EXPECT_EQ(list.Item(0)->FDescription, "");
}

// A line holds a position, an optional intensity and a text. An expected intensity of 101 is the
// one AddPeaks gave the second peak, so it means unchanged.
struct CorrectionCase {
  const char* name;
  const char* line;
  float intensity;
  const char* description;
};

class CorrectMultiplets : public testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectMultiplets, AppliesOneLine) {
  TMultipletList list;
  list.SetNMRFrequency(400);
  AddPeaks(list, {1.0f, 7.2605f});
  TStringList lines;
  lines.Add(GetParam().line);
  list.CorrectMultiplets(250, lines);
  // The frequency is taken over even when the line itself cannot be applied.
  EXPECT_EQ(list.NMRFrequency(), 250.0f);
  EXPECT_EQ(list.Item(1)->FMultipletIntensity, GetParam().intensity);
  EXPECT_EQ(list.Item(1)->FDescription, GetParam().description);
  EXPECT_EQ(list.Item(0)->FDescription, "");
}

// 7.26 finds the peak at 7.2605, while 7.30 is too far from it. After the position, "dd" alone is
// taken as text, but in "x  dd of t" the unreadable intensity "x" is dropped and the remainder,
// trimmed at its ends, becomes the text. A line with no blank changes nothing on the peak.
INSTANTIATE_TEST_SUITE_P(Lines, CorrectMultiplets,
                         testing::Values(CorrectionCase{"IntensityAndText", "7.26 120 dd", 120, "dd"},
                                         CorrectionCase{"TextOnly", "7.26 dd", 101, "dd"},
                                         CorrectionCase{"BadIntensity", "  7.26 x  dd of t ", 101, "dd of t"},
                                         CorrectionCase{"NoBlank", "7.26", 101, ""},
                                         CorrectionCase{"BadPosition", "seven dd", 101, ""},
                                         CorrectionCase{"NoMatch", "7.30 120 dd", 101, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MultipletList, HeaderLinesListTopLevelItemsByPosition) {
  TMultipletList list;
  list.SetNMRFrequency(400);
  // A doublet of triplets at 7.26 at 400 MHz: triplets 7.5 Hz apart, lines 2.1 Hz apart.
  const float half = 7.5f / 400 / 2;
  const float step = 2.1f / 400;
  // The two triplets must be built before the doublet: peaks take IDs 1 to 6, the triplets 7 and
  // 8, and the last step combines those two.
  AddPeaks(list, {7.26f + half - step, 7.26f + half, 7.26f + half + step});
  AddPeaks(list, {7.26f - half - step, 7.26f - half, 7.26f - half + step});
  Combine(list, {1, 2, 3});
  Combine(list, {4, 5, 6});
  Combine(list, {7, 8});  // ID 9
  list.SetNewIntensity(9, 100);
  list.AddPeak(8.0f, UndefReal, nullptr);  // ID 10
  list.AddPeak(1.5f, 3, nullptr);          // ID 11
  list.SetNewDescription(11, "br s");
  list.AddPeak(8.0f, 2, nullptr);  // ID 12, the same position as 10

  // FormatSettings is global, so it is put back after use; otherwise the comma would leak into
  // other tests.
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  TStringList items;
  list.FillHeaderWithVisible(items, ';');
  FormatSettings = saved;
  FormatSettings.DecimalSeparator = '.';
  TStringList dotted;
  list.FillHeaderWithVisible(dotted, ';');
  FormatSettings = saved;

  // Items come in ascending position, and the two at 8.0 stay in list order, 10 before 12. An
  // undefined intensity leaves its field empty. Couplings run from the outer level inwards: the
  // triplet centres are 0.01875 ppm apart, times 400 is 7.50 Hz, then 2.10 Hz within a triplet.
  EXPECT_EQ(Lines(dotted), (std::vector<AnsiString>{"1.500;3.00;br s", "7.260;100.00;D(7.50Hz) T(2.10Hz)",
                                                    "8.000;;S", "8.000;2.00;S"}));
  // Each line carries the ID of its item, since its index says nothing about the place in the
  // list.
  EXPECT_EQ(ObjToInt(dotted.Objects(1)), 9);
  EXPECT_EQ(ObjToInt(dotted.Objects(2)), 10);
  EXPECT_EQ(items.Strings(1), "7,260;100,00;D(7,50Hz) T(2,10Hz)");
}

TEST(MultipletList, ReturnDataOfAnUnknownIDIsUndefined) {
  TMultipletList list;
  AddPeaks(list, {1.0f});
  // The outputs start with old contents, so the checks prove that they are reset and not merely
  // left alone.
  TListar atoms(2);
  TStringList chain;
  chain.Add("old");
  float position = 1, intensity = 1;
  AnsiString self = "x";
  list.ReturnData(5, position, intensity, &atoms, &chain, self);
  EXPECT_TRUE(IsUndefReal(position));
  EXPECT_TRUE(IsUndefReal(intensity));
  EXPECT_EQ(atoms.MaxIndex(), 0u);
  EXPECT_EQ(chain.Count(), 0);
  EXPECT_EQ(self, "");
}

// A stored list may hold an item that is its own parent; its chain still ends.
TEST(MultipletList, ChainOfASelfParentEnds) {
  TMultipletList list;
  auto* item = new TSingleMultipletDescription(1, &list);
  // The item is its own parent and its own child, so a walk along the links that did not notice
  // the repeat would not finish.
  item->FParentID = 1;
  list.Add(item);
  TStringList chain;
  float position = 0, intensity = 0;
  AnsiString self;
  list.ReturnData(1, position, intensity, nullptr, &chain, self);
  EXPECT_EQ(chain.Count(), 1);
}

TEST(MultipletList, EnumerateAssignmentRenumbersAndDrops) {
  TMultipletList list;
  TListar atoms(0), enumerator(0);
  for (uint16_t a : {1, 2, 3, 9}) atoms.Append(&a, 1);
  for (uint16_t a : {4, 0, 1}) enumerator.Append(&a, 1);
  list.AddPeak(1.0f, 1, &atoms);
  // Entry k of the enumerator is the new number of atom k, and 0 drops it. Atom 1 becomes 4, atom
  // 2 is dropped, atom 3 becomes 1, and atom 9 is dropped because there are only three entries.
  // The order is kept, not sorted again.
  list.EnumerateAssignment(enumerator);
  TListar result(0);
  list.ReturnAssignment(1, result);
  ASSERT_EQ(result.MaxIndex(), 2u);
  EXPECT_EQ(result.Data(1), 4);
  EXPECT_EQ(result.Data(2), 1);
}

TEST(MultipletList, MultiplicitiesFromTheAssignedAtomsHydrogens) {
  // Ethanol: C1 (CH3), C2 (CH2), O3.
  auto ethanol = Make({{6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}});
  TMultipletList list;
  float position = 1;
  for (uint16_t atom : {1, 2, 3, 1}) {
    TListar atoms(0);
    atoms.Append(&atom, 1);
    list.AddPeak(position++, 1, &atoms);
  }
  list.AddPeak(9, 1, nullptr);
  // A "?" counts as not yet known and is replaced by the calculated text, while "br" below is kept
  // although its atom would give "Q".
  list.SetNewDescription(3, "?");
  list.SetNewDescription(4, "br");
  TListar far(0);
  // Atom 4 does not exist in the three-atom structure, so peak 5 gets no text.
  uint16_t farAtom = 4;
  far.Append(&farAtom, 1);
  list.SetAssignment(5, &far);
  list.CalculateMultiplicities(*ethanol);
  // The pattern has one line more than the hydrogens on the atom itself: CH3 gives four, CH2 three
  // and OH two.
  EXPECT_EQ(list.FindID(1)->FDescription, "Q");
  EXPECT_EQ(list.FindID(2)->FDescription, "T");
  EXPECT_EQ(list.FindID(3)->FDescription, "D");
  EXPECT_EQ(list.FindID(4)->FDescription, "br");
  EXPECT_EQ(list.FindID(5)->FDescription, "");
}

}  // namespace
