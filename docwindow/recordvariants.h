#pragma once
// The record lists a document window exchanges with automation clients: byte arrays (one
// dimension, low bound 1) of little-endian Int32 record numbers or Int64 record identifiers, and
// the title naming the shown record. An array from a client is outside input: its type, dimension
// count, bounds and length are checked before a byte of it is read.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

// Empty for no values, else a byte array from 1 holding the values back to back.
Variant Int32ListToVariant(const std::vector<int32_t>& Values);
Variant Int64ListToVariant(const std::vector<int64_t>& Values);
// The values of a client's byte array; nothing unless it is a one-dimensional byte array from 1
// whose length is a positive multiple of the value's size.
std::optional<std::vector<int32_t>> Int32ListFromVariant(const Variant& Value);
std::optional<std::vector<int64_t>> Int64ListFromVariant(const Variant& Value);
// Whether every number is a physical record number of a database of NTotalPhysical records.
bool ArePhysicalNumbers(const std::vector<int32_t>& Numbers, int32_t NTotalPhysical);
// The answer of a search over a list of structures: the hit count (-1 when it was cancelled)
// followed by the hits' physical numbers.
Variant MultiSearchResultToVariant(int32_t HitCount, const std::vector<int32_t>& Hits);
// "<database> [<record>]".
AnsiString EntryTitle(const AnsiString& DatabaseName, int32_t Record);
