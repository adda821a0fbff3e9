#pragma once
// The printer set-up dialog: the paper size and orientation of the program's printer (pages are
// written as PDF files, so the printer has no other settings to choose).

#include "platform/graphics/printer.h"
#include "platform/gui/dialogs.h"

class TPrinterSetupDialog : public TCommonDialog {
 public:
  explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  // Shows the printer's settings; accepted, they become the printer's.
  bool Execute() override;

  // The choice while the dialog is open (a hook reads and sets them).
  double PaperWidthMM() const { return FPaperWidth; }
  double PaperHeightMM() const { return FPaperHeight; }
  void SetPaperSizeMM(double Width, double Height) {
    FPaperWidth = Width;
    FPaperHeight = Height;
  }
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }

 protected:
  bool ShowDialog() override;

 private:
  double FPaperWidth = 210;
  double FPaperHeight = 297;
  TPrinterOrientation FOrientation = poPortrait;
};
