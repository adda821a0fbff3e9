#pragma once
// The database of the engine and search benchmarks: records of an SD file of
// bench/make_molfile_sdf.py appended one by one through the engine, as a user's import stores them.
// Fields: the structure, "InChIKey" (text line, the record's <INCHIKEY> item), "ID" (integer, the
// <ID> item, the key field), "Name" (text line "Compound <ID>") and "Weight" (real, the structure's
// molecular weight).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/drawmolecule.h"
#include "platform/rtl/types.h"

class TDBManager;
class TFullEntryContent;

// Field positions in a record of the benchmark database: the three fixed fields come first.
inline constexpr int32_t kBenchStructure = 0, kBenchInChIKey = 3, kBenchID = 4, kBenchName = 5,
                         kBenchWeight = 6;
// The optional atom-assigned real array "Charges": a row for every atom of the structure.
inline constexpr int32_t kBenchCharges = 7;

// One record of the SD file: the structure (connections and formula set) and its two data items;
// an item the record lacks is empty or 0.
struct TBenchRecord {
  std::unique_ptr<TDrawMolecule> Structure;
  AnsiString InChIKey;
  int32_t ID = 0;
};

// The first Limit records of an SD file (fewer when the file ends first).
std::vector<TBenchRecord> ReadBenchRecords(const AnsiString& SdfPath, size_t Limit);

// Fills a record of the benchmark database with Record, whose structure moves into it; called a
// second time with the same arguments, it hands the structure back.
void SwapBenchRecord(TFullEntryContent& Entry, TBenchRecord& Record);

// Creates the database Base (path without extension; none may exist there yet) with the benchmark
// fields and appends every record through AppendEntry. The open engine with "ID" as its key field,
// or nil when the database could not be created or an append failed (nothing more is appended then).
// The records are unchanged afterwards.
// With IndexID the "ID" field also has an index; with AtomValues the records have "Charges", atom a
// holding BenchAtomValue.
std::unique_ptr<TDBManager> BuildBenchDatabase(const AnsiString& Base, std::vector<TBenchRecord>& Records,
                                               bool IndexID = false, bool AtomValues = false);

// The value of atom Atom in "Charges": its atomic number and a quarter of its bond count.
float BenchAtomValue(const TSimpleMolecule& Structure, uint32_t Atom);
