#include "platform/graphics/metafile.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/picture_errors.h"

namespace {

std::unique_ptr<TBitmap> WhiteBitmap(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  b->SetSize(w, h);
  return b;
}

// Every drawing call of the canvas, in logical units of 0.01 mm on a picture 3 x 2 inches.
void DrawEverything(TCanvas* c) {
  c->Pen()->SetWidth(25);
  c->Pen()->SetColor(clNavy);
  c->Brush()->SetColor(clYellow);
  c->Rectangle(100, 100, 2000, 1200);
  c->Brush()->SetColor(clLime);
  c->Ellipse(2200, 200, 4000, 1500);
  c->RoundRect(4300, 200, 7000, 1500, 600, 600);
  c->Pen()->SetColor(clRed);
  c->MoveTo(100, 1400);
  c->LineTo(2000, 2400);
  c->Polyline({Point(200, 2600), Point(1200, 3400), Point(2000, 2700)});
  c->Brush()->SetColor(clAqua);
  c->Polygon({Point(2300, 1700), Point(3500, 1800), Point(2900, 2900)});
  HDC dc = c->Handle();
  SetPolyFillMode(dc, WINDING);
  c->Polygon({Point(5600, 3300), Point(6200, 4800), Point(4700, 3900), Point(6500, 3900), Point(5000, 4800)});
  SetPolyFillMode(dc, ALTERNATE);
  c->Pen()->SetColor(clPurple);
  c->PolyBezier({Point(3700, 1800), Point(4400, 1600), Point(4900, 3100), Point(5600, 2400)});
  c->Brush()->SetColor(clFuchsia);
  c->Pie(200, 3600, 1800, 4900, 1800, 3600, 200, 3600);
  c->Chord(2000, 3600, 3600, 4900, 2000, 4900, 3600, 3600);
  c->Arc(3700, 3400, 5200, 4900, 5200, 4100, 3700, 4100);
  c->Brush()->SetColor(clTeal);
  c->FillRect(Rect(5800, 1800, 7300, 2300));
  c->Brush()->SetColor(clBlack);
  c->FrameRect(Rect(5800, 2500, 7300, 3100));
  c->Brush()->SetStyle(bsDiagCross);
  c->Brush()->SetColor(clMaroon);
  c->Pen()->SetStyle(psClear);
  c->Rectangle(6600, 3300, 7500, 4900);
  c->Pen()->SetStyle(psSolid);
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-370);
  c->Font()->SetColor(clBlack);
  c->TextOut(300, 4950, "Zarn C6H6 test");
  c->Font()->SetStyle({fsBold});
  TRect box = Rect(4000, 4950, 7600, 5000);
  DrawText(c->Handle(), "Wrapped text in a box", box, DT_WORDBREAK | DT_CALCRECT);
  DrawText(c->Handle(), "Wrapped text in a box", box, DT_WORDBREAK);
  auto bmp = WhiteBitmap(8, 8);
  bmp->Canvas()->Brush()->SetColor(clRed);
  bmp->Canvas()->FillRect(Rect(0, 0, 4, 8));
  c->StretchDraw(Rect(7000, 100, 7600, 700), bmp.get());
  c->Draw(7000, 800, bmp.get());
  // Styled thin pens, pixels, inversion and text clipped to a rectangle.
  c->Pen()->SetWidth(0);
  c->Pen()->SetStyle(psDash);
  c->MoveTo(100, 5300);
  c->LineTo(7600, 5300);
  c->Pen()->SetStyle(psDot);
  c->MoveTo(100, 5400);
  c->LineTo(7600, 5400);
  c->Pen()->SetStyle(psSolid);
  c->SetPixels(7700, 5300, clRed);
  InvertRect(c->Handle(), Rect(100, 100, 700, 700));
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clSilver);
  c->Font()->SetStyle({});
  c->TextRect(Rect(200, 5500, 2500, 5800), 250, 5450, "Clipped text that runs on and on");
  // A clip region and a shifted origin inside a saved state.
  HDC dc2 = c->Handle();
  const int saved = SaveDC(dc2);
  IntersectClipRect(dc2, 3000, 5500, 5000, 6000);
  SetWindowOrgEx(dc2, -300, 0);
  c->Brush()->SetColor(clOlive);
  c->Ellipse(2500, 5450, 5500, 6300);
  RestoreDC(dc2, saved);
  c->Brush()->SetColor(clNavy);
  c->Rectangle(5600, 5500, 6000, 6000);
  // Flood fill inside a closed outline.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlack);
  c->Rectangle(6200, 5500, 7000, 6100);
  c->Brush()->SetColor(clRed);
  c->FloodFill(6600, 5800, clBlack, fsBorder);
}

void SetMetricMapping(HDC dc, int widthPx, int heightPx, double widthIn, double heightIn) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, static_cast<int32_t>(std::lround(widthIn * 2540)),
                 static_cast<int32_t>(std::lround(heightIn * 2540)));
  SetViewportExtEx(dc, widthPx, heightPx);
}

// Share of pixels whose colours differ by more than a small amount.
double DifferentShare(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int d =
          std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      if (d > 96) ++differ;
    }
  }
  return static_cast<double>(differ) / (a.width() * a.height());
}

TMetafile RecordEverything() {
  TMetafile mf;
  mf.SetWidth(768);
  mf.SetHeight(528);
  {
    TMetafileCanvas mc(&mf, nullptr);
    SetMetricMapping(mc.Handle(), 768, 528, 8.0, 5.5);
    DrawEverything(&mc);
  }
  return mf;
}

}  // namespace

TEST(Metafile, PlaybackMatchesDirectDrawing) {
  auto direct = WhiteBitmap(768, 528);
  SetMetricMapping(direct->Canvas()->Handle(), 768, 528, 8.0, 5.5);
  DrawEverything(direct->Canvas());

  TMetafile mf = RecordEverything();
  ASSERT_FALSE(mf.Empty());
  EXPECT_EQ(mf.Width(), 768);
  EXPECT_EQ(mf.Height(), 528);
  auto played = WhiteBitmap(768, 528);
  played->Canvas()->StretchDraw(Rect(0, 0, 768, 528), &mf);

  EXPECT_LT(DifferentShare(direct->Image(), played->Image()), 0.01);
  // Spot checks: the fill colours are where they were drawn.
  EXPECT_EQ(played->Canvas()->Pixels(40, 40), clYellow);
  EXPECT_EQ(played->Canvas()->Pixels(117, 32), clLime);
  EXPECT_EQ(played->Canvas()->Pixels(240, 78), clTeal);
  EXPECT_EQ(played->Canvas()->Pixels(270, 15), clRed);
}

TEST(Metafile, HeaderDescribesTheRecording) {
  TMetafile mf = RecordEverything();
  const std::string& emf = mf.Data();
  TEmfHeader h;
  ASSERT_TRUE(ReadEmfHeader(emf, h));
  EXPECT_EQ(h.Frame, Rect(0, 0, 20320, 13970));
  EXPECT_EQ(h.Bytes, emf.size());
  EXPECT_EQ(h.Device, (TSize{1920, 1080}));
  EXPECT_EQ(h.Micrometers, (TSize{508000, 285750}));
  EXPECT_GE(h.Bounds.Left, 0);
  EXPECT_LE(h.Bounds.Right, 300);
  EXPECT_GT(h.Bounds.Right, 280);
  // Records: every one has a size that is a multiple of 4 and they fill the file exactly.
  size_t at = 0, records = 0;
  uint32_t last = 0;
  while (at < emf.size()) {
    const auto size =
        static_cast<uint32_t>(static_cast<uint8_t>(emf[at + 4]) | (static_cast<uint8_t>(emf[at + 5]) << 8) |
                              (static_cast<uint8_t>(emf[at + 6]) << 16));
    ASSERT_EQ(size % 4, 0u);
    ASSERT_GE(size, 8u);
    last = static_cast<uint8_t>(emf[at]);
    at += size;
    ++records;
  }
  EXPECT_EQ(at, emf.size());
  EXPECT_EQ(records, h.Records);
  EXPECT_EQ(last, 14u);  // the end record
}

TEST(Metafile, StretchedPlaybackScalesTheDrawing) {
  TMetafile mf;
  mf.SetWidth(100);
  mf.SetHeight(100);
  {
    TMetafileCanvas mc(&mf, nullptr);
    mc.Brush()->SetColor(clBlue);
    mc.Pen()->SetStyle(psClear);
    mc.Rectangle(0, 0, 51, 51);
  }
  auto b = WhiteBitmap(200, 100);
  b->Canvas()->StretchDraw(Rect(0, 0, 200, 100), &mf);
  EXPECT_EQ(b->Canvas()->Pixels(95, 45), clBlue);
  EXPECT_EQ(b->Canvas()->Pixels(105, 45), clWhite);
  EXPECT_EQ(b->Canvas()->Pixels(95, 55), clWhite);
}

TEST(Metafile, SavedBytesLoadBackUnchanged) {
  TMetafile mf = RecordEverything();
  TMetafile copy;
  copy.LoadFromBytes(mf.SaveToBytes());
  EXPECT_EQ(copy.SaveToBytes(), mf.SaveToBytes());
  EXPECT_EQ(copy.MMWidth(), 20320);
  EXPECT_EQ(copy.MMHeight(), 13970);
  EXPECT_THROW(copy.LoadFromBytes("not a metafile at all, not at all"), EInvalidGraphic);
}

TEST(Metafile, PlaybackIntoAnotherMetafileKeepsTheDrawing) {
  TMetafile inner = RecordEverything();
  TMetafile outer;
  outer.SetWidth(768);
  outer.SetHeight(528);
  {
    TMetafileCanvas mc(&outer, nullptr);
    SetMetricMapping(mc.Handle(), 768, 528, 8.0, 5.5);
    mc.StretchDraw(Rect(0, 0, 20320, 13970), &inner);
  }
  auto a = WhiteBitmap(768, 528);
  a->Canvas()->StretchDraw(Rect(0, 0, 768, 528), &inner);
  auto b = WhiteBitmap(768, 528);
  b->Canvas()->StretchDraw(Rect(0, 0, 768, 528), &outer);
  EXPECT_LT(DifferentShare(a->Image(), b->Image()), 0.01);
}

TEST(Metafile, DamagedRecordsEndThePlaybackSafely) {
  TMetafile mf = RecordEverything();
  std::string bytes = mf.SaveToBytes();
  // A record claiming to run past the end, and counts larger than their records.
  for (size_t cut : {bytes.size() / 2, bytes.size() - 30}) {
    std::string damaged = bytes.substr(0, cut);
    TMetafile d;
    d.LoadFromBytes(damaged);
    auto b = WhiteBitmap(100, 100);
    b->Canvas()->StretchDraw(Rect(0, 0, 100, 100), &d);
  }
  std::string big = bytes;
  for (size_t at = 108; at + 32 < big.size(); at += 97) big[at] = static_cast<char>(0xFF);
  TMetafile d;
  d.LoadFromBytes(big);
  auto b = WhiteBitmap(100, 100);
  b->Canvas()->StretchDraw(Rect(0, 0, 100, 100), &d);
  SUCCEED();
}

namespace {

// Runs a program with arguments (no shell) and answers its exit status, -1 when it cannot run.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasColour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    }
  }
  return false;
}

}  // namespace

// An independent reader (LibreOffice) accepts the file and shows the drawing.
TEST(Metafile, LibreOfficeReadsTheRecording) {
  if (RunProgram({"sh", "-c", "command -v soffice >/dev/null"}) != 0)
    GTEST_SKIP() << "LibreOffice is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("zarn_emf_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto emf = dir / "drawing.emf";
  std::ofstream(emf, std::ios::binary) << RecordEverything().SaveToBytes();
  const int rc = RunProgram({"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                             "--headless", "--convert-to", "png", "--outdir", dir.string(), emf.string()});
  ASSERT_EQ(rc, 0);
  QImage png((dir / "drawing.png").string().c_str());
  ASSERT_FALSE(png.isNull());
  EXPECT_TRUE(HasColour(png, qRgb(255, 255, 0)));  // the yellow rectangle
  EXPECT_TRUE(HasColour(png, qRgb(0, 255, 0)));    // the lime ellipse
  EXPECT_TRUE(HasColour(png, qRgb(0, 128, 128)));  // the teal filled rectangle
  std::filesystem::remove_all(dir);
}

TEST(Metafile, PlaceableWindowsMetafileIsReadAndPlayed) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/shapes.wmf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TMetafile mf;
  mf.LoadFromBytes(bytes);
  EXPECT_FALSE(mf.Enhanced());
  EXPECT_EQ(mf.Inch(), 1000);
  EXPECT_EQ(mf.MMWidth(), 5080);
  EXPECT_EQ(mf.Width(), 192);
  EXPECT_EQ(mf.Height(), 96);
  EXPECT_EQ(mf.SaveToBytes(), bytes);
  auto b = WhiteBitmap(200, 100);
  b->Canvas()->StretchDraw(Rect(0, 0, 200, 100), &mf);
  EXPECT_EQ(b->Canvas()->Pixels(50, 50), clRed);
  EXPECT_EQ(b->Canvas()->Pixels(150, 50), clLime);
  EXPECT_EQ(b->Canvas()->Pixels(10, 10) & 0xFF0000, 0xFF0000);  // the blue border near the corner
  EXPECT_EQ(b->Canvas()->Pixels(100, 50), clWhite);
  EXPECT_EQ(b->Canvas()->Pixels(50, 3), clWhite);
}

// The bytes of a small recording, field by field as the file format lays them out.
TEST(Metafile, GoldenBytesOfARectangle) {
  TMetafile mf;
  mf.SetWidth(10);
  mf.SetHeight(10);
  {
    TMetafileCanvas mc(&mf, nullptr);
    mc.Rectangle(1, 1, 5, 5);
  }
  const std::vector<uint32_t> expected = {
      // header: type, size, bounds (pixels, inclusive), frame (0.01 mm)
      1, 108, 0, 0, 5, 5, 0, 0, 265, 265,
      // signature " EMF", version, bytes, records, handles | reserved, description, palette
      0x464D4520, 0x10000, 228, 7, 3, 0, 0, 0,
      // reference device pixels and millimetres, no pixel format, no OpenGL, micrometres
      1920, 1080, 508, 286, 0, 0, 0, 508000, 285750, 38, 28, 1, 0, 1, 0,
      0x000000,                   // black pen, width 1, in slot 1
      37, 12, 1,                  // select it
      39, 24, 2, 0, 0xFFFFFF, 0,  // white solid brush in slot 2
      37, 12, 2,                  // select it
      43, 24, 1, 1, 5, 5,         // the rectangle
      14, 20, 0, 16, 20,          // end of file
  };
  const std::string& bytes = mf.Data();
  ASSERT_EQ(bytes.size(), expected.size() * 4);
  for (size_t i = 0; i < expected.size(); ++i) {
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<uint8_t>(bytes[4 * i + static_cast<size_t>(b)]);
    EXPECT_EQ(v, expected[i]) << "dword " << i;
  }
}

TEST(Metafile, HandlesCarryTheBytesBetweenOwners) {
  TMetafile mf = RecordEverything();
  const std::string bytes = mf.Data();
  HENHMETAFILE own = mf.Handle();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(GetEnhMetaFileBits(own, 0, nullptr), bytes.size());
  // A plug-in's handle: made from bytes, taken over by a metafile that then owns it.
  HENHMETAFILE given =
      SetEnhMetaFileBits(static_cast<uint32_t>(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
  ASSERT_NE(given, nullptr);
  TMetafile box;
  box.SetHandle(given);
  EXPECT_EQ(box.Data(), bytes);
  EXPECT_EQ(box.MMWidth(), mf.MMWidth());
  // Released, the content leaves the metafile with the handle.
  HENHMETAFILE released = box.ReleaseHandle();
  EXPECT_TRUE(box.Empty());
  std::string back(GetEnhMetaFileBits(released, 0, nullptr), '\0');
  EXPECT_EQ(GetEnhMetaFileBits(released, static_cast<uint32_t>(back.size()),
                               reinterpret_cast<uint8_t*>(back.data())),
            bytes.size());
  EXPECT_EQ(back, bytes);
  auto b = WhiteBitmap(50, 50);
  EXPECT_TRUE(PlayEnhMetaFile(b->Canvas()->Handle(), released, Rect(0, 0, 50, 50)));
  EXPECT_TRUE(DeleteEnhMetaFile(released));
  const char junk[] = "not a metafile, long enough to have a header of its own";
  EXPECT_EQ(SetEnhMetaFileBits(sizeof junk, reinterpret_cast<const uint8_t*>(junk)), nullptr);
}

// A metafile of another writer, drawn with paths (figures filled and stroked).
TEST(Metafile, MetafileOfAnotherWriterIsPlayed) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/shapes_from_libreoffice.emf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TMetafile mf;
  mf.LoadFromBytes(bytes);
  ASSERT_GT(mf.Width(), 0);
  auto b = WhiteBitmap(mf.Width(), mf.Height());
  b->Canvas()->StretchDraw(Rect(0, 0, mf.Width(), mf.Height()), &mf);
  EXPECT_TRUE(HasColour(b->Image(), qRgb(255, 0, 0)));
  EXPECT_TRUE(HasColour(b->Image(), qRgb(0, 255, 0)));
}

TEST(Metafile, DamagedWindowsMetafileIsPlayedSafely) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/shapes.wmf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every record's function replaced in turn by a bitmap record too short for its fields.
  for (size_t at = 40; at + 6 <= bytes.size(); at += 2) {
    std::string damaged = bytes;
    damaged[at] = 0x43;
    damaged[at + 1] = 0x0F;
    TMetafile mf;
    mf.LoadFromBytes(damaged);
    auto b = WhiteBitmap(40, 20);
    b->Canvas()->StretchDraw(Rect(0, 0, 40, 20), &mf);
  }
  SUCCEED();
}

namespace {

// The metafile with a record put in right after its header (sizes and counts adjusted).
std::string WithRecordAfterHeader(const std::string& emf, const std::vector<uint32_t>& record) {
  std::string rec;
  for (uint32_t v : record) {
    for (int i = 0; i < 4; ++i) rec.push_back(static_cast<char>(v >> (8 * i)));
  }
  std::string out = emf.substr(0, 108) + rec + emf.substr(108);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  put(48, static_cast<uint32_t>(out.size()));
  put(52, static_cast<uint32_t>(static_cast<uint8_t>(emf[52]) + 1));
  return out;
}

uint32_t FloatBits(float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, 4);
  return v;
}

}  // namespace

TEST(Metafile, WorldTransformOfAnotherWriterMovesAndScales) {
  TMetafile mf;
  mf.SetWidth(100);
  mf.SetHeight(100);
  {
    TMetafileCanvas mc(&mf, nullptr);
    mc.Brush()->SetColor(clBlue);
    mc.Pen()->SetStyle(psClear);
    mc.Rectangle(10, 10, 21, 21);
  }
  // Scale by 2 and move 30 pixels right: the square covers 50..70 across, 20..40 down.
  TMetafile moved;
  moved.LoadFromBytes(WithRecordAfterHeader(mf.Data(), {35, 32, FloatBits(2), FloatBits(0), FloatBits(0),
                                                        FloatBits(2), FloatBits(30), FloatBits(0)}));
  auto b = WhiteBitmap(100, 100);
  b->Canvas()->StretchDraw(Rect(0, 0, 100, 100), &moved);
  EXPECT_EQ(b->Canvas()->Pixels(52, 22), clBlue);
  EXPECT_EQ(b->Canvas()->Pixels(67, 37), clBlue);
  EXPECT_EQ(b->Canvas()->Pixels(15, 15), clWhite);
  EXPECT_EQ(b->Canvas()->Pixels(45, 30), clWhite);
  // A quarter turn about the origin puts the square left of it, drawn as a polygon.
  TMetafile turned;
  turned.LoadFromBytes(WithRecordAfterHeader(mf.Data(), {35, 32, FloatBits(0), FloatBits(1), FloatBits(-1),
                                                         FloatBits(0), FloatBits(50), FloatBits(0)}));
  auto t = WhiteBitmap(100, 100);
  t->Canvas()->StretchDraw(Rect(0, 0, 100, 100), &turned);
  EXPECT_EQ(t->Canvas()->Pixels(35, 15), clBlue);  // (x, y) -> (50 - y, x)
  EXPECT_EQ(t->Canvas()->Pixels(15, 15), clWhite);
}

TEST(Metafile, PatternBrushesAndFocusFramesSurviveTheRecording) {
  TBitmap pattern;
  pattern.SetPixelFormat(pf32bit);
  pattern.SetSize(2, 2);
  pattern.Canvas()->SetPixels(0, 0, clRed);
  pattern.Canvas()->SetPixels(1, 1, clRed);
  pattern.Canvas()->SetPixels(1, 0, clBlue);
  pattern.Canvas()->SetPixels(0, 1, clBlue);
  TMetafile mf;
  mf.SetWidth(20);
  mf.SetHeight(20);
  {
    TMetafileCanvas mc(&mf, nullptr);
    mc.Brush()->SetBitmap(&pattern);
    mc.FillRect(Rect(0, 0, 10, 10));
    mc.Brush()->SetBitmap(nullptr);
    mc.DrawFocusRect(Rect(12, 12, 19, 19));
    mc.DrawFocusRect(Rect(12, 12, 19, 19));
  }
  auto b = WhiteBitmap(20, 20);
  b->Canvas()->StretchDraw(Rect(0, 0, 20, 20), &mf);
  EXPECT_EQ(b->Canvas()->Pixels(4, 4), clRed);
  EXPECT_EQ(b->Canvas()->Pixels(5, 4), clBlue);
  EXPECT_EQ(b->Canvas()->Pixels(5, 5), clRed);
  for (int i = 12; i < 19; ++i) EXPECT_EQ(b->Canvas()->Pixels(i, 12), clWhite) << i;
}

namespace {

// A metafile written record by record, for shapes the canvas does not record (paths).
class TEmfBuilder {
 public:
  void Record(uint32_t type, const std::vector<int32_t>& fields) {
    Put(type);
    Put(static_cast<uint32_t>(8 + 4 * fields.size()));
    for (int32_t f : fields) Put(static_cast<uint32_t>(f));
    ++Count;
  }
  // Header for a picture of w x h pixels on a 96 dpi reference device, then the records.
  std::string Bytes(int w, int h) {
    std::string body = Out;
    Out.clear();
    const int32_t frameW = static_cast<int32_t>(std::lround(w * 2540.0 / 96)),
                  frameH = static_cast<int32_t>(std::lround(h * 2540.0 / 96));
    Put(EMR_HEADER);
    Put(88);
    for (int32_t v : {0, 0, w - 1, h - 1, 0, 0, frameW, frameH}) Put(static_cast<uint32_t>(v));
    Put(kEmfSignature);
    Put(0x10000);
    Put(static_cast<uint32_t>(88 + body.size() + 20));
    Put(Count + 2);
    Put(1);  // handles, reserved
    Put(0);  // description
    Put(0);
    Put(0);  // palette
    for (int32_t v : {1024, 768, 271, 203}) Put(static_cast<uint32_t>(v));
    std::string all = Out + body;
    Out.clear();
    Put(EMR_EOF);
    Put(20);
    Put(0);
    Put(16);
    Put(20);
    return all + Out;
  }

 private:
  void Put(uint32_t v) {
    for (int i = 0; i < 4; ++i) Out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  std::string Out;
  uint32_t Count = 0;
};

}  // namespace

// A clip path whose corners lie a hundred million pixels away is played at once, and inside the
// picture it still cuts along its edge: the half below the diagonal is painted, the rest is not.
TEST(Metafile, ClipPathReachingFarBeyondThePictureKeepsItsShape) {
  constexpr int32_t far = 100'000'000;
  TEmfBuilder b;
  b.Record(EMR_BEGINPATH, {});
  b.Record(EMR_MOVETOEX, {-far, -far});
  b.Record(EMR_LINETO, {far, far});
  b.Record(EMR_LINETO, {-far, far});
  b.Record(EMR_LINETO, {-far, -far});
  b.Record(EMR_ENDPATH, {});
  b.Record(EMR_SELECTCLIPPATH, {RGN_COPY});
  b.Record(EMR_SELECTOBJECT, {static_cast<int32_t>(kStockObject | BLACK_BRUSH)});
  b.Record(EMR_RECTANGLE, {-10, -10, 110, 110});
  TMetafile mf;
  mf.LoadFromBytes(b.Bytes(100, 100));
  auto bmp = WhiteBitmap(100, 100);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(Rect(0, 0, 100, 100));
  bmp->Canvas()->StretchDraw(Rect(0, 0, 100, 100), &mf);
  const QImage image = bmp->Image();
  EXPECT_EQ(image.pixel(10, 80) & 0xFFFFFF, 0x000000u) << "below the diagonal";
  EXPECT_EQ(image.pixel(50, 95) & 0xFFFFFF, 0x000000u) << "below the diagonal";
  EXPECT_EQ(image.pixel(80, 10) & 0xFFFFFF, 0xFFFFFFu) << "above the diagonal";
  EXPECT_EQ(image.pixel(95, 50) & 0xFFFFFF, 0xFFFFFFu) << "above the diagonal";
}

// A polygon set whose record is shorter than its fixed part holds no polygons.
TEST(Metafile, ShortPolyPolygonRecordDrawsNothing) {
  TEmfBuilder b;
  b.Record(EMR_SELECTOBJECT, {static_cast<int32_t>(kStockObject | BLACK_BRUSH)});
  // Bounds, then a polygon count of a thousand million and no room for the point count.
  b.Record(EMR_POLYPOLYGON16, {0, 0, 100, 100, 1'000'000'000});
  TMetafile mf;
  mf.LoadFromBytes(b.Bytes(100, 100));
  auto bmp = WhiteBitmap(100, 100);
  bmp->Canvas()->Brush()->SetColor(clWhite);
  bmp->Canvas()->FillRect(Rect(0, 0, 100, 100));
  bmp->Canvas()->StretchDraw(Rect(0, 0, 100, 100), &mf);
  EXPECT_EQ(bmp->Image().pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);
}
