#pragma once
// Substructure matching: a query structure is prepared once (hydrogens folded into counts, search
// order fixed, stereo and cis/trans checks laid out) and then matched against many structures.
// The search assigns query atoms and bonds step by step and backtracks over all of them, the
// fragments of a query of several pieces included, so every query fragment lands on its own atoms.
// Work buffers belong to the matcher and are reused from structure to structure: one thread at a
// time searches with one matcher.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "molecule/atomrecords.h"
#include "molecule/simplemolecule.h"

class TInt32List;
class TVirtArray;

// One embedding: for every query atom as drawn, the structure atom matched to it; a removed query
// hydrogen holds the negated structure atom matched to the atom that carried it.
using TEmbedding = std::vector<int32_t>;

// Called by FindAllInsertions after every bond step: the query bond, whether a structure bond was
// assigned to it, and the search tables as they stand (1-based): per query bond the candidates of
// its first atom's match tried so far, per query atom its structure atom, per structure bond its
// query bond, per query bond its structure bond, per structure atom its query atom. Query atoms
// and bonds are numbered as in QueryMol, the prepared query.
using TNoticeAssignEvent = std::function<void(
    int BNQ, bool Test, const std::vector<uint32_t>& BQCOUNTER, const std::vector<uint16_t>& AQTESTED,
    const std::vector<uint16_t>& BSTESTED, const std::vector<uint16_t>& BQTESTED,
    const std::vector<uint16_t>& ASTESTED, const TSimpleMolecule& QueryMol, const TSimpleMolecule& SMol)>;

// Query atoms that are tried alike on any structure atom (the same atom record fields, hydrogen
// and neighbour counts and matching options), numbered over many prepared queries, so that the
// structure atoms such an atom may take are found once per structure for all of them.
class TAtomTestClasses {
 public:
  using TKey = std::array<uint8_t, 48>;
  int32_t Id(const TKey& Key);
  // Query bonds alike in their ends' classes and in what the bond test reads of them.
  int32_t BondId(const std::array<int32_t, 4>& Key);

 private:
  std::map<TKey, int32_t> FIds;
  std::map<std::array<int32_t, 4>, int32_t> FBondIds;
};

// A structure laid out for searching: made once by TSubstructureMatcher::PrepareStructureTables and
// then searched by any number of matchers with the same FIOPT11 and FIOPT13, as long as the
// molecule it was made from (Molecule) stays as the preparation left it. Tables are 1-based.
struct TMatchStructure {
  TSimpleMolecule* Molecule = nullptr;  // the molecule searched (Expanded when it had groups)
  std::unique_ptr<TSimpleMolecule> Expanded;
  bool Usable = false;  // false: abbreviation groups that could not be expanded, or no atoms left
  bool FIOPT11 = true;
  TOption13Flags FIOPT13 = sb_EqualDouble;
  std::vector<TSingleAtom> Atoms;
  std::vector<TSingleBond> Bonds;
  std::vector<uint32_t> AdjStart;  // CSR adjacency in bond-number order
  std::vector<uint16_t> AdjBond, AdjAtom;
  std::vector<uint16_t> Hydr;  // explicit hydrogens per atom
  std::vector<uint8_t> Unsat, WedgeStart, RingArom;
  bool AnyWedge = false;
  int Count[256] = {};              // atoms per atom code
  std::vector<uint8_t> Codes;       // the codes with atoms, in the order they first occur
  std::vector<uint32_t> CodeStart;  // for a code c in Codes: its atoms are ByCode[CodeStart[c] ..] (Count[c])
  std::vector<uint16_t> ByCode;     // atom numbers by code, ascending within a code
  // Per test class, once found: a row of flags from Row on (by structure atom in ClassRows, by
  // structure bond in BondClassRows) and, for atom classes, the atoms it may take in ascending
  // order, ClassAtoms[First .. First + Count); Count -1 while not found.
  struct TSpan {
    size_t Row = 0;
    uint32_t First = 0;
    int32_t Count = -1;
  };
  mutable std::vector<TSpan> ClassSpan, BondClassSpan;
  mutable std::vector<uint8_t> ClassRows, BondClassRows;
  mutable std::vector<uint16_t> ClassAtoms;
  mutable const TAtomTestClasses* ClassOwner = nullptr;  // the numbering of ClassSpan
};

// The tables of one backtracking search of a prepared query in a structure, owned by whoever runs
// the search and handed to TSubstructureMatcher::DirectBondAss step by step. All 1-based; a match
// table holds 0 where nothing is matched.
struct TAssignTables {
  const TMatchStructure* Structure = nullptr;  // the structure's bonds at each of its atoms
  TSimpleMolecule* SMol = nullptr;             // the molecule searched, for the stereo tests
  std::vector<const uint8_t*> AEQ;             // per query atom, a row by structure atom: may take it
  std::vector<const uint8_t*> BEQ;             // per query bond, a row by structure bond: may take it
  std::vector<uint32_t> BQCounter;  // per search step, the candidates at its first atom's match tried
  std::vector<uint16_t> AQTested;   // per query atom, its structure atom
  std::vector<uint16_t> ASTested;   // per structure atom, its query atom
  std::vector<uint16_t> BQTested;   // per query bond, its structure bond
  std::vector<uint16_t> BSTested;   // per structure bond, its query bond
  bool Inverted = false;            // the query's stereocentres are taken as their mirror images
};

class TSubstructureMatcher {
 public:
  TSubstructureMatcher();
  ~TSubstructureMatcher();
  TSubstructureMatcher(const TSubstructureMatcher&) = delete;
  TSubstructureMatcher& operator=(const TSubstructureMatcher&) = delete;

  // Matching options, read by PrepareQuery and by the searches.
  bool FIOPT10 = true;                  // charge and radical must be equal
  bool FIOPT11 = true;                  // isotopes count (D, T and mass differences)
  TOption12Flags FIOPT12 = ss_Replace;  // stereo option
  TOption13Flags FIOPT13 = sb_EqualDouble;
  bool ignoreStereo = false;                 // no configuration checks
  bool CompareHard = false;                  // atoms and bonds must be identical
  bool FormulaFilterDone = false;            // the caller compared the gross formulas already
  bool FRejectAnyInStructure = false;        // a structure atom coded A matches nothing
  const TInt32List* IncludedList = nullptr;  // fixed structure atom of every query atom (0-based)
  bool fSaveRadicals = false;                // false: R1..R9 atoms on a single bond become attachment marks
  // The most assignment steps that one search may take, 0 for no limit. A search that reaches it
  // ends as if it had found no match.
  uint64_t StepLimit = 0;
  // The caller of FragmentSearch reads only whether the query was found, not the match: a query
  // that is one ring of atoms and bonds alike is then answered by a ring walk.
  bool AnswerOnly = false;

  // Copies the options of a molecule (FIOPT10..FIOPT13).
  void TakeOptions(const TSimpleMolecule& M);

  // Makes SMol the prepared query: abbreviation groups expanded, hydrogens folded into counts,
  // R-group marks taken off. 0 prepared; -1 missing, empty or a lone hydrogen; -3 an exception
  // while the tables were built; -4 no bond (a query of single atoms: still searchable).
  int PrepareQuery(const TSimpleMolecule* SMol);
  // Numbers the prepared query's atoms in Classes (options as they stand), so that searches of one
  // prepared structure share the atom tests of equal atoms with the other queries numbered there.
  void ShareAtomTests(TAtomTestClasses& Classes);
  bool IsQueryPrepare() const { return FIsQueryPrepare; }
  void SetIsQueryPrepare(bool v) { FIsQueryPrepare = v; }

  // Whether the prepared query occurs in Molecule1 (which the search may change: connections and
  // rings rebuilt, charge-separated bonds neutralised, D and T folded without the isotope option).
  // A structure with abbreviation groups is searched expanded and given back as it was; the match
  // then numbers the expanded atoms. BondLabel, when given, gets a bit for every structure bond of
  // the embedding.
  bool FragmentSearch(TSimpleMolecule& Molecule1, TVirtArray* BondLabel = nullptr);
  // Prepares Molecule1 as FragmentSearch prepares it, once for many searches: Molecule1 is changed as
  // one FragmentSearch would change it (a structure with abbreviation groups is expanded into a copy
  // held by S instead, as the search restores the original). Only this matcher's FIOPT11 and
  // FIOPT13 shape the result.
  // ForListing prepares it as FindAllInsertions does instead: either-wedges, and with ss_Ignore all
  // wedges, become single bonds.
  void PrepareStructureTables(TSimpleMolecule& Molecule1, TMatchStructure& S, bool ForListing = false) const;
  // FragmentSearch on a structure prepared by PrepareStructureTables of a matcher with the same
  // FIOPT11 and FIOPT13: the same result as FragmentSearch on the molecule S was made from, as
  // long as every FragmentSearch would prepare that molecule alike (see PreparationIsStable).
  bool FragmentSearchPrepared(TMatchStructure& S, TVirtArray* BondLabel = nullptr);
  // Whether FragmentSearch, called again and again on Molecule1, prepares it alike every time. Not
  // so when a charge-separated bond is left that neutralising would change (a 2+ atom next to a
  // 2- atom stays charged after one step): each search then takes it one step further.
  bool PreparationIsStable(const TSimpleMolecule& Molecule1) const;
  // Every embedding of the query in Molecule1 (abbreviation groups expanded; restored afterwards);
  // with removeEquivalent two embeddings covering the same topological classes count once. No new
  // start atom is taken once 1024 embeddings are listed. NoteEvent, when set, sees every bond step.
  void FindAllInsertions(TSimpleMolecule& Molecule1, std::vector<TEmbedding>& All, bool removeEquivalent,
                         const TNoticeAssignEvent& NoteEvent = nullptr);

  // Whether FindAllInsertions(Molecule1, All, false) would list an embedding for which Test holds;
  // the listing stops at the first. Prepared, when given, was made by PrepareStructureTables from
  // Molecule1 as it stands, and every search would prepare Molecule1 alike (PreparationIsStable):
  // its tables serve when the listing would not prepare the structure otherwise.
  bool AnyInsertion(TSimpleMolecule& Molecule1, TMatchStructure* Prepared,
                    const std::function<bool(const TEmbedding&)>& Test);

  // The search over tables a caller owns, as FindAllInsertions runs it. The prepared query is matched
  // in SearchSteps() steps: a step with a StepAtom places that query atom (a fragment's start) on a
  // structure atom, every other step assigns one query bond at the match of an atom placed before.
  size_t SearchSteps() const;
  int StepAtom(size_t Step) const;
  // The prepared query's atom for atom Index as drawn; for a removed hydrogen its carrier, negated;
  // 0 when none.
  int QueryAtom(int Index) const;
  // Points T at S, works out which structure atoms may take each query atom and which structure
  // bonds each query bond, as FindAllInsertions does, and sizes and clears T's match tables. The
  // rows go into the caller's AtomRows (query atom q's at (q - 1) * (structure atoms + 1)) and
  // BondRows (query bond b's at (b - 1) * (structure bonds + 1)); the caller may narrow them. false
  // when the query cannot occur in S: its formula does not fit, or an atom or bond has no candidate.
  // S was prepared by PrepareStructureTables(..., true) of a matcher with the same FIOPT11 and FIOPT13.
  bool EquivalenceTables(const TMatchStructure& S, TAssignTables& T, std::vector<uint8_t>& AtomRows,
                         std::vector<uint8_t>& BondRows);
  // Clears T's match tables, sized to the query and T.Structure.
  void ClearAss(TAssignTables& T) const;
  // One step of the backtracking for bond step Step: the next structure bond at the match of the
  // step's first atom, after the BQCounter[Step] tried already, that is free and may take the query
  // bond, whose far atom is free and may take the query atom it brings (or is the match of the atom
  // a ring-closing bond returns to), and that keeps the query's cis/trans geometry and the
  // configuration of the stereocentres it completes. The bond and a new atom are then recorded both
  // ways. false when the candidates are used up (BQCounter[Step] stays at their end).
  bool DirectBondAss(size_t Step, TAssignTables& T) const;
  // Takes back what step Step recorded: the bond and the atom it brought, or the placed atom.
  void UndoAss(size_t Step, TAssignTables& T) const;
  // Whether a search of S that found nothing tries once more with the stereocentres mirrored: the
  // structure has wedges whose two kinds the replace option lets exchange.
  bool TriesMirrorImage(const TMatchStructure& S) const;

  // After a match, by query atoms as drawn: the structure atom (negated for a removed hydrogen:
  // that of its carrier); -1 out of range or without a match.
  int GetQSMatch(int Index) const;
  // The search-order number of query atom Index (negated for a removed hydrogen); -1 out of range.
  int GetAtomEnumeration(int Index) const;
  // The structure bond matched to query bond Index (numbered as in the hydrogen-free query).
  int GetBQMatch(int Index) const;
  // The structure atom matched to the atom that carried R-group Index (1..9); 0 when none.
  int GetRadicalMatch(int Index) const;
  // The query atom that carried R-group Index (1..9); 0 when none.
  int RadicalCarrier(int Index) const { return Index >= 1 && Index <= 9 ? FRadicalsNumbers[Index] : 0; }
  // For R-group RNumber: the structure bond that leaves the match at the carrier's match m and its
  // far atom, into the first cells of Bonds and Atoms (both cleared first; nothing written when m
  // is 0). R-groups of lower numbers on the same carrier take m's earlier free bonds. HasHydrogen
  // tells whether m carries hydrogens.
  void GetConnectedAtomBond(int RNumber, TSimpleMolecule& SMol, std::vector<int32_t>& Bonds,
                            std::vector<int32_t>& Atoms, bool& HasHydrogen) const;
  // The last match, 1-based, in the prepared query's numbering: per structure atom its query atom,
  // per query atom its structure atom, per query bond its structure bond (0 for unmatched).
  const std::vector<uint16_t>& StructureAtomMatch() const { return FT.ASTested; }
  const std::vector<uint16_t>& QueryAtomMatch() const { return FT.AQTested; }
  const std::vector<uint16_t>& QueryBondMatch() const { return FT.BQTested; }
  // The prepared, hydrogen-free query (nullptr before preparation).
  const TSimpleMolecule* Query() const { return FQuery.get(); }

  // The side code of bonds I1 and I2 about bond BR: 1 same side, 2 opposite, 0 on the line.
  static uint8_t SProduct(const TSimpleMolecule& Molecule, int BR, int I1, int I2);
  // The side code of anConnectedTo1 (bonded to an1) and anConnectedTo2 (bonded to an2) about the
  // bond an1-an2, which BR receives (0 when none); 0 for a missing bond or a ring bond an1-an2.
  static int findSProduct(const TSimpleMolecule& sm, int an1, int an2, int anConnectedTo1, int anConnectedTo2,
                          int& BR);

 private:
  struct TStep;
  struct TSide;
  // Deletes the query's explicit hydrogens, counting them on their carriers (FQHydr, FQueryEnum).
  void RemoveQueryHydrogens(TSimpleMolecule& q);
  TAtomTestClasses::TKey AtomTestKey(size_t q) const;
  int32_t BondTestFields(size_t b) const;
  bool IsRingOfEquals() const;
  void FindTwins();
  bool HasFittingRing();
  bool SearchPrepared(TSimpleMolecule& Molecule1, TVirtArray* BondLabel);
  bool SearchTables(TSimpleMolecule& Molecule1, TVirtArray* BondLabel);
  static void LayOutStructure(const TSimpleMolecule& S, TMatchStructure& T);
  bool FormulaFits() const;
  // The same for a structure not laid out yet.
  bool FormulaFits(const TSimpleMolecule& S) const;
  // Deletes R1..R9 atoms bonded by one single bond, keeping their carriers for GetRadicalMatch.
  void RemoveRGroups(TSimpleMolecule& q);
  void ListingWedges(TSimpleMolecule& S) const;
  bool PrepareStructure(TSimpleMolecule& S, bool forAll);
  bool BuildMatrices(bool forAll, bool useStereoFilter);
  // All embeddings into All (up to the cap); accept, when given, ends the search at the first it
  // holds for, setting FAccepted.
  bool Search(TSimpleMolecule& S, std::vector<TEmbedding>* All, bool removeEquivalent,
              const std::vector<int32_t>* classes, const TNoticeAssignEvent* note,
              const std::function<bool(const TEmbedding&)>* accept = nullptr);
  // Lists the embeddings into All on a structure prepared for listing (FS); whether accept held.
  bool ListInsertions(TSimpleMolecule& S, std::vector<TEmbedding>& All, bool removeEquivalent,
                      const TNoticeAssignEvent* note, const std::function<bool(const TEmbedding&)>* accept);
  // Whether the listing would prepare S's molecule just as S was prepared.
  bool ListsAlike(const TMatchStructure& S) const;
  void Notify(size_t k, bool test, const TSimpleMolecule& S, const TNoticeAssignEvent& note);
  bool TryStep(size_t k);
  bool StepChecks(size_t k, TAssignTables& T) const;
  TEmbedding MakeEmbedding() const;

  bool FIsQueryPrepare = false;
  int FStatus = -1;
  std::unique_ptr<TSimpleMolecule> FQuery;  // hydrogen-free query, drawn order
  std::vector<uint16_t> FQHydr;             // removed hydrogens per query atom
  std::vector<int32_t> FQueryEnum;          // drawn atom -> query atom (see RemoveHydrogen)
  std::vector<uint16_t> FAtomOrder;         // query atom -> search-order number
  int FRadicalsNumbers[10] = {};            // R-group k -> query atom that carried it
  std::vector<int> FQChirality;             // query atom -> descriptor 1/2, 0 none
  bool FChiralityDetected = false;
  std::vector<uint16_t> FQNB;   // neighbours per query atom
  std::vector<bool> FIsolated;  // query atom without bonds
  std::vector<TSingleAtom> FQAtoms;
  std::vector<TSingleBond> FQBonds;
  std::vector<TStep> FSteps;
  std::vector<TSide> FSides;
  // Per query atom the first query atom that any structure atom takes alike (itself when none comes
  // before it), per query bond the first bond alike between such atoms: their rows are one.
  std::vector<uint16_t> FAtomTwin, FBondTwin;
  int FFormula[256] = {};  // heavy-element counts of the query

  // Per-structure work, reused; FS is the structure being searched (FOwn or a caller's).
  TMatchStructure FOwn;
  const TMatchStructure* FS = &FOwn;
  std::vector<uint16_t> FFormulaCodes;  // codes with FFormula > 0, ascending
  // Where a query atom's or bond's row (and a query atom's candidate list) lies: with the structure
  // (a shared class) or in FAEQ, FBEQ and FCand.
  struct TTableRef {
    bool Shared;
    size_t Row;
    uint32_t First, Count;
  };
  std::vector<TTableRef> FAtomRef, FBondRef;
  std::vector<uint8_t> FAEQ, FBEQ;         // rows of the query atoms and bonds of no shared class
  std::vector<const uint16_t*> FAtomList;  // per query atom, its Count structure atoms
  std::vector<int32_t> FAtomClass;         // per query atom, its class in FClasses; empty: none
  std::vector<int32_t> FBondClass;         // per query bond, its class in FClasses
  const TAtomTestClasses* FClasses = nullptr;
  std::vector<uint16_t> FCand;
  TAssignTables FT;                  // the search's own tables
  std::vector<uint32_t> FBQCounter;  // per query bond, for the step event only
  bool FAccepted = false;
  bool FRingOfEquals = false;   // the prepared query is one ring of atoms and bonds alike
  std::vector<uint16_t> FPath;  // the ring walk's atoms
};
