#pragma once
// InChI strings and InChIKeys of molecules through the InChI library, and the 27-character
// structure key: the InChIKey, or a key made of the molecule's structure codes and weight when
// the library gives none.

#include <vector>

#include "formats/inchiapi.h"
#include "molecule/simplemolecule.h"

// calculateInChI and calculateInChIKey ask the library only up to this many non-hydrogen atoms.
constexpr int InChIAtomLimit = 2000;

// The InChI of Mol (empty when the structure is refused or the library reports an error); Mol is
// not changed. Raises EInChIException when the library is not loaded.
void GetInChIString(const TSimpleMolecule& Mol, AnsiString& InChI, bool FixedH);
// GetInChIString with every exception swallowed.
AnsiString TryGetInChIString(const TSimpleMolecule& Mol, bool FixedH);
// TryGetInChIString when Mol has at most Limit non-hydrogen atoms, else empty.
AnsiString GetStructureInChI(const TSimpleMolecule& Mol, int Limit, bool FixedH);
// The InChIKey of Mol; empty on any failure. Raises EInChIException when the library is not
// loaded.
void GetInChIKey(const TSimpleMolecule& Mol, AnsiString& Key, bool FixedH);
// The standard InChIKey of a standard InChI; empty when the library refuses it.
AnsiString InChIKeyFromInChI(const AnsiString& InChI);
// The 27-character structure key of Mol; never raises. The fallback form recomputes Mol's
// formula, connections, rings and structure codes.
AnsiString GetStructureKey(TSimpleMolecule& Mol, int Limit, bool FixedH);
// The library's atom records of a prepared molecule (explicit hydrogens, ring codes set):
// coordinates scaled to a mean bond length of 1.4 with y upwards, each bond listed at both ends.
// Empty for more than 1024 atoms.
void FillInChIInput(const TSimpleMolecule& Copy, std::vector<inchi_Atom>& Records);
