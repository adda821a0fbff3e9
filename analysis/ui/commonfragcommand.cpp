/*
 * Runs two modal dialogs in turn: the first does the search and holds the fragments, the second
 * shows them. The first dialog object stays alive to the end, so its list exists as long as the
 * second is open.
 */
#include "analysis/ui/commonfragcommand.h"

#include <memory>

#include "analysis/ui/commonfragopt.h"
#include "analysis/ui/displaylistfragments.h"
#include "platform/rtl/msgbox.h"

void ShowCommonFragments(TComponent* Owner, int32_t NRecords, const TGetStructureProc& GetStructure,
                         const std::function<bool()>& ExportAccess) {
  auto options = std::make_unique<TFormCommonFragment>(Owner);
  options->SetData(GetStructure, NRecords);
  if (options->ShowModal() != mrOk) return;
  // A cancelled or failed search has already returned above.
  if (options->StructureList().empty()) {
    MessageDlg(
        "Common fragments are absent for the dataset. You might try to find common topological fragment (all "
        "atoms "
        "and bonds are equal)",
        mtInformation, {mbOK}, 0);
    return;
  }
  auto display = std::make_unique<TFormDisplayListStructures>(Owner);
  display->ExportAccess = ExportAccess;
  display->SetData(options->StructureList());
  display->ShowModal();
}
