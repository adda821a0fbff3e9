// Lookups by ID and name, unit factors and conversion, hierarchy paths, and appending names.
#include <gtest/gtest.h>

#include "core/undef.h"
#include "schema/listmain.h"
#include "schema/tests/listtest.h"

namespace {

// Fixture for the lookup tests. Each test writes a small list file into the scratch folder, loads
// it through the list class and checks what the lookups return for known, unknown and undefined
// IDs.
class LookupTest : public ListTest {
 protected:
  // The file is written first because the list reads it while being built. The caller owns the
  // list, so it is freed at the end of the test body, while the scratch folder still exists for a
  // changed list to be written to.
  std::unique_ptr<TListMain> Load(const std::string& name, const std::string& text, TListType type) {
    return std::make_unique<TListMain>(folder.Write(name, text), type);
  }
};

// The expected values fit two steps: (value - B) / A gives the main unit, then * A + B gives the
// target. 25 from unit 2 to unit 1 is (25 - 273.15) / 1 = -248.15.
TEST_F(LookupTest, CelsiusAndKelvin) {
  auto list = Load("temp.lde", "1 1 0 Celsius\r\n2 1 273.15 Kelvin\r\n", ltEnumerated);
  EXPECT_NEAR(list->Recalculate(25, 1, 2), 298.15, 1e-4);
  EXPECT_NEAR(list->Recalculate(25, 2, 1), -248.15, 1e-4);
  // An unknown target has no fallback, unlike an unknown source: the result is undefined.
  EXPECT_EQ(list->Recalculate(25, 1, 99), double{UndefReal});
  EXPECT_NEAR(list->Recalculate(25, 99, 2), 298.15, 1e-4);  // an unknown unit counts as the main unit
  EXPECT_NEAR(list->Recalculate(25, UndefInteger, 2), 298.15, 1e-4);
  EXPECT_EQ(list->Recalculate(UndefReal, 1, 2), double{UndefReal});
}

// A chemist's units: lengths with the metre as main unit, factors as the file writes them.
TEST_F(LookupTest, PublishedFactorsHoldThroughTheFile) {
  auto list = Load("length.lde",
                   "1  1.00000E+0000  0.00000E+0000 m\r\n2  1.00000E+0003  0.00000E+0000 mm\r\n"
                   "3  3.28084E+0000  0.00000E+0000 ft\r\n4  3.93701E+0001  0.00000E+0000 in\r\n",
                   ltEnumerated);
  // 1 ft is 1 / 3.28084 = 0.3048 m. The tolerance is relative because the file keeps six
  // significant digits of each factor.
  EXPECT_NEAR(list->Recalculate(1, 3, 1), 0.3048, 0.3048 * 2e-6);
  // Neither unit is the main one, so both factors take part: 1 / 39.3701 * 1000 = 25.4.
  EXPECT_NEAR(list->Recalculate(1, 4, 2), 25.4, 25.4 * 2e-6);
  EXPECT_NEAR(list->Recalculate(12, 4, 3), 1.0, 2e-6);
  EXPECT_NEAR(list->Recalculate(2500, 2, 1), 2.5, 2.5 * 2e-6);
}

TEST_F(LookupTest, FactorsAndFailedConversions) {
  auto units = Load("odd.lde", "1 1 0 a\r\n2 0 0 zero\r\n", ltEnumerated);
  float a = 0, b = 0;
  // An undefined ID yields the factors of the main unit, 1 and 0.
  EXPECT_TRUE(units->GetABValue(UndefInteger, a, b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Here an unknown ID fails, although Recalculate accepts one as its source unit.
  EXPECT_FALSE(units->GetABValue(7, a, b));
  // Converting from this unit would divide by its A, so the result is undefined instead of
  // infinite.
  EXPECT_EQ(units->Recalculate(5, 2, 1), double{UndefReal});  // A of 0
  auto simple = Load("s.lds", "1 Red", ltSimple);
  // A simple list carries no factors, so even the existing ID 1 fails.
  EXPECT_FALSE(simple->GetABValue(1, a, b));
  EXPECT_EQ(simple->Recalculate(5, 1, 1), double{UndefReal});
}

// IDs may have gaps: Blue has ID 5 but stands at position 3. The missing ID 3 gives an empty name
// and an undefined position in a simple list.
TEST_F(LookupTest, NamesByIDAndPosition) {
  auto simple = Load("c.lds", "1 Red\r\n2 Green\r\n5 Blue\r\n", ltSimple);
  EXPECT_EQ(simple->GetIDName(5), "Blue");
  EXPECT_EQ(simple->GetIDPosition(5), 3);
  EXPECT_EQ(simple->GetIDName(3), "");
  EXPECT_EQ(simple->GetIDPosition(3), UndefInteger);
  EXPECT_EQ(simple->GetIDPosition(UndefInteger), UndefInteger);
  EXPECT_EQ(simple->GetContentName(9), "");
  EXPECT_EQ(simple->GetContentID(-1), UndefInteger);
  // The static form takes the list as a pointer and accepts null, giving an empty name.
  EXPECT_EQ(TListMain::GetIDName(nullptr, 1), "");
  auto units = Load("u.lde", "1 1 0 m\r\n2 1000 0 mm\r\n", ltEnumerated);
  // Lists of units answer differently from simple ones: an unknown ID or position falls back to
  // the main unit, so a caller can't detect a missing unit by an empty name.
  EXPECT_EQ(units->GetIDName(9), "m");
  EXPECT_EQ(units->GetIDName(0), "m");
  EXPECT_EQ(units->GetContentName(9), "m");
}

// One row of the name lookup table. Name becomes part of the test's name, so it must be unique and
// hold letters and digits only. ID is the expected result, UndefInteger where nothing may match.
struct NameCase {
  const char* Name;
  TListType Type;
  const char* Text;
  const char* Wanted;
  int32_t ID;
};

class NameLookup : public LookupTest, public testing::WithParamInterface<NameCase> {};

TEST_P(NameLookup, NormalisesBothNames) {
  const NameCase& c = GetParam();
  // The extension is derived from the type, so that the file name and the requested type agree in
  // every row.
  auto list = Load("n." + ListTypeExt(c.Type), c.Text, c.Type);
  EXPECT_EQ(list->GetNameID(c.Wanted), c.ID);
}

// The rows show that blanks count differently by type. Simple names ignore case and match a
// doubled blank to a single one. Unit names drop blanks altogether, so "kg / m 3" finds "KG/M3".
// References ignore case and outer blanks but keep inner ones, so one blank does not match two. Of
// equal names the first wins.
INSTANTIATE_TEST_SUITE_P(
    Lists, NameLookup,
    testing::Values(NameCase{"BlanksAndCase", ltSimple, "1 Red\r\n2 Dark Blue\r\n", "dark  blue", 2},
                    NameCase{"UnitBlanks", ltEnumerated, "1 1 0 kg\r\n2 1 0 KG/M3\r\n", "kg / m 3", 2},
                    NameCase{"Unknown", ltSimple, "1 Red\r\n", "Green", UndefInteger},
                    NameCase{"FirstOfEqualNames", ltSimple, "1 Red\r\n2 RED\r\n", " red ", 1},
                    NameCase{"ReferenceKeepsInnerBlanks", ltDBReference, "1 a.zov\tDark Blue\r\n",
                             "a.zov\tdark  blue", UndefInteger},
                    NameCase{"ReferenceSameBlanks", ltDBReference, "1 a.zov\tDark  Blue\r\n",
                             " a.zov\tdark  blue ", 1}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(LookupTest, SetNameFindsOrAppends) {
  auto list = Load("c.lds", "1 Red\r\n2 Green\r\n", ltSimple);
  // The name is found after normalising, so nothing is appended and the list stays unmodified even
  // though adding is allowed.
  EXPECT_EQ(list->SetName("  green ", UndefReal, UndefReal, true), 2);
  EXPECT_FALSE(list->Modified());
  // With the last argument false an unknown name is only looked up, never added.
  EXPECT_EQ(list->SetName("Blue", UndefReal, UndefReal, false), UndefInteger);
  EXPECT_EQ(list->SetName("Blue", UndefReal, UndefReal, true), 3);
  EXPECT_TRUE(list->Modified());
  EXPECT_EQ(list->GetIDName(3), "Blue");
  // A blank name is refused even when adding is allowed, so no nameless item arises.
  EXPECT_EQ(list->SetName("   ", UndefReal, UndefReal, true), UndefInteger);

  auto empty = Load("e.lds", "", ltSimple);
  EXPECT_EQ(empty->SetName("Blue", UndefReal, UndefReal, true), 1);
}

TEST_F(LookupTest, AppendedNameWithLineBreaksStaysOneLine) {
  const AnsiString file = folder.Write("c.lds", "1 Red\r\n");
  {
    // The inner scope frees the list before the file is read, because the change reaches the disk
    // only then.
    TListMain list(file, ltSimple);
    EXPECT_EQ(list.SetName("Deep\r\nPurple\nX", UndefReal, UndefReal, true), 2);
  }  // written when freed
  // Each CR and each LF becomes one blank, hence two blanks after "Deep" and one after "Purple". A
  // kept line break would split the item over several lines of the file.
  EXPECT_EQ(ScratchFolder::Read(file), "          1 Red\r\n          2 Deep  Purple X\r\n");
  TListMain again(file, ltAny);
  // Two items plus the "Undefined" entry of a simple list.
  EXPECT_EQ(again.NumberItems(), 3);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LookupTest, SetNameInMeasureUnitsAndHierarchies) {
  auto units = Load("u.lde", "1 1 0 m\r\n", ltEnumerated);
  EXPECT_EQ(units->SetName("", UndefReal, UndefReal, true), 1);  // nothing chosen: the main unit
  // An undefined B is stored as 0.
  EXPECT_EQ(units->SetName("km", 0.001f, UndefReal, true), 2);
  // b starts at 1 so that the 0 expected below proves it was really written.
  float a = 0, b = 1;
  ASSERT_TRUE(units->GetABValue(2, a, b));
  EXPECT_EQ(a, 0.001f);
  EXPECT_EQ(b, 0);
  // An undefined A becomes 1, which leaves the scale unchanged, while the given B is kept.
  EXPECT_EQ(units->SetName("cm", UndefReal, 5, true), 3);
  ASSERT_TRUE(units->GetABValue(3, a, b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 5);
  auto tree = Load("t.ldp", "1 0 Top\r\n", ltParent);
  // An appended item gets no parent, so its path is just its own name.
  EXPECT_EQ(tree->SetName("Leaf", UndefReal, UndefReal, true), 2);
  EXPECT_EQ(tree->GetParentID(2), UndefInteger);
  EXPECT_EQ(tree->GetHierarchy(2), "Leaf");
}

TEST_F(LookupTest, ReplaceNameRenamesOrAppendsForATab) {
  auto refs = Load("r.lrf", "3 Old.zov\tName\r\n", ltDBReference);
  EXPECT_TRUE(refs->ReplaceName("Old.zov\tName", "New.zov\tName"));
  EXPECT_EQ(refs->GetIDName(3), "New.zov\tName");
  EXPECT_TRUE(refs->Modified());
  EXPECT_FALSE(refs->ReplaceName("Gone.zov\tName", "x"));
  // A lone tab as the old name means there is nothing to rename: the new name is appended with the
  // next ID, here 4 after 3.
  EXPECT_TRUE(refs->ReplaceName("\t", "Third.zov\tCAS"));
  EXPECT_EQ(refs->GetIDName(4), "Third.zov\tCAS");
  // A list holding only "Undefined" gives its first real item the ID 1.
  auto simple = Load("s.lds", "", ltSimple);
  EXPECT_TRUE(simple->ReplaceName("\t", "First"));
  EXPECT_EQ(simple->GetIDName(1), "First");
}

TEST_F(LookupTest, HierarchyPathsAndParents) {
  // Item 4 names a parent that does not exist and is treated as a top item, so its path is "D"
  // alone.
  auto tree = Load("t.ldp", "1 0 A\r\n2 1 B\r\n3 2 C\r\n4 -5 D\r\n", ltParent);
  EXPECT_EQ(tree->GetHierarchy(3), "A--B--C");
  EXPECT_EQ(tree->GetHierarchy(4), "D");
  EXPECT_EQ(tree->GetHierarchy(9), "");
  EXPECT_EQ(tree->GetParentName(3), "B");
  EXPECT_EQ(tree->GetParentID(9), UndefInteger);
  auto simple = Load("s.lds", "1 A\r\n", ltSimple);
  // The item exists, but a simple list has no hierarchy, so the path is empty.
  EXPECT_EQ(simple->GetHierarchy(1), "");
  EXPECT_EQ(simple->GetParentID(1), UndefInteger);
}

// A hand-edited file may close a parent cycle: the path ends where it meets an item again.
TEST_F(LookupTest, HierarchyPathEndsInACycle) {
  // From item 3 the walk goes to 2, then 1, whose parent is 3 again, so it stops with A first.
  // Item 4 is its own parent and stops after one name. Without this stop the walk would never end.
  auto tree = Load("t.ldp", "1 3 A\r\n2 1 B\r\n3 2 C\r\n4 4 Self\r\n", ltParent);
  EXPECT_EQ(tree->GetHierarchy(3), "A--B--C");
  EXPECT_EQ(tree->GetHierarchy(4), "Self");
}

}  // namespace
