/*
 * Drawing code paints through a TCanvas whose handle is the recorder. The overridden output calls
 * append to public vectors in place of painting, and lines and texts also take the pen, raster
 * mode, font or colour that the device state S holds at that moment. Tests then read the vectors
 * in drawing order. Input comes from Build or LoadStructures: both append atoms, then bonds, and
 * call DefineConn once the lists are complete.
 */
#pragma once
// Test helpers: a device that records what is drawn on it (lines, polygons, ellipses, texts and
// pixels in logical units), molecules built atom by atom, and structures read from a small SD
// file with wedges.

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawmolecule.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/painterdevice.h"

struct TRecordedText {
  int X, Y;
  std::string Text;
  // The raw lfHeight with its sign: in GDI a negative height measures the character, a positive
  // one the whole cell.
  int FontHeight;
  COLORREF Color;
  int FontWeight;
};
struct TRecordedLine {
  TPoint A, B;
  // Held by value, so a later pen change in S leaves lines already recorded as they were.
  LOGPEN Pen;
  int Rop2;
};

class TRecorderDevice : public TInfoDevice {
 public:
  TRecorderDevice() : TInfoDevice(ScreenDeviceCaps()) {}
  void LineTo(int32_t x, int32_t y) override {
    // The line must be stored before CurrentPos moves. From (0,0), LineTo(5,0) and LineTo(5,5)
    // record (0,0)-(5,0) and (5,0)-(5,5).
    Lines.push_back({S.CurrentPos, {x, y}, S.Pen, S.Rop2});
    S.CurrentPos = TPoint{x, y};
  }
  void Polyline(const std::vector<TPoint>& p) override {
    // n points give n - 1 segments, so an empty list or a single point records nothing. CurrentPos
    // stays where it was.
    for (size_t i = 1; i < p.size(); i++) Lines.push_back({p[i - 1], p[i], S.Pen, S.Rop2});
  }
  void Polygon(const std::vector<TPoint>& p) override { Polygons.push_back(p); }
  void Ellipse(const TRect& r) override { Ellipses.push_back(r); }
  void Rectangle(const TRect& r) override { Rectangles.push_back(r); }
  // Shares the vector with Rectangle and drops the raster operation, so a test cannot tell the two
  // calls apart.
  void PatBlt(const TRect& r, uint32_t) override { Rectangles.push_back(r); }
  void ExtTextOut(int32_t x, int32_t y, uint32_t, const TRect*, const std::u16string& text,
                  const std::vector<int32_t>&) override {
    // One char per UTF-16 unit, with no UTF-8 conversion; ASCII labels compare as written.
    std::string s(text.begin(), text.end());
    Texts.push_back({x, y, s, S.Font.lfHeight, S.TextColor, S.Font.lfWeight});
  }
  void SetPixel(int32_t x, int32_t y, COLORREF c) override { Pixels.push_back({{x, y}, c}); }
  // Finds the first exact match in drawing order, or null. The pointer leads into Texts, so
  // further drawing may invalidate it.
  const TRecordedText* FindText(const std::string& t) const {
    for (const auto& r : Texts)
      if (r.Text == t) return &r;
    return nullptr;
  }
  std::vector<TRecordedLine> Lines;
  std::vector<std::vector<TPoint>> Polygons;
  std::vector<TRect> Ellipses, Rectangles;
  std::vector<TRecordedText> Texts;
  std::vector<std::pair<TPoint, COLORREF>> Pixels;
};

// A canvas on a recorder device.
struct TRecorder {
  TRecorderDevice Device;
  TCanvas Canvas;
  TRecorder() { Canvas.SetHandle(&Device); }
  // Members outlive the destructor body, so the canvas lets go of the device while both still
  // exist.
  ~TRecorder() { Canvas.SetHandle(nullptr); }
};

struct TAtomSpec {
  int NA;
  float X, Y;
  int NC = 0;
};
struct TBondSpec {
  int A1, A2, TB = 1;
};

inline void Build(TSimpleMolecule& m, std::initializer_list<TAtomSpec> atoms,
                  std::initializer_list<TBondSpec> bonds) {
  // Emptying both lists lets a test build again in the same molecule.
  m.FAtom->ReDim(0);
  m.FBond->ReDim(0);
  for (const auto& a : atoms) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    rec.NA = static_cast<uint8_t>(a.NA);
    rec.NV = TAtomArray::ValencyOfAtom(a.NA);
    rec.NC = static_cast<int8_t>(a.NC);
    rec.RX = a.X;
    rec.RY = a.Y;
    m.FAtom->Append(&rec, 1);
  }
  for (const auto& b : bonds) {
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    // Atom numbers count from 1, as in a molfile; LoadStructures stores the file's numbers
    // unchanged.
    rec.AT[0] = static_cast<uint16_t>(b.A1);
    rec.AT[1] = static_cast<uint16_t>(b.A2);
    rec.TB = static_cast<uint8_t>(b.TB);
    m.FBond->Append(&rec, 1);
  }
  m.DefineConn();
}

// Reads a fixed-width field at a 0-based column. The length check gives 0 for a field missing from
// a short line, where substr could throw. For "  6  5", column 3 with width 3 gives 5.
inline int SdInt(const std::string& line, size_t from, size_t width) {
  return line.size() > from ? std::atoi(line.substr(from, width).c_str()) : 0;
}

// The structures of tests/data/structures.sdf by name (V2000: wedge 1 and hash 6 become bond
// types 9 and 10; charges from M  CHG).
inline std::vector<std::pair<std::string, std::unique_ptr<TDrawMolecule>>> LoadStructures() {
  std::vector<std::pair<std::string, std::unique_ptr<TDrawMolecule>>> result;
  // If the file cannot be opened, the first getline fails and the result is empty, with no error
  // raised.
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/structures.sdf");
  std::string name, line;
  while (std::getline(in, name)) {
    std::getline(in, line);
    std::getline(in, line);
    // The third read after the name passes the two other header lines and leaves the counts line
    // in line.
    std::getline(in, line);
    const int na = SdInt(line, 0, 3), nb = SdInt(line, 3, 3);
    auto m = std::make_unique<TDrawMolecule>();
    for (int i = 0; i < na && std::getline(in, line); i++) {
      TSingleAtom a{};
      TAtomArray::AtomZero(a);
      a.RX = std::strtof(line.substr(0, 10).c_str(), nullptr);
      // Molfile y grows upwards; with the sign flipped, 1.5 is stored as -1.5 and a larger RY lies
      // lower in the picture.
      a.RY = -std::strtof(line.substr(10, 10).c_str(), nullptr);
      std::string sym = line.substr(31, 3);
      // Turns "C  " into "C". For an all-blank field npos + 1 wraps to 0 and everything is erased.
      sym.erase(sym.find_last_not_of(' ') + 1);
      a.NA = static_cast<uint8_t>(TAtomArray::PositionOfAtom(sym));
      a.NV = TAtomArray::ValencyOfAtom(a.NA);
      m->FAtom->Append(&a, 1);
    }
    for (int i = 0; i < nb && std::getline(in, line); i++) {
      TSingleBond b{};
      TBondArray::BondZero(b);
      b.AT[0] = static_cast<uint16_t>(SdInt(line, 0, 3));
      b.AT[1] = static_cast<uint16_t>(SdInt(line, 3, 3));
      b.TB = static_cast<uint8_t>(SdInt(line, 6, 3));
      const int st = SdInt(line, 9, 3);
      // Only single bonds become wedges; a double bond keeps its type whatever its stereo field
      // says.
      if (b.TB == 1 && st == 1) b.TB = btWedgeUp;
      if (b.TB == 1 && st == 6) b.TB = btWedgeDown;
      m->FBond->Append(&b, 1);
    }
    // Also consumes the $$$$ line, so the next pass of the outer loop starts at a name.
    while (std::getline(in, line) && line.rfind("$$$$", 0) != 0) {
      if (line.rfind("M  CHG", 0) != 0) continue;
      const int n = SdInt(line, 6, 3);
      // Atom and charge pairs repeat every 8 columns: "M  CHG  2   2   1   4  -1" sets atom 2 to 1
      // and atom 4 to -1.
      for (int k = 0; k < n; k++) m->FAtom->SetNC(SdInt(line, 10 + 8 * k, 3), SdInt(line, 14 + 8 * k, 3));
    }
    m->DefineConn();
    result.emplace_back(name, std::move(m));
  }
  return result;
}
