// A library for library equations of calculated fields: it keeps what it was called with, so that
// the tests can read it back through LastCall.

#include <cstdint>
#include <cstring>
#include <string>

namespace {
std::string gText;
int32_t gLength = -1, gParam = -1;

float Keep(const char* Text, int32_t Length, int32_t Param) {
  gText.assign(Text, Length > 0 ? static_cast<size_t>(Length) : 0);
  gLength = Length;
  gParam = Param;
  return static_cast<float>(Length);
}
}  // namespace

extern "C" {
__attribute__((visibility("default"))) float CalculateData(const char* Text, int32_t Length, int32_t Param) {
  Keep(Text, Length, Param);
  return 42.5f;
}
__attribute__((visibility("default"))) float Calc_Mixed(const char* Text, int32_t Length, int32_t Param) {
  return Keep(Text, Length, Param);
}
// Keeps nothing: for calls from many threads at once.
__attribute__((visibility("default"))) float Pure_Length(const char*, int32_t Length, int32_t) {
  return static_cast<float>(Length);
}
// The last call's text (its bytes, the final NUL included), length and parameter.
__attribute__((visibility("default"))) const char* LastCall(int32_t* Length, int32_t* Param) {
  *Length = gLength;
  *Param = gParam;
  return gText.data();
}
}
