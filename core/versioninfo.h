#pragma once
// The program's version information, taken from the build (project version and build date) and
// read once at start-up for the about box and for program lines of exported files.

#include <cstdint>

#include "platform/rtl/types.h"

// The fixed file-information record: thirteen 32-bit words.
struct TVSFixedFileInfo {
  uint32_t dwSignature;
  uint32_t dwStrucVersion;
  uint32_t dwFileVersionMS;
  uint32_t dwFileVersionLS;
  uint32_t dwProductVersionMS;
  uint32_t dwProductVersionLS;
  uint32_t dwFileFlagsMask;
  uint32_t dwFileFlags;
  uint32_t dwFileOS;
  uint32_t dwFileType;
  uint32_t dwFileSubtype;
  uint32_t dwFileDateMS;
  uint32_t dwFileDateLS;
};

// The version texts by key; filled by ReadVersionInfo.
extern AnsiString Comments, CompanyName, FileDescription, InternalName, FileVersion, LegalCopyright,
    LegalTrademarks, OriginalFilename, ProductVersion, ProductName, SpecialBuild, PrivateBuild;
extern TVSFixedFileInfo FixedFileInfo;

// Fills the texts and the record; runs at start-up.
void ReadVersionInfo();
// The value of one version key ("FileVersion", ...); empty when there is none.
WideString GetVersionString(const AnsiString& key);
