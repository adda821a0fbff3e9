// Graphic print objects: their stream form byte for byte, damaged streams, the edges'
// alignment, identifiers, and what each kind draws on a bitmap and into an enhanced metafile.
#include "printing/graphicobject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/streams.h"
#include "printing/outlineobject.h"
#include "printing/pictureobject.h"
#include "printing/shapeobject.h"
#include "printing/spectrumobject.h"
#include "printing/structureobject.h"
#include "printing/textlabelobject.h"

namespace {

// The lowest byte comes first: 0x01020304 gives 04 03 02 01. The shift works on the unsigned
// value, so a negative number such as -1 gives four FF bytes.
std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
// Copies the float's bit pattern, so comparing it with stream bytes is exact to the last bit.
std::string F32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return I32(static_cast<int32_t>(u));
}
std::string B(uint8_t v) {
  return std::string(1, static_cast<char>(v));
}
// The length counts bytes and no terminator follows, so an empty string is four zero bytes.
std::string S32(const std::string& s) {
  return I32(static_cast<int32_t>(s.size())) + s;
}

// Non-default base values: identifier 0x01020304, edges 2, 3, 10, 15 cm, relative off, opaque,
// framed, yellow background, red frame 0.05 cm wide.
void SetBaseValues(TGraphicObject& o) {
  // None of these calls needs SetData with particular arguments, so the spectrum test can pass its
  // own data there and still share these values.
  o.SetComponentID(0x01020304);
  o.SetIsTransparent(false);
  o.SetHasBorder(true);
  o.SetBackgroundBrushColor(clYellow);
  o.SetBorderPenColor(clRed);
  o.SetBorderPenWidth(0.05f);
}
// The layout is 20 x 30 with 10 pixels per centimetre. The 12 is the version, which decides how
// much of a stream the structure and spectrum objects read.
void SetBase(TGraphicObject& o) {
  o.SetData(20, 30, 2, 3, 10, 15, 10, 12, nullptr);
  SetBaseValues(o);
}
// 35 bytes: identifier 4, edges 16, three flags, two colours 8, pen width 4. The flags are
// alignment, transparent and framed, here 0, 0 and 1. A changed value in SetBase or SetBaseValues
// has to be changed here too.
std::string BaseBytes() {
  return I32(0x01020304) + F32(2) + F32(3) + F32(10) + F32(15) + B(0) + B(0) + B(1) + I32(clYellow) +
         I32(clRed) + F32(0.05f);
}

// Times New Roman, height -16 (12 points at 96 per inch), blue, character set 0, bold italic.
void SetFont(TFont& f) {
  f.SetName("Times New Roman");
  f.SetHeight(-16);
  f.SetColor(clBlue);
  f.SetCharset(0);
  f.SetStyle(TFontStyles{fsBold, fsItalic});
}
// 40 bytes. Next to the height, the stream carries the size in points and the resolution: 16 * 72
// / 96 = 12. The last byte holds the style set, 3 for bold and italic together.
std::string FontBytes() {
  return S32("Times New Roman") + I32(-16) + I32(clBlue) + I32(0) + I32(12) + I32(96) + B(3);
}

// The count is what SaveToStream returned, the number of bytes written or -1 on failure. Tests
// compare it with the text returned here, which is empty after a failed save.
std::string Save(TGraphicObject& o, int32_t* count = nullptr) {
  TStringStream s;
  int32_t n = o.SaveToStream(s);
  if (count) *count = n;
  return s.DataString();
}

// Gives the number of bytes read, or -1 on failure. That number can be less than the size of the
// bytes, as an older version leaves the newer fields unread.
int32_t Load(TGraphicObject& o, const std::string& bytes) {
  TStringStream s(bytes);
  return o.LoadFromStream(s);
}

// Edges and pen width are compared without a tolerance, because a float that went through the
// stream must come back unchanged.
void ExpectBaseEqual(const TGraphicObject& a, const TGraphicObject& b) {
  EXPECT_EQ(a.ComponentID(), b.ComponentID());
  EXPECT_EQ(a.Left(), b.Left());
  EXPECT_EQ(a.Top(), b.Top());
  EXPECT_EQ(a.Right(), b.Right());
  EXPECT_EQ(a.Bottom(), b.Bottom());
  EXPECT_EQ(a.GraphAlign(), b.GraphAlign());
  EXPECT_EQ(a.IsTransparent(), b.IsTransparent());
  EXPECT_EQ(a.HasBorder(), b.HasBorder());
  EXPECT_EQ(a.BackgroundBrushColor(), b.BackgroundBrushColor());
  EXPECT_EQ(a.BorderPenColor(), b.BorderPenColor());
  EXPECT_EQ(a.BorderPenWidth(), b.BorderPenWidth());
}

void ExpectFontEqual(const TFont& a, const TFont& b) {
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Height(), b.Height());
  EXPECT_EQ(a.Color(), b.Color());
  EXPECT_EQ(a.Charset(), b.Charset());
  EXPECT_EQ(a.Style(), b.Style());
}

// Every shorter prefix of a good stream fails without a crash.
void ExpectTruncationsFail(TGraphicObject& reader, const std::string& bytes) {
  // Starts with the empty stream and stops one byte short of the whole. The same reader is loaded
  // over and over, so tests compare its fields before they call this.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_EQ(Load(reader, bytes.substr(0, n)), -1) << "prefix of " << n << " bytes";
}

// The four sides follow the base part in the order left, right, top, bottom, one byte each: 35 + 4
// = 39. Left and top are not set here, so their 1 also fixes the default of a new outline.
TEST(GraphicObjectStream, OutlineIsTheBasePartAndFourSides) {
  TOutlineGraphicObject o;
  SetBase(o);
  o.SetShowRight(false);
  o.SetShowBottom(false);
  int32_t n = 0;
  const std::string bytes = Save(o, &n);
  EXPECT_EQ(BaseBytes().size(), 35u);
  EXPECT_EQ(bytes, BaseBytes() + B(1) + B(0) + B(1) + B(0));
  EXPECT_EQ(n, 39);

  // An outline loads without a call of SetData before it, unlike a shape or a structure.
  TOutlineGraphicObject back;
  EXPECT_EQ(Load(back, bytes), 39);
  ExpectBaseEqual(o, back);
  EXPECT_EQ(back.ShowLeft(), true);
  EXPECT_EQ(back.ShowRight(), false);
  EXPECT_EQ(back.ShowTop(), true);
  EXPECT_EQ(back.ShowBottom(), false);
  ExpectTruncationsFail(back, bytes);
}

TEST(GraphicObjectStream, TextLabelWritesItsFontAndLines) {
  TTextLabelGraphicObject o;
  SetBase(o);
  SetFont(*o.Font());
  o.Text()->Add("First");
  o.Text()->Add("");
  // The accented letter is one byte, so this line is stored with length 7. It must come back as
  // that byte, with no conversion on the way.
  o.Text()->Add("Third \xE9");
  int32_t n = 0;
  const std::string bytes = Save(o, &n);
  const std::string expected =
      BaseBytes() + FontBytes() + I32(3) + S32("First") + S32("") + S32("Third \xE9");
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(n, static_cast<int32_t>(expected.size()));

  TTextLabelGraphicObject back;
  // Loading has to replace the lines already there. If it appended, the count below would be 4 and
  // not 3.
  back.Text()->Add("left over");
  EXPECT_EQ(Load(back, bytes), n);
  ExpectBaseEqual(o, back);
  ExpectFontEqual(*o.Font(), *back.Font());
  ASSERT_EQ(back.Text()->Count(), 3);
  EXPECT_EQ(back.Text()->Strings(2), "Third \xE9");
  ExpectTruncationsFail(back, bytes);
}

// After the base part come pen colour 4, pen width 4, pen style 1, brush colour 4, brush style 1
// and shape kind 1, which makes the 15 bytes added to 35.
TEST(GraphicObjectStream, ShapeWritesPenBrushAndKind) {
  TPrimitiveGraphicObject o;
  SetBase(o);
  o.ShapePen()->SetColor(clGreen);
  o.ShapePen()->SetWidth(3);
  o.ShapePen()->SetStyle(psDash);
  o.ShapeBrush()->SetColor(clNavy);
  o.ShapeBrush()->SetStyle(bsCross);
  o.SetShape(stRoundSquare);
  int32_t n = 0;
  const std::string bytes = Save(o, &n);
  EXPECT_EQ(bytes,
            BaseBytes() + I32(clGreen) + I32(3) + B(psDash) + I32(clNavy) + B(bsCross) + B(stRoundSquare));
  EXPECT_EQ(n, 35 + 15);

  TPrimitiveGraphicObject back;
  // Needed before Load, since a shape has no pen or brush to read into until SetData has run. The
  // edges differ from those saved, so equal edges afterwards can only come from the stream.
  back.SetData(20, 30, 0, 0, 1, 1, 10, 12, nullptr);
  EXPECT_EQ(Load(back, bytes), n);
  ExpectBaseEqual(o, back);
  EXPECT_EQ(back.ShapePen()->Color(), clGreen);
  EXPECT_EQ(back.ShapePen()->Width(), 3);
  EXPECT_EQ(back.ShapePen()->Style(), psDash);
  EXPECT_EQ(back.ShapeBrush()->Color(), clNavy);
  EXPECT_EQ(back.ShapeBrush()->Style(), bsCross);
  EXPECT_EQ(back.Shape(), stRoundSquare);
  ExpectTruncationsFail(back, bytes);
}

// Saving writes nothing at all, not even the base part. For loading, the bytes come from a
// complete object, so the -1 is due to the reader and not to the stream.
TEST(GraphicObjectStream, ShapeWithoutSetDataHasNoPenAndFails) {
  TPrimitiveGraphicObject o;
  EXPECT_EQ(Save(o), "");
  TPrimitiveGraphicObject full;
  SetBase(full);
  TStringStream s;
  ASSERT_GT(full.SaveToStream(s), 0);
  EXPECT_EQ(Load(o, s.DataString()), -1);
}

TEST(GraphicObjectStream, PictureStoresABitmapAndSkipsOtherGraphics) {
  TPictureGraphicObject o;
  SetBase(o);
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  bitmap.Canvas()->SetPixels(1, 1, clRed);
  o.Picture()->SetGraphic(&bitmap);
  // The expected bytes are taken from the graphic the object holds, the one that gets written.
  const std::string bmp = o.Picture()->Graphic()->SaveToBytes();
  int32_t n = 0;
  const std::string bytes = Save(o, &n);
  // A picture is its size in bytes, then a kind, 1 for a bitmap and 2 for a metafile, then the
  // bytes themselves.
  EXPECT_EQ(bytes, BaseBytes() + I32(static_cast<int32_t>(bmp.size())) + I32(1) + bmp);
  EXPECT_EQ(n, static_cast<int32_t>(bytes.size()));

  TPictureGraphicObject back;
  EXPECT_EQ(Load(back, bytes), n);
  ExpectBaseEqual(o, back);
  auto* read = dynamic_cast<TBitmap*>(back.Picture()->Graphic());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Width(), 3);
  EXPECT_EQ(read->Canvas()->Pixels(1, 1), clRed);
  ExpectTruncationsFail(back, bytes);

  // A graphic that is neither bitmap nor metafile is stored as size 0 with no kind after it, so
  // the stream ends at 35 + 4 = 39 bytes. Reading that leaves the picture without a graphic.
  TIcon icon;
  o.Picture()->SetGraphic(&icon);
  EXPECT_EQ(Save(o), BaseBytes() + I32(0));
  EXPECT_EQ(Load(back, BaseBytes() + I32(0)), 39);
  EXPECT_EQ(back.Picture()->Graphic(), nullptr);
}

TEST(GraphicObjectStream, PictureStoresAMetafile) {
  TPictureGraphicObject o;
  SetBase(o);
  TMetafile mf;
  {
    // The inner block matters: the recording is complete in the metafile only once the canvas is
    // destroyed.
    TMetafileCanvas c(&mf, nullptr);
    c.Rectangle(0, 0, 50, 40);
  }
  o.Picture()->SetGraphic(&mf);
  const std::string bytes = Save(o);
  EXPECT_EQ(bytes, BaseBytes() + I32(static_cast<int32_t>(mf.Data().size())) + I32(2) + mf.Data());
  TPictureGraphicObject back;
  EXPECT_EQ(Load(back, bytes), static_cast<int32_t>(bytes.size()));
  auto* read = dynamic_cast<TMetafile*>(back.Picture()->Graphic());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Data(), mf.Data());
}

// Counts and lengths read from the stream are checked against what remains.
struct TDamage {
  const char* Name;
  // Makes a new reader for each case, so nothing read by an earlier case can influence the next.
  std::function<std::unique_ptr<TGraphicObject>()> Make;
  std::string Bytes;
};

TEST(GraphicObjectStream, CorruptedCountsAndLengthsFail) {
  auto label = [] { return std::unique_ptr<TGraphicObject>(std::make_unique<TTextLabelGraphicObject>()); };
  auto picture = [] { return std::unique_ptr<TGraphicObject>(std::make_unique<TPictureGraphicObject>()); };
  // Each case opens with a good base part, so loading gets as far as the damaged field. The two
  // "junk" cases give the correct length 4, so there it is the content that must be refused. In
  // the character set case the remaining font values are valid and 256 alone is out of range.
  const std::vector<TDamage> cases{
      {"font name longer than the stream", label, BaseBytes() + I32(0x7FFFFFFF) + "Arial"},
      {"negative font name length", label, BaseBytes() + I32(-5) + "Arial"},
      {"huge line count", label, BaseBytes() + FontBytes() + I32(0x7FFFFFFF)},
      {"negative line count", label, BaseBytes() + FontBytes() + I32(-1)},
      {"line longer than the stream", label, BaseBytes() + FontBytes() + I32(1) + I32(1000) + "abc"},
      {"character set beyond a byte", label,
       BaseBytes() + S32("Arial") + I32(-12) + I32(0) + I32(256) + I32(9) + I32(96) + B(0)},
      {"picture larger than the stream", picture, BaseBytes() + I32(0x7FFFFFF0) + I32(1) + "BM"},
      {"negative picture size", picture, BaseBytes() + I32(-4)},
      {"bitmap bytes that are no bitmap", picture, BaseBytes() + I32(4) + I32(1) + "junk"},
      {"metafile bytes that are no metafile", picture, BaseBytes() + I32(4) + I32(2) + "junk"},
  };
  for (const auto& c : cases) {
    auto o = c.Make();
    EXPECT_EQ(Load(*o, c.Bytes), -1) << c.Name;
  }
}

TEST(GraphicObject, RelativeAlignmentTurnsEdgesIntoFractions) {
  TOutlineGraphicObject o;
  // On a layout of 20 x 30 the edges 2, 3, 10, 15 are the fractions 0.1, 0.1, 0.5, 0.5.
  o.SetData(20, 30, 2, 3, 10, 15, 10, 0, nullptr);
  o.SetGraphAlign(naRelative);
  EXPECT_FLOAT_EQ(o.LeftAbsolute() / 20, 0.1f);
  // With relative alignment the plain getters give ten times the fraction, here 1 and 5, while the
  // Absolute getters still give centimetres.
  EXPECT_FLOAT_EQ(o.Left(), 1.0f);
  EXPECT_FLOAT_EQ(o.Top(), 1.0f);
  EXPECT_FLOAT_EQ(o.Right(), 5.0f);
  EXPECT_FLOAT_EQ(o.Bottom(), 5.0f);
  EXPECT_FLOAT_EQ(o.RightAbsolute(), 10.0f);
  EXPECT_FLOAT_EQ(o.BottomAbsolute(), 15.0f);
  // Stored as fractions: the stream holds 0.1, 0.1, 0.5, 0.5.
  const std::string bytes = Save(o);
  // Skips the 4 bytes of the identifier and takes four floats and the alignment byte, 16 + 1 = 17.
  EXPECT_EQ(bytes.substr(4, 17), F32(0.1f) + F32(0.1f) + F32(0.5f) + F32(0.5f) + B(naRelative));
  // The layout grows: relative edges follow it.
  o.WidthHeightChanged(40, 60);
  EXPECT_FLOAT_EQ(o.RightAbsolute(), 20.0f);
  // Going back to absolute uses the grown layout of 40 x 60, not the original edges: left is 0.1 *
  // 40 = 4 and bottom 0.5 * 60 = 30.
  o.SetGraphAlign(naAbsolute);
  EXPECT_FLOAT_EQ(o.Left(), 4.0f);
  EXPECT_FLOAT_EQ(o.Bottom(), 30.0f);
}

TEST(GraphicObject, ObjectsMadeInATightLoopGetDifferentIdentifiers) {
  // The set drops duplicates, so a size of 1000 at the end means that no identifier came twice.
  std::set<int32_t> ids;
  for (int i = 0; i < 1000; ++i) {
    TOutlineGraphicObject o;
    EXPECT_GE(o.ComponentID(), 0);
    EXPECT_LE(o.ComponentID(), 1999999999);
    ids.insert(o.ComponentID());
  }
  EXPECT_EQ(ids.size(), 1000u);
}

TEST(GraphicObject, ClassListHoldsTheKindsInOrder) {
  const std::vector<std::pair<AnsiString, int32_t>> expected{
      {"Structure", -1},     {"Spectrum", -2}, {"Text label", 0}, {"Primitive", 0},
      {"Database field", 0}, {"Picture", 0},   {"Outline", 0}};
  // Has to stop the test on a mismatch, since the loop indexes the class list by the expected
  // size.
  ASSERT_EQ(GraphicObjectClasses().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    auto o = GraphicObjectClasses()[i].Create();
    EXPECT_EQ(o->ObjectName(), expected[i].first) << GraphicObjectClasses()[i].ClassName;
    EXPECT_EQ(o->ObjectType(), expected[i].second) << GraphicObjectClasses()[i].ClassName;
  }
}

TEST(GraphicObjectStream, StructureWritesFontDistancesAndOptions) {
  TCSGraphicObject o;
  SetBase(o);
  SetFont(*o.Font());
  o.SetBondLineWidth(0.01f);
  // The two double bond distances differ by one, so a swap of these neighbouring fields in the
  // stream would show.
  o.SetCycleDoubleBondLineDistance(21);
  o.SetDoubleBondLineDistance(22);
  o.SetTripleBondLineDistance(33);
  o.SetEitherBondAmplitude(0.07f);
  o.SetUpDownBondAngle(12);
  o.SetAutoFontScale(true);
  o.SetCommentField("NOTE");
  o.SetHydrogenShow(hs_Off);
  o.SetMinFontSize(5);
  o.SetMaxFontSize(14);
  o.SetMinDoubleBondLineDistanceInch(0.02f);
  o.SetMaxDoubleBondLineDistanceInch(0.07f);
  o.SetMaxAverageBondlengthInch(0.6f);
  int32_t n = 0;
  const std::string bytes = Save(o, &n);
  // Six floats, 24 bytes, also for the values that are set as whole numbers. They are kept apart
  // from the rest because a version 8 reader stops after them.
  const std::string distances = F32(0.01f) + F32(21) + F32(22) + F32(33) + F32(0.07f) + F32(12);
  const std::string expected = BaseBytes() + FontBytes() + distances + B(1) + S32("NOTE") + B(hs_Off) +
                               I32(5) + I32(14) + F32(0.02f) + F32(0.07f) + F32(0.6f);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(n, static_cast<int32_t>(expected.size()));

  TCSGraphicObject back;
  // SetData has to come first here: without it the object has no drawing molecule and Load fails.
  back.SetData(20, 30, 0, 0, 1, 1, 10, 12, nullptr);
  EXPECT_EQ(Load(back, bytes), n);
  ExpectBaseEqual(o, back);
  ExpectFontEqual(*o.Font(), *back.Font());
  EXPECT_EQ(back.DoubleBondLineDistance(), 22);
  EXPECT_EQ(back.CycleDoubleBondLineDistance(), 21);
  EXPECT_EQ(back.UpDownBondAngle(), 12);
  EXPECT_TRUE(back.AutoFontScale());
  EXPECT_EQ(back.CommentField(), "NOTE");
  EXPECT_EQ(back.HydrogenShow(), hs_Off);
  EXPECT_EQ(back.MaxFontSize(), 14);
  EXPECT_EQ(back.MaxAverageBondlengthInch(), 0.6f);
  // The drawing molecule receives the font read.
  EXPECT_EQ(back.DrawMolecule()->StructureLogFont().lfHeight, -16);
  ExpectTruncationsFail(back, bytes);

  // Read at version 8: only the font and the six distances.
  TCSGraphicObject old;
  old.SetData(20, 30, 0, 0, 1, 1, 10, 8, nullptr);
  // Reads 35 + 40 + 24 = 99 bytes of the 129 and leaves the rest. The fields that were not read
  // keep their defaults, as the next two checks show.
  EXPECT_EQ(Load(old, bytes), static_cast<int32_t>((BaseBytes() + FontBytes() + distances).size()));
  EXPECT_EQ(old.CommentField(), "");
  EXPECT_EQ(old.HydrogenShow(), hs_Hetero);
}

TEST(GraphicObjectStream, StructureWithoutDrawingMoleculeFails) {
  TCSGraphicObject o;
  EXPECT_EQ(Save(o), "");
  int32_t n = 0;
  Save(o, &n);
  EXPECT_EQ(n, -1);
  // The 24 zero bytes are six distances of 0, so base part, font and distances are all present and
  // the load still fails.
  EXPECT_EQ(Load(o, BaseBytes() + FontBytes() + std::string(24, '\0')), -1);
}

// Five points whose Y has its high values 10 at X 2 and 8 at X 4. The lists count from 1 and the
// arrays from 0, hence the i - 1.
std::unique_ptr<TSplineSpectrum> ThreePeaks() {
  auto s = std::make_unique<TSplineSpectrum>(UndefReal);
  TFloatListar x(5), y(5);
  const float xs[] = {1, 2, 3, 4, 5}, ys[] = {0, 10, 2, 8, 1};
  for (uint32_t i = 1; i <= 5; ++i) {
    x.PutData(i, xs[i - 1]);
    y.PutData(i, ys[i - 1]);
  }
  s->ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, 0);
  return s;
}

TEST(GraphicObjectStream, SpectrumWritesBoundariesScalesAndRange) {
  // Declared before the objects that get its pointer, so it is destroyed after them.
  auto data = ThreePeaks();
  TSPGraphicObject o;
  o.SetData(20, 30, 2, 3, 10, 15, 10, 12, data.get());
  EXPECT_EQ(o.ScaleXName(), "ppm");
  EXPECT_TRUE(o.ShowScaleX());
  EXPECT_TRUE(o.CanSelectRect());
  // Undefined boundaries read as the spectrum's last and first X.
  EXPECT_EQ(o.LeftPPM(), 5);
  EXPECT_EQ(o.RightPPM(), 1);
  SetBaseValues(o);
  o.SetShowScaleY(true);
  o.SetRightPPM(1.5f);
  o.SetMinIntensityPerCent(10);
  o.SetMaxIntensityPerCent(90);
  int32_t n = 0;
  const std::string bytes = Save(o, &n);
  // The left boundary was never set and is written as UndefReal, not as the 5 its getter gives.
  // The part after the base has 4 + 4 + 1 + 1 + 4 + 4 = 18 bytes.
  const std::string expected = BaseBytes() + F32(UndefReal) + F32(1.5f) + B(1) + B(1) + F32(10) + F32(90);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(n, 35 + 18);

  TSPGraphicObject back;
  back.SetData(20, 30, 0, 0, 1, 1, 10, 12, data.get());
  // Moved away from its default of true, so the true found after loading must come from the
  // stream.
  back.SetShowScaleX(false);
  EXPECT_EQ(Load(back, bytes), n);
  ExpectBaseEqual(o, back);
  // The undefined boundary survives the stream and is resolved again from the reader's own
  // spectrum.
  EXPECT_EQ(back.LeftPPM(), 5);
  EXPECT_EQ(back.RightPPM(), 1.5f);
  EXPECT_TRUE(back.ShowScaleX());
  EXPECT_EQ(back.MaxIntensityPerCent(), 90);
  ExpectTruncationsFail(back, bytes);

  // Version 3 has no intensity range.
  TSPGraphicObject old;
  old.SetData(20, 30, 0, 0, 1, 1, 10, 3, data.get());
  // Boundaries and scale flags make 10 bytes; the 8 bytes of the range stay unread and the maximum
  // remains 0.
  EXPECT_EQ(Load(old, bytes), 35 + 10);
  EXPECT_EQ(old.MaxIntensityPerCent(), 0);
}

TEST(GraphicObject, SpectrumTakesOnlySplineSpectra) {
  TSPGraphicObject o;
  TOutlineGraphicObject other;
  // An outline is accepted by the compiler as data, so the wrong class is found only when SetData
  // runs.
  EXPECT_THROW(o.SetData(20, 30, 0, 0, 1, 1, 10, 12, &other), EInvalidCast);
}

}  // namespace
