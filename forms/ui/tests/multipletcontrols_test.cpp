// The multiplet controls: the list of a stored multiplet list by shift and the multiplets over a
// spectrum, the atoms they report when the user picks a multiplet, the multiplet of an atom, and
// the stored value they give back.
#include "forms/ui/multipletcontrols.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "forms/ui/tests/multiplettest.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "spectra/splinespectrum.h"

using namespace gui_test;
using namespace multiplet_test;

namespace {

std::vector<uint16_t> Atoms(const TListar& list) {
  std::vector<uint16_t> atoms;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) atoms.push_back(list.Data(i));
  return atoms;
}

// What the control reported, one entry a report.
struct TReports {
  std::vector<std::vector<uint16_t>> Lists;
  TChangeAssignment Notify() {
    return [this](TObject*, const TListar* atoms) {
      Lists.push_back(atoms ? Atoms(*atoms) : std::vector<uint16_t>{});
    };
  }
};

class MultipletControlTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(10, 10, 520, 300);
  }
  void TearDown() override { delete form; }

  const std::vector<uint8_t> bytes = SampleBytes();
  TForm* form = nullptr;
  TReports reports;
};

// ---- The list ----

class MultipletListBoxTest : public MultipletControlTest {
 protected:
  void SetUp() override {
    MultipletControlTest::SetUp();
    list = new TMultipletListBox(form);
    list->SetParent(form);
    list->SetAlign(alClient);
    list->SelectionNotify = reports.Notify();
    list->SetData(static_cast<int32_t>(bytes.size()), bytes.data());
  }
  AnsiString Column(int32_t Row, int32_t Col) {
    size_t position = 1;
    AnsiString value;
    for (int32_t c = 0; c <= Col; ++c) value = NextDelimitedValue(list->Items().Strings(Row), '|', position);
    return value;
  }
  void ClickRow(int32_t Row) {
    const TRect r = list->ListBox()->ItemRect(Row);
    Click(list->ListBox(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  TMultipletListBox* list = nullptr;
};

TEST_F(MultipletListBoxTest, OneRowForEachMultipletByShiftUnderItsThreeColumns) {
  THeaderSections* sections = list->Sections();
  ASSERT_EQ(sections->Count(), 3);
  const char* texts[] = {"Chem.Shift", "Intensity", "Multiplicity"};
  const int32_t widths[] = {70, 70, 1024};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sections->Items(i)->Text(), texts[i]);
    EXPECT_EQ(sections->Items(i)->Width(), widths[i]);
  }
  EXPECT_EQ(list->DelimChar(), '|');
  // Only the multiplets: their peaks have no rows of their own.
  ASSERT_EQ(list->Items().Count(), 3);
  EXPECT_EQ(Column(0, 0), "1.260");
  EXPECT_EQ(Column(1, 0), "2.050");
  EXPECT_EQ(Column(2, 0), "4.120");
  EXPECT_EQ(Column(1, 1), "3.00");
  for (int32_t row = 0; row < 3; ++row) {
    const int32_t id = static_cast<int32_t>(ObjToInt(list->Items().Objects(row)));
    const TSingleMultipletDescription* multiplet = list->MultipletList().FindID(id);
    ASSERT_NE(multiplet, nullptr) << row;
    EXPECT_TRUE(multiplet->Visible()) << row;
  }
  EXPECT_FLOAT_EQ(list->MultipletList().NMRFrequency(), Frequency);
}

TEST_F(MultipletListBoxTest, ClickReportsTheAtomsOfTheRowsMultiplet) {
  form->Show();
  ProcessEvents();
  ClickRow(2);
  ClickRow(0);
  ASSERT_EQ(reports.Lists.size(), 2u);
  EXPECT_EQ(reports.Lists[0], (std::vector<uint16_t>{5}));
  EXPECT_EQ(reports.Lists[1], (std::vector<uint16_t>{6}));
  // Without a listener a click reports nothing and changes nothing else.
  list->SelectionNotify = nullptr;
  ClickRow(1);
  EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(MultipletListBoxTest, AtomHighlightSelectsTheFirstMultipletOfTheAtom) {
  const std::vector<uint8_t> shared = SampleBytes({1, 5});
  list->SetData(static_cast<int32_t>(shared.size()), shared.data());
  form->Show();
  ProcessEvents();
  // Atom 1 belongs to the second and the third row.
  list->AtomHighlight(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(Atoms(list->AtomAssignment()), (std::vector<uint16_t>{1}));
  list->AtomHighlight(5);
  EXPECT_EQ(list->ItemIndex(), 2);
  // An atom of no multiplet leaves the selection and empties the assignment.
  list->AtomHighlight(9);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(list->AtomAssignment().MaxIndex(), 0u);
  EXPECT_TRUE(reports.Lists.empty());
  // The click event is back afterwards.
  ClickRow(0);
  EXPECT_EQ(reports.Lists.size(), 1u);
}

TEST_F(MultipletListBoxTest, EmptyValuesGiveAnEmptyList) {
  list->SetData(0, bytes.data());
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(list->MultipletList().Count(), 0);
  list->SetData(static_cast<int32_t>(bytes.size()), bytes.data());
  list->ZeroData();
  EXPECT_EQ(list->Items().Count(), 0);
  EXPECT_EQ(list->MultipletList().Count(), 0);
  // The frequency of the previous value is gone too.
  EXPECT_TRUE(IsUndefReal(list->MultipletList().NMRFrequency()));
}

TEST_F(MultipletListBoxTest, RefreshShowsTheListAsItIsNow) {
  TMultipletList& multiplets = list->MultipletList();
  const int32_t singlet = static_cast<int32_t>(ObjToInt(list->Items().Objects(1)));
  multiplets.SetNewPosition(singlet, 0.9f);
  EXPECT_EQ(Column(1, 0), "2.050");
  list->Refresh();
  ASSERT_EQ(list->Items().Count(), 3);
  EXPECT_EQ(Column(0, 0), "0.900");
}

TEST_F(MultipletListBoxTest, GivesTheStoredFormBack) {
  EXPECT_EQ(list->GetData(), bytes);
  TMultipletListBox empty(nullptr);
  TMultipletList none;
  TMemoryStream stream;
  none.SaveToStream(stream);
  const std::vector<uint8_t> got = empty.GetData();
  ASSERT_EQ(got.size(), static_cast<size_t>(stream.Size()));
  EXPECT_EQ(0, std::memcmp(got.data(), stream.Memory(), got.size()));
}

// A stored value cut short shows the multiplets read whole, and saving the record keeps its bytes
// until the list is edited.
TEST_F(MultipletListBoxTest, ValueThatDoesNotReadWholeKeepsItsBytes) {
  const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
  // An edit of the previous value does not carry over to this one.
  list->SetModified(true);
  list->SetData(static_cast<int32_t>(cut.size()), cut.data());
  EXPECT_FALSE(list->Modified());
  EXPECT_LT(list->MultipletList().Count(), 10);
  EXPECT_GT(list->MultipletList().Count(), 0);
  EXPECT_EQ(list->GetData(), cut);
  list->SetModified(true);
  const std::vector<uint8_t> edited = list->GetData();
  EXPECT_NE(edited, cut);
  TMultipletList reread;
  TMemoryStream stream;
  stream.WriteBuffer(edited.data(), static_cast<int64_t>(edited.size()));
  stream.SetPosition(0);
  EXPECT_TRUE(reread.LoadFromStream(&stream));
  EXPECT_EQ(reread.Count(), list->MultipletList().Count());
}

// ---- The plot ----

class MultipletSpectrumTest : public MultipletControlTest {
 protected:
  void SetUp() override {
    MultipletControlTest::SetUp();
    plot = new TMultipletSpectrum(form);
    plot->SetParent(form);
    plot->SetAlign(alClient);
    plot->SelectionNotify = reports.Notify();
    SampleSpectrum(x, y);
  }
  void ShowWithSpectrum() {
    plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data(), &y, &x);
    form->Show();
    ProcessEvents();
    Grab(plot);  // painted: the labels are where the user sees them
  }
  // The centre pixel of the label of the multiplet at Shift.
  int32_t LabelCentre(float Shift) {
    for (const TMultipletRect& r : plot->MultipletList().MultipletRects())
      if (std::abs(plot->MultipletList().FindID(r.ID)->FMultipletPosition - Shift) < 0.001f)
        return (r.Left + r.Right) / 2;
    ADD_FAILURE() << "no label at " << Shift;
    return 0;
  }
  void ClickAt(int32_t X, TShiftState Shift = {}) {
    const int32_t Y = (plot->SpectrumRect().Top + plot->SpectrumRect().Bottom) / 2;
    MouseMove(plot, X, Y);
    MouseDown(plot, X, Y, mbLeft, Shift);
    MouseUp(plot, X, Y, mbLeft, Shift);
  }

  TMultipletSpectrum* plot = nullptr;
  TFloatListar x{0}, y{0};
};

TEST_F(MultipletSpectrumTest, PlotsRightToLeftOnButtonFace) {
  EXPECT_FALSE(plot->XScaleAscendent());
  EXPECT_EQ(plot->ScaleBackColor(), clBtnFace);
  ShowWithSpectrum();
  EXPECT_GT(plot->PictureXLeft(), plot->PictureXRight());
  ASSERT_EQ(plot->MultipletList().MultipletRects().size(), 3u);
  EXPECT_GT(LabelCentre(Triplet), LabelCentre(Singlet));
  EXPECT_GT(LabelCentre(Singlet), LabelCentre(Quartet));
}

TEST_F(MultipletSpectrumTest, ClickNearALabelReportsItsAtoms) {
  ShowWithSpectrum();
  ClickAt(LabelCentre(Quartet));
  ClickAt(LabelCentre(Singlet) - 5);
  ASSERT_EQ(reports.Lists.size(), 2u);
  EXPECT_EQ(reports.Lists[0], (std::vector<uint16_t>{5}));
  EXPECT_EQ(reports.Lists[1], (std::vector<uint16_t>{1}));
  // The picked multiplet is the only one selected.
  TInt32List selected;
  plot->MultipletList().GetSelectedIDs(selected);
  ASSERT_EQ(selected.Count(), 1);
  EXPECT_FLOAT_EQ(plot->MultipletList().FindID(selected.AsLongint(0))->FMultipletPosition, Singlet);
}

TEST_F(MultipletSpectrumTest, ClickSixPixelsFromEveryLabelReportsNoAtoms) {
  ShowWithSpectrum();
  ClickAt(LabelCentre(Singlet));
  ClickAt(LabelCentre(Singlet) + 6);
  ASSERT_EQ(reports.Lists.size(), 2u);
  EXPECT_TRUE(reports.Lists[1].empty());
  TInt32List selected;
  plot->MultipletList().GetSelectedIDs(selected);
  EXPECT_EQ(selected.Count(), 0);
}

TEST_F(MultipletSpectrumTest, ShiftOrCtrlClickAndAPlotWithoutSpectrumReportNothing) {
  ShowWithSpectrum();
  ClickAt(LabelCentre(Quartet), {ssShift});
  ClickAt(LabelCentre(Quartet), {ssCtrl});
  EXPECT_TRUE(reports.Lists.empty());
  const int32_t quartet = LabelCentre(Quartet);
  plot->ZeroData();
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data());
  ClickAt(quartet);
  EXPECT_TRUE(reports.Lists.empty());
}

// The rows of the image that hold red text, in runs of adjacent rows.
int32_t RedTextLines(const QImage& image) {
  int32_t runs = 0;
  bool inRun = false;
  for (int32_t row = 0; row < image.height(); ++row) {
    bool red = false;
    for (int32_t col = 0; col < image.width() && !red; ++col) {
      const QColor c = image.pixelColor(col, row);
      red = c.red() > 180 && c.green() < 80 && c.blue() < 80;
    }
    if (red && !inRun) ++runs;
    inRun = red;
  }
  return runs;
}

TEST_F(MultipletSpectrumTest, WithoutSpectrumThreeRedLinesSayWhy) {
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data());
  form->Show();
  ProcessEvents();
  const QImage notice = Grab(plot);
  EXPECT_EQ(RedTextLines(notice), 3);
  EXPECT_TRUE(plot->MultipletList().MultipletRects().empty());
  // With the spectrum the labels take their place.
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data(), &y, &x);
  Grab(plot);
  EXPECT_EQ(plot->MultipletList().MultipletRects().size(), 3u);
}

TEST_F(MultipletSpectrumTest, GivenListsReplaceTheSpectrumOrClearIt) {
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data(), &y, &x);
  ASSERT_EQ(plot->Count(), 1);
  auto* spline = dynamic_cast<TSplineSpectrum*>(plot->Spectrum(0));
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->XData().MaxIndex(), x.MaxIndex());
  EXPECT_EQ(plot->MultipletList().Count(), 10);
  // No lists: the spectrum stays under the next value.
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data());
  EXPECT_EQ(plot->Count(), 1);
  // Lists without points: the record has no spectrum, and none of another record is shown.
  TFloatListar noX(0), noY(0);
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data(), &noY, &noX);
  EXPECT_EQ(plot->Count(), 0);
  plot->SetData(static_cast<int32_t>(bytes.size()), bytes.data(), &y, &x);
  plot->ZeroData();
  EXPECT_EQ(plot->Count(), 0);
  EXPECT_EQ(plot->MultipletList().Count(), 0);
  // Its own modified flag, apart from the plot's.
  plot->SetModified(true);
  EXPECT_TRUE(plot->Modified());
  EXPECT_FALSE(static_cast<TGlobalSpectrumWindow*>(plot)->Modified());
}

}  // namespace
