#pragma once
// The database of the engine and search benchmarks: records of an SD file of
// bench/make_molfile_sdf.py appended one by one through the engine, as a user's import stores them.
// Fields: the structure, "InChIKey" (text line, the record's <INCHIKEY> item), "ID" (integer, the
// <ID> item, the key field), "Name" (text line "Compound <ID>") and "Weight" (real, the structure's
// molecular weight).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/drawmolecule.h"
#include "platform/rtl/types.h"

class TDBManager;
class TFullEntryContent;

// Field positions in a record of the benchmark database: the three fixed fields come first.
inline constexpr int32_t kBenchStructure = 0, kBenchInChIKey = 3, kBenchID = 4, kBenchName = 5,
                         kBenchWeight = 6;
// The field "Charges" of the database of BuildChargesBenchDatabase.
inline constexpr int32_t kBenchCharges = 7;

// One record of the SD file: the structure (connections and formula set) and its two data items;
// an item the record lacks is empty or 0. Items holds the record's other data items in file order,
// each with its lines (the supplier lists of the generator's --suppliers).
struct TBenchRecord {
  std::unique_ptr<TDrawMolecule> Structure;
  AnsiString InChIKey;
  int32_t ID = 0;
  std::vector<std::pair<AnsiString, std::vector<AnsiString>>> Items;
};

// The first Limit records of an SD file (fewer when the file ends first).
std::vector<TBenchRecord> ReadBenchRecords(const AnsiString& SdfPath, size_t Limit);
// The same records handed to Each one by one, so that a large file is never held whole; false
// from Each stops the reading.
void ForEachBenchRecord(const AnsiString& SdfPath, size_t Limit,
                        const std::function<bool(TBenchRecord&)>& Each);

// Fills a record of the benchmark database with Record, whose structure moves into it; called a
// second time with the same arguments, it hands the structure back.
void SwapBenchRecord(TFullEntryContent& Entry, TBenchRecord& Record);

// Creates the database Base (path without extension; none may exist there yet) with the benchmark
// fields and appends every record through AppendEntry. The open engine with "ID" as its key field,
// or nil when the database could not be created or an append failed (nothing more is appended then).
// The records are unchanged afterwards.
// With IndexID the "ID" field also has an index, with IndexName the "Name" field.
std::unique_ptr<TDBManager> BuildBenchDatabase(const AnsiString& Base, std::vector<TBenchRecord>& Records,
                                               bool IndexID = false, bool IndexName = false);
// The same database of the first Limit records of an SD file, read and appended one by one so that a
// large file is never held whole.
std::unique_ptr<TDBManager> BuildBenchDatabaseFromFile(const AnsiString& SdfPath, const AnsiString& Base,
                                                       size_t Limit, bool IndexID = false);

// The same database of the first Limit records of an SD file with one more field, "Charges" (an
// atom-assigned real array): a row for every atom, which holds BenchAtomValue.
std::unique_ptr<TDBManager> BuildChargesBenchDatabase(const AnsiString& SdfPath, const AnsiString& Base,
                                                      size_t Limit);
// The value of atom Atom in "Charges": its atomic number and a quarter of its bond count.
float BenchAtomValue(const TSimpleMolecule& Structure, uint32_t Atom);

// The catalogue fields of the catalogue benchmark database: the text fields "compoundID" and
// "Supplier_String", then the supplier lists (text lists).
inline constexpr const char* kBenchSupplierLists[] = {
    "SupplierName", "SupplierIDs", "Weight", "CompoundIDs", "Saltdata", "Price", "isGramm", "chemistData"};

// Creates the catalogue database Base (none may exist there yet) from the first Limit records of
// an SD file of the generator's --suppliers, appended through AppendEntry: each record's structure,
// "compoundID" "C<ID>", an empty "Supplier_String" and every supplier list of the record's items
// (an item the record lacks gives an empty list). The open engine, or nil as BuildBenchDatabase.
std::unique_ptr<TDBManager> BuildCatalogueBenchDatabase(const AnsiString& SdfPath, const AnsiString& Base,
                                                        size_t Limit);
