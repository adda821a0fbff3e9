#pragma once
// Every picture of the structure editor and its dialogs, with what it shows: the page-button
// glyphs, the speed-bar bitmaps "M801" to "M835", the pictures of the display-option items and the
// indicator lights. make_editor_pictures draws them into the program's bitmaps at build time.

#include <QImage>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/rtl/types.h"

enum class TPictureKind { Glyph, SpeedBar, Option, Light };

struct TPictureEntry {
  AnsiString Name;  // the bitmap resource
  TPictureKind Kind;
  int Command;         // glyphs and speed-bar bitmaps: the command number, else 0
  AnsiString Caption;  // the tool's name, the item's text or the light's colour and set
  int Width, Height;
  std::string Recipe;  // picturerecipe.h
};

// Glyphs, lights and speed-bar bitmaps are drawn on this colour, which the controls draw
// transparently (the colour of the bottom-left pixel).
constexpr TColor PictureTransparentColor = clOlive;

// The pictures in the order the generator writes them: glyphs in the editor's image-list order,
// then "M801" to "M835", the option pictures and the lights.
const std::vector<TPictureEntry>& EditorPictures();
// The pixels of one picture (32 bits, opaque).
QImage DrawPicture(const TPictureEntry& Entry);
