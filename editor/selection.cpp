/*
 * Builds a selection that owns a work list and a template molecule, and copies one selection into
 * another. Plain fields are assigned, while ListA and TempMol are refilled in place, so the two
 * selections never share these objects.
 */
#include "editor/selection.h"

// Both objects exist from construction on, because Copy dereferences them on either side without a
// null check.
TSelection::TSelection()
    : ListA(std::make_unique<TListar>(ListSize)), TempMol(std::make_unique<TEditedMolecule>()) {}

TSelection::~TSelection() = default;

void TSelection::Copy(const TSelection& Selection) {
  // Copying onto itself would refill the list and the molecule from themselves.
  if (&Selection == this) return;
  CommandNo = Selection.CommandNo;
  CHA1 = Selection.CHA1;
  CHB1 = Selection.CHB1;
  CHA2 = Selection.CHA2;
  CHB2 = Selection.CHB2;
  CHC1 = Selection.CHC1;
  CHC2 = Selection.CHC2;
  CurPos1 = Selection.CurPos1;
  CurPos2 = Selection.CurPos2;
  IsS1 = Selection.IsS1;
  IsC1 = Selection.IsC1;
  IsS2 = Selection.IsS2;
  IsC2 = Selection.IsC2;
  MouseButton1 = Selection.MouseButton1;
  MouseButton2 = Selection.MouseButton2;
  TransferNumber = Selection.TransferNumber;
  ListA->Assign(*Selection.ListA);
  SecondRequired = Selection.SecondRequired;
  CM1 = Selection.CM1;
  CM2 = Selection.CM2;
  CM3 = Selection.CM3;
  CM4 = Selection.CM4;
  CM5 = Selection.CM5;
  CM6 = Selection.CM6;
  IsAtomSelection = Selection.IsAtomSelection;
  IsBondSelection = Selection.IsBondSelection;
  IsBracketSelection = Selection.IsBracketSelection;
  SecondAtomSelection = Selection.SecondAtomSelection;
  SecondBondSelection = Selection.SecondBondSelection;
  FirstDone = Selection.FirstDone;
  IsEmptySelection = Selection.IsEmptySelection;
  SecondEmptySelection = Selection.SecondEmptySelection;
  FirstButtonsEquivalent = Selection.FirstButtonsEquivalent;
  SecondButtonsEquivalent = Selection.SecondButtonsEquivalent;
  SecondBracketSelection = Selection.SecondBracketSelection;
  // Copies the contents into the molecule this selection already owns; the pointer stays the same.
  TempMol->MoleculeCopy(Selection.TempMol.get());
}
