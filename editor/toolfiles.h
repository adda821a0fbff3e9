#pragma once
// The structure files the editor's own tools read at start-up from beside the program: palettes
// ("*.ctl": entries of a 16-bit name length, the name and a molecule record in the current form),
// the additional templates ("TEMPL1.BIN": entries of a 32-bit name length, the name and a molecule
// record in the compact form), both little-endian without a header, and template buttons ("*.ttp":
// a compact molecule record first).
//
// The files come from outside: every length is checked against what remains, and a damaged entry
// ends the list, the entries before it staying.

#include <memory>
#include <vector>

#include "drawing/drawmolecule.h"
#include "platform/rtl/types.h"

struct TNamedMolecule {
  AnsiString Name;
  std::unique_ptr<TDrawMolecule> Molecule;
};

// The entries of a palette file; none when it cannot be read.
std::vector<TNamedMolecule> ReadPaletteFile(const AnsiString& FileName);
// The entries of an additional-template file; none when it cannot be read.
std::vector<TNamedMolecule> ReadAdditionalTemplates(const AnsiString& FileName);
// The first molecule of a template-button file; false when there is none to read.
bool ReadTemplateButtonMolecule(const AnsiString& FileName, TDrawMolecule& Molecule);
// The first molecule of a custom template file: a compact record, else a current one; false when
// neither can be read.
bool ReadCustomTemplateMolecule(const AnsiString& FileName, TDrawMolecule& Molecule);
