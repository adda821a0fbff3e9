/*
 * Registers three callbacks through which record operations reach a structure window. Each one
 * finds the window by dynamic_cast, so null or an object of another class gives nullptr or false,
 * and otherwise forwards to the window's own method.
 */
#include "editor/ui/structrecordtarget.h"

#include "editor/ui/structw.h"
#include "formats/structfiles/structrecords.h"

void RegisterStructureWindowRecordTarget() {
  TStructureRecordTarget target;
  target.Molecule = [](TObject* Window) -> TEditedMolecule* {
    auto* w = dynamic_cast<TStructureWindow*>(Window);
    return w ? w->Molecule() : nullptr;
  };
  target.LoadStructure = [](TObject* Window, const AnsiString& FileName, int FormatNumber) {
    auto* w = dynamic_cast<TStructureWindow*>(Window);
    return w != nullptr && w->LoadStructure(FileName, FormatNumber);
  };
  target.SaveStructure = [](TObject* Window, const AnsiString& FileName, const AnsiString& FormatName) {
    auto* w = dynamic_cast<TStructureWindow*>(Window);
    return w != nullptr && w->SaveStructure(FileName, FormatName);
  };
  RegisterStructureRecordTarget(target);
}
