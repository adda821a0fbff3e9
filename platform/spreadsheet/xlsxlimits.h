#pragma once
// Limits on workbooks read from outside: a file beyond them is refused before it is unpacked.

#include <cstdint>

namespace xlsx {

inline constexpr int64_t MaxEntries = 10000;
inline constexpr int64_t MaxEntrySize = int64_t{512} << 20;  // unpacked bytes of one part
inline constexpr int64_t MaxTotalSize = int64_t{1} << 30;    // unpacked bytes of all parts
// Parts beyond this size may not unpack to more than MaxRatio times their packed size: zip bombs
// reach a thousand and more, sheets of real data stay far below.
inline constexpr int64_t RatioCheckedSize = int64_t{1} << 20;
inline constexpr int64_t MaxRatio = 200;
inline constexpr int64_t MaxCells = 20000000;
inline constexpr int32_t MaxSheets = 1000;
inline constexpr int32_t MaxXmlDepth = 64;

}  // namespace xlsx
