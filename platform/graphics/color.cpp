/*
 * Turns colour values into RGB, into names and back again. One constant table of names and values
 * serves both directions of the name lookup and the enumeration, so a colour added there is known
 * to each of them. Text conversion tries the table first and falls back to numbers; ColorToRGB
 * sends negative values on to a fixed scheme of system colours. Nothing here changes shared state,
 * so the functions may be called in any order.
 */
#include "platform/graphics/color.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/rtl/exception.h"

namespace {

struct NamedColor {
  TColor value;
  const char* name;
};

// The size must match the number of entries: with fewer entries the rest would hold null names,
// which SameIdent reads without a check. The aliases clLtGray and clDkGray have no entry, so their
// values are named clSilver and clGray.
constexpr std::array<NamedColor, 51> kColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
}};

// Compares without regard to the case of the letters a to z only, whatever the locale. Both
// strings must end together: "CLRED" matches "clRed", but "clRe" and "clRed2" do not.
bool SameIdent(const AnsiString& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR:
      return RGB(200, 200, 200);
    case COLOR_BACKGROUND:
      return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION:
      return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION:
      return RGB(191, 205, 219);
    case COLOR_MENU:
      return RGB(240, 240, 240);
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
      return RGB(100, 100, 100);
    case COLOR_MENUTEXT:
      return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT:
      return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER:
      return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER:
      return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE:
      return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT:
      return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
      return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
      return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
      return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
      return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
      return RGB(227, 227, 227);
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_HOTLIGHT:
      return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION:
      return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION:
      return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT:
      return RGB(51, 153, 255);
    case COLOR_MENUBAR:
      return RGB(240, 240, 240);
    // An index without a colour, such as the gap at 25, gives black.
    default:
      return 0;
  }
}

COLORREF ColorToRGB(TColor color) {
  // Both special values are positive and must be tested before the mask below, which would turn
  // clNone into white and clDefault into black.
  if (color == clNone) return RGB(0, 0, 0);
  if (color == clDefault) return RGB(255, 255, 255);
  // A top byte of 0xFF makes the value negative, and the low byte is the index: clBtnFace is
  // 0xFF00000F, so index 15 and RGB(240, 240, 240).
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color) & 0x00FFFFFFu;
}

// Matches the exact value, top byte included; ident stays as it was when nothing matches.
bool ColorToIdent(TColor color, AnsiString& ident) {
  for (const auto& c : kColorNames) {
    if (c.value == color) {
      ident = c.name;
      return true;
    }
  }
  return false;
}

bool IdentToColor(const AnsiString& ident, TColor& color) {
  for (const auto& c : kColorNames) {
    if (SameIdent(ident, c.name)) {
      color = c.value;
      return true;
    }
  }
  return false;
}

AnsiString ColorToString(TColor color) {
  AnsiString name;
  if (ColorToIdent(color, name)) return name;
  char buf[16];
  // The cast prints negative values as their bit pattern: system index 25, which has no name,
  // becomes "$FF000019".
  std::snprintf(buf, sizeof buf, "$%.8X", static_cast<uint32_t>(color));
  return buf;
}

TColor StringToColor(const AnsiString& text) {
  TColor color = 0;
  if (IdentToColor(text, color)) return color;
  if (!text.empty()) {
    const bool hex = text[0] == '$';
    const char* start = text.c_str() + (hex ? 1 : 0);
    char* end = nullptr;
    const long long v = std::strtoll(start, &end, hex ? 16 : 10);
    // Refuses a lone "$", trailing characters and numbers beyond 32 bits. The range takes in both
    // signed and unsigned notation, so "-1" and "$FFFFFFFF" give the same colour, and the output
    // of ColorToString reads back to its value.
    if (*start != 0 && end != nullptr && *end == 0 && v >= INT32_MIN && v <= UINT32_MAX) {
      return static_cast<TColor>(static_cast<uint32_t>(v));
    }
  }
  throw EConvertError("'" + text + "' is not a valid integer value");
}

void GetColorValues(const std::function<void(const AnsiString& name)>& proc) {
  for (const auto& c : kColorNames) proc(c.name);
}
