#pragma once
// JCAMP-CS structure blocks: one molecule as labelled records ("##LABEL= value") ending with
// "##END=": atom list, bond list with wedge comments, charges, radicals, stereo centres and pairs,
// and the coordinate raster with its scale factor.

#include "platform/rtl/types.h"

class TSimpleMolecule;
class TStrings;
class TStringList;

// The whole block of Mol, lines ended by CR LF; ExtraLines (may be nil) are written after the
// version record. Empty when the structure check fails (no atoms) or writing fails. Abbreviation
// groups are written expanded; Mol itself is left as it was apart from its recomputed identity data.
// UtcNow gives the date and time records.
void StructureToJCAMPCS(TSimpleMolecule* Mol, TStrings* ExtraLines, AnsiString& Text, TDateTime UtcNow);
// The same with the current UTC time, to the second.
void StructureToJCAMPCS(TSimpleMolecule* Mol, TStrings* ExtraLines, AnsiString& Text);

// Reads the first block of Text into Mol. True when at least one atom was read; otherwise, and on
// any fault, false with Mol unchanged. List (may be nil) is cleared and receives the lines of every
// record the reader does not take, label line first.
bool JCAMPCSToStructure(TSimpleMolecule* Mol, const AnsiString& Text, TStringList* List);
