/*
 * Renders one page of a print form into a metafile. The exported function checks its input,
 * narrows the form to one cell when a single record is to fill the page, and hands over to a
 * renderer made for that call. Its Render method measures the sheet, sets up the canvas and draws
 * the table header, the border, the header band and the cells in that order. The drawing methods
 * rely on the page size, top edge and record that Render has put into the fields. An exception
 * while rendering ends in a log entry and a null result.
 */
#include "printing/printpage.h"

#include <algorithm>
#include <vector>

#include "core/int32list.h"
#include "core/metatext.h"
#include "core/story.h"
#include "core/undef.h"
#include "editor/printservices.h"
#include "engine/dbmanager.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "printing/printdocument.h"
#include "printing/printform.h"
#include "printing/printitem.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t RecordNumberCaption = 4399;
// Height in inches. It must agree with the 0.5 that CalculatePictureRect adds to the top margin,
// or the cells would no longer start where the border does.
constexpr float HeaderBand = 0.5f;

// Rounds to the nearest canvas unit, so 0.5 inch gives 1270. Undefined values must be sorted out
// before the call.
int32_t Units(double inches) {
  return static_cast<int32_t>(Round(inches * MetricUnitsPerInch));
}

bool Defined(std::initializer_list<float> values) {
  return std::none_of(values.begin(), values.end(), [](float v) { return IsUndefReal(v); });
}

// Puts the form's columns and rows back however the page ends.
class TKeepCells {
 public:
  // Takes the counts at construction, so it must be made before they are changed.
  explicit TKeepCells(TPrintFormDescription& Form)
      : FForm(Form), FColumns(Form.NumberColumns), FRows(Form.NumberRows) {}
  // Runs on a normal return and while an exception unwinds; the form must outlive this object.
  ~TKeepCells() {
    FForm.NumberColumns = FColumns;
    FForm.NumberRows = FRows;
  }
  TKeepCells(const TKeepCells&) = delete;
  TKeepCells& operator=(const TKeepCells&) = delete;

 private:
  TPrintFormDescription& FForm;
  int32_t FColumns, FRows;
};

bool IsPictureType(int32_t Type) {
  return Type == ftv::Picture || Type == ftv::Structure || Type == ftv::ChemStructure;
}

// Serves a single page. It keeps references to the caller's document, engine, records and form, so
// these must outlive it. FFields is borrowed from the engine, while FRecord is the renderer's own
// and is refilled from one record to the next.
class TPageRenderer {
 public:
  TPageRenderer(HDC RefDC, const TPrintDocument& Child, TDBManager& Engine, const TInt32List& Records,
                TPrintFormDescription& Form, int32_t PageNo)
      : FRefDC(RefDC), FChild(Child), FEngine(Engine), FRecords(Records), F(Form), FPageNo(PageNo) {}

  std::unique_ptr<TMetafile> Render();

 private:
  // Null for field ID 0, which DrawItem prints as the running record number, and when there is no
  // field list.
  TSingleBase* FieldOf(const TSinglePrintForm& Item) const {
    return FFields != nullptr && Item.FFieldID != 0 ? FFields->SBFromID(Item.FFieldID) : nullptr;
  }
  bool NeedsAtomNumbers() const;
  // The block width, the item widths' sum and the header row height of a print table.
  void TableMeasures(TCanvas& Canvas, double& BW, double& SW, double& HH) const;
  void DrawTableHeader(TCanvas& Canvas);
  void DrawBorder(TCanvas& Canvas);
  void DrawHeaderBand(TCanvas& Canvas);
  void DrawCell(TCanvas& Canvas, int32_t Row, int32_t Column);
  void DrawItem(TCanvas& Canvas, uint32_t Index, int32_t Row, int32_t Column);

  HDC FRefDC;
  const TPrintDocument& FChild;
  TDBManager& FEngine;
  const TInt32List& FRecords;
  TPrintFormDescription& F;
  int32_t FPageNo;
  TFullDBContent* FFields = nullptr;
  std::unique_ptr<TFullEntryContent> FRecord;
  // Page width, page height, top edge of the cell area and table header height, all in inches. HH
  // stays 0 unless DrawTableHeader sets it.
  double PW = 0, PH = 0, T0 = 0, HH = 0;
  TPrintItemPage FPage;
};

// One item decides for the whole page: an atom-assigned field with FAtomAssignePicture 0, or an
// atom-assigned record field whatever that setting is.
bool TPageRenderer::NeedsAtomNumbers() const {
  for (uint32_t k = 1; k <= F.DataCount(); ++k) {
    const TSinglePrintForm item = F.GetData(k);
    const TSingleBase* field = FieldOf(item);
    if (field == nullptr || (field->TypeFlag & tfAtomAssigned) == 0) continue;
    if (item.FAtomAssignePicture == 0 || field->FieldType == ftv::Record) return true;
  }
  return false;
}

// Leaves the canvas font at the largest item height, so callers must set the height again before
// they draw text. NumberColumns must be at least 1, which Render checks first.
void TPageRenderer::TableMeasures(TCanvas& Canvas, double& BW, double& SW, double& HHeight) const {
  const int32_t NC = F.NumberColumns, NR = F.NumberRows;
  // There is a gap before, between and after the blocks, hence NC + 1 gaps. A page 8 inches wide
  // with margins of 0.5, gaps of 0.25 and two columns gives (8 - 1 - 0.75) / 2 = 3.125.
  BW = (PW - F.RightMargin - F.LeftMargin - (NC + 1) * double{F.HDistance}) / NC;
  SW = 0;
  int32_t largest = 0;
  for (uint32_t k = 1; k <= F.DataCount(); ++k) {
    const TSinglePrintForm item = F.GetData(k);
    SW += item.W;
    largest = k == 1 ? item.FFontHeight : std::max(largest, item.FFontHeight);
  }
  // Font heights are in screen pixels and become 0.01 mm here: 24 pixels at 96 per inch give 635.
  Canvas.Font()->SetHeight(static_cast<int32_t>(Round(largest * 2540.0 / ScreenPixelsPerInch)));
  HHeight = Canvas.TextHeight("H") / 2540.0;
  // The header may take no more than an equal share of the height among itself and the rows. With
  // 9 inches and 8 rows the limit is 1 inch, which leaves 1 inch for each row.
  const double row = (PH - T0 - F.BottomMargin) / (NR + 1);
  if (HHeight > row) HHeight = row;
}

// Must run before the cells are drawn: it stores HH, which DrawItem passes on to push the rows
// below the header.
void TPageRenderer::DrawTableHeader(TCanvas& Canvas) {
  double BW = 0, SW = 0;
  TableMeasures(Canvas, BW, SW, HH);
  // The item widths count only in proportion to their sum, so a sum of 0 would mean a division by
  // zero below.
  if (SW == 0) return;
  for (int32_t c = 1; c <= F.NumberColumns; ++c) {
    double x = c * double{F.HDistance} + F.LeftMargin + (c - 1) * BW;
    for (uint32_t k = 1; k <= F.DataCount(); ++k) {
      const TSinglePrintForm item = F.GetData(k);
      const TSingleBase* field = FieldOf(item);
      // A column whose field cannot be found keeps its place with an empty caption; the record
      // number caption is for ID 0 alone.
      const AnsiString caption =
          field != nullptr ? field->FieldName : (item.FFieldID == 0 ? GetResString(RecordNumberCaption) : "");
      float left = static_cast<float>(x), top = static_cast<float>(T0 + 0.011811023622047244);
      const float right = static_cast<float>(x + item.W * BW / SW), bottom = static_cast<float>(T0 + 10 * HH);
      Canvas.Font()->SetName(item.FFontName);
      Canvas.Font()->SetHeight(
          static_cast<int32_t>(Round(item.FFontHeight * 3 * 2540.0 / (2 * ScreenPixelsPerInch))));
      DrawFittedCaption(left, top, right, bottom, caption, item.FFieldAlignment, &Canvas, false, F.IsTable);
      x += item.W * BW / SW;
    }
  }
}

// A form gets one frame around the cell area. A table gets a grid for each column block: lines
// above and below the header, one below each row, the left edge, and the right edge of each item.
void TPageRenderer::DrawBorder(TCanvas& Canvas) {
  Canvas.Pen()->SetColor(clBlack);
  if (!F.IsTable) {
    DrawBoxFrame(&Canvas, F.LeftMargin, static_cast<float>(T0), static_cast<float>(PW - F.RightMargin),
                 static_cast<float>(PH - F.BottomMargin));
    return;
  }
  double BW = 0, SW = 0, header = 0;
  TableMeasures(Canvas, BW, SW, header);
  const int32_t NR = F.NumberRows;
  // The same division of the height as in the table branch of CalculatePictureRect; change both
  // together or the texts leave their grid cells.
  const double RH = (PH - T0 - F.BottomMargin - header) / NR;
  const auto f = [](double v) { return static_cast<float>(v); };
  for (int32_t c = 1; c <= F.NumberColumns; ++c) {
    const double x0 = c * double{F.HDistance} + F.LeftMargin + (c - 1) * BW;
    DrawBoxLine(&Canvas, f(x0), f(T0), f(x0 + BW), f(T0));
    DrawBoxLine(&Canvas, f(x0), f(T0 + header), f(x0 + BW), f(T0 + header));
    for (int32_t r = 1; r <= NR; ++r)
      DrawBoxLine(&Canvas, f(x0), f(T0 + header + r * RH), f(x0 + BW), f(T0 + header + r * RH));
    DrawBoxLine(&Canvas, f(x0), f(T0), f(x0), f(PH - F.BottomMargin));
    double x = x0;
    // The widths add up to BW, so the last line closes the block on its right. With a width sum of
    // 0 the inner lines are left out.
    for (uint32_t k = 1; k <= F.DataCount() && SW != 0; ++k) {
      x += F.GetData(k).W * BW / SW;
      DrawBoxLine(&Canvas, f(x), f(T0), f(x), f(PH - F.BottomMargin));
    }
  }
}

void TPageRenderer::DrawHeaderBand(TCanvas& Canvas) {
  const TPrintServices* services = PrintServices();
  if (services == nullptr) return;
  // The parts that are switched off are passed as an empty name or an undefined page number. The
  // band starts at the top margin, and T0 lies directly beneath it.
  services->DrawPageHeader(F.HasHeader ? FEngine.DatabaseName() : AnsiString(), F.HasDateTime,
                           F.HasPageNumbers ? FPageNo : UndefInteger, Units(F.LeftMargin), Units(F.TopMargin),
                           Units(PW - F.LeftMargin - F.RightMargin), Units(HeaderBand), &Canvas);
}

// Index, Row and Column count from 1. The item is a local copy, so the changes made for tables do
// not reach the form.
void TPageRenderer::DrawItem(TCanvas& Canvas, uint32_t Index, int32_t Row, int32_t Column) {
  TSinglePrintForm item = F.GetData(Index);
  if (F.IsTable) {
    item.FHasBorder = false;
    item.FIncludeFieldName = false;
    item.FIsTransparent = true;
  }
  float L = 0, T = 0, R = 0, B = 0;
  F.CalculatePictureRect(L, T, R, B, F.IsTable ? static_cast<float>(HH) : 0, Row, Column,
                         static_cast<int32_t>(Index));
  // CalculatePictureRect leaves the edges undefined when it finds no place for the item, which is
  // then skipped.
  if (!Defined({L, T, R, B})) return;
  if (!F.IsTable && item.FHasBorder) {
    DrawBoxFrame(&Canvas, L, T, R, B);
    const double dpiX = FRefDC != nullptr ? GetDeviceCaps(FRefDC, LOGPIXELSX) : ScreenPixelsPerInch.load();
    const double dpiY = FRefDC != nullptr ? GetDeviceCaps(FRefDC, LOGPIXELSY) : ScreenPixelsPerInch.load();
    if (dpiX > 0 && dpiY > 0) {
      // Moves the content off the frame by 0.01 inch but by no less than two device pixels: at 600
      // dpi that is 6 / 600 = 0.01 inch, at 96 dpi 2 / 96 = 0.021 inch.
      const auto dx = static_cast<float>(std::max(0.01 * dpiX, 2.0) / dpiX);
      const auto dy = static_cast<float>(std::max(0.01 * dpiY, 2.0) / dpiY);
      L += dx;
      R -= dx;
      T += dy;
      B -= dy;
    }
  }
  Canvas.Font()->SetName(item.FFontName);
  Canvas.Font()->SetStyle(item.FFontStyle);
  const int32_t FH = static_cast<int32_t>(Round(item.FFontHeight * 2540.0 / ScreenPixelsPerInch));
  Canvas.Font()->SetHeight(FH);
  TSingleBase* field = FieldOf(item);
  TSingleEntry* value = field != nullptr ? FRecord->ContentFromBase(field) : nullptr;
  if (field == nullptr || value == nullptr) {
    // A field that is missing or has no value in this record leaves its box empty. What remains is
    // ID 0, the record number.
    if (item.FFieldID != 0) return;
    const int32_t NC = F.NumberColumns, NR = F.NumberRows;
    // The number is the cell's position in the whole printout, not the physical record number.
    // With 3 columns and 4 rows, row 1 of column 2 on page 2 is 3 * (1 + 4 - 1) + 2 = 14 when
    // filling by rows and 4 * (3 + 2 - 1) + 1 = 17 by columns.
    const int32_t n = F.IsRowFilling ? NC * (Row + (FPageNo - 1) * NR - 1) + Column
                                     : NR * ((FPageNo - 1) * NC + Column - 1) + Row;
    TStringList text;
    text.Add(IntToStr(n));
    DrawTextTableInRect(&Canvas, item.FIncludeFieldName ? GetResString(RecordNumberCaption) : AnsiString(),
                        item.FFontName, L, T, R, B, item.FFieldAlignment, item.FDataAlignment, &text, 1, FH,
                        item.FIsTransparent, false, F.IsTable);
    return;
  }
  if (field->FieldType == ftv::Record) {
    // A record field with at least one picture or structure among its sub-fields is split into
    // equal parts side by side, in field list order. Without one it goes to DrawPrintItem as a
    // whole.
    std::vector<TSingleBase*> subFields;
    bool pictures = false;
    for (int32_t k = 0; k < FFields->Count(); ++k) {
      TSingleBase* sub = FFields->GetItem(k);
      if (sub == nullptr || sub->ParentID != field->ThisID) continue;
      subFields.push_back(sub);
      pictures = pictures || IsPictureType(sub->FieldType);
    }
    if (pictures) {
      TSinglePrintForm part = item;
      part.FRealStyle = 2;
      // Sub-fields without a value count too, so their part stays blank and the others keep their
      // places. With 4 sub-fields in a box from 2 to 6 inches, the second takes 3 to 4.
      const auto n = static_cast<float>(subFields.size());
      for (size_t k = 0; k < subFields.size(); ++k) {
        TSingleEntry* subValue = FRecord->ContentFromBase(subFields[k]);
        if (subValue == nullptr) continue;
        // Set again for each part, so that the height does not depend on what the part before it
        // left on the canvas.
        Canvas.Font()->SetHeight(FH);
        DrawPrintItem(FPage, part, L + (R - L) * static_cast<float>(k) / n, T,
                      L + (R - L) * static_cast<float>(k + 1) / n, B, *subFields[k], *subValue, true);
      }
      return;
    }
  }
  DrawPrintItem(FPage, item, L, T, R, B, *field, *value, false);
}

void TPageRenderer::DrawCell(TCanvas& Canvas, int32_t Row, int32_t Column) {
  for (uint32_t k = 1; k <= F.DataCount(); ++k) DrawItem(Canvas, k, Row, Column);
}

std::unique_ptr<TMetafile> TPageRenderer::Render() {
  TPrinter* printer = Printer();
  HDC info = printer->Handle();
  // HORZSIZE and VERTSIZE are in millimetres; dividing by 25.4 gives inches.
  PW = GetDeviceCaps(info, HORZSIZE) / 25.4;
  PH = GetDeviceCaps(info, VERTSIZE) / 25.4;
  const bool portrait = printer->Orientation() == poPortrait;
  // The sides are exchanged when the device reports them against the chosen orientation.
  if ((portrait && PW > PH) || (!portrait && PW < PH)) std::swap(PW, PH);
  const int32_t NC = F.NumberColumns, NR = F.NumberRows;
  if (NC < 1 || NR < 1) return nullptr;
  T0 = F.TopMargin + (F.HasHeader || F.HasPageNumbers || F.HasDateTime ? HeaderBand : 0);
  FFields = FEngine.FDBContent.get();
  FRecord = std::make_unique<TFullEntryContent>(FFields, FEngine.FAllList, 0, 0);

  const double R = ScreenPixelsPerInch;
  auto page = std::make_unique<TMetafile>();
  page->SetWidth(static_cast<int32_t>(Round(R * PW)));
  page->SetHeight(static_cast<int32_t>(Round(R * PH)));
  {
    // The inner block matters: the metafile receives the recorded drawing when its canvas is
    // destroyed, so that must happen before the page is returned. FPage.Canvas points to this
    // local object and is valid only inside the block.
    TMetafileCanvas canvas(page.get(), FRefDC);
    // The mapping mode has to come first, because Windows ignores the extents in the fixed modes.
    // An 8 inch width at 600 dpi then maps 20320 units to 4800 pixels.
    SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Handle(), Units(PW), Units(PH));
    // The viewport is in the reference device's pixels, so that a page made for the printer covers
    // the sheet as one made for the screen does.
    const double dpiX = FRefDC != nullptr ? GetDeviceCaps(FRefDC, LOGPIXELSX) : R;
    const double dpiY = FRefDC != nullptr ? GetDeviceCaps(FRefDC, LOGPIXELSY) : R;
    SetViewportExtEx(canvas.Handle(), static_cast<int32_t>(Round(dpiX * PW)),
                     static_cast<int32_t>(Round(dpiY * PH)));
    canvas.Pen()->SetWidth(10);
    canvas.Font()->SetName("Arial");
    FPage.Canvas = &canvas;
    FPage.Fields = FFields;
    FPage.Record = FRecord.get();
    FPage.AtomNumbers = NeedsAtomNumbers();
    FPage.IsTable = F.IsTable;
    FPage.Document = &FChild;

    if (F.IsTable) DrawTableHeader(canvas);
    if (F.HasBorder) DrawBorder(canvas);
    if (F.HasPageNumbers || F.HasHeader || F.HasDateTime) DrawHeaderBand(canvas);
    for (int32_t i = 1; i <= NC * NR; ++i) {
      // With 3 columns and 4 rows, the fifth record goes to row 2, column 2 when filling by rows,
      // and to row 1, column 2 when filling by columns.
      const int32_t row = F.IsRowFilling ? (i - 1) / NC + 1 : (i - 1) % NR + 1;
      const int32_t column = F.IsRowFilling ? (i - 1) % NC + 1 : (i - 1) / NR + 1;
      // Cells beyond the end of the list stay empty. A record that cannot be read also leaves its
      // cell empty, and the later records do not move up.
      if (i > FRecords.Count() || !FEngine.ReadExternalContent(FRecords.AsLongint(i - 1), FRecord.get()))
        continue;
      DrawCell(canvas, row, column);
    }
  }
  return page;
}

}  // namespace

std::unique_ptr<TMetafile> RenderPrintFormMetafile(HDC RefDC, const TPrintDocument* Child,
                                                   const TInt32List* Records,
                                                   TPrintFormDescription* Description, int32_t PageNo,
                                                   bool SingleRecord) {
  if (Child == nullptr || Records == nullptr || Description == nullptr || Records->Count() == 0 ||
      !Description->IsLegal())
    return nullptr;
  TDBManager* engine = Child->Engine();
  if (engine == nullptr) return nullptr;
  // Declared outside the try block, so the counts are also put back after the handler has run.
  TKeepCells keep(*Description);
  if (SingleRecord && Records->Count() == 1) Description->NumberColumns = Description->NumberRows = 1;
  try {
    return TPageRenderer(RefDC, *Child, *engine, *Records, *Description, PageNo).Render();
  } catch (...) {
    StoryAdd(Child->LogOwner(), "Exception");
    return nullptr;
  }
}

// The undefined check has to precede Units, which would otherwise turn the marker into a
// coordinate.
void DrawBoxFrame(TCanvas* Canvas, float Left, float Top, float Right, float Bottom) {
  if (Canvas == nullptr || !Canvas->HandleAllocated() || !Defined({Left, Top, Right, Bottom})) return;
  const int32_t l = Units(Left), t = Units(Top), r = Units(Right), b = Units(Bottom);
  Canvas->Polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
}

void DrawBoxLine(TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  if (Canvas == nullptr || !Canvas->HandleAllocated() || !Defined({X1, Y1, X2, Y2})) return;
  Canvas->MoveTo(Units(X1), Units(Y1));
  Canvas->LineTo(Units(X2), Units(Y2));
}
