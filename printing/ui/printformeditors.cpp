/*
 * Plugs the print form and print table designers into the engine's form editors. Both entries are
 * instances of one template that finds the stored form, shows its designer modally and returns
 * true only for mrOk.
 */
#include "printing/ui/printformeditors.h"

#include <memory>

#include "engine/formeditors.h"
#include "platform/gui/application.h"
#include "printing/dbprintforms.h"
#include "printing/ui/printformdesigner.h"
#include "printing/ui/printtabledesigner.h"

namespace {

// Opens designer TDesigner modally on the store's entry at Index; true when accepted.
template <class TDesigner>
bool EditStoreEntry(TObject* Owner, TFullDBContent& Fields, TPrintFormStore& Store, int32_t Index,
                    const TCheckNameExist& NameExists) {
  // A store that is not a TDBPrintForms makes this reference cast throw std::bad_cast.
  TPrintFormDescription* form = dynamic_cast<TDBPrintForms&>(Store).Forms.GetItem(Index);
  if (form == nullptr) return false;
  auto* owner = dynamic_cast<TComponent*>(Owner);
  std::unique_ptr<TDesigner> editor(CreateForm<TDesigner>(owner ? owner : Application, &Fields, form, NameExists));
  return editor->ShowModal() == mrOk;
}

}  // namespace

void RegisterPrintFormEditors() {
  FormEditors().EditPrintForm = EditStoreEntry<TPrintForm>;
  FormEditors().EditPrintTable = EditStoreEntry<TPrintTableForm>;
}
