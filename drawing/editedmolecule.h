#pragma once
// The molecule that the structure editor, the matcher, the screens and the structure codes work
// on: the drawable molecule with atom-by-atom editing, the class codes of atoms and bonds with the
// sphere expansion around an atom, the corrections that make two molecules comparable, and the
// combination of whole molecules and templates. Every editing operation returns the rectangle to
// repaint in drawing units; EmptyRepaintRect (all fields -32500) means nothing changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/drawmolecule.h"
#include "drawing/matcher.h"
#include "molecule/auxarrays.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exception.h"

class TInt32List;
class TVirtArray;

// Integer overflow; raised when a combination would exceed the molecule's atom or bond limit.
ZARN_DECLARE_EXCEPTION(EIntOverflow, Exception)

constexpr int EditedMaxAtoms = 999;
constexpr int EditedMaxBonds = 2000;
constexpr int EditedMaxNeighbours = 20;
constexpr int32_t EmptyRepaintCoordinate = -32500;
constexpr TRect EmptyRepaintRect{EmptyRepaintCoordinate, EmptyRepaintCoordinate, EmptyRepaintCoordinate,
                                 EmptyRepaintCoordinate};

class TEditedMolecule : public TDrawMolecule {
 public:
  TEditedMolecule();
  ~TEditedMolecule() override;

  std::unique_ptr<TSimpleMolecule> NewMolecule() const override;

  // --- Class codes (atomclasses.cpp); virtual so that descendants can change the vocabulary ---
  // 0 valence as expected, 1 fewer implicit hydrogens than normal, 2 more (older data version:
  // see atomclasses.cpp).
  virtual uint8_t ValenceDeviation(int ATN) const;
  // (valence deviation * 4 + charge class) * 32 + element class, complemented for radicals.
  virtual uint16_t AllAtAtom(uint16_t ATN) const;
  // The bond type (0 above 4) shifted by the bond's ring code.
  virtual uint8_t BondConversion(uint16_t BNB) const;
  static int ElementClass(int NA);
  static int ChargeClass(int NC);
  // Expands from ATT Sphere spheres deep and writes one code a sphere reached into WSphere[1..].
  // A holds every atom's class code, B every bond's, BK the bond connections. SecAt must be 0.
  uint16_t FragmentSecond(uint16_t Sphere, uint16_t ATT, uint16_t SecAt, const TListar& A, const TListar& B,
                          TBondConnection& BK, TLongListar& WSphere);

  // --- Editing (editedmolecule.cpp) ---
  // Appends an unbonded atom of element ATN at (X, Y), snapping to atom AP (0: none) within 2 units.
  TRect AddAtom(uint16_t ATN, uint16_t AP, float X, float Y);
  // A new single bond, or a raised order when the atoms are bonded already.
  TRect AddBond(uint16_t AT1, uint16_t AT2);
  TRect DeleteAtom(uint32_t Index);
  TRect DeleteBond(uint32_t Index);
  // Deletes the atoms listed before the first 0 cell of ListA.
  void DeleteGroup(const TListar& ListA);
  void DeleteFragment(uint16_t ATT);
  // The atoms on the side of bond BS that holds atom AN into List[1..N]; ToAtomConnected is the
  // bond atom on the other side.
  void MakeGroup(uint16_t& N, uint16_t& ToAtomConnected, uint16_t& ToBondConnected, TListar& List,
                 uint16_t BS, uint16_t AN);
  // The unit normal of bond BN on its less crowded side.
  void BondUnitVector(uint16_t BN, float& Xv, float& Yv) const;
  // The first bond joining the two atoms: its type and number (both 0 when none).
  void BondType(uint16_t AT1, uint16_t AT2, uint16_t& BT, uint16_t& K) const;
  void ClearMolecule();
  int DeleteUnconnected();
  int GetAtomConnectedWithRadical(int Index) const;
  int AtomConnectedWithRadical(int Index) const { return GetAtomConnectedWithRadical(Index); }

  // --- Corrections (corrections.cpp) ---
  // Deletes the explicit hydrogens of SMol (with FIOPT11 not D, T and hydrogens drawn with a
  // mass; without it those go too); QHydr counts those removed from each remaining atom,
  // QENumerator maps old atom numbers to new ones (a hydrogen: minus its partner's new number).
  static void RemoveHydrogen(TSimpleMolecule& SMol, TListar* QHydr, TLongListar* QENumerator, bool FIOPT11);
  // Folds deuterium into hydrogen unless the isotope option is set.
  void CorrectFormula(TFormula& Form) const;
  // Neutralises charge-separated bonds by raising their order; true when a bond changed (the
  // caller rebuilds the connections).
  static bool ATomBondChange(TSimpleMolecule& SMol);
  static bool StereoBondChange(TSimpleMolecule& SMol, TOption12Flags FIOPT12);
  // Swaps the two wedge types.
  static void ExchangeStereo(TSimpleMolecule& QMol);
  // Keeps one meaningful wedge per stereocentre.
  static void CorrectStereoBond(TSimpleMolecule& SMIn);
  // Topological classes of the atoms of Work, a hydrogen-free copy of Source, numbered 1, 2, ...
  void DefineAtomClasses(const TSimpleMolecule& Source, TLongListar& Classes, TEditedMolecule& Work);
  static bool SameAtomCodes(int A, int B, const TList& Codes);

  // --- Combining molecules and templates (combine.cpp) ---
  // Copies template atoms List[1..NaDEF] of EMolecule placed by the rotation, scale and shift; see
  // combine.cpp for the attach (CHA), fuse (CHB, CHB1) and replace (ButtonStatus >= 2) modes.
  bool AddFragment(const TEditedMolecule& EMolecule, uint16_t NaDEF, uint16_t CHA, uint16_t CHB,
                   uint16_t CHB1, TListar& List, float XOldCenter, float YOldCenter, float XNewCenter,
                   float YNewCenter, float Scale, float CFi, float SFi, uint8_t ButtonStatus);
  void addAsTemplate(const TEditedMolecule& fragmentMol, int thisAN, int smAN, int thisBN, int smBN,
                     bool isAddition);
  bool CombineMolecules(int ANHere, const TEditedMolecule& MolAdd, int ANAdd, bool IsFreeze);
  bool AddMolecule(float XPos, float YPos, float Scale, const TSimpleMolecule& Molecule);
  bool AddMoleculeNoScale(const TSimpleMolecule& Molecule);
  bool addMoleculeAutoScale(const TSimpleMolecule& molecule);
  void AddBrackets(int AN1, int AN2, int BracketType, int UnitType, int GroupNo);
  void DeleteBrackets(int BN);
  // Strips the molecule to its hetero rings and the double bonds on them.
  bool RemoveCondenced(bool DeleteDoubleAttached, bool DeleteSingleAttached);

  // --- Query preparation and substructure search (editedquery.cpp) ---
  // Makes this molecule the prepared query for SMol (a copy of SMol with abbreviation groups
  // expanded, explicit hydrogens folded into counts and R-group marks taken off; the options
  // FIOPT10..FIOPT13 and the query properties below are this molecule's). With calculateIndeces
  // SMol's screens and codes are computed first and taken over. 0 prepared; -1 SMol missing,
  // empty or a lone hydrogen; -3 an exception while the tables were built; -4 no bond (searchable
  // all the same: FragmentSearch marks it prepared).
  int PrepareQuery(TSimpleMolecule* SMol, bool calculateIndeces);
  // Whether the prepared query occurs in Molecule1, which the search may change (see
  // TSubstructureMatcher::FragmentSearch). BondLabel gets a bit for every matched structure bond.
  virtual bool FragmentSearch(TSimpleMolecule& Molecule1, TVirtArray* BondLabel);
  // One structure that meets many prepared queries (editedprepared.cpp): laid out once with this
  // query's FIOPT11 and FIOPT13, then searched by every query of the same two options with the
  // result FragmentSearch gives, as long as the preparation is stable (see TSubstructureMatcher).
  void PrepareStructureTables(TSimpleMolecule& Molecule1, TMatchStructure& S);
  bool FragmentSearchPrepared(TMatchStructure& S, TVirtArray* BondLabel);
  bool PreparationIsStable(const TSimpleMolecule& Molecule1);
  // Every embedding of the prepared query in Molecule1 (restored afterwards); NoteEvent, when
  // set, sees every bond step; with removeEquivalent embeddings covering the same topological
  // classes count once.
  void FindAllInsertions(TSimpleMolecule& Molecule1, std::vector<TEmbedding>& All, const TNoticeAssignEvent& NoteEvent,
                         bool removeEquivalent);
  // One prepared query (exact options, stereo ignored) for every fragment of SM.
  static void PrepareQueryList(std::vector<std::unique_ptr<TEditedMolecule>>& EMList, const TSimpleMolecule& SM);
  // Whether SM consists of the fragments of the queries: as many fragments as queries and each
  // query fitting a fragment of its own with the same atom and bond counts (stereo ignored).
  static bool MatchFragmentSet(std::vector<std::unique_ptr<TEditedMolecule>>& EMList, const TSimpleMolecule& SM);
  // After a match, by query atoms as drawn: the structure atom (negated for a removed hydrogen:
  // that of its carrier); -1 out of range or without a match.
  int GetQSMatch(int Index) const;
  int QSMatch(int Index) const { return GetQSMatch(Index); }
  // The search-order number of query atom Index as drawn (negated for a removed hydrogen).
  int GetAtomEnumeration(int Index) const;
  int AtomQueryEnumerator(int Index) const { return GetAtomEnumeration(Index); }
  // The structure bond matched to query bond Index (bonds of this prepared query).
  int GetBQMatch(int Index) const;
  int BondQueryMatch(int Index) const { return GetBQMatch(Index); }
  // The structure atom matched to the carrier of R-group Index (1..9); 0 when none.
  int GetRadicalMatch(int Index) const;
  int RadicalMatch(int Index) const { return GetRadicalMatch(Index); }
  // For R-group RNumber after a match in SMol: the bond leaving the match at the carrier's match
  // and its far atom (first cells of Bonds and Atoms), and whether that atom carries hydrogens.
  void GetConnectedAtomBond(int RNumber, TSimpleMolecule& SMol, std::vector<int32_t>& Bonds,
                            std::vector<int32_t>& Atoms, bool& HasHydrogen) const;
  // The side code of bonds I1 and I2 about bond BR: 1 same side, 2 opposite, 0 on the line.
  static uint8_t SProduct(const TSimpleMolecule& Molecule, int BR, int I1, int I2) {
    return TSubstructureMatcher::SProduct(Molecule, BR, I1, I2);
  }
  static int findSProduct(const TSimpleMolecule& sm, int an1, int an2, int anConnectedTo1, int anConnectedTo2,
                          int& BR) {
    return TSubstructureMatcher::findSProduct(sm, an1, an2, anConnectedTo1, anConnectedTo2, BR);
  }
  // Turns sm, mirrored where that fits better, so that the part this query matches lies as the
  // query is drawn, side groups at chain bonds on the query's sides; false (sm untouched) when the
  // query does not occur in sm. Raises EInOutError before PrepareQuery.
  bool renderStructure(TSimpleMolecule& sm);
  // The last match, 1-based (empty before the first search): per query atom its structure atom,
  // per query bond its structure bond, per structure atom its query atom. Query atoms and bonds
  // are those of this prepared molecule.
  const std::vector<uint16_t>* QueryAQTested() const;
  const std::vector<uint16_t>* QueryBQTested() const;
  const std::vector<uint16_t>* StructureMatch() const;

  // --- Identity data (indices.cpp, homologues.cpp) ---
  // Computes Source's screens, structure codes UnC1 and UnC2, fragment code list and one
  // structure-code record per distinct fragment on a normalised working copy that this molecule
  // keeps. DataVersion 1 and 0 reproduce the codes of older databases. False (everything zero)
  // for a Source without atoms; "Bad result" from the fragment-code sort reaches the caller.
  virtual bool CalculateAllIndeces(TSimpleMolecule& Source);
  // Code 1 of this molecule; BK holds its bond connections.
  virtual int32_t MakeUniqueSymbol(TBondConnection& BK);
  // Code 2 of this molecule; fills its fragment code list. BK holds its bond connections.
  int32_t MakeSecondSymbol(TBondConnection& BK);
  // Codes and weight of smIn with its chain (isChain) or ring (isRing) methylene groups contracted;
  // with returnGomolog smIn becomes the contracted molecule.
  void calculateHomologIndeces(TSimpleMolecule& smIn, bool isChain, bool isRing, int32_t& unC1, int32_t& unC2,
                               float& mw, bool returnGomolog);

  // --- Properties ---
  uint8_t DataVersion() const { return FDataVersion; }
  void SetDataVersion(uint8_t v) { FDataVersion = v; }
  TInt32List* IncludedList() const { return FIncludedList; }
  void SetIncludedList(TInt32List* v) { FIncludedList = v; }
  bool FormulaFilterDone() const { return FFormulaFilterDone; }
  void SetFormulaFilterDone(bool v) { FFormulaFilterDone = v; }
  bool CompareHard() const { return FCompareHard; }
  void SetCompareHard(bool v) { FCompareHard = v; }
  bool IsQueryPrepare() const;
  void SetIsQueryPrepare(bool v);
  bool DummyScreens() const { return FDummyScreens; }
  void SetDummyScreens(bool v) { FDummyScreens = v; }
  bool ignoreStereo() const { return FIgnoreStereo; }
  void SetignoreStereo(bool v) { FIgnoreStereo = v; }

 private:
  // A combination would exceed the limits: raises EIntOverflow with string-table text Id.
  [[noreturn]] static void RaiseLimit(int Id);
  // After a fusion: flips bond orders along alternating paths of the bonds above B0.
  void RepairNewBondOrders(uint32_t B0);

  // Hands the options and query properties to the search engine.
  void SyncMatcher();

  uint8_t FDataVersion = 2;
  std::unique_ptr<TSubstructureMatcher> FMatcher;  // the prepared query's search engine

 protected:
  bool FDummyScreens = false;
  bool FIgnoreStereo = false;
  bool FFormulaFilterDone = false;
  bool FCompareHard = false;
  TInt32List* FIncludedList = nullptr;  // not owned: the caller's fixed assignment

 public:
  bool fSaveRadicals = false;  // R1..R9 atoms stay query atoms (no attachment marks)
  bool FIsQuery = true;
  bool FRejectAnyInStructure = false;
};
