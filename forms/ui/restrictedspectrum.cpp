#include "forms/ui/restrictedspectrum.h"

#include "platform/gui/menus.h"
#include "platform/rtl/strtable.h"

namespace {

// The plot window's caption numbers of "M&ultidata display", "&Load...", "&Save...",
// "Cl&ear additional" and "&Add to data cash".
constexpr int32_t HiddenItems[] = {1985, 1988, 1989, 1991, 1996};
constexpr int32_t ClearAdditionalItem = 1991;

}  // namespace

void TRestrictedGlobalSpectrumWindow::UpdatePopupMenu(TObject* Sender) {
  TGlobalSpectrumWindow::UpdatePopupMenu(Sender);
  if (PopupMenu() == nullptr) return;
  TMenuItem* items = PopupMenu()->Items();
  for (int32_t i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    for (int32_t caption : HiddenItems) {
      if (item->Caption() != GetResString(caption)) continue;
      item->SetVisible(false);
      if (caption == ClearAdditionalItem) item->SetEnabled(false);
    }
  }
}
