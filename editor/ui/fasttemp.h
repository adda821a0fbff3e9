#pragma once
// "Templates database": the user's fast templates. The left side shows the stored entries one at a
// time (the spin edit picks the entry, the hot-key control shows and changes its shortcut, Delete
// removes it), with the atom or bond at which it is attached marked; a click on an atom or a bond
// of the structure on the right stores that structure under the shortcut in the hot-key control.
// Without a structure to add only the left side shows.

#include <cstdint>

#include "core/virtarray.h"
#include "editor/fasttemplates.h"
#include "editor/ui/structw.h"
#include "platform/gui/bevel.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/hotkey.h"
#include "platform/gui/stdctrls.h"

// Raised when the dialog is made without the editor's index.
ZARN_DECLARE_EXCEPTION(TNotInitialized, Exception)

class TFormFastTemplates : public TForm {
 public:
  // AFastTemplates is the editor's index (not owned), AMol the structure to add (none: nullptr or
  // no atoms); FileName is the store.
  TFormFastTemplates(TComponent* AOwner, TVirtArray* AFastTemplates, TSimpleMolecule* AMol,
                     const AnsiString& FileName = FastTemplatesFileName());
  ~TFormFastTemplates() override;

  // The entry shown, -1 for none.
  int32_t LastRecord() const { return FLastRecord; }
  uint16_t HighlightAtom() const { return FHighlightAtom; }
  uint16_t HighlightBond() const { return FHighlightBond; }

  // Shows the entry the spin edit names, storing a changed shortcut of the entry shown before.
  void rsRecordNoChange();
  void BitDeleteClick();

  TLabel* Label1;
  TSpinEdit* rsRecordNo;
  TLabel* Label2;
  THotKey* HotKey1;
  TBitBtn* BitDelete;
  TStructureWindow* StructureWindow2;
  TBevel* Bevel1;
  TLabel* Label3;
  TStructureWindow* StructureWindow1;

 private:
  uint32_t Count() const { return FastTemplateCount(FFastTemplates); }
  bool HasStructureToAdd() const { return StructureWindow1->Molecule()->FAtom->NAtoms() > 0; }
  // Writes the shortcut in the hot-key control into the entry shown when it changed and no other
  // entry has it.
  void StoreChangedKey();
  void AddStructure(uint16_t SelectedAtom, uint16_t SelectedBond);
  void PaintHighlight(TCanvas* Canvas);
  void UpdateControls();
  void NarrowToDivider();
  void LayoutControls();

  TVirtArray* FFastTemplates;
  int32_t FLastRecord = -1;
  uint16_t FHighlightAtom = 0;
  uint16_t FHighlightBond = 0;
  AnsiString FFileName;
  int32_t FMinWidth = 0;
};
