#include "core/versioninfo.h"

#include <string_view>

#include "platform/rtl/ansi.h"

// ZARN_VERSION_MAJOR/MINOR/PATCH and ZARN_BUILD_DATE come from the build (core/CMakeLists.txt).
#define ZARN_STR2(x) #x
#define ZARN_STR(x) ZARN_STR2(x)

AnsiString Comments, CompanyName, FileDescription, InternalName, FileVersion, LegalCopyright, LegalTrademarks,
    OriginalFilename, ProductVersion, ProductName, SpecialBuild, PrivateBuild;
TVSFixedFileInfo FixedFileInfo{};

namespace {

constexpr std::string_view VersionText =
    ZARN_STR(ZARN_VERSION_MAJOR) "." ZARN_STR(ZARN_VERSION_MINOR) "." ZARN_STR(ZARN_VERSION_PATCH);

struct TVersionValue {
  std::string_view Key;
  std::string_view Value;
  AnsiString* Text;
};

const TVersionValue VersionValues[] = {
    {"Comments", "Built " ZARN_BUILD_DATE, &Comments},
    {"CompanyName", "Norvane", &CompanyName},
    {"FileDescription", "Zarn chemical database", &FileDescription},
    {"InternalName", "Zarn", &InternalName},
    {"FileVersion", VersionText, &FileVersion},
    {"LegalCopyright", "Copyright (C) Norvane", &LegalCopyright},
    {"LegalTrademarks", "", &LegalTrademarks},
    {"OriginalFilename", "zarn", &OriginalFilename},
    {"ProductVersion", VersionText, &ProductVersion},
    {"ProductName", "Zarn", &ProductName},
    {"SpecialBuild", "", &SpecialBuild},
    {"PrivateBuild", "", &PrivateBuild},
};

// The version is read when the program starts, as the unit's initialization.
const bool VersionInfoRead = (ReadVersionInfo(), true);

}  // namespace

WideString GetVersionString(const AnsiString& key) {
  for (const TVersionValue& v : VersionValues)
    if (v.Key == key) return AnsiToWide(v.Value);
  return WideString();
}

void ReadVersionInfo() {
  for (const TVersionValue& v : VersionValues) *v.Text = WideToAnsi(GetVersionString(AnsiString(v.Key)));
  const uint32_t ms = (uint32_t{ZARN_VERSION_MAJOR} << 16) | uint32_t{ZARN_VERSION_MINOR};
  const uint32_t ls = uint32_t{ZARN_VERSION_PATCH} << 16;
  FixedFileInfo =
      TVSFixedFileInfo{0xFEEF04BDu, 0x00010000u, ms, ls, ms, ls, 0x3Fu, 0, 0x00040004u, 1, 0, 0, 0};
}
