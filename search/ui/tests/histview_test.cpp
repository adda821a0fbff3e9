// The atom-property summary: the histogram's intervals and view, the average and dispersion, the
// short window of text values, sorting with the values, and what a click on a hit shows and moves
// in the hit's document window.
#include "search/ui/histview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"
#include "search/ui/tests/querydoubles.h"
#include "spectra/histogramspectrum.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

// Opens the summary window on hand-made hits and compares its histogram, labels, list and
// structure view with values worked out here. Hits point to a document double that holds five
// small structures and records what the window asks of it: the positions navigated to, the fields
// and rows found, and how often it was brought to the front. A test builds rows with Hit, passes
// them to Open, and then clicks list entries or sort buttons through the GUI harness. Opening
// already shows the first hit, so the counts kept by the double start at one when that hit's
// record can be reached.
constexpr int32_t ShiftsField = 3;
const char* const Structures[] = {"CCO", "c1ccccc1O", "CC(=O)OC", "NCC(=O)O", "ClC(Cl)Cl"};

class HistoViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The doubles are registered before the first document double is made.
    RegisterQueryDoubles();
    doc = std::make_unique<TDocumentDouble>("shifts");
    doc->AddField("Shifts", ftv::Real, 1, tfAtomAssigned);
    for (const char* s : Structures) {
      TSimpleMolecule m;
      ASSERT_TRUE(SmilesToMolecule(s, m, true)) << s;
      doc->AddRecord(&m);
    }
  }

  // A hit of record Record (1-based, of the structures above) at its atoms Atoms and row Row.
  THistogramRow Hit(float Value, int32_t Record = 1, std::vector<uint16_t> Atoms = {1}, uint16_t Row = 1) {
    THistogramRow h;
    // AtomNumbers has to have room for the whole of Atoms, as the loop does not check; entries
    // beyond it stay as THistogramRow makes them.
    for (size_t i = 0; i < Atoms.size(); ++i) h.AtomNumbers[i] = Atoms[i];
    h.RecordNo = Record;
    h.DocumentWindow = doc.get();
    h.Row = Row;
    h.FieldNumber = ShiftsField;
    h.Value = Value;
    return h;
  }
  // The view of the hits, each listed as its value's text, or as Texts give them.
  void Open(const std::vector<THistogramRow>& Hits, const std::vector<AnsiString>& Texts = {}) {
    TStringList strings;
    // Texts may be shorter than Hits: a hit without a text of its own is listed as its value, so
    // the list still has one entry for each hit.
    for (size_t i = 0; i < Hits.size(); ++i)
      strings.Add(i < Texts.size() ? Texts[i] : RealToText(Hits[i].Value));
    view = std::make_unique<TFormHistoView>(Application, Hits, strings);
    view->Show();
  }
  std::vector<AnsiString> ListTexts() const {
    std::vector<AnsiString> texts;
    for (int32_t i = 0; i < view->ListDataFound->Items().Count(); ++i)
      texts.push_back(view->ListDataFound->Items().Strings(i));
    return texts;
  }
  void ClickEntry(int32_t Index) {
    // The rectangle is asked for at the time of the click, since sorting changes which hit stands
    // at an index.
    const TRect r = view->ListDataFound->ItemRect(Index);
    Click(view->ListDataFound, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  THistogramSpectrum* Histogram() const {
    // Gives nullptr when the window holds no spectrum or several, so a test that needs the
    // histogram asserts on the result before using it.
    if (view->GlobalSpectrumWindow1->Count() != 1) return nullptr;
    return dynamic_cast<THistogramSpectrum*>(view->GlobalSpectrumWindow1->Spectrum(0));
  }
  uint32_t ShownAtoms() const { return view->Structure()->Window()->Molecule()->FAtom->NAtoms(); }
  std::vector<uint16_t> Highlighted() const {
    std::vector<uint16_t> atoms;
    const TListar* h = view->Structure()->Highlight();
    // The highlight list counts from 1 up to and including MaxIndex.
    for (uint32_t i = 1; i <= h->MaxIndex(); ++i) atoms.push_back(h->GetData(i));
    return atoms;
  }
  uint32_t AtomsOf(int32_t Record) const {
    // Parses the structure anew, so the expected count does not come from the window or document
    // under test.
    TSimpleMolecule m;
    EXPECT_TRUE(SmilesToMolecule(Structures[Record - 1], m, true));
    return m.FAtom->NAtoms();
  }
  double Number(const TLabel* Label) const {
    // A caption that is not a number fails the test and gives 0; the test goes on.
    double v = 0;
    EXPECT_TRUE(TextToReal(Label->Caption(), v)) << Label->Caption();
    return v;
  }

  // Declared before view, so the window is destroyed first and the document its hits point to is
  // still there at that moment.
  std::unique_ptr<TDocumentDouble> doc;
  std::unique_ptr<TFormHistoView> view;
};

// Values spread over a range, from a fixed seed.
std::vector<float> Values(size_t Count, unsigned Seed) {
  std::mt19937 random(Seed);
  std::uniform_real_distribution<float> shift(0.5f, 180.0f);
  std::vector<float> v(Count);
  for (float& x : v) x = shift(random);
  return v;
}

struct IntervalCase {
  const char* name;
  size_t hits;
  int32_t intervals;
};

// Runs the same checks for several hit counts. The number of intervals equals the number of hits
// up to 25 and stays there: 10 hits give 10, while 40 and 100 give 25.
class HistogramIntervals : public HistoViewTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(HistogramIntervals, FollowTheHitsUpToTwentyFive) {
  std::vector<THistogramRow> hits;
  for (const float v : Values(GetParam().hits, 7)) hits.push_back(Hit(v));
  Open(hits);
  THistogramSpectrum* h = Histogram();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->IntervalNumber(), GetParam().intervals);
  uint32_t counted = 0;
  // The interval counts add up to the number of hits, so a value on the lowest or highest edge
  // must not fall outside the intervals.
  for (uint32_t j = 1; j <= h->YData().MaxIndex(); ++j) counted += h->YData().GetData(j);
  EXPECT_EQ(counted, GetParam().hits);
  // The view shows the histogram's whole range with a twentieth of it spare on each side.
  float xStart, yBottom, xEnd, yTop;
  h->GetBoundaries(xStart, yBottom, xEnd, yTop);
  const TGlobalSpectrumWindow* w = view->GlobalSpectrumWindow1;
  // The bounds are widened to double before the subtraction. For a range of 0 to 100 the spare
  // part is 5, and the view goes from -5 to 105.
  const double dx = (double(xEnd) - xStart) / 20, dy = (double(yTop) - yBottom) / 20;
  EXPECT_NEAR(w->BoundaryLeft(), xStart - dx, 1e-3);
  EXPECT_NEAR(w->BoundaryRight(), xEnd + dx, 1e-3);
  EXPECT_NEAR(w->BoundaryTop(), yTop + dy, 1e-3);
  EXPECT_NEAR(w->BoundaryBottom(), yBottom - dy, 1e-3);
  EXPECT_EQ(w->ScaleXName(), "X");
  EXPECT_EQ(w->ScaleYName(), "N");
  EXPECT_EQ(view->LabelNumberRecords->Caption(), IntToStr(static_cast<int32_t>(GetParam().hits)));
}

INSTANTIATE_TEST_SUITE_P(Hits, HistogramIntervals,
                         ::testing::Values(IntervalCase{"Three", 3, 3}, IntervalCase{"Ten", 10, 10},
                                           IntervalCase{"TwentyFive", 25, 25}, IntervalCase{"Forty", 40, 25},
                                           IntervalCase{"Hundred", 100, 25}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(HistoViewTest, AverageAndDispersionAreTheMeanAndSampleStandardDeviationOfTheDefinedValues) {
  const std::vector<float> values = Values(57, 11);
  std::vector<THistogramRow> hits;
  for (const float v : values) hits.push_back(Hit(v));
  // A hit without a number counts for neither.
  hits.insert(hits.begin() + 5, Hit(UndefReal));
  Open(hits);
  // Welford's running mean and sum of squares, apart from the window's two passes.
  double mean = 0, m2 = 0;
  int n = 0;
  for (const float v : values) {
    ++n;
    const double d = v - mean;
    mean += d / n;
    m2 += d * (v - mean);
  }
  // Divides by n - 1, which gives the sample deviation; with 57 defined values that is 56.
  const double sd = std::sqrt(m2 / (n - 1));
  // The label holds rounded text, so the tolerance is relative to the size of the value.
  EXPECT_NEAR(Number(view->LabelAverage), mean, 1e-4 * mean);
  EXPECT_NEAR(Number(view->LabelDispersion), sd, 1e-4 * sd);
  // The record count includes the hit without a number: 57 + 1.
  EXPECT_EQ(view->LabelNumberRecords->Caption(), "58");
}

TEST_F(HistoViewTest, OneDefinedValueShowsTheAverageOnly) {
  // 42.25 has an exact float form, so its text can be compared as it is. With one value the sample
  // deviation would divide by 1 - 1 = 0, which is why its label stays empty.
  Open({Hit(42.25f)});
  EXPECT_EQ(view->LabelAverage->Caption(), "42.25");
  EXPECT_EQ(view->LabelDispersion->Caption(), "");
  EXPECT_EQ(view->LabelNumberRecords->Caption(), "1");
  ASSERT_NE(Histogram(), nullptr);
  EXPECT_EQ(Histogram()->IntervalNumber(), 1);
}

TEST_F(HistoViewTest, TextValuesOnlyGiveNoHistogramAndTheShortWindow) {
  Open({Hit(UndefReal, 1), Hit(UndefReal, 2), Hit(UndefReal, 3)}, {"sp3", "aromatic", "carbonyl"});
  EXPECT_EQ(view->GlobalSpectrumWindow1->Count(), 0);
  const TListBox* list = view->ListDataFound;
  // With no histogram to show, the window ends 4 pixels below the list.
  EXPECT_EQ(view->ClientHeight(), list->Top() + list->Height() + 4);
  EXPECT_EQ(ListTexts(), (std::vector<AnsiString>{"sp3", "aromatic", "carbonyl"}));
  EXPECT_EQ(view->LabelAverage->Caption(), "");
  EXPECT_EQ(view->LabelDispersion->Caption(), "");
  EXPECT_EQ(view->LabelNumberRecords->Caption(), "3");
  // The window may be made smaller than the short window, down to the count of records.
  EXPECT_LE(view->Constraints().MinHeight(), view->ClientHeight());
  EXPECT_EQ(view->Constraints().MinWidth(), list->Left() + list->Width() + 200);
}

TEST_F(HistoViewTest, SortingMovesTheTextsWithTheirHitsAndPutsHitsWithoutANumberFirst) {
  // Two hits share the value 3 and two have none, so the test also sees whether equal hits keep
  // their order.
  Open({Hit(3, 1), Hit(UndefReal, 2), Hit(1, 3), Hit(2, 4), Hit(3, 5), Hit(UndefReal, 1, {1}, 2)},
       {"three", "none", "one", "two", "three again", "none again"});
  // Ascending is chosen at the start.
  EXPECT_EQ(ListTexts(),
            (std::vector<AnsiString>{"none", "none again", "one", "two", "three", "three again"}));
  // The second button sorts descending. The hits without a number stay in front, and equal values
  // keep their order in this direction too.
  Click(view->RadioSort->Buttons(1));
  EXPECT_EQ(view->RadioSort->ItemIndex(), 1);
  EXPECT_EQ(ListTexts(),
            (std::vector<AnsiString>{"none", "none again", "three", "three again", "two", "one"}));
  std::vector<int32_t> records;
  for (const THistogramRow& h : view->DataList()) records.push_back(h.RecordNo);
  // The rows have moved with their texts: "none" is record 2, "none again" and "three" are record
  // 1, then come records 5, 4 and 3.
  EXPECT_EQ(records, (std::vector<int32_t>{2, 1, 1, 5, 4, 3}));
  EXPECT_TRUE(view->ListDataFound->Visible());
}

TEST_F(HistoViewTest, AClickMovesTheDocumentWindowToTheRecordTheFieldAndTheRow) {
  // The window shows its records in reverse order: record 4 is its second.
  doc->List = {5, 4, 3, 2, 1};
  Open({Hit(10, 1, {1}), Hit(20, 4, {2, 3, 5}, 3)});
  // The first hit is shown at once: record 1, the last of the list.
  EXPECT_EQ(doc->Nav.Pressed, (std::vector<int32_t>{5}));
  EXPECT_EQ(ShownAtoms(), AtomsOf(1));
  ClickEntry(1);
  EXPECT_EQ(doc->Nav.Pressed, (std::vector<int32_t>{5, 2}));
  // One pair of field and row for each hit shown; the second hit carries row 3.
  EXPECT_EQ(doc->Found, (std::vector<std::pair<int32_t, int32_t>>{{ShiftsField, 1}, {ShiftsField, 3}}));
  EXPECT_EQ(doc->FrontCount, 2);
  EXPECT_EQ(ShownAtoms(), AtomsOf(4));
  EXPECT_EQ(Highlighted(), (std::vector<uint16_t>{2, 3, 5}));
}

TEST_F(HistoViewTest, AHitWhoseRecordIsNotInTheWindowsListShowsOnlyItsStructure) {
  doc->List = {1, 2, 3};
  Open({Hit(10, 1), Hit(20, 5, {1, 4})});
  // Taken after opening, because showing the first hit has already moved the document window once.
  const size_t pressed = doc->Nav.Pressed.size();
  ClickEntry(1);
  EXPECT_EQ(ShownAtoms(), AtomsOf(5));
  EXPECT_EQ(Highlighted(), (std::vector<uint16_t>{1, 4}));
  EXPECT_EQ(doc->Nav.Pressed.size(), pressed);
  EXPECT_EQ(doc->Found.size(), 1u);
  EXPECT_EQ(doc->FrontCount, 1);
}

TEST_F(HistoViewTest, AHitOfAClosedWindowDoesNothing) {
  Open({Hit(10, 1), Hit(20, 2)});
  ASSERT_EQ(ShownAtoms(), AtomsOf(1));
  // The hits still hold the address of the destroyed document, so the view has to find out that it
  // is gone without reading through that pointer.
  doc.reset();
  ClickEntry(1);
  EXPECT_EQ(ShownAtoms(), 0u);
  EXPECT_TRUE(Highlighted().empty());
  // The list still answers: the first hit, of the same closed window, shows nothing either.
  ClickEntry(0);
  EXPECT_EQ(ShownAtoms(), 0u);
}

TEST_F(HistoViewTest, AHitWithoutAWindowShowsNothing) {
  // A hit may carry no document at all; opening on it must leave the structure empty, and the next
  // hit must still work.
  THistogramRow orphan = Hit(10, 1);
  orphan.DocumentWindow = nullptr;
  Open({orphan, Hit(20, 2)});
  EXPECT_EQ(ShownAtoms(), 0u);
  EXPECT_TRUE(doc->Nav.Pressed.empty());
  ClickEntry(1);
  EXPECT_EQ(ShownAtoms(), AtomsOf(2));
}

TEST_F(HistoViewTest, AFailureWhileShowingAHitStopsTheListFromAnswering) {
  Open({Hit(10, 1), Hit(20, 2), Hit(30, 3)});
  // The failure comes up inside the click handler and must not leave it. The window answers by
  // taking the handler off its list, so a later click moves nothing.
  doc->BeforeRead = [] { throw std::runtime_error("the disk went away"); };
  ClickEntry(1);
  EXPECT_FALSE(view->ListDataFound->OnClick);
  doc->BeforeRead = nullptr;
  const size_t pressed = doc->Nav.Pressed.size();
  ClickEntry(2);
  EXPECT_EQ(doc->Nav.Pressed.size(), pressed);
  // Sorting still works.
  Click(view->RadioSort->Buttons(1));
  EXPECT_EQ(ListTexts().front(), "30");
}

TEST_F(HistoViewTest, TheStructureAndTheHistogramFollowTheWindowsSize) {
  Open({Hit(1), Hit(2), Hit(2), Hit(5)});
  // The harness checks that the right and bottom margins stay 4 pixels after the size changes.
  view->SetBounds(view->Left(), view->Top(), 700, 620);
  const TStructureWindow* s = view->Structure()->Window();
  EXPECT_EQ(s->Left() + s->Width(), view->ClientWidth() - 4);
  const TGlobalSpectrumWindow* w = view->GlobalSpectrumWindow1;
  EXPECT_EQ(w->Left() + w->Width(), view->ClientWidth() - 4);
  EXPECT_EQ(w->Top() + w->Height(), view->ClientHeight() - 4);
}

TEST_F(HistoViewTest, ClosingFreesTheWindow) {
  // Not held in a smart pointer: closing frees the window while events are processed, and a second
  // delete would hit freed memory.
  auto* shown = new TFormHistoView(Application, {Hit(1)}, TStringList());
  shown->Show();
  bool freed = false;
  shown->OnDestroy = [&](TObject*) { freed = true; };
  shown->Close();
  ProcessEvents();
  EXPECT_TRUE(freed);
}

std::string ScreenshotName(const std::string& name) {
  // The folder comes from the environment when it is set there, otherwise the temporary folder is
  // used.
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

TEST_F(HistoViewTest, Screenshot) {
  std::vector<THistogramRow> hits;
  std::normal_distribution<float> shift(128.5f, 6.0f);
  std::mt19937 random(3);
  for (int i = 0; i < 60; ++i)
    hits.push_back(Hit(std::round(shift(random) * 10) / 10, i % 5 + 1, {static_cast<uint16_t>(i % 2 + 1)}));
  Open(hits);
  view->LabelFieldName->SetCaption("13C shift");
  ClickEntry(3);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(view.get(), ScreenshotName("zarn_atom_property_summary.png")));
}

}  // namespace
