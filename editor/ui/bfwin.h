#pragma once
// A small control that shows a gross formula, element symbols with their counts written lower,
// of a molecule it is given (followed at every paint) or of a formula record.

#include "drawing/drawmolecule.h"
#include "molecule/formula.h"
#include "platform/gui/control.h"

class TFormulaDrawWindow : public TCustomControl {
 public:
  explicit TFormulaDrawWindow(TComponent* AOwner);

  // Declared defaults of the published properties.
  static constexpr TColor DefaultColor = clWindow;
  static constexpr TColor DefaultFontColor = clBlack;

  // The molecule whose formula is shown (not owned); nullptr empties the formula.
  void SetMolecule(TDrawMolecule* value);
  const TFormula& Formula() const { return FFormula; }
  void SetFormula(const TFormula& value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor value);

 protected:
  void Paint() override;

 private:
  TDrawMolecule* FMolecule = nullptr;
  TFormula FFormula{};
  TColor FFontColor = DefaultFontColor;
};
