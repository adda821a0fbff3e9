#pragma once
// The catalogue operations of a document window: the analog search for a file of query structures
// (modes 4 and 5) and the record passes over supplier texts and structure codes (modes 1, 2 and 3).

#include <cstdint>
#include <functional>

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TDBManager;
class TEnumerator;

// Marks logical record Index (1-based) in the window.
using TSetRecordBookmark = std::function<void(int32_t Index, bool Value)>;

struct TAnalogOperation {
  AnsiString StringData1, StringData2;
  int32_t IntData1 = 0, intData2 = 0, intData3 = 0;
  int64_t Operation = 0;
};

// Runs mode Op.Operation over the records of List (the window's records of Database) from the
// window's current record CurrentPosition (1-based) or the first one, as the mode asks. The number of
// records changed or marked by modes 1, 2 and 3 (-1 when the mode never began; always -1 for the
// other modes). Raises Exception for arguments or a database the mode cannot work with, before any
// file is written, and EFCreateError or EWriteError when an output file cannot be written.
int32_t FindAnalogsWithSuppliers(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                                 int32_t CurrentPosition, const TDisplayRecCancelEvent& Progress,
                                 const TSetRecordBookmark& SetBookmark);

// The common weight c of two fragment-code lists of weights a and b as the Tanimoto value
// c / (a + b - c); 0 when either weight is 0.
float AnalogSimilarity(int32_t a, int32_t b, int32_t c);
