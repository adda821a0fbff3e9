// Field definitions: copying, type comparison and loss-free conversion.
#include "schema/fielddef.h"

#include <gtest/gtest.h>

namespace {

// Checks how field definitions are compared, converted, copied and cleared. The small shape record
// holds the members that decide a comparison; a helper copies it into a fresh TSingleBase, and two
// tables of pairs drive the tests of loss-free conversion and of identity. The later tests fill a
// whole definition and then check which members Assign and ZeroData carry over, reset or leave
// alone. A counting object held by the definition shows who owns it and when it is freed.
struct TShape {
  int32_t Type;
  uint8_t ArraySize = 0;
  uint8_t Flags = 0;
  TGUID ID{};
  int32_t TableIndex = 0;
};

// Members not set here keep their constructed values in both definitions, so a result can depend
// just on these five.
void Shape(TSingleBase& d, const TShape& s) {
  d.FieldType = s.Type;
  d.ArraySize = s.ArraySize;
  d.TypeFlag = s.Flags;
  d.FDLLID = s.ID;
  d.FTableIndex = s.TableIndex;
}

// kA and kB differ in their first part alone, so a comparison that skipped it would take two
// plugins for one.
const TGUID kA{0xA, 1, 2, {3}};
const TGUID kB{0xB, 1, 2, {3}};

struct TPairCase {
  const char* Name;
  TShape From, To;
  bool Result;
};

// Direction matters: a real with a range loses it when it becomes a plain real, while a plain real
// may gain one. Array sizes must agree between numbers, 2 to 2 but not 2 to 3, yet an integer
// array of 2 goes into a text of size 0.
const TPairCase kWithoutLoss[] = {
    {"IntegerArrayToText", {5, 2}, {8}, true},
    {"IntegerArrayToWiderRealArray", {5, 2}, {3, 3}, false},
    {"IntegerArrayToRealArray", {5, 2}, {3, 2}, true},
    {"RangedRealToUnrangedReal", {3, 0, tfRange}, {3}, false},
    {"UnrangedRealToRangedReal", {3}, {3, 0, tfRange}, true},
    {"AtomAssignedToPlain", {5, 0, tfAtomAssigned}, {5}, false},
    {"AtomAssignedToText", {5, 0, tfAtomAssigned}, {8}, false},
    {"StructureToChemStructure", {1}, {18}, true},
    {"StructureToChemStructureArray", {1}, {18, 1}, false},
    {"RealToInteger", {3}, {5}, false},
    {"RealUnitsToReal", {4}, {3}, true},
    {"ANSIStringToList", {6}, {7}, true},
    {"ListToANSIString", {7}, {6}, true},
    {"ListToInteger", {7}, {5}, false},
    {"PictureToPicture", {12, 4}, {12, 4}, true},
    {"PluginsOfOneGUID", {500, 0, 0, kA}, {500, 0, 0, kA}, true},
    {"PluginsOfTwoGUIDs", {500, 0, 0, kA}, {500, 0, 0, kB}, false},
    {"PluginToText", {500, 0, 0, kA}, {8}, false},
};

class WithoutLoss : public testing::TestWithParam<TPairCase> {};

TEST_P(WithoutLoss, DecidesByTypesShapeAndFlags) {
  const TPairCase& c = GetParam();
  TSingleBase from, to;
  Shape(from, c.From);
  Shape(to, c.To);
  EXPECT_EQ(TSingleBase::ConversionWithoutLost(&from, &to), c.Result);
}

INSTANTIATE_TEST_SUITE_P(Pairs, WithoutLoss, testing::ValuesIn(kWithoutLoss),
                         [](const testing::TestParamInfo<TPairCase>& p) { return p.param.Name; });

// The first pair differs in tfIndex and is still identical, so that flag takes no part. For
// plugins the GUID decides: sizes 0 and 3 and a differing tfRange do not matter.
const TPairCase kIdentical[] = {
    {"SameShape", {3, 2, tfRange | tfIndex}, {3, 2, tfRange}, true},
    {"OtherType", {3}, {5}, false},
    {"OtherArraySize", {3, 2}, {3, 3}, false},
    {"OtherRange", {3, 0, tfRange}, {3}, false},
    {"OtherAtomAssignment", {3, 0, tfAtomAssigned}, {3}, false},
    {"OtherTable", {3, 0, 0, {}, 0}, {3, 0, 0, {}, 1}, false},
    {"PluginsOfOneGUID", {500, 0, 0, kA}, {500, 3, tfRange, kA}, true},
    {"PluginsOfTwoGUIDs", {500, 0, 0, kA}, {500, 0, 0, kB}, false},
};

class Identical : public testing::TestWithParam<TPairCase> {};

TEST_P(Identical, ComparesTableTypeAndShape) {
  const TPairCase& c = GetParam();
  TSingleBase a, b;
  Shape(a, c.From);
  Shape(b, c.To);
  EXPECT_EQ(a.TypeIdentical(&b), c.Result);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Identical, testing::ValuesIn(kIdentical),
                         [](const testing::TestParamInfo<TPairCase>& p) { return p.param.Name; });

TEST(FieldDefinition, NilComparesWithNothing) {
  TSingleBase d;
  EXPECT_FALSE(d.TypeIdentical(nullptr));
  EXPECT_FALSE(TSingleBase::ConversionWithoutLost(&d, nullptr));
  EXPECT_FALSE(TSingleBase::ConversionWithoutLost(nullptr, &d));
}

// Counts live instances through a reference, so the counter must outlive the objects.
struct TCounted : TObject {
  explicit TCounted(int& alive) : Alive(alive) { ++Alive; }
  ~TCounted() override { --Alive; }
  int& Alive;
};

// Sets values that differ from those of a cleared definition, so a member that was not copied or
// cleared shows up. FIsModified, the function range, the dialog name and FO are left to the
// callers, because Assign and ZeroData treat them by rules of their own.
void FillEverything(TSingleBase& d) {
  d.FieldName = "Name";
  d.DefaultValue = "1";
  d.MinimalValue = "0";
  d.MaximalValue = "9";
  d.Equation = "x";
  d.SimpleEquation = "compiled";
  d.ColomnDescription[9] = "last";
  d.ListName[1] = "a.lst";
  d.TypeFlag = 0xFF;
  d.ArraySize = 9;
  d.FieldType = 500;
  d.ThisID = 4;
  d.ParentID = 2;
  d.ExportFlags = 5;
  d.ImportFlags = 6;
  d.FDLLID = kA;
  d.FTableIndex = 2;
}

TEST(FieldDefinition, AssignCopiesTheDefinitionButNotWhatTheEngineAndDialogsBind) {
  int alive = 0;
  TSingleBase source;
  FillEverything(source);
  source.FIsModified = true;
  source.FXFunctionStart = "0";
  source.FDialogDLLName = "dialog.so";
  source.FO = std::make_unique<TCounted>(alive);

  TSingleBase copy;
  // Set before Assign and absent from the source, so finding it afterwards proves that Assign
  // leaves the member alone instead of copying an empty text.
  copy.FButtonGlyph = "kept";
  copy.Assign(&source);
  EXPECT_EQ(copy.FieldName, "Name");
  EXPECT_EQ(copy.SimpleEquation, "compiled");
  EXPECT_EQ(copy.ColomnDescription[9], "last");
  EXPECT_EQ(copy.ListName[1], "a.lst");
  EXPECT_EQ(copy.TypeFlag, 0xFF);
  EXPECT_EQ(copy.ParentID, 2);
  EXPECT_EQ(copy.ImportFlags, 6);
  EXPECT_TRUE(copy.FDLLID == kA);
  EXPECT_EQ(copy.FTableIndex, 2);
  EXPECT_FALSE(copy.FIsModified);
  EXPECT_EQ(copy.FXFunctionStart, "");
  EXPECT_EQ(copy.FDialogDLLName, "");
  EXPECT_EQ(copy.FButtonGlyph, "kept");
  EXPECT_EQ(copy.FO, nullptr);

  // Assigning null clears the definition to type 3 but keeps the table index 2 taken from the
  // earlier Assign.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.FieldName, "");
  EXPECT_EQ(copy.FieldType, 3);
  EXPECT_EQ(copy.FTableIndex, 2);
  // The source still owns the one counted object, and the copy never held it.
  EXPECT_EQ(alive, 1);
}

TEST(FieldDefinition, ZeroDataKeepsTableModifiedRangeBindingAndValues) {
  int alive = 0;
  {
    // The inner scope destroys the definition before the count is read, so the final zero shows
    // that the destructor frees FO.
    TSingleBase d;
    // A new definition has type 0, whereas ZeroData sets type 3, so the two states are not
    // interchangeable.
    EXPECT_EQ(d.FieldType, 0);
    FillEverything(d);
    d.FIsModified = true;
    d.FXFunctionEnd = "10";
    d.FDialogDLLName = "dialog.so";
    d.FO = std::make_unique<TCounted>(alive);
    d.ZeroData();
    EXPECT_EQ(d.FieldName, "");
    EXPECT_EQ(d.SimpleEquation, "");
    EXPECT_EQ(d.ColomnDescription[9], "");
    EXPECT_EQ(d.TypeFlag, 0);
    EXPECT_EQ(d.ArraySize, 0);
    EXPECT_EQ(d.FieldType, 3);
    EXPECT_EQ(d.ThisID, 0);
    EXPECT_TRUE(d.FDLLID == TGUID{});
    EXPECT_EQ(d.FTableIndex, 2);
    EXPECT_TRUE(d.FIsModified);
    EXPECT_EQ(d.FXFunctionEnd, "10");
    EXPECT_EQ(d.FDialogDLLName, "dialog.so");
    EXPECT_NE(d.FO, nullptr);
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
