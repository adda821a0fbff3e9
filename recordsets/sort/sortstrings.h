#pragma once
// Numbers of the sort engine's texts in the string table (../strings.txt).

inline constexpr int sRangeError = 64848;      // "Range error"
inline constexpr int sSortingCaption = 64879;  // "Sorting..."
