#pragma once
// Reading molfile text held in memory (clipboard, editor properties, whole files, RD records,
// pasted text): the full reader, which builds the molecule apart and hands it over only when the
// whole text was read, and two tolerant readers of molfile text whose line structure was lost.

#include <cstdint>
#include <string_view>

#include "platform/rtl/types.h"

class TSimpleMolecule;
class TStrings;

// Reads the molfile (V2000, or a V3000 connection table) at the front of Text. Titles (may be nil)
// is cleared and receives header lines 1, 3 and 2, then, after a successful read, every line behind
// the last one read (an SD record's data items). On failure the molecule is unchanged and its
// FLastError holds "Error read chemical structure" unless a more precise text is there; an atom
// symbol missing from the element table is recorded there and does not fail the read.
bool MolfileToStructure(TSimpleMolecule* Molecule, const AnsiString& Text, TStrings* Titles);

// Reads a V3000 connection table from the front of Text, taking the lines read off it; each line
// read goes to Titles when given. HeaderRead false first takes the header and counts lines. True
// when the table was read up to "END CTAB" or "M  END".
bool ReadMolfileV3000Block(TSimpleMolecule& Molecule, AnsiString& Text, TStrings* Titles, bool HeaderRead);

// Reads the first molfile block of a text whose line breaks were lost; text keeps what follows
// the block's end mark (behind a "$$$$" there, when present). Reports only through its result.
bool setMolfile(TSimpleMolecule& Molecule, AnsiString& text);
// The same for text whose runs of blanks were also shortened (copied from a web page).
bool setWWWMolfile(TSimpleMolecule& Molecule, const AnsiString& molfile);

// Line cuts at CR, LF or CR LF; true only when Text was already empty.
bool CutFirstLine(AnsiString& Text, AnsiString& Line);
// A molfile count field: empty is 0; success only for 0 to 999.
bool ParseMolfileCount(std::string_view field, uint16_t& value);
// At least 21 characters, the first seven 3-column fields non-negative integers.
bool IsCountsLineText(std::string_view line);
