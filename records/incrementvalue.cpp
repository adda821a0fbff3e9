// The next auto-increment value of a text.

#include <cstdint>
#include <limits>

#include "core/undef.h"
#include "records/singleentry.h"
#include "records/valuetext.h"

namespace {

// Steps 0-8, A-Y and a-y to the next character; false for every other character.
bool IncrementValueChar(char& c) {
  if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) {
    ++c;
    return true;
  }
  return false;
}

char ResetChar(char c) {
  if (c >= '0' && c <= '9') return '0';
  if (c >= 'A' && c <= 'Z') return 'A';
  if (c >= 'a' && c <= 'z') return 'a';
  return c;
}

// The number plus 1 in the exponent form; false when S does not read as a number.
bool StepReal(AnsiString& S) {
  double value = 0;
  if (!S.empty() && (!TextToReal(S, value) || IsUndefReal(value))) return false;
  S = RealExponentText(static_cast<float>(value + 1));
  return true;
}

void StepOdometer(AnsiString& S) {
  for (size_t i = S.size(); i-- > 0;) {
    if (IncrementValueChar(S[i])) {
      for (size_t k = i + 1; k < S.size(); ++k) S[k] = ResetChar(S[k]);
      return;
    }
  }
  const char first = S[0];
  if (first >= '0' && first <= '9') {
    S.assign(S.size(), '0');
    S.insert(0, 1, '1');
  } else if (first >= 'A' && first <= 'Z') {
    S.assign(S.size(), 'A');
    S.insert(0, 1, 'A');
  } else if (first >= 'a' && first <= 'z') {
    S.assign(S.size(), 'a');
    S.insert(0, 1, 'a');
  } else {
    S.insert(0, 1, '1');
  }
}

}  // namespace

void IncrementValueText(AnsiString& S, int32_t FieldType) {
  if (FieldType == ftv::Real || FieldType == ftv::RealUnits) {
    StepReal(S);
    return;
  }
  if (FieldType == ftv::Integer) {
    int32_t value = 0;
    if (S.empty()) {
      S = "1";
    } else if (TextToInt(S, value) && value != UndefInteger && value < std::numeric_limits<int32_t>::max()) {
      S = std::to_string(value + 1);
    }
    return;
  }
  if (S.empty()) return;
  if (S.find('E') != AnsiString::npos && FieldType != ftv::ANSIString && StepReal(S)) return;
  StepOdometer(S);
}
