/*
 * Makes this molecule a copy of another, passing the sub-objects through their own Assign and the
 * fixed-size arrays through memcpy.
 */
#include <cstring>

#include "molecule/simplemolecule.h"

void TSimpleMolecule::MoleculeCopy(const TObject* Source) {
  const auto* source = dynamic_cast<const TSimpleMolecule*>(Source);
  // The cast gives null for a null source or one of another type; those, and copying onto itself,
  // leave this molecule unchanged.
  if (!source || source == this) return;
  FAtom->Assign(*source->FAtom);
  FBond->Assign(*source->FBond);
  FChiral = source->FChiral;
  FMolWeight = source->FMolWeight;
  FMolName = source->FMolName;
  FJCAMPTitle = source->FJCAMPTitle;
  FUnC1 = source->FUnC1;
  FUnC2 = source->FUnC2;
  std::memcpy(FScreens, source->FScreens, sizeof FScreens);
  FStrCodes->Assign(*source->FStrCodes);
  FBrackets->Assign(*source->FBrackets);
  FBruttoFormula = source->FBruttoFormula;
  FFragmentCodeList->Assign(*source->FFragmentCodeList);
  std::memcpy(fInchiKey, source->fInchiKey, sizeof fInchiKey);
  fFragments = source->fFragments;
  fnFrag = source->fnFrag;
}
