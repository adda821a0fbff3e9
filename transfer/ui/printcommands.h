#pragma once
// The document window's printing: its record set laid out through a print form or print table, a
// private copy of both kept for the print job, the "Print preview" over the pages, and print
// templates read from their text files into the database.

#include <cstdint>
#include <memory>

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/types.h"

class TMDIChild;
class TPrintFormDescription;

// Prints the window's record set through PrintTemplate: with IsPreview the preview shows modally,
// else printing starts at once. The copies of the template and of the record list
// (PrintFormStore, PrintListStore) replace those of an earlier print and stay for the print job
// when one starts; otherwise they are freed. Nothing happens when the shown edit cannot be saved,
// without a template or records, or for a template of no records a page.
void ProcessPrint(TMDIChild& Child, const TPrintFormDescription* PrintTemplate, bool IsPreview);

// Page APageNo (from 1) of the print prepared by ProcessPrint; nil without one or for a page that
// does not exist. RefDC: the printer's device when printing, nil for the screen.
std::unique_ptr<TMetafile> GetPrintMetafile(TMDIChild& Child, int32_t APageNo, HDC RefDC);

// Reads the print template of FileName (FilterIndex 6 only) into the database's print forms and
// gives it, nil when nothing was read. The definition file keeps it unless the database is
// read-only, when the user is told and the template lives in memory until the window closes. A
// damaged file raises the reader's error and adds nothing.
TPrintFormDescription* ImportPrintTemplate(TMDIChild& Child, const AnsiString& FileName, int32_t FilterIndex);
