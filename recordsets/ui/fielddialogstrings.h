#pragma once
// Numbers of the texts of the record-set command dialogs in the string table (recordsets/strings.txt).

inline constexpr int sNoRealField = 64751;           // "No field type of REAL was defined fot the database"
inline constexpr int sSetNameEmpty = 64753;          // "Set name must be non-empty"
inline constexpr int sSetNameLettersDigits = 64754;  // "Set name can contain only letters and digits-..."
inline constexpr int sSetNameExists = 64755;         // "Set with name %s already exists!"
inline constexpr int sArraySizesDiffer = 64778;      // "Array sizes are different"
inline constexpr int sSelectAField = 64803;          // "One should select a field"
inline constexpr int sValueIsEmpty = 64804;          // "Value is empty. Do you really want to clear ..."
inline constexpr int sCannotIncrement = 64805;       // "Can not increment field of type %s"
inline constexpr int sNotANumber = 64806;            // "%s is not %s number! %s number %s has to be ..."
inline constexpr int sInsertOnlyText = 64807;        // "Insert or append is available only for ..."
