// Metafile records whose counts or sizes do not fit their own bytes: the player draws what comes
// before such a record and stops there, at once, however large the count the record claims.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/metafile.h"

namespace {

std::string RectangleRecord(int32_t l, int32_t t, int32_t r, int32_t b) {
  TLeWriter w;
  w.U32(EMR_RECTANGLE);
  w.U32(24);
  for (int32_t v : {l, t, r, b}) w.I32(v);
  return w.Data;
}

// A record of the given type: its size word counts the header and Body.
std::string RecordOf(uint32_t Type, const std::string& Body) {
  TLeWriter w;
  w.U32(Type);
  w.U32(static_cast<uint32_t>(8 + Body.size()));
  w.Data += Body;
  return w.Data;
}

struct TRecordCase {
  const char* Name;
  std::string Record;
  bool Damaged;
};

// A region record: the region's size in bytes, the clip mode, the region's header (its own size,
// its type, the rectangle count, the bytes of the rectangles, the bounds) and Rectangles rectangles.
std::string RegionRecord(uint32_t Size, uint32_t Count, uint32_t Rectangles) {
  TLeWriter w;
  w.U32(Size);
  w.U32(RGN_COPY);
  w.U32(32);
  w.U32(1);
  w.U32(Count);
  w.U32(16 * Count);
  for (int32_t v : {0, 0, 100, 100}) w.I32(v);
  for (uint32_t i = 0; i < Rectangles; ++i)
    for (int32_t v : {0, 0, 100, 100}) w.I32(v);
  return RecordOf(EMR_EXTSELECTCLIPRGN, w.Data);
}

// A polygon of 16-bit points: bounds, Count, then Points points.
std::string PolygonRecord(uint32_t Count, uint32_t Points) {
  TLeWriter w;
  for (int32_t v : {0, 0, 10, 10}) w.I32(v);
  w.U32(Count);
  for (uint32_t i = 0; i < Points; ++i) {
    w.U16(static_cast<uint16_t>(i));
    w.U16(5);
  }
  return RecordOf(EMR_POLYGON16, w.Data);
}

// Polygons of 16-bit points: bounds, Polys, Total, the point counts, then Points points.
std::string PolyPolygonRecord(uint32_t Polys, uint32_t Total, uint32_t FirstCount, uint32_t Points) {
  TLeWriter w;
  for (int32_t v : {0, 0, 10, 10}) w.I32(v);
  w.U32(Polys);
  w.U32(Total);
  w.U32(FirstCount);
  for (uint32_t i = 0; i < Points; ++i) {
    w.U16(static_cast<uint16_t>(i));
    w.U16(5);
  }
  return RecordOf(EMR_POLYPOLYGON16, w.Data);
}

// A wide text of Chars characters said to lie at offset 76, with Stored characters there.
std::string TextRecord(uint32_t Chars, uint32_t Stored) {
  TLeWriter w;
  for (int32_t v : {0, 0, 10, 10}) w.I32(v);
  w.U32(1);  // graphics mode
  w.F32(1);
  w.F32(1);
  w.I32(5);  // reference point
  w.I32(5);
  w.U32(Chars);
  w.U32(76);
  w.U32(0);  // options
  for (int32_t v : {0, 0, 0, 0}) w.I32(v);
  w.U32(0);  // no advances
  for (uint32_t i = 0; i < Stored; ++i) w.U16('A');
  return RecordOf(EMR_EXTTEXTOUTW, w.Data);
}

// A device-independent bitmap of 1 x 1 pixels whose bits are said to be BitsSize bytes long.
std::string BitmapRecord(uint32_t BitsSize) {
  TLeWriter w;
  for (int32_t v : {0, 0, 10, 10}) w.I32(v);
  for (int32_t v : {0, 0, 0, 0, 1, 1}) w.I32(v);  // destination and source corner, source size
  w.U32(80);                                     // bitmap information
  w.U32(40);
  w.U32(120);  // bits
  w.U32(BitsSize);
  w.U32(0);  // colours
  w.U32(0x00CC0020);
  for (int32_t v : {10, 10}) w.I32(v);  // destination size
  w.U32(40);
  for (int32_t v : {1, 1}) w.I32(v);
  w.U16(1);
  w.U16(32);
  for (int i = 0; i < 6; ++i) w.U32(0);
  w.U32(0);  // the one pixel
  return RecordOf(EMR_STRETCHDIBITS, w.Data);
}

class DamagedRecordTest : public ::testing::TestWithParam<TRecordCase> {};

// A left and a right black rectangle, with the case's record between them.
TEST_P(DamagedRecordTest, WhatPrecedesIsDrawnAndNothingAfter) {
  TMetafile mf;
  mf.SetWidth(100);
  mf.SetHeight(100);
  {
    TMetafileCanvas mc(&mf, nullptr);
    mc.Brush()->SetColor(clBlack);
    mc.Rectangle(0, 0, 50, 100);
  }
  std::string emf = mf.Data();
  ASSERT_GT(emf.size(), 20u);
  ASSERT_EQ(TLeReader(emf.data() + emf.size() - 20, 20).U32(0), uint32_t{EMR_EOF});
  const std::string eof = emf.substr(emf.size() - 20);
  emf.resize(emf.size() - 20);
  emf += GetParam().Record + RectangleRecord(50, 0, 100, 100) + eof;

  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(100, 100);
  PlayEnhMetaFile(b.Canvas()->Handle(), emf, Rect(0, 0, 100, 100));
  EXPECT_EQ(b.Canvas()->Pixels(25, 50), clBlack);
  EXPECT_EQ(b.Canvas()->Pixels(75, 50), GetParam().Damaged ? clWhite : clBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecordTest,
    ::testing::Values(
        // The reproducer: a region said to be 8 bytes long, smaller than its own header, claiming
        // 268 million rectangles.
        TRecordCase{"RegionSmallerThanItsHeader", RegionRecord(8, 0x0FFFFFFE, 0), true},
        TRecordCase{"RegionWithMoreRectanglesThanBytes", RegionRecord(48, 2, 1), true},
        TRecordCase{"RegionBeyondTheRecord", RegionRecord(4096, 1, 1), true},
        TRecordCase{"RegionThatFits", RegionRecord(48, 1, 1), false},
        TRecordCase{"NoRegionResetsTheClip", RecordOf(EMR_EXTSELECTCLIPRGN, std::string(8, '\0')), false},
        TRecordCase{"PolygonWithMorePointsThanBytes", PolygonRecord(1000, 2), true},
        TRecordCase{"PolygonThatFits", PolygonRecord(2, 2), false},
        TRecordCase{"PolygonsWithMorePointsThanBytes", PolyPolygonRecord(1, 1000, 3, 3), true},
        TRecordCase{"PolygonsWithAPolygonLongerThanAll", PolyPolygonRecord(1, 3, 1000, 3), true},
        TRecordCase{"PolygonsThatFit", PolyPolygonRecord(1, 3, 3, 3), false},
        TRecordCase{"TextWithMoreCharactersThanBytes", TextRecord(1000, 2), true},
        TRecordCase{"TextThatFits", TextRecord(2, 2), false},
        TRecordCase{"BitmapWithMoreBitsThanBytes", BitmapRecord(0x7FFFFFFF), true},
        TRecordCase{"BitmapThatFits", BitmapRecord(4), false}),
    [](const ::testing::TestParamInfo<TRecordCase>& p) { return std::string(p.param.Name); });

}  // namespace
