// The export of the CAS lookup library. The caller's buffer holds the query, a CAS number or an
// InChIKey ended by a zero byte; for a known compound the answer replaces it: a flag byte (1: the
// CAS number is confirmed), the name and the CAS number each after a 16-bit length (little-endian),
// then the compound's molecule record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#define NUMOREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Compound {
  const char* CAS;
  const char* InChIKey;
  const char* Name;
  bool Confirmed;
  std::initializer_list<uint8_t> Record;
};

const Compound kCompounds[] = {
#include "numoreltable.inc"
};

void AppendText(std::vector<uint8_t>& Out, const char* Text) {
  const size_t n = std::strlen(Text);
  Out.push_back(static_cast<uint8_t>(n & 0xFF));
  Out.push_back(static_cast<uint8_t>(n >> 8));
  Out.insert(Out.end(), Text, Text + n);
}

}  // namespace

NUMOREL_EXPORT bool CASPresent(char* Buffer, int32_t Size) {
  if (!Buffer || Size <= 0) return false;
  const std::string query(Buffer, strnlen(Buffer, static_cast<size_t>(Size)));
  for (const Compound& c : kCompounds) {
    if (query != c.CAS && query != c.InChIKey) continue;
    std::vector<uint8_t> answer{static_cast<uint8_t>(c.Confirmed ? 1 : 0)};
    AppendText(answer, c.Name);
    AppendText(answer, c.CAS);
    answer.insert(answer.end(), c.Record.begin(), c.Record.end());
    if (answer.size() > static_cast<size_t>(Size)) return false;
    std::memcpy(Buffer, answer.data(), answer.size());
    return true;
  }
  return false;
}
