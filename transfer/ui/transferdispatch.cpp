#include "transfer/ui/transferdispatch.h"

#include "docwindow/ui/mdichild.h"

void ProcessExport(TMDIChild&, const AnsiString&, int32_t, bool, bool, bool, int32_t) {}

void ProcessImport(TMDIChild& Child, const AnsiString&, int32_t, int32_t) { Child.Edit1Click(&Child); }
