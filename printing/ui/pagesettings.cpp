/*
 * Carries page settings between a TPrintFormDescription and a designer's controls, and measures
 * the printer's page. Show and Apply mirror each other: a setting added to one needs its
 * counterpart in the other, or it is lost when the dialog is read back. Both follow the control
 * pointers without a check, so the struct must be filled first, as PageSettingControlsOf does.
 */
#include "printing/ui/pagesettings.h"

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/printer.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/spinvalue.h"

void TPageSettingControls::Show(const TPrintFormDescription& D) const {
  NColumns->SetValue(D.NumberColumns);
  NRows->SetValue(D.NumberRows);
  MarginLeft->SetValue(D.LeftMargin);
  MarginTop->SetValue(D.TopMargin);
  MarginRight->SetValue(D.RightMargin);
  MarginBottom->SetValue(D.BottomMargin);
  HDistance->SetValue(D.HDistance);
  HasHeader->SetChecked(D.HasHeader);
  HasBorder->SetChecked(D.HasBorder);
  PageNumbers->SetChecked(D.HasPageNumbers);
  DateTime->SetChecked(D.HasDateTime);
  (D.IsRowFilling ? Row : Column)->SetChecked(true);
}

void TPageSettingControls::Apply(TPrintFormDescription& D) const {
  // The cast alone would cut off the fraction and turn a count of 2.9999 into 2; rounding first
  // gives 3.
  D.NumberColumns = static_cast<int32_t>(Round(SpinValue(NColumns)));
  D.NumberRows = static_cast<int32_t>(Round(SpinValue(NRows)));
  D.LeftMargin = static_cast<float>(SpinValue(MarginLeft));
  D.TopMargin = static_cast<float>(SpinValue(MarginTop));
  D.RightMargin = static_cast<float>(SpinValue(MarginRight));
  D.BottomMargin = static_cast<float>(SpinValue(MarginBottom));
  D.HDistance = static_cast<float>(SpinValue(HDistance));
  D.HasHeader = HasHeader->Checked();
  D.HasBorder = HasBorder->Checked();
  D.HasPageNumbers = PageNumbers->Checked();
  D.HasDateTime = DateTime->Checked();
  D.IsRowFilling = Row->Checked();
}

void ReadPrinterPaperSize(float& PaperSizeX, float& PaperSizeY) {
  HDC printer = Printer()->Handle();
  // For example, a width of 210 millimetres gives about 8.27 inches.
  PaperSizeX = static_cast<float>(GetDeviceCaps(printer, HORZSIZE) / 25.4);
  PaperSizeY = static_cast<float>(GetDeviceCaps(printer, VERTSIZE) / 25.4);
}

bool TPageSettingControls::NeedsHeader() const {
  return HasHeader->Checked() || PageNumbers->Checked() || DateTime->Checked();
}
