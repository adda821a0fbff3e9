#pragma once
// The names of the files of an export split into parts.

#include <cstdint>

#include "platform/rtl/types.h"

// FileName itself when Total <= PartSize; otherwise the name with "_<PartNo>" before its extension
// (data.sdf: data_1.sdf, data_2.sdf, ...). A name without extension gets no trailing dot.
AnsiString MakePartFileName(const AnsiString& FileName, int32_t PartNo, int32_t PartSize, int32_t Total);
