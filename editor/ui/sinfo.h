#pragma once
// "Structure Information": the gross formula, molecular weight, monoisotopic molecular weight and
// the composition in mass per cent of a molecule, shown modally from the structure window's menu.

#include "core/ui/label3d.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/runlabel.h"
#include "platform/gui/bevel.h"
#include "platform/gui/forms.h"

class TStrInfo : public TForm {
 public:
  explicit TStrInfo(TComponent* AOwner);

  // Fills the window from the molecule (kept, not owned); nothing happens for nullptr.
  void SetMolecule(TDrawMolecule* Value);

  TBevel *Bevel1, *Bevel2, *Bevel3, *Bevel4;
  TLabel3D *Label1, *Label2, *Label3, *Label4;
  TFormulaDrawWindow* FormulaDrawWindow1;
  TLabel3D* MolWeight;
  TLabel3D* IsMolWeight;
  TRLabel* Composition;

 private:
  TDrawMolecule* FMolecule = nullptr;
  bool FFirstRun = true;
};
