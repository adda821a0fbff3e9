#pragma once
// The names of the files of an export split into parts.

#include <cstdint>

#include "platform/rtl/types.h"

// FileName itself when Total <= PartSize; otherwise the name with "_<PartNo>" before its extension
// (data.sdf: data_1.sdf, data_2.sdf, ...). A name without extension gets no trailing dot.
AnsiString MakePartFileName(const AnsiString& FileName, int32_t PartNo, int32_t PartSize, int32_t Total);

// The name without extension of part PartNo of a database copy whose name without extension is
// Base: Base itself when Total <= PartSize, else Base + "_<PartNo>" (a dot in Base's own name stays
// part of the name).
AnsiString MakePartBaseName(const AnsiString& Base, int32_t PartNo, int32_t PartSize, int32_t Total);
