/*
 * Keeps the drawing settings of a molecule and prepares the coordinates, font and label texts that
 * the renderings use. The requested font height stays in FFontHeight, while FStructureLogFont
 * carries the height scaled to the average bond length. Fitting the atoms into a rectangle
 * therefore moves the coordinates first, records the mapping used, and rescales the font last. The
 * remaining methods read the atoms and bonds to check valences, compose labels and choose text
 * sides and line distances.
 */
#include "drawing/drawmolecule.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/painterdevice.h"

namespace {

LOGFONT DefaultStructureFont() {
  LOGFONT lf{};
  // A negative height asks Windows for a character height, without the internal leading that a
  // positive cell height includes.
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Arial";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return lf;
}

}  // namespace

TDrawMolecule::TDrawMolecule() {
  FStructureLogFont = DefaultStructureFont();
  FReferenceColor[0] = clBlack;
  FReferenceColor[1] = clWhite;
  FReferenceColor[2] = clRed;
  FReferenceColor[3] = clFuchsia;
  FReferenceColor[4] = clLime;
  FReferenceColor[5] = clAqua;
  // Every new molecule has the default font, whose box the screen gives alike each time: it is
  // measured once, not for every structure a read or an import decodes.
  static std::atomic<uint16_t> defaultBox{0};
  uint16_t box = defaultBox.load(std::memory_order_relaxed);
  // Zero can stand for "not measured yet" because a measured box is at least 4. Two threads may
  // both measure at first; relaxed order is enough, as no other data depends on the number.
  if (box == 0) {
    box = MeasureFontBoxSize();
    // The value is kept only if a screen context can be had. Otherwise the fallback of 4 would
    // stick for every later molecule.
    if (CreateScreenDC()) defaultBox.store(box, std::memory_order_relaxed);
  }
  FFontBoxSize = box;
}

TDrawMolecule::~TDrawMolecule() = default;

// The new molecule has default settings, not those of this one; CopyAllOptions transfers them.
std::unique_ptr<TSimpleMolecule> TDrawMolecule::NewMolecule() const {
  return std::make_unique<TDrawMolecule>();
}

uint16_t TDrawMolecule::MeasureFontBoxSize() const {
  try {
    auto dc = CreateScreenDC();
    if (!dc) return 4;
    dc->SelectFont(FStructureLogFont);
    const int h = dc->GetTextExtent(u"N").cy / 2;
    // Half the text height, held within 4 to 8: a height of 15 gives 7, and 20 gives 8 instead of
    // 10.
    return static_cast<uint16_t>(std::clamp(h, 4, 8));
  } catch (...) {
    return 4;
  }
}

// The font receives a rounded, limited height, but the caller gets the exact one. At 96 pixels per
// inch, height -12 stays -12 for bonds averaging 24 pixels; at 48 pixels the result is -24, while
// the font stops at -20 under the default limits.
float TDrawMolecule::AdjustFontToBondLength(int PixPerInch) {
  float result = static_cast<float>(FFontHeight);
  if (!FIsFontScale) return result;
  if (FBond->NBonds() == 0) {
    FStructureLogFont.lfHeight = FFontHeight;
  } else {
    const float h = static_cast<float>(FFontHeight) * AverageBondLength() * 4 / static_cast<float>(PixPerInch);
    int n = static_cast<int>(std::nearbyint(h));
    const int lo = std::abs(FMinFontSize), hi = std::abs(FMaxFontSize);
    // The limits apply to the size and keep the sign; a height rounded to 0 becomes negative, such
    // as -4.
    if (std::abs(n) < lo) n = n > 0 ? lo : -lo;
    if (std::abs(n) > hi) n = n > 0 ? hi : -hi;
    FStructureLogFont.lfHeight = n;
    result = h;
  }
  FFontBoxSize = MeasureFontBoxSize();
  return result;
}

LOGFONT TDrawMolecule::StructureLogFont() const {
  LOGFONT lf = FStructureLogFont;
  // Handing out the scaled height would make CopyAllOptions scale it a second time in the
  // receiving molecule.
  lf.lfHeight = FFontHeight;
  return lf;
}

void TDrawMolecule::SetStructureLogFont(const LOGFONT& Value) {
  FStructureLogFont = Value;
  // The base height must be stored first, since the adjustment computes from FFontHeight and not
  // from the font record.
  FFontHeight = Value.lfHeight;
  AdjustFontToBondLength(FPixPerInch);
}

void TDrawMolecule::SetFont(TCanvas* Canvas) {
  if (Canvas == nullptr) return;
  Canvas->Font()->SetLogFont(FStructureLogFont);
}

// A null source changes nothing. Font size limits, line distance limits, pixels per inch and the
// auto-scale flag are not taken over.
void TDrawMolecule::CopyAllOptions(const TDrawMolecule* Source) {
  if (Source == nullptr) return;
  FIOPT1 = Source->FIOPT1;
  FIOPT2 = Source->FIOPT2;
  FIOPT3 = Source->FIOPT3;
  FIOPT4 = Source->FIOPT4;
  FIOPT5 = Source->FIOPT5;
  FIOPT7 = Source->FIOPT7;
  FIOPT8 = Source->FIOPT8;
  FIOPT9 = Source->FIOPT9;
  FIOPT10 = Source->FIOPT10;
  FIOPT11 = Source->FIOPT11;
  FIOPT12 = Source->FIOPT12;
  FIOPT13 = Source->FIOPT13;
  FIOPT15 = Source->FIOPT15;
  FIOPT16 = Source->FIOPT16;
  // The font is rescaled here only when this molecule already scales fonts: the flag follows.
  SetStructureLogFont(Source->StructureLogFont());
  FIsFontScale = Source->FIsFontScale;
  std::copy(std::begin(Source->FReferenceColor), std::end(Source->FReferenceColor), FReferenceColor);
  FLineWidth = Source->FLineWidth;
  FCenterRatio = Source->FCenterRatio;
  FCenterRatio1 = Source->FCenterRatio1;
  FCenterRatio2 = Source->FCenterRatio2;
  FSAngle = Source->FSAngle;
  FSor = Source->FSor;
}

// One scale serves both axes, so the shape is kept and the tighter side decides. Without atoms, or
// with auto-scaling off, nothing moves and the requested font height is returned.
float TDrawMolecule::RectResize(float XMin, float YMin, float XMax, float YMax, bool /*forPrint*/) {
  const uint32_t na = FAtom->NAtoms();
  if (na == 0 || !fAutoScaleStructure) return static_cast<float>(FFontHeight);
  // An empty or reversed rectangle becomes one unit wide or high, measured back from its far edge.
  if (XMin >= XMax) XMin = XMax - 1;
  if (YMin >= YMax) YMin = YMax - 1;
  const float W = XMax - XMin, H = YMax - YMin;
  // A single atom has no extent to scale; it goes to the centre, and the recorded mapping stays as
  // it was.
  if (na == 1) {
    FAtom->SetRX(1, XMin + W / 2);
    FAtom->SetRY(1, YMin + H / 2);
    return static_cast<float>(FFontHeight);
  }
  float minX = FAtom->RX(1), maxX = minX, minY = FAtom->RY(1), maxY = minY, minZ = FAtom->RZ(1);
  for (uint32_t i = 2; i <= na; i++) {
    minX = std::min(minX, FAtom->RX(i));
    maxX = std::max(maxX, FAtom->RX(i));
    minY = std::min(minY, FAtom->RY(i));
    maxY = std::max(maxY, FAtom->RY(i));
    minZ = std::min(minZ, FAtom->RZ(i));
  }
  const float L = AverageBondLength();
  // Brackets need room beside the atoms, so one average bond length is added on the left and
  // right.
  if (FBrackets->MaxIndex() > 0) {
    minX -= L;
    maxX += L;
  }
  // For these atoms, the point one bond length away along UnitVector's direction must fit in as
  // well.
  for (uint32_t i = 1; i <= na; i++) {
    if (!FAtom->RC(i)) continue;
    float xv = 1, yv = 0;
    UnitVector(static_cast<uint16_t>(i), xv, yv);
    const float px = FAtom->RX(i) + xv * L, py = FAtom->RY(i) + yv * L;
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  const float W1 = W == 0 ? 1 : W, H1 = H == 0 ? 1 : H;
  const float bw = maxX - minX, bh = maxY - minY;
  const float rx = bw / W1, ry = bh / H1;
  float s, ox, oy;
  // The scale is a divisor, and the slack on the other axis is split evenly. A 200 x 100 picture
  // in a 100 x 100 target gives rx = 2, ry = 1, s = 2 and oy = 25. Coinciding atoms would give 0,
  // so s becomes 1.
  if (ry >= rx && H != 0) {
    s = ry < 1e-9f ? 1 : ry;
    ox = (W - bw / s) / 2;
    oy = 0;
  } else {
    s = rx < 1e-9f ? 1 : rx;
    oy = (H - bh / s) / 2;
    ox = 0;
  }
  for (uint32_t i = 1; i <= na; i++) {
    FAtom->SetRX(i, XMin + (FAtom->RX(i) - minX) / s + ox);
    FAtom->SetRY(i, YMin + (FAtom->RY(i) - minY) / s + oy);
    FAtom->SetRZ(i, (FAtom->RZ(i) - minZ) / s);
  }
  // Records the mapping so that other points can follow the atoms: x becomes FXMinText + (x -
  // FRXMinText) / FRText + FCorrXText, and y likewise.
  FCorrXText = ox;
  FXMinText = XMin;
  FCorrYText = oy;
  FYMinText = YMin;
  FRXMinText = minX;
  FRYMintext = minY;
  FRText = s;
  // Must come after the atoms have moved, because the font follows the average length of the new
  // bonds.
  return AdjustFontToBondLength(FPixPerInch);
}

void TDrawMolecule::scaleBondLength(int bondLength, double& width, double& height) {
  const double W0 = width, H0 = height;
  width = 0;
  height = 0;
  const uint32_t na = FAtom->NAtoms();
  // Both sizes are already 0 here, which is what the caller gets for an empty molecule or a zero
  // bond length.
  if (bondLength == 0 || na == 0) return;
  double a = AverageBondLength();
  if (a == 0) a = 1;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (uint32_t i = 1; i <= na; i++) {
    const double x = bondLength * FAtom->RX(i) / a, y = bondLength * FAtom->RY(i) / a;
    FAtom->SetRX(i, static_cast<float>(x));
    FAtom->SetRY(i, static_cast<float>(y));
    if (i == 1 || x < minX) minX = x;
    if (i == 1 || x > maxX) maxX = x;
    if (i == 1 || y < minY) minY = y;
    if (i == 1 || y > maxY) maxY = y;
  }
  for (uint32_t i = 1; i <= na; i++) {
    // Margins are 0.7 of a bond on the left and right, 0.3 above and 0.5 below. For 20 pixels a
    // bond that is 14, 14, 6 and 10, hence the 28 and 16 added to the sizes.
    FAtom->SetRX(i, static_cast<float>(FAtom->RX(i) - minX + 0.7 * bondLength));
    FAtom->SetRY(i, static_cast<float>(FAtom->RY(i) - minY + 0.3 * bondLength));
  }
  width = (maxX - minX) + 1.4 * bondLength;
  height = (maxY - minY) + 0.8 * bondLength;
  // Centres only if the incoming size suffices both ways; if either side is too small, both are
  // replaced by the computed ones.
  if (W0 >= width && H0 >= height) {
    const double dx = (W0 - width) / 2, dy = (H0 - height) / 2;
    for (uint32_t i = 1; i <= na; i++) {
      FAtom->SetRX(i, static_cast<float>(FAtom->RX(i) + dx));
      FAtom->SetRY(i, static_cast<float>(FAtom->RY(i) + dy));
    }
    width = W0;
    height = H0;
  }
}

bool TDrawMolecule::CheckSyntax() {
  const uint32_t na = FAtom->NAtoms();
  std::vector<double> sum(na + 1, 0.0);
  for (uint32_t b = 1; b <= FBond->NBonds(); b++) {
    const uint8_t tb = FBond->TB(b);
    const double order = tb == btAromatic ? 1.5 : TBondArray::GetValence(tb);
    for (int k = 1; k <= 2; k++) {
      const uint16_t a = FBond->AT(b, k);
      if (a >= 1 && a <= na) sum[a] += order;
    }
  }
  bool result = true;
  for (uint32_t i = 1; i <= na; i++) {
    const int nc = FAtom->NC(i);
    // The 0.1 guards against a sum just below a whole number before truncation. Three aromatic
    // bonds add up to 4.5 and count as 4; the charge counts by its size, whatever its sign.
    const int v = static_cast<int>(sum[i] + 0.1) + std::abs(nc) + FAtom->RadVal(i);
    const int el = FAtom->NA(i);
    const bool allowed = (el == 5 && nc == -1) || (el == 15 && nc == -1) || (el == 8 && nc == 1);
    if (v > TAtomArray::MaxValencyOfAtom(el) && !allowed) {
      FAtom->SetABColor(i, static_cast<uint32_t>(FReferenceColor[rcAuxiliary]));
      result = false;
    }
    // Element 7 with v of 4 or more needs charge +1; this test fails the molecule without
    // colouring the atom.
    if (el == 7 && v >= 4 && nc != 1) result = false;
  }
  return result;
}

bool TDrawMolecule::IsAtomList(uint16_t AtomN) const {
  return (FAtom->Special(AtomN) & (asAtomList | asNegatedList)) != 0;
}

bool TDrawMolecule::IsLinearAtom(uint16_t AtomN) const {
  if (FAtom->NB(AtomN) != 2) return false;
  const float x = FAtom->RX(AtomN), y = FAtom->RY(AtomN);
  const uint16_t n1 = FAtom->AC(AtomN, 1), n2 = FAtom->AC(AtomN, 2);
  const float x1 = FAtom->RX(n1) - x, y1 = FAtom->RY(n1) - y, x2 = FAtom->RX(n2) - x, y2 = FAtom->RY(n2) - y;
  const float l1 = std::hypot(x1, y1), l2 = std::hypot(x2, y2);
  if (l1 == 0 || l2 == 0) return false;
  // Compares the cosine between the two bonds: opposite neighbours give -1 and pass, 120 degrees
  // gives -0.5 and does not. The element is not checked.
  return (x1 * x2 + y1 * y2) / (l1 * l2) < -0.9f;
}

float TDrawMolecule::FreeSide(uint16_t AtomN) const {
  float xv = 1, yv = 0;
  UnitVector(AtomN, xv, yv);
  float side = xv;
  // A nearly vertical direction, or a single bond, is decided by the neighbours instead: an atom
  // at x = 50 with its neighbour at 30 gives +20, so right. Only the sign is comparable between
  // the two ways.
  if (std::abs(side) < 0.1f || FAtom->NB(AtomN) == 1) {
    side = 0;
    for (int k = 1; k <= FAtom->NB(AtomN); k++) side += FAtom->RX(AtomN) - FAtom->RX(FAtom->AC(AtomN, k));
  }
  return side;
}

AnsiString TDrawMolecule::AtomLabel(uint16_t AtomN) const {
  const uint8_t special = FAtom->Special(AtomN);
  if ((special & (asAtomList | asNegatedList)) != 0) {
    TSingleAtom a = FAtom->Data(AtomN);
    AnsiString s = "[";
    bool first = true;
    for (uint8_t code : a.AList) {
      // Zero entries are unused places in the list and must not leave stray commas.
      if (code == 0) continue;
      if (!first) s += ",";
      s += TAtomArray::SymbolOfAtom(code);
      first = false;
    }
    s += "]";
    if ((special & asNegatedList) != 0) s = "not " + s;
    return s;
  }
  const int na = FAtom->NA(AtomN);
  AnsiString s = FAtom->AtomSymbol(AtomN);
  // Atoms sharing one of these codes are told apart by a letter in atom order: the second of three
  // gets "b", a lone one gets none. Renumbering atoms can therefore change the letters.
  if (na >= 141 && na <= 149) {
    int count = 0, before = 0;
    for (uint32_t i = 1; i <= FAtom->NAtoms(); i++) {
      if (FAtom->NA(i) != na) continue;
      count++;
      if (i < AtomN) before++;
    }
    if (count > 1) s += static_cast<char>('a' + before);
  }
  return s;
}

float TDrawMolecule::HalfLineDistance(uint16_t BondN, bool Ring, float L) const {
  const float w = Ring ? FCenterRatio : (FBond->TB(BondN) == btTriple ? FCenterRatio2 : FCenterRatio1);
  // A positive setting is a percentage of L for the full distance: 20 with L = 600 gives 60. Zero
  // or a negative one is the half distance itself in inches, so -0.02 gives 50.8. The limits then
  // hold the result between about 13.2 and 79.4 by default.
  float h = w > 0 ? std::abs(w) * L / 100 / 2 : std::abs(w) * 2540;
  h = std::max(h, FMinLineDistance * 2540 / 2);
  h = std::min(h, FMaxLineDistance * 2540 / 2);
  return h;
}
