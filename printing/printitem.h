#pragma once
// One printed field of one record drawn into its box on a page: structures, gross formulas,
// pictures, record fields as tables, function graphs, plug-in values, diagrams of number arrays,
// custom graphics, atom-assigned data written on the structure, calculated values and texts. The
// canvas is a page's metafile canvas in units of 0.01 mm; boxes are in inches.

#include <cstdint>

#include "platform/graphics/graphics.h"
#include "printing/printform.h"

class TFullEntryContent;
class TPrintDocument;
class TSingleBase;
class TSingleEntry;
class TStrings;

// What every item of a page shares.
struct TPrintItemPage {
  TCanvas* Canvas = nullptr;
  TFullDBContent* Fields = nullptr;     // the database's field list
  TFullEntryContent* Record = nullptr;  // the record of the cell; its first value is its structure
  bool AtomNumbers = false;             // every single structure carries "<n>" at atom n
  bool IsTable = false;
  const TPrintDocument* Document = nullptr;  // may be nil
};

// Whether the value prints as a diagram rather than as a table of texts.
bool IsDiagramItem(const TSinglePrintForm& Item, const TSingleEntry& Value);

// Writes the field's column descriptions over equal columns at the top of the box and moves Top
// below them; nothing for one column or a canvas without a device.
void DrawArrayColumnCaptions(const TSingleBase& Field, float& Left, float& Top, float& Right, float& Bottom,
                             int32_t FontHeight, TCanvas* Canvas);

// The rectangle (canvas units) a picture of Width x Height takes when fitted into the box with its
// aspect kept and centred; false for a picture without width or height.
bool FitPictureRect(float Left, float Top, float Right, float Bottom, double Width, double Height,
                    TRect& Rect);

// The X range of a function field: its start and end texts read as numbers or as names of another
// field of the record holding a single number (a range gives its lower end to the start and its
// upper end to the end). Both are 0 when either cannot be had.
void FunctionRange(const TSingleBase& Field, const TFullEntryContent* Record, float& Start, float& End);

// Draws the item's value into the box. The canvas font is the item's already. IsSubField: one
// sub-field of a record field drawn beside the others.
void DrawPrintItem(const TPrintItemPage& Page, const TSinglePrintForm& Item, float Left, float Top,
                   float Right, float Bottom, const TSingleBase& Field, TSingleEntry& Value, bool IsSubField);
