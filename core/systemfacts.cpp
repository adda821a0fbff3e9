/*
 * Fills a TSystemFacts from uname, three system text files and a few POSIX calls. The text files
 * become key-to-value maps from which single entries are picked. A source that fails leaves its
 * fields at their defaults and collecting goes on, so callers get partial facts rather than an
 * error.
 */
#include "core/systemfacts.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "platform/rtl/ansi.h"
#include "platform/rtl/osfilename.h"

namespace {

constexpr size_t NameLimit = 255;

// The limit counts UTF-8 bytes, before the conversion.
AnsiString FromSystem(std::string text) {
  if (text.size() > NameLimit) text.resize(NameLimit);
  return Utf8ToAnsi(text);
}

// Quotes are stripped along with blanks because os-release may quote its values.
std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\"");
  const size_t e = s.find_last_not_of(" \t\"\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// "key: value" or "key=value" lines of a system file; the first value of each key.
std::map<std::string, std::string> ReadKeyValues(const char* path, char separator) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    // emplace leaves an existing key alone, so cpuinfo, which repeats its keys for each processor,
    // yields the first processor's model.
    values.emplace(Trimmed(line.substr(0, at)), Trimmed(line.substr(at + 1)));
  }
  return values;
}

int64_t Kilobytes(const std::map<std::string, std::string>& meminfo, const char* key) {
  const auto it = meminfo.find(key);
  if (it == meminfo.end()) return -1;
  try {
    // stoll stops at the first character after the digits: "16314532 kB" gives 16314532. Text
    // without a number throws and becomes -1.
    return std::stoll(it->second);
  } catch (...) {
    return -1;
  }
}

}  // namespace

TSystemFacts CollectSystemFacts(const AnsiString& folder) {
  TSystemFacts facts;
  utsname uts{};
  const bool haveUname = uname(&uts) == 0;
  const auto osRelease = ReadKeyValues("/etc/os-release", '=');
  if (auto it = osRelease.find("PRETTY_NAME"); it != osRelease.end() && !it->second.empty())
    facts.OSName = FromSystem(it->second);
  else if (haveUname)
    facts.OSName = FromSystem(uts.sysname);
  if (haveUname) facts.OSVersion = FromSystem(uts.release);

  const auto cpuinfo = ReadKeyValues("/proc/cpuinfo", ':');
  if (auto it = cpuinfo.find("model name"); it != cpuinfo.end() && !it->second.empty())
    facts.CPU = FromSystem(it->second);
  else if (haveUname)
    facts.CPU = FromSystem(uts.machine);

  const auto meminfo = ReadKeyValues("/proc/meminfo", ':');
  facts.TotalMemoryKB = Kilobytes(meminfo, "MemTotal");
  facts.AvailableMemoryKB = Kilobytes(meminfo, "MemAvailable");
  const int64_t swapTotal = Kilobytes(meminfo, "SwapTotal"), swapFree = Kilobytes(meminfo, "SwapFree");
  // Keeps the -1 markers out of the sums and the divisor above zero. With 4000 available and 1000
  // swap free, of 8000 and 2000, the result is 50.
  if (facts.TotalMemoryKB > 0 && facts.AvailableMemoryKB >= 0 && swapTotal >= 0 && swapFree >= 0) {
    facts.AvailableMemoryPercent =
        static_cast<int32_t>(std::nearbyint(100.0 * static_cast<double>(facts.AvailableMemoryKB + swapFree) /
                                            static_cast<double>(facts.TotalMemoryKB + swapTotal)));
  }

  facts.UserName = LoginUserName();
  // The spare zero byte ends the text even when the host name fills all 255 bytes.
  char host[NameLimit + 1] = {};
  if (gethostname(host, NameLimit) == 0) facts.ComputerName = FromSystem(host);

  struct statvfs disk {};
  const std::string path = folder.empty() ? std::string(".") : OsFileName(folder);
  // Widened to 64 bits before multiplying, so large disks do not overflow.
  if (statvfs(path.c_str(), &disk) == 0)
    facts.FreeDiskMB = static_cast<int64_t>(static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize / 1000000u);
  return facts;
}

AnsiString LoginUserName() {
  const passwd* pw = getpwuid(geteuid());
  return pw != nullptr && pw->pw_name != nullptr ? FromSystem(pw->pw_name) : AnsiString();
}
