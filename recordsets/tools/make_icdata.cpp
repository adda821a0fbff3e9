// Writes a CAS cache file "icdata.bin" from a text file of lines "CAS-NUMBER INCHIKEY" (blank lines
// and lines starting with '#' skipped): 30-byte records sorted by the CAS number without its check
// digit, each the key length 25, the key without dashes and that number (Int32, little-endian).
//
// Usage: zarn_make_icdata <source> <output>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "recordsets/cascheck.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <source> <output>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[0] << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::pair<int32_t, std::string>> records;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string cas, key;
    fields >> cas >> key;
    key.erase(std::remove(key.begin(), key.end(), '-'), key.end());
    if (!CheckCASNumber(cas) || key.size() != 25) {
      std::cerr << argv[1] << ":" << number << ": not a CAS number and an InChIKey\n";
      return 1;
    }
    std::string digits = cas.substr(0, cas.size() - 2);
    digits.erase(digits.find('-'), 1);
    records.emplace_back(static_cast<int32_t>(std::stol(digits)), key);
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string bytes;
  for (const auto& [value, key] : records) {
    bytes += static_cast<char>(25);
    bytes += key;
    for (int shift = 0; shift < 32; shift += 8)
      bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::remove(argv[2]);
    std::cerr << argv[0] << ": cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
