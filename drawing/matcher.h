#pragma once
// Substructure matching: a query structure is prepared once (hydrogens folded into counts, search
// order fixed, stereo and cis/trans checks laid out) and then matched against many structures.
// The search assigns query atoms and bonds step by step and backtracks over all of them, the
// fragments of a query of several pieces included, so every query fragment lands on its own atoms.
// Work buffers belong to the matcher and are reused from structure to structure: one thread at a
// time searches with one matcher.

#include <cstdint>
#include <memory>
#include <vector>

#include "molecule/atomrecords.h"
#include "molecule/simplemolecule.h"

class TVirtArray;

// One embedding: for every query atom as drawn, the structure atom matched to it; a removed query
// hydrogen holds the negated structure atom matched to the atom that carried it.
using TEmbedding = std::vector<int32_t>;

class TSubstructureMatcher {
 public:
  TSubstructureMatcher();
  ~TSubstructureMatcher();
  TSubstructureMatcher(const TSubstructureMatcher&) = delete;
  TSubstructureMatcher& operator=(const TSubstructureMatcher&) = delete;

  // Matching options, read by PrepareQuery and by the searches.
  bool FIOPT10 = true;                   // charge and radical must be equal
  bool FIOPT11 = true;                   // isotopes count (D, T and mass differences)
  TOption12Flags FIOPT12 = ss_Replace;   // stereo option
  TOption13Flags FIOPT13 = sb_EqualDouble;
  bool ignoreStereo = false;             // no configuration checks
  bool CompareHard = false;              // atoms and bonds must be identical
  bool FormulaFilterDone = false;        // the caller compared the gross formulas already
  bool FRejectAnyInStructure = false;    // a structure atom coded A matches nothing
  const std::vector<int32_t>* IncludedList = nullptr;  // fixed structure atom of every query atom
  bool fSaveRadicals = false;  // false: R1..R9 atoms on a single bond become attachment marks

  // Copies the options of a molecule (FIOPT10..FIOPT13).
  void TakeOptions(const TSimpleMolecule& M);

  // Makes SMol the prepared query. 0 prepared; -1 missing, empty or a lone hydrogen; -3 an
  // exception while the tables were built; -4 no bond (a query of single atoms: still searchable).
  int PrepareQuery(const TSimpleMolecule* SMol);
  bool IsQueryPrepare() const { return FIsQueryPrepare; }
  void SetIsQueryPrepare(bool v) { FIsQueryPrepare = v; }

  // Whether the prepared query occurs in Molecule1 (which the search may change: connections and
  // rings rebuilt, charge-separated bonds neutralised, D and T folded without the isotope option).
  // BondLabel, when given, gets a bit for every structure bond of the embedding.
  bool FragmentSearch(TSimpleMolecule& Molecule1, TVirtArray* BondLabel = nullptr);
  // Every embedding of the query in Molecule1 (restored afterwards); with removeEquivalent two
  // embeddings covering the same topological classes count once. No new start atom is taken
  // once 1024 embeddings are listed.
  void FindAllInsertions(TSimpleMolecule& Molecule1, std::vector<TEmbedding>& All, bool removeEquivalent);

  // After a match, by query atoms as drawn: the structure atom (negated for a removed hydrogen:
  // that of its carrier); -1 out of range or without a match.
  int GetQSMatch(int Index) const;
  // The search-order number of query atom Index (negated for a removed hydrogen); -1 out of range.
  int GetAtomEnumeration(int Index) const;
  // The structure bond matched to query bond Index (numbered as in the hydrogen-free query).
  int GetBQMatch(int Index) const;
  // The structure atom matched to the atom that carried R-group Index (1..9); 0 when none.
  int GetRadicalMatch(int Index) const;
  // The structure bonds and atoms of the last match (0 for unmatched), 1-based.
  const std::vector<uint16_t>& StructureAtomMatch() const { return FMatchSA; }
  // The prepared, hydrogen-free query (nullptr before preparation).
  const TSimpleMolecule* Query() const { return FQuery.get(); }

  // The side code of bonds I1 and I2 about bond BR: 1 same side, 2 opposite, 0 on the line.
  static uint8_t SProduct(const TSimpleMolecule& Molecule, int BR, int I1, int I2);
  // The side code of anConnectedTo1 (bonded to an1) and anConnectedTo2 (bonded to an2) about the
  // bond an1-an2, which BR receives (0 when none); 0 for a missing bond or a ring bond an1-an2.
  static int findSProduct(const TSimpleMolecule& sm, int an1, int an2, int anConnectedTo1, int anConnectedTo2,
                          int& BR);

  // Topological classes of the atoms of M, numbered 1, 2, ... by first appearance (Classes[0]
  // unused).
  static void DefineAtomClasses(const TSimpleMolecule& M, std::vector<int32_t>& Classes);
  // Deletes the explicit hydrogens of M (not isotopic ones, nor those on hydrogen or lone ones). QHydr[i] counts the
  // hydrogens removed from new atom i; Enum[old - 1] is the new number, or minus the carrier's
  // new number for a removed hydrogen. Wedges to hydrogens are moved onto other bonds first.
  static void RemoveHydrogen(TSimpleMolecule& M, std::vector<uint16_t>* QHydr, std::vector<int32_t>* Enum);
  // Neutralises charge-separated single and double bonds by raising their order; true on a change.
  static bool ATomBondChange(TSimpleMolecule& M);

 private:
  struct TStep;
  struct TSide;
  // Deletes R1..R9 atoms bonded by one single bond, keeping their carriers for GetRadicalMatch.
  void RemoveRGroups(TSimpleMolecule& q);
  bool PrepareStructure(TSimpleMolecule& S, bool forAll);
  bool BuildMatrices(bool forAll, bool useStereoFilter);
  bool Search(TSimpleMolecule& S, bool forAll, std::vector<TEmbedding>* All, bool removeEquivalent,
              const std::vector<int32_t>* classes);
  bool TryStep(size_t k, TSimpleMolecule& S, bool forAll);
  void UndoStep(size_t k);
  bool StepChecks(size_t k, TSimpleMolecule& S);
  TEmbedding MakeEmbedding() const;

  bool FIsQueryPrepare = false;
  int FStatus = -1;
  std::unique_ptr<TSimpleMolecule> FQuery;  // hydrogen-free query, drawn order
  std::vector<uint16_t> FQHydr;             // removed hydrogens per query atom
  std::vector<int32_t> FQueryEnum;          // drawn atom -> query atom (see RemoveHydrogen)
  std::vector<uint16_t> FAtomOrder;         // query atom -> search-order number
  int FRadicalsNumbers[10] = {};           // R-group k -> query atom that carried it
  std::vector<int> FQChirality;             // query atom -> descriptor 1/2, 0 none
  bool FChiralityDetected = false;
  std::vector<uint16_t> FQNB;               // neighbours per query atom
  std::vector<bool> FIsolated;              // query atom without bonds
  std::vector<TSingleAtom> FQAtoms;
  std::vector<TSingleBond> FQBonds;
  std::vector<TStep> FSteps;
  std::vector<TSide> FSides;
  int FFormula[256] = {};                   // heavy-element counts of the query

  // Per-structure work, reused.
  std::vector<TSingleAtom> FSAtoms;
  std::vector<TSingleBond> FSBonds;
  std::vector<uint32_t> FAdjStart;  // CSR adjacency of the structure
  std::vector<uint16_t> FAdjBond, FAdjAtom;
  std::vector<uint16_t> FSHydr;
  std::vector<uint8_t> FSUnsat, FSWedgeStart, FSRingArom;
  std::vector<uint8_t> FAEQ, FBEQ;  // [s * nq + q], [sb * nqb + qb]
  std::vector<uint16_t> FMatchQA, FMatchSA, FMatchQB, FMatchSB;
  std::vector<uint32_t> FPos;
  int FSCount[256] = {};
  bool FInvert = false;
};

// Whether the molecule consists of the fragments of the queries: as many fragments as queries and
// each query fitting a fragment of its own with the same atom and bond counts (stereo ignored).
// Queries come from PrepareQueryList.
void PrepareQueryList(std::vector<std::unique_ptr<TSubstructureMatcher>>& EMList, const TSimpleMolecule& SM);
bool MatchFragmentSet(std::vector<std::unique_ptr<TSubstructureMatcher>>& EMList, const TSimpleMolecule& SM);
