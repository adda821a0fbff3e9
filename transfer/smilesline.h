#pragma once
// The pieces of a SMILES list that need no converter: a list line taken apart into its SMILES and
// its title, a line of the converter's canonical output taken apart, and the nitro groups that a
// molfile without charges leaves neutral.

#include "platform/rtl/types.h"

class TSimpleMolecule;

struct TSmilesLine {
  AnsiString Smiles;
  AnsiString Title;
};

// The separator is the first tab; without one the first comma, then the first semicolon, then the
// first blank, a blank in the first position not counting. The SMILES is the text before it and the
// title the text after it; without a separator the whole line is the SMILES.
TSmilesLine SplitSmilesLine(const AnsiString& Line);

// A line of the converter's canonical SMILES output: the SMILES before the first tab, the title
// after it (a line end removed). False when the line has no tab or no SMILES.
bool SplitCanonicalLine(const AnsiString& Line, TSmilesLine& Parts);

// Every single bond between a nitrogen of charge +1 with exactly two oxygen neighbours and an
// uncharged oxygen gives that oxygen the charge -1, whichever atom the bond lists first. The
// neighbour lists must be current (DefineConn).
void FixNitroCharges(TSimpleMolecule& Molecule);
