#pragma once
// Imports of the automation interface: a text list of key values turned into the numbers of the
// matching records, and the entry points for SD-file import and moving unique records, which
// answer without changing anything.

#include <cstdint>

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TDBManager;
class TInt32List;
class TStringList;

// Results of the imports; automation clients receive the ordinal values.
enum TImportSDFError : int32_t {
  IMPORT_NOERROR,
  IMPORT_VERSION3,
  IMPORT_ILLEGALIDFIELDNAMEORNOTINDEX,
  IMPORT_CANNOTCONVERTUNIXTODOS,
  IMPORT_UPDATENOTENABLE,
  IMPORT_CANNOTOPENORBADFILE,
  IMPORT_MAXIMALNUMBERSTRUCTURES,
  IMPORT_CANCELLEDBYUSER,
  IMPORT_CANNOTAPPEND,
  IMPORT_CANNOTEDIT,
  IMPORT_NOEDITSTATE,
};

// Every key value of the list file ListFN (two header lines, then one value a line, blanks around
// ignored) looked up in the index of field IDFieldName; the record numbers found are appended to
// PhysicalEN (emptied first; a value held twice in the list gives its record twice). A field that
// is missing or has no index leaves PhysicalEN as it was.
TImportSDFError ImportList(TDBManager& DB, const AnsiString& ListFN, const AnsiString& IDFieldName,
                           TInt32List& PhysicalEN);
// Raises EInOutError for a temporary database; otherwise refreshes the index's field table and
// gives IMPORT_NOERROR without reading the file or changing the database.
TImportSDFError ImportSDF(TDBManager& DB, const AnsiString& SDFFN, int32_t dupStruct, int32_t dupId,
                          bool autoMatch, const AnsiString& IDFieldName,
                          const TDisplayRecCancelEvent& OnProgress);
// Gives 0 and moves nothing.
int32_t CompareAndMove(TDBManager& DB, TDBManager& Source, const AnsiString& ID1Name,
                       const AnsiString& ID2Name, const TStringList& ID1List, const TStringList& ID2List);
