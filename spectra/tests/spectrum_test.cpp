// The common part of every spectrum kind: defaults, pictures, pixel mapping, bounds, notification
// and the stream form of the common fields.
#include "spectra/spectrum.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/undef.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/rtl/streams.h"
#include "spectra/splinespectrum.h"

namespace {

// A kind of its own, to show that the stream form belongs to the base.
class TPlainKind : public TSpectrum {
 public:
  // Starts as stFunction, so a graphic type of stSpline after loading can only have come from the
  // stream.
  TPlainKind() : TSpectrum(stFunction, 0) {}
  std::unique_ptr<TSpectrum> Clone() const override { return nullptr; }
  float GetYValue(float) override { return UndefReal; }
  bool FindNearestPeak(float&, float&) override { return false; }
  bool IsEmpty() const override { return true; }
};

// Reads in binary mode to keep the bytes unchanged. A file that can't be opened gives an empty
// string, which the size check in GoldenBytes reports.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Saved(const TSpectrum& spectrum) {
  TMemoryStream stream;
  spectrum.saveToStream(stream);
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// Lets an exception from loadFromStream pass to the caller; ShortStreamChangesNothing relies on
// that.
void Load(TSpectrum& spectrum, const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, where there would be nothing left to read.
  stream.SetPosition(0);
  spectrum.loadFromStream(stream);
}

// Compares the sizes first so that the loops stay inside both pictures. Alpha is ignored: only
// red, green and blue are compared.
bool SamePixels(TBitmap& bitmap, const QImage& image) {
  if (bitmap.Width() != image.width() || bitmap.Height() != image.height()) return false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (bitmap.Canvas()->Pixels(x, y) !=
          static_cast<TColor>(
              RGB(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y)))))
        return false;
  return true;
}

TEST(Spectrum, NewSplineSpectrum) {
  TSplineSpectrum s(3);
  EXPECT_EQ(s.GraphicType(), stSpline);
  EXPECT_EQ(s.ZValue(), 3);
  EXPECT_EQ(s.Color(), clBlack);
  EXPECT_EQ(s.LabelColor(), clRed);
  EXPECT_TRUE(s.GraphicName().empty());
  EXPECT_TRUE(s.SpectrumCaption().empty());
  float x1, y1, x2, y2;
  s.GetBoundaries(x1, y1, x2, y2);
  // The exact comparison works because UndefReal equals itself, which a NaN would not.
  for (float bound : {x1, y1, x2, y2}) EXPECT_EQ(bound, UndefReal);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.Picture().Width(), 16);
  EXPECT_TRUE(SamePixels(s.Picture(), LoadBitmapResource("SPLINE_GRAPHIC")));
}

// Each thumbnail picture is in the program's bitmaps, 16 × 16 in at most 16 colours.
TEST(Spectrum, ThumbnailPictures) {
  for (const char* name :
       {"UNKNOWN_GRAPHIC", "SPLINE_GRAPHIC", "LSLINE_GRAPHIC", "CONTOUR_GRAPHIC", "HISTOGRAM_GRAPHIC",
        "LINE_GRAPHIC", "FUNCTION_GRAPHIC", "STRUCTURE_GRAPHIC", "PICTURE_GRAPHIC"}) {
    SCOPED_TRACE(name);
    const QImage image = LoadBitmapResource(name);
    EXPECT_EQ(image.size(), QSize(16, 16));
    std::set<QRgb> colours;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) colours.insert(image.pixel(x, y));
    // A single colour would mean a blank picture.
    EXPECT_GT(colours.size(), 1u);
    EXPECT_LE(colours.size(), 16u);
  }
  // Peaks share the line picture, and a kind without a picture gives a null name, so callers must
  // check for it.
  EXPECT_STREQ(SpectrumGraphicName(stPeak), "LINE_GRAPHIC");
  EXPECT_EQ(SpectrumGraphicName(stBoxPlot), nullptr);
}

TEST(Spectrum, PixelMapping) {
  const TRect r{100, 10, 200, 60};
  // The axis values are those at the left and right edges, so 10 to 0 descends: 5 lies halfway
  // along the 100 columns, at 100 + 50 = 150.
  EXPECT_EQ(TSpectrum::getPointForX(5, 10, 0, r), 150);
  // A value off the axis gives the undefined marker and is not clamped to the edge.
  EXPECT_EQ(TSpectrum::getPointForX(11, 10, 0, r), UndefInteger);
  EXPECT_EQ(TSpectrum::getPointForX(10, 10, 0, r), 100);
  EXPECT_EQ(TSpectrum::getPointForX(0, 10, 0, r), 200);
  // Ties go to the even pixel: 0.25 and 0.75 of 50 rows are 12.5 and 37.5.
  EXPECT_EQ(TSpectrum::getPointForY(0.25f, 0, 1, r), 10 + 12);
  EXPECT_EQ(TSpectrum::getPointForY(0.75f, 0, 1, r), 10 + 38);
  EXPECT_EQ(TSpectrum::getPointForY(-0.1f, 0, 1, r), UndefInteger);
  EXPECT_EQ(TSpectrum::getYForPoint(10, 100, 0, r), 100);
  EXPECT_EQ(TSpectrum::getYForPoint(60, 100, 0, r), 0);
  // Row 35 is 25 of 50 rows down from 100 at the top, which gives 50. Both edge rows, 10 and 60,
  // still count as inside; row 61 does not.
  EXPECT_EQ(TSpectrum::getYForPoint(35, 100, 0, r), 50);
  EXPECT_EQ(TSpectrum::getYForPoint(61, 100, 0, r), UndefReal);
  EXPECT_EQ(TSpectrum::getXForPoint(150, 10, 0, r), 5);
  EXPECT_EQ(TSpectrum::getXForPoint(99, 10, 0, r), UndefReal);
}

TEST(Spectrum, SetBoundariesKeepsUndefinedOnes) {
  TSplineSpectrum s(0);
  s.SetBoundaries(1, 2, 3, 4);
  // Undefined arguments leave the old bounds, so the X range can change while Y stays at 2 to 4.
  s.SetBoundaries(10, UndefReal, 30, UndefReal);
  float x1, y1, x2, y2;
  s.GetBoundaries(x1, y1, x2, y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 2);
  EXPECT_EQ(x2, 30);
  EXPECT_EQ(y2, 4);
}

TEST(Spectrum, ChangeNotification) {
  TSplineSpectrum s(0);
  int changes = 0;
  TObject* sender = nullptr;
  s.SetOnChange([&](TObject* o) {
    ++changes;
    sender = o;
  });
  // Black and 0 are already the values held, and setting an equal value must not notify.
  s.SetColor(clBlack);
  s.SetZValue(0);
  EXPECT_EQ(changes, 0);
  s.SetColor(clBlue);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sender, &s);
  s.SetZValue(2);
  EXPECT_EQ(changes, 2);
  // The label colour and the caption do change here, but neither calls the handler.
  s.SetLabelColor(clGreen);
  s.SetSpectrumCaption("A");
  EXPECT_EQ(changes, 2);
}

TEST(Spectrum, NeverSelectedByLasso) {
  TSplineSpectrum s(0);
  const TRegion region = CreateRectRgn(0, 0, 100, 100);
  // The point lies well inside the region, so the refusal does not come from a miss.
  EXPECT_FALSE(s.SelectedByLasso(region, TPoint{50, 50}, nullptr));
}

TEST(SpectrumStream, GoldenBytes) {
  TSplineSpectrum s(3);
  s.SetGraphicName("IR");
  s.SetSpectrumCaption("A");
  s.SetColor(clBlue);
  s.SetBoundaries(4000, 0, 400, 100);
  const std::string golden = Fixture("spectrum_ir.bin");
  // 31 bytes besides the characters of the two strings, plus 2 for "IR" and 1 for "A".
  ASSERT_EQ(golden.size(), 34u);
  EXPECT_EQ(Saved(s), golden);

  TPlainKind read;
  int changes = 0;
  read.SetOnChange([&](TObject*) { ++changes; });
  // Loading replaces the kind, colour and Z value without calling the change handler, hence the
  // count of 0 below.
  Load(read, golden);
  EXPECT_EQ(read.GraphicType(), stSpline);
  EXPECT_EQ(read.GraphicName(), "IR");
  EXPECT_EQ(read.SpectrumCaption(), "A");
  EXPECT_EQ(read.ZValue(), 3);
  EXPECT_EQ(read.Color(), clBlue);
  EXPECT_EQ(read.LabelColor(), clRed);
  float x1, y1, x2, y2;
  read.GetBoundaries(x1, y1, x2, y2);
  EXPECT_EQ(x1, 4000);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 400);
  EXPECT_EQ(y2, 100);
  EXPECT_EQ(changes, 0);
  // Saving what was read must give the same bytes, even from another class.
  EXPECT_EQ(Saved(read), golden);
}

TEST(SpectrumStream, LongNameIsCut) {
  TSplineSpectrum s(0);
  s.SetGraphicName(std::string(300, 'n'));
  const std::string bytes = Saved(s);
  // The caption is empty, so only the 255 characters kept of the 300 add to the 31 other bytes.
  EXPECT_EQ(bytes.size(), 31u + 255u);
  TPlainKind read;
  Load(read, bytes);
  EXPECT_EQ(read.GraphicName(), std::string(255, 'n'));
}

TEST(SpectrumStream, ShortStreamChangesNothing) {
  const std::string golden = Fixture("spectrum_ir.bin");
  // Tries each proper prefix, from no bytes to 33 of the 34.
  for (size_t cut = 0; cut < golden.size(); ++cut) {
    SCOPED_TRACE(cut);
    TPlainKind target;
    // These values differ from those in the fixture, so a partial overwrite shows up in the saved
    // bytes.
    target.SetGraphicName("kept");
    target.SetSpectrumCaption("caption");
    target.SetBoundaries(1, 2, 3, 4);
    const std::string before = Saved(target);
    // The loader has to read everything before it assigns a field. One that assigned while reading
    // would already have replaced some fields when the data ran out.
    EXPECT_THROW(Load(target, golden.substr(0, cut)), EReadError);
    EXPECT_EQ(Saved(target), before);
  }
}

}  // namespace
