#pragma once
// Open Babel's InChIKeys of SMILES texts, run here as the independent judge of the SMILES tests.

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace smiles_test {

// The key of one SMILES text; empty when Open Babel gives none.
inline std::string OpenBabelKey(const std::string& smiles) {
  const std::string command = "echo '" + smiles + "' | obabel -ismi -oinchikey 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return {};
  char line[256] = {};
  const bool read = fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  std::string key = read ? line : "";
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
  return key;
}

// The keys of a file of "SMILES title" lines, by title.
inline std::map<std::string, std::string> OpenBabelKeys(const std::string& file) {
  std::map<std::string, std::string> keys;
  FILE* p = popen(("obabel -ismi '" + file + "' -oinchikey -xt 2>/dev/null").c_str(), "r");
  if (p == nullptr) return keys;
  char line[512];
  while (fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::string key, title;
    if (in >> key >> title) keys[title] = key;
  }
  pclose(p);
  return keys;
}

}  // namespace smiles_test
