/*
 * Walks the bytes of an Enhanced Metafile once, in the constructor, and sorts what it finds into
 * plain lists that tests can compare. Records follow one another, each starting with its type and
 * its size, and the size leads to the next. Selected font, brush and current position are tracked
 * on the way, because text, fill and line records do not carry them.
 */
#pragma once
// The records of an Enhanced Metafile that page tests look at: texts with their font, polylines,
// single lines, pictures and the header's frame.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/emfformat.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/geometry.h"

struct TEmfText {
  std::string Text;
  int32_t X = 0, Y = 0;
  int32_t FontHeight = 0;
  bool Italic = false;
  int32_t Weight = 0;
};

struct TEmfLine {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TEmfRecords {
  std::vector<TEmfText> Texts;
  std::vector<std::vector<TPoint>> Polylines;
  std::vector<TEmfLine> Lines;
  std::vector<TRect> Pictures;                    // destinations of stretched bitmaps
  std::vector<TRect> Rectangles;                  // EMR_RECTANGLE
  std::vector<std::pair<TRect, uint32_t>> Fills;  // pattern fills with the brush's colour
  std::map<uint32_t, int> Types;                  // record count by type
  TEmfHeader Header;

  explicit TEmfRecords(const std::string& emf) {
    ReadEmfHeader(emf, Header);
    // Objects are created under a handle number and take effect later, when a select record names
    // that number; these maps bridge the two. The font's height and italic flag are kept together,
    // its weight apart.
    std::map<uint32_t, std::pair<int32_t, bool>> fonts;
    std::pair<int32_t, bool> font{0, false};
    std::map<uint32_t, int32_t> weights;
    int32_t weight = 0;
    std::map<uint32_t, uint32_t> brushes;
    uint32_t brush = 0xFFFFFF;
    TPoint at{0, 0};
    for (size_t i = 0; i + 8 <= emf.size();) {
      const uint32_t type = U32(emf, i), size = U32(emf, i + 4);
      // A size below 8 could not even cover type and size, and 0 would keep the loop in place for
      // ever; a record reaching past the end stops the walk too.
      if (size < 8 || i + size > emf.size()) break;
      ++Types[type];
      switch (type) {
        case EMR_EXTCREATEFONTINDIRECTW:
          fonts[U32(emf, i + 8)] = {I32(emf, i + 12), emf[i + 32] != 0};
          weights[U32(emf, i + 8)] = I32(emf, i + 28);
          break;
        case EMR_CREATEBRUSHINDIRECT:
          brushes[U32(emf, i + 8)] = U32(emf, i + 16);
          break;
        case EMR_SELECTOBJECT:
          // A handle missing from a map, such as a stock object, leaves that map's current value
          // as it was.
          if (fonts.count(U32(emf, i + 8))) font = fonts[U32(emf, i + 8)];
          if (weights.count(U32(emf, i + 8))) weight = weights[U32(emf, i + 8)];
          if (brushes.count(U32(emf, i + 8))) brush = brushes[U32(emf, i + 8)];
          break;
        case EMR_BITBLT: {
          const int32_t x = I32(emf, i + 24), y = I32(emf, i + 28);
          Fills.push_back({{x, y, x + I32(emf, i + 32), y + I32(emf, i + 36)}, brush});
          break;
        }
        case EMR_EXTTEXTOUTW: {
          TEmfText t;
          t.X = I32(emf, i + 36);
          t.Y = I32(emf, i + 40);
          const uint32_t count = U32(emf, i + 44), offset = U32(emf, i + 48);
          // The offset counts from the start of the record. Characters are two bytes wide and just
          // the low byte is taken, which suits plain Latin text: with offset 76, "C6" is read from
          // bytes 76 and 78.
          for (uint32_t k = 0; k < count; ++k) t.Text += emf[i + offset + 2 * k];
          t.FontHeight = font.first;
          t.Italic = font.second;
          t.Weight = weight;
          Texts.push_back(t);
          break;
        }
        case EMR_POLYLINE: {
          std::vector<TPoint> points;
          for (uint32_t k = 0; k < U32(emf, i + 24); ++k)
            points.push_back({I32(emf, i + 28 + 8 * k), I32(emf, i + 32 + 8 * k)});
          Polylines.push_back(points);
          break;
        }
        case EMR_MOVETOEX:
          at = {I32(emf, i + 8), I32(emf, i + 12)};
          break;
        case EMR_LINETO:
          Lines.push_back({at.X, at.Y, I32(emf, i + 8), I32(emf, i + 12)});
          // The end becomes the next start: a move to (0,0) and lines to (5,0) and (5,5) give the
          // lines (0,0)-(5,0) and (5,0)-(5,5).
          at = {I32(emf, i + 8), I32(emf, i + 12)};
          break;
        case EMR_RECTANGLE:
          Rectangles.push_back({I32(emf, i + 8), I32(emf, i + 12), I32(emf, i + 16), I32(emf, i + 20)});
          break;
        case EMR_STRETCHDIBITS: {
          const int32_t x = I32(emf, i + 24), y = I32(emf, i + 28);
          // The record holds width and height, so they are added to the corner; a rectangle record
          // already holds right and bottom.
          Pictures.push_back({x, y, x + I32(emf, i + 72), y + I32(emf, i + 76)});
          break;
        }
        default:
          break;
      }
      i += size;
    }
  }

  // The first match in drawing order, or null. The pointer goes into Texts, so it must not outlive
  // this object.
  const TEmfText* Find(const std::string& Text) const {
    for (const auto& t : Texts)
      if (t.Text == Text) return &t;
    return nullptr;
  }
  int Count(const std::string& Text) const {
    int n = 0;
    for (const auto& t : Texts) n += t.Text == Text ? 1 : 0;
    return n;
  }
  // Whether some text contains Part.
  bool Holds(const std::string& Part) const {
    for (const auto& t : Texts)
      if (t.Text.find(Part) != std::string::npos) return true;
    return false;
  }

 private:
  // Copies the bytes, since a position in the string need not be aligned for a 32-bit read.
  static uint32_t U32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  static int32_t I32(const std::string& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
};
