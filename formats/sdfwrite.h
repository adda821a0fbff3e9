#pragma once
// Writing molecules in the V2000 molfile layout: one record into an open text file (up to, not
// including, "M  END"; the caller adds it, the data items and "$$$$") and a complete molfile as text
// in memory. Both expand abbreviation groups on the molecule for writing and restore it before they
// return, so the caller's molecule is unchanged.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"

class TextFile;
class TSimpleMolecule;
class TStrings;

// Writes one record. StructureText may be nil (item: text, object: packed position). PropertyLineCount
// 0 writes 999 in the V2000 form. WriteV2000 false writes the older form (63-column atom lines, no
// version, no property lines). False, and nothing written, for more than 999 atoms or bonds (also
// after the groups are expanded); false for a pending input/output error of the file.
bool SDFSave(TSimpleMolecule& mol, TextFile& F, const AnsiString& Name, const AnsiString& Comment,
             TStrings* StructureText, int32_t PropertyLineCount, bool WriteV2000);

// The complete molfile of Molecule as text, lines ended by CR LF, "M  END" included. Titles (may be
// nil): line 0 the name, line 1 the comment, line 2 a counts line to use as a template, lines from 3
// on extra property lines. PlainAtoms writes query atoms (codes above 200) as "C" and bonds of type 6
// as single bonds.
void StructureToMolfile(TSimpleMolecule* Molecule, TStrings* Titles, bool PlainAtoms, AnsiString& Molfile);

// Recomputes the molecule's identity data through the drawing layer's CalculateAllIndeces; false
// when that fails or raises.
bool CheckStructure(TSimpleMolecule& Molecule);

// When the molecule holds abbreviation groups or R-group labels: Copy becomes a copy of it, the groups
// are expanded on Molecule, GroupLines receives the molfile lines (each ended by CR LF) and the result
// is their number. Otherwise Copy is empty, GroupLines empty and the result 0.
int32_t ExpandGroupsForMolfile(TSimpleMolecule& Molecule, std::unique_ptr<TSimpleMolecule>& Copy,
                               AnsiString& GroupLines);

// s := s + text + CR LF, and s := s + text.
void AppendLine(AnsiString& s, const AnsiString& text);
void AppendText(AnsiString& s, const AnsiString& text);
