#pragma once
// The document window's common-fragments command: the options dialog runs the search over the
// window's records, then the display dialog shows what every record contains, or a message says
// that nothing is common.

#include <cstdint>
#include <functional>

#include "analysis/model/commonfragments.h"

class TComponent;

// NRecords and GetStructure describe the window's current record set; ExportAccess is the
// database's export right, which the display dialog asks before it writes a file.
void ShowCommonFragments(TComponent* Owner, int32_t NRecords, const TGetStructureProc& GetStructure,
                         const std::function<bool()>& ExportAccess);
