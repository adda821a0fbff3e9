#pragma once
// Prediction code files: a tree of sphere-code paths with the statistics of the property values
// observed for each path, held in memory as an array of fixed-size records (record 1 first), and
// the structure file beside it with the fragment that each tree node stands for.
//
// Code file, little-endian: a 1-byte description length L, the description, DataDescription
// (Int32), the maximal sphere (1 byte), NFirst (Word), then the records. A record is Code (Int32),
// AddrNext (Int32: record number of the first child; -1 for a node created as the last of a
// path), NumObsNext (Word: its children), then the structure address (Int32) when the file has
// structures and the statistics (TValueRecord, 20 bytes) when it has values.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "analysis/spherecodes.h"
#include "core/progressevent.h"
#include "core/virtarray.h"
#include "platform/rtl/types.h"

class File;
class TEditedMolecule;
class TSimpleMolecule;
class TInt32List;
class TextFile;
class TStream;
struct TCodeFileContent;

// DataDescription bits.
constexpr int32_t sdAtomCountMask = 0xFF;
constexpr int32_t sdStructures = 0x100;    // records carry a structure address (atom count 1 only)
constexpr int32_t sdValues = 0x400;        // records carry statistics
constexpr int32_t sdIsotopes = 0x800;      // isotope-sensitive
constexpr int32_t sdTotalCharge = 0x1000;  // the total charge does not shift the first code

constexpr int32_t CodeRecordBaseSize = 10;
constexpr int32_t CodeRecordAddressSize = 4;
constexpr int32_t ValueRecordSize = 20;
constexpr int MaxPropertyEntries = 999;

// A path of codes, or the record numbers along one: element i for level i + 1.
using TCodePath = std::array<int32_t, MaxCodeSpheres>;

// Statistics of the values seen along a path.
struct TValueRecord {
  float Middle, Disp, MinValue, MaxValue;
  int32_t Nobs;
};

// One record in memory; Data holds the structure address and the statistics at their offsets in
// the record (RecordParts).
struct TCodeRecord {
  int32_t Code = 0;
  int32_t AddrNext = 0;
  uint16_t NumObsNext = 0;
  uint8_t Data[102] = {};
};

// A property entry of the read procedure: the atoms that carry the value, in their stored order
// (the first atom-count entries count), and the value (UndefReal: none). The read procedure's own
// name for it, TAtomProperty, is taken by the element table's records.
struct TAtomPropertyEntry {
  uint16_t Atoms[MaxGroupAtoms] = {};
  float Value = 0;
};

// The read procedure of building: puts the next structure into SMol, fills StrProp[0 .. NProp - 1]
// with the entries for ACount atoms each and returns how many structures are still to come.
using TGetStructure = std::function<int32_t(TSimpleMolecule& SMol, std::vector<TAtomPropertyEntry>& StrProp,
                                            int32_t& NProp, int32_t ACount)>;

class TSpheresCodes : public TVirtArray {
 public:
  // Opens a code file; a missing file gives an empty tree (maximal sphere 3, atom count 1, no
  // values). Raises "Bad filesize: %s" when the records are not whole or cannot be read.
  // AShowLabelledAtom: fragment entries carry the number of their centre atom.
  TSpheresCodes(const AnsiString& AFileName, bool AShowLabelledAtom);
  ~TSpheresCodes() override;

  // A new code file with a header and no records (and, with structures, an empty structure file).
  static bool PrepareFile(const AnsiString& AFileName, const AnsiString& ATextDescription,
                          int32_t ADataDescription, uint8_t AMaxFileSphere, uint8_t AAtomCount);
  // Writes the header and all records as the new content of the existing code file. False, the
  // file unchanged, when it cannot be written.
  bool SaveModified();
  void SaveAsText(TextFile& F, bool WithRecords);
  // Copies the code file (and structure file) to ANewFileName and opens the copy; nullptr when the
  // name is this file's own or a copy fails.
  std::unique_ptr<TSpheresCodes> Clone(const AnsiString& ANewFileName) const;
  using TVirtArray::Clone;

  // Record accessors, Index 1 .. count.
  void GetRecord(uint32_t Index, TCodeRecord& Rec) const;
  void SetRecord(uint32_t Index, const TCodeRecord& Rec);
  int32_t GetAddress(uint32_t Index) const;
  void SetAddress(uint32_t Index, int32_t Address);
  // Undefined values for a file without values or an index outside 1 .. count.
  TValueRecord GetData(uint32_t Index) const;
  // Offsets of the structure address and the statistics in a record; -1 when absent.
  int32_t AddressOffset() const;
  int32_t ValuesOffset() const;

  // Appends a fragment entry (the atoms within level + 1 spheres of the centre) to F, which stands
  // at its end; returns its address.
  virtual int32_t WriteFragment(File& F, TEditedMolecule& EM, const TListar& Spheres, int Level, int Centre);
  // The fragment of record FragNo into SM (empty when there is none); LabAtom its centre atom.
  virtual void GetFragment(int32_t FragNo, TSimpleMolecule& SM, uint16_t& LabAtom) const;

  // --- The tree (codetree.cpp) ---
  // Searches code among records lo .. hi; the record number or -1, and Status: 0 found, 1 between
  // two records (lo, hi become them), 2 below the first, 3 above the last, 4 the tree is empty.
  int32_t FindCodeInRange(int32_t& lo, int32_t& hi, int32_t Code, int& Status) const;
  // Inserts Rec before record Place (Place = count + 1 appends), keeping every AddrNext on its record;
  // in first-child mode the parent of the group starting at Place keeps pointing at it.
  void InsertCodeRecord(int32_t Place, bool FirstChild, const TCodeRecord& Rec);
  static void AddObservation(TValueRecord& S, float Value);
  // Adds one path with its value; new records only while building.
  void AnalizeCode(float Value, int PathLength, const int32_t* Path, TEditedMolecule& EM, File* StructFile,
                   const TListar& Spheres, int Centre);

  // --- Walks and prediction (predict.cpp); they never add records ---
  // Follows Path (code i of level i + 1) down the tree, at most Depth levels and the maximal sphere:
  // Depth returns the levels matched up to the first record without observations, Rec the deepest
  // of them (unspecified for depth 0).
  void GetValue(uint16_t& Depth, const TCodePath& Path, TCodeRecord& Rec) const;
  // As GetValue, also stopping before a 0 code; Value the statistics reached (undefined when none;
  // in a file without values Depth is left as it is).
  void PredictValue(uint16_t& Depth, const TCodePath& Path, TValueRecord& Value) const;
  // Every matched record, level by level, into Records (room for Depth records).
  void GetAllValues(uint16_t& Depth, const TCodePath& Path, TCodeRecord* Records) const;
  // The record reached by the whole path up to its first 0 code; -1 when a level is missing or the
  // first code is 0.
  int32_t IndexForCode(const TCodePath& Path) const;
  // Indeces[i] the record matched at level i + 1 (0 beyond); the levels matched.
  int32_t IndecesForCode(const TCodePath& Path, TCodePath& Indeces) const;
  // Writes the atom count, then for every atom (or ascending group of atom-count atoms) of
  // Structure that the tree knows, its statistics, the spheres matched and its atoms. The bytes
  // written: 0 for nothing, 1 when nothing was predicted. EM is the working structure.
  int32_t Predict(const TSimpleMolecule* Structure, TEditedMolecule* EM, TStream* Stream);
  // The prediction for the atoms given (as many as the atom count, in their order).
  bool PredictForConcreteAtoms(const TSimpleMolecule* Structure, TEditedMolecule* EM,
                               std::span<const uint16_t> Atoms, TValueRecord& Value);
  // The records of this tree that lie on a path of Sphere.
  int32_t CompareSpheres(TSpheresCodes& Sphere);
  // Every group of children lies inside the records (a damaged file predicts nothing). Worked out
  // once after the tree changes through this class.
  bool TreeIsSound() const;

  // --- Building (spheresbuild.cpp) ---
  // Takes every structure the read procedure delivers and writes the finished code file. False when
  // a structure or the code file could not be written or building failed; the code file then keeps
  // its previous content.
  bool CreateIndeces(const TGetStructure& StrReadProcedure, TEditedMolecule* EM,
                     const TDisplayRecCancelEvent& OnProgress);
  // Adds the entries of one structure in memory (without values: every atom); with atom count 1
  // Depths[q] and Codes[q * maximal sphere ..] report each entry's codes. The caller saves the file.
  bool CreateIndecesForStructure(const TSimpleMolecule& Structure, TEditedMolecule* EM,
                                 std::vector<uint8_t>& Depths, std::vector<int32_t>& Codes,
                                 const std::vector<TAtomPropertyEntry>& Entries, int32_t NProp);
  // Codes of the groups of AtomList (atom-count atoms each): maximal sphere + 1 integers a group.
  void ReturnCodesForStructure(const TSimpleMolecule* Structure, const TInt32List* AtomList,
                               TInt32List* AtomCodes) const;

  uint16_t NumberFirst() const { return FNFirst; }
  void SetNumberFirst(uint16_t v) {
    FNFirst = v;
    FSound = -1;
  }
  uint8_t MaxSphere() const { return FMaxFileSphere; }
  bool IsCancelled() const { return FIsCancelled; }
  bool isotopeFlag() const { return FIsotopeFlag; }
  bool TotalChargeFlag() const { return FTotalChargeFlag; }
  uint8_t atomCount() const { return FAtomCount; }
  bool hasStructure() const { return FHasStructure; }
  bool hasValues() const { return FHasValues; }
  int32_t DataDescription() const { return FDataDescription; }
  const AnsiString& textDescription() const { return FTextDescription; }
  void SettextDescription(const AnsiString& v) { FTextDescription = v; }
  bool isModified() const { return FIsModified; }
  void SetisModified(bool v) { FIsModified = v; }
  bool ExpandEnabled() const { return FExpandEnabled; }
  void SetExpandEnabled(bool v) { FExpandEnabled = v; }
  const AnsiString& FileName() const { return FFileName; }
  AnsiString CodeFileName() const;
  AnsiString StructureFileName() const;

 private:
  TSpheresCodes(TCodeFileContent&& Content, bool AShowLabelledAtom);
  friend class TCodeTreeBuilder;
  struct TBuildState;
  // Adds the entries of the structure in EM (a copy, prepared here) to the tree.
  void AddStructure(TBuildState& State, const std::vector<TAtomPropertyEntry>& Entries, int32_t NProp,
                    std::vector<uint8_t>* Depths, std::vector<int32_t>* Codes);
  int32_t FieldAt(uint32_t Index, int Offset) const;
  void SetFieldAt(uint32_t Index, int Offset, int32_t Value);

  int32_t FDataDescription = 1;
  AnsiString FFileName, FCodeExtension, FTextDescription;
  bool FIsModified = false, FHasStructure = false, FHasValues = false, FIsotopeFlag = false,
       FTotalChargeFlag = false;
  uint16_t FNFirst = 0;
  uint8_t FMaxFileSphere = 3, FAtomCount = 1;
  bool FExpandEnabled = false;
  bool FShowLabelledAtom = false;
  bool FIsCancelled = false;
  std::vector<uint8_t> FIsIndexChecked;  // the marks of the last comparison, one a record
  mutable int8_t FSound = -1;            // TreeIsSound: -1 not worked out yet
};

// The file-name rule of code files: the extension after the last "." behind the last "/", "cdg"
// when there is none; Name receives the name without it.
void SplitCodeFileName(const AnsiString& AFileName, AnsiString& Name, AnsiString& Extension);
