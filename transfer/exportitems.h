#pragma once
// What the SD and RD exports share in writing a record's data: the field names, the tables to
// read, the ID text, calculated values, the lines of a value and the structure's key.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/dbmanager.h"
#include "platform/rtl/types.h"

class TFullEntryContent;
class TInt32List;
class TSimpleMolecule;
class TSingleEntry;

// The text posted for a record left out because its structure does not fit a molfile.
inline constexpr char sStructureNotWritten[] = "Record %d: the structure is too large for a molfile";

// The names of the database's fields in field order (empty for an empty slot). Main thread.
std::vector<AnsiString> FieldNames(const TDBManager& DB);
// Marks the tables that hold the exported fields (Exported: one cell per field, non-zero =
// exported) in Needed.
void MarkTablesNeeded(const TDBManager& DB, const TInt32List& Exported, std::array<bool, MaxTables>& Needed);
// The one-line text of field Field without trailing CR LF pairs.
AnsiString IDText(TFullEntryContent& Entry, int32_t Field);
// The value of a calculated field over the record; the undefined real without a definition.
float CalculatedValue(TFullEntryContent& Entry, const TSingleEntry& Value);
// The pieces of Text between CR LF pairs; a CR LF at the very end adds no empty piece.
std::vector<AnsiString> SplitCRLF(const AnsiString& Text);
// The structure's stored key, computed when it has none.
AnsiString StructureKey(TSimpleMolecule& Molecule);
