/*
 * Turns logical fonts into Qt fonts and answers font-list queries from Qt's font database. One
 * alias table ties the two together: MapFaceName looks names up in it for drawing and for the face
 * queries, and InstalledFontFamilies lists its Windows names beside the real families. A name from
 * that list can therefore be passed back to the query functions and resolves to the family that
 * MakeQFont draws. The table is constant and nothing is cached, so each call asks Qt again.
 */
#include "platform/graphics/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/rtl/ansi.h"

namespace {

struct FaceAlias {
  const char16_t* windowsName;
  const char* family;
};

// Matching is on the whole name, so "Arial" is mapped but "Arial Narrow" passes through unchanged.
constexpr FaceAlias kAliases[] = {
    {u"Arial", "Liberation Sans"},
    {u"MS Sans Serif", "Liberation Sans"},
    {u"Microsoft Sans Serif", "Liberation Sans"},
    {u"Helvetica", "Liberation Sans"},
    {u"Times New Roman", "Liberation Serif"},
    {u"Times", "Liberation Serif"},
    {u"MS Serif", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"},
    {u"Courier", "Liberation Mono"},
};

// Folds ASCII letters only; any other character must match exactly.
bool SameFace(const std::u16string& a, const char16_t* b) {
  std::u16string bb(b);
  if (a.size() != bb.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto low = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
    if (low(a[i]) != low(bb[i])) return false;
  }
  return true;
}

}  // namespace

// Stops at the first zero or at the end of the array, so a name that fills the array needs no
// terminator.
std::u16string FaceNameOf(const LOGFONTW& font) {
  std::u16string face;
  for (char16_t c : font.lfFaceName) {
    if (c == 0) break;
    face.push_back(c);
  }
  return face;
}

void SetFaceName(LOGFONTW& font, const std::u16string& face) {
  // Clearing the array first supplies the terminator: at most 31 of the 32 units are copied, and
  // longer names are cut.
  std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
  const size_t n = std::min<size_t>(face.size(), 31);
  std::copy_n(face.begin(), n, font.lfFaceName);
}

QString MapFaceName(const std::u16string& face) {
  for (const auto& a : kAliases) {
    if (SameFace(face, a.windowsName)) return QString::fromLatin1(a.family);
  }
  if (face.empty()) return QStringLiteral("Liberation Sans");
  return QString::fromStdU16String(face);
}

QFont MakeQFont(const LOGFONTW& lf, double scale) {
  QFont f(MapFaceName(FaceNameOf(lf)));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
  f.setKerning(false);
  // Zero or a negative weight means no preference and becomes normal, 400; the rest is held to
  // 100..900.
  const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 100, 900);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH) f.setFixedPitch(true);
  // The pixel size Qt wants is the character height. With lfHeight -12 and scale 2 it is 24
  // directly; a height of 0 stands for a cell of 16 device pixels at ordinary scales.
  double em = 0;
  if (lf.lfHeight < 0) {
    em = -lf.lfHeight * scale;
  } else {
    // A positive height is the cell height (ascent + descent): convert through the face's ratio.
    const double cell = (lf.lfHeight == 0 ? 16.0 / std::max(scale, 1e-9) : lf.lfHeight) * scale;
    // The probe is copied after weight and slant are set, so it measures the styled face. The
    // large size keeps the ratio precise: if ascent plus descent came to 1250, a cell of 20 would
    // give 20 * 1000 / 1250 = 16 pixels.
    QFont probe = f;
    probe.setPixelSize(1000);
    QFontMetricsF m(probe);
    const double ratio = m.ascent() + m.descent() > 0 ? 1000.0 / (m.ascent() + m.descent()) : 1.0;
    em = cell * ratio;
  }
  // Heights beyond any page (damaged data) are capped.
  f.setPixelSize(static_cast<int>(std::lround(std::clamp(em, 1.0, 20000.0))));
  return f;
}

std::vector<AnsiString> InstalledFontFamilies() {
  std::vector<AnsiString> names;
  for (const QString& family : QFontDatabase::families())
    names.push_back(WideToAnsi(family.toStdU16String()));
  for (const auto& a : kAliases) {
    // An alias is listed only when its target is installed, so one family can add several Windows
    // names.
    if (QFontDatabase::hasFamily(QString::fromLatin1(a.family))) names.push_back(WideToAnsi(a.windowsName));
  }
  // Sorting must come first, since std::unique drops only adjacent equals; both comparisons ignore
  // case.
  std::sort(names.begin(), names.end(),
            [](const AnsiString& x, const AnsiString& y) { return AnsiCompareText(x, y) < 0; });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const AnsiString& x, const AnsiString& y) { return AnsiSameText(x, y); }),
              names.end());
  return names;
}

// On false, info is left untouched. On success LogFont keeps the requested name, while pitch and
// scalability come from the mapped family.
bool GetFontFaceInfo(const AnsiString& face, TFontFaceInfo& info) {
  const std::u16string wide = AnsiToWide(face);
  const QString family = MapFaceName(wide);
  if (!QFontDatabase::hasFamily(family)) return false;
  info = TFontFaceInfo{};
  SetFaceName(info.LogFont, wide);
  info.LogFont.lfWeight = FW_NORMAL;
  info.LogFont.lfCharSet = ANSI_CHARSET;
  info.LogFont.lfOutPrecision = OUT_TT_PRECIS;
  const bool fixed = QFontDatabase::isFixedPitch(family);
  const bool scalable = QFontDatabase::isSmoothlyScalable(family);
  info.LogFont.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
  // TMPF_FIXED_PITCH has an inverted sense in Windows: the bit is set for variable pitch.
  info.PitchAndFamily = static_cast<uint8_t>((fixed ? 0 : int{TMPF_FIXED_PITCH}) |
                                             (scalable ? TMPF_TRUETYPE | TMPF_VECTOR : 0));
  info.CharSet = ANSI_CHARSET;
  return true;
}

std::vector<TFontStyleScript> FontStylesAndScripts(const AnsiString& face) {
  const QString family = MapFaceName(AnsiToWide(face));
  if (!QFontDatabase::hasFamily(family)) return {};
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  auto covers = [&](QFontDatabase::WritingSystem w) { return systems.contains(w); };
  std::vector<AnsiString> scripts = {"Western"};
  if (covers(QFontDatabase::Latin)) scripts.push_back("Central European");
  if (covers(QFontDatabase::Cyrillic)) scripts.push_back("Cyrillic");
  if (covers(QFontDatabase::Greek)) scripts.push_back("Greek");
  // Latin is tested a second time to keep the script order, with Turkish and Baltic after Greek.
  if (covers(QFontDatabase::Latin)) {
    scripts.push_back("Turkish");
    scripts.push_back("Baltic");
  }
  // Styles lighter before bolder, upright before slanted: "Regular", "Italic", "Bold", "Bold Italic".
  QStringList styles = QFontDatabase::styles(family);
  // Styles equal in both weight and slant stay in the order Qt gave them.
  std::stable_sort(styles.begin(), styles.end(), [&](const QString& a, const QString& b) {
    const int wa = QFontDatabase::weight(family, a), wb = QFontDatabase::weight(family, b);
    if (wa != wb) return wa < wb;
    return !QFontDatabase::italic(family, a) && QFontDatabase::italic(family, b);
  });
  // Scripts vary fastest: 4 styles with Western, Central European, Turkish and Baltic give 16
  // pairs, the first 4 for the lightest style.
  std::vector<TFontStyleScript> pairs;
  for (const QString& style : styles)
    for (const AnsiString& script : scripts) pairs.push_back({WideToAnsi(style.toStdU16String()), script});
  return pairs;
}
