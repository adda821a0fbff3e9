// The label of one atom and the texts around it, on a screen canvas and in a metafile.
#include <algorithm>
#include <cmath>

#include "drawing/canvasstate.h"
#include "drawing/drawmolecule.h"
#include "molecule/grouplib.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

// Indexed by valence, 0 to 10. Both users test nv <= 10 first, so the table size and those two
// tests must change together.
const char* const ValenceMarks[11] = {"(0)", "(I)", "(II)", "(III)", "(IV)", "(V)",
                                      "(VI)", "(VII)", "(VIII)", "(IX)", "(X)"};

// A magnitude of 1 is left out: 1 gives "+", 2 gives "2+", -1 gives "-". Zero would come out as
// "0-", so callers test for a nonzero charge first.
AnsiString ChargeText(int nc) {
  AnsiString s = std::abs(nc) == 1 ? AnsiString() : IntToStr(std::abs(nc));
  return s + (nc > 0 ? "+" : "-");
}

const char* StereoText(int s) { return s == 1 ? "(R)" : (s == 2 ? "(S)" : "(?)"); }

}  // namespace

// Works outward from the atom: an optional arrow, then a dot, a group name or a label, then the
// marks on either side of that label. Group names written from one side and hidden atoms return
// early, so they get no hydrogens, charge or stereo text. An unready canvas or an atom number out
// of range draws nothing.
void TDrawMolecule::AtomDraw(uint16_t AtomN, TCanvas* Canvas) {
  if (!CanvasReady(Canvas) || AtomN == 0 || AtomN > FAtom->NAtoms()) return;
  TCanvasStateSaver saver(Canvas);
  const TPenMode penMode = Canvas->Pen()->Mode();
  const TColor fontColor = Canvas->Font()->Color(), brushColor = Canvas->Brush()->Color();
  const int x = XRoundForDC(FAtom->RX(AtomN)), y = YRoundForDC(FAtom->RY(AtomN));
  // The bounds only grow here, so they come to enclose successive atoms, in device coordinates.
  auto widen = [this](int px, int py) {
    FMinXDraw = std::min(FMinXDraw, px);
    FMaxXDraw = std::max(FMaxXDraw, px);
    FMinYDraw = std::min(FMinYDraw, py);
    FMaxYDraw = std::max(FMaxYDraw, py);
  };
  const int na = FAtom->NA(AtomN);
  if (FAtom->RC(AtomN)) {
    // Pen and brush colours are put back after the arrow, or the text below would be written on a
    // background of the arrow's colour.
    const TColor pc = Canvas->Pen()->Color();
    Canvas->Pen()->SetColor(FReferenceColor[rcAtomsBonds]);
    Canvas->Brush()->SetColor(FReferenceColor[rcAtomsBonds]);
    float xv = 1, yv = 0;
    UnitVector(AtomN, xv, yv);
    const float l = AverageBondLength() / 2;
    DrawArrow(Canvas, x, y, XRoundForDC(FAtom->RX(AtomN) + xv * l), YRoundForDC(FAtom->RY(AtomN) + yv * l), -1);
    Canvas->Pen()->SetColor(pc);
    Canvas->Brush()->SetColor(brushColor);
  }
  widen(x, y);
  // An atom with code 0 is just a block of 3 by 3 pixels, without any text.
  if (na == 0) {
    for (int i = -1; i <= 1; i++)
      for (int j = -1; j <= 1; j++) Canvas->SetPixels(x + i, y + j, FReferenceColor[rcAuxiliary]);
    return;
  }
  AnsiString label = AtomLabel(AtomN);
  const bool list = IsAtomList(AtomN);
  if (na == naGroup && FAtom->Data(AtomN).GroupID != 0) {
    const int gid = FAtom->Data(AtomN).GroupID;
    const AnsiString f0 = GroupLibSingleName(gid, false), f1 = GroupLibSingleName(gid, true);
    // Two differing forms mean the name reads differently from each side. Half the width of an "M"
    // is the anchor: with x = 100 and m = 6 the first form starts at 94, while the second ends at
    // 106, so the letter next to the bond sits about on the atom. Equal forms fall through and are
    // centred like a normal label.
    if (f0 != f1) {
      const TSize mSize = Canvas->TextExtent("M");
      const int m = mSize.cx / 2, h = mSize.cy / 2;
      if (FreeSide(AtomN) > 0) {
        Canvas->TextOut(x - m, y - h, f0);
        widen(x - m + Canvas->TextWidth(f0), y - h);
      } else {
        const int w = Canvas->TextWidth(f1);
        Canvas->TextOut(x + m - w, y - h, f1);
        widen(x + m - w, y - h);
      }
      return;
    }
    if (!f0.empty()) label = f0;
  }
  const AnsiString anum = FAtom->ANum(AtomN);
  // Written before the hidden test, so it also appears beside a carbon whose label is left out.
  if (!anum.empty()) {
    Canvas->Font()->SetColor(FReferenceColor[rcAuxiliary]);
    Canvas->TextOut(x, y + Canvas->TextHeight("8") / 2, anum);
    Canvas->Font()->SetColor(fontColor);
  }
  const int as = FAtom->AStereo(AtomN);
  const bool coloured = FAtom->ABColor(AtomN) != clDefaultColor;
  const bool linear = IsLinearAtom(AtomN);
  // An atom with a "single or aromatic" query bond always shows its label.
  auto hasType6 = [&] {
    // This scans the whole bond table, so it stands last in the condition below and runs only when
    // all the other tests already favour hiding.
    for (uint32_t b = 1; b <= FBond->NBonds(); b++)
      if (FBond->TB(b) == btSingleOrAromatic && (FBond->AT(b, 1) == AtomN || FBond->AT(b, 2) == AtomN)) return true;
    return false;
  };
  // A plain neutral carbon with four valences and at least one bond is left as a bare corner.
  // Anything the label would have to carry, such as a charge, an isotope, a query mark or a
  // background colour, makes it visible. An end carbon also shows when FIOPT1 is hs_On.
  const bool hidden = na == 6 && FAtom->NV(AtomN) == 4 && FAtom->NC(AtomN) == 0 && FAtom->IZ(AtomN) == 0 &&
                      FAtom->Data(AtomN).RL == 0 && (as == 0 || FIOPT3 == st_Off) && FAtom->NB(AtomN) >= 1 &&
                      !FIOPT4 && FAtom->Special(AtomN) == 0 && !coloured && !list && !linear &&
                      !(FAtom->NB(AtomN) <= 1 && FIOPT1 == hs_On) && !hasType6();
  if (hidden) return;

  TColor color = FReferenceColor[rcAtomsBonds];
  // Codes 1 to 3 select consecutive colours starting at rcRE, so those entries must stay adjacent.
  // The atom's own colour, tested next, overrides this one.
  if (FIOPT3 == st_Color && as >= 1 && as <= 3) color = FReferenceColor[rcRE + as - 1];
  if (FAtom->AFColor(AtomN) != clDefaultColor) color = static_cast<TColor>(FAtom->AFColor(AtomN));
  Canvas->Font()->SetColor(color);
  if (coloured) Canvas->Brush()->SetColor(static_cast<TColor>(FAtom->ABColor(AtomN)));
  const TSize ls = Canvas->TextExtent(label);
  // A list label is shifted left so that its right edge lies one "A" width past the atom: 50 wide
  // with an "A" of 8 runs from x - 42 to x + 8.
  const int left = list ? x - (ls.cx - Canvas->TextWidth("A")) : x - ls.cx / 2;
  const int top = y - ls.cy / 2;
  Canvas->TextOut(left, top, label);
  widen(left, top);
  widen(left + ls.cx, top);
  if (na >= 175 && na <= 179) {
    Canvas->MoveTo(left - 1, top - 1);
    Canvas->LineTo(left + ls.cx, top - 1);
    Canvas->LineTo(left + ls.cx, top + ls.cy);
    Canvas->LineTo(left - 1, top + ls.cy);
    Canvas->LineTo(left - 1, top - 1);
  }
  const int th = ls.cy;
  // These two cursors mark the outer edges of what is written so far. Each mark moves one of them
  // outward, so the order of the calls below is the order of the marks on the canvas.
  int xr = left + ls.cx, xl = left;
  auto writeRight = [&](const AnsiString& t, int dy) {
    Canvas->TextOut(xr, top + dy, t);
    xr += Canvas->TextWidth(t);
    widen(xr, top + dy);
  };
  auto writeLeft = [&](const AnsiString& t, int dy) {
    // The cursor moves before the text is drawn, the reverse of writeRight, so of two calls the
    // later one ends up further left.
    xl -= Canvas->TextWidth(t);
    Canvas->TextOut(xl, top + dy, t);
    widen(xl, top + dy);
  };
  if (FIOPT4) {
    xr += 2;
    writeRight(IntToStr(AtomN), 0);
  }
  // A carbon that shows its label for another reason, such as a charge, gets hydrogens only at a
  // chain end or when it is linear or coloured.
  const bool showH = (FAtom->NB(AtomN) <= 1 && FIOPT1 == hs_On) || (na != 6 && (FIOPT1 == hs_On || FIOPT1 == hs_Hetero)) ||
                     (na == 6 && FIOPT1 == hs_On && (linear || coloured));
  if (showH && !list) {
    // The count the formula and the InChI give, cation valences (N+, O+, S+) included.
    const int n = GetImplicitNH(AtomN);
    if (n > 0) {
      if (FreeSide(AtomN) > 0) {
        writeRight("H", 0);
        if (n > 1) writeRight(IntToStr(n), th / 2);
      } else {
        // The count goes next to the label and the H beyond it, so the result still reads "H2"
        // followed by the label.
        if (n > 1) writeLeft(IntToStr(n), th / 2);
        writeLeft("H", 0);
      }
    }
  }
  xr += 1;
  xl -= 1;
  // IZ only decides whether a number appears; the number itself is the rounded atom mass.
  if (FAtom->IZ(AtomN) != 0) writeLeft(IntToStr(static_cast<int>(std::lround(FAtom->AtomMass(AtomN)))), -th / 2);
  const int nv = FAtom->NV(AtomN);
  if (TAtomArray::ValencyOfAtom(na) != nv && (FIOPT1 == hs_Off || na == 6) && nv <= 10) writeRight(ValenceMarks[nv], -th / 2);
  const int nc = FAtom->NC(AtomN);
  if (nc != 0 && std::abs(nc) < 10) writeRight(ChargeText(nc), -th / 2);
  const int rad = FAtom->RadVal(AtomN);
  // One mark is centred above the label; two stand 3 pixels to either side of the centre.
  if (rad == 1 || rad == 2) {
    const TColor aux = FReferenceColor[rcAuxiliary];
    auto dot = [&](int cx) {
      for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) Canvas->SetPixels(cx - 1 + i, top - 3 + j, aux);
    };
    if (rad == 1) {
      dot(x);
    } else {
      dot(x - 3);
      dot(x + 3);
    }
  }
  // A set of independent bits, so several marks can appear together, each moving the cursors for
  // the next.
  const uint8_t sp = FAtom->Special(AtomN);
  if ((sp & 1) != 0) {
    writeLeft("{", 0);
    writeRight("}", 0);
  }
  if ((sp & 2) != 0) writeRight("@", 0);
  if ((sp & 4) != 0) writeLeft("e", -4);
  if ((sp & (32 | 64)) != 0) {
    TFont saved;
    saved.Assign(*Canvas->Font());
    // Multiplying first matters in integers: 12 becomes 8, while 2 / 3 alone would be 0. The
    // cursor then advances by widths in the smaller font, and the old font returns before the
    // stereo text.
    Canvas->Font()->SetHeight(Canvas->Font()->Height() * 2 / 3);
    if ((sp & 32) != 0) writeRight("(u)", 4);
    if ((sp & 64) != 0) writeRight("(s)", 4);
    Canvas->Font()->Assign(saved);
  }
  if (FIOPT3 == st_Symbol && as >= 1 && as <= 3) writeRight(StereoText(as), 0);
  // The earlier calls covered the top edge of the label; this one adds its bottom and the final
  // right edge.
  widen(xr, top + th);
  Canvas->Pen()->SetMode(penMode);
}

// Fills the text's rectangle with the background colour first, so bonds drawn earlier do not show
// through. The brush is left solid in that colour.
void TDrawMolecule::LabelTextWMF(int X, int Y, TCanvas* Canvas, const AnsiString& Text) {
  Canvas->Brush()->SetBitmap(nullptr);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(FReferenceColor[rcBackground]);
  const TSize sz = Canvas->TextExtent(Text);
  Canvas->FillRect(TRect{X, Y, X + sz.cx, Y + sz.cy});
  Canvas->TextOut(X, Y, Text);
}

// Follows the same outward order as AtomDraw, but widens the spacing of texts, does not update the
// drawn bounds, and can add a property text above the atom.
void TDrawMolecule::AtomDrawWMF(TCanvas* Canvas, uint16_t AtomN, const TStrings* AtomProperties) {
  if (!CanvasReady(Canvas) || AtomN == 0 || AtomN > FAtom->NAtoms()) return;
  const int na = FAtom->NA(AtomN);
  if (na == 0) return;
  TCanvasStateSaver saver(Canvas);
  const int x = XRoundForDC(FAtom->RX(AtomN)), y = YRoundForDC(FAtom->RY(AtomN));
  if (FAtom->RC(AtomN)) {
    // The FillRect behind the label uses the current brush, so the arrow's colour must not stay in
    // it.
    const TColor pc = Canvas->Pen()->Color(), bc = Canvas->Brush()->Color();
    Canvas->Pen()->SetColor(FReferenceColor[rcAtomsBonds]);
    Canvas->Brush()->SetColor(FReferenceColor[rcAtomsBonds]);
    float xv = 1, yv = 0;
    UnitVector(AtomN, xv, yv);
    const float l = AverageBondLength() / 2;
    DrawArrow(Canvas, x, y, XRoundForDC(FAtom->RX(AtomN) + xv * l), YRoundForDC(FAtom->RY(AtomN) + yv * l), 10);
    Canvas->Pen()->SetColor(pc);
    Canvas->Brush()->SetColor(bc);
  }
  // Atoms count from 1 and the strings from 0. A null or too short list gives an empty text, which
  // writeProperty ignores.
  const AnsiString prop =
      AtomProperties != nullptr && AtomN - 1 < AtomProperties->Count() ? AtomProperties->Strings(AtomN - 1) : AnsiString();
  auto writeProperty = [&](float above) {
    if (prop.empty()) return;
    TFont saved;
    saved.Assign(*Canvas->Font());
    try {
      // The letter height is measured before the font shrinks, so "above" counts full label
      // heights: 1.5 with a height of 200 lifts the text by 300.
      const int ch = Canvas->TextHeight(FAtom->AtomSymbol(AtomN).substr(0, 1));
      Canvas->Font()->SetHeight(static_cast<int>(std::lround(Canvas->Font()->Height() * 0.75)));
      TFontStyles st = Canvas->Font()->Style();
      Canvas->Font()->SetStyle(st.Include(fsItalic));
      const int w = Canvas->TextWidth(prop);
      Canvas->TextOut(x - w / 2, y - static_cast<int>(std::lround(above * ch)), prop);
    } catch (...) {
      Canvas->Font()->Assign(saved);
      throw;
    }
    Canvas->Font()->Assign(saved);
  };
  if (na == naGroup && FAtom->Data(AtomN).GroupID != 0) {
    const int gid = FAtom->Data(AtomN).GroupID;
    const TSize mSize = Canvas->TextExtent("M");
    const int m = mSize.cx / 2, h = mSize.cy / 2;
    if (FreeSide(AtomN) > 0) {
      LabelTextWMF(x - m, y - h, Canvas, GroupLibSingleName(gid, false));
    } else {
      const AnsiString f1 = GroupLibSingleName(gid, true);
      LabelTextWMF(x + m - Canvas->TextWidth(f1), y - h, Canvas, f1);
    }
    return;
  }
  const int as = FAtom->AStereo(AtomN);
  // Here a stereo code alone keeps the label visible, whatever FIOPT3 says, because the descriptor
  // is written without asking that option.
  const bool hidden = na == 6 && FAtom->NV(AtomN) == 4 && FAtom->NC(AtomN) == 0 && FAtom->IZ(AtomN) == 0 &&
                      as == 0 && FAtom->NB(AtomN) >= 1 && !FIOPT4 && FAtom->Special(AtomN) == 0 &&
                      !IsLinearAtom(AtomN) && !(FAtom->NB(AtomN) <= 1 && FIOPT1 == hs_On);
  if (hidden) {
    writeProperty(1.0f);
    return;
  }
  // The limit leaves room for the label and its marks below 32767, the largest signed 16-bit
  // value.
  if (std::abs(x) > 30000 || std::abs(y) > 30000) return;
  const AnsiString label = AtomLabel(AtomN);
  const TSize ls = Canvas->TextExtent(label);
  const bool separate = fCharSeparate && label.size() > 1;
  // The box is wider than the measured text: 100 units give 120, with the label set in by 10 on
  // each side.
  const int bw = static_cast<int>(std::lround(ls.cx * (separate ? 1.25 : 1.2)));
  const int left = x - bw / 2, top = y - ls.cy / 2;
  Canvas->FillRect(TRect{left, top, left + bw, top + ls.cy});
  if (fCharSeparate) {
    // The position is kept as a double, so the rounding of one letter does not add up over the
    // label.
    double cx = left;
    for (char c : label) {
      const AnsiString s(1, c);
      LabelTextWMF(static_cast<int>(std::lround(cx)), top, Canvas, s);
      cx += 1.19 * Canvas->TextWidth(s);
    }
  } else {
    Canvas->TextOut(left + (bw - ls.cx) / 2, top, label);
  }
  const int th = ls.cy;
  int xr = left + bw, xl = left;
  auto writeRight = [&](const AnsiString& t, int dy) {
    LabelTextWMF(xr, top + dy, Canvas, t);
    xr += static_cast<int>(std::lround(Canvas->TextWidth(t) * 1.2));
  };
  auto writeLeft = [&](const AnsiString& t, int dy) {
    xl -= static_cast<int>(std::lround(Canvas->TextWidth(t) * 1.2));
    LabelTextWMF(xl, top + dy, Canvas, t);
  };
  if (FIOPT4) writeRight(IntToStr(AtomN), 0);
  const bool showH =
      (FAtom->NB(AtomN) < 2 && FIOPT1 == hs_On) || (na != 6 && (FIOPT1 == hs_On || FIOPT1 == hs_Hetero));
  if (showH) {
    const int n = GetImplicitNH(AtomN);
    if (n > 0) {
      float side = FreeSide(AtomN);
      if (std::abs(side) < 0.1f) {
        // The bond passing closest beside the atom decides.
        float best = 1e30f;
        const float ax = FAtom->RX(AtomN), ay = FAtom->RY(AtomN);
        for (uint32_t b = 1; b <= FBond->NBonds(); b++) {
          const uint16_t b1 = FBond->AT(b, 1), b2 = FBond->AT(b, 2);
          if (b1 == AtomN || b2 == AtomN) continue;
          const float x1 = FAtom->RX(b1), y1 = FAtom->RY(b1), x2 = FAtom->RX(b2), y2 = FAtom->RY(b2);
          // A horizontal bond has no single x at the atom's height, and the division below would
          // be by zero.
          if (y1 == y2) continue;
          const float tenth = BondLength(static_cast<uint16_t>(b)) / 10;
          if (ay < std::min(y1, y2) - tenth || ay > std::max(y1, y2) + tenth) continue;
          // Signed horizontal distance from the atom to the bond at the atom's height. For an atom
          // at (0, 5) and a bond from (10, 0) to (20, 10) it is 15, so side becomes -1 and the
          // hydrogens go left, away from the bond.
          const float d = x1 + (x2 - x1) * (ay - y1) / (y2 - y1) - ax;
          if (std::abs(d) < std::abs(best)) best = d;
        }
        if (best < 1e29f) side = best > 0 ? -1.0f : 1.0f;
      }
      if (side > 0) {
        writeRight("H", 0);
        if (n > 1) writeRight(IntToStr(n), th / 2);
      } else {
        if (n > 1) writeLeft(IntToStr(n), th / 2);
        // A lone H on the left has no count between it and the label, and gets 26 extra units of
        // space (2540 / 96 in integers).
        if (n == 1) xl -= 2540 / 96;
        writeLeft("H", 0);
      }
    }
  }
  if (FAtom->IZ(AtomN) != 0) writeLeft(IntToStr(static_cast<int>(std::lround(FAtom->AtomMass(AtomN)))), -th / 2);
  const int nv = FAtom->NV(AtomN);
  if (TAtomArray::ValencyOfAtom(na) != nv && (FIOPT1 == hs_Off || na == 6) && nv <= 10) writeRight(ValenceMarks[nv], -th / 2);
  const int nc = FAtom->NC(AtomN);
  if (nc != 0 && std::abs(nc) < 10) writeRight(ChargeText(nc), -th / 2);
  if (as >= 1 && as <= 3) writeRight(StereoText(as), 0);
  writeProperty(1.5f);
}

void TDrawMolecule::InvertAtom(uint16_t AtomN, int BSize, HDC MyDC) {
  if (AtomN == 0 || AtomN > FAtom->NAtoms() || MyDC == nullptr) return;
  // Inverting the same square again restores the pixels, so a second call with equal arguments
  // removes the mark. The half side is at most 8.
  const int b = std::min(BSize, 8);
  const int x = XRoundForDC(FAtom->RX(AtomN)), y = YRoundForDC(FAtom->RY(AtomN));
  InvertRect(MyDC, TRect{x - b, y - b, x + b, y + b});
}
