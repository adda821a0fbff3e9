// The structure editor's keys: the record field's page keys, the tool buttons' shortcuts, the
// keyboard table, the autosaved structure (F4) and the fast templates.
#include "core/virtarray.h"
#include "editor/fasttemplates.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "molecule/elements.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

void TStructureEditorForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (!KeyboardEnabled) return;
  const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl), alt = Shift.Contains(ssAlt);
  if (rxSpinRecord->Focused() && (Key == VK_PRIOR || Key == VK_NEXT)) {
    if (!shift && !ctrl && !alt) rxSpinRecord->SetValue(rxSpinRecord->Value() + (Key == VK_PRIOR ? -1 : 1));
    // The field's own page step does not follow.
    Key = 0;
    return;
  }
  const TAccelRow* row = nullptr;
  if (!alt)
    for (const TAccelRow& r : FAccelTable)
      if (r.V == Key && r.C == ctrl && r.S == shift) {
        row = &r;
        break;
      }
  // Where two buttons carry one shortcut (Save and a template page's button), the first in the
  // window's order acts: the File and Edit pages come before the Templates page.
  const TShortCut key = ShortCut(Key, Shift);
  bool buttonRan = false;
  AnsiString text;
  bool textTaken = false;
  for (int i = 0; i < ComponentCount(); i++) {
    TComponent* component = Components(i);
    auto* button = dynamic_cast<TShortSpeedButton*>(component);
    if (button && !buttonRan && button->Enabled() && button->ShortCut() == key && button->OnClick) {
      buttonRan = true;
      button->OnClick(button);
    }
    if (!row || component->Tag() != row->M) continue;
    if (button && button->Enabled()) {
      text = button->Hint();
      textTaken = true;
    } else if (auto* item = dynamic_cast<TMenuItem*>(component); item && item->Enabled()) {
      text = item->Caption();
      textTaken = true;
    }
    if (textTaken) break;
  }
  if (row && textTaken) {
    if (const size_t at = text.find('&'); at != AnsiString::npos) text.erase(at, 1);
    text = text.substr(0, text.find('|'));
    int16_t command = row->M;
    AnsiString argument;
    if (command == 624) {
      // The keyboard's elements go through the periodic-table command.
      argument = TAtomTableLookups::SymbolOfAtom(row->A);
      text = GetResString(2507);
      command = 626;
    } else if (row->A != 0) {
      argument = IntToStr(row->A);
      text += ": ";
    }
    // A key the editor acted on goes no further (the window would otherwise see it again).
    Key = 0;
    ExecuteCommand(command, text, nullptr, 0, static_cast<uint16_t>(row->A), argument);
    return;
  }
  if (Key == VK_F4 && !shift && !ctrl && !alt) {
    Key = 0;
    StructureWindow1->Clear();
    StructureWindow1->LoadStructure(WritableProgramFileName("autosave.tpl"), 1);
    return;
  }
  if (buttonRan) Key = 0;
  if (FindFastTemplate(key, FFastTemplates.get()) <= 0) return;
  TEditedMolecule molecule;
  uint16_t atom = 0, bond = 0;
  if (LoadFastTemplate(key, FFastTemplates.get(), &molecule, atom, bond)) {
    Key = 0;
    ExecuteCommand(601, GetResString(2590), &molecule, bond, atom, "");
  }
}
