#pragma once
// The page settings that the print form and print table designers share: blocks and rows per
// page, the margins, the gap between blocks, the page decorations and the print order.

#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"
#include "printing/printform.h"

struct TPageSettingControls {
  TRxSpinEdit *NColumns = nullptr, *NRows = nullptr;
  TRxSpinEdit *MarginLeft = nullptr, *MarginTop = nullptr, *MarginRight = nullptr, *MarginBottom = nullptr;
  TRxSpinEdit* HDistance = nullptr;
  TCheckBox *HasHeader = nullptr, *HasBorder = nullptr, *PageNumbers = nullptr, *DateTime = nullptr;
  TRadioButton *Row = nullptr, *Column = nullptr;

  // Shows the settings of D.
  void Show(const TPrintFormDescription& D) const;
  // Writes the settings shown into D (spin edits within their limits, counts rounded).
  void Apply(TPrintFormDescription& D) const;
  // Whether pages get the header band: a header, page numbers or date and time.
  bool NeedsHeader() const;
};

// The page-setting controls of a designer that names them alike.
template <class TDesigner>
TPageSettingControls PageSettingControlsOf(const TDesigner& D) {
  return {.NColumns = D.SpinNColumns,
          .NRows = D.SpinNRows,
          .MarginLeft = D.SpinMarginLeft,
          .MarginTop = D.SpinMarginTop,
          .MarginRight = D.SpinMarginRight,
          .MarginBottom = D.SpinMarginBottom,
          .HDistance = D.SpinHDistance,
          .HasHeader = D.CheckHasHeader,
          .HasBorder = D.CheckHasBorder,
          .PageNumbers = D.CheckPageNumbers,
          .DateTime = D.CheckDateTime,
          .Row = D.RadioRow,
          .Column = D.RadioColumn};
}

// The current printer's page in inches: its physical size in whole millimetres / 25.4.
void ReadPrinterPaperSize(float& PaperSizeX, float& PaperSizeY);
