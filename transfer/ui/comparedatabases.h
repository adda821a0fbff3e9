#pragma once
// Finding the records of a source window whose value in one field is identical to the value of a
// field in the records of a destination window (the same window for the duplicates inside one
// database). Candidates come from equal sort keys only; structures are compared by the stored
// InChIKeys where they suffice. Identical pairs become hits in both windows and fill the "Matching
// records" window; the interactive form asks "Records with identical data" for each pair, the
// automatic form with two identifier lists collects the pairs' identifiers instead of hits.

#include <cstdint>

#include "platform/rtl/types.h"

class TMDIChild;
class TStrings;

struct TCompareDatabasesOptions {
  int32_t SourcePos = 0;  // 0: pairs are listed destination first; otherwise source first
  int32_t SourceFieldNo = 0;
  int32_t DestinationFieldNo = 0;
  // Texts: 1 case-sensitive; structures: the tautomer choice (0 all, 1 exact, 2 tautomers only);
  // others: 1 with the largest fragment only.
  int32_t IntegerValue = 0;
  int32_t StereoSearchType = -1;     // -1 none, 0 "Make", 1 "Hard"
  int32_t SaltPartTypeCompare = -1;  // -1 not offered, 0 off, 1 the largest fragment only
  bool IsVisual = true;
  TStrings* IDSource = nullptr;  // with IDDestination in the automatic form: identifiers, no hits
  TStrings* IDDestination = nullptr;
  AnsiString IDFieldName;
};

// Destination is the window itself; false when cancelled (progress window or dialog) or when its
// preparation failed. The hits set so far stay.
bool CompareDatabases(TMDIChild& Destination, TMDIChild& Source, const TCompareDatabasesOptions& Options);
