/*
 * Stores a collection of molecules as packed runs of screen numbers and answers similarity,
 * pooling and coverage questions about them. A code list becomes ascending, distinct dictionary
 * numbers, which are appended to one shared screen list; an address table marks where each
 * molecule's run starts, and the next entry marks its end. Comparison, flagging, pooling and
 * saving read the molecules through these two lists, so both must change together with the
 * molecule count. Loading builds and checks replacements before it touches the object, and pooling
 * writes its results to a scratch file before it overwrites the runs it reads.
 */
#include "analysis/diversityobject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/streamcheck.h"
#include "core/undef.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t KeySize = 12;
constexpr int32_t CodeSize = 8;

[[noreturn]] void IllegalStream() {
  throw EInOutError("Diversity object: illegal stream format");
}

// The expected structure count picks the way the store is made: 1000 or fewer gives a default
// store, 1001 one created for that number.
std::unique_ptr<TNonreallocateSelect> NewStore(int32_t Size, TCompareFunction Compare, int32_t NStructures) {
  if (NStructures <= 1000) return std::make_unique<TNonreallocateSelect>(Size, Compare);
  return TNonreallocateSelect::CreateSize(Size, Compare, NStructures);
}

// Grows a list to Count records; the added ones are cleared.
void GrowTo(TVirtArray& List, uint32_t Count) {
  // Records up to the old count are left alone: growing from 3 to 5 clears records 4 and 5, so
  // flags already set survive.
  const uint32_t old = List.MaxIndex();
  if (Count <= old) return;
  List.ReDim(Count);
  std::memset(List.ItemPtr(old + 1), 0, uint64_t{Count - old} * List.ItemSize());
}

// The scratch file of the pools: a private file in the temp folder, removed on every path.
class TScratchFile {
 public:
  TScratchFile() : FName(CreateTempFile("", "DaradEdu", ".bin")) {
    if (FName.empty())
      throw EInOutError(
          Format("Can not create file %s", IncludeTrailingPathDelimiter(TempFolder()) + "DaradEdu.bin"));
    FStream = std::make_unique<TFileStream>(FName, fmOpenReadWrite | fmShareExclusive);
  }
  ~TScratchFile() {
    // The stream has to close before the deletion, since it holds the file open in exclusive mode.
    FStream.reset();
    DeleteFile(FName);
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;
  TStream& Stream() { return *FStream; }

 private:
  AnsiString FName;
  std::unique_ptr<TFileStream> FStream;
};

// A list as the stream holds it: its count (-1 when absent) and, for a count above 0, its records.
template <class TList>
struct TStreamList {
  int32_t Count = -1;
  std::unique_ptr<TList> Items;

  void Read(TStream& FS) {
    // A count of 0 means a list that is present but empty; Items then stays null, just as for -1,
    // and Merge tells the two apart by Count.
    Count = FS.ReadInt32();
    if (Count < -1) IllegalStream();
    if (Count <= 0) return;
    const uint32_t size = TList(0).ItemSize();
    // Both the count limit and the bytes left in the stream are checked before the allocation, so
    // a damaged count cannot ask for a huge list.
    if (static_cast<uint32_t>(Count) > TVirtArray::MaxCountFor(size)) IllegalStream();
    RequireRemaining(FS, uint64_t{static_cast<uint32_t>(Count)} * size);
    Items = std::make_unique<TList>(static_cast<uint32_t>(Count));
    FS.ReadBuffer(Items->Memory(), static_cast<int64_t>(Items->MemSize()));
  }
  // The list after loading: Old grown to Count when smaller, its first Count records the stream's.
  std::unique_ptr<TList> Merge(const TList* Old) const {
    // An absent list yields a copy of the old one, or null if there was none. Otherwise records
    // past the stream's count survive: 10 old records and a count of 6 give 10 records, 1 to 6
    // from the stream and 7 to 10 old.
    if (Count < 0) return Old ? std::unique_ptr<TList>(static_cast<TList*>(Old->Clone().release())) : nullptr;
    const uint32_t capacity = std::max(Old ? Old->MaxIndex() : 0u, static_cast<uint32_t>(Count));
    auto list = std::make_unique<TList>(capacity);
    if (Old && Old->MemSize() > 0) std::memcpy(list->Memory(), Old->Memory(), Old->MemSize());
    if (Count > 0) std::memcpy(list->Memory(), Items->Memory(), Items->MemSize());
    return list;
  }
};

template <class TList>
void WriteList(TStream& FS, const TList* List) {
  if (!List) {
    FS.WriteInt32(-1);
    return;
  }
  // The count written is the list's capacity, not the part in use, so spare records travel with
  // the stream.
  FS.WriteInt32(static_cast<int32_t>(List->MaxIndex()));
  if (List->MemSize() > 0) FS.WriteBuffer(List->Memory(), static_cast<int64_t>(List->MemSize()));
}

}  // namespace

TDiversityObject::TDiversityObject(TNonreallocateSelect* AExternalList, bool AUniqueStructure,
                                   int32_t ANStructures) {
  if (AUniqueStructure) FStructureList = NewStore(KeySize, CompareStructureKeys, ANStructures);
  if (AExternalList) {
    FCodesList = AExternalList;
    FIsExternal = true;
  } else {
    FCodesList = NewStore(CodeSize, CompareScreenCodes, ANStructures).release();
  }
  FScreenAddresses = std::make_unique<TLongListar>(101);
  // Entry 1 is the start of the first molecule. Entry m + 1 doubles as the end of molecule m, so a
  // table for n molecules needs n + 1 entries.
  FScreenAddresses->PutData(1, 1);
  FScreenList = std::make_unique<TLongListar>(1000);
}

TDiversityObject::~TDiversityObject() {
  if (!FIsExternal) delete FCodesList;
}

int32_t TDiversityObject::GetNScreens() const {
  return FCodesList ? FCodesList->NTotalScreens() : 0;
}

void TDiversityObject::CollectScreens(int32_t NCodes, const void* Codes, bool Lookup,
                                      std::vector<int32_t>& Screens, bool* NewScreen) {
  // Two screens per code: the buffer is sized to the codes, so a molecule may bring any number.
  Screens.clear();
  Screens.reserve(static_cast<size_t>(NCodes) * 2);
  const auto* bytes = static_cast<const uint8_t*>(Codes);
  for (int32_t k = 0; k < NCodes; ++k) {
    int32_t code[2];
    std::memcpy(code, bytes + static_cast<size_t>(k) * CodeSize, sizeof code);
    // The first part is stored as a record of its own, with UndefInteger in second place. Codes
    // (5, 7) and (5, 9) thus give three distinct screens: one for each whole code and one shared
    // for 5.
    const int32_t first[2] = {code[0], UndefInteger};
    if (Lookup) {
      for (const int32_t* c : {static_cast<const int32_t*>(code), static_cast<const int32_t*>(first)}) {
        const int32_t found = FCodesList->InternalFindData(c);
        if (found > 0) Screens.push_back(found);
      }
      continue;
    }
    // AddData answers with a negative number for a record it has just added and a positive one for
    // a known record; the magnitude is the screen number either way.
    Screens.push_back(std::abs(FCodesList->AddData(code)));
    const int32_t added = FCodesList->AddData(first);
    // Only a new first part counts here: a new whole code whose first part is already known leaves
    // NewScreen as it was.
    if (added < 0 && NewScreen) *NewScreen = true;
    Screens.push_back(std::abs(added));
  }
  // Ascending, distinct numbers are what the merge walk in GetNumberOfCommonBits relies on and
  // what LoadFromStream demands of a stream.
  std::sort(Screens.begin(), Screens.end());
  Screens.erase(std::unique(Screens.begin(), Screens.end()), Screens.end());
}

void TDiversityObject::AppendMolecule(const int32_t* Screens, int32_t Count) {
  const uint32_t molecules = static_cast<uint32_t>(FNMolecules);
  // The entry written below is number molecules + 2, so the table must reach that far. With 101
  // entries and 100 molecules it grows to 101 + 12 + 100 = 213 before entry 102 is set.
  if (molecules + 1 >= FScreenAddresses->MaxIndex())
    FScreenAddresses->ReDim(FScreenAddresses->MaxIndex() + molecules / 8 + 100);
  const int32_t start = Address(FNMolecules + 1);
  const uint32_t end = static_cast<uint32_t>(start - 1) + static_cast<uint32_t>(Count);
  // Growing by an eighth plus 10000 keeps resizing rare: a list of 1000 becomes 11125, or larger
  // if this molecule needs more.
  if (end > FScreenList->MaxIndex())
    FScreenList->ReDim(std::max(end, FScreenList->MaxIndex() + FScreenList->MaxIndex() / 8 + 10000));
  // The count rises only after both lists have room, so a failed allocation does not leave a
  // molecule without an address.
  ++FNMolecules;
  FScreenAddresses->PutData(molecules + 2, start + Count);
  if (Count > 0) FScreenList->CopyFrom(Screens, static_cast<uint32_t>(start), static_cast<uint32_t>(Count));
}

bool TDiversityObject::AddMolecularScreens(int32_t RecordNo, const void* StructureKey, int32_t /*Reserved*/,
                                           int32_t NCodes, const void* Codes, bool IsReference,
                                           int32_t& NScreens, bool& NewScreen) {
  NScreens = 0;
  NewScreen = false;
  // An empty code list is refused before the key store is consulted, so its key is not recorded
  // and a later molecule with the same key can still be added.
  if (NCodes <= 0) return false;
  if (FStructureList && FStructureList->AddData(StructureKey) > 0) return false;
  std::vector<int32_t> screens;
  CollectScreens(NCodes, Codes, false, screens, &NewScreen);
  NScreens = static_cast<int32_t>(screens.size());
  if (!IsReference) {
    // The first candidate fixes the number of references at the molecules present before it: after
    // three references it becomes 3, and later additions leave it alone.
    if (FNInitiallySelected == -1) FNInitiallySelected = FNMolecules;
    FUniqueList.Add(RecordNo);
  }
  AppendMolecule(screens.data(), NScreens);
  return true;
}

int32_t TDiversityObject::GetNumberOfScreens(int32_t Index, const int32_t*& P) const {
  // P points into the shared screen list and may become invalid when a later molecule makes that
  // list grow.
  P = ScreensOf(Index);
  return CountOf(Index);
}

void TDiversityObject::GetNumberOfCommonBits(int32_t Str1, int32_t Str2, int32_t& NS1, int32_t& NS2,
                                             int32_t& NCommon) const {
  NS1 = NS2 = NCommon = 0;
  // Numbers past the last molecule have no screens either: their addresses hold nothing.
  const int64_t capacity = FScreenAddresses->MaxIndex();
  if (Str1 < 1 || Str2 < 1 || Str1 >= capacity || Str2 >= capacity || Str1 > FNMolecules ||
      Str2 > FNMolecules)
    return;
  NS1 = CountOf(Str1);
  NS2 = CountOf(Str2);
  const int32_t *a = ScreensOf(Str1), *b = ScreensOf(Str2);
  const int32_t *endA = a + NS1, *endB = b + NS2;
  // Both runs ascend, so the smaller number can be skipped without missing a match. For {2, 5, 9}
  // and {5, 9, 12}, 2 is passed, 5 and 9 match, and the walk ends with NCommon = 2.
  while (a < endA && b < endB) {
    if (*a == *b) {
      ++NCommon;
      ++a;
      ++b;
    } else if (*a < *b) {
      ++a;
    } else {
      ++b;
    }
  }
}

float TDiversityObject::CalculateSimilarityIndex(int32_t I, int32_t J, int32_t SimilarityType) const {
  if (SimilarityType == 1) throw ENonSortError("Cannot use Euclidean norm for this calculation");
  int32_t a, b, c;
  GetNumberOfCommonBits(I, J, a, b, c);
  // A molecule without screens, or a number out of range, gives 0 here and keeps the divisors
  // below above zero.
  if (a <= 0 || b <= 0) return 0;
  // With 4 and 6 screens and 3 in common, Tanimoto is 3 / (4 + 6 - 3) = 0.429 and cosine is 3 /
  // sqrt(24) = 0.612.
  if (SimilarityType == 0) return static_cast<float>(static_cast<double>(c) / (a + b - c));
  if (SimilarityType == 2) return static_cast<float>(c / std::sqrt(static_cast<double>(a) * b));
  return 0;
}

float TDiversityObject::CalculateMaxSimilarity(int32_t NCompare, int32_t NInputScreens, int32_t Metric,
                                               const void* ScreenList, int32_t& EN) {
  static const int32_t NoKey[3] = {0, 0, 0};
  int32_t screens = 0;
  bool isNew = false;
  if (!AddMolecularScreens(0, NoKey, 2, NInputScreens, ScreenList, false, screens, isNew)) return 0;
  float best = 0;
  // The added molecule is the last one and is left out, as it would otherwise match itself. It
  // stays in the collection after the call.
  for (int32_t j = 1; j <= std::min(NCompare, FNMolecules - 1); ++j) {
    const float s = CalculateSimilarityIndex(j, FNMolecules, Metric);
    // The strict comparison keeps the lowest-numbered molecule when several reach the same
    // similarity.
    if (s > best) {
      best = s;
      EN = j;
    }
  }
  return best;
}

void TDiversityObject::FlagScreens(int32_t m) {
  uint16_t* flags = reinterpret_cast<uint16_t*>(FCurrentlyExistsScreens->Memory());
  const int32_t* s = ScreensOf(m);
  for (int32_t k = 0, n = CountOf(m); k < n; ++k) {
    // Screen numbers start at 1 and the flag array at 0. A screen is counted only on its first
    // flagging, so flagging a molecule twice adds nothing.
    uint16_t& flag = flags[s[k] - 1];
    if (flag == 0) {
      flag = 1;
      ++FNScreensSelected;
    }
  }
}

void TDiversityObject::InitializeExistsScreens() {
  const uint32_t n = static_cast<uint32_t>(GetNScreens());
  if (!FCurrentlyExistsScreens) FCurrentlyExistsScreens = std::make_unique<TListar>(0);
  FCurrentlyExistsScreens->ReDim(n);
  if (n > 0) std::memset(FCurrentlyExistsScreens->Memory(), 0, FCurrentlyExistsScreens->MemSize());
  FNScreensSelected = 0;
  for (int32_t m = 1; m <= FNInitiallySelected; ++m) FlagScreens(m);
}

int32_t TDiversityObject::ScreenCountForStructureAdded(int32_t StrNo) {
  // Molecules added since the flags were sized bring screens beyond them.
  if (!FCurrentlyExistsScreens) FCurrentlyExistsScreens = std::make_unique<TListar>(0);
  GrowTo(*FCurrentlyExistsScreens, static_cast<uint32_t>(GetNScreens()));
  if (StrNo >= 1 && StrNo <= FNMolecules) FlagScreens(StrNo);
  return FNScreensSelected;
}

// The lists keep their size; the next AppendMolecule writes from position 1 again.
void TDiversityObject::ClearMolecules() {
  FNMolecules = 0;
  FScreenAddresses->PutData(1, 1);
}

bool TDiversityObject::CombineMolecules(const TInt32List& APlateNumbers) {
  if (FNInitiallySelected > 0) throw EAlgorithError("Number of initially selected molecules must be zero");
  if (FNMolecules == 0) return true;
  if (APlateNumbers.Count() != FNMolecules)
    throw EAlgorithError("Plate count and number of molecules are disagree");
  // Pools go to a file first because the loop below still reads the old runs, which the rebuilt
  // molecules will overwrite.
  TScratchFile scratch;
  TStream& file = scratch.Stream();
  // The molecules of each plate, plates ascending; plates without molecules are skipped, so that
  // the molecules of later plates are kept.
  std::map<int32_t, std::vector<int32_t>> plates;
  for (int32_t m = 1; m <= FNMolecules; ++m) {
    const int32_t plate = APlateNumbers.getAsLongint(m - 1);
    // Molecules with a plate number below 1 join no pool and are dropped.
    if (plate >= 1) plates[plate].push_back(m);
  }
  const int32_t largest = plates.empty() ? 0 : plates.rbegin()->first;
  std::vector<uint8_t> flags(static_cast<size_t>(GetNScreens()) + 1, 0);
  std::vector<int32_t> pool;
  int32_t pools = 0;
  int64_t total = 0;
  bool cancelled = false;
  int32_t reported = 0;
  for (const auto& [plate, molecules] : plates) {
    pool.clear();
    for (const int32_t m : molecules) {
      const int32_t* s = ScreensOf(m);
      for (int32_t k = 0, n = CountOf(m); k < n; ++k)
        if (!flags[static_cast<size_t>(s[k])]) {
          flags[static_cast<size_t>(s[k])] = 1;
          pool.push_back(s[k]);
        }
    }
    // Only the flags this pool has set are reset, which costs far less than clearing the whole
    // dictionary's worth for each plate.
    for (const int32_t s : pool) flags[static_cast<size_t>(s)] = 0;
    // Screens were gathered molecule by molecule, so the ascending order has to be restored before
    // AppendMolecule takes the pool.
    std::sort(pool.begin(), pool.end());
    if (!pool.empty()) {
      file.WriteInt32(static_cast<int32_t>(pool.size()));
      file.WriteBuffer(pool.data(), static_cast<int64_t>(pool.size() * sizeof(int32_t)));
      ++pools;
      total += static_cast<int64_t>(pool.size());
    }
    // Progress is reported when the plate number enters a new hundred: plates 40, 120, 180 and 250
    // give reports at 120 and 250.
    if (plate / 100 > reported / 100 && FOnProgress) {
      reported = plate;
      FOnProgress(this, largest, plate, cancelled);
      if (cancelled) break;
    }
  }
  FNMolecules = pools;
  if (total > static_cast<int64_t>(FScreenList->MaxIndex())) FScreenList->ReDim(static_cast<uint32_t>(total));
  if (cancelled) return false;
  file.SetPosition(0);
  ClearMolecules();
  for (int32_t p = 0; p < pools; ++p) {
    const int32_t n = file.ReadInt32();
    pool.resize(static_cast<size_t>(n));
    file.ReadBuffer(pool.data(), static_cast<int64_t>(n) * 4);
    AppendMolecule(pool.data(), n);
  }
  return true;
}

// The order of the fields is the format: LoadFromStream reads them back in exactly this sequence.
// Each store is preceded by 1 when present or 0 when absent.
void TDiversityObject::SavetoStream(TStream& FS) const {
  FS.WriteUInt32(DiversityObjectMagic);
  FS.WriteInt32(1);
  FS.WriteInt32(FNMolecules);
  FS.WriteInt32(FNInitiallySelected);
  FS.WriteInt32(FNScreensSelected);
  for (const TNonreallocateSelect* store : {static_cast<const TNonreallocateSelect*>(FStructureList.get()),
                                            static_cast<const TNonreallocateSelect*>(FCodesList)}) {
    FS.WriteInt32(store ? 1 : 0);
    if (store) store->SaveToStream(FS);
  }
  WriteList(FS, FScreenAddresses.get());
  WriteList(FS, FScreenList.get());
  WriteList(FS, FCurrentlyExistsScreens.get());
  WriteList(FS, FScreenNumber.get());
  FS.WriteInt32(FUniqueList.Count());
  for (int32_t k = 0; k < FUniqueList.Count(); ++k) FS.WriteInt32(FUniqueList.getAsLongint(k));
}

void TDiversityObject::LoadFromStream(TStream& FS) {
  if (FS.ReadUInt32() != DiversityObjectMagic) IllegalStream();
  FS.ReadInt32();  // the version
  const int32_t molecules = FS.ReadInt32();
  const int32_t initially = FS.ReadInt32();
  const int32_t selected = FS.ReadInt32();
  // An initial count of -1 is valid and means that no candidate has been added yet.
  if (molecules < 0 || initially < -1 || initially > molecules || selected < 0) IllegalStream();
  // Each store is read into a new one first; an external dictionary is reloaded from the same
  // bytes once everything has been checked.
  std::unique_ptr<TNonreallocateSelect> stores[2];
  int64_t codesAt = -1;
  for (int k = 0; k < 2; ++k) {
    const int32_t present = FS.ReadInt32();
    if (present != 0 && present != 1) IllegalStream();
    if (!present) continue;
    // The dictionary's position is kept so that an external store can be read a second time; this
    // needs a stream that can seek.
    if (k == 1) codesAt = FS.Position();
    stores[k] = std::make_unique<TNonreallocateSelect>(k == 0 ? KeySize : CodeSize,
                                                       k == 0 ? CompareStructureKeys : CompareScreenCodes);
    stores[k]->LoadFromStream(FS);
  }
  TStreamList<TLongListar> addresses, screens, numbers;
  TStreamList<TListar> flags;
  addresses.Read(FS);
  screens.Read(FS);
  flags.Read(FS);
  numbers.Read(FS);
  const int32_t uniqueCount = FS.ReadInt32();
  if (uniqueCount < -1 || uniqueCount > TInt32List::MaxListSize) IllegalStream();
  if (uniqueCount > 0) RequireRemaining(FS, uint64_t{static_cast<uint32_t>(uniqueCount)} * 4);
  std::vector<int32_t> unique(static_cast<size_t>(std::max(uniqueCount, 0)));
  if (uniqueCount > 0) FS.ReadBuffer(unique.data(), static_cast<int64_t>(unique.size() * 4));
  const int64_t end = FS.Position();

  auto newAddresses = addresses.Merge(FScreenAddresses.get());
  auto newScreens = screens.Merge(FScreenList.get());
  // Every molecule's screens must lie in the screen list and name screens of the dictionary.
  const TNonreallocateSelect* codes = stores[1] ? stores[1].get() : FCodesList;
  const int64_t nScreens = codes ? codes->NTotalScreens() : 0;
  if (newAddresses->MaxIndex() < static_cast<uint32_t>(molecules) + 1 || newAddresses->Data(1) != 1)
    IllegalStream();
  for (int32_t m = 1; m <= molecules; ++m) {
    const int32_t from = newAddresses->Data(static_cast<uint32_t>(m));
    const int32_t to = newAddresses->Data(static_cast<uint32_t>(m) + 1);
    // As entry 1 is 1 and no entry may be smaller than the one before it, each start is at least 1
    // and only the upper end needs checking against the list.
    if (to < from || static_cast<int64_t>(to) - 1 > static_cast<int64_t>(newScreens->MaxIndex()))
      IllegalStream();
    // Starting from 0 makes the single test refuse zero, negative, repeated and descending
    // numbers: 3, 7, 7 fails at the second 7.
    for (int32_t k = from, previous = 0; k < to; ++k) {
      const int32_t s = newScreens->Data(static_cast<uint32_t>(k));
      if (s <= previous || s > nScreens) IllegalStream();
      previous = s;
    }
  }

  if (stores[0]) FStructureList = std::move(stores[0]);
  if (stores[1]) {
    // An external dictionary is refilled in place, since its owner keeps the pointer; an owned one
    // is replaced. The stream then returns to the end of the object's data.
    if (FIsExternal && FCodesList) {
      FS.SetPosition(codesAt);
      FCodesList->LoadFromStream(FS);
      FS.SetPosition(end);
    } else {
      delete FCodesList;
      FCodesList = stores[1].release();
    }
  }
  FScreenAddresses = std::move(newAddresses);
  FScreenList = std::move(newScreens);
  if (flags.Count >= 0) FCurrentlyExistsScreens = flags.Merge(FCurrentlyExistsScreens.get());
  if (numbers.Count >= 0) FScreenNumber = numbers.Merge(FScreenNumber.get());
  if (uniqueCount >= 0) {
    if (FUniqueList.Count() < uniqueCount) FUniqueList.SetCount(uniqueCount);
    for (int32_t k = 0; k < uniqueCount; ++k) FUniqueList.setAsLongint(k, unique[static_cast<size_t>(k)]);
  }
  FNMolecules = molecules;
  FNInitiallySelected = initially;
  FNScreensSelected = selected;
}
