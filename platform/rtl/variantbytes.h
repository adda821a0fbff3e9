#pragma once
// Byte arrays made from bytes already in memory, for results that are collected first and handed
// to a client whole.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtl/variant.h"

// A one-dimensional byte array from 1 that takes over the bytes, without copying them.
Variant VarArrayOfBytes(std::vector<std::uint8_t>&& bytes);
// Copies Size bytes to the start of the one-dimensional byte array A, lengthened to Size elements
// when it is shorter (a longer one keeps its later bytes). Raises for another variant, and when A
// is locked and would have to grow.
void VarArrayWriteBytes(Variant& A, const void* Data, std::size_t Size);
