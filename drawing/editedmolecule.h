#pragma once
// The molecule that the structure editor, the matcher, the screens and the structure codes work
// on: the drawable molecule with atom-by-atom editing, the class codes of atoms and bonds with the
// sphere expansion around an atom, the corrections that make two molecules comparable, and the
// combination of whole molecules and templates. Every editing operation returns the rectangle to
// repaint in drawing units; EmptyRepaintRect (all fields -32500) means nothing changed.

#include <cstdint>
#include <memory>

#include "drawing/drawmolecule.h"
#include "molecule/auxarrays.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exception.h"

class TInt32List;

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
  // Deletes the explicit hydrogens of SMol; QHydr counts those removed from each remaining atom,
  // QENumerator maps old atom numbers to new ones (a hydrogen: minus its partner's new number).
  static void RemoveHydrogen(TEditedMolecule& SMol, TListar* QHydr, TLongListar* QENumerator, bool FIOPT11);
  // Folds deuterium into hydrogen unless the isotope option is set.
  void CorrectFormula(TFormula& Form) const;
  // Neutralises charge-separated bonds by raising their order.
  static void ATomBondChange(TSimpleMolecule& SMol);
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
  const TListar* StructureMatch() const { return ASTested.get(); }
  uint8_t DataVersion() const { return FDataVersion; }
  void SetDataVersion(uint8_t v) { FDataVersion = v; }
  TInt32List* IncludedList() const { return FIncludedList; }
  void SetIncludedList(TInt32List* v) { FIncludedList = v; }
  bool FormulaFilterDone() const { return FFormulaFilterDone; }
  void SetFormulaFilterDone(bool v) { FFormulaFilterDone = v; }
  bool CompareHard() const { return FCompareHard; }
  void SetCompareHard(bool v) { FCompareHard = v; }
  bool IsQueryPrepare() const { return FIsQueryPrepare; }
  void SetIsQueryPrepare(bool v) { FIsQueryPrepare = v; }
  bool DummyScreens() const { return FDummyScreens; }
  void SetDummyScreens(bool v) { FDummyScreens = v; }
  bool ignoreStereo() const { return FIgnoreStereo; }
  void SetignoreStereo(bool v) { FIgnoreStereo = v; }

 private:
  // A combination would exceed the limits: raises EIntOverflow with string-table text Id.
  [[noreturn]] static void RaiseLimit(int Id);
  // After a fusion: flips bond orders along alternating paths of the bonds above B0.
  void RepairNewBondOrders(uint32_t B0);

  uint8_t FDataVersion = 2;
  int32_t FRadicalsNumbers[9] = {};

 protected:
  bool FDummyScreens = false;
  bool fSaveRadicals = false;
  std::unique_ptr<TBondConnection> QueryBk;
  std::unique_ptr<TListar> QueryQHydr;
  std::unique_ptr<TListar> QueryAGer;
  std::unique_ptr<TScalar> QueryStas;
  std::unique_ptr<TListar> QueryBQCounter;
  std::unique_ptr<TListar> QueryCurrentAssignment;
  std::unique_ptr<TLongListar> QueryEnum;
  std::unique_ptr<TListar> QueryInverse;
  std::unique_ptr<TListar> FQueryChirality;
  std::unique_ptr<TListar> FCheckChirality;
  bool FChiralityDetected = false;
  bool FIgnoreStereo = false;
  bool QueryTestSpace = false;
  bool QueryStereoQ = false;
  bool FIsQueryPrepare = false;
  std::unique_ptr<TListar> ASTested;
  std::unique_ptr<TListar> BSTested;
  std::unique_ptr<TListar> BSTestedStore;
  std::unique_ptr<TBondConnection> StructureBK;
  std::unique_ptr<TEqualMatrix> AEQ;
  std::unique_ptr<TEqualMatrix> BEQ;
  bool FFormulaFilterDone = false;
  bool FCompareHard = false;
  TInt32List* FIncludedList = nullptr;      // not owned: the caller's fixed assignment
  std::unique_ptr<TList> FSearchQueryList;  // owned TEditedMolecule items

 public:
  std::unique_ptr<TListar> QueryAQTested;
  std::unique_ptr<TListar> QueryBQTested;
  bool FIsQuery = true;
  bool FRejectAnyInStructure = false;

 protected:
  // For the R-group labels R1..R9: the query atom that carried each.
  int32_t& RadicalsNumber(int Index) { return FRadicalsNumbers[Index - 1]; }
};
