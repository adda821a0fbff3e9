#pragma once
// Numbers of the texts of stored sets, set equations and set operations in the string table (strings.txt).

inline constexpr int sFullSet = 64808;               // "<full set>"
inline constexpr int sSameDatasets = 64809;          // "You should select different datasets ..."
inline constexpr int sInversionOfFullSet = 64810;    // "Empty set will be generated as inversion ..."
inline constexpr int sIDTypesDiffer = 64811;         // "Type of fields for both ID have to be the same ..."
inline constexpr int sAPlusBOfTwoDatabases = 64812;  // "Can not perform logical operation A+B ..."
inline constexpr int sNoIDField = 61100;             // "No indexed integer or text line field pairs ..."
inline constexpr int sUnbalancedBrackets = 64816;    // "Unbalanced brackets"
inline constexpr int sUnknownSetName = 64817;        // "Unknown command or set name: %s. ..."
inline constexpr int sCannotParseEquation = 64818;   // "Cannot parse equation: %s"
inline constexpr int sFieldNamesDiffer = 64819;      // "Field names are different in sets"
inline constexpr int sNewSetCaption = 64820;         // "New set"
inline constexpr int sSetNamePrompt = 64821;         // "Set name"
inline constexpr int sFinalSetEmpty = 64822;         // "Final set is empty. It is no good to save it"
inline constexpr int sClickHeaderToSort = 64823;     // "Click at header to sort"
inline constexpr int sReallyDeleteSet = 64847;       // "Set %s will be deleted irrecoverably! Really delete?"
