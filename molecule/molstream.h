#pragma once
// The molecule record in files: the program's own structure file format ("Templates", one plain
// record a file) and the reading of files that may hold either record form.

#include "molecule/simplemolecule.h"
#include "platform/rtl/types.h"

// The format's name in file dialogs and its extension (string table, at most 21 and 4 characters).
AnsiString TemplatesFileName();
AnsiString TemplatesFileExt();

// Reads a structure file that holds one record of either form. The form is told by the content:
// a current record starts with its data version (0, or 1024 and above) and must take the whole
// file; anything else is read as an old compact record, which must take the whole file too.
// The bytes read, or 0 or below for a file of another format (which the caller reports).
int LoadStructureFile(TSimpleMolecule& Mol, const AnsiString& FileName);
