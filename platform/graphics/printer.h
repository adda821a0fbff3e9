#pragma once
// The printer: a document of pages written as a PDF file, each page drawn through a canvas.

#include <QPdfWriter>
#include <memory>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/painterdevice.h"

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The PDF file the next document is written to.
  AnsiString FileName() const { return FFileName; }
  void SetFileName(const AnsiString& value) { FFileName = value; }
  // Whether each document asks the user for its PDF file first (the program's own printer does;
  // tests and tools name the file themselves).
  bool AskFileName() const { return FAskFileName; }
  void SetAskFileName(bool value) { FAskFileName = value; }
  AnsiString Title() const { return FTitle; }
  void SetTitle(const AnsiString& value) { FTitle = value; }
  // Paper size in millimetres, as for portrait orientation (A4 by default).
  double PaperWidthMM() const { return FPaperWidth; }
  double PaperHeightMM() const { return FPaperHeight; }
  void SetPaperSizeMM(double width, double height);
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation value);
  // Device pixels per inch (600 by default).
  int32_t Resolution() const { return FResolution; }
  void SetResolution(int32_t value);

  void BeginDoc();
  void NewPage();
  void EndDoc();
  // Ends the document without finishing it; the file is removed.
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  int32_t PageNumber() const { return FPageNumber; }
  // The printable area in device pixels.
  int32_t PageWidth() const;
  int32_t PageHeight() const;
  TCanvas* Canvas() { return &FCanvas; }
  // The current page's device; outside a document a device that measures and answers
  // capabilities but draws nothing (the printer's information context).
  HDC Handle();
  // The font families the printer offers.
  std::vector<AnsiString> Fonts() const;

 private:
  void StartPage();
  TDeviceCaps Caps() const;
  void Finish();

  AnsiString FFileName;
  AnsiString FTitle;
  bool FAskFileName = false;
  double FPaperWidth = 210;
  double FPaperHeight = 297;
  TPrinterOrientation FOrientation = poPortrait;
  int32_t FResolution = 600;
  bool FPrinting = false;
  bool FAborted = false;
  int32_t FPageNumber = 0;
  std::unique_ptr<QPdfWriter> FWriter;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TPainterDevice> FDevice;
  std::unique_ptr<TGdiDevice> FInfo;
  TCanvas FCanvas;
};

// The program's printer.
TPrinter* Printer();
