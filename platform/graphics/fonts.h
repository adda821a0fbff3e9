#pragma once
// Fonts: Windows face names mapped to the installed free fonts, Qt fonts made from logical
// fonts, and the list of installed font families.

#include <QFont>
#include <string>
#include <vector>

#include "platform/graphics/gditypes.h"
#include "platform/rtl/types.h"

// The family drawn for a Windows face name ("Arial" draws Liberation Sans); other names are
// left to the font matcher.
QString MapFaceName(const std::u16string& face);
std::u16string FaceNameOf(const LOGFONTW& font);
void SetFaceName(LOGFONTW& font, const std::u16string& face);

// The Qt font for a logical font realised at `scale` device pixels per logical unit. Negative
// heights give the character height, positive ones the cell height (as in Windows).
QFont MakeQFont(const LOGFONTW& font, double scale);

// One installed face as a font list reports it.
struct TFontFaceInfo {
  LOGFONTW LogFont;
  uint8_t PitchAndFamily = 0;  // TMPF_* bits of the text metrics
  uint8_t CharSet = ANSI_CHARSET;
};

// The installed families with the Windows names that map onto them, sorted, without duplicates.
std::vector<AnsiString> InstalledFontFamilies();
// The description of an installed face; false when it is not installed.
bool GetFontFaceInfo(const AnsiString& face, TFontFaceInfo& info);

// One (style, script) pair of an installed face, as a font enumeration reports them: each style
// of the family ("Regular", "Bold", "Book", ..., lighter before bolder, upright before slanted)
// with "Western" and then each script of the font
// dialog that the family's writing systems cover (Latin: "Central European", "Turkish", "Baltic";
// Cyrillic: "Cyrillic"; Greek: "Greek"). Empty when the face is not installed.
struct TFontStyleScript {
  AnsiString Style;
  AnsiString Script;
};
std::vector<TFontStyleScript> FontStylesAndScripts(const AnsiString& face);
