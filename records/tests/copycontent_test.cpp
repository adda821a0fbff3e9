// Filling one record from another through a field match: defaults and auto-increment values of a
// new record, and the merge into a stored record that carries atom assignments over by a
// substructure match.
#include <gtest/gtest.h>

#include "core/int32list.h"
#include "records/fullentrycontent.h"
#include "records/tests/molecules.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Positions after the three fixed fields.
constexpr int32_t kShift = 3, kHShift = 4, kNumber = 5, kName = 6, kMass = 7, kPicture = 8;

// The order of the add calls fixes the positions that the constants above name, so a new field
// belongs at the end. Among them are two atom-assigned fields, one that counts itself up and one
// with a default text, which are the cases the copy treats differently.
std::unique_ptr<TFullDBContent> Fields() {
  auto list = std::make_unique<TFullDBContent>();
  const auto add = [&](const char* Name, int32_t Type, int32_t ID, uint8_t Flags, const char* Default = "") {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.TypeFlag = Flags;
    field.DefaultValue = Default;
    list->Add(&field);
  };
  add("Shift", ftv::Real, 6001, tfAtomAssigned);
  add("HShift", ftv::Real, 6002, tfAtomAssigned);
  add("Number", ftv::Integer, 6003, tfAutoIncrement);
  add("Name", ftv::ANSIString, 6004, 0, "none");
  add("Mass", ftv::Real, 6005, 0);
  add("Picture", ftv::Picture, 6006, 0);
  return list;
}

// Source position k to destination position k.
std::unique_ptr<TInt32List> Identity() {
  // The index is the source position and the stored number the destination position; the tests put
  // -1 where a source field goes nowhere.
  auto match = std::make_unique<TInt32List>();
  for (int32_t k = 0; k <= kPicture; ++k) match->Add(k);
  return match;
}

// A record together with its field list. The list is declared first because the record is built
// from its pointer, and members are destroyed in reverse order, so the list also outlives the
// record.
struct TRecord {
  std::unique_ptr<TFullDBContent> list = Fields();
  TFullEntryContent c{list.get(), nullptr, 0, 0};
  TSingleEntry& operator[](int32_t i) { return *c.EntryContent(static_cast<uint32_t>(i)); }
  // An atom-assigned value on the given atoms.
  void Assign(int32_t Field, float Value, std::vector<uint16_t> Atoms) {
    TSingleEntry& e = (*this)[Field];
    // In this helper a failed ASSERT leaves only Assign, not the test that called it.
    ASSERT_TRUE(e.FIsAtomAssigned && e.FAAss);
    e.FR[0] = Value;
    e.FAAss->ReDim(static_cast<uint32_t>(Atoms.size()));
    // The atom list counts from 1 while the vector counts from 0, hence i + 1. The stored numbers
    // are atom numbers, which start at 1 as well.
    for (size_t i = 0; i < Atoms.size(); ++i) e.FAAss->PutData(static_cast<uint32_t>(i + 1), Atoms[i]);
  }
  std::vector<uint16_t> Atoms(int32_t Field) {
    std::vector<uint16_t> atoms;
    // A field without an atom list gives an empty vector, the same as a list without entries.
    const TListar* list = (*this)[Field].FAAss.get();
    for (uint32_t i = 1; list != nullptr && i <= list->MaxIndex(); ++i) atoms.push_back(list->GetData(i));
    return atoms;
  }
};

// Atoms 1 and 2 are the carbons, 3 is the oxygen and 4 the hydrogen drawn on it. The assignments
// below refer to these numbers.
std::unique_ptr<TDrawMolecule> EthanolWithHydroxylHydrogen() {
  return FromMolfile(
      "\n  test\n\n  4  3  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    3.5000    0.5000    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\nM  END\n");
}

// Ethanol drawn from the oxygen on.
std::unique_ptr<TDrawMolecule> EthanolFromOxygen() {
  return FromMolfile(
      "\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
      "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  0\n  2  3  1  0\nM  END\n");
}

TEST(CopyContent, FromItselfOnlyAutoIncrementFieldsTakeTheirNextValue) {
  TRecord r;
  r[0].FMolecule = Ethanol();
  // The highest number so far is kept as text; the next value is 41 + 1 = 42, whatever the field
  // holds now.
  r[kNumber].FMaxValue = "41";
  r[kNumber].FL[0] = 7;
  r[kName].FS[0] = "ethanol";
  r[kMass].FR[0] = 46.07f;
  // With the record as its own source, the match moves nothing: name, mass and structure stay, and
  // only the number is renewed.
  ASSERT_TRUE(r.c.CopyContent(&r.c, Identity().get(), nullptr));
  EXPECT_EQ(r[kNumber].FL[0], 42);
  EXPECT_EQ(r[kName].FS[0], "ethanol");
  EXPECT_FLOAT_EQ(r[kMass].FR[0], 46.07f);
  EXPECT_EQ(r[0].FMolecule->FAtom->NAtoms(), 3u);
}

TEST(CopyContent, UnmatchedFieldsGetDefaultsAndAutoIncrementIgnoresItsSource) {
  TRecord source, destination;
  source[kNumber].FL[0] = 500;
  source[kName].FS[0] = "from source";
  source[kMass].FR[0] = 12.5f;
  destination[kNumber].FMaxValue = "9";
  auto match = Identity();
  match->setAsLongint(kName, -1);  // Name has no source
  ASSERT_TRUE(destination.c.CopyContent(&source.c, match.get(), nullptr));
  // The number comes from the destination's own maximum, 9 + 1, and the 500 of the source is
  // ignored although the match pairs the two fields.
  EXPECT_EQ(destination[kNumber].FL[0], 10);
  // A destination field that no source field leads to is filled with the default from its
  // definition.
  EXPECT_EQ(destination[kName].FS[0], "none");
  EXPECT_FLOAT_EQ(destination[kMass].FR[0], 12.5f);
  // Without a source or without a match the call returns false.
  EXPECT_FALSE(destination.c.CopyContent(nullptr, match.get(), nullptr));
  EXPECT_FALSE(destination.c.CopyContent(&source.c, nullptr, nullptr));
}

TEST(CopyContent, AnImpossibleConversionNamesBothFieldsAndGivesFalse) {
  TRecord source, destination;
  source[kName].FS[0] = "not a picture";
  auto match = Identity();
  match->setAsLongint(kName, kPicture);
  // Picture's own source is switched off, so Name is the only field that leads to the picture and
  // just one failure is reported.
  match->setAsLongint(kPicture, -1);
  std::vector<std::string> reported;
  const bool copied = destination.c.CopyContent(
      &source.c, match.get(),
      [&](const AnsiString& From, const AnsiString& To) { reported.push_back(From + ">" + To); });
  EXPECT_FALSE(copied);
  EXPECT_EQ(reported, std::vector<std::string>{"Name>Picture"});
  // Without a callback the failure does not change the result.
  EXPECT_TRUE(destination.c.CopyContent(&source.c, match.get(), nullptr));
}

// Unlike CopyContent, the merge leaves a stored value alone when the source has none: the name
// stays and does not fall back to its default, while the mass, which the source does have, is
// replaced.
TEST(SafeCopyContent, EmptySourceValuesNeverOverwrite) {
  TRecord source, destination;
  destination[kName].FS[0] = "kept";
  destination[kMass].FR[0] = 1.5f;
  source[kMass].FR[0] = 2.5f;
  ASSERT_TRUE(destination.c.SafeCopyContent(&source.c, Identity().get(), nullptr));
  EXPECT_EQ(destination[kName].FS[0], "kept");
  EXPECT_FLOAT_EQ(destination[kMass].FR[0], 2.5f);
}

TEST(SafeCopyContent, AStoredStructureIsReplacedOnlyForAssignmentsItLacks) {
  TRecord plain, assigned, destination;
  destination[0].FMolecule = Ethanol();
  plain[0].FMolecule = Benzene();
  // Benzene brings no assignments, so the stored ethanol keeps its 3 atoms.
  ASSERT_TRUE(destination.c.SafeCopyContent(&plain.c, Identity().get(), nullptr));
  EXPECT_EQ(destination[0].FMolecule->FAtom->NAtoms(), 3u);
  assigned[0].FMolecule = Benzene();
  assigned.Assign(kShift, 7.26f, {1, 2});
  // Now the source has an assignment and the destination has none, so the structure is replaced
  // along with it. The atom numbers 1 and 2 stay valid because they arrive together with the
  // benzene they refer to.
  ASSERT_TRUE(destination.c.SafeCopyContent(&assigned.c, Identity().get(), nullptr));
  EXPECT_EQ(destination[0].FMolecule->FAtom->NAtoms(), 6u);
  EXPECT_EQ(destination.Atoms(kShift), (std::vector<uint16_t>{1, 2}));
  // An empty structure takes the source's.
  TRecord empty;
  ASSERT_TRUE(empty.c.SafeCopyContent(&plain.c, Identity().get(), nullptr));
  EXPECT_EQ(empty[0].FMolecule->FAtom->NAtoms(), 6u);
}

TEST(SafeCopyContent, AssignmentsFollowTheMatchAndExplicitHydrogensAreAdded) {
  TRecord source, destination;
  source[0].FMolecule = EthanolWithHydroxylHydrogen();
  source.Assign(kShift, 58.0f, {3});  // the oxygen
  source.Assign(kHShift, 2.6f, {4});  // the hydrogen on it
  destination[0].FMolecule = EthanolFromOxygen();
  // An assignment of its own keeps the destination's structure from being replaced, so the
  // source's atoms have to be matched onto it instead.
  destination.Assign(kShift, 1.0f, {2});
  ASSERT_TRUE(destination.c.SafeCopyContent(&source.c, Identity().get(), nullptr));
  const TAtomArray& atoms = *destination[0].FMolecule->FAtom;
  ASSERT_EQ(atoms.NAtoms(), 4u);  // the stored structure kept its atoms and gained the hydrogen
  EXPECT_EQ(atoms.NA(1), 8);
  EXPECT_EQ(atoms.NA(4), 1);
  EXPECT_EQ(atoms.AC(4, 1), 1);
  EXPECT_FLOAT_EQ(destination[kShift].FR[0], 58.0f);
  // The oxygen is atom 3 in the source but atom 1 here, so the assignment is renumbered and takes
  // the place of the earlier one on atom 2.
  EXPECT_EQ(destination.Atoms(kShift), (std::vector<uint16_t>{1}));
  // The hydrogen is added behind the three stored atoms and so gets number 4.
  EXPECT_EQ(destination.Atoms(kHShift), (std::vector<uint16_t>{4}));
}

TEST(SafeCopyContent, ASourceThatIsNoSubstructureDropsEveryAssignment) {
  TRecord source, destination;
  source[0].FMolecule = Benzene();
  source.Assign(kShift, 128.5f, {1, 2, 3});
  destination[0].FMolecule = Ethanol();
  // As above, this keeps the ethanol in place, and benzene cannot be matched onto it.
  destination.Assign(kHShift, 1.0f, {1});
  ASSERT_TRUE(destination.c.SafeCopyContent(&source.c, Identity().get(), nullptr));
  EXPECT_EQ(destination[0].FMolecule->FAtom->NAtoms(), 3u);
  EXPECT_FLOAT_EQ(destination[kShift].FR[0], 128.5f);
  // The shift value itself was still copied, but its atoms 1, 2 and 3 have no counterpart in
  // ethanol; kept as they were, they would point at unrelated atoms.
  EXPECT_TRUE(destination.Atoms(kShift).empty());
}

}  // namespace
