#pragma once
// Small databases for the tests of the data forms and the document window, made through the
// engine from real structures: the NCI sample of Debian's rdkit-data, taken in turn.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"

class TDBManager;
class TDrawMolecule;
class TList;

// Creates the database Folder/Name with the text field "SMILES" and the integer field "Index" and
// appends Count records (record k: NCI structure (k - 1) mod 200, its SMILES and k). Gives the
// database's path without extension; the engine is closed again.
AnsiString MakeFixtureDatabase(const AnsiString& Folder, const AnsiString& Name, int32_t Count);

// Creates the database Folder/Name with the fields Fields (TSingleBase items, copied) and no
// records, and gives its open engine.
std::unique_ptr<TDBManager> CreateFixtureDatabase(const AnsiString& Folder, const AnsiString& Name,
                                                  const TList& Fields);

// Structure Index (0-based, modulo the sample's 200) of the NCI sample, with its structure codes.
std::unique_ptr<TDrawMolecule> FixtureStructure(int32_t Index);

// Opens the database at Base (its path without extension) as a user does.
std::unique_ptr<TDBManager> OpenFixtureDatabase(const AnsiString& Base);
