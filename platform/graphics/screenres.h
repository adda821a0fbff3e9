#pragma once
// The resolution with which metafiles of structures, spectra, printed pages and plug-in pictures
// are sized: 96 pixels per inch at start; the spectrum window's metafile export stores the
// screen's resolution in it. Window coordinates and font sizes stay at the screen's logical 96
// (TScreen::PixelsPerInch).
// (Also named DisplayPixelsPerInch and MetafilePixelsPerInch: one value.)

#include <atomic>
#include <cstdint>

inline std::atomic<int32_t> ScreenPixelsPerInch{96};
