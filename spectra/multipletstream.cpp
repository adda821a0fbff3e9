/*
 * Stores a multiplet list in binary form and edits atom assignments inside such a stored value.
 * The value is a version byte, the frequency, a 16-bit item count and then the items, which write
 * and read themselves. The two editing functions load the whole list, change it in memory and
 * write it back, leaving the position at 0; when the read fails, they return to the old position
 * and write nothing.
 */
#include <algorithm>

#include "core/undef.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "spectra/multiplets.h"

namespace {

constexpr uint8_t StreamVersion = 1;
// One version byte, four bytes of frequency and two bytes of item count.
constexpr int64_t StreamHeadSize = 7;
constexpr int32_t MaxStoredItems = 0xFFFF;

// The list of a stored value, or nullptr when the value cannot be read whole.
std::unique_ptr<TMultipletList> ReadWhole(TStream& Stream) {
  auto list = std::make_unique<TMultipletList>();
  if (!list->LoadFromStream(&Stream)) return nullptr;
  return list;
}

void Rewrite(TStream& Stream, TMultipletList& list) {
  Stream.SetPosition(0);
  Stream.SetSize(0);
  list.SaveToStream(Stream);
  Stream.SetPosition(0);
}

// The N-th top-level item (1-based) or nullptr.
TSingleMultipletDescription* NthVisible(const TMultipletList& list, int32_t N) {
  // Hidden items take no number: with visible, hidden, visible, N = 2 gives the third item. N
  // below 1 matches nothing, as the count is raised before the comparison.
  int32_t seen = 0;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Item(i)->Visible() && ++seen == N) return list.Item(i);
  return nullptr;
}

}  // namespace

void TMultipletList::SaveToStream(TStream& S) {
  if (Count() > MaxStoredItems) throw EWriteError(Format("Too many multiplets to store: %d", Count()));
  // Saving empties the assignments of hidden items in the list itself, not just in the stream, so
  // Assign cannot take a const source.
  for (int32_t i = 0; i < Count(); ++i)
    if (!Item(i)->Visible()) Item(i)->FAtomAssignment->ReDim(0);
  // The limits are checked before the first write, so an oversized list throws with the stream
  // untouched.
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->FAtomAssignment->MaxIndex() > TSingleMultipletDescription::MaxStoredAtoms)
      throw EWriteError(Format("Too many atoms assigned to one multiplet to store: %d",
                               static_cast<int>(Item(i)->FAtomAssignment->MaxIndex())));
  S.WriteUInt8(StreamVersion);
  S.WriteSingle(FNMRFrequency);
  S.WriteUInt16(static_cast<uint16_t>(Count()));
  for (int32_t i = 0; i < Count(); ++i) Item(i)->SaveToStream(S);
}

bool TMultipletList::LoadFromStream(TStream* S) {
  // A null stream gives an empty list and true. On a failed read the list keeps the items
  // completed before it.
  ClearList();
  FNMRFrequency = UndefReal;
  if (S == nullptr) return true;
  if (S->Size() - S->Position() < StreamHeadSize) return false;
  S->ReadUInt8();
  FNMRFrequency = S->ReadSingle();
  const uint16_t count = S->ReadUInt16();
  for (uint16_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TSingleMultipletDescription>(0, this);
    // The item still belongs to the unique_ptr here, so a half-read one is freed on return.
    if (!item->LoadFromStream(*S)) return false;
    FMaxID = std::max(FMaxID, item->FThisID);
    Add(item.release());
  }
  return true;
}

void TMultipletList::Assign(TMultipletList& Source) {
  // The source is written out before this list is cleared, so a write error comes while the old
  // items still stand.
  TMemoryStream stream;
  Source.SaveToStream(stream);
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

bool RemapMultipletStreamAtoms(TStream& Stream, const TListar& Enumerator) {
  const int64_t start = Stream.Position();
  auto list = ReadWhole(Stream);
  if (list == nullptr) {
    Stream.SetPosition(start);
    return false;
  }
  list->EnumerateAssignment(Enumerator);
  Rewrite(Stream, *list);
  return true;
}

std::unique_ptr<TListar> GetMultipletStreamAssignment(TStream& Stream, int32_t N) {
  TMultipletList list;
  // The result is not tested: a value cut short still answers for the items read before the break.
  list.LoadFromStream(&Stream);
  const TSingleMultipletDescription* item = NthVisible(list, N);
  if (item == nullptr) return nullptr;
  // The list and its items die on return, so the caller gets its own copy of the atoms.
  auto atoms = std::make_unique<TListar>(0);
  atoms->Assign(*item->FAtomAssignment);
  return atoms;
}

bool SetMultipletStreamAssignment(TStream& Stream, int32_t N, const TListar* AList) {
  const int64_t start = Stream.Position();
  auto list = ReadWhole(Stream);
  if (list == nullptr) {
    Stream.SetPosition(start);
    return false;
  }
  // When N names no visible item, the list is still written back and the answer is true.
  if (TSingleMultipletDescription* item = NthVisible(*list, N)) {
    if (AList == nullptr)
      item->FAtomAssignment->ReDim(0);
    else
      item->FAtomAssignment->Assign(*AList);
  }
  Rewrite(Stream, *list);
  return true;
}
