#pragma once
// Reversible masking of the stored 32-bit value of a protected field.

#include <cstdint>

// The mask's default; the setting "ProtectedValueMask" under Software\Norvane\Vomar replaces it.
inline constexpr uint32_t DefaultProtectedValueMask = 0x6C3A95E7u;

// Reads the mask from the settings now.
uint32_t ReadProtectedValueMask();
// The mask in use: read from the settings at its first use.
uint32_t ProtectedValueMask();
// value := value xor the mask; applying it twice restores the value.
void ScrambleProtectedValue(uint32_t& value);
void ScrambleProtectedValue(int32_t& value);
void ScrambleProtectedValue(float& value);
