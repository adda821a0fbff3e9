// "Data field mapping": the lists it fills, the connections it proposes and the field types it
// lets the user connect.
#include "forms/ui/localmatching.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/ui/graphmatch.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"

using namespace gui_test;

namespace {

// The type number travels in the object slot beside the name. The order of the items matters,
// because a connection is expressed as a position in the database list.
std::unique_ptr<TStringList> Fields(const std::vector<std::pair<const char*, int32_t>>& Items) {
  auto list = std::make_unique<TStringList>();
  for (const auto& [name, type] : Items) list->AddObject(name, TObjSlot::FromInt(type));
  return list;
}

// Entry i of the result is the database position connected to file field i, or -1 for none.
// GetMatching writes these positions into the object slots of the list passed in, replacing the
// type numbers, so a list used here no longer carries its types.
std::vector<int32_t> Matches(const TFormLocalMatching& Form, TStringList& FileList) {
  Form.GetMatching(FileList);
  std::vector<int32_t> matches;
  for (int32_t i = 0; i < FileList.Count(); ++i) matches.push_back(static_cast<int32_t>(FileList.Objects(i).AsInt()));
  return matches;
}

TEST(LocalMatching, ListsTheFieldsAndConnectsEqualNamesAndTheStructure) {
  TFormLocalMatching form(nullptr);
  EXPECT_EQ(form.Caption(), "Data field mapping");
  EXPECT_EQ(form.ClientWidth(), 409);
  EXPECT_EQ(form.ClientHeight(), 321);
  const auto file = Fields({{"Mol", ftv::Structure},
                             {"melting point", ftv::Real},
                             {"Name", ftv::ANSIString},
                             {"Picture", ftv::Picture},
                             {"Remark", ftv::ANSIString}});
  const auto base = Fields({{"NAME", ftv::ANSIString},
                                   {"Structure", ftv::Structure},
                                   {"Melting Point", ftv::Real},
                                   {"Second structure", ftv::Structure},
                                   {"picture", ftv::Text}});
  form.SetData("/data/suppliers/catalogue.sdf", *file, *base);
  EXPECT_EQ(form.Label1->Caption(), "catalogue.sdf fields");
  EXPECT_EQ(form.Label2->Caption(), "Database fields");
  // Names are shown in upper case on both sides, which is why "melting point" and "Melting Point"
  // end up as the same entry.
  EXPECT_EQ(form.ListBoxFile->Items().Strings(1), "MELTING POINT");
  EXPECT_EQ(form.ListBoxBase->Items().Strings(2), "MELTING POINT");
  EXPECT_EQ(form.ListBoxBase->Items().Objects(1).AsInt(), ftv::Structure);
  // The structure goes to the first structure field; a picture never to a text field.
  EXPECT_EQ(Matches(form, *file), std::vector<int32_t>({1, 2, 0, -1, -1}));

  // Without type numbers, as the SD file import calls it, only equal names are connected.
  const auto plain = Fields({{"mol", 0}, {"picture", 0}, {"remark", 0}});
  // The form is filled a second time, so nothing of the first mapping may remain. The database
  // list is a temporary destroyed at the end of this statement, so the later GetMatching cannot
  // depend on it.
  form.SetData("plain.sdf", *plain, *Fields({{"Structure", 0}, {"PICTURE", 0}}));
  EXPECT_EQ(Matches(form, *plain), std::vector<int32_t>({-1, 1, -1}));

  // Cancel ends the dialog with its result; the caller takes no connection from it.
  OnNextModal([](TForm* f) { ClickModalButton(f, mrCancel); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

// FileType is the left side of a connection and BaseType the right. Name becomes part of the
// test's name, so it must be unique in the table and free of spaces.
struct TypeCase {
  const char* Name;
  int32_t FileType, BaseType;
  bool Allowed;
};

class LocalMatchingTypes : public testing::TestWithParam<TypeCase> {};

TEST_P(LocalMatchingTypes, DragsConnectOnlyCompatibleTypes) {
  const TypeCase& c = GetParam();
  EXPECT_EQ(FieldTypesMatch(c.FileType, c.BaseType), c.Allowed);
  TFormLocalMatching form(nullptr);
  const auto file = Fields({{"a", c.FileType}});
  form.SetData("f.sdf", *file, *Fields({{"b", c.BaseType}}));
  // Starting from the opposite of the expected answer makes the test fail if DragNotify leaves the
  // flag untouched. The names "a" and "b" differ, so no connection comes from equal names
  // beforehand.
  bool canDrop = !c.Allowed;
  form.GraphMatch->DragNotify(form.GraphMatch, 0, 0, canDrop);
  EXPECT_EQ(canDrop, c.Allowed);
}

// The rule has a direction: an integer may go to a real field but not the reverse, and a string
// may go to a text field but not the reverse. A type of 0 on either side is accepted, even against
// a picture.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalMatchingTypes,
    testing::Values(TypeCase{"SameType", ftv::Date, ftv::Date, true},
                    TypeCase{"IntegerToReal", ftv::Integer, ftv::Real, true},
                    TypeCase{"IntegerToRealUnits", ftv::Integer, ftv::RealUnits, true},
                    TypeCase{"RealToRealUnits", ftv::Real, ftv::RealUnits, true},
                    TypeCase{"RealUnitsToReal", ftv::RealUnits, ftv::Real, true},
                    TypeCase{"RealToInteger", ftv::Real, ftv::Integer, false},
                    TypeCase{"NumberToString", ftv::Real, ftv::ANSIString, true},
                    TypeCase{"TextToString", ftv::Text, ftv::ANSIString, false},
                    TypeCase{"PictureToString", ftv::Picture, ftv::ANSIString, false},
                    TypeCase{"ObjectToString", ftv::Object, ftv::ANSIString, false},
                    TypeCase{"StringToText", ftv::ANSIString, ftv::Text, true},
                    TypeCase{"PictureToText", ftv::Picture, ftv::Text, false},
                    TypeCase{"ObjectToText", ftv::Object, ftv::Text, false},
                    TypeCase{"StringToDate", ftv::ANSIString, ftv::Date, false},
                    TypeCase{"StructureToReal", ftv::Structure, ftv::Real, false},
                    TypeCase{"NoTypeOnTheLeft", 0, ftv::Picture, true},
                    TypeCase{"NoTypeOnTheRight", ftv::Picture, 0, true}),
    [](const testing::TestParamInfo<TypeCase>& Case) { return std::string(Case.param.Name); });

}  // namespace
