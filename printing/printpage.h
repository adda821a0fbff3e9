#pragma once
// One printed page of a print form or print table with the records of that page: the page size
// of the current printer, the header band, the border and the grid of a table, the cells filled by
// rows or by columns, and every printed field of each record drawn into its box.

#include <cstdint>
#include <memory>

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"

class TCanvas;
class TInt32List;
class TPrintDocument;
class TPrintFormDescription;

// A new page metafile (units of 0.01 mm from the page's top left corner) owned by the caller, or
// nil. RefDC: the printer's device when printing, nil for the screen. Records: physical record
// numbers in fill order. SingleRecord with one record draws one cell over the page; the form's
// columns and rows are put back before the call returns, also after a failure. Each record is read
// into a content of the renderer's own: the engine's current record stays as it was.
std::unique_ptr<TMetafile> RenderPrintFormMetafile(HDC RefDC, const TPrintDocument* Child,
                                                   const TInt32List* Records,
                                                   TPrintFormDescription* Description, int32_t PageNo,
                                                   bool SingleRecord);

// The rectangle's outline as one closed polyline; lengths in inches. Nothing on a canvas without a
// device or when a value is undefined.
void DrawBoxFrame(TCanvas* Canvas, float Left, float Top, float Right, float Bottom);
void DrawBoxLine(TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
