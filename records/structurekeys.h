#pragma once
// The keys the record writer stores with a structure: its InChIKey, or for a structure that has
// none a key made of its structure codes, and the InChIKeys of its fragments.

#include "molecule/simplemolecule.h"

// Its two structure codes, "-", the bit pattern of its weight, filled up with "0" to the length of
// an InChIKey. Identity searches make a query's key in this form to find such structures.
AnsiString StructureCodeKey(TSimpleMolecule& Mol);
// Sets Mol's key (StructureCodeKey when the library gives no InChIKey) and its fragment keys (each
// fragment neutralised, repeated keys once), as the writer does for a structure without a key.
// Raises EInChIException when the library cannot be loaded.
void CalculateStructureKeys(TSimpleMolecule& Mol);
