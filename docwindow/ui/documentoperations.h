#pragma once
// The batch operations of the catalogue subsystem that a document window's performOperation hands
// its codes to; tests put recorders in their place to see the arguments.

#include <cstdint>
#include <functional>

#include "core/progressevent.h"
#include "recordsets/findanalogs.h"

class TDBManager;
class TEnumerator;

struct TDocumentOperations {
  std::function<void(TDBManager&, const TDisplayRecCancelEvent&)> BuildIDLookupFiles, WriteSupplierList;
  std::function<int32_t(const TAnalogOperation&, TDBManager&, const TEnumerator&, int32_t,
                        const TDisplayRecCancelEvent&, const TSetRecordBookmark&)>
      FindAnalogsWithSuppliers;
};

// The operations in use; the catalogue subsystem's own unless a test replaced them.
TDocumentOperations& DocumentOperations();
