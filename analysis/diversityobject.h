#pragma once
// A collection of molecules reduced to sets of screens, for similarity sorting and the picking of
// diverse subsets. A screen is the number of a structure code in a dictionary of codes that the
// object builds as molecules arrive: every atom-environment code (A, B) of a molecule gives the
// screen of the whole code and the screen of its first part A alone, so that the screens two
// molecules share are the weights of CountCommonCodes over their code lists. Reference molecules
// (already selected) come first; candidates after them.

#include <cstdint>
#include <memory>

#include "analysis/nonreallocateselect.h"
#include "core/int32list.h"
#include "core/progressevent.h"
#include "core/virtarray.h"

class TStream;

// First word of the stream form (bytes 6C 7B AE 04).
inline constexpr uint32_t DiversityObjectMagic = 0x04AE7B6Cu;

class TDiversityObject : public TObject {
 public:
  // With AUniqueStructure a structure-key store refuses a molecule whose 12-byte key was added
  // before. With AExternalList the code dictionary is that store, which the caller keeps owning.
  TDiversityObject(TNonreallocateSelect* AExternalList, bool AUniqueStructure, int32_t ANStructures);
  ~TDiversityObject() override;
  TDiversityObject(const TDiversityObject&) = delete;
  TDiversityObject& operator=(const TDiversityObject&) = delete;

  // The number of screens: the dictionary's record count.
  virtual int32_t GetNScreens() const;
  // Adds one molecule from its code list (NCodes 8-byte code records at Codes) and its 12-byte
  // StructureKey; Reserved has no effect. True when added; NScreens gets the screens stored for it
  // (0 when refused) and NewScreen whether a code brought a first part not seen before.
  virtual bool AddMolecularScreens(int32_t RecordNo, const void* StructureKey, int32_t Reserved,
                                   int32_t NCodes, const void* Codes, bool IsReference, int32_t& NScreens,
                                   bool& NewScreen);
  // Replaces the molecules by one pool per plate: APlateNumbers gives molecule i's plate at
  // position i - 1. False when cancelled through OnProgress; the molecules are then not usable.
  virtual bool CombineMolecules(const TInt32List& APlateNumbers);

  // The screen count of molecule Index (1-based) and its first screen number in P.
  int32_t GetNumberOfScreens(int32_t Index, const int32_t*& P) const;
  // The screen counts of two molecules and the number they share; all 0 for a number outside the
  // address table.
  void GetNumberOfCommonBits(int32_t Str1, int32_t Str2, int32_t& NS1, int32_t& NS2, int32_t& NCommon) const;
  // 0: Tanimoto, 2: cosine; 1 raises ENonSortError; any other type gives 0.
  float CalculateSimilarityIndex(int32_t I, int32_t J, int32_t SimilarityType) const;
  // Adds the code list as a candidate with record number 0 and an all-zero key, then returns its
  // best similarity to molecules 1 .. NCompare and sets EN to the molecule that reached it (EN
  // unchanged when none exceeds 0). For objects without a structure-key store.
  float CalculateMaxSimilarity(int32_t NCompare, int32_t NInputScreens, int32_t Metric,
                               const void* ScreenList, int32_t& EN);
  // Clears the screen flags, then flags the screens of the reference molecules.
  void InitializeExistsScreens();
  // Flags the screens of molecule StrNo; the number of distinct screens flagged so far.
  int32_t ScreenCountForStructureAdded(int32_t StrNo);

  void SavetoStream(TStream& FS) const;
  // Reads the stream form; a stream that fails the checks raises and leaves the object as it was.
  virtual void LoadFromStream(TStream& FS);

  int32_t NMolecules() const { return FNMolecules; }
  int32_t NScreens() const { return GetNScreens(); }
  const TDisplayRecCancelEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TDisplayRecCancelEvent e) { FOnProgress = std::move(e); }
  // The record numbers of the candidates, in the order added.
  const TInt32List& SortData() const { return FUniqueList; }
  const TLongListar* ScreenNumber() const { return FScreenNumber.get(); }
  TNonreallocateSelect* ScreenCodesList() const { return FCodesList; }
  // When set, the code dictionary is not freed with the object.
  bool IsExternal() const { return FIsExternal; }
  void SetIsExternal(bool v) { FIsExternal = v; }
  const TLongListar& ScreenList() const { return *FScreenList; }
  const TLongListar& ScreenAddresses() const { return *FScreenAddresses; }
  int32_t NInitiallySelected() const { return FNInitiallySelected; }
  int32_t NScreensSelected() const { return FNScreensSelected; }
  const TNonreallocateSelect* StructureList() const { return FStructureList.get(); }

 protected:
  // The molecule's sorted, distinct screens (a code's whole-code and first-part screens), added to
  // the dictionary unless Lookup, when codes missing from it are skipped.
  void CollectScreens(int32_t NCodes, const void* Codes, bool Lookup, std::vector<int32_t>& Screens,
                      bool* NewScreen);
  // Appends a molecule with the given screens (sorted, distinct).
  void AppendMolecule(const int32_t* Screens, int32_t Count);
  // Removes every molecule (and the candidate list); the dictionary stays.
  void ClearMolecules();
  const int32_t* ScreensOf(int32_t Molecule) const {
    return reinterpret_cast<const int32_t*>(FScreenList->Memory()) + (Address(Molecule) - 1);
  }
  int32_t CountOf(int32_t Molecule) const { return Address(Molecule + 1) - Address(Molecule); }
  int32_t Address(int32_t Molecule) const { return FScreenAddresses->Data(static_cast<uint32_t>(Molecule)); }

  std::unique_ptr<TNonreallocateSelect> FStructureList;
  TNonreallocateSelect* FCodesList = nullptr;
  std::unique_ptr<TLongListar> FScreenAddresses;
  std::unique_ptr<TLongListar> FScreenList;
  int32_t FNMolecules = 0;
  int32_t FNInitiallySelected = -1;
  TInt32List FUniqueList;
  TDisplayRecCancelEvent FOnProgress;
  std::unique_ptr<TListar> FCurrentlyExistsScreens;
  std::unique_ptr<TLongListar> FScreenNumber;
  int32_t FNScreensSelected = 0;
  bool FIsExternal = false;

 private:
  // Flags the screens of molecule m that are not flagged yet, counting them.
  void FlagScreens(int32_t m);
};
