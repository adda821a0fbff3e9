/*
 * Turns a recipe string into drawing on a bitmap's canvas. PaintRecipe supplies the starting
 * background and hands over to PaintSteps, which cuts the text at semicolons, picks the drawing by
 * the first word of each step and calls itself for "@" parts. Steps paint in order, so later ones
 * cover earlier ones, and the background colour set by "fill" travels by reference into nested
 * parts and back. The canvas keeps its pen, brush and font between steps, so a step sets those it
 * uses. Malformed words surface as EConvertError, to which PaintSteps adds the text of the step.
 */
#include "editor/tools/picturerecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

#include "drawing/drawmolecule.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "molecule/randomsource.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/exception.h"

namespace {

using TWords = std::vector<std::string>;

// Runs of blanks count as one separator, so the blank after a ";" does no harm and a step of
// blanks alone gives an empty list, which PaintSteps skips.
TWords SplitWords(const std::string& step) {
  TWords words;
  std::istringstream in(step);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be a number: "12a" parses as 12 but uses 2 of 3 characters and is refused.
// The empty word needs its own test, since 0 characters used equals its length of 0.
int Number(const std::string& word) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used);
  } catch (const std::exception&) {
    // Words without digits and values too large for int both end here; 0 differs from the length
    // of any non-empty word, so the test below throws.
    used = 0;
  }
  if (used != word.size() || word.empty()) throw EConvertError("'" + word + "' is not a number");
  return value;
}

// The argument at index i, or an error naming the step.
const std::string& Arg(const TWords& w, size_t i) {
  if (i >= w.size()) throw EConvertError("too few arguments");
  return w[i];
}
int IntArg(const TWords& w, size_t i) {
  return Number(Arg(w, i));
}
TColor ColorArg(const TWords& w, size_t i) {
  return RecipeColor(Arg(w, i));
}

void SetPen(TCanvas* c, TColor color, int width) {
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(width);
}

// The solid style is set again for each colour because an earlier "none" or text step may have
// left the brush clear.
void SetBrush(TCanvas* c, const std::string& word) {
  if (word == "none") {
    c->Brush()->SetStyle(bsClear);
  } else {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(RecipeColor(word));
  }
}

// "K:V" of a structure option.
std::pair<int, int> IndexValue(const std::string& text) {
  // "4:-1" gives the pair 4 and -1; an empty half such as "4:" fails in Number.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) throw EConvertError("'" + text + "' needs the form K:V");
  return {Number(text.substr(0, colon)), Number(text.substr(colon + 1))};
}

uint8_t BondTypeOf(const std::string& name) {
  static const std::map<std::string, uint8_t> types = {{"single", btSingle},
                                                       {"double", btDouble},
                                                       {"triple", btTriple},
                                                       {"up", btWedgeUp},
                                                       {"down", btWedgeDown},
                                                       {"either", btWedgeEither},
                                                       {"any", btAny},
                                                       {"arom", btAromatic},
                                                       {"sd", btSingleOrDouble},
                                                       {"sa", btSingleOrAromatic},
                                                       {"da", btDoubleOrAromatic}};
  const auto found = types.find(name);
  if (found == types.end()) throw EConvertError("unknown bond type '" + name + "'");
  return found->second;
}

// Atoms count from 1, so 0 is refused. The test for a < 1 comes first and keeps negative numbers
// out of the unsigned comparison.
void CheckAtom(const TDrawMolecule& m, int a) {
  if (a < 1 || static_cast<uint32_t>(a) > m.FAtom->NAtoms())
    throw EConvertError("no atom " + std::to_string(a));
}

// Turns about the coordinate origin, not the middle of the structure; DrawStructure fits the
// result into its rectangle afterwards, so the shift does not matter. Ninety degrees takes (1, 0)
// to (0, 1).
void Turn(TDrawMolecule& m, double degrees) {
  const double r = degrees * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); i++) {
    // Both old coordinates are copied first, because the new Y still needs the old X.
    const double x = m.FAtom->RX(i), y = m.FAtom->RY(i);
    m.FAtom->SetRX(i, static_cast<float>(x * cs - y * sn));
    m.FAtom->SetRY(i, static_cast<float>(x * sn + y * cs));
  }
}

// Applies one option at once, except for calcstereo, which only raises the flag so that perception
// can wait until the last option has changed the structure.
void ApplyStructureOption(TDrawMolecule& m, const std::string& option, bool& perceive) {
  // Only the first "=" splits, so "bond=1:up" gives "bond" and "1:up". Without one, npos makes the
  // key the whole word and the value is empty.
  const size_t eq = option.find('=');
  const std::string key = option.substr(0, eq), value = eq == std::string::npos ? "" : option.substr(eq + 1);
  if (key == "font") {
    LOGFONT lf = m.StructureLogFont();
    // A negative LOGFONT height means the height of the characters without internal leading:
    // font=7 stores -7.
    lf.lfHeight = -Number(value);
    m.SetStructureLogFont(lf);
  } else if (key == "h") {
    // The throw is the last branch of the conditional, so an unknown word leaves the field as it
    // was. The stereo and space options work the same way.
    m.FIOPT1 = value == "on"       ? hs_On
               : value == "off"    ? hs_Off
               : value == "hetero" ? hs_Hetero
                                   : throw EConvertError("h=" + value);
  } else if (key == "stereo") {
    m.FIOPT3 = value == "color"    ? st_Color
               : value == "symbol" ? st_Symbol
               : value == "off"    ? st_Off
                                   : throw EConvertError("stereo=" + value);
  } else if (key == "space") {
    m.FIOPT5 = value == "small"    ? ls_Small
               : value == "normal" ? ls_Normal
               : value == "large"  ? ls_Large
                                   : throw EConvertError("space=" + value);
  } else if (key == "nostereobonds") {
    m.FIOPT2 = false;
  } else if (key == "bond") {
    const size_t colon = value.find(':');
    // Without a colon this reads the whole value, so "bond=3" passes Number and is then refused by
    // the test for the missing colon. Bonds count from 1.
    const int b = Number(value.substr(0, colon));
    if (colon == std::string::npos || b < 1 || static_cast<uint32_t>(b) > m.FBond->NBonds())
      throw EConvertError("bond=" + value);
    m.FBond->SetTB(b, BondTypeOf(value.substr(colon + 1)));
  } else if (key == "charge" || key == "iz" || key == "rl" || key == "na" || key == "special") {
    // These five keys share the form A:N and the check of the atom number; the key then selects
    // the one setter that runs.
    const auto [a, v] = IndexValue(value);
    CheckAtom(m, a);
    if (key == "charge") m.FAtom->SetNC(a, v);
    if (key == "iz") m.FAtom->SetIZ(a, static_cast<int8_t>(v));
    if (key == "rl") m.FAtom->SetRL(a, v);
    if (key == "na") m.FAtom->SetNA(a, static_cast<uint8_t>(v));
    if (key == "special") m.FAtom->SetSpecial(a, static_cast<uint8_t>(v));
  } else if (key == "rot") {
    Turn(m, Number(value));
  } else if (key == "calcstereo") {
    perceive = true;
  } else {
    throw EConvertError("unknown structure option '" + option + "'");
  }
}

// A structure from its SMILES, laid out, changed by the options and drawn into the rectangle by
// the molecule drawing, with Background behind the labels.
void DrawStructure(TCanvas* c, const TWords& w, TColor background) {
  TDrawMolecule m;
  // The layout starts from random points: a fixed seed draws the same picture on every run.
  struct TFixedSeed {
    TFixedSeed() { SetMoleculeRandomSeed(1); }
    // Runs on every way out, including a throw for a bad argument, so the seed of 1 is not left
    // set after this call.
    ~TFixedSeed() { SetMoleculeRandomSeed(std::nullopt); }
  } seed;
  // Arg has checked the index before the message reads w[1] directly.
  if (!SmilesToMolecule(Arg(w, 1), m, true)) throw EConvertError("bad SMILES " + w[1]);
  const float x1 = static_cast<float>(IntArg(w, 2)), y1 = static_cast<float>(IntArg(w, 3)),
              x2 = static_cast<float>(IntArg(w, 4)), y2 = static_cast<float>(IntArg(w, 5));
  // Small pictures: plain labels that keep their height whatever the bond length.
  LOGFONT lf = m.StructureLogFont();
  // These defaults come before the option loop so that options can replace them. "font=7" reads
  // this LOGFONT back and changes the height alone, keeping the quality.
  lf.lfHeight = -8;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  m.SetStructureLogFont(lf);
  m.SetFontScaling(false);
  m.FIOPT1 = hs_Off;
  bool perceive = false;
  // Words 0 to 5 are the step name, the SMILES and the rectangle; options start at 6.
  for (size_t i = 6; i < w.size(); i++) ApplyStructureOption(m, w[i], perceive);
  // Called after the options, which may have changed bonds and atoms, and before stereo
  // perception.
  m.DefineConn();
  if (perceive) m.CalculateStereo();
  m.FReferenceColor[rcBackground] = background;
  // The fit follows every "rot" option, since turning changes the extent of the structure.
  m.RectResize(x1, y1, x2, y2, false);
  m.FragmentOut(c, nullptr, nullptr, nullptr);
}

void DrawText(TCanvas* c, const TWords& w, bool bold, bool centred) {
  int x = IntArg(w, 1);
  const int y = IntArg(w, 2);
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-IntArg(w, 3));
  c->Font()->SetColor(ColorArg(w, 4));
  TFontStyles style;
  if (bold) style.Include(fsBold);
  c->Font()->SetStyle(style);
  // Read back after name, height and style are set, so that only the quality changes. Smoothed
  // letters would leave edge pixels mixed from the text colour and the fill.
  LOGFONT lf = c->Font()->LogFont();
  lf.lfQuality = NONANTIALIASED_QUALITY;
  c->Font()->SetLogFont(lf);
  std::string text = Arg(w, 5);
  for (char& ch : text)
    if (ch == '_') ch = ' ';
  // With X 10 and a text 9 pixels wide, 9 / 2 is 4 and the text starts at 6.
  if (centred) x -= c->TextWidth(text) / 2;
  c->Brush()->SetStyle(bsClear);
  c->TextOut(x, y, text);
}

void DrawArrowStep(TCanvas* c, const TWords& w) {
  const double x1 = IntArg(w, 1), y1 = IntArg(w, 2), x2 = IntArg(w, 3), y2 = IntArg(w, 4);
  const TColor color = ColorArg(w, 5);
  const double len = std::hypot(x2 - x1, y2 - y1);
  // Avoids dividing by zero for the direction; such an arrow draws nothing.
  if (len == 0) return;
  // The head is 5 long, or half the arrow if that is less, so a short arrow keeps some shaft.
  // "arrow 2 17 18 17 red" has length 16: the shaft runs to (13, 17) and the head has its corners
  // at (18, 17), (13, 20) and (13, 14).
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len, head = std::min(5.0, len / 2), half = 3;
  SetPen(c, color, 1);
  c->MoveTo(static_cast<int>(x1), static_cast<int>(y1));
  c->LineTo(static_cast<int>(std::lround(x2 - ux * head)), static_cast<int>(std::lround(y2 - uy * head)));
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
  const double bx = x2 - ux * head, by = y2 - uy * head;
  c->Polygon(
      {{static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2))},
       {static_cast<int>(std::lround(bx - uy * half)), static_cast<int>(std::lround(by + ux * half))},
       {static_cast<int>(std::lround(bx + uy * half)), static_cast<int>(std::lround(by - ux * half))}});
}

// The lit shade factor reaches above 1, so a bright channel can pass 255 and would wrap in the
// byte without the clamp.
uint8_t Channel(double v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// A round light filling the picture: the colour shaded from a highlight at the upper left (lit) or
// dimmed (dark), a rim of RimWidth pixels, its outer edge blended with the button face, and the
// background colour around it.
void DrawLight(TCanvas* c, int size, TColor color, bool dark, double rimWidth, TColor background) {
  const double r = size / 2.0, hx = r * 0.65, hy = r * 0.6;
  const double red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  constexpr double Face = 0xF0, Rim = 0x40;
  constexpr int Samples = 4;
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      double cover = 0, rim = 0;
      for (int sy = 0; sy < Samples; sy++)
        for (int sx = 0; sx < Samples; sx++) {
          // Sixteen points per pixel, at 0.125, 0.375, 0.625 and 0.875 each way, measure how much
          // of it the circle covers. Rim points count in cover as well.
          const double px = x + (sx + 0.5) / Samples, py = y + (sy + 0.5) / Samples;
          const double d = std::hypot(px - r, py - r);
          if (d > r - 0.25) continue;
          cover += 1;
          if (d > r - 0.25 - rimWidth) rim += 1;
        }
      // Only pixels wholly outside take the background. Edge pixels blend with Face instead, so
      // the background colour does not bleed into the rim.
      if (cover == 0) {
        c->SetPixels(x, y, background);
        continue;
      }
      const double n = Samples * Samples, inner = (cover - rim) / n;
      // Shade of the glass: bright near the highlight, darker towards the edge.
      const double dh = std::hypot(x + 0.5 - hx, y + 0.5 - hy) / (2 * r);
      double shade = dark ? 0.42 - 0.15 * dh : 1.08 - 0.55 * dh;
      const double gloss = dark ? 0 : std::max(0.0, 1 - dh * 3.2) * 0.85;
      // The three weights add up to 1. With 8 of 16 points covered, 4 of them rim, the glass and
      // the rim weigh 0.25 each and the face 0.5.
      auto mix = [&](double channel) {
        const double lit = channel * shade + (255 - channel * shade) * gloss;
        return lit * inner + Rim * (rim / n) + Face * (1 - cover / n);
      };
      c->SetPixels(
          x, y,
          static_cast<TColor>(Channel(mix(red)) | (Channel(mix(green)) << 8) | (Channel(mix(blue)) << 16)));
    }
  }
}

void PaintSteps(TBitmap& bitmap, const std::string& recipe, int depth, TColor& background) {
  // PaintRecipe starts at 0, so parts may nest 8 deep; a part that names itself ends in this error
  // instead of endless recursion.
  if (depth > 8) throw EConvertError("recipe parts nest too deeply");
  TCanvas* c = bitmap.Canvas();
  std::istringstream in(recipe);
  for (std::string step; std::getline(in, step, ';');) {
    const TWords w = SplitWords(step);
    if (w.empty()) continue;
    const std::string& op = w[0];
    try {
      if (op[0] == '@') {
        const auto part = PictureParts().find(op.substr(1));
        if (part == PictureParts().end()) throw EConvertError("unknown part");
        PaintSteps(bitmap, part->second, depth + 1, background);
      } else if (op == "fill") {
        background = ColorArg(w, 1);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(background);
        c->FillRect(TRect{0, 0, bitmap.Width(), bitmap.Height()});
      } else if (op == "mol") {
        DrawStructure(c, w, background);
      } else if (op == "line" || op == "dots") {
        const int x1 = IntArg(w, 1), y1 = IntArg(w, 2), x2 = IntArg(w, 3), y2 = IntArg(w, 4);
        const TColor color = ColorArg(w, 5);
        if (op == "line") {
          SetPen(c, color, w.size() > 6 ? IntArg(w, 6) : 1);
          c->MoveTo(x1, y1);
          c->LineTo(x2, y2);
          c->SetPixels(x2, y2, color);
        } else {
          // Counts along the longer side. "dots 3 16 17 12 gray" has n = 14 and sets (3, 16), (5,
          // 16), (7, 15) and so on. When both ends coincide, n is 0 and the guards avoid the
          // division, leaving one pixel.
          const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
          for (int k = 0; k <= n; k += 2)
            c->SetPixels(x1 + (n == 0 ? 0 : (x2 - x1) * k / n), y1 + (n == 0 ? 0 : (y2 - y1) * k / n), color);
        }
      } else if (op == "arrow") {
        DrawArrowStep(c, w);
      } else if (op == "rect" || op == "ellipse") {
        SetPen(c, ColorArg(w, 5), 1);
        SetBrush(c, Arg(w, 6));
        if (op == "rect")
          c->Rectangle(IntArg(w, 1), IntArg(w, 2), IntArg(w, 3), IntArg(w, 4));
        else
          c->Ellipse(IntArg(w, 1), IntArg(w, 2), IntArg(w, 3), IntArg(w, 4));
      } else if (op == "arc") {
        SetPen(c, ColorArg(w, 9), w.size() > 10 ? IntArg(w, 10) : 1);
        c->Arc(IntArg(w, 1), IntArg(w, 2), IntArg(w, 3), IntArg(w, 4), IntArg(w, 5), IntArg(w, 6),
               IntArg(w, 7), IntArg(w, 8));
      } else if (op == "poly") {
        SetPen(c, ColorArg(w, 1), 1);
        SetBrush(c, Arg(w, 2));
        std::vector<TPoint> points;
        // The bound i + 1 skips a lone last coordinate, and the odd count then fails the step
        // below.
        for (size_t i = 3; i + 1 < w.size(); i += 2) points.push_back({IntArg(w, i), IntArg(w, i + 1)});
        if (points.size() < 3 || (w.size() - 3) % 2 != 0) throw EConvertError("a polygon needs point pairs");
        c->Polygon(points);
      } else if (op == "text" || op == "textb" || op == "textc" || op == "textbc") {
        DrawText(c, w, op == "textb" || op == "textbc", op == "textc" || op == "textbc");
      } else if (op == "light") {
        const std::string& state = Arg(w, 2);
        if (state != "lit" && state != "dark") throw EConvertError("lit or dark");
        DrawLight(c, std::min(bitmap.Width(), bitmap.Height()), ColorArg(w, 1), state == "dark", IntArg(w, 3),
                  background);
      } else if (op == "pixel") {
        c->SetPixels(IntArg(w, 1), IntArg(w, 2), ColorArg(w, 3));
      } else {
        throw EConvertError("unknown step");
      }
    } catch (const EConvertError& e) {
      // A failure inside a part is wrapped once per level, so the message leads from the outer "@"
      // step to the inner one.
      throw EConvertError("recipe step '" + step + "': " + e.Message());
    }
  }
}

}  // namespace

TColor RecipeColor(const std::string& word) {
  static const std::map<std::string, TColor> names = {
      {"black", clBlack},   {"white", clWhite},   {"gray", clGray},       {"silver", clSilver},
      {"red", clRed},       {"maroon", clMaroon}, {"green", clGreen},     {"lime", clLime},
      {"blue", clBlue},     {"navy", clNavy},     {"yellow", clYellow},   {"olive", clOlive},
      {"teal", clTeal},     {"aqua", clAqua},     {"fuchsia", clFuchsia}, {"purple", clPurple},
      {"orange", 0x0080FF}, {"brown", 0x1E4C8B}};
  if (const auto found = names.find(word); found != names.end()) return found->second;
  // Names are tried first. The length and digit tests leave nothing for stoul to refuse.
  if (word.size() == 6 && word.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
    const unsigned long rgb = std::stoul(word, nullptr, 16);
    // TColor keeps red in the lowest byte, so the outer bytes swap: "ff2020" becomes 0x2020FF.
    return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  }
  throw EConvertError("unknown colour '" + word + "'");
}

void PaintRecipe(TBitmap& Bitmap, const std::string& Recipe) {
  // Used by "mol" and "light" until the first "fill". It does not clear the bitmap; a recipe
  // without "fill" paints over the pixels already there.
  TColor background = clWhite;
  PaintSteps(Bitmap, Recipe, 0, background);
}
