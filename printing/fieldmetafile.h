#pragma once
// The picture of one field of a record as an Enhanced Metafile, for the automation interface and
// for exporting a record's fields: structures, atom-assigned data written at the structure's atoms,
// number arrays and function graphs as diagrams, and plug-in field types.

#include <cstdint>
#include <memory>

#include "platform/graphics/metafile.h"

class TFullEntryContent;

// The picture of value FieldIndex (0-based) of the record, Width x Height screen pixels; nil for a
// value that gives none. DiagramKind for two-column arrays: 2 sticks, 3 spline (SplineMode its
// drawing), 4 points with a least-squares line. FontHeight: label height in screen pixels (0 means
// -14). Failures while drawing pass to the caller.
std::unique_ptr<TMetafile> FieldToMetafile(TFullEntryContent& Content, int32_t FieldIndex, int32_t Width,
                                           int32_t Height, int32_t DiagramKind, int32_t SplineMode,
                                           bool XAscending, bool ShowYScale, bool ShowLabels,
                                           int32_t FontHeight);
