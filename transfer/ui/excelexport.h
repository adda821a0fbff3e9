#pragma once
// The document window's export of its shown records to a spreadsheet workbook: the fields are
// chosen in "Fields selection", and the workbook is written in the background.

#include "platform/rtl/types.h"

class TMDIChild;

void ExportExcel(TMDIChild& Child, const AnsiString& FN);
