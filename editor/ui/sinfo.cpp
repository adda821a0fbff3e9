/*
 * Builds a window of four framed rows once, in the constructor, and leaves the values blank until
 * SetMolecule works them out. SetMolecule has the molecule determine its formula, then makes one
 * pass over the formula's elements that yields both the composition text and the monoisotopic sum.
 * The row helpers share RowTop, so the frame, caption and value of a row stay aligned.
 */
#include "editor/ui/sinfo.h"

#include "core/ui/formfit.h"
#include "molecule/atomarray.h"
#include "platform/gui/application.h"
#include "platform/rtl/sysutils.h"

namespace {

// The rows: a frame, its caption, and the value control at the caption's right.
constexpr int32_t RowTop[] = {8, 48, 88, 128};
constexpr int32_t RowHeight = 34;

// The form is both owner and parent of the control. The row indexes RowTop unchecked, so it must
// be 0 to 3.
TBevel* Frame(TStrInfo* form, int row) {
  auto* b = new TBevel(form);
  b->SetParent(form);
  b->SetBounds(8, RowTop[row], 329, RowHeight);
  return b;
}

TLabel3D* RowCaption(TStrInfo* form, int row, const char* text) {
  auto* l = new TLabel3D(form);
  l->SetParent(form);
  l->SetCaption(text);
  l->SetBounds(16, RowTop[row] + 10, 160, 16);
  return l;
}

TLabel3D* RowValue(TStrInfo* form, int row) {
  auto* l = new TLabel3D(form);
  l->SetParent(form);
  l->SetBounds(200, RowTop[row] + 10, 120, 16);
  return l;
}

AnsiString TwoDecimals(double v) {
  return FormatFloat("0.00", v);
}

}  // namespace

TStrInfo::TStrInfo(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Structure Information");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(345);
  SetClientHeight(170);
  Bevel1 = Frame(this, 0);
  Bevel2 = Frame(this, 1);
  Bevel3 = Frame(this, 2);
  Bevel4 = Frame(this, 3);
  Label1 = RowCaption(this, 0, "Brutto-formula:");
  Label2 = RowCaption(this, 1, "Molecular weight:");
  Label3 = RowCaption(this, 2, "Monoisotopic molecular weight:");
  Label4 = RowCaption(this, 3, "Composition:");
  FormulaDrawWindow1 = new TFormulaDrawWindow(this);
  FormulaDrawWindow1->SetParent(this);
  FormulaDrawWindow1->SetBounds(120, RowTop[0] + 5, 209, 24);
  MolWeight = RowValue(this, 1);
  IsMolWeight = RowValue(this, 2);
  Composition = new TRLabel(this);
  Composition->SetParent(this);
  Composition->SetBounds(84, RowTop[3] + 7, 249, 20);
  Composition->SetSpeed(50);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  Composition->SetRFont(&font);
  Composition->SetColorOdd(clBlack);
  Composition->SetColorEven(clBlue);
  OnShow = [this](TObject*) {
    if (!FFirstRun) return;
    // Cleared before the fit, so that later showings leave the controls as the first one placed
    // them.
    FFirstRun = false;
    FitFormToControls(this, Screen->PixelsPerInch());
  };
}

void TStrInfo::SetMolecule(TDrawMolecule* Value) {
  if (Value == nullptr) return;
  FMolecule = Value;
  // Comes before BFormula is read below, so that the counts belong to the molecule as it is now.
  FMolecule->DetermineFormula();
  FormulaDrawWindow1->SetMolecule(FMolecule);
  const double weight = FMolecule->MolWeight();
  const TFormula& formula = FMolecule->BFormula();
  MolWeight->SetCaption(TwoDecimals(weight));
  TStringList pieces;
  double monoisotopic = 0;
  // The weight is a divisor below; a zero weight or an empty formula leaves the composition empty
  // and the monoisotopic weight at 0.00.
  if (weight > 0 && formula.ND > 0) {
    for (int k = 0; k < formula.ND; k++) {
      const int element = formula.EList[k], n = formula.ENumber[k];
      pieces.Add(" " + TAtomArray::SymbolOfAtom(element) + "-");
      // The element's share of the mass: for water, 2 hydrogens of 1.008 in 18.015 give 1.008 * 2
      // * 100 / 18.015 = 11.19.
      pieces.Add(TwoDecimals(TAtomArray::MassOfAtom(element) * n * 100 / weight));
      pieces.Add("%;");
      pieces.Add("");
      monoisotopic += n * TAtomArray::MainIsotopeMass(element);
    }
  }
  IsMolWeight->SetCaption(TwoDecimals(monoisotopic));
  Composition->SetRText(&pieces);
}
