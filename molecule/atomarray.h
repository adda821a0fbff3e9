/*
 * Gives typed access by atom number to records that TVirtArray stores as raw items. Each field
 * accessor goes through At, which turns the 1-based number into a record reference. Setters that
 * take an int value narrow it to the stored form, while those that take the field's own type store
 * it unchanged. ReDim and Delete are overridden so that an owner hears through OnDelete when atoms
 * go, and FDeleting is the state those two share.
 */
#pragma once
// The atom table of a molecule: a 1-based array of TSingleAtom records. Field accessors clamp what
// they store exactly as the stored forms expect; the element-table questions are class functions.

#include <cstdint>
#include <functional>

#include "core/virtarray.h"
#include "molecule/atomrecords.h"
#include "molecule/elements.h"

class TAtomArray : public TVirtArray, public TAtomTableLookups {
  ZARN_VIRTARRAY_CLASS(TAtomArray)
  // Called after a deletion (the atom's number, or -1 for several atoms) and before a shrink (-1).
  using TOnDelete = std::function<void(TObject* Sender, int AtomNo)>;

  explicit TAtomArray(uint32_t itemcount = 0, uint32_t Dummy = 0);

  uint32_t NAtoms() const { return MaxIndex(); }
  // May stay empty: ReDim and Delete test it before calling.
  TOnDelete OnDelete;

  static void AtomZero(TSingleAtom& value);

  // Returns a copy, so changes to it reach the table only through SetData.
  TSingleAtom Data(uint32_t index) const { return At(index); }
  // Stores the record as it is, past the limits of the field setters. The caller must keep NB
  // within 20 and the other fields in range.
  void SetData(uint32_t index, const TSingleAtom& value) { At(index) = value; }

  float RX(uint32_t i) const { return At(i).RX; }
  void SetRX(uint32_t i, float v) { At(i).RX = v; }
  float RY(uint32_t i) const { return At(i).RY; }
  void SetRY(uint32_t i, float v) { At(i).RY = v; }
  float RZ(uint32_t i) const { return At(i).RZ; }
  void SetRZ(uint32_t i, float v) { At(i).RZ = v; }
  uint8_t NA(uint32_t i) const { return At(i).NA; }
  void SetNA(uint32_t i, uint8_t v) { At(i).NA = v; }
  uint8_t NV(uint32_t i) const { return At(i).NV; }
  void SetNV(uint32_t i, int v);
  int8_t NC(uint32_t i) const { return At(i).NC; }
  void SetNC(uint32_t i, int v);
  int8_t IZ(uint32_t i) const { return At(i).IZ; }
  // Takes the offset from the average mass, not a mass. -128 is the mark SetAtomMass leaves for
  // mass 0.
  void SetIZ(uint32_t i, int8_t v) { At(i).IZ = v; }
  // Hides the attachment bit that shares the byte: a stored 6 reads as radical 2 here and as true
  // from RC.
  uint8_t RL(uint32_t i) const { return At(i).RL & 3; }
  void SetRL(uint32_t i, int v);
  int RadVal(uint32_t i) const { return At(i).RL & 3; }
  bool RC(uint32_t i) const { return (At(i).RL & 4) != 0; }
  void SetRC(uint32_t i, bool v);
  uint8_t NB(uint32_t i) const { return At(i).NB; }
  // The upper limit is the length of AC. Only the count changes, so the entries themselves need
  // SetAC.
  void SetNB(uint32_t i, int v) { At(i).NB = static_cast<uint8_t>(v > 20 ? 20 : v < 0 ? 0 : v); }
  uint8_t CurrValence(uint32_t i) const { return At(i).CurrValence; }
  void SetCurrValence(uint32_t i, uint8_t v) { At(i).CurrValence = v; }
  uint8_t Special(uint32_t i) const { return At(i).Special; }
  void SetSpecial(uint32_t i, uint8_t v) { At(i).Special = v; }
  uint8_t AStereo(uint32_t i) const { return At(i).AStereo; }
  void SetAStereo(uint32_t i, int v);
  uint16_t AEnumerator(uint32_t i) const { return At(i).AEnumerator; }
  void SetAEnumerator(uint32_t i, uint16_t v) { At(i).AEnumerator = v; }
  AnsiString ANum(uint32_t i) const { return At(i).ANum.Str(); }
  void SetANum(uint32_t i, const AnsiString& v) { At(i).ANum.Assign(v); }
  // k-th neighbour, k = 1..20 (0 for another k); writes to another k are ignored.
  uint16_t AC(uint32_t i, int k) const { return k >= 1 && k <= 20 ? At(i).AC[k - 1] : 0; }
  void SetAC(uint32_t i, int k, uint16_t v) {
    if (k >= 1 && k <= 20) At(i).AC[k - 1] = v;
  }
  AnsiString AtomSymbol(uint32_t i) const;
  void SetAtomSymbol(uint32_t i, const AnsiString& v);
  float AtomMass(uint32_t i) const;
  void SetAtomMass(uint32_t i, float v);
  uint32_t AFColor(uint32_t i) const { return At(i).AFColor; }
  void SetAFColor(uint32_t i, uint32_t v) { At(i).AFColor = v; }
  uint32_t ABColor(uint32_t i) const { return At(i).ABColor; }
  void SetABColor(uint32_t i, uint32_t v) { At(i).ABColor = v; }

  void ClearFColor();
  void ClearBColor();

  bool ReDim(uint32_t NewCount) override;
  void Delete(uint32_t Index, uint32_t numItems) override;

  // Whether structure atom SAtom matches query atom QAtom in a substructure search.
  static bool AtomEquivalent(const TSingleAtom& SAtom, const TSingleAtom& QAtom, uint16_t SNHydr,
                             uint16_t QNHydr, bool IOPT10, bool IOPT11, bool CompareHard,
                             bool RejectAnyInStructure, bool IsUnsaturated);

 private:
  // True only while Delete is inside the base class deletion.
  bool FDeleting = false;
  // Makes no range check of its own, and relies on the item size given to TVirtArray being
  // sizeof(TSingleAtom).
  TSingleAtom& At(uint32_t i) { return *reinterpret_cast<TSingleAtom*>(ItemPtr(i)); }
  const TSingleAtom& At(uint32_t i) const { return *reinterpret_cast<const TSingleAtom*>(ItemPtr(i)); }
};
