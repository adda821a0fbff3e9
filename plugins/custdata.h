#pragma once
// Data-type plug-ins: field types served by a plug-in library, recognised by the exports GetDataID
// and GetDataDescription.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/registry.h"

struct TCustomDataRecord {
  TGUID FDataID{};              // the data-type identifier
  AnsiString FDLLName;          // the library's full path
  AnsiString FDataDescription;  // the whole description: field name, then one verb a line
  AnsiString FFieldName;        // the description's first line
  bool FHasMenu = false;        // exports ExecuteVerb
  bool FIsSearch = false;       // exports SetQuery
  bool FIsMetafile = false;     // exports GetMetafile
  bool FIsText = false;         // exports GetText
  bool FIsWindow = false;       // exports CreateCustomControl
  int32_t FDLLSize = 0;
  TDateTime FDLLDate = 0;
  bool operator==(const TCustomDataRecord&) const = default;
};
void WriteRecord(TStream& Stream, const TCustomDataRecord& Record);
void ReadRecord(TStream& Stream, TCustomDataRecord& Record);

class TCustomData : public TPluginRegistry<TCustomDataRecord> {
 public:
  // Whether a record has DataID; FName and LibName receive its field name and library (emptied
  // first).
  bool IsIDPresent(const TGUID& DataID, AnsiString& FName, AnsiString& LibName) const;
};

// Null only before the program's start-up has made it or after shut-down has freed it.
extern std::unique_ptr<TCustomData> CustomDataRegistry;

// Offers a loaded library to the registry; true when it is a data-type plug-in whose GUID no other
// library serves, and its record was appended.
bool ProbeDataPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomDataCount();
bool GetCustomDataInfo(int32_t Index, int32_t BufSize, TGUID& DataID, char* DLLName, char* Description,
                       char* FieldName, bool& HasMenu, bool& IsSearch, bool& IsMetafile, bool& IsText,
                       bool& IsWindow);
