/*
 * Chooses the routine for a catalogue operation by its numeric code and hands on the arguments.
 * Codes 0 to 3 return what their routine returns, while the others give -1 after their work is
 * done.
 */
#include "recordsets/findanalogs.h"

#include "engine/enumerator.h"
#include "platform/rtl/files.h"
#include "recordsets/recordloop.h"

int32_t FindAnalogsWithSuppliers(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                                 int32_t CurrentPosition, const TDisplayRecCancelEvent& Progress,
                                 const TSetRecordBookmark& SetBookmark) {
  // The 1-based window position becomes a 0-based start: 5 turns into 4, and 0 or a negative
  // number starts at 0.
  const int32_t current = CurrentPosition > 0 ? CurrentPosition - 1 : 0;
  switch (Op.Operation) {
    case 0:
      return SpreadsheetReplacement(Op, Progress);
    case 1:
      return StructureCodePass(Database, List, current, Progress, SetBookmark);
    case 2:
      return SupplierTextPass(Op, Database, List, current, Progress, SetBookmark);
    case 3:
      return SupplierSearchPass(Op, Database, List, current, Progress, SetBookmark);
    case 4:
    case 5:
      // The current position is not passed on here, so the search does not depend on where the
      // window stands.
      AnalogSearch(Op, Database, List, Progress, SetBookmark);
      return -1;
    case 6:
      // The supplier columns of "suppliers.txt" in the program folder, else where written files go.
      SupplierSpreadsheet(
          Op, Database, List, Progress,
          KnownSuppliers(ProgramFolder(), ExtractFilePath(WritableProgramFileName("suppliers.txt"))));
      return -1;
    default:
      // Any other code reads the records and changes nothing.
      RunRecordLoop(Database, List, current, Progress, [](int32_t, int32_t) {});
      return -1;
  }
}
