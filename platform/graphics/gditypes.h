/*
 * Gives the drawing code the Windows names, values and record layouts for fonts, pens, brushes,
 * text metrics and operation codes. The records start zeroed, and fonts, pens and brushes compare
 * field by field, which lets TGdiDevice notice a changed font. The enumerations are unscoped, so
 * their values combine with | and are stored in plain integer fields.
 */
#pragma once
// Records and constants of the Windows drawing interface that the program's code uses by name.

#include <cstdint>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

// Logical font (the 16-bit face name form; 92 bytes as stored).
struct LOGFONTW {
  // By Windows convention a negative value is the character height, a positive one the cell height
  // including internal leading, and 0 a default size.
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  // The 32 units include the terminator. Comparison covers them all, so characters left behind the
  // terminator make two fonts differ.
  char16_t lfFaceName[32] = {};
  bool operator==(const LOGFONTW&) const = default;
};
// Five 4-byte fields, eight bytes and 32 two-byte characters make 20 + 8 + 64 = 92 with no
// padding; a new field would change the stored form.
static_assert(sizeof(LOGFONTW) == 92);
using LOGFONT = LOGFONTW;

struct LOGPEN {
  // Packs line style, end cap, join and pen type, separated by the PS_ masks: 0x12201 is
  // geometric, mitred, flat-capped and dashed.
  uint32_t lopnStyle = 0;
  TPoint lopnWidth;  // only X counts
  COLORREF lopnColor = 0;
  bool operator==(const LOGPEN&) const = default;
};

struct LOGBRUSH {
  uint32_t lbStyle = 0;
  COLORREF lbColor = 0;
  // Holds an HS_ value for BS_HATCHED. A pattern image is kept outside this record, so brushes
  // with different images can compare equal.
  uint32_t lbHatch = 0;
  bool operator==(const LOGBRUSH&) const = default;
};

struct TEXTMETRICW {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  // Internal leading is part of tmHeight; external leading is extra space between lines.
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 0;
  int32_t tmDigitizedAspectY = 0;
  char16_t tmFirstChar = 0;
  char16_t tmLastChar = 0;
  char16_t tmDefaultChar = 0;
  char16_t tmBreakChar = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICW;

// Mapping modes.
enum : int {
  // SetMapMode checks the range from MM_TEXT to MM_ANISOTROPIC, so the values must stay
  // contiguous.
  MM_TEXT = 1,
  MM_LOMETRIC = 2,
  MM_HIMETRIC = 3,
  MM_LOENGLISH = 4,
  MM_HIENGLISH = 5,
  MM_TWIPS = 6,
  MM_ISOTROPIC = 7,
  MM_ANISOTROPIC = 8,
};

// Binary raster operations of pens and brushes.
enum : int {
  // The code minus one is a truth table whose bit number is pen * 2 + destination. R2_COPYPEN is
  // 13, and 12 is binary 1100: the result is 1 exactly where the pen is 1.
  R2_BLACK = 1,
  R2_NOTMERGEPEN = 2,
  R2_MASKNOTPEN = 3,
  R2_NOTCOPYPEN = 4,
  R2_MASKPENNOT = 5,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTMASKPEN = 8,
  R2_MASKPEN = 9,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13,
  R2_MERGEPENNOT = 14,
  R2_MERGEPEN = 15,
  R2_WHITE = 16,
};

// Ternary raster operations of block transfers.
enum : uint32_t {
  // Bits 16 to 23 are a truth table indexed by pattern * 4 + source * 2 + destination. In SRCCOPY
  // they are 0xCC, set wherever the source is 1; two equal hex digits there mean that the brush
  // has no influence.
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATPAINT = 0x00FB0A09,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// Pen styles.
enum : uint32_t {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5,
  PS_INSIDEFRAME = 6,
  PS_STYLE_MASK = 0x0F,
  PS_ENDCAP_ROUND = 0x000,
  PS_ENDCAP_SQUARE = 0x100,
  PS_ENDCAP_FLAT = 0x200,
  PS_ENDCAP_MASK = 0xF00,
  PS_JOIN_ROUND = 0x0000,
  PS_JOIN_BEVEL = 0x1000,
  PS_JOIN_MITER = 0x2000,
  PS_JOIN_MASK = 0xF000,
  PS_COSMETIC = 0x00000,
  PS_GEOMETRIC = 0x10000,
};

// Brush styles and hatches.
enum : uint32_t {
  BS_SOLID = 0,
  BS_NULL = 1,
  // The same value as BS_NULL, so a switch cannot have a case for both.
  BS_HOLLOW = 1,
  BS_HATCHED = 2,
  BS_PATTERN = 3,
  BS_DIBPATTERN = 5
};
enum : uint32_t {
  HS_HORIZONTAL = 0,
  HS_VERTICAL = 1,
  HS_FDIAGONAL = 2,
  HS_BDIAGONAL = 3,
  HS_CROSS = 4,
  HS_DIAGCROSS = 5,
};

// Background modes, fill modes, stretch modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// Text alignment.
enum : uint32_t {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  // Contains the bit of TA_RIGHT, as TA_BASELINE contains that of TA_BOTTOM. Mask with 6 or 24 and
  // compare, since testing single bits would confuse them.
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
  TA_RTLREADING = 256,
};

// ExtTextOut options.
enum : uint32_t { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10, ETO_PDY = 0x2000 };

// Flood fill kinds.
enum : uint32_t { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };

// Clip region combination.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

// DrawText flags.
enum : uint32_t {
  // DT_TOP and DT_LEFT have no bit of their own; they apply when the other alignment flags are
  // absent.
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_TABSTOP = 0x80,
  DT_NOCLIP = 0x100,
  DT_EXTERNALLEADING = 0x200,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_INTERNAL = 0x1000,
  DT_EDITCONTROL = 0x2000,
  DT_PATH_ELLIPSIS = 0x4000,
  DT_END_ELLIPSIS = 0x8000,
  DT_MODIFYSTRING = 0x10000,
  DT_RTLREADING = 0x20000,
  DT_WORD_ELLIPSIS = 0x40000,
  DT_NOFULLWIDTHCHARBREAK = 0x80000,
  DT_HIDEPREFIX = 0x100000,
  DT_PREFIXONLY = 0x200000,
};

// Font weights, character sets, pitch and family.
enum : int32_t {
  FW_DONTCARE = 0,
  FW_THIN = 100,
  FW_EXTRALIGHT = 200,
  FW_LIGHT = 300,
  FW_NORMAL = 400,
  FW_MEDIUM = 500,
  FW_SEMIBOLD = 600,
  FW_BOLD = 700,
  FW_EXTRABOLD = 800,
  FW_HEAVY = 900,
};
enum : uint8_t {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SYMBOL_CHARSET = 2,
  SHIFTJIS_CHARSET = 128,
  GREEK_CHARSET = 161,
  TURKISH_CHARSET = 162,
  BALTIC_CHARSET = 186,
  RUSSIAN_CHARSET = 204,
  EASTEUROPE_CHARSET = 238,
  OEM_CHARSET = 255,
};
enum : uint8_t {
  DEFAULT_PITCH = 0,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
  // The family sits in the high four bits and the pitch in the low ones: 0x31 is FF_MODERN with
  // FIXED_PITCH.
  FF_DONTCARE = 0x00,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
  FF_MODERN = 0x30,
  FF_SCRIPT = 0x40,
  FF_DECORATIVE = 0x50,
};
enum : uint8_t {
  OUT_DEFAULT_PRECIS = 0,
  OUT_TT_PRECIS = 4,
  CLIP_DEFAULT_PRECIS = 0,
  DEFAULT_QUALITY = 0,
  DRAFT_QUALITY = 1,
  PROOF_QUALITY = 2,
  NONANTIALIASED_QUALITY = 3,
  ANTIALIASED_QUALITY = 4,
};
// Pitch-and-family bits of text metrics. TMPF_FIXED_PITCH set means variable pitch.
enum : uint8_t { TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04, TMPF_DEVICE = 0x08 };

// Device capabilities.
enum : int {
  // Physical sizes are in millimetres, while HORZRES and VERTRES count pixels; GetClipBox uses the
  // latter for an unclipped device.
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  NUMCOLORS = 24,
  RASTERCAPS = 38,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  // Distance from the edge of the physical page to the printable area, in device units.
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
  TECHNOLOGY = 2,
};
// Answers to TECHNOLOGY. They share only the prefix with the DrawText flags: DT_RASDISPLAY equals
// DT_CENTER in value.
enum : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2, DT_METAFILE = 5 };
