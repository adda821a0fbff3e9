// "Select fields to export ": the fields it offers by type, the warnings and their colours, the
// presets of the registry-number, chiral and comment choices, and the web-export preset.

#include "transfer/ui/formsdfexport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/ui/tests/fieldspec.h"

namespace {

// The three fixed fields (structure, gross formula, molecular weight), then Fields.
std::unique_ptr<TFullDBContent> Content(const std::vector<TTransferFieldSpec>& Fields) {
  auto content = std::make_unique<TFullDBContent>();
  for (const TTransferFieldSpec& spec : Fields) content->Add(FieldOfSpec(spec).get());
  return content;
}

std::vector<std::string> Texts(TListItems& Items) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < Items.Count(); ++i) texts.push_back(Items.Strings(i));
  return texts;
}

// The warnings as "<colour>:<text>", colour "black" or "red".
std::vector<std::string> Warnings(TFormSDFExport& Dialog) {
  std::vector<std::string> lines;
  TListItems& items = Dialog.ListBad->Items();
  for (int32_t i = 0; i < items.Count(); ++i) {
    const intptr_t colour = ObjToInt(items.Objects(i));
    lines.push_back((colour == WarningRed ? "red:" : colour == WarningBlack ? "black:" : "?:") + items.Strings(i));
  }
  return lines;
}

std::vector<std::string> SelectedFields(TFormSDFExport& Dialog) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < Dialog.ListExportFields->Items().Count(); ++i)
    if (Dialog.ListExportFields->Selected(i)) names.push_back(Dialog.ListExportFields->Items().Strings(i));
  return names;
}

std::string Chosen(TComboBox* Combo) {
  // No selection (-1) gives an empty text, which differs from "<Do not use>", an item of its own
  // that can be selected.
  return Combo->ItemIndex() < 0 ? "" : Combo->Items().Strings(Combo->ItemIndex());
}

// One user field of a type: whether the export list offers it and the warnings it gets.
struct TTypeCase {
  const char* Name;
  TTransferFieldSpec Field;
  bool Offered;
  std::vector<std::string> Warnings;
};

class FieldTypeTest : public testing::TestWithParam<TTypeCase> {};

TEST_P(FieldTypeTest, OffersTheFieldAndWarnsAsItsTypeNeeds) {
  const TTypeCase& c = GetParam();
  const auto content = Content({c.Field});
  TFormSDFExport dialog(Application, content.get());
  const std::vector<std::string> offered = Texts(dialog.ListExportFields->Items());
  // The three fixed fields are offered in either case, so a fourth item can only be F. The
  // assertion is fatal because offered[3] is read next.
  ASSERT_EQ(offered.size(), c.Offered ? 4u : 3u);
  if (c.Offered) {
    EXPECT_EQ(offered[3], c.Field.Name);
  }
  // The first warning is always the structure field's.
  std::vector<std::string> warnings = Warnings(dialog);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings[0],
            "black:" + content->GetItem(0)->FieldName + "- coordination bonds (if they are present) will be "
                                                        "converted to single bonds");
  warnings.erase(warnings.begin());
  EXPECT_EQ(warnings, c.Warnings);
}

const char kArrays[] = " - arrays will be treated as texts in other programs";
const char kString[] = " - data will be treated as those of string type";

// A refused type gets a red warning and a changed one a black warning; Record is the exception,
// left out with no word. A type can earn two: the real array assigned to atoms gets one for the
// array and one for the lost assignment. For a chemical structure the array size decides: without
// one the field is offered, with 1 it is refused.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldTypeTest,
    testing::Values(
        TTypeCase{"Real", {"F", ftv::Real}, true, {}},
        TTypeCase{"RealArrayOnAtoms",
                  {"F", ftv::Real, 2, tfAtomAssigned},
                  true,
                  {std::string("black:F") + kArrays, "black:F - assignment to atoms will be skipped"}},
        TTypeCase{"RealWithUnits", {"F", ftv::RealUnits}, true, {std::string("black:F") + kString}},
        TTypeCase{"ListItem", {"F", ftv::List}, true, {std::string("black:F") + kString}},
        TTypeCase{"TextLineRange",
                  {"F", ftv::ANSIString, 0, tfRange},
                  true,
                  {"black:F - range for string variable will be treated as single string"}},
        TTypeCase{"LongText", {"F", ftv::Text}, true, {}},
        TTypeCase{"Boolean", {"F", ftv::Boolean}, true, {std::string("black:F") + kString}},
        TTypeCase{"ResultFunction",
                  {"F", ftv::ResFunction},
                  false,
                  {"red:F - function fields cannot be saved to an SD file"}},
        TTypeCase{"Function", {"F", ftv::Function}, false, {"red:F - function fields cannot be saved to an SD file"}},
        TTypeCase{"Calculated", {"F", ftv::Calculated}, true, {}},
        TTypeCase{"Picture", {"F", ftv::Picture}, false, {"red:F - can not export picture to an SD file"}},
        TTypeCase{"OLEObject", {"F", ftv::Object}, false, {"red:F - can not export OLE object to an SD file"}},
        TTypeCase{"Date", {"F", ftv::Date}, true, {"black:F - date/time will be treated as data of string type"}},
        TTypeCase{"Record", {"F", ftv::Record}, false, {}},
        TTypeCase{"PackedArray", {"F", ftv::PackedArray}, true, {std::string("black:F") + kArrays}},
        TTypeCase{"ChemicalStructure", {"F", ftv::ChemStructure}, true, {}},
        TTypeCase{"ChemicalStructureArray",
                  {"F", ftv::ChemStructure, 1},
                  false,
                  {"red:FMore than 1 structure field cannot be saved to an SD file"}},
        TTypeCase{"DatabaseLink", {"F", ftv::DatabaseLink}, true, {}},
        TTypeCase{"WebLink", {"F", ftv::WWWLink}, true, {}},
        TTypeCase{"Reaction", {"F", ftv::Reaction}, false, {"red:F - custom field types cannot be saved to an SD file"}},
        TTypeCase{"Plugin", {"F", ftv::PluginData}, false, {"red:F - custom field types cannot be saved to an SD file"}}),
    [](const testing::TestParamInfo<TTypeCase>& p) { return std::string(p.param.Name); });

class FormSDFExportTest : public testing::Test {
 protected:
  // The hook is static and outlives a test; the one set in the browsing test also refers to a
  // local string, so it has to go before another dialog runs.
  void TearDown() override { TCommonDialog::SetExecuteHook(nullptr); }
};

TEST_F(FormSDFExportTest, FillsTheCombosByTypeAndPresetsTheChoices) {
  // Indexes in this content: 0 to 2 are the fixed fields, then Code ID 3, IDNumber 4, IDs 5, Notes
  // 6, Chiral 7, Count 8 and Mass 9.
  const auto content = Content({{"Code ID", ftv::ANSIString},
                                {"IDNumber", ftv::Integer},
                                {"IDs", ftv::Integer, 2},
                                {"Notes", ftv::Text},
                                {"Chiral", ftv::Boolean},
                                {"Count", ftv::Integer},
                                {"Mass", ftv::Real}});
  TFormSDFExport dialog(Application, content.get());
  EXPECT_EQ(dialog.Caption(), "Select fields to export ");
  // Single text lines and single integers qualify as registry number; IDs drops out as an array,
  // Notes as long text, Mass as real.
  EXPECT_EQ(Texts(dialog.ComboExportID->Items()),
            (std::vector<std::string>{"<Do not use>", "Code ID", "IDNumber", "Count"}));
  EXPECT_EQ(Texts(dialog.ComboStructureComment->Items()),
            (std::vector<std::string>{"    <none>", "Code ID", "Notes"}));
  // Integers and booleans qualify here, so IDNumber and Count are offered beside Chiral, while the
  // comment combo above takes both kinds of text and no numbers.
  EXPECT_EQ(Texts(dialog.ComboChiral->Items()), (std::vector<std::string>{"    <none>", "IDNumber", "Chiral", "Count"}));
  // A name beginning with ID wins over one holding it further on.
  EXPECT_EQ(Chosen(dialog.ComboExportID), "IDNumber");
  // ChosenField returns the content index, not the combo row: IDNumber is row 2 but field 4. With
  // no field picked it returns NoFieldChosen, as for the comment below.
  EXPECT_EQ(TFormSDFExport::ChosenField(dialog.ComboExportID), 4);
  EXPECT_EQ(Chosen(dialog.ComboChiral), "Chiral");
  EXPECT_EQ(TFormSDFExport::ChosenField(dialog.ComboChiral), 7);
  EXPECT_EQ(TFormSDFExport::ChosenField(dialog.ComboStructureComment), NoFieldChosen);
  // Everything but the formula, the molecular weight and the chiral flag field.
  std::vector<std::string> expected{content->GetItem(0)->FieldName, "Code ID", "IDNumber", "IDs", "Notes",
                                    "Count", "Mass"};
  // Ten fields less the three named above leave seven; the array IDs stays selected though none of
  // the three combos offers it.
  EXPECT_EQ(SelectedFields(dialog), expected);
  EXPECT_FALSE(dialog.CheckExportInChI->Checked());
  EXPECT_FALSE(dialog.CheckExportiKey->Checked());
  EXPECT_FALSE(dialog.CheckExportSimilar->Checked());
  EXPECT_TRUE(dialog.EditFilter->ReadOnly());
  EXPECT_EQ(dialog.EditStereoFieldName->Text(), "");
}

struct TIDCase {
  const char* Name;
  std::vector<TTransferFieldSpec> Fields;
  const char* Chosen;
};

class RegistryChoiceTest : public testing::TestWithParam<TIDCase> {};

TEST_P(RegistryChoiceTest, ChoosesTheRegistryField) {
  const auto content = Content(GetParam().Fields);
  TFormSDFExport dialog(Application, content.get());
  EXPECT_EQ(Chosen(dialog.ComboExportID), GetParam().Chosen);
}

// Matching ignores case and ranks two kinds of hit. With id1, id2 and XID, id2 replaces id1 as a
// later name beginning with ID, but XID, which merely contains it, cannot displace them though it
// comes last. An array size of 1 already makes ID an array, so the last case finds nothing to
// offer.
INSTANTIATE_TEST_SUITE_P(
    Names, RegistryChoiceTest,
    testing::Values(TIDCase{"NoneHoldsID", {{"Name", ftv::ANSIString}, {"Count", ftv::Integer}}, "<Do not use>"},
                    TIDCase{"HeldFurtherOn", {{"Name", ftv::ANSIString}, {"RegId", ftv::ANSIString}}, "RegId"},
                    TIDCase{"LastOfEachKindWins",
                            {{"id1", ftv::Integer}, {"id2", ftv::Integer}, {"XID", ftv::ANSIString}},
                            "id2"},
                    TIDCase{"ArraysAndOtherTypesAreNotOffered",
                            {{"ID", ftv::Integer, 1}, {"IDReal", ftv::Real}, {"IDText", ftv::Text}},
                            "<Do not use>"}),
    [](const testing::TestParamInfo<TIDCase>& p) { return std::string(p.param.Name); });

TEST_F(FormSDFExportTest, AWebExportDatabaseGetsItsOwnPreset) {
  const auto content = Content({{"CompoundID", ftv::ANSIString},
                                {"Supplier_String", ftv::ANSIString},
                                {"ChemistData", ftv::Text},
                                {"Molname", ftv::ANSIString},
                                {"BBID", ftv::Integer},
                                {"Price", ftv::Real},
                                {"SupplierName", ftv::Picture}});
  TFormSDFExport dialog(Application, content.get());
  EXPECT_EQ(dialog.Caption(), "Export database for WWW");
  // CompoundID and BBID both contain ID and would qualify by name and type, but this preset leaves
  // the registry number unset.
  EXPECT_EQ(Chosen(dialog.ComboExportID), "<Do not use>");
  // The named fields the list holds; "SupplierName" is a picture and not offered, the other names
  // are missing, and neither changes the rest.
  EXPECT_EQ(SelectedFields(dialog),
            (std::vector<std::string>{content->GetItem(0)->FieldName, "CompoundID", "Molname", "BBID"}));
  EXPECT_FALSE(dialog.CheckExportInChI->Checked());
  EXPECT_TRUE(dialog.CheckExportiKey->Checked());
  EXPECT_TRUE(dialog.CheckExportSimilar->Checked());

  // CompoundID and ChemistData alone do not make a web-export database, so the caption and the key
  // switch are those of the ordinary dialog.
  const auto partial = Content({{"CompoundID", ftv::ANSIString}, {"ChemistData", ftv::Text}});
  TFormSDFExport other(Application, partial.get());
  EXPECT_EQ(other.Caption(), "Select fields to export ");
  EXPECT_FALSE(other.CheckExportiKey->Checked());
}

TEST_F(FormSDFExportTest, ButtonsSelectAndClearTheListAndBrowseForTheFilter) {
  const auto content = Content({{"Name", ftv::ANSIString}, {"Count", ftv::Integer}});
  TFormSDFExport dialog(Application, content.get());
  dialog.Show();
  gui_test::ProcessEvents();
  gui_test::Click(dialog.BitDeselectAll);
  EXPECT_TRUE(SelectedFields(dialog).empty());
  gui_test::Click(dialog.BitSelectAll);
  // Three fixed and two own fields: the button also takes the formula and molecular weight, which
  // the opening preset leaves unselected.
  EXPECT_EQ(SelectedFields(dialog).size(), 5u);

  AnsiString filter;
  // The hook stands in for the user at the file dialog: it gets the dialog object, may fill in a
  // name, and its result says whether the choice was accepted. It also records the filter, so that
  // the text can be checked after the click.
  TCommonDialog::SetExecuteHook([&filter](TCommonDialog* d) {
    auto* open = dynamic_cast<TOpenDialog*>(d);
    if (!open) return false;
    filter = open->Filter();
    open->SetFileName("/data/banned.ink");
    return true;
  });
  gui_test::Click(dialog.SpeedButton1);
  EXPECT_EQ(filter, "File with InChI keys|*.txt;*.lst;*.ink");
  EXPECT_EQ(dialog.EditFilter->Text(), "/data/banned.ink");
  // Cancelled: the name stays.
  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  gui_test::Click(dialog.SpeedButton1);
  EXPECT_EQ(dialog.EditFilter->Text(), "/data/banned.ink");
}

// The warnings are drawn in their colours: red text for a dropped field, none for a changed one.
TEST_F(FormSDFExportTest, DrawsTheWarningsInTheirColoursAndSavesAScreenshot) {
  // Five warnings come of this: structure black, Spectrum red, Amount black, Products red and
  // Chiral black; Name gives none. The colours alternate, so a row read from its neighbour's place
  // would show.
  const auto content = Content({{"Spectrum", ftv::Picture},
                                {"Amount", ftv::RealUnits},
                                {"Products", ftv::ChemStructure, 1},
                                {"Name", ftv::ANSIString},
                                {"Chiral", ftv::Boolean}});
  TFormSDFExport dialog(Application, content.get());
  dialog.Show();
  gui_test::ProcessEvents();
  const QImage image = gui_test::Grab(dialog.ListBad).convertToFormat(QImage::Format_RGB32);
  // The grabbed list includes its frame; only the middle rows of each item are looked at.
  const int32_t frame = (image.height() - dialog.ListBad->ClientHeight()) / 2;
  const auto reddish = [&image, frame](int32_t Item, int32_t Height) {
    // With a frame of 2 and items 16 high, item 1 starts at row 18 and rows 21 to 30 are searched.
    // Leaving out three rows at either edge keeps a neighbour's text from being counted, and the
    // test against the image height stops at an item that is cut off.
    const int32_t top = frame + Item * Height;
    for (int32_t y = top + 3; y < top + Height - 3 && y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        // One pixel is enough. (200, 60, 60) counts as red, while white fails on green and blue,
        // and black fails on red.
        if (qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90) return true;
      }
    return false;
  };
  const std::vector<std::string> warnings = Warnings(dialog);
  ASSERT_EQ(warnings.size(), 5u);
  const int32_t height = dialog.ListBad->ItemHeight();
  // The first letter of the text from Warnings tells the colour, "r" of "red:" or "b" of "black:",
  // so a missing red and a wrongly drawn red both fail.
  for (size_t i = 0; i < warnings.size(); ++i)
    EXPECT_EQ(reddish(static_cast<int32_t>(i), height), warnings[i][0] == 'r') << warnings[i];

  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  // ZARN_SCREENSHOT_DIR chooses where the picture is kept; when it is unset, getenv returns null,
  // which must not go into std::string, and the temporary folder is used.
  const std::string file = (dir ? std::string(dir) : testing::TempDir()) + "/sdf_export_fields.png";
  EXPECT_TRUE(gui_test::GrabToPng(&dialog, file));
}

}  // namespace
