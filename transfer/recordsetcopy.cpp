#include "transfer/recordsetcopy.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "records/structurekeys.h"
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

}  // namespace

TRecordSetCopyResult CopyRecordSet(const TRecordSetCopy& Copy) {
  TRecordSetCopyResult result;
  TDBManager& source = *Copy.Source;
  TDBManager& target = *Copy.Target;
  TSourceReader reader(source);
  std::unordered_set<std::string> keys;
  if (Copy.UniqueStructures) keys = TargetKeys(target);
  TFullEntryContent& buffer = *target.FOneEntry;
  const int32_t fixedCount = Copy.SourceList->Count();
  for (int32_t p = 1; p <= (Copy.RecountSource ? Copy.SourceList->Count() : fixedCount); ++p) {
    if (Copy.Progress) {
      Copy.Progress->SetCurrentEntry(p, target.NTotalPhysical() + 1);
      if (p % 10 == 0) Copy.Progress->DisplayCurrentEntry();
    }
    const int32_t physical = Copy.SourceList->AsLongint(p - 1);
    if (!reader.Read(physical)) {
      result.FailedAt = p;
      break;
    }
    bool fresh = true;
    if (Copy.UniqueStructures) {
      const std::string key = StructureKey(source, physical, reader.Content());
      fresh = key.empty() || keys.insert(key).second;
    }
    if (fresh) {
      // A value that does not convert is reported and leaves its field at the default; only a copy
      // that could not start at all fails the record.
      bool converted = true;
      const bool copied = buffer.CopyContent(&reader.Content(), Copy.FieldList,
                                             [&](const AnsiString& s, const AnsiString& d) {
                                               converted = false;
                                               if (Copy.Progress)
                                                 Copy.Progress->ConversionErrorDetected(s, d);
                                             });
      const int32_t appended = copied || !converted ? target.AppendEntry(false) : 0;
      if (appended <= 0) {
        result.FailedAt = p;
        break;
      }
      result.Appended.push_back(appended);
      if (Copy.OnAppended) Copy.OnAppended(appended);
    }
    if (Copy.AfterRecord) Copy.AfterRecord();
    if (Copy.Progress && Copy.Progress->IsCancelled()) {
      result.Cancelled = true;
      break;
    }
  }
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
