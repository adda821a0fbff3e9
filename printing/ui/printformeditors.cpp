#include "printing/ui/printformeditors.h"

#include <memory>

#include "engine/formeditors.h"
#include "platform/gui/application.h"
#include "printing/dbprintforms.h"
#include "printing/ui/printformdesigner.h"

void RegisterPrintFormEditors() {
  FormEditors().EditPrintForm = [](TObject* Owner, TFullDBContent& Fields, TPrintFormStore& Store,
                                   int32_t Index, const TCheckNameExist& NameExists) {
    TPrintFormDescription* form = dynamic_cast<TDBPrintForms&>(Store).Forms.GetItem(Index);
    if (form == nullptr) return false;
    auto* owner = dynamic_cast<TComponent*>(Owner);
    std::unique_ptr<TPrintForm> editor(
        CreateForm<TPrintForm>(owner ? owner : Application, &Fields, form, NameExists));
    return editor->ShowModal() == mrOk;
  };
}
