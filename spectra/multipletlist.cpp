/*
 * Maintains the peaks and multiplets of one spectrum as a flat list in which a multiplet is an
 * item that others name as their parent. Peaks enter through AddPeak or CreateListFromPeaks, and
 * CombineMultiplets puts a new parent over existing items. New IDs come from the counter FMaxID,
 * which starts at 1 after clearing because a parent ID of 0 marks a top-level item. Coupling
 * constants depend on the stored frequency, so SetNMRFrequency derives them again from the
 * children's positions.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"
#include "spectra/multiplets.h"

namespace {

// Atom numbers a combined multiplet keeps from its members.
constexpr uint16_t MaxCombinedAtom = 2000;
// Members whose positions give a combined multiplet's J.
constexpr size_t MaxSpacingMembers = 100;
// Largest difference, applied to position and intensity separately, at which AddPeak takes two
// peaks for one.
constexpr double SamePeakTolerance = 0.001;

// The mean spacing of the positions, in ppm, times the frequency: J in Hz.
float MeanSpacingJ(std::vector<float> positions, float frequency) {
  // Needs at least two positions, since the divisor is their number less one. Sorting makes
  // neighbours adjacent: 0.98, 1.02 and 1.00 give gaps of 0.02 and 0.02, and at a frequency of 400
  // the result is 8 Hz.
  std::sort(positions.begin(), positions.end(), std::greater<>());
  double sum = 0;
  for (size_t i = 1; i < positions.size(); ++i) sum += std::fabs(double{positions[i - 1]} - positions[i]);
  return static_cast<float>(sum / static_cast<double>(positions.size() - 1) * frequency);
}

}  // namespace

// A virtual call made in a destructor runs this class's own ClearList, not an override in a
// derived class.
TMultipletList::~TMultipletList() {
  ClearList();
}

TSingleMultipletDescription* TMultipletList::NewItem(int32_t ID) {
  auto* item = new TSingleMultipletDescription(ID, this);
  Add(item);
  return item;
}

// The items are deleted by hand before the pointers are dropped. Numbering then restarts, so IDs
// kept from before the call may later name different items.
void TMultipletList::ClearList() {
  for (int32_t i = 0; i < Count(); ++i) delete Item(i);
  Clear();
  FMaxID = 0;
}

int32_t TMultipletList::IndexOfID(int32_t ID) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->FThisID == ID) return i;
  return -1;
}

TSingleMultipletDescription* TMultipletList::FindID(int32_t ID) const {
  const int32_t index = IndexOfID(ID);
  return index < 0 ? nullptr : Item(index);
}

// An unknown ID is ignored. A parent's position and J are not updated when a child moves;
// SetNMRFrequency recomputes the J.
void TMultipletList::SetNewPosition(int32_t ID, float NewPosition) {
  if (auto* item = FindID(ID)) item->FMultipletPosition = NewPosition;
}

void TMultipletList::SetNewIntensity(int32_t ID, float NewIntensity) {
  if (auto* item = FindID(ID)) item->FMultipletIntensity = NewIntensity;
}

void TMultipletList::SetNewDescription(int32_t ID, const AnsiString& Description) {
  // Stored as given, without the trimming that SetMultiplicity does.
  if (auto* item = FindID(ID)) item->FDescription = Description;
}

bool TMultipletList::AddPeak(float PeakPosition, float PeakIntensity, const TListar* PeakAssignment) {
  for (int32_t i = 0; i < Count(); ++i) {
    TSingleMultipletDescription* item = Item(i);
    if (std::fabs(double{item->FMultipletPosition} - PeakPosition) <= SamePeakTolerance &&
        std::fabs(double{item->FMultipletIntensity} - PeakIntensity) <= SamePeakTolerance) {
      // The atoms are added behind those already there, without a check for duplicates.
      if (PeakAssignment != nullptr && PeakAssignment->MaxIndex() > 0)
        item->FAtomAssignment->Append(PeakAssignment->Memory(), PeakAssignment->MaxIndex());
      return false;
    }
  }
  TSingleMultipletDescription* item = NewItem(++FMaxID);
  item->FMultipletPosition = PeakPosition;
  item->FMultipletIntensity = PeakIntensity;
  if (PeakAssignment != nullptr) item->FAtomAssignment->Assign(*PeakAssignment);
  return true;
}

void TMultipletList::CreateListFromPeaks(float ANMRFrequency, const TFloatListar* PeakListX,
                                         const TFloatListar* PeakListY,
                                         const TStrings* MultipletDescription) {
  FNMRFrequency = ANMRFrequency;
  ClearList();
  if (PeakListX == nullptr) return;
  const uint32_t n = PeakListX->MaxIndex();
  // Texts and intensities are used only when their number equals that of the positions; otherwise
  // the whole column is ignored.
  const bool withTexts =
      MultipletDescription != nullptr && MultipletDescription->Count() == static_cast<int32_t>(n);
  const bool withY = PeakListY != nullptr && PeakListY->MaxIndex() == n;
  for (uint32_t i = 1; i <= n; ++i) {
    const float x = PeakListX->Data(i);
    if (IsUndefReal(x)) continue;
    // IDs count the kept peaks, while texts and intensities follow the input row. If the second of
    // three positions is undefined, the third row gets ID 2 but still takes Strings(2), as the
    // string list is 0-based.
    TSingleMultipletDescription* item = NewItem(++FMaxID);
    item->FMultipletPosition = x;
    if (withTexts) item->FDescription = MultipletDescription->Strings(static_cast<int32_t>(i - 1));
    if (withY) item->FMultipletIntensity = PeakListY->Data(i);
  }
}

void TMultipletList::DeleteMultiplet(int32_t ID) {
  const int32_t index = IndexOfID(ID);
  if (index < 0) return;
  TSingleMultipletDescription* item = Item(index);
  if (!item->Visible()) throw EMultipletException("Cannot delete child multiplet");
  // The children become top-level items again instead of pointing to a parent that is gone. FMaxID
  // stays as it is, so the deleted ID is not given out again before the list is cleared.
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->FParentID == ID) Item(i)->FParentID = 0;
  Delete(index);
  delete item;
}

void TMultipletList::CombineMultiplets(const TInt32List& IDList) {
  std::vector<TSingleMultipletDescription*> members;
  for (int32_t i = 0; i < IDList.Count(); ++i)
    if (auto* item = FindID(IDList.AsLongint(i))) members.push_back(item);
  if (members.size() < 2) return;

  const int32_t newID = ++FMaxID;
  double positionSum = 0;
  double intensitySum = 0;
  bool intensityDefined = true;
  bool unequal = false;
  const int32_t firstChildren = members.front()->ChildCount();
  std::vector<float> positions;
  std::set<uint16_t> atoms;
  for (TSingleMultipletDescription* member : members) {
    // A member that already had a parent leaves it for the new multiplet.
    member->FParentID = newID;
    if (member->ChildCount() != firstChildren) unequal = true;
    positionSum += member->FMultipletPosition;
    // One undefined intensity makes the combined intensity undefined, rather than a mean over the
    // rest.
    if (IsUndefReal(member->FMultipletIntensity))
      intensityDefined = false;
    else
      intensitySum += member->FMultipletIntensity;
    if (positions.size() < MaxSpacingMembers) positions.push_back(member->FMultipletPosition);
    // The set removes duplicates and sorts: members with atoms 3, 5 and 5, 2 give 2, 3, 5. Zero
    // and numbers above the limit are dropped.
    for (uint32_t a = 1; a <= member->FAtomAssignment->MaxIndex(); ++a) {
      const uint16_t atom = member->FAtomAssignment->Data(a);
      if (atom >= 1 && atom <= MaxCombinedAtom) atoms.insert(atom);
    }
  }

  auto* multiplet = new TSingleMultipletDescription(newID, this);
  const auto count = static_cast<double>(members.size());
  multiplet->FMultipletPosition = static_cast<float>(positionSum / count);
  multiplet->FMultipletIntensity = intensityDefined ? static_cast<float>(intensitySum / count) : UndefReal;
  // Without a positive frequency J keeps the UndefReal from the constructor.
  if (FNMRFrequency > 0) multiplet->FJJCoupling = MeanSpacingJ(positions, FNMRFrequency);
  multiplet->FAtomAssignment->ReDim(static_cast<uint32_t>(atoms.size()));
  uint32_t slot = 1;
  for (uint16_t atom : atoms) multiplet->FAtomAssignment->PutData(slot++, atom);
  // Members with different child counts, such as a doublet and a single peak, are marked "M".
  // Otherwise the description stays empty and the text follows from the number of members: two
  // doublets give "D".
  if (unequal) multiplet->FDescription = "M";
  Add(multiplet);
}

void TMultipletList::ReturnAssignment(int32_t ID, TListar& AList) const {
  // Emptied first, so an unknown ID yields an empty list and not the caller's old content.
  AList.ReDim(0);
  if (const auto* item = FindID(ID)) AList.Assign(*item->FAtomAssignment);
}

void TMultipletList::SetAssignment(int32_t ID, const TListar* AList) {
  auto* item = FindID(ID);
  if (item == nullptr) return;
  if (AList == nullptr)
    item->FAtomAssignment->ReDim(0);
  else
    item->FAtomAssignment->Assign(*AList);
}

void TMultipletList::EnumerateAssignment(const TListar& Enumerator) {
  for (int32_t i = 0; i < Count(); ++i) {
    TListar& atoms = *Item(i)->FAtomAssignment;
    // Runs backwards because Delete moves the later entries down. With Enumerator 2, 0, 1 the
    // atoms 1, 2, 3 become 2, 1: atom 2 maps to 0 and is removed, as is a number outside
    // Enumerator.
    for (uint32_t j = atoms.MaxIndex(); j >= 1; --j) {
      const uint16_t a = atoms.Data(j);
      const uint16_t mapped = a >= 1 && a <= Enumerator.MaxIndex() ? Enumerator.Data(a) : 0;
      if (mapped != 0)
        atoms.PutData(j, mapped);
      else
        atoms.Delete(j, 1);
    }
  }
}

void TMultipletList::ReturnVisibleMultiplets(TInt32List& IDList) const {
  IDList.Clear();
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->Visible()) IDList.Add(Item(i)->FThisID);
}

// Tests only for the absence of children, so an ID that no item has also gives true.
bool TMultipletList::IsPeak(int32_t ID) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->FParentID == ID) return false;
  return true;
}

void TMultipletList::SetNMRFrequency(float value) {
  FNMRFrequency = value;
  for (int32_t i = 0; i < Count(); ++i) {
    TSingleMultipletDescription* item = Item(i);
    // J is cleared for all items first. It stays undefined with fewer than two children or a
    // frequency of zero or less, even if it had a value before.
    item->FJJCoupling = UndefReal;
    if (value <= 0) continue;
    std::vector<float> positions;
    for (int32_t j = 0; j < Count(); ++j)
      if (Item(j)->FParentID == item->FThisID) positions.push_back(Item(j)->FMultipletPosition);
    if (positions.size() >= 2) item->FJJCoupling = MeanSpacingJ(std::move(positions), value);
  }
}

int32_t TMultipletList::NJCAMPPoints() const {
  int32_t points = 0;
  // A top-level item counts once per assigned atom, and once if it has none: items with 0, 3 and 1
  // atoms give 1 + 3 + 1 = 5.
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->Visible())
      points += std::max<int32_t>(1, static_cast<int32_t>(Item(i)->FAtomAssignment->MaxIndex()));
  return points;
}

void TMultipletList::CalculateMultiplicities(TSimpleMolecule& Molecule) {
  static constexpr const char* ByHydrogens[] = {"S", "D", "T", "Q"};
  Molecule.DefineConn();
  Molecule.DetermineFormula();
  const uint32_t atomCount = Molecule.FAtom->NAtoms();
  for (int32_t i = 0; i < Count(); ++i) {
    TSingleMultipletDescription* item = Item(i);
    // Only top-level items with an empty description or "?" are filled in, so a text already
    // entered is kept.
    if (!item->Visible() || (item->FDescription != "?" && !item->FDescription.empty())) continue;
    if (item->FAtomAssignment->MaxIndex() == 0) continue;
    // The first assigned atom alone decides: one hydrogen gives "D", three give "Q". With more
    // than three the description is left unchanged.
    const uint16_t a = item->FAtomAssignment->Data(1);
    if (a < 1 || a > atomCount) continue;
    const int nh = Molecule.GetNH(a);
    if (nh >= 0 && nh <= 3) item->FDescription = ByHydrogens[nh];
  }
}
