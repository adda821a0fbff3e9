#pragma once
// The glyphs of the structure editor's page buttons: the commands that have one, in the order of
// the editor's image list, and the names under which the program's bitmaps hold them.

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

// Image i of the editor's image list is the glyph of command GlyphTable[i].
extern const std::array<int16_t, 128> GlyphTable;

// Position of the command in GlyphTable; -1 when it has no glyph.
int GlyphIndex(int Command);
// The bitmap resource of the command's glyph: "GLYPH" followed by the number ("GLYPH614").
AnsiString GlyphResourceName(int Command);
