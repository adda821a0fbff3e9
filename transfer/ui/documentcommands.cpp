#include "transfer/ui/documentcommands.h"

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/transferservices.h"
#include "engine/dbmanager.h"

namespace {

class TTransferDocumentCommands final : public TDocumentTransferServices {
 public:
  void ExtractAllData(TMDIChild& Child) override {
    Child.ClearRFactorColumn();
    if (!Child.SaveModifications()) return;
    TInt32List all;
    const int32_t total = Child.Manager()->NTotalPhysical();
    all.SetCapacity(total);
    for (int32_t r = 1; r <= total; ++r) all.Add(r);
    Child.SetList(all);
  }
  // The sort dialog and the window-list copy come with their commands; until then they do nothing.
  void SortDatabase(TMDIChild&) override {}
  void FillWindowListPopup(TMDIChild&, TObject*) override {}
};

}  // namespace

void RegisterDocumentTransferCommands() {
  static TTransferDocumentCommands commands;
  RegisterDocumentTransferServices(&commands);
}
