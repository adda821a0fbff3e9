#pragma once
// Numbers of the engine's texts in the string table (strings.txt beside this file).

inline constexpr int sDamagedRecord = 4429;  // "Error in data! File %s, last entry %d."
inline constexpr int sLoadingCaption = 4437;
inline constexpr int sRenameFailed = 64576;
inline constexpr int sNotIndexField = 64837;  // "Field number %d is not index!"
inline constexpr int sRenameRetry = 64607;
inline constexpr int sPercentCompleted = 64609;
inline constexpr int sTemporaryDatabase = 64611;
inline constexpr int sIncorrectPassword = 64613;
inline constexpr int sRestrictedAccess = 64614;
inline constexpr int sOperationOpen = 64615;
inline constexpr int sOperationEdit = 64616;
inline constexpr int sOperationExport = 64617;
inline constexpr int sCannotCreate = 4410;
inline constexpr int sFileMissing = 4411;
inline constexpr int sNotDefinitionFile = 4412;
inline constexpr int sNewerVersion = 4413;
inline constexpr int sFileDamaged = 4415;
inline constexpr int sCannotWrite = 4417;
inline constexpr int sConvertFrom1 = 64592;
inline constexpr int sConvertFrom2 = 64593;
inline constexpr int sConvertFrom3 = 64594;
inline constexpr int sFormatConversion = 64595;
inline constexpr int sConversionWriteError = 64596;
inline constexpr int sMaybeNoDiskSpace = 64598;
inline constexpr int sNoDiskSpace = 64599;
inline constexpr int sLowMemory = 4414;
inline constexpr int sCannotOpenDatabase = 4416;
inline constexpr int sOverwriteDatabase = 4426;
inline constexpr int sEmptyDatabaseName = 4427;
inline constexpr int sShareViolation = 4428;
inline constexpr int sTerminatedByUser = 4438;
inline constexpr int sDeleteData = 4443;
inline constexpr int sIndexingCaption = 64577;
inline constexpr int sIndexingCancelled = 64578;
inline constexpr int sIndexesInconsistent = 64619;
inline constexpr int sRepairQuestion = 64620;
inline constexpr int sUnableToRecover = 64621;
inline constexpr int sFilesLost = 64622;
inline constexpr int sRepairCaption = 64623;
inline constexpr int sFilesRecovered = 64600;
inline constexpr int sFilesNotRecovered = 64601;
// The names of a new database's print form and print table, texts of the printing subsystem.
inline constexpr int sDefaultPrintForm = 4396;
inline constexpr int sDefaultPrintTable = 4397;
// A data file could not be rewritten without the deleted records.
inline constexpr int sCannotDeleteData = 4431;
