// The plug-ins of the menu tests: service plug-ins with their menu captions and help plug-ins with
// their titles, one source built once for each with the MP_… definition of the one it stands for.
// A service keeps the commands it was asked to run, with whether a structure came with them.

#include <cstring>
#include <string>

#include "platform/rtl/hostabi.h"

#define MP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

#if defined(MP_HELPALPHA) || defined(MP_HELPBETA) || defined(MP_HELPGAMMA)
#if defined(MP_HELPALPHA)
constexpr const char* kTitle = "alpha help";
constexpr const char* kFile = "alpha.hlp";
#elif defined(MP_HELPBETA)
constexpr const char* kTitle = "Beta help";
constexpr const char* kFile = "beta.hlp";
#else
constexpr const char* kTitle = "gamma help";
constexpr const char* kFile = "gamma.hlp";
#endif
MP_EXPORT void GetHelpDescription(char* Title, char* FileName) {
  std::strcpy(Title, kTitle);
  std::strcpy(FileName, kFile);
}
#else
namespace {

#if defined(MP_THREE)
constexpr const char* kMenu = "";
constexpr const char* kItems = "Three tools|Run first|Run second";
#elif defined(MP_SINGLE)
constexpr const char* kMenu = "";
constexpr const char* kItems = "Single tool";
#elif defined(MP_TOOLSMENU)
constexpr const char* kMenu = "Tools";
constexpr const char* kItems = "Aardvark tool";
#elif defined(MP_LABUPPER)
constexpr const char* kMenu = " LAB WORK ";
constexpr const char* kItems = "Titrate|Start";
#elif defined(MP_LABLOWER)
constexpr const char* kMenu = "&Lab work";
constexpr const char* kItems = "Balance";
#else
constexpr const char* kMenu = "Zeta";
constexpr const char* kItems = "Zeta tool";
#endif

std::string gCalls;

}  // namespace

MP_EXPORT const char* MenuPluginCalls() {
  return gCalls.c_str();
}

MP_EXPORT ZarnBool InvokeService(int32_t Command, HGLOBAL* Data) {
  if (Command == 0) {
    const size_t size = std::strlen(kItems) + 1;
    *Data = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(*Data), kItems, size);
    GlobalUnlock(*Data);
    return 1;
  }
  gCalls += std::to_string(Command) + (*Data ? " structure;" : " none;");
  return 1;
}

MP_EXPORT int32_t GetMenuItemName(char* Buffer, int32_t MaxLen) {
  const auto length = static_cast<int32_t>(std::strlen(kMenu));
  if (length > MaxLen) return 0;
  std::memcpy(Buffer, kMenu, static_cast<size_t>(length));
  return length;
}
#endif
