#include "transfer/recordsetcopy.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "engine/recordparts.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "records/structurekeys.h"
#include "schema/fielddef.h"
#include "transfer/datamovewindow.h"

namespace {

int32_t TableCount(const TDBManager& Manager) {
  return static_cast<int32_t>(std::count_if(Manager.FFileList.begin(), Manager.FFileList.end(),
                                            [](const auto& t) { return t != nullptr; }));
}

// The structure key of physical record EN read into Content: the one the index holds, else computed
// from the structure; "" for a record without a structure.
std::string StructureKey(const TDBManager& Manager, int32_t EN, TFullEntryContent& Content) {
  if (const TIndexManager* index = Manager.IndexManager()) {
    const AnsiString stored = index->getInChiKey(EN, 0);
    if (!stored.empty()) return stored[0] == '\0' ? std::string() : std::string(stored);
  }
  TSingleEntry* structure = Content.Count() > 0 ? Content.EntryContent(0) : nullptr;
  if (!structure || !structure->FMolecule || !structure->FMolecule->FAtom ||
      structure->FMolecule->FAtom->NAtoms() == 0)
    return {};
  CalculateStructureKeys(*structure->FMolecule);
  return structure->FMolecule->inChIKey();
}

// The keys of every record of the target before the copy.
std::unordered_set<std::string> TargetKeys(TDBManager& Target) {
  std::unordered_set<std::string> keys;
  TFullEntryContent content(Target.FDBContent.get(), Target.FAllList, 0, 0);
  const TIndexManager* index = Target.IndexManager();
  const bool indexed = index && !index->getInChiKey(1, 0).empty();
  for (int32_t r = 1; r <= Target.NTotalPhysical(); ++r) {
    if (!indexed && !Target.ReadExternalContent(r, &content)) continue;
    if (std::string key = StructureKey(Target, r, content); !key.empty()) keys.insert(std::move(key));
  }
  return keys;
}

// Reads the source records in turn, one data file kept open while a single table is read.
class TSourceReader {
 public:
  explicit TSourceReader(TDBManager& Source)
      : FSource(Source),
        FContent(Source.FDBContent.get(), Source.FAllList, 0, 0),
        FQuick(!Source.IsRemote() && TableCount(Source) == 1) {}
  ~TSourceReader() {
    if (FLast >= 0) FileClose(FFile);
  }
  TSourceReader(const TSourceReader&) = delete;
  TSourceReader& operator=(const TSourceReader&) = delete;

  bool Read(int32_t EN) {
    return FQuick ? FSource.ReadQuickEntryInExternal(&FContent, FFile, EN, FLast, true, 0)
                  : FSource.ReadExternalContent(EN, &FContent);
  }
  TFullEntryContent& Content() { return FContent; }

 private:
  TDBManager& FSource;
  TFullEntryContent FContent;
  bool FQuick;
  int FFile = -1;
  int32_t FLast = -1;
};

// Carries the stored bytes of the structure, formula and weight (the first three values) of a
// record of one table into a target of one table whose first three fields are defined alike:
// decoding a structure and writing it again costs most of a copy, and a structure stored in the
// current form, with its key, unscrambled and not chiral, writes back as the bytes it was read
// from, its formula and weight with it. The other values are written from the target's record
// buffer as every append writes them. A record that does not qualify is copied the usual way.
class TStoredCarry {
 public:
  TStoredCarry(TDBManager& Source, TDBManager& Target, const TInt32List& FieldList)
      : FContent(Source.FDBContent.get(), Source.FAllList, 0, 0),
        FReader(Source, 0),
        FUsable(!Source.IsRemote() && TableCount(Source) == 1 && TableCount(Target) == 1 &&
                Alike(FContent, *Target.FOneEntry, FieldList)) {
    FParts.Part[0].SetCapacity(PartRoom);
  }
  TStoredCarry(const TStoredCarry&) = delete;
  TStoredCarry& operator=(const TStoredCarry&) = delete;

  bool Usable() const { return FUsable; }
  // Reads source record EN with its structure's header only: false when it is not to be carried.
  bool Read(int32_t EN) {
    if (!FReader.Read(EN, FRecord)) return false;
    const auto size = static_cast<int32_t>(FRecord.size());
    if (FContent.LoadFromMemoryAt(reinterpret_cast<const uint8_t*>(FRecord.data()), size, false, false, 0,
                                  &FSpans) != size)
      return false;
    const TSimpleMolecule* m = FContent.EntryContent(0)->FMolecule.get();
    return m != nullptr && m->DataVersion() == CurrentDataVersion && !m->inChIKeyView().empty() &&
           m->Chiral() == 0 &&
           std::bit_cast<uint32_t>(FContent.EntryContent(2)->FR[0]) ==
               std::bit_cast<uint32_t>(m->MolWeight()) &&
           FSpans[0].Start == 0 && FSpans[1].Start == FSpans[0].Length &&
           FSpans[2].Start == FSpans[1].Start + FSpans[1].Length;
  }
  TFullEntryContent& Content() { return FContent; }
  // The target's record (Buffer, filled from Content) as stored: the carried bytes, then the
  // other values as the buffer writes them.
  TRecordParts* Serialise(TFullEntryContent& Buffer) {
    TMemoryStream& part = FParts.Part[0];
    part.SetSize(0);
    part.SetPosition(0);
    const int32_t carried = FSpans[2].Start + FSpans[2].Length;
    int32_t length = carried;
    part.WriteBuffer(&length, 4);
    part.WriteBuffer(FRecord.data() + 4, carried);
    for (int32_t i = 3; i < Buffer.Count(); ++i) {
      const int32_t n = Buffer.EntryContent(static_cast<uint32_t>(i))->SaveToStream(part);
      if (n < 0) return nullptr;
      length += n;
    }
    std::memcpy(part.Memory(), &length, 4);
    return &FParts;
  }

 private:
  // Room for ordinary records, as the engine's appends reserve.
  static constexpr int64_t PartRoom = 655359;

  static bool Alike(const TSingleEntry& S, const TSingleEntry& T, int32_t Type) {
    const bool counted = T.FSingleField && (T.FSingleField->TypeFlag & tfAutoIncrement) != 0;
    return S.FFieldType == Type && T.FFieldType == Type && S.FArraySize == T.FArraySize &&
           S.FIsRange == T.FIsRange && S.FIsAtomAssigned == T.FIsAtomAssigned && !S.FIsProtected &&
           !T.FIsProtected && S.FOldVersionRead == 0 && T.FOldVersionWrite == 0 && !T.FIsForExternal &&
           S.FTableIndex == 0 && T.FTableIndex == 0 && !counted;
  }
  // The first three source values go into the first three target values, of the same definitions.
  static bool Alike(const TFullEntryContent& Source, const TFullEntryContent& Target,
                    const TInt32List& Fields) {
    static constexpr int32_t Types[] = {ftv::Structure, ftv::BruttoFormula, ftv::Real};
    if (Source.Count() < 3 || Target.Count() < 3 || Fields.Count() < 3) return false;
    for (int32_t i = 0; i < 3; ++i)
      if (Fields.getAsLongint(i) != i || !Alike(*Source.EntryContent(static_cast<uint32_t>(i)),
                                                *Target.EntryContent(static_cast<uint32_t>(i)), Types[i]))
        return false;
    return true;
  }

  TFullEntryContent FContent;
  TStoredPartReader FReader;
  const bool FUsable;
  std::string_view FRecord;  // the source record last read, in FReader's block
  std::vector<TFullEntryContent::TValueSpan> FSpans;
  TRecordParts FParts;
};

}  // namespace

TRecordSetCopyResult CopyRecordSet(const TRecordSetCopy& Copy) {
  TRecordSetCopyResult result;
  TDBManager& source = *Copy.Source;
  TDBManager& target = *Copy.Target;
  TSourceReader reader(source);
  std::unordered_set<std::string> keys;
  if (Copy.UniqueStructures) keys = TargetKeys(target);
  TFullEntryContent& buffer = *target.FOneEntry;
  TStoredCarry carry(source, target, *Copy.FieldList);
  const bool carrying = carry.Usable() && !Copy.UniqueStructures;
  // The source record last copied, when its structure was carried: the buffer holds only its
  // structure's header then.
  int32_t carriedLast = 0;
  const int32_t fixedCount = Copy.SourceList->Count();
  for (int32_t p = 1; p <= (Copy.RecountSource ? Copy.SourceList->Count() : fixedCount); ++p) {
    if (Copy.Progress) {
      Copy.Progress->SetCurrentEntry(p, target.NTotalPhysical() + 1);
      if (p % 10 == 0) Copy.Progress->DisplayCurrentEntry();
    }
    const int32_t physical = Copy.SourceList->AsLongint(p - 1);
    const bool carried = carrying && carry.Read(physical);
    if (!carried && !reader.Read(physical)) {
      result.FailedAt = p;
      break;
    }
    TFullEntryContent& record = carried ? carry.Content() : reader.Content();
    bool fresh = true;
    if (Copy.UniqueStructures) {
      const std::string key = StructureKey(source, physical, reader.Content());
      fresh = key.empty() || keys.insert(key).second;
    }
    if (fresh) {
      // A value that does not convert is reported and leaves its field at the default; only a copy
      // that could not start at all fails the record.
      bool converted = true;
      const bool copied =
          buffer.CopyContent(&record, Copy.FieldList, [&](const AnsiString& s, const AnsiString& d) {
            converted = false;
            if (Copy.Progress) Copy.Progress->ConversionErrorDetected(s, d);
          });
      int32_t appended = 0;
      if (copied || !converted) {
        TRecordParts* parts = carried ? carry.Serialise(buffer) : nullptr;
        appended = parts ? AppendRecordParts(target, false, *parts) : carried ? 0 : target.AppendEntry(false);
      }
      carriedLast = carried ? physical : 0;
      if (appended <= 0) {
        result.FailedAt = p;
        break;
      }
      result.Appended.push_back(appended);
      if (carried) ++result.Carried;
      if (Copy.OnAppended) Copy.OnAppended(appended);
    }
    if (Copy.AfterRecord) Copy.AfterRecord();
    if (Copy.Progress && Copy.Progress->IsCancelled()) {
      result.Cancelled = true;
      break;
    }
  }
  // The buffer ends holding the last record copied whole, as a copy without carried values leaves it.
  if (carriedLast > 0 && reader.Read(carriedLast)) buffer.CopyContent(&reader.Content(), Copy.FieldList, {});
  if (Copy.Progress) Copy.Progress->DisplayCurrentEntry();
  return result;
}

void RenumberForAppended(TInt32List& List, const std::vector<int32_t>& Appended) {
  // The j-th appended number (from 1) has n_j - j earlier records before it: it precedes the x-th of
  // them when n_j - j < x, and these differences grow with j.
  std::vector<int32_t> before(Appended.size());
  for (size_t j = 0; j < Appended.size(); ++j) before[j] = Appended[j] - static_cast<int32_t>(j + 1);
  for (int32_t i = 0; i < List.Count(); ++i) {
    const int32_t x = List.AsLongint(i);
    const auto s = std::upper_bound(before.begin(), before.end(), x - 1) - before.begin();
    List.setAsLongint(i, x + static_cast<int32_t>(s));
  }
  for (int32_t n : Appended) List.Add(n);
}
