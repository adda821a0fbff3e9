/*
 * Names the record types and stock objects of the format and moves numbers between memory and its
 * byte layout. The writer appends to a growing string and can later overwrite a value in place.
 * The reader looks at bytes it does not own and answers a read that does not fit with zero. It
 * also notes the failure in Bad, so a caller may make a run of reads and test once afterwards.
 * Both work byte by byte with shifts, so the byte order of the host does not matter.
 */
#pragma once
// Record types and little-endian helpers of the Enhanced Metafile format.

#include <cstdint>
#include <cstring>
#include <string>

enum : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_FLATTENPATH = 65,
  EMR_WIDENPATH = 66,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_EXTFLOODFILL = 53,
  EMR_LINETO = 54,
  EMR_GDICOMMENT = 70,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95,
  EMR_ALPHABLEND = 114,
  EMR_TRANSPARENTBLT = 116,
};

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// The top bit of a handle marks a stock object and the other bits are its number: 0x80000005
// selects NULL_BRUSH.
constexpr uint32_t kStockObject = 0x80000000;
enum : uint32_t {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11,
  ANSI_VAR_FONT = 12,
  SYSTEM_FONT = 13,
  DEVICE_DEFAULT_FONT = 14,
  SYSTEM_FIXED_FONT = 16,
  DEFAULT_GUI_FONT = 17,
};

// Appends little-endian values to a byte string.
class TLeWriter {
 public:
  std::string Data;
  void U8(uint8_t v) { Data.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) {
    uint32_t bits = 0;
    // Copying the bytes keeps the exact bit pattern; a cast would convert the value to an integer.
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  // Counts from the start of Data, not from the start of a record: 10 bytes become 12, and 12 stay
  // 12.
  void Pad4() {
    while (Data.size() % 4 != 0) U8(0);
  }
  // Overwrites four bytes that must already be in Data; the string does not grow. This suits a
  // size that is known once what follows it has been written.
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) Data[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  }
};

// Reads little-endian values from a byte range; reads past the end give zero and set Bad.
class TLeReader {
 public:
  // Keeps the pointer without copying, so the bytes have to outlive the reader.
  TLeReader(const char* data, size_t size) : FData(data), FSize(size) {}
  size_t Size() const { return FSize; }
  // Compares with the bytes left instead of adding at and count, because that sum could wrap
  // around. With 100 bytes, 4 at offset 96 fit and 5 do not.
  bool Has(size_t at, size_t count) const { return at <= FSize && count <= FSize - at; }
  // The bytes from at to the end; none when at lies beyond the end.
  size_t Room(size_t at) const { return at <= FSize ? FSize - at : 0; }
  uint8_t U8(size_t at) const { return Has(at, 1) ? static_cast<uint8_t>(FData[at]) : Fail(); }
  uint16_t U16(size_t at) const {
    return Has(at, 2) ? static_cast<uint16_t>(U8(at) | (U8(at + 1) << 8)) : static_cast<uint16_t>(Fail());
  }
  int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const {
    // Tested for the whole value first, so one that is cut off reads as zero and not as a mix of
    // its first bytes.
    if (!Has(at, 4)) return Fail();
    return static_cast<uint32_t>(U8(at)) | (static_cast<uint32_t>(U8(at + 1)) << 8) |
           (static_cast<uint32_t>(U8(at + 2)) << 16) | (static_cast<uint32_t>(U8(at + 3)) << 24);
  }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  float F32(size_t at) const {
    const uint32_t bits = U32(at);
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // Not checked against the size: call Has for the range first.
  const char* Ptr(size_t at) const { return FData + at; }
  // Mutable because the reads are const. The reader itself does not clear it, so one failure stays
  // visible after later good reads.
  mutable bool Bad = false;

 private:
  uint8_t Fail() const {
    Bad = true;
    return 0;
  }
  const char* FData;
  size_t FSize;
};
