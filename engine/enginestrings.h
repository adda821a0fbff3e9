#pragma once
// Numbers of the engine's texts in the string table (strings.txt beside this file).

inline constexpr int sDamagedRecord = 4429;  // "Error in data! File %s, last entry %d."
inline constexpr int sLoadingCaption = 4437;
inline constexpr int sRenameFailed = 64576;
inline constexpr int sRenameRetry = 64607;
inline constexpr int sPercentCompleted = 64609;
