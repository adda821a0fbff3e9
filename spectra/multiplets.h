#pragma once
// NMR multiplet lists: the peaks and multiplets of an NMR spectrum, each with its position, intensity,
// coupling constant, multiplicity and assigned atoms; their stream form, which is the stored value of
// an NMR-multiplets field; their text forms; and routines that work on a stored value directly.

#include <cstdint>
#include <memory>

#include "core/virtarray.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

class TInt32List;
class TSimpleMolecule;
class TStream;
class TStrings;

ZARN_DECLARE_EXCEPTION(EMultipletException, Exception)

// One peak or multiplet. Its family is looked up in the list that holds it, in list order.
class TSingleMultipletDescription : public TObject {
 public:
  // The most atoms an item record can carry (a signed 16-bit count).
  static constexpr uint32_t MaxStoredAtoms = 0x7FFF;

  TSingleMultipletDescription(int32_t AThisID, TList* AMultipletList);
  ~TSingleMultipletDescription() override;
  TSingleMultipletDescription(const TSingleMultipletDescription&) = delete;
  TSingleMultipletDescription& operator=(const TSingleMultipletDescription&) = delete;

  // The item record of the stream form. Writing raises EWriteError for more than 32,767 atoms.
  void SaveToStream(TStream& S) const;
  // False when the record does not fit what remains of the stream (the item is then unspecified).
  bool LoadFromStream(TStream& S);

  TSingleMultipletDescription* FindParent() const;
  TSingleMultipletDescription* FindFirstChild() const;
  void GetChildList(TList& List) const;
  // Every top-level item of the owning list.
  void GetVisibleList(TList& List) const;
  int32_t ChildCount() const;
  AnsiString DefaultMultiplicity() const;

  // The description when there is one, else the default multiplicity.
  AnsiString Multiplicity() const;
  // Stores the text without leading and trailing blanks.
  void SetMultiplicity(const AnsiString& value);
  bool Visible() const { return FParentID == 0; }

  TList* FMultipletList;
  float FMultipletPosition;
  float FMultipletIntensity;
  float FJJCoupling;
  int32_t FThisID;
  int32_t FParentID = 0;
  AnsiString FDescription;
  std::unique_ptr<TListar> FAtomAssignment;
};

// A list of peaks and multiplets that owns its items.
class TMultipletList : public TList {
 public:
  TMultipletList() = default;
  ~TMultipletList() override;

  TSingleMultipletDescription* Item(int32_t index) const {
    return static_cast<TSingleMultipletDescription*>(Items(index));
  }

  virtual void ClearList();
  int32_t IndexOfID(int32_t ID) const;
  // The item with that ID or nullptr.
  TSingleMultipletDescription* FindID(int32_t ID) const;
  void SetNewPosition(int32_t ID, float NewPosition);
  void SetNewIntensity(int32_t ID, float NewIntensity);
  void SetNewDescription(int32_t ID, const AnsiString& Description);

  // True when a new peak was appended, false when an existing one took the atoms.
  bool AddPeak(float PeakPosition, float PeakIntensity, const TListar* PeakAssignment);
  void CreateListFromPeaks(float ANMRFrequency, const TFloatListar* PeakListX, const TFloatListar* PeakListY,
                           const TStrings* MultipletDescription);
  // Raises EMultipletException for a child item.
  void DeleteMultiplet(int32_t ID);
  // IDs that no item has are ignored; with fewer than two known IDs nothing happens.
  void CombineMultiplets(const TInt32List& IDList);

  void ReturnAssignment(int32_t ID, TListar& AList) const;
  void SetAssignment(int32_t ID, const TListar* AList);
  // Maps old atom numbers to new ones (0: removed) in every item's atom list.
  void EnumerateAssignment(const TListar& Enumerator);
  void ReturnData(int32_t ID, float& Position, float& Intensity, TListar* AtomAssignment,
                  TStrings* MultipletDescription, AnsiString& SelfDescription) const;
  void Assign(TMultipletList& Source);
  void ReturnVisibleMultiplets(TInt32List& IDList) const;
  void FillHeaderWithVisible(TStrings& Items, char DelimChar) const;
  bool IsPeak(int32_t ID) const;
  void CorrectMultiplets(float AFreq, const TStrings& AList);
  void CalculateMultiplicities(TSimpleMolecule& Molecule);

  // Empties the atom lists of child items, then writes the stream form. Raises EWriteError, writing
  // nothing, for more than 65,535 items or an item with more than 32,767 atoms.
  void SaveToStream(TStream& S);
  // Reads the stream form from the stream's position. A record that does not fit what remains ends
  // the read: the list keeps the items read whole and the result is false.
  bool LoadFromStream(TStream* S);

  float NMRFrequency() const { return FNMRFrequency; }
  // Stores the frequency and recomputes every multiplet's J from its children.
  void SetNMRFrequency(float value);
  int32_t NJCAMPPoints() const;
  int32_t MaxID() const { return FMaxID; }

 protected:
  int32_t FMaxID = 0;
  float FNMRFrequency = 0;

 private:
  TSingleMultipletDescription* NewItem(int32_t ID);
};

// Routines on a stored value, read from the stream's position. A stored value that cannot be read
// whole is never rewritten: the routines that change it then return false and leave its bytes.
bool RemapMultipletStreamAtoms(TStream& Stream, const TListar& Enumerator);
// The atoms of the N-th top-level item (1-based) or nullptr when there is no such item.
std::unique_ptr<TListar> GetMultipletStreamAssignment(TStream& Stream, int32_t N);
bool SetMultipletStreamAssignment(TStream& Stream, int32_t N, const TListar* AList);
