#pragma once
// Reading Enhanced Metafiles: the header, and playing the records onto any device.

#include <string>

#include "platform/graphics/gdidevice.h"

struct TEmfHeader {
  TRect Bounds;  // device units, inclusive
  TRect Frame;   // 0.01 mm, inclusive
  uint32_t Bytes = 0;
  uint32_t Records = 0;
  uint16_t Handles = 0;
  TSize Device;       // reference device in pixels
  TSize Millimeters;  // reference device in millimetres
  TSize Micrometers;  // reference device in micrometres (from the millimetres when absent)
};

// Reads the header; false when the bytes do not start an Enhanced Metafile.
bool ReadEmfHeader(const std::string& emf, TEmfHeader& header);

// Plays the metafile onto dc with its frame stretched into dest (logical units of dc). The
// state of dc is the same afterwards. Throws EInvalidGraphic for a bad header; a damaged record
// ends the playback.
void PlayEnhMetaFile(HDC dc, const std::string& emf, const TRect& dest);
