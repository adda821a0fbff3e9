#pragma once
// The molecule of the whole program: atoms, bonds and brackets, the data derived from them (gross
// formula, weight, ring codes, stereo descriptors, screens, structure codes, InChIKeys) and the
// options that steer drawing, editing and matching. Descendants replace some virtual operations.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/int32list.h"
#include "core/readfast.h"
#include "core/virtarray.h"
#include "molecule/atomarray.h"
#include "molecule/auxarrays.h"
#include "molecule/bondarray.h"
#include "molecule/brackets.h"
#include "molecule/formula.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

class TStream;
class TStrings;
class File;
class Variant;

enum TOption1Flags : uint8_t { hs_Off, hs_On, hs_Hetero };
enum TOption3Flags : uint8_t { st_Symbol, st_Color, st_Off };
enum TOption5Flags : uint8_t { ls_Small, ls_Normal, ls_Large };
enum TOption12Flags : uint8_t { ss_Exact, ss_Ignore, ss_Replace };
enum TOption13Flags : uint8_t { sb_Unique, sb_EqualDouble };

constexpr uint16_t CurrentDataVersion = 1033;
constexpr uint16_t QueryMark = 0x8000;  // bit 15 of the data version word
constexpr int InChIKeyLength = 27;

class TSimpleMolecule : public TObject {
 public:
  TSimpleMolecule();
  ~TSimpleMolecule() override;
  TSimpleMolecule(const TSimpleMolecule&) = delete;
  TSimpleMolecule& operator=(const TSimpleMolecule&) = delete;

  // Empties atoms, bonds, brackets and the identity data; keeps options, flags and JCAMPTitle.
  virtual void MoleculeZero();
  // MoleculeZero but for the atom, bond and bracket tables, which keep their contents and memory:
  // for a molecule that a record read fills again, the reading sizing the tables.
  void MoleculeZeroKeepingTables();
  // From now on MoleculeZero keeps the tables' memory (their contents still go): for the molecule
  // of a record buffer, which every read empties and fills again.
  void KeepTableMemory();
  // Becomes a copy of Source when it is a molecule; otherwise nothing happens.
  virtual void MoleculeCopy(const TObject* Source);
  // Computes BFormula and MolWeight; returns the formula text ("C2 H6 O", "... +?" with query atoms).
  virtual AnsiString DetermineFormula();

  // Rebuilds the neighbour lists (at most 20 an atom) and current valences. A bond naming atom 0 or
  // an atom beyond the count empties the molecule.
  void DefineConn();
  // Fills Bk (at least one record an atom) with the bonds at every atom.
  void DefineBondConnection(TBondConnection& Bk) const;
  // The larger of the atom and bond counts, at least 1.
  uint32_t ListarSize() const;
  static int XRoundForDC(float R);
  static int YRoundForDC(float R) { return XRoundForDC(R); }
  template <class TPointLike>
  static void FromScreenToInternal(const TPointLike& P, float& X, float& Y) {
    X = static_cast<float>(P.X);
    Y = static_cast<float>(P.Y);
  }
  float BondLength(uint16_t CHB) const;
  float AverageBondLength() const;
  float AverageAtomDistance() const;

  // Connected atoms of AT without the step from AT to ATEx; Test tells whether ATEx was reached from
  // another atom. The list gets the atom numbers (a TInt32List from position 0, cleared first; a
  // TListar at positions 1..N).
  void MakeFragment(uint16_t& N, TInt32List& ListAtom, uint16_t AT, uint16_t ATEx, bool& Test) const;
  void MakeFragment(uint16_t& N, TListar& ListAtom, uint16_t AT, uint16_t ATEx, bool& Test) const;
  // Sphere number of every atom around ATN (1 for ATN, distance + 1 up to MaxSphere bonds, else 0).
  void MakeSpheres(int ATN, int MaxSphere, TListar& List) const;
  bool RingBond(uint16_t BN, TListar& List, uint16_t& I) const;
  // The connected fragment of AtomN as a new molecule; nullptr for a bad atom number. Enumerator,
  // when given, receives every atom's number in the new molecule (0 outside the fragment).
  std::unique_ptr<TSimpleMolecule> ExtractFragment(uint16_t AtomN, TListar* Enumerator = nullptr) const;
  float usualBondLength(int an) const;
  bool MoleculeIsSingleFragment() const;
  bool IsStereoQueryCorrect();

  // --- Rings and aromaticity (rings.cpp) ---
  // Smallest ring through BondN: RingSize (0: none) and BondList[1..RingSize] in canonical order
  // (lowest bond first, then towards the lower neighbour). BK must be current. The five work lists
  // are optional (nullptr: own ones); given ones need ListarSize() cells.
  void VaweBond(uint16_t BondN, const TBondConnection& BK, uint16_t& RingSize, TListar& BondList,
                TListar* PAExt = nullptr, TListar* PBExt = nullptr, TListar* ODExt = nullptr,
                TListar* CurBondExt = nullptr, TListar* CurAtomExt = nullptr) const;
  // Whether the ring BondList[1..CycleSize] is aromatic, given the marks Arom of bonds already
  // found in aromatic rings.
  bool Aromatic(uint16_t CycleSize, const TListar& BondList, const TListar& Arom) const;
  // Writes every bond's ring code DB and sets CyclePassed.
  void AllAboutCycles();
  // The same perception on the caller's lists, which stay filled (see rings.cpp); returns the
  // number of stored rings. Does not set CyclePassed.
  int AllAboutCyclesExternal(TBondConnection& BK, TListar& BondTested, TListar& BondList, TListar& Ar,
                             TListar& CycleDescription, TListar& CycleAddress, TListar* PAExt = nullptr,
                             TListar* PBExt = nullptr, TListar* ODExt = nullptr,
                             TListar* CurBondExt = nullptr, TListar* CurAtomExt = nullptr);
  // Ring statistics from current ring codes; NCondenced -1 on entry skips the fused-system count.
  void CyclesCalculate(int& NTotalCycles, int& NAromFive, int& NAromSix, int& NCondenced) const;
  // True for 5 or 6 bonds that all have ring code 2 or 3; BK is not used.
  virtual bool IsAromaticRing(const TInt32List& RingBonds, const TBondConnection* BK) const;

  // --- Free bond direction (freedirection.cpp) ---
  // The unit direction in which a new bond should leave atom AN; neighbour lists must be current.
  virtual void UnitVector(uint16_t AN, float& XV, float& YV) const;
  // The free direction at an atom where rings meet, ignoring ExcludedBond (0: none); BK may be
  // nullptr. False (x, y unchanged) when fewer than two rings or entangled rings meet there.
  bool RingFreeDirection(int AtomN, int ExcludedBond, const TBondConnection* BK, float& x, float& y) const;

  // --- Drawing geometry (drawgeometry.cpp) ---
  // Straightens bonds within 1/Ratio of vertical or horizontal; RedrawBonds uses FIOPT16.
  void CleanAtoms(int Ratio);
  void RedrawBonds();
  // For every bond in a ring of at most 24 atoms: centre and size of its smallest such ring.
  void CalculateRingCenters(TCenter& Center) const;
  // The drawing's proportions scaled so that the larger extent is 30000.
  TPoint GetMoleculeSizeVector() const;
  float normalizedStructureWidth() const;
  float normalizedStructureHeight() const;
  // Turns List[1..NB] about (Xc, Yc) by the angle from direction o to direction n.
  void RotateFragment1(uint16_t NB, float Xc, float Yc, float Xo, float Yo, float Xn, float Yn,
                       const TListar& List);
  // Swaps the drawing positions of the substituents on two bonds sharing an atom; 1 when they share none.
  int ExchangeBonds(int CHB1, int CHB2);
  // Mirrors the drawing (all atoms, or list[1..nb]) so that hetero atoms lie to the right and down.
  void changeHeteroRightDown(const TListar* list, int nb);
  // Scales, turns and moves a group molecule so that atom AN lies at Put with its free bond to Ref.
  void ScaleOrientGroup(float RxPut, float RyPut, float RxRef, float RyRef, int AN);
  // Mirrors the atoms of the listed bonds across the line an1-an2; wedge types 9 and 10 swap.
  void flipAroundAxes(int an1, int an2, const TInt32List& bondList);
  // Fills fragmentList (freed first) with new TInt32Lists of the bond groups joining an1 to an2,
  // largest first; the caller frees them.
  void findCyclesBetweenAtoms(int an1, int an2, TList& fragmentList);
  // atNo and every atom joined to it through ring bonds (ring codes must be current).
  void collectRingAtoms(int atNo, TInt32List& atomList) const;
  // Wedges, plus either-bonds next to a double bond, minus the layout clashes; larger is better.
  int qualityIndex();
  // The neighbour of AtomNo other than Excluded farthest from the centre of all atoms; raises
  // for fewer than two neighbours.
  int GetFarthestNeighbour(int AtomNo, int Excluded) const;
  // When X and Y are both undefined: the mean position of all atoms ((0, 0) without atoms).
  void GetAtomsCenter(double& X, double& Y) const;

  // --- Hydrogens (hydrogens.cpp) ---
  // Implicit hydrogens of an atom (0 for a bad number); GetNH adds the explicit hydrogen neighbours.
  int GetImplicitNH(int AtomN) const;
  virtual int GetNH(int AtomN);
  // Appends one explicit hydrogen bonded to ATN in its free direction; false (nothing changed) at
  // 999 atoms, for a bad number or an atom with 20 neighbours.
  bool AddDefaultHydrogen(int ATN, bool forStereo);
  // Makes every atom's hydrogens explicit by its valence deficit; false when one cannot be added.
  virtual bool AddAllHydrogens(bool forStereo);
  // The same for molecules with aromatic bonds, every atom getting the hydrogens it carries in a
  // Kekule form (see hydrogens.cpp).
  bool AddAllHydrogensAromatic(bool forStereo);
  // Removes plain explicit hydrogens (not isolated, isotopic or charged ones); every remaining atom
  // keeps its hydrogen count.
  void RemoveExplicitHydrogens();
  // Moves the bonds touching a hydrogen atom to the end of the bond table (order not kept).
  void MoveHBondsLast();

  // --- Bond orders (bondorders.cpp) ---
  // Replaces aromatic bonds by alternating single and double bonds; true when an assignment was
  // found. A failure leaves the molecule as it was; EAlgorithmError of the Kekule assignment
  // passes through (molecule restored). After the renumbering search atoms may stand in a new order.
  bool AlternateBonds();
  // Raises bond orders between varied atoms (AtomVaried 1) that carry more hydrogens than
  // DesirableNH, on bonds with BondVaried 1; true when every varied atom reaches its count.
  bool AlternateNH(const TListar& DesirableNH, const TListar& AtomVaried, const TListar& BondVaried);
  // The older search: ten attempts on randomly renumbered atoms and bonds, and one attempt.
  bool AlternateBondsShuffled();
  bool AlternateBondsBacktrack();

  // --- Rule-based 2D layout (rulelayout.cpp) ---
  // Lays out the first AtomClean atoms of ListAtomClean with the first BondClean bonds of
  // ListBondClean (1-based lists) at bond length 1. SPN 1 or 2: anew, centred where they were
  // (other atoms scaled about that centre); 3: a group hanging from SCHA1 (listed last) through
  // bond SCHB1, keeping SCHA1 and that bond's direction and length; 4: from the unlisted atoms,
  // which keep their drawing. IOPT7 pushes crowded atoms apart. Wedges at centres whose R/S the
  // layout mirrored are exchanged.
  void Redraw(const TListar& ListAtomClean, const TListar& ListBondClean, uint16_t& AtomClean,
              uint16_t& BondClean, int SPN, uint16_t SCHA1, uint16_t SCHB1, bool IOPT7);
  // New coordinates for the whole molecule (connections, formula and rings rebuilt first).
  void RedrawMolecule();

  // --- InChI (formats/inchimethods.cpp, in zarn_formats) ---
  // The standard InChI (empty when none can be made); EInOutError when the InChI library cannot
  // be loaded.
  AnsiString calculateInChI();
  // The structure key (InChIKey or the fallback form), also stored as the molecule's key.
  AnsiString calculateInChIKey();

  // Keeps the brackets in step with atom deletions (-1: several atoms or a shrink).
  void BracketAtomDelete(TObject* Sender, int AtomNo);

  // --- Stereo perception (stereo.cpp) ---
  // Ranks the neighbours of AtomNo. Atom mode (BondNo 0): Ranked[1..Count] gets the bonds from the
  // highest-ranked neighbour down, or stays 0 when two tie. Bond mode (BondNo a double bond at the
  // atom): Ranked[1] gets the bond to the single highest-ranked neighbour other than through BondNo
  // (0 on a tie), NoBondStereo 1 when that end cannot carry E/Z. Ranked gets at least 6 cells.
  void RankSubstituents(uint16_t AtomNo, uint16_t BondNo, bool& HasDouble, TListar& Ranked,
                        int16_t& NoBondStereo, uint16_t& Count);
  bool IsChiralAtom(int ATN);
  bool IsChiral(int ATN);
  // C: 1 the highest-ranked substituents on the same side, 2 opposite, 0 undetermined.
  void AnalizeZE(uint16_t CHB, uint16_t& C);
  // RSN: 1 R, 2 S, 0 undetermined (wedges, 3D, Fischer or Haworth drawing). Always true.
  bool AnalizeRS(uint16_t CHA, uint16_t& RSN, bool useOld);
  // AStereo of every wedged centre and BStereo of every acyclic double bond.
  void CalculateStereo();

  // --- Stereo bonds and atom parities (stereobonds.cpp) ---
  // Parity 1 or 2 of atom ANumber as drawn with wedge BNumber (0: its first wedge), its neighbours
  // ordered by atom number or, with UseEnumerator, by FragIndex; 0 when undetermined.
  int SingleAtomicDescriptor(int ANumber, int BNumber, bool UseEnumerator) const;
  // The parities of all atoms (3 at either bonds), cell k - 1 for atom k.
  void CalculateAStereodescriptors(TInt32List& List);
  // Makes a bond at AtomNo a wedge, hashed wedge or plain single bond that gives parity AtomChirality.
  void AssignBondFromStereodescriptor(int AtomNo, int AtomChirality, bool ignoreH);
  // Makes a bond at cha1 a wedge, hashed wedge or plain single bond that gives its AStereo.
  void createStereoBonds(int cha1);
  // Whether ATN can be a drawn stereocentre. BK (the current bond connection) and List (6 cells,
  // receives the ranking) are optional.
  bool CanPickUpWithStereoBond(int ATN, const TBondConnection* BK, TListar* List);

  // --- Normalisation passes (normalise.cpp) ---
  // A new, empty molecule of this molecule's class (the virtual constructor).
  virtual std::unique_ptr<TSimpleMolecule> NewMolecule() const;
  // Raises every valence below the element's default to it, unless the hydrogen count changes.
  void CorrectValencies();
  // Removes explicit hydrogens on carbon (and, with includeHetero, on hetero atoms and halides);
  // careRemove keeps charged, isotopic and stereo-relevant ones. The hydrogen counts stay. True
  // when a hydrogen went.
  bool fastRemoveHydrogens(bool includeHetero, bool careRemove);
  // Deletes hydrogens that carry a wedge, moving the wedge to a chain bond of the centre.
  bool removeStereoHydrogens();
  // Moves wedges that end at a hydrogen to the closest single bond; true when there was one.
  bool EnumerateHydrogenStereobonds();
  // Charge-separates nitro groups drawn with five bonds at nitrogen.
  void correctNitro();
  // Makes single or turns wedges that cannot mean anything (needs one atomic descriptor an atom).
  void correctBadStereo();
  // Whether an either bond may go on bond connectedBN seen from atomN.
  bool canInsertEither(int atomN, int connectedBN, const TBondConnection& bk);
  // Moves hydrogens from ammonium nitrogens to free halide anions.
  void unifySaltPart();
  bool metalBonded(int atomNo) const;
  // Compares the stored key with inChIK: the first 14 characters, or all 27 with isStereo.
  bool isInChIIdentical(std::string_view inChIK, bool isStereo) const;
  // Appends one new molecule per fragment (larger first); the caller owns them.
  void CreateFragmentList(TList* List);

  // --- Structure analysis (analysis.cpp) ---
  // Atoms with radical bits or the attachment flag.
  int nRadicals() const;
  bool isSP3carbon(int atomNo) const;
  void numberOfGivenTypeAtoms(int na, int& nUnconnected, int& nConnected) const;
  // Gauche interactions along acyclic single bonds; ring codes must be current.
  int getNGauscheCarbons() const;
  // Aromatic bonds with a chain single bond at both atoms; ring codes must be current.
  int getNOrtho() const;
  // Sizes of the three smallest rings joined by "+" ("m" above 7, a final "+" for more rings).
  AnsiString nameCycles();
  // Counts rings by size into counts (0: aromatic five, 1: other aromatic, 2: too large) and, when
  // perRing has room, size, multiple bonds and multiple bonds leaving each ring. Returns the rings.
  int cyclesStatistic(std::span<int32_t> counts, std::span<int32_t> perRing, bool skipMarked);
  // Frees List's molecules and fills it with one new molecule per ring system; ring codes current.
  void decomposeForCyclic(TList* List);
  // Cuts acyclic side chains joined to rings through an sp3 carbon off the molecule; List, when
  // given, receives them as new molecules.
  void removeAcyclicNonSP3(TList* List);
  // The gross formula with every isotope, e.g. "C2 (2^H)3 H3".
  AnsiString isotopeFormulaString();
  // The gross formula with deuterium and tritium as D and T, e.g. "C2H3D3".
  AnsiString deuterioTritiumFormulaString(bool analyzeIsomers);
  int suggestStereoconfiguration(const AnsiString& molname) const;

  // --- Topology and small properties (topology.cpp) ---
  // Bonds on a shortest path from AtomNumber to every atom into List (resized to the atom count;
  // 0xFFFF: not reachable). False, List untouched, for a null list or a bad atom number.
  bool CalculateTopoDistance(uint16_t AtomNumber, TListar* List) const;
  bool atomsConnected(int an1, int an2) const;
  // List[0] holds a packed pair (higher atom in the upper 16 bits). Replaces it by every pair of atoms
  // of the same two classes (EQList[atom]) at the same distance.
  void ReturnAllJJ(TInt32List* List, const TLongListar& EQList) const;
  // The atoms within SphereSize bonds of ATN, with sphere numbers in AEnumerator (ATN 1); returns
  // the number of spheres reached.
  int GetAtomEnviroment(int ATN, int SphereSize, TInt32List* List);
  // The longest shortest path, in bonds, through non-hydrogen atoms.
  int MaxChainLength() const;
  // The listed atoms and the bonds among them into SMExtracted; each listed atom's AEnumerator here
  // becomes its number there.
  void ExtractFragmentFast(const TInt32List& AList, TSimpleMolecule& SMExtracted);
  // Turns the two terminal double-bonded atoms of a tetravalent hetero atom opposite each other.
  void RedrawSulfur();
  // The stored key; writing a text that is not 27 characters raises EConvertError.
  AnsiString inChIKey() const;
  // The stored key and the index-th fragment key (0-based) as views, without copying; empty when
  // absent. Searches compare them record after record.
  std::string_view inChIKeyView() const;
  std::string_view fragCodeView(int index) const;
  void SetinChIKey(const AnsiString& Value);
  // Stores the 27-character entries as fragment keys, deleting the other entries from fragList.
  void setFragments(TStrings* fragList);
  AnsiString GetLastError() const { return FLastError; }
  void SetLastError(const AnsiString& Value) { FLastError = Value; }

  int32_t mEndCode() const { return fMENDCode; }
  void SetmEndCode(int32_t v) { fMENDCode = v; }
  TInt32List* atomicDescriptors() const { return FAtomicDescriptors.get(); }
  uint16_t DataVersion() const { return FDataVersionInt & 0x7FFF; }
  void SetDataVersion(uint16_t v) { FDataVersionInt = v; }
  int32_t UserData() const { return FUserData; }
  void SetUserData(int32_t v) { FUserData = v; }
  int32_t ProtectCode() const { return FProtectCode; }
  void SetProtectCode(int32_t v) { FProtectCode = v; }
  bool CalculateAtomicStereodescriptors() const { return FCalculateAtomicStereodescriptors; }
  void SetCalculateAtomicStereodescriptors(bool v) { FCalculateAtomicStereodescriptors = v; }
  bool EnumeratorExport() const { return FEnumeratorExport; }
  // Also sets every atom's AEnumerator to 0.
  void SetEnumeratorExport(bool v);
  bool groupImportEnabled() const { return fGroupImportEnabled; }
  void SetgroupImportEnabled(bool v) { fGroupImportEnabled = v; }
  bool CyclePassed() const { return fCyclePassed; }
  bool scaleCoor() const { return fScaleCoor; }
  void SetscaleCoor(bool v) { fScaleCoor = v; }
  uint16_t nFrag() const { return fnFrag; }
  uint8_t Chiral() const { return FChiral; }
  void SetChiral(uint8_t v) { FChiral = v; }
  float MolWeight() const { return FMolWeight; }
  void SetMolWeight(float v) { FMolWeight = v; }
  const AnsiString& MoleculeName() const { return FMolName; }
  void SetMoleculeName(const AnsiString& v) { FMolName = v; }
  int32_t UnC1() const { return FUnC1; }
  void SetUnC1(int32_t v) { FUnC1 = v; }
  int32_t UnC2() const { return FUnC2; }
  void SetUnC2(int32_t v) { FUnC2 = v; }
  const TFormula& BFormula() const { return FBruttoFormula; }
  TVirtArray* FragmentCodeList() const { return FFragmentCodeList.get(); }
  TVirtArray* StrCodes() const { return FStrCodes.get(); }  // 13-byte records
  const AnsiString& JCAMPTitle() const { return FJCAMPTitle; }
  void SetJCAMPTitle(const AnsiString& v) { FJCAMPTitle = v; }
  uint32_t Screens(int Index) const { return FScreens[Index - 1]; }
  void SetScreens(int Index, uint32_t v) { FScreens[Index - 1] = v; }

  // ---- Stored forms: the molecule record (molrecord.cpp), its stream, file and variant forms
  // (molstream.cpp), the text forms, raw dump and atom deletion (moltext.cpp). ----
  // The current record (data version word first) in PMem; its length, or -1 (PMem empty) when
  // memory fails. A molecule the record cannot hold raises EMoleculeRecordError.
  virtual int CreateMolecularRecordEx(std::vector<uint8_t>& PMem);
  // The old compact record; every failure raises.
  virtual int CreateMolecularRecord(std::vector<uint8_t>& PMem);
  // Query atom flags, query bond types (4, 5, 8) or query bond flags present.
  bool IsQuery() const;
  // One record from the stream's position; the bytes taken. IsOpen false reads the atoms and bonds
  // over; IsOpen and IsConnection rebuild connections and formula.
  virtual int LoadFromStreamEx(TStream& Stream, bool IsOpen, bool IsConnection);
  virtual int LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection);
  // A current record from a file handle; with IsOpen false only up to the fragment codes.
  int LoadFastFromShareFile(int& F, bool IsOpen);
  // The identity fields of a current record into the caller's variables (the molecule is not
  // touched); FragKeys and FragCodes may be null. The bytes taken.
  static int LoadFastFromStreamEx(TStream& Stream, AnsiString& InChIKey, float& MolWeight,
                                  uint32_t (&ScreensOut)[5], uint16_t& NFrag, AnsiString* FragKeys,
                                  uint16_t& NCodes, AnsiString* FragCodes);
  // The index-th fragment key (0-based), "" outside 0..nFrag-1.
  AnsiString getFragCode(int index) const;

  virtual int SaveToStream(TStream& Stream);
  virtual int SaveToStreamEx(TStream& Stream);
  virtual bool SaveToFile(File& F);
  virtual bool SaveToFileEx(File& F);
  // Records from an untyped file (record size 1), through the caller's read-ahead buffer when
  // Buffer is given; the bytes read or a negative code (MolRecordFileError...).
  virtual int LoadFromFile(File& F, uint16_t& BufPos, uint16_t& BufLen, TDescrType* Buffer, bool IsOpen,
                           bool IsConnection);
  virtual int LoadFromFileEx(File& F, uint16_t& BufPos, uint16_t& BufLen, TDescrType* Buffer, bool IsOpen,
                             bool IsConnection);
  int LoadFromShareFile(int F, bool IsOpen, bool IsConnection);
  int SaveToStreamSpecial(TStream& Stream, int32_t L1, int32_t L2);
  int SaveToStreamSpecialEx(TStream& Stream, int32_t L1, int32_t L2);
  virtual int LoadFromStreamSpecial(TStream& Stream, int32_t& L1, int32_t& L2);
  virtual int LoadFromStreamSpecialEx(TStream& Stream, int32_t& L1, int32_t& L2);
  // The property Structure: a byte array (bounds 1..length) of the whole molecule.
  Variant MoleculeToVariant();
  void VariantToMolecule(const Variant& Value);
  Variant Structure();
  void SetStructure(const Variant& Value);
  void SaveTopologyToFile(File& F);

  AnsiString GetCoordinatesString(const TListar* List);
  AnsiString GetCoordinatesStringEx(const TListar* List);
  void setCoordinatesString(const AnsiString& value);
  AnsiString getCompactString();
  AnsiString getFullCompactString();
  bool LoadCompactString(const AnsiString& Data);
  bool LoadFullCompactString(const AnsiString& Data);
  AnsiString getResourceString() const;
  void SaveJavaStream(TStream& S);
  int SaveAllToStream(TStream& S) const;
  int LoadAllFromStream(TStream& S);
  void deleteAtom(int an, bool calcConnection);
  void deleteUnconnected(int an);

 private:
  friend struct TMoleculeRecordIO;

  int32_t fMENDCode = 0;
  std::unique_ptr<TInt32List> FAtomicDescriptors;

 protected:
  uint16_t FDataVersionInt = CurrentDataVersion;
  int32_t FUserData = 0;
  int32_t FProtectCode = 0;
  bool FCalculateAtomicStereodescriptors = false;
  bool FEnumeratorExport = false;
  uint8_t FBiradNo = 0, FDummy2 = 0;
  bool fGroupImportEnabled = true;
  bool fCyclePassed = false;
  bool fScaleCoor = true;
  char fInchiKey[InChIKeyLength] = {};
  uint16_t fnFrag = 0;
  AnsiString fFragments;                  // fnFrag keys of InChIKeyLength characters each
  std::unique_ptr<TVirtArray> FStrCodes;  // 13-byte structure codes
  uint8_t FChiral = 0;
  float FMolWeight = 0;
  AnsiString FMolName;
  int32_t FUnC1 = 0, FUnC2 = 0;
  TFormula FBruttoFormula{};
  std::unique_ptr<TVirtArray> FFragmentCodeList;  // 8-byte fragment codes
  AnsiString FLastError;
  AnsiString FJCAMPTitle;

 public:
  std::unique_ptr<TAtomArray> FAtom;
  std::unique_ptr<TBondArray> FBond;
  std::unique_ptr<TBracketArray> FBrackets;
  TOption1Flags FIOPT1 = hs_On;
  bool FIOPT2 = true, FIOPT4 = false, FIOPT7 = false, FIOPT8 = true, FIOPT9 = true, FIOPT10 = true,
       FIOPT11 = true;
  uint8_t FIOPT15 = 12, FIOPT16 = 10;
  TOption12Flags FIOPT12 = ss_Replace;
  TOption13Flags FIOPT13 = sb_EqualDouble;
  TOption3Flags FIOPT3 = st_Color;
  TOption5Flags FIOPT5 = ls_Normal;
  uint32_t FScreens[5] = {};
  std::unique_ptr<TObject> fObject;  // owned; set by a user of the class
};

// 1, -1 or 0 as Item1 is above, below or equal to Item2.
int CompareIntegerItems(int32_t Item1, int32_t Item2);
