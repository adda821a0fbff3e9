/*
 * Parses a SMILES text into a molecule and reads it into the query form's structure window; a text
 * that cannot be parsed leaves the form untouched.
 */
#include "docwindow/ui/tests/structurequery.h"

#include "formats/smiles/smilesparser.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"

void RegisterQueryStructureWindow() {
  RegisterQueryDoubles();
}

bool DrawStructureQuery(TFormSearch& Form, const char* Smiles) {
  TSimpleMolecule query;
  if (!SmilesToMolecule(Smiles, query, true)) return false;
  Form.StructureWindow()->Window()->ReadMolecule(&query);
  return true;
}
