#include "core/protectedvalue.h"

#include <bit>

#include "platform/rtl/settings.h"

uint32_t ReadProtectedValueMask() {
  TRegistry registry(KEY_READ);
  if (registry.OpenKeyReadOnly("Software\\Norvane\\Vomar") && registry.ValueExists("ProtectedValueMask"))
    return static_cast<uint32_t>(registry.ReadInteger("ProtectedValueMask"));
  return DefaultProtectedValueMask;
}

uint32_t ProtectedValueMask() {
  static const uint32_t mask = ReadProtectedValueMask();
  return mask;
}

void ScrambleProtectedValue(uint32_t& value) {
  value ^= ProtectedValueMask();
}

void ScrambleProtectedValue(int32_t& value) {
  value = std::bit_cast<int32_t>(std::bit_cast<uint32_t>(value) ^ ProtectedValueMask());
}

void ScrambleProtectedValue(float& value) {
  value = std::bit_cast<float>(std::bit_cast<uint32_t>(value) ^ ProtectedValueMask());
}
