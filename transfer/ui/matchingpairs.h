#pragma once
// How many pairs the "Matching records" window of a comparison lists as lines (the later pairs are
// kept without a line), and what the user is told when a comparison found more.

#include <cstdint>

inline constexpr int32_t kListedPairs = 1000;
inline constexpr char StrListCapped[] =
    "Only first 1000 identical pairs can be displayed. Use the Save button to get a complete list of all "
    "pairs";
