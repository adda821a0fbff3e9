/*
 * Checks input arrays before a spectrum takes them and adjusts its bounds in place.
 */
#include "spectra/boundrules.h"

#include "core/virtarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t SNoData = 7101;
constexpr int32_t SXYInconsistent = 7102;

}  // namespace

bool CheckInputArrays(std::initializer_list<const TFloatListar*> arrays) {
  for (const TFloatListar* a : arrays)
    if (a == nullptr) {
      MessageDlg(GetResString(SNoData), mtError, {mbOK});
      return false;
    }
  // Runs after the null check, since it dereferences every array.
  for (const TFloatListar* a : arrays)
    if (a->MaxIndex() != (*arrays.begin())->MaxIndex()) {
      MessageDlg(GetResString(SXYInconsistent), mtError, {mbOK});
      return false;
    }
  return true;
}

void WidenRange(float& a, float& b, double fraction) {
  // For 0 to 10 with fraction 0.1, a becomes −1, then b grows by a tenth of 11 to 11.1.
  a = static_cast<float>(a - (double(b) - a) * fraction);
  b = static_cast<float>(b + (double(b) - a) * fraction);
}

void SeparateRange(float& a, float& b) {
  if (a != b) return;
  a -= 1;
  b += 1;
}
