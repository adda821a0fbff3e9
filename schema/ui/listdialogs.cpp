#include "schema/ui/listdialogs.h"

#include <memory>

#include "platform/gui/application.h"
#include "schema/listservices.h"
#include "schema/ui/newlist.h"
#include "schema/ui/selectlist.h"

namespace {

TComponent* OwnerOf(TObject* owner) {
  auto* component = dynamic_cast<TComponent*>(owner);
  return component ? component : Application;
}

}  // namespace

void RegisterListDialogs() {
  TListDialogServices services = ListDialogServices();
  services.CreateNewList = [](TListMaintain& directory, TObject* owner, TListSet types) -> TListMain* {
    std::unique_ptr<TNewList> dialog(CreateForm<TNewList>(OwnerOf(owner), &directory, types));
    return dialog->ShowModal() == mrOk ? dialog->CreatedList() : nullptr;
  };
  services.SelectMissingList = [](TListMaintain& directory, TObject* owner, const AnsiString& fieldName,
                                  int32_t fieldType) -> TListMain* {
    std::unique_ptr<TFormSelectList> dialog(
        CreateForm<TFormSelectList>(OwnerOf(owner), &directory, fieldName, fieldType));
    return dialog->ShowModal() == mrOk ? dialog->SelectedList() : nullptr;
  };
  RegisterListDialogServices(std::move(services));
}
