#pragma once
// A molecule rebuilt from an InChI string through the InChI library: atoms, bonds, charges,
// radicals, isotopes, double-bond geometry and stereocentres, with fresh 2D coordinates.

#include "molecule/simplemolecule.h"

// Fills Mol from InChI. ErrorText is empty on success (an empty InChI gives an empty molecule);
// otherwise it holds the library's message and Mol is empty. When the library is not loaded,
// ErrorText says so and Mol is left as it was. Exceptions of the molecule routines reach the
// caller.
void StructureFromInChI(const AnsiString& InChI, TSimpleMolecule& Mol, AnsiString& ErrorText);
