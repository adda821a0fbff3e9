/*
 * Implements one entry of a multiplet list: its binary record, its family relations and its
 * multiplicity text. Parents and children are not linked by pointers; they are found by scanning
 * the owning list for matching FThisID and FParentID values, so the answers follow the list's
 * current content. The child count in turn supplies the multiplicity when no description is
 * stored.
 */
#include <array>
#include <string_view>

#include "core/lpstring.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "spectra/multiplets.h"

namespace {

// The fixed part of an item record before the description, and the atom count after it.
constexpr int64_t RecordHeadSize = 21;
constexpr int64_t AtomCountSize = 2;

int64_t Remaining(TStream& S) {
  return S.Size() - S.Position();
}

}  // namespace

// The list pointer serves lookups only: the constructor does not add the item to the list, which
// is left to the caller. The atom list exists from the start, so the other methods use it without
// a null test.
TSingleMultipletDescription::TSingleMultipletDescription(int32_t AThisID, TList* AMultipletList)
    : FMultipletList(AMultipletList),
      FMultipletPosition(UndefReal),
      FMultipletIntensity(UndefReal),
      FJJCoupling(UndefReal),
      FThisID(AThisID),
      FAtomAssignment(std::make_unique<TListar>(0)) {}

TSingleMultipletDescription::~TSingleMultipletDescription() = default;

void TSingleMultipletDescription::SaveToStream(TStream& S) const {
  // The count is checked before the first write, so an item with too many atoms leaves no partial
  // record, and the 16-bit cast below cannot turn negative.
  const uint32_t atoms = FAtomAssignment->MaxIndex();
  if (atoms > MaxStoredAtoms)
    throw EWriteError(
        Format("Too many atoms assigned to one multiplet to store: %d", static_cast<int>(atoms)));
  S.WriteSingle(FMultipletPosition);
  S.WriteSingle(FMultipletIntensity);
  S.WriteSingle(FJJCoupling);
  S.WriteInt32(FThisID);
  S.WriteInt32(FParentID);
  if (WriteStr8Stream(S, FDescription) < 0) throw EWriteError("Stream write error");
  S.WriteInt16(static_cast<int16_t>(atoms));
  for (uint32_t i = 1; i <= atoms; ++i) S.WriteUInt16(FAtomAssignment->Data(i));
}

bool TSingleMultipletDescription::LoadFromStream(TStream& S) {
  // The head is three singles, two 32-bit IDs and the description's length byte: 12 + 8 + 1 = 21.
  // A record with the description "D" and two atoms takes 21 + 1 + 2 + 4 = 28 bytes. Each variable
  // part is measured against the remaining bytes before it is read.
  if (Remaining(S) < RecordHeadSize) return false;
  FMultipletPosition = S.ReadSingle();
  FMultipletIntensity = S.ReadSingle();
  FJJCoupling = S.ReadSingle();
  FThisID = S.ReadInt32();
  FParentID = S.ReadInt32();
  const int64_t n = S.ReadUInt8();
  if (Remaining(S) < n + AtomCountSize) return false;
  FDescription = S.ReadBytes(n);
  const int16_t k = S.ReadInt16();
  // A negative count cannot come from a writer: the record is damaged.
  if (k < 0 || Remaining(S) < 2 * int64_t{k}) return false;
  FAtomAssignment->ReDim(static_cast<uint32_t>(k));
  for (uint32_t i = 1; i <= static_cast<uint32_t>(k); ++i) FAtomAssignment->PutData(i, S.ReadUInt16());
  return true;
}

// Null means either a top-level item or a parent ID that no item in the list has.
TSingleMultipletDescription* TSingleMultipletDescription::FindParent() const {
  if (FParentID == 0) return nullptr;
  for (int32_t i = 0; i < FMultipletList->Count(); ++i) {
    auto* item = static_cast<TSingleMultipletDescription*>(FMultipletList->Items(i));
    if (item->FThisID == FParentID) return item;
  }
  return nullptr;
}

TSingleMultipletDescription* TSingleMultipletDescription::FindFirstChild() const {
  for (int32_t i = 0; i < FMultipletList->Count(); ++i) {
    auto* item = static_cast<TSingleMultipletDescription*>(FMultipletList->Items(i));
    if (item->FParentID == FThisID) return item;
  }
  return nullptr;
}

// List receives pointers to items that the owning list keeps. It must not be that owning list,
// which would be emptied before the scan.
void TSingleMultipletDescription::GetChildList(TList& List) const {
  List.Clear();
  for (int32_t i = 0; i < FMultipletList->Count(); ++i) {
    auto* item = static_cast<TSingleMultipletDescription*>(FMultipletList->Items(i));
    if (item->FParentID == FThisID) List.Add(item);
  }
}

void TSingleMultipletDescription::GetVisibleList(TList& List) const {
  List.Clear();
  for (int32_t i = 0; i < FMultipletList->Count(); ++i) {
    auto* item = static_cast<TSingleMultipletDescription*>(FMultipletList->Items(i));
    if (item->Visible()) List.Add(item);
  }
}

int32_t TSingleMultipletDescription::ChildCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < FMultipletList->Count(); ++i)
    if (static_cast<TSingleMultipletDescription*>(FMultipletList->Items(i))->FParentID == FThisID) ++count;
  return count;
}

AnsiString TSingleMultipletDescription::DefaultMultiplicity() const {
  static constexpr std::array<std::string_view, 11> Texts = {"S", "S",      "D", "T", "Q",    "P",
                                                             "H", "Heptet", "O", "N", "Decet"};
  // The child count is the index into the table: 2 gives "D", 7 "Heptet", 10 "Decet", and 11 or
  // more "M". Without children a top-level item is "S" and a child item has no text.
  const int32_t c = ChildCount();
  if (c == 0) return Visible() ? "S" : "";
  if (c < static_cast<int32_t>(Texts.size())) return AnsiString(Texts[static_cast<size_t>(c)]);
  return "M";
}

AnsiString TSingleMultipletDescription::Multiplicity() const {
  return FDescription.empty() ? DefaultMultiplicity() : FDescription;
}

void TSingleMultipletDescription::SetMultiplicity(const AnsiString& value) {
  // Text made only of blanks ends up empty, which brings Multiplicity back to the default.
  FDescription = value;
  TrimBlanks(FDescription);
}
