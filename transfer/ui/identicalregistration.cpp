/*
 * Installs a lambda in the engine's window hooks that runs the modal dialog for one question and
 * hands its answer back through the return value and the reference parameters.
 */
#include "transfer/ui/identicalregistration.h"

#include <memory>

#include "engine/enginewindows.h"
#include "platform/gui/application.h"
#include "transfer/ui/formidentical.h"

void RegisterIdenticalStructuresDialog() {
  EngineWindows().AskIdenticalStructures =
      [](TObject* Owner, TFullEntryContent& Source, TDBManager& Destination, const TInt32List& Candidates,
         const AnsiString& SourceName, const AnsiString& DestinationName, int32_t& LastSourceRow,
         int32_t& LastDestinationLine, int32_t& Target) -> int32_t {
    // The dialog wants a component as owner: a null Owner, or one that is no TComponent, makes the
    // cast null, and Application takes its place.
    auto* owner = dynamic_cast<TComponent*>(Owner);
    std::unique_ptr<TFormIdentical> dialog(
        CreateForm<TFormIdentical>(owner != nullptr ? owner : Application, &Source, &Destination, &Candidates,
                                   SourceName, DestinationName, &LastSourceRow, &LastDestinationLine));
    const int32_t result = dialog->ShowModal();
    Target = dialog->SelectedDestination();
    return result;
  };
}
