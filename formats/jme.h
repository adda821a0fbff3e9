#pragma once
// JME strings: a one-line text form of a molecule made of blank-separated tokens: the atom and
// bond counts, then per atom its symbol with a charge sign and its x and y, then per bond its two
// atom numbers and its type.

#include "platform/rtl/types.h"

class TSimpleMolecule;

// The molecule's JME string; empty when it has no atoms. Coordinates are written with two
// decimals; bond types as the bond's type code (9, 10 and 11 for the wedges).
AnsiString GetJMEString(const TSimpleMolecule& Mol);

// Replaces the molecule by the one the string describes. Bond type -1 reads as a wedge (9), -2 as
// a hashed wedge (10). A count that does not parse ends the reading; nothing derived (connections,
// formula, rings) is computed.
void SetJMEString(TSimpleMolecule& Mol, const AnsiString& Value);
