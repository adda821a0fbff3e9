// The query form as a user sees it on its main pages, saved as PNG files to look at. Set
// ZARN_SCREENSHOT_DIR to keep them somewhere else than the temp folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "formats/smiles/smilesparser.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "search/ui/bonanza.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"

using namespace gui_test;

namespace {

// Brings the query form and a similarity range slider into chosen states and saves a picture of
// each as a PNG file. A ScreenshotCase names the field to click, the tab to bring forward and the
// file to write; the parameterised test builds the same documents and query molecule for each case
// and then grabs the form. The assertions stop at a field or page that can't be reached and at a
// failed save, while the look of the pictures is not compared with anything.
std::string ScreenshotName(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// field is looked up among the entries of the field list and page among the tab captions, so both
// must be spelled as the form shows them. They can differ: "Brutto-formula" opens the page
// "Formula".
struct ScreenshotCase {
  const char* field;
  const char* page;
  const char* file;
};

class QueryFormScreenshot : public ::testing::TestWithParam<ScreenshotCase> {};

TEST_P(QueryFormScreenshot, ShowsThePage) {
  RegisterQueryDoubles();
  // Declared before the form, so the form, which is given their addresses, is destroyed first. The
  // second one is created busy.
  TDocumentDouble catalogue("Catalogue"), library("Spectra library", true);
  catalogue.AddField("Supplier", 6);
  catalogue.AddField("Boiling point", 3, 0, tfRange);
  catalogue.AddField("IR spectrum", 3, 2)->ColomnDescription = {"", "Wavenumber", "Transmittance"};
  catalogue.AddField("Shifts", 3, 1, tfAtomAssigned)->ColomnDescription = {"", "Shift"};
  auto form = std::make_unique<TFormSearch>(Application);
  form->Show();
  form->AddChildToList(&catalogue);
  form->AddChildToList(&library);
  TSimpleMolecule query;
  ASSERT_TRUE(SmilesToMolecule("c1ccccc1C(=O)OCC", query, true));
  form->StructureWindow()->Window()->ReadMolecule(&query);
  form->AssignmentWindow()->Window()->ReadMolecule(&query);
  const TRect r = form->ListDatabases->ItemRect(0);
  Click(form->ListDatabases, r.Left + 10, (r.Top + r.Bottom) / 2);
  const int32_t field = form->ListFields->Items().IndexOf(GetParam().field);
  ASSERT_GE(field, 0);
  const TRect f = form->ListFields->ItemRect(field);
  Click(form->ListFields, f.Left + 10, (f.Top + f.Bottom) / 2);
  // One field can serve several pages, as "IR spectrum" does for three cases, so the page is set
  // by caption. A caption without a tab changes nothing here and is caught by the assertion after
  // the loop.
  for (int32_t i = 0; i < form->PageControl1->PageCount(); ++i)
    if (form->PageControl1->Pages(i)->Caption() == GetParam().page)
      form->PageControl1->SetActivePage(form->PageControl1->Pages(i));
  ASSERT_EQ(form->PageControl1->ActivePage()->Caption(), GetParam().page);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form.get(), ScreenshotName(GetParam().file)));
}

// The test name is the first four letters of the page and the case's index: "Point search" at
// index 6 gives "Poin6". The cut drops the space, which a test name may not contain, and the index
// keeps names unique.
INSTANTIATE_TEST_SUITE_P(
    Pages, QueryFormScreenshot,
    ::testing::Values(ScreenshotCase{"Structure", "Structure", "zarn_query_structure.png"},
                      ScreenshotCase{"Brutto-formula", "Formula", "zarn_query_formula.png"},
                      ScreenshotCase{"Boiling point", "Numerical", "zarn_query_numerical.png"},
                      ScreenshotCase{"Supplier", "String", "zarn_query_string.png"},
                      ScreenshotCase{"IR spectrum", "Array", "zarn_query_array.png"},
                      ScreenshotCase{"IR spectrum", "Options", "zarn_query_options.png"},
                      ScreenshotCase{"IR spectrum", "Point search", "zarn_query_points.png"},
                      ScreenshotCase{"Shifts", "Atom assign", "zarn_query_atomassign.png"}),
    [](const auto& p) { return std::string(p.param.page).substr(0, 4) + std::to_string(p.index); });

TEST(RangeSliderScreenshot, ShowsTheSimilarityRange) {
  TForm form(Application);
  form.SetBounds(0, 0, 300, 60);
  auto* slider = new TBonanza(&form);
  slider->SetParent(&form);
  slider->SetBounds(10, 10, 270, 34);
  slider->SetSliderMaxColor(clBlue);
  slider->SetSliderMinPos(60);
  slider->SetSliderMaxPos(85);
  form.Show();
  EXPECT_TRUE(GrabToPng(slider, ScreenshotName("zarn_range_slider.png")));
}

}  // namespace
