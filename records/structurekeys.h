#pragma once
// The key form the record writer stores for a structure that has no InChIKey.

#include "molecule/simplemolecule.h"

// Its two structure codes, "-", the bit pattern of its weight, filled up with "0" to the length of
// an InChIKey. Identity searches make a query's key in this form to find such structures.
AnsiString StructureCodeKey(TSimpleMolecule& Mol);
