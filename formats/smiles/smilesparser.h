#pragma once
// Reading SMILES line notation into a molecule, and the small tests that recognise SMILES words in
// free text. Nothing here writes SMILES.

#include "platform/rtl/types.h"

class TSimpleMolecule;

// Parses Text into Molecule; false when the text breaks the grammar. Raises EConvertError for an
// unknown atom symbol and EInOutError when stereo ranking meets an added hydrogen. On false or an
// exception the molecule is left as it was. With Layout the molecule gets 2D coordinates; without
// it, coordinates are made only when the text holds a chirality or direction mark.
bool SmilesToMolecule(const AnsiString& Text, TSimpleMolecule& Molecule, bool Layout);
// The 27-character structure key of a SMILES text; empty when the InChI library is missing, the
// text does not parse, or anything fails.
void SmilesToInChIKey(const AnsiString& Text, int MaxAtoms, AnsiString& Key);
// Syntax test without building a molecule.
bool IsSmilesString(const AnsiString& Text);
// True for the ten symbols that SMILES allows without brackets (case-sensitive).
bool IsSmilesOrganicSymbol(const AnsiString& Symbol);
// 1-based position of the bracket closing the one at Start ("(", "[" or "{"), counting nesting of
// that kind only; 0 when none. Another character at Start raises EConvertError.
int FindClosingBracket(const AnsiString& Text, int Start);
