#pragma once
// Numbers of the texts of the database-properties and password dialogs in the string table
// (recordsets/strings.txt).

inline constexpr int sOpeningPassword = 64758;       // "opening password"
inline constexpr int sEditingPassword = 64759;       // "editing password"
inline constexpr int sExportingPassword = 64760;     // "exporting password "
inline constexpr int sOldPasswordIncorrect = 64761;  // "Old password is incorrect"
