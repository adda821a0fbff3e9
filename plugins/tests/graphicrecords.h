#pragma once
// Graphic plug-ins registered as the plug-in scan registers them, for the tests of the windows that
// offer their picture kinds; no library is behind them.

#include "plugins/custgraf.h"

// Appends the record of a plug-in that draws fields of FieldType with Columns columns, into a
// metafile or (Metafile false) into a window; RangeFlag as the plug-in gives it, any atom rule.
inline void AddTestGraphic(const TGUID& ID, const char* Name, int32_t FieldType, int32_t Columns,
                                int32_t RangeFlag, bool Metafile) {
  TCustomGraphicRecord g;
  g.FDataID = ID;
  g.FDLLName = "none.so";
  g.FFieldName = Name;
  g.FDataDescription = AnsiString(Name) + "\r\n";
  g.FFieldType = FieldType;
  g.FArraySize = Columns;
  g.FRangeFlag = RangeFlag;
  g.FAtomAssigned = -1;
  g.FIsMetafile = Metafile;
  g.FIsWindow = !Metafile;
  CustomGraphicRegistry->Append(g);
}
