/*
 * Decides from plain text alone whether the program may run and in which mode, comparing whole
 * names after raising only the letters a to z, so the result does not depend on the locale.
 */
#include "shell/startguard.h"

namespace {

AnsiString UpperAsciiLetters(AnsiString Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

}  // namespace

bool RunPermitted(const AnsiString& ExecutablePath) {
  const AnsiString path = UpperAsciiLetters(ExecutablePath);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == AnsiString::npos) end = path.size();
    // Whole components are compared: "/opt/Zarn/run" passes at its second name, while
    // "/opt/zarn2/run" does not.
    if (path.compare(start, end - start, "ZARN") == 0) return true;
    start = end + 1;
  }
  return false;
}

TStartMode StartModeOf(const std::vector<AnsiString>& Arguments) {
  for (const AnsiString& argument : Arguments) {
    // Other arguments, such as file names, are passed over and do not end the search.
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) continue;
    const AnsiString name = UpperAsciiLetters(argument.substr(1));
    if (name == "AUTOMATION" || name == "EMBEDDING") return TStartMode::Automation;
    if (name == "REGSERVER" || name == "REGSERVERPERUSER") return TStartMode::Register;
    if (name == "UNREGSERVER" || name == "UNREGSERVERPERUSER") return TStartMode::Unregister;
  }
  return TStartMode::Standalone;
}
