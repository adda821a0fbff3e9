#include "recordsets/cascheck.h"

#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace {

bool AllDigits(const AnsiString& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The digits of a valid CAS number without its dashes, as an unsigned 32-bit value.
uint32_t DigitsValue(const AnsiString& cas) {
  uint32_t v = 0;
  for (char c : cas)
    if (c != '-') v = v * 10 + static_cast<uint32_t>(c - '0');
  return v;
}

}  // namespace

bool CASCheckDigitValid(int64_t Value) {
  if (Value < 0) return false;
  const AnsiString s = "00" + IntToStr(Value);
  int sum = 0;
  int k = 1;
  for (size_t i = s.size() - 1; i-- > 0; ++k) sum += ((s[i] - '0') * k) % 10;
  return s.back() - '0' == sum % 10;
}

bool CheckCASNumber(const AnsiString& Text) {
  const size_t dash = Text.find('-');
  if (dash == std::string::npos) return false;
  const AnsiString before = Text.substr(0, dash), rest = Text.substr(dash + 1);
  if (rest.size() != 4 || rest[2] != '-') return false;
  // Only plain decimal digits: text from outside must not pass as a hexadecimal or signed number.
  const AnsiString digits = before + rest.substr(0, 2) + rest[3];
  int64_t value = 0;
  return AllDigits(digits) && TryStrToInt64(digits, value) && CASCheckDigitValid(value);
}

void ParseCASNumberList(AnsiString& Text, AnsiString& First, const AnsiString& Separator) {
  First.clear();
  const AnsiString text = Trim(Text);
  std::vector<std::pair<AnsiString, uint32_t>> kept;
  size_t start = 0;
  for (;;) {
    const size_t end = Separator.empty() ? std::string::npos : text.find(Separator, start);
    const AnsiString line =
        Trim(std::string_view(text).substr(start, end == std::string::npos ? end : end - start));
    if (!line.empty() && CheckCASNumber(line)) kept.emplace_back(line, DigitsValue(line));
    if (end == std::string::npos) break;
    start = end + Separator.size();
  }
  // The exchange sort of the stored lists, so that of equal numbers the same text stays.
  for (size_t i = 0; i < kept.size(); ++i)
    for (size_t j = i + 1; j < kept.size(); ++j)
      if (kept[j].second < kept[i].second) std::swap(kept[i], kept[j]);
  AnsiString joined;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0 && kept[i].second == kept[i - 1].second) continue;
    if (First.empty()) First = kept[i].first;
    if (!joined.empty()) joined += Separator;
    joined += kept[i].first;
  }
  Text = joined;
}
