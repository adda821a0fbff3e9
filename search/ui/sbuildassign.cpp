// The query form's atom-assignment and plug-in pages: the marked atoms of the assignment
// structure and the query dialog of a search plug-in.
#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/searchcontrol.h"
#include "schema/fielddef.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

namespace {

// The most atoms an atom-property query may mark.
constexpr uint32_t MaxMarkedAtoms = 10;

}  // namespace

void TFormSearch::AssignmentSelectionChanged(TObject*, TListar* Selection) {
  if (!Selection || !SWAss) return;
  TStructureWindow* window = SWAss->Window();
  if (Selection->MaxIndex() <= MaxMarkedAtoms) {
    window->SetHint(GetResString(64827));
  } else {
    // The newest mark stays, before the first nine earlier ones.
    const uint16_t newest = Selection->GetData(Selection->MaxIndex());
    Selection->ReDim(MaxMarkedAtoms);
    for (uint32_t i = MaxMarkedAtoms; i > 1; --i) Selection->PutData(i, Selection->GetData(i - 1));
    Selection->PutData(1, newest);
    window->SetHint(Format("No more, than %d atom(s) can be selected", static_cast<int32_t>(MaxMarkedAtoms)));
  }
  UpdateExecuteState();
  CheckDistances->SetVisible(Selection->MaxIndex() > 1);
}

void TFormSearch::BitBuildQueryAssignmentClick(TObject*) {
  // The double-click on the structure opens the editor on it.
  if (SWAss) SWAss->EditStructure();
}

void TFormSearch::BitBuildQueryClick(TObject*) {
  if (const TSingleBase* field = ChosenField()) LabelFieldType->SetCaption(field->FieldInfo().Name);
  const int32_t item = ComboSearchSwitch->ItemIndex();
  TSearchControl* plugin = item >= 0 && item < static_cast<int32_t>(FSwitchItems.size())
                               ? FSwitchItems[static_cast<size_t>(item)]
                               : nullptr;
  if (!plugin) return;
  bool openRequest = false;
  FIsQueryBuilded = plugin->SetQueryDialog(nullptr, 0, openRequest);
}
