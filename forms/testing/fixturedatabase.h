#pragma once
// Small databases for the tests of the data forms and the document window, made through the
// engine from real structures: the NCI sample of Debian's rdkit-data, taken in turn.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/rtl/types.h"

class TDBManager;
class TDrawMolecule;
class TList;
class TListMaintain;

// A record of the NCI sample: its molfile and its data items ("AMW", "SMILES", …) by name.
struct TNCIRecord {
  std::string Molfile;
  std::map<std::string, std::string> Items;
  // The item's value line; empty when the record has no such item.
  std::string Item(const std::string& Name) const;
};

// Record K (1-based, taken in turn) of the NCI sample.
const TNCIRecord& NCISampleRecord(int32_t K);
// The record's structure as the database stores it: connections, formula and indices computed.
std::unique_ptr<TDrawMolecule> NCIStructure(const TNCIRecord& Record);

// Creates the database Folder/Name with the text field "SMILES" (identifier 4) and the integer field
// "Index" (identifier 5) and appends Count records (record k: NCI structure (k - 1) mod 200, its
// SMILES and k). Given Lists (see MakeFixtureLists), it also has the list field "Colour"
// (identifier 6, the list "COLOURS"), record k holding item (k - 1) mod 3 + 1. Gives the
// database's path without extension; the engine is closed again. IndexedIndex: "Index" is an
// index field, so that structure lookups give its values.
AnsiString MakeFixtureDatabase(const AnsiString& Folder, const AnsiString& Name, int32_t Count,
                               TListMaintain* Lists = nullptr, bool IndexedIndex = false);

// A list directory in Folder holding the item list "COLOURS": 1 Red, 2 Green, 3 Blue.
std::unique_ptr<TListMaintain> MakeFixtureLists(const AnsiString& Folder);

// Creates the database Folder/Name with the fields Fields (TSingleBase items, copied) and no
// records, and gives its open engine.
std::unique_ptr<TDBManager> CreateFixtureDatabase(const AnsiString& Folder, const AnsiString& Name,
                                                  const TList& Fields);

// Structure Index (0-based, modulo the sample's 200) of the NCI sample, with its structure codes.
std::unique_ptr<TDrawMolecule> FixtureStructure(int32_t Index);

// Opens the database at Base (its path without extension) as a user does, with the list
// directory Lists.
std::unique_ptr<TDBManager> OpenFixtureDatabase(const AnsiString& Base, TListMaintain* Lists = nullptr);
