#pragma once
// The connection-table clipboard format "MDLCT" of an outside Windows drawing program: the molfile
// text as lines, each one length byte followed by that many characters. The program exists only on
// Windows, so its format is never registered here and copy and paste use the other formats; the
// block codec stays for any exchange with it.

#include <string>

#include "platform/rtl/types.h"

class TSimpleMolecule;

// The block of a molfile text: one length byte and the characters of each line (line ends
// dropped; a line longer than 255 characters is cut to 255), nothing between or after the lines.
std::string EncodeMDLCT(const AnsiString& Molfile);
// The text of a block, each line followed by CR LF. Lines are decoded from the start as long as
// the position lies below the block's size minus 1 (a block of one byte gives one line); a length
// byte larger than what remains takes what remains.
AnsiString DecodeMDLCT(const std::string& Block);

// Registers "MDLCT" once the drawing program is found and set to put connection tables on the
// clipboard; false while it is not (always, on this platform).
bool RegisterMDLCTFormat();
bool HasMDLCTClipboardData();
// Reads the clipboard's block into Molecule (emptied first); false when the format is unavailable
// or not on the clipboard, or the molfile reader fails.
bool ReadMDLCTClipboard(TSimpleMolecule* Molecule);
// Puts the molecule's block on the clipboard when the format is available.
void WriteMDLCTClipboard(TSimpleMolecule* Molecule);
