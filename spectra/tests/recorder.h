/*
 * Overrides the drawing calls of an info device to append what they receive to three public
 * vectors, which a test reads afterwards. The pen colour is taken from the inherited state S at
 * the time of the call, and LineTo also moves S.CurrentPos so that chained calls join up. Entries
 * keep call order and add up over several drawings.
 */
#pragma once
// A device that records what a spectrum draws: line segments with their pen colour, texts and
// ellipses, in logical units.

#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/painterdevice.h"

struct TRecordedSegment {
  TPoint A, B;
  COLORREF Color;
};
struct TRecordedText {
  TPoint At;
  std::string Text;
};

class TRecorderDevice : public TInfoDevice {
 public:
  TRecorderDevice() : TInfoDevice(ScreenDeviceCaps()) {}
  void LineTo(int32_t x, int32_t y) override {
    Segments.push_back({S.CurrentPos, {x, y}, S.Pen.lopnColor});
    S.CurrentPos = TPoint{x, y};
  }
  void Polyline(const std::vector<TPoint>& p) override {
    for (size_t i = 1; i < p.size(); i++) Segments.push_back({p[i - 1], p[i], S.Pen.lopnColor});
  }
  void Ellipse(const TRect& r) override { Ellipses.push_back(r); }
  void ExtTextOut(int32_t x, int32_t y, uint32_t, const TRect*, const std::u16string& text,
                  const std::vector<int32_t>&) override {
    // Narrows each UTF-16 unit to one char, so only ASCII text comes through unchanged.
    Texts.push_back({{x, y}, std::string(text.begin(), text.end())});
  }
  std::vector<TRecordedSegment> OfColor(COLORREF color) const {
    std::vector<TRecordedSegment> result;
    for (const auto& s : Segments)
      if (s.Color == color) result.push_back(s);
    return result;
  }
  std::vector<TRecordedSegment> Segments;
  std::vector<TRect> Ellipses;
  std::vector<TRecordedText> Texts;
};

// A canvas on a recorder device.
struct TRecorder {
  TRecorderDevice Device;
  TCanvas Canvas;
  TRecorder() { Canvas.SetHandle(&Device); }
  // Detaches the device while both members still exist.
  ~TRecorder() { Canvas.SetHandle(nullptr); }
};
