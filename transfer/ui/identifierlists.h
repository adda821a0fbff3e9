#pragma once
// The document window's identifier lists: the structures of its record set written one a line as
// canonical SMILES (through the Open Babel converter), InChI strings or InChIKeys, each optionally
// followed by the value of an ID field the user picks; and SMILES or InChI lists read back, one new
// record a line, the line's title going into the database's ID field.

#include <cstdint>

#include "platform/rtl/types.h"

class TMDIChild;
class TSimpleMolecule;
class TStringList;

// FilterIndex: tcSMILES, tcInChI or tcInChIKey. Without the converter (SMILES) or the InChI
// library the command ends; so it does when the shown edit cannot be saved or the user cancels
// the ID field's choice.
void ExportIdentifiers(TMDIChild& Child, const AnsiString& FN, int32_t FilterIndex);
// filterIndex: tcSMILES or tcInChI; the database must be in update mode.
void ImportSmiles(TMDIChild& Child, const AnsiString& FN, int32_t filterIndex);

// The ID field choice of the export: "<No ID add>" (object 0), then every field from number 3 on
// that is an integer or text line and no array (object: its number). Preselected: the first whose
// upper-case name begins with "ID", else the first that holds "ID", else "<No ID add>".
AnsiString IdentifierFieldChoice(const TMDIChild& Child, TStringList& List);
inline constexpr char sNoIDAdd[] = "<No ID add>";

// The two callbacks through which the records flow, with the state of one command.
class TIdentifierListRecords {
 public:
  explicit TIdentifierListRecords(TMDIChild& Child, int32_t IDFieldIndex = -1)
      : FChild(Child), fIDFieldIndex(IDFieldIndex) {}
  // The next record's structure, and the ID field's value as its title; empty after the last.
  void NextStructureForExport(TSimpleMolecule* Molecule);
  // One new record made from Molecule, its title in the ID field (ImportIDField).
  void AppendImportedStructure(TSimpleMolecule* Molecule);
  int32_t Appended() const { return FAppended; }

 private:
  TMDIChild& FChild;
  int32_t fIDFieldIndex;
  int32_t fCurrentSmilesRecord = 0;
  int32_t FAppended = 0;
};

// The field an imported title goes into: among the integer and text-line fields that are no arrays,
// the last whose upper-case name holds "ID", else the first of them; -1 for none.
int32_t ImportIDField(const TMDIChild& Child);
