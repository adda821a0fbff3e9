// The molecule record as stored in a database, in its current and its old form.

#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"

ZARN_FUZZ_TARGET(molrecord) {
  InitFuzzing();
  for (const bool current : {true, false}) {
    TMemoryStream s;
    s.WriteBuffer(data, static_cast<int64_t>(size));
    s.SetPosition(0);
    TSimpleMolecule mol;
    try {
      if (current)
        mol.LoadFromStreamEx(s, true, true);
      else
        mol.LoadFromStream(s, true, true);
    } catch (const Exception&) {
      // A damaged record raises by design.
    }
  }
  return 0;
}
