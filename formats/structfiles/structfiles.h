#pragma once
// Whole structure files by format name: molfile, JCAMP-CS, HIN, SMD and query-structure files, and
// the program's template file (one binary molecule record).

#include "core/filehelpers.h"  // ReadWholeFile
#include "platform/rtl/types.h"

class TDrawMolecule;
class TSimpleMolecule;

// The query-structure file: the molecule's special record stream (two extra integers 0).
void StructureToQueryData(TSimpleMolecule* Molecule, AnsiString& Data);
bool QueryDataToStructure(TSimpleMolecule* Molecule, const AnsiString& Data);

// Reads the whole file with the reader of a built-in text format (2 to 6). When the reader fails or
// the name is none of these: the error box "Bad format of file: " with the file name, and nullptr.
TDrawMolecule* LoadStructureTextFile(const AnsiString& FileName, const AnsiString& FormatName);
// Reads a template file in whichever record form it holds; nullptr (after the same error box) when
// it holds no molecule.
TDrawMolecule* LoadBinaryStructureFile(const AnsiString& FileName);
// Writes the molecule as the whole file in a built-in text format (2 to 6), replacing the file only
// once the new content is complete. False when the text is empty, the name is none of these, or the
// file cannot be written.
bool SaveStructureTextFile(const AnsiString& FileName, const AnsiString& FormatName,
                           TSimpleMolecule* Molecule);
// The text of Molecule in built-in text format Number (2 to 6); empty when it cannot be made.
AnsiString StructureTextOfFormat(int Number, TSimpleMolecule* Molecule);
// Reads Text with the reader of built-in text format Number (2 to 6) into Molecule.
bool StructureFromTextOfFormat(int Number, TSimpleMolecule* Molecule, const AnsiString& Text);
// Replaces the file by Content through a new file renamed over it; false when that fails.
bool WriteWholeFile(const AnsiString& FileName, const AnsiString& Content);
