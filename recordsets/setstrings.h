#pragma once
// Numbers of the texts of stored sets and set equations in the string table (strings.txt).

inline constexpr int sUnbalancedBrackets = 64816;   // "Unbalanced brackets"
inline constexpr int sUnknownSetName = 64817;       // "Unknown command or set name: %s. ..."
inline constexpr int sCannotParseEquation = 64818;  // "Cannot parse equation: %s"
inline constexpr int sFieldNamesDiffer = 64819;     // "Field names are different in sets"
inline constexpr int sNewSetCaption = 64820;        // "New set"
inline constexpr int sSetNamePrompt = 64821;        // "Set name"
inline constexpr int sFinalSetEmpty = 64822;        // "Final set is empty. It is no good to save it"
inline constexpr int sClickHeaderToSort = 64823;    // "Click at header to sort"
inline constexpr int sReallyDeleteSet = 64847;      // "Set %s will be deleted irrecoverably! Really delete?"
