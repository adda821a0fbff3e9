#pragma once
// Building the main table's address cache "<base>.adb" and index file "<base>.idx" of a database in
// one pass over its data files, reading every record once, without opening the database in full:
// the way a database without a usable cache gets one. The files have the layouts the engine's own
// cache writer gives them, so that the next open reads them instead of the records.

#include "core/progressevent.h"
#include "platform/rtl/types.h"

// DatabaseName: the database's path, with or without the definition-file extension. Progress (may
// be empty) is called with a nil sender, the number of data files and the numbers probed so far
// after each data-file number probed, the last probe (the missing number) included; setting
// IsCancelled ends the pass. False only when cancelled, leaving no cache and no index file; true
// also without data files (nothing written). A data file whose record cannot be read ends at that
// record, and a write that falls short leaves no cache. Raises what opening the definition raises.
bool WriteAllIndexFile(const AnsiString& DatabaseName, const TDisplayRecCancelEvent& Progress);

// Gives the engine's open the one-pass build, with the shared progress window as its progress.
void RegisterAddressCacheBuild();
