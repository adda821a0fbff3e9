// Pictures that leave the screen: a molecule drawn at physical scale into a metafile canvas,
// preview bitmaps, and bitmaps rendered through a metafile and cropped to their content.
#include <algorithm>
#include <cmath>

#include "drawing/canvasstate.h"
#include "drawing/drawmolecule.h"
#include "molecule/auxarrays.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"

// Draws molecules into a metafile canvas in units of 1/2540 inch and into bitmaps in pixels.
// MetafileSave fits and draws the object itself, so it changes the object's coordinates and
// drawing settings for the duration of the call and then puts them back. The bitmap functions
// leave their source molecule alone and fit a local copy instead. RenderStructureBitmap joins both
// ways: it scales its copy, records it through MetafileSave, plays the metafile into a bitmap at
// four times the size and copies out the part that holds the drawing.
void TDrawMolecule::MetafileSave(TCanvas* Canvas, float X1, float Y1, float X2, float Y2,
                                 const TStrings* AtomProperties, int RecommendedFontHeight, bool IsTransparent,
                                 double recommendedBondLengthPix) {
  if (FAtom->NAtoms() == 0 || !CanvasReady(Canvas)) return;
  constexpr float MaxInches = 64000.0f / 2540;
  X1 = std::max(X1, 0.0f);
  Y1 = std::max(Y1, 0.0f);
  // The far edges are capped at 64000 units, about 25.2 inches, so a 30 inch wide request is drawn
  // 25.2 inches wide. The test below is written as a negation so that a NaN edge is rejected along
  // with an empty rectangle.
  if (X2 * 2540 > 64000) X2 = MaxInches;
  if (Y2 * 2540 > 64000) Y2 = MaxInches;
  if (!(X1 < X2 && Y1 < Y2)) return;

  const float sCenter = FCenterRatio, sCenter1 = FCenterRatio1, sCenter2 = FCenterRatio2, sSor = FSor,
              sSAngle = FSAngle, sLineWidth = FLineWidth;
  const int32_t sLfHeight = FStructureLogFont.lfHeight, sFontHeight = FFontHeight;
  const uint16_t sBoxSize = FFontBoxSize;
  // RectResize overwrites the atom positions in place, so the copy has to be taken before the
  // first fit; restore reads the old coordinates and brackets from it.
  TSimpleMolecule copy;
  copy.MoleculeCopy(this);
  TCanvasStateSaver saver(Canvas);
  FPixPerInch = 2540;
  // Runs on both the normal and the throwing path. The loops stop at the smaller of the two
  // counts, so neither molecule is indexed past its end.
  auto restore = [&] {
    fCharSeparate = false;
    FPixPerInch = 96;
    FStructureLogFont.lfHeight = sLfHeight;
    FFontHeight = sFontHeight;
    FFontBoxSize = sBoxSize;
    for (uint32_t i = 1; i <= FAtom->NAtoms() && i <= copy.FAtom->NAtoms(); i++) {
      FAtom->SetRX(i, copy.FAtom->RX(i));
      FAtom->SetRY(i, copy.FAtom->RY(i));
      FAtom->SetRZ(i, copy.FAtom->RZ(i));
    }
    for (uint32_t k = 1; k <= FBrackets->MaxIndex() && k <= copy.FBrackets->MaxIndex(); k++)
      FBrackets->SetData(k, copy.FBrackets->Data(k));
    FCenterRatio = sCenter;
    FCenterRatio1 = sCenter1;
    FCenterRatio2 = sCenter2;
    FSor = sSor;
    FSAngle = sSAngle;
    FLineWidth = sLineWidth;
  };
  try {
    const float W = X2 - X1, H = Y2 - Y1;
    const uint32_t nb = FBond->NBonds();
    // With fAddMargins the inset is the same on opposite sides and wider for small molecules: two
    // bonds in a rectangle from 0 to 4 inches give mx = 1, so left is 2540 and right is 7620.
    float mx = 0, my = 0;
    if (fAddMargins) {
      mx = (nb < 3 ? 0.25f : (nb <= 6 ? 0.2f : 0.15f)) * W;
      my = 0.1f * H;
    }
    float left = (X1 + mx) * 2540, right = (X2 - mx) * 2540, top = (Y1 + my) * 2540, bottom = (Y2 - my) * 2540;
    if (!fAddMargins) {
      left += 0.1f * W * 2540;
      top += 0.1f * H * 2540;
    }
    Canvas->Font()->SetHeight(RecommendedFontHeight);
    FFontHeight = RecommendedFontHeight;
    float h = RectResize(left, top, right, bottom, true);
    // Longest average bond allowed, in canvas units. A recommendation of 48 pixels on a 96 pixel
    // per inch screen gives 1270; without one, FMaxBondLength is taken as inches.
    const double Lmax = recommendedBondLengthPix > 0 ? recommendedBondLengthPix * 2540 / ScreenPixelsPerInch
                                                      : static_cast<double>(FMaxBondLength) * 2540;
    const float L = AverageBondLength();
    // Bonds are only ever shortened here. The rectangle shrinks about its centre by Lmax / L and
    // the molecule is fitted again: with a factor of 0.5, edges at 0 and 8000 become 2000 and
    // 6000.
    if (nb > 0 && L > Lmax) {
      const float f = static_cast<float>(Lmax / L);
      const float cx = (left + right) / 2, cy = (top + bottom) / 2;
      left = cx - (cx - left) * f;
      right = cx + (right - cx) * f;
      top = cy - (cy - top) * f;
      bottom = cy + (bottom - cy) * f;
      Canvas->Font()->SetHeight(RecommendedFontHeight);
      h = RectResize(left, top, right, bottom, true);
    }
    if (FIsFontScale) {
      if (h > 400) h = 400;
      int height = static_cast<int>(std::lround(h));
      // Keep the label height within the limits of the structure font, in canvas units.
      const int lo = static_cast<int>(std::lround(FMinFontSize * 2540 * 0.8 / 96));
      const int hi = std::min(400, static_cast<int>(std::lround(FMaxFontSize * 2540 * 0.8 / 96)));
      int a = std::min(std::abs(height), 400);
      // The upper bound is max(lo, hi) because std::clamp is undefined when its bounds are
      // reversed; if they cross, lo wins. The sign of the height is put back below, with zero
      // counted as negative.
      a = std::clamp(a, lo, std::max(lo, hi));
      Canvas->Font()->SetHeight(height <= 0 ? -a : a);
    }
    TCenter centers(std::max<uint32_t>(WorkListSize, nb));
    // Must follow the last RectResize, since the centres have to match the fitted coordinates.
    CalculateRingCenters(centers);
    TFontStyles style;
    if (FStructureLogFont.lfWeight >= FW_BOLD) style.Include(fsBold);
    if (FStructureLogFont.lfItalic != 0) style.Include(fsItalic);
    if (FStructureLogFont.lfUnderline != 0) style.Include(fsUnderline);
    if (FStructureLogFont.lfStrikeOut != 0) style.Include(fsStrikeOut);
    // The font record is read back from the canvas and only its face name replaced, so the height
    // chosen above survives.
    LOGFONT lf = Canvas->Font()->LogFont();
    std::copy(std::begin(FStructureLogFont.lfFaceName), std::end(FStructureLogFont.lfFaceName), lf.lfFaceName);
    Canvas->Font()->SetLogFont(lf);
    Canvas->Font()->SetStyle(style);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    if (!IsTransparent) {
      const int pw = Canvas->Pen()->Width();
      Canvas->FillRect(TRect{static_cast<int>(std::lround(X1 * 2540 + pw)), static_cast<int>(std::lround(Y1 * 2540 + pw)),
                             static_cast<int>(std::lround(X2 * 2540 - pw)), static_cast<int>(std::lround(Y2 * 2540 - pw))});
    }
    Canvas->Font()->SetColor(FReferenceColor[rcAtomsBonds]);
    Canvas->Brush()->SetColor(clBlack);
    Canvas->Pen()->SetColor(clBlack);
    const float avg = AverageBondLength();
    // Bonds go first, so that the atom labels, drawn with the background brush, land on top of the
    // bond ends.
    for (uint32_t b = 1; b <= nb; b++) DrawBondWMF(Canvas, static_cast<uint16_t>(b), &centers, avg);
    Canvas->Brush()->SetColor(FReferenceColor[rcBackground]);
    fCharSeparate = true;
    for (uint32_t a = 1; a <= FAtom->NAtoms(); a++) AtomDrawWMF(Canvas, static_cast<uint16_t>(a), AtomProperties);
    fCharSeparate = false;
    for (uint32_t k = 1; k <= FBrackets->MaxIndex(); k++) DrawBracket(static_cast<int>(k), Canvas);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// Returns nullptr if anything throws. Only bonds are drawn, as plain lines on silver, so without a
// fragment of two or more atoms the partial types give an empty silver picture.
std::unique_ptr<TBitmap> TDrawMolecule::CreateBitmap(uint16_t Width, uint16_t Height, TStructureBitmapType BitmapType) {
  try {
    auto work = std::make_unique<TDrawMolecule>();
    const uint32_t na = FAtom->NAtoms();
    if (BitmapType == sb_Full) {
      work->MoleculeCopy(this);
    } else {
      std::vector<uint8_t> reached(na + 1, 0);
      TListar list(std::max<uint32_t>(na, 1));
      uint16_t smallest = 0, largest = 0, smallN = 0, largeN = 0;
      for (uint32_t a = 1; a <= na; a++) {
        // Atoms of a fragment already gathered are skipped, so each fragment is measured once,
        // from its lowest numbered atom.
        if (reached[a] != 0) continue;
        uint16_t n = 0;
        bool test = false;
        MakeFragment(n, list, static_cast<uint16_t>(a), 0, test);
        for (uint16_t k = 1; k <= n; k++) reached[list.GetData(k)] = 1;
        reached[a] = 1;
        if (n <= 1) continue;
        // Single atoms never compete, and the strict comparisons let the first fragment win a tie:
        // sizes 5, 1, 3, 5 give the 3 as smallest and the first 5 as largest.
        if (smallN == 0 || n < smallN) {
          smallN = n;
          smallest = static_cast<uint16_t>(a);
        }
        if (n > largeN) {
          largeN = n;
          largest = static_cast<uint16_t>(a);
        }
      }
      const uint16_t chosen = BitmapType == sb_Minimal ? smallest : largest;
      if (chosen != 0) {
        auto fragment = ExtractFragment(chosen);
        if (fragment) work->MoleculeCopy(fragment.get());
      }
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Width, Height);
    work->RectResize(0, 0, Width, Height, false);
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetColor(clSilver);
    c->FillRect(TRect{0, 0, Width, Height});
    for (uint32_t b = 1; b <= work->FBond->NBonds(); b++) {
      const uint16_t a1 = work->FBond->AT(b, 1), a2 = work->FBond->AT(b, 2);
      c->MoveTo(XRoundForDC(work->FAtom->RX(a1)), YRoundForDC(work->FAtom->RY(a1)));
      c->LineTo(XRoundForDC(work->FAtom->RX(a2)), YRoundForDC(work->FAtom->RY(a2)));
    }
    return bitmap;
  } catch (...) {
    return nullptr;
  }
}

bool DrawStructureInBitmap(const TSimpleMolecule& Molecule, TBitmap& Bitmap) {
  TDrawMolecule work;
  work.MoleculeCopy(&Molecule);
  // The margins are 25 left, 15 top, 30 right and 20 bottom, so a 200 by 100 bitmap is fitted into
  // 25..170 by 15..80.
  work.RectResize(25, 15, static_cast<float>(Bitmap.Width() - 30), static_cast<float>(Bitmap.Height() - 20), false);
  work.FragmentOut(Bitmap.Canvas(), nullptr, nullptr, nullptr);
  return true;
}

// An empty molecule returns false and leaves Bitmap untouched. False can also come back after
// Bitmap has been filled, when the margin around the drawing had to be cut, so it does not by
// itself mean there is no picture.
bool RenderStructureBitmap(const TSimpleMolecule& Molecule, TBitmap& Bitmap, double MarginFactor) {
  if (Molecule.FAtom->NAtoms() == 0) return false;
  TDrawMolecule work;
  work.FIOPT1 = hs_Hetero;
  work.MoleculeCopy(&Molecule);
  const uint32_t na = work.FAtom->NAtoms();
  // Brings the average bond to 28.8 pixels, or the average atom distance when there are no bonds.
  // A length of 0 skips the scaling, which would divide by it.
  const float L = work.FBond->NBonds() > 0 ? work.AverageBondLength() : work.AverageAtomDistance();
  if (L != 0) {
    for (uint32_t i = 1; i <= na; i++) {
      work.FAtom->SetRX(i, work.FAtom->RX(i) * 28.8f / L);
      work.FAtom->SetRY(i, work.FAtom->RY(i) * 28.8f / L);
    }
  }
  // MarginFactor counts in bond lengths, as 0.3 * 96 is the same 28.8 pixels.
  const double f = MarginFactor * 0.3 * 96;
  float minX = work.FAtom->RX(1), maxX = minX, minY = work.FAtom->RY(1), maxY = minY;
  for (uint32_t i = 2; i <= na; i++) {
    minX = std::min(minX, work.FAtom->RX(i));
    maxX = std::max(maxX, work.FAtom->RX(i));
    minY = std::min(minY, work.FAtom->RY(i));
    maxY = std::max(maxY, work.FAtom->RY(i));
  }
  for (uint32_t i = 1; i <= na; i++) {
    work.FAtom->SetRX(i, static_cast<float>(work.FAtom->RX(i) - minX + f + 150));
    work.FAtom->SetRY(i, static_cast<float>(work.FAtom->RY(i) - minY + f + 100));
  }
  // The shift above puts half of the added space before the drawing and half after it. A drawing
  // 57.6 pixels wide with factor 1 gives 57.6 + 57.6 + 300 = 415.2 pixels.
  const double widthPx = std::max(100.0, (maxX - minX) + 2 * f + 300);
  const double heightPx = std::max(50.0, (maxY - minY) + 2 * f + 200);
  const double width = widthPx / 96, height = heightPx / 96;

  TMetafile mf;
  mf.SetMMWidth(static_cast<int32_t>(std::lround(width * 2540)));
  mf.SetMMHeight(static_cast<int32_t>(std::lround(height * 2540)));
  {
    // The inner block destroys the canvas, ending the recording, before StretchDraw plays the
    // metafile.
    TMetafileCanvas canvas(&mf, nullptr);
    HDC dc = canvas.Handle();
    // The mapping mode comes first because Windows ignores the extent calls in the fixed modes.
    // Together the extents map 2540 logical units, the scale MetafileSave draws in, to 96 device
    // pixels.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, static_cast<int32_t>(std::lround(width * 2540)), static_cast<int32_t>(std::lround(height * 2540)));
    SetViewportExtEx(dc, static_cast<int32_t>(std::lround(width * 96)), static_cast<int32_t>(std::lround(height * 96)));
    work.SetFontScaling(false);
    work.fAddMargins = false;
    work.FLineWidth = 0.015f;
    work.FCenterRatio = 15;
    work.FCenterRatio1 = 10;
    work.FCenterRatio2 = 18;
    work.FIOPT1 = hs_Hetero;
    // The coordinates above are pixels; MetafileSave refits them into the inch rectangle.
    work.MetafileSave(&canvas, 0, 0, static_cast<float>(width), static_cast<float>(height), nullptr, 370, false, 0);
  }
  const int bw = static_cast<int>(std::lround(width * 4 * 96)), bh = static_cast<int>(std::lround(height * 4 * 96));
  TBitmap big;
  big.SetPixelFormat(pf32bit);
  big.SetSize(bw, bh);
  big.Canvas()->StretchDraw(TRect{0, 0, bw, bh}, &mf);
  const QImage& img = big.Image();
  // The box starts inside out, so the first pixel that is not pure white sets all four sides.
  // Reading a row as QRgb relies on the 32 bit format set above.
  int x0 = bw, x1 = -1, y0 = bh, y1 = -1;
  for (int y = 0; y < bh; y++) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < bw; x++) {
      const QRgb p = row[x];
      if (qRed(p) < 255 || qGreen(p) < 255 || qBlue(p) < 255) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // x1 is still -1 when every pixel was white; the whole bitmap is then kept.
  if (x1 < 0) {
    x0 = 0;
    y0 = 0;
    x1 = bw - 1;
    y1 = bh - 1;
  }
  bool result = true;
  x0 -= 10;
  y0 -= 10;
  x1 += 10;
  y1 += 10;
  if (x0 < 0) x0 = 0;
  if (x1 >= bw) {
    x1 = bw - 1;
    result = false;
  }
  if (y0 < 0) {
    y0 = 0;
    result = false;
  }
  if (y1 >= bh) {
    y1 = bh - 1;
    result = false;
  }
  Bitmap.SetPixelFormat(pf32bit);
  Bitmap.SetSize(x1 - x0 + 1, y1 - y0 + 1);
  // x1 and y1 are inclusive while a TRect ends one past its last pixel, hence the + 1: a box from
  // 30 to 210 is 181 pixels wide.
  Bitmap.Canvas()->CopyRect(TRect{0, 0, x1 - x0 + 1, y1 - y0 + 1}, big.Canvas(), TRect{x0, y0, x1 + 1, y1 + 1});
  return result;
}
