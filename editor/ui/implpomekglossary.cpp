// The glossary library's window as a source of templates: the library shows its glossary over the
// program's main window and hands the chosen structure back through a plain C callback, whose
// molecule the editor copies (the library keeps ownership of everything it passes).
#include "editor/ui/implpomekinternal.h"
#include "platform/gui/application.h"
#include "platform/rtl/variant.h"

namespace {

// The callback the library calls: (data, sender, selected atom, selected bond, molecule).
extern "C" void GlossaryCallback(void* Data, void* Sender, int32_t SelAtom, int32_t SelBond,
                                 const void* Mol) {
  auto* form = static_cast<TStructureEditorForm*>(Data);
  if (!form || !Mol) return;
  form->GlossarySelection(static_cast<TObject*>(Sender), SelAtom, SelBond, *static_cast<const Variant*>(Mol));
}

}  // namespace

void TStructureEditorForm::ShowGlossary() {
  if (!fGlossaryDisplay) return;
  TForm* main = Application ? Application->MainForm() : nullptr;
  // Window handles cross the library boundary as 32-bit integers; the platform never reuses one.
  const auto handle = static_cast<int32_t>(main ? main->Handle() : 0);
  TMethod method;
  method.Code = reinterpret_cast<void*>(static_cast<TChemGlosOnSelectionProc>(&GlossaryCallback));
  method.Data = this;
  fGlossaryDisplay(handle, method);
}

void TStructureEditorForm::GlossarySelection(TObject*, int32_t SelAtom, int32_t SelBond, const Variant& Mol) {
  FSelection[0].TempMol->VariantToMolecule(Mol);
  ExecuteCommand(799, "", nullptr, static_cast<uint16_t>(SelBond), static_cast<uint16_t>(SelAtom), "");
}
