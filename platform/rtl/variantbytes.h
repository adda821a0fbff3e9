#pragma once
// Byte arrays made from bytes already in memory, for results that are collected first and handed
// to a client whole.

#include <cstdint>
#include <vector>

#include "platform/rtl/variant.h"

// A one-dimensional byte array from 1 that takes over the bytes, without copying them.
Variant VarArrayOfBytes(std::vector<std::uint8_t>&& bytes);
