#pragma once
// The options of the find and replace dialogs, kept as a set: the option numbered n is bit n.

#include <cstdint>

using TFindOptions = uint32_t;

inline constexpr TFindOptions frFindNext = 1u << 1;
inline constexpr TFindOptions frMatchCase = 1u << 5;
inline constexpr TFindOptions frReplace = 1u << 9;
inline constexpr TFindOptions frReplaceAll = 1u << 10;
inline constexpr TFindOptions frWholeWord = 1u << 11;
