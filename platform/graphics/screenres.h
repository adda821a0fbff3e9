#pragma once
// The program's logical screen resolution. Window coordinates, font sizes and the pixel sizes the
// program keeps in its files are given at this resolution on every display.
// (Also named DisplayPixelsPerInch and MetafilePixelsPerInch: one value.)

#include <cstdint>

constexpr int32_t ScreenPixelsPerInch = 96;
