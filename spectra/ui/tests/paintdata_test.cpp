// Drag thumbnails: the copy they hold and its tooltip, the menu's delete and conversion items, the
// hint's place beside the thumbnail, and the hint's picture of a structure, a picture and a
// spectrum.
#include "spectra/ui/paintdata.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "molecule/tests/molbuilder.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "spectra/contourspectrum.h"
#include "spectra/dataicons.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/listars.h"

using namespace gui_test;

namespace {

// Builds small spectra, structures and pictures, hands them to a thumbnail on a live form, and
// reads back what it holds, offers and paints. The fixture gives each test its own form and a 16 ×
// 16 thumbnail. SetData takes its copy at once, so the sources may die right after the call. Menu
// state is recomputed only by the popup handler, so a test calls Open after each change and before
// it reads an item. The hint is tested twice: for its place, by mouse events, and for its picture,
// by painting into a bitmap.
std::unique_ptr<TSplineSpectrum> Spline(const char* name) {
  auto s = std::make_unique<TSplineSpectrum>(0);
  s->ChangeGraphics(Listar({0, 1, 2, 3, 4}).get(), Listar({0, 1, 0, 2, 0}).get(), nullptr, nullptr, nullptr,
                    0);
  s->SetGraphicName(name);
  s->SetColor(clRed);
  return s;
}

std::unique_ptr<TLineSpectrum> Sticks() {
  auto s = std::make_unique<TLineSpectrum>(3);
  s->ChangeGraphics(Listar({1, 2, 3}).get(), Listar({5, 9, 4}).get());
  return s;
}

// Only the form is deleted at the end; the thumbnail was constructed with it as owner and is not
// freed separately.
class PaintDataTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(300, 300, 300, 300);
    thumbnail = new TPaintData(form);
    thumbnail->SetParent(form);
    thumbnail->SetBounds(140, 140, 16, 16);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override { delete form; }
  TMenuItem* Item(int32_t index) const { return thumbnail->PopupMenu()->Items()->Items(index); }
  // The conversion submenu lists the kinds in enum order from stSpline, so the difference is the
  // position: stSpline itself is item 0.
  TMenuItem* Kind(TSpectrumType kind) const { return Item(3)->Items(kind - stSpline); }
  // Calls the handler directly with the menu as sender, which refreshes the items without a menu
  // on screen.
  void Open() { thumbnail->PopupMenu()->OnPopup(thumbnail->PopupMenu()); }

  TForm* form = nullptr;
  TPaintData* thumbnail = nullptr;
};

TEST_F(PaintDataTest, HoldsACopyNamedInTheTooltip) {
  EXPECT_EQ(thumbnail->Width(), 16);
  EXPECT_EQ(thumbnail->DragMode(), dmAutomatic);
  auto ir = Spline("IR");
  thumbnail->SetData(ir.get());
  thumbnail->SetFileName("a.jdx");
  EXPECT_EQ(thumbnail->Hint(), "IR - a.jdx");
  EXPECT_EQ(thumbnail->DataType(), "IR");
  // The source dies before the thumbnail is read, so a thumbnail that had kept the pointer instead
  // of a copy could not pass.
  ir.reset();
  auto* held = dynamic_cast<TSplineSpectrum*>(thumbnail->Data());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GraphicName(), "IR");
  // MaxIndex equals the number of points here: the five x values 0 to 4 give 5.
  EXPECT_EQ(held->XData().MaxIndex(), 5u);
  // The thumbnail shows the kind's 16 × 16 picture.
  ProcessEvents();
  const QImage shown = Grab(thumbnail);
  // fromRgb drops the alpha of the stored pixel, so the comparison with the grabbed, opaque widget
  // is on colour alone.
  EXPECT_EQ(shown.pixelColor(8, 8), QColor::fromRgb(held->Picture().Image().pixel(8, 8)));
}

TEST_F(PaintDataTest, DataTypesOfStructuresAndPictures) {
  TStructureIcon structure;
  thumbnail->SetData(&structure);
  EXPECT_EQ(thumbnail->DataType(), "Chemical structure");
  ASSERT_NE(dynamic_cast<TStructureIcon*>(thumbnail->Data()), nullptr);

  TPictureIcon metafile;
  // The call is made for its effect: asking an empty picture for its metafile makes it a metafile
  // picture, which DataType then reports.
  metafile.Picture()->Metafile();
  thumbnail->SetData(&metafile);
  EXPECT_EQ(thumbnail->DataType(), "Windows Metafile");
  TPictureIcon icon;
  icon.Picture()->Icon();
  thumbnail->SetData(&icon);
  EXPECT_EQ(thumbnail->DataType(), "Icon Picture");
  // A bitmap picture keeps the type the thumbnail had.
  TPictureIcon bitmap;
  bitmap.Picture()->Bitmap()->SetSize(4, 4);
  thumbnail->SetData(&bitmap);
  // The expected text comes from the icon set just before, so the order of these SetData calls
  // matters.
  EXPECT_EQ(thumbnail->DataType(), "Icon Picture");
  ASSERT_NE(dynamic_cast<TPictureIcon*>(thumbnail->Data()), nullptr);
  // Anything else empties the thumbnail.
  thumbnail->SetData(nullptr);
  EXPECT_EQ(thumbnail->Data(), nullptr);
}

TEST_F(PaintDataTest, MenuOffersDeletingOnlyWithAHandler) {
  Open();
  EXPECT_FALSE(Item(0)->Enabled());
  EXPECT_FALSE(Item(1)->Enabled());
  EXPECT_EQ(Item(1)->Caption(), "&Delete");
  std::vector<TObject*> asked;
  thumbnail->OnDelete = [&](TObject* Sender) { asked.push_back(Sender); };
  // The handler alone does not enable the items; the menu has to be opened again to notice it.
  Open();
  ASSERT_TRUE(Item(0)->Enabled());
  PickMenuItem(Item(0));
  PickMenuItem(Item(1));
  // The two items differ in the sender they pass: item 0 gives nullptr, item 1 the thumbnail
  // itself.
  EXPECT_EQ(asked, (std::vector<TObject*>{nullptr, thumbnail}));
}

TEST_F(PaintDataTest, ConversionsOfferedByKind) {
  TContourSpectrum contour(0);
  thumbnail->SetData(&contour);
  Open();
  EXPECT_FALSE(Item(3)->Enabled());

  thumbnail->SetData(Sticks().get());
  Open();
  ASSERT_TRUE(Item(3)->Enabled());
  EXPECT_EQ(Item(3)->Count(), 8);
  EXPECT_EQ(Kind(stSpline)->Caption(), "stSpline");
  EXPECT_EQ(Kind(stSpline)->Tag(), 151);
  EXPECT_TRUE(Kind(stSpline)->Visible());
  EXPECT_TRUE(Kind(stLSLine)->Visible());
  EXPECT_FALSE(Kind(stContour)->Visible());
  EXPECT_FALSE(Kind(stHistogram)->Visible());
  // A kind is not offered to itself. Sticks are of kind stPeak, so that item is hidden now and
  // appears once the data is a spline, while stSpline disappears.
  EXPECT_FALSE(Kind(stPeak)->Visible());

  // Sticks become a spline with their points and Z value.
  PickMenuItem(Kind(stSpline));
  // A conversion puts an object of another class in the thumbnail, so Data has to be fetched anew
  // after each pick.
  auto* spline = dynamic_cast<TSplineSpectrum*>(thumbnail->Data());
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->ZValue(), 3);
  EXPECT_EQ(spline->XData().MaxIndex(), 3u);
  Open();
  EXPECT_FALSE(Kind(stSpline)->Visible());
  EXPECT_TRUE(Kind(stPeak)->Visible());
  PickMenuItem(Kind(stLSLine));
  EXPECT_NE(dynamic_cast<TLSSpectrum*>(thumbnail->Data()), nullptr);
}

// Enter is a point inside the 16 × 16 thumbnail. The hint is 100 wide and stands one pixel off: at
// -101 it covers -101 to -2, and at 17 it leaves pixel 16 free. Along the other axis it is
// centred: (16 - 100) / 2 = -42.
struct HintCase {
  const char* Name;
  TPoint Enter;
  TPoint Hint;  // relative to the thumbnail
};

class HintPlace : public PaintDataTest, public testing::WithParamInterface<HintCase> {};

TEST_P(HintPlace, IsBesideTheNearestEdge) {
  const HintCase& c = GetParam();
  thumbnail->SetData(Spline("IR").get());
  MouseEnter(thumbnail, c.Enter.X, c.Enter.Y);
  TGraphHintWindow* hint = thumbnail->DataHint();
  ASSERT_NE(hint, nullptr);
  // The hint is a window with screen coordinates, so the thumbnail's corner is converted before
  // the two are subtracted.
  const TPoint origin = thumbnail->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(hint->Left() - origin.X, c.Hint.X);
  EXPECT_EQ(hint->Top() - origin.Y, c.Hint.Y);
  EXPECT_EQ(hint->Width(), 100);
  MouseLeave(thumbnail);
  EXPECT_EQ(thumbnail->DataHint(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PaintData, HintPlace,
                         testing::Values(HintCase{"LeftEdgeMiddleRow", {0, 8}, {-101, -42}},
                                         HintCase{"RightEdge", {15, 7}, {17, -42}},
                                         HintCase{"TopEdge", {8, 0}, {-42, -101}},
                                         HintCase{"BottomEdge", {7, 15}, {-42, 17}}),
                         [](const auto& p) { return std::string(p.param.Name); });

// Painted ink of a colour in a 100 × 100 hint picture.
int Ink(const QImage& image, QColor color) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) n += image.pixelColor(x, y) == color;
  // Only exact matches count, so pixels blended at the edge of a line are left out; the callers
  // therefore ask for a modest minimum on line drawings.
  return n;
}

TEST_F(PaintDataTest, HintDrawsTheStructurePictureOrSpectrum) {
  TControl* hintLike = form;  // any control: the painter draws into its client rectangle
  // The client area must match the 100 × 100 bitmap, because the painter takes its size from the
  // control and not from the canvas.
  form->SetClientWidth(100);
  form->SetClientHeight(100);
  auto paint = [&](const TObject* data) {
    thumbnail->SetData(data);
    TBitmap picture;
    picture.SetSize(100, 100);
    picture.Canvas()->Brush()->SetColor(clWhite);
    thumbnail->PaintHint(hintLike, picture.Canvas());
    // The deep copy outlives the local bitmap, which is destroyed on return.
    return picture.Image().copy();
  };
  auto ir = Spline("IR");
  EXPECT_GT(Ink(paint(ir.get()), QColor(Qt::red)), 20);

  TStructureIcon structure;
  // Bonds count atoms from 1, so {1, 2} and {2, 3} chain the three atoms in the order given.
  auto ethanol = Make({{6, 4, 0, 0}, {6, 4, 0.87f, -0.5f}, {8, 2, 1.73f, 0}}, {{1, 2}, {2, 3}});
  structure.SetMolecule(ethanol.get());
  const QImage molecule = paint(&structure);
  EXPECT_GT(Ink(molecule, QColor(Qt::black)), 20);

  TPictureIcon pictureIcon;
  TBitmap* green = pictureIcon.Picture()->Bitmap();
  green->SetSize(10, 10);
  // clLime is the full green (0, 255, 0) that Qt calls green; clGreen is darker and would count as
  // no ink.
  green->Canvas()->Brush()->SetColor(clLime);
  green->Canvas()->FillRect(TRect{0, 0, 10, 10});
  // A bitmap is stretched over the whole hint.
  EXPECT_EQ(Ink(paint(&pictureIcon), QColor(Qt::green)), 100 * 100);
}

}  // namespace
