/*
 * Prints by painting pages into a PDF file with Qt. BeginDoc opens the writer and painter,
 * StartPage gives the canvas a new device for each page, and EndDoc or Abort closes everything
 * through Finish. Paper, orientation and resolution are fixed while a document is open, since the
 * page size in pixels is computed from them. Outside a document, Handle serves a device for
 * measuring instead.
 */
#include "platform/graphics/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <cmath>
#include <cstdio>

#include "platform/graphics/fonts.h"
#include "platform/graphics/painterdevice.h"
#include "platform/graphics/picture_errors.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/osfilename.h"

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
  // Dropping an open document here also detaches the canvas before the device and painter are
  // destroyed.
  if (FPrinting) Abort();
}

void TPrinter::SetPaperSizeMM(double width, double height) {
  if (FPrinting) throw EInvalidGraphicOperation("Cannot change the paper while printing");
  // The shorter side is stored as the width, so 297 x 210 and 210 x 297 mean the same paper; only
  // the orientation turns the page.
  FPaperWidth = std::min(width, height);
  FPaperHeight = std::max(width, height);
}

void TPrinter::SetOrientation(TPrinterOrientation value) {
  if (FPrinting) throw EInvalidGraphicOperation("Cannot change the orientation while printing");
  FOrientation = value;
}

void TPrinter::SetResolution(int32_t value) {
  if (FPrinting) throw EInvalidGraphicOperation("Cannot change the resolution while printing");
  // Zero or negative values are ignored and the old resolution stays.
  if (value > 0) FResolution = value;
}

int32_t TPrinter::PageWidth() const {
  const double mm = FOrientation == poPortrait ? FPaperWidth : FPaperHeight;
  // 25.4 mm are one inch: 210 mm at 600 pixels per inch is 4960.6, rounded to 4961. Landscape uses
  // the longer side instead.
  return static_cast<int32_t>(std::lround(mm / 25.4 * FResolution));
}

int32_t TPrinter::PageHeight() const {
  const double mm = FOrientation == poPortrait ? FPaperHeight : FPaperWidth;
  return static_cast<int32_t>(std::lround(mm / 25.4 * FResolution));
}

TDeviceCaps TPrinter::Caps() const {
  TDeviceCaps caps;
  caps.Width = PageWidth();
  caps.Height = PageHeight();
  caps.DpiX = FResolution;
  caps.DpiY = FResolution;
  caps.Technology = DT_RASPRINTER;
  return caps;
}

HDC TPrinter::Handle() {
  // During a document this is the current page's device, which NewPage replaces, so a handle must
  // not be kept across pages.
  if (FDevice) return FDevice.get();
  // Callers keep the handle while they draw (and ask for it again meanwhile): the device stays
  // until the paper or the resolution changes.
  const TDeviceCaps caps = Caps();
  // The vertical resolution needs no check because Caps gives both axes the same value.
  if (!FInfo || GetDeviceCaps(FInfo.get(), HORZRES) != caps.Width ||
      GetDeviceCaps(FInfo.get(), VERTRES) != caps.Height ||
      GetDeviceCaps(FInfo.get(), LOGPIXELSX) != caps.DpiX)
    FInfo = std::make_unique<TInfoDevice>(caps);
  return FInfo.get();
}

std::vector<AnsiString> TPrinter::Fonts() const {
  return InstalledFontFamilies();
}

void TPrinter::BeginDoc() {
  if (FPrinting) throw EInvalidGraphicOperation("Printing in progress");
  if (FFileName.empty()) throw EInvalidGraphicOperation("No file to print to");
  FWriter = std::make_unique<QPdfWriter>(QString::fromStdString(OsFileName(FFileName)));
  FWriter->setCreator(QStringLiteral("Zarn"));
  FWriter->setTitle(QString::fromStdU16String(AnsiToWide(FTitle)));
  FWriter->setResolution(FResolution);
  // The size is given upright and the layout turns it. An exact match keeps a size close to a
  // standard one as it is, and zero margins make the drawing area the whole page, in line with
  // PageWidth and PageHeight.
  const QPageSize size(QSizeF(FPaperWidth, FPaperHeight), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  FWriter->setPageLayout(
      QPageLayout(size, FOrientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                  QMarginsF(0, 0, 0, 0)));
  FPainter = std::make_unique<QPainter>();
  // Layout and resolution have to be set before painting begins to apply to the first page. On
  // failure the painter goes before its writer, and FPrinting is still false.
  if (!FPainter->begin(FWriter.get())) {
    FPainter.reset();
    FWriter.reset();
    throw EInvalidGraphicOperation("Cannot write the file \"" + FFileName + "\"");
  }
  // Font sizes in points become printer pixels.
  FCanvas.Font()->SetPixelsPerInch(FResolution);
  FPrinting = true;
  FAborted = false;
  FPageNumber = 1;
  StartPage();
}

// Every page starts with a fresh device state, as a printer's device does.
void TPrinter::StartPage() {
  // The canvas must let go of the old device before the next line destroys it.
  FCanvas.SetHandle(nullptr);
  FDevice = std::make_unique<TPainterDevice>(FPainter.get(), Caps());
  FCanvas.SetHandle(FDevice.get());
}

void TPrinter::NewPage() {
  if (!FPrinting) throw EInvalidGraphicOperation("Printer is not currently printing");
  FWriter->newPage();
  ++FPageNumber;
  StartPage();
}

void TPrinter::Finish() {
  // Taken down from user to owner: canvas, page device, painter, writer. The painter must end
  // while the writer still exists, which also completes the PDF.
  FCanvas.SetHandle(nullptr);
  FDevice.reset();
  if (FPainter) FPainter->end();
  FPainter.reset();
  FWriter.reset();
  FPrinting = false;
}

void TPrinter::EndDoc() {
  if (!FPrinting) throw EInvalidGraphicOperation("Printer is not currently printing");
  Finish();
  FPageNumber = 0;
}

void TPrinter::Abort() {
  // Does nothing outside a document, whereas EndDoc throws.
  if (!FPrinting) return;
  Finish();
  // Removed only after Finish has closed the file.
  std::remove(OsFileName(FFileName).c_str());
  FAborted = true;
  FPageNumber = 0;
}

TPrinter* Printer() {
  // Created at the first call and destroyed at program exit; callers must not delete it.
  static TPrinter printer;
  return &printer;
}
