#pragma once
// The record lists a document window exchanges with automation clients: byte arrays of
// little-endian Int32 record numbers or Int64 record identifiers (core/bytearrays.h), and the
// title naming the shown record.

#include <cstdint>
#include <vector>

#include "core/bytearrays.h"
#include "platform/rtl/types.h"

// Whether every number is a physical record number of a database of NTotalPhysical records.
bool ArePhysicalNumbers(const std::vector<int32_t>& Numbers, int32_t NTotalPhysical);
// "<database> [<record>]".
AnsiString EntryTitle(const AnsiString& DatabaseName, int32_t Record);
