#pragma once
// Reading placeable Windows metafiles (the older 16-bit format with a position header).

#include <string>

#include "platform/graphics/gdidevice.h"

struct TPlaceableHeader {
  TRect Box;          // in metafile units
  uint16_t Inch = 0;  // metafile units per inch
};

// Reads the position header; false when the bytes are not a placeable Windows metafile.
bool ReadPlaceableHeader(const std::string& wmf, TPlaceableHeader& header);

// Plays the metafile onto dc with its box stretched into dest (logical units of dc).
void PlayPlaceableMetaFile(HDC dc, const std::string& wmf, const TRect& dest);
