#pragma once
// The HIN and SMD structure texts. Writers first check the structure and expand its abbreviation
// groups in place; they give an empty text when the check fails or anything goes wrong. Readers build
// the result apart and copy it into the molecule only on success: on failure it stays as it was.
// Lines end with CR LF.

#include "platform/rtl/types.h"

class TSimpleMolecule;

void StructureToHin(TSimpleMolecule* Molecule, AnsiString& Text);
void StructureToSmd(TSimpleMolecule* Molecule, AnsiString& Text);
bool HinToStructure(TSimpleMolecule* Molecule, const AnsiString& Text);
bool SmdToStructure(TSimpleMolecule* Molecule, const AnsiString& Text);
