#pragma once
// The window metrics that Windows' GetSystemMetrics answers, for the frames and captions our own
// windows draw: fixed values at 96 pixels per inch.

#include <cstdint>

constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXVSCROLL = 2;  // a vertical scroll bar's width
constexpr int32_t SM_CYHSCROLL = 3;  // a horizontal scroll bar's height
constexpr int32_t SM_CYCAPTION = 4;
constexpr int32_t SM_CXBORDER = 5;
constexpr int32_t SM_CYBORDER = 6;
constexpr int32_t SM_CXDLGFRAME = 7;
constexpr int32_t SM_CYDLGFRAME = 8;
constexpr int32_t SM_CXFULLSCREEN = 16;
constexpr int32_t SM_CYFULLSCREEN = 17;
constexpr int32_t SM_CXSIZE = 30;  // a caption button
constexpr int32_t SM_CYSIZE = 31;
constexpr int32_t SM_CXFRAME = 32;
constexpr int32_t SM_CYFRAME = 33;

// The metric's value in logical pixels; 0 for a metric the table does not hold. The screen and
// full-screen client sizes follow the screen; the full-screen client leaves out a caption.
int32_t GetSystemMetrics(int32_t Index);
