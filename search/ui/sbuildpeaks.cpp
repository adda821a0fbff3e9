// The query form's point-search page: the peaks typed or loaded into their grid and the relative
// penalties, typed or taken from the presets of common spectrum kinds.
#include <array>

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "search/ui/queryrows.h"
#include "search/ui/sbuild.h"

namespace {

// The penalties of the presets, column 0 and column 1, in the order of the preset buttons.
constexpr std::array<std::array<const char*, 2>, 6> PenaltyPresets = {{
    {"1000", "10"},          // IR
    {"50", "10"},            // 1H NMR
    {"500", "10"},           // 13C NMR
    {"0.1", "1000"},         // MS(Imax=999)
    {"0.1", "10000"},        // MS(Imax=9999)
    {"Max-Min", "Max-Min"},  // Default
}};

}  // namespace

void TFormSearch::BitLoadPeaksClick(TObject*) {
  if (!LoadArrayIntoGrid(StringPeaks, false)) return;
  BitClearPeak->SetEnabled(StringPeaks->RowCount() > 1);
  BitDeletePeak->SetEnabled(BitClearPeak->Enabled());
}

void TFormSearch::BitAddPeakClick(TObject*) {
  AddQueryRow(StringPeaks);
  BitAddPeak->SetEnabled(StringPeaks->RowCount() < MaxQueryRows);
  BitClearPeak->SetEnabled(true);
  BitDeletePeak->SetEnabled(true);
}

void TFormSearch::BitDeletePeakClick(TObject*) {
  if (!DeleteQueryRow(StringPeaks)) {
    BitClearPeak->SetEnabled(false);
    BitDeletePeak->SetEnabled(false);
  }
  BitAddPeak->SetEnabled(true);
}

void TFormSearch::BitClearPeakClick(TObject*) {
  ResetQueryRows(StringPeaks);
  BitClearPeak->SetEnabled(false);
  BitDeletePeak->SetEnabled(false);
  BitAddPeak->SetEnabled(true);
}

void TFormSearch::CheckSuggestPenaltyClick(TObject*) {
  RadioIRPenalty->SetEnabled(CheckSuggestPenalty->Checked());
  if (CheckSuggestPenalty->Checked()) ApplyPenaltyPreset();
}

void TFormSearch::RadioIRPenaltyClick(TObject*) {
  ApplyPenaltyPreset();
}

void TFormSearch::ApplyPenaltyPreset() {
  const int32_t preset = RadioIRPenalty->ItemIndex();
  if (preset < 0 || preset >= static_cast<int32_t>(PenaltyPresets.size())) return;
  if (StringPeaksPenalties->ColCount() >= 3) {
    MessageDlg("Penalties can be suggested only for two-dimensional peak tables", mtError, {mbOK});
    return;
  }
  const auto& values = PenaltyPresets[static_cast<size_t>(preset)];
  StringPeaksPenalties->SetCells(0, 1, values[0]);
  if (StringPeaksPenalties->ColCount() > 1) StringPeaksPenalties->SetCells(1, 1, values[1]);
}
