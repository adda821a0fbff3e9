#pragma once
// Values exchanged with automation clients as byte arrays: one dimension, low bound 1, values
// little-endian back to back. An array from a client is outside input: its type, dimension count,
// bounds and length are checked before a byte of it is read.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/variant.h"

// Empty for no values, else a byte array from 1 holding the values back to back.
Variant Int32ListToVariant(const std::vector<int32_t>& Values);
Variant Int64ListToVariant(const std::vector<int64_t>& Values);
// The values of a client's byte array; nothing unless it is a one-dimensional byte array from 1
// whose length is a positive multiple of the value's size.
std::optional<std::vector<int32_t>> Int32ListFromVariant(const Variant& Value);
std::optional<std::vector<int64_t>> Int64ListFromVariant(const Variant& Value);
// The bytes of a client's one-dimensional byte array from 1; nothing for anything else.
std::optional<std::vector<uint8_t>> BytesFromVariant(const Variant& Value);
