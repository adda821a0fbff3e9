// Writing values from outside into fields of existing records: from paired records of a second
// database, or from the lines of a delimited text file. Each data file holding a paired record is
// rewritten once (rewritefiles.h).
#include <algorithm>
#include <memory>
#include <numeric>

#include "core/int32list.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/rewritefiles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// (destination record, source index) pairs by destination, each destination once: a record paired
// twice takes its first pair.
struct TPairs {
  std::vector<int32_t> Targets;
  std::vector<int32_t> Sources;
};
TPairs SortPairs(std::vector<std::pair<int32_t, int32_t>> Pairs) {
  std::stable_sort(Pairs.begin(), Pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TPairs sorted;
  for (const auto& [target, source] : Pairs) {
    if (!sorted.Targets.empty() && sorted.Targets.back() == target) continue;
    sorted.Targets.push_back(target);
    sorted.Sources.push_back(source);
  }
  return sorted;
}

// The first part of a structure's key (the skeleton), computed when the structure has none.
AnsiString SkeletonKey(TSingleEntry* E) {
  if (E == nullptr || !E->FMolecule || !E->FMolecule->FAtom || E->FMolecule->FAtom->NAtoms() == 0) return "";
  AnsiString key = E->FMolecule->inChIKey();
  if (key.empty()) key = E->FMolecule->calculateInChIKey();
  const size_t dash = key.find('-');
  return dash == AnsiString::npos ? key : key.substr(0, dash);
}

bool IsMergeable(const TSingleEntry& D) {
  return D.FFieldType == ftv::ANSIString || D.FFieldType == ftv::Text || D.IsArrayValue();
}

// The progress window of the merges, with the main window disabled while it shows when asked.
class TMergeProgress {
 public:
  TMergeProgress(int64_t Total, bool DisableMain) {
    if (!EngineHasMainWindow()) return;
    FWindow = ShowEngineProcess(nullptr, GetResString(sCopyData), Total);
    FDisabled = DisableMain;
    if (FDisabled) EnableEngineMainWindow(false);
  }
  ~TMergeProgress() {
    if (FDisabled) EnableEngineMainWindow(true);
  }
  TMergeProgress(const TMergeProgress&) = delete;
  TMergeProgress& operator=(const TMergeProgress&) = delete;
  // Every record whose number divides by 10: reports it and takes the cancel flag.
  bool Cancelled(int32_t P) {
    if (P % 10 != 0) return false;
    if (FWindow) FWindow->SetNTotal(P);
    EngineProcessMessages();
    return FWindow && FWindow->IsCancelled();
  }

 private:
  std::unique_ptr<TEngineProcessWindow> FWindow;
  bool FDisabled = false;
};

}  // namespace

int32_t TDBManager::OverrideData(TDBManager* AMSource, const TInt32List* SourceList,
                                 const TInt32List* DestinationList, const TInt32List* Match,
                                 int32_t Mergetype, const AnsiString& MergeDelimiter, bool IsCase,
                                 bool IsAlphanumerical, bool checkQuality, const TInt32List* mergeTypes) {
  if (FTemporaryDatabase || (AMSource != nullptr && AMSource->FTemporaryDatabase))
    throw EInOutError(GetResString(sTemporaryDatabase));
  if (FIsReadOnly) return 2;
  if (AMSource == nullptr || Match == nullptr || SourceList == nullptr || DestinationList == nullptr ||
      SourceList->Count() != DestinationList->Count())
    return 4;
  bool anyMatch = false;
  for (int32_t m = 0; m < Match->Count(); ++m) anyMatch = anyMatch || Match->getAsLongint(m) >= 0;
  if (SourceList->Count() == 0 || !anyMatch) return 0;
  if (!MayWrite()) return 2;

  // The source position of each destination field that receives data (the first that names it).
  const int32_t fieldCount = FDBContent->Count();
  std::vector<int32_t> sourceOf(static_cast<size_t>(fieldCount), -1);
  std::array<bool, MaxTables> tables{};
  for (int32_t m = 0; m < Match->Count(); ++m) {
    const int32_t j = Match->getAsLongint(m);
    if (j < 0 || j >= fieldCount || sourceOf[static_cast<size_t>(j)] >= 0) continue;
    sourceOf[static_cast<size_t>(j)] = m;
    const TSingleBase* field = FDBContent->GetItem(j);
    const int32_t t = field != nullptr ? field->FTableIndex : -1;
    if (t >= 0 && t < MaxTables && FFileList[t]) tables[static_cast<size_t>(t)] = true;
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int32_t i = 0; i < SourceList->Count(); ++i)
    pairs.emplace_back(DestinationList->getAsLongint(i), SourceList->getAsLongint(i));
  const TPairs sorted = SortPairs(std::move(pairs));

  int32_t result = 0;
  try {
    TMergeProgress progress(NTotalPhysical(), true);
    TRecordRewrite rewrite(*this, sorted.Targets, tables);
    rewrite.KeepBackup = true;
    std::vector<int32_t> changed;
    for (int32_t j = 0; j < fieldCount; ++j)
      if (sourceOf[static_cast<size_t>(j)] >= 0) changed.push_back(j);
    rewrite.UpdateIndexes = ChangesIndexedValues(*this, changed);
    size_t sourceRead = SIZE_MAX;  // the pair whose source record is in the source's buffer
    rewrite.OnChange = [&](size_t Index, int32_t Table, TFullEntryContent& Buffer) {
      if (sourceRead != Index) {
        if (!AMSource->ReadEntry(sorted.Sources[Index])) return false;
        sourceRead = Index;
      }
      TFullEntryContent& source = *AMSource->FOneEntry;
      for (int32_t j = 0; j < fieldCount; ++j) {
        const int32_t m = sourceOf[static_cast<size_t>(j)];
        const TSingleBase* field = FDBContent->GetItem(j);
        TSingleEntry* D = Buffer.EntryContent(static_cast<uint32_t>(j));
        TSingleEntry* S = m >= 0 ? source.EntryContent(static_cast<uint32_t>(m)) : nullptr;
        if (S == nullptr || D == nullptr || field == nullptr || field->FTableIndex != Table) continue;
        if (IsMergeable(*D) && Mergetype > 0) {
          const int32_t type =
              mergeTypes != nullptr && j < mergeTypes->Count() ? mergeTypes->getAsLongint(j) : Mergetype;
          // Members of a record field, and the record field itself, take whole rows below.
          if (field->ParentID == 0 && D->FFieldType != ftv::Record)
            D->MergeData(*S, type, MergeDelimiter, IsCase, IsAlphanumerical);
          continue;
        }
        if (checkQuality && (j == 0 || m == 0) && D->FMolecule && S->FMolecule) {
          const AnsiString key = SkeletonKey(D);
          if (!key.empty() && key == SkeletonKey(S) &&
              S->FMolecule->qualityIndex() < D->FMolecule->qualityIndex())
            continue;
        }
        D->ReadDataFrom(S, false, "");
      }
      if (Mergetype <= 0) return true;
      // Record fields: rows of the members added together, so that the members keep one row count.
      for (int32_t j = 0; j < fieldCount; ++j) {
        const int32_t m = sourceOf[static_cast<size_t>(j)];
        const TSingleBase* field = FDBContent->GetItem(j);
        TSingleEntry* R = Buffer.EntryContent(static_cast<uint32_t>(j));
        if (m < 0 || field == nullptr || R == nullptr || field->FTableIndex != Table ||
            field->FieldType != ftv::Record || field->ArraySize == 0)
          continue;
        struct TMember {
          TSingleEntry* Value;
          const TSingleEntry* Source;
        };
        std::vector<TMember> members;
        int32_t rows = source.EntryContent(static_cast<uint32_t>(m))->NRow();
        for (int32_t k = 0; k < fieldCount; ++k) {
          const TSingleBase* member = FDBContent->GetItem(k);
          if (member == nullptr || member->ParentID == 0 || member->ParentID != field->ThisID) continue;
          const int32_t mk = sourceOf[static_cast<size_t>(k)];
          const TSingleEntry* from = mk >= 0 ? source.EntryContent(static_cast<uint32_t>(mk)) : nullptr;
          members.push_back({Buffer.EntryContent(static_cast<uint32_t>(k)), from});
          if (from != nullptr) rows = std::max<int32_t>(rows, from->NRow());
        }
        for (int32_t r = 1; r <= rows; ++r) {
          if (Mergetype == 2 && std::all_of(members.begin(), members.end(), [&](const TMember& e) {
                return e.Source == nullptr ||
                       e.Value->CompareArrayData(e.Source, r, IsCase, IsAlphanumerical);
              }))
            continue;
          for (const TMember& e : members) {
            // A member whose source has fewer rows gets an empty row, as one without a source does.
            if (e.Source != nullptr && r <= e.Source->NRow())
              e.Value->AddRowData(*e.Source, r);
            else
              e.Value->AddEmptyRow();
          }
          R->AddEmptyRow();
        }
      }
      return true;
    };
    rewrite.OnRecord = [&](int32_t P, bool) { return progress.Cancelled(P); };
    result = rewrite.Run();
    if (FIM && rewrite.UpdateIndexes) FIM->RecalculateEnumerators(false, nullptr);
    SetNewEditDate();
  } catch (const std::exception&) {
    result = 3;
  }
  return result;
}

int32_t TDBManager::OverrideDataFromExtraction(const AnsiString& FileName, const TInt32List* EntryMatch,
                                               const TInt32List* FieldMatch, char DelimChar,
                                               int32_t StartLine, int32_t /*EndLine*/, bool RetainDBContent) {
  if (FIsReadOnly) return 2;
  if (EntryMatch == nullptr || FieldMatch == nullptr) return 4;
  bool anyColumn = false;
  for (int32_t i = 3; i < FieldMatch->Count(); ++i) anyColumn = anyColumn || FieldMatch->getAsLongint(i) >= 0;
  if (EntryMatch->Count() == 0 || !anyColumn) return 0;
  if (!MayWrite()) return 2;

  const int32_t fieldCount = FDBContent->Count();
  std::array<bool, MaxTables> tables{};
  for (int32_t i = 3; i < FieldMatch->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(FieldMatch->getAsLongint(i));
    const int32_t t = field != nullptr ? field->FTableIndex : -1;
    if (t >= 0 && t < MaxTables && FFileList[t]) tables[static_cast<size_t>(t)] = true;
  }

  int32_t result = 0;
  try {
    // The lines from StartLine on; each ends at CR LF, LF or CR, whichever the file uses.
    TMemoryStream text;
    text.LoadFromFile(FileName);
    const std::string_view all(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    std::vector<std::string_view> lines;
    for (size_t at = 0, line = 1; at < all.size(); ++line) {
      size_t end = all.find_first_of("\r\n", at);
      if (end == std::string_view::npos) end = all.size();
      if (static_cast<int64_t>(line) >= StartLine) lines.push_back(all.substr(at, end - at));
      at = end;
      if (at < all.size() && all[at] == '\r') ++at;
      if (at < all.size() && all[at] == '\n' && (at == end || all[at - 1] == '\r')) ++at;
    }

    // A pair whose line the file does not have is left out.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < EntryMatch->Count(); ++i)
      if (EntryMatch->getAsLongint(i) > 0 && static_cast<size_t>(i) < lines.size())
        pairs.emplace_back(EntryMatch->getAsLongint(i), i);
    const TPairs sorted = SortPairs(std::move(pairs));

    // The question about empty cells is asked once per call; without anyone to ask, RetainDBContent
    // answers it.
    int32_t retain = -1;
    const auto retainEmpty = [&] {
      if (retain < 0) {
        if (MessageBoxesSilenced() || AutomationOpen())
          retain = RetainDBContent ? 1 : 0;
        else
          retain = MessageDlg(Format(GetResString(sRetainOnEmptyCells), ExtractFileName(FileName)),
                              mtConfirmation, {mbYes, mbNo}, 0) == mrYes
                       ? 1
                       : 0;
      }
      return retain == 1;
    };

    TMergeProgress progress(NTotalPhysical(), false);
    TRecordRewrite rewrite(*this, sorted.Targets, tables);
    std::vector<int32_t> changed;
    for (int32_t i = 3; i < FieldMatch->Count(); ++i) changed.push_back(FieldMatch->getAsLongint(i));
    rewrite.UpdateIndexes = ChangesIndexedValues(*this, changed);
    rewrite.OnChange = [&](size_t Index, int32_t Table, TFullEntryContent& Buffer) {
      AnsiString rest(lines[static_cast<size_t>(sorted.Sources[Index])]);
      for (int32_t c = 0;; ++c) {
        const size_t delimiter = rest.find(DelimChar);
        const AnsiString cell = Trim(std::string_view(rest).substr(0, delimiter));
        // The rest is not trimmed: with a blank or a tab as the delimiter, an empty cell must stay a cell.
        AnsiString after = delimiter == AnsiString::npos ? AnsiString() : rest.substr(delimiter + 1);
        const int32_t d = 3 + c < FieldMatch->Count() ? FieldMatch->getAsLongint(3 + c) : -1;
        const TSingleBase* field = d >= 0 && d < fieldCount ? FDBContent->GetItem(d) : nullptr;
        TSingleEntry* D = field != nullptr ? Buffer.EntryContent(static_cast<uint32_t>(d)) : nullptr;
        if (D != nullptr) {
          // The question comes at the first empty cell of an assigned column, in whichever table.
          const bool keep = cell.empty() && retainEmpty();
          if (field->FTableIndex == Table && !keep) D->ContentFromText(cell.c_str());
        }
        if (delimiter == AnsiString::npos) break;
        rest = std::move(after);
      }
      return true;
    };
    rewrite.OnRecord = [&](int32_t P, bool) { return progress.Cancelled(P); };
    result = rewrite.Run();
    if (FIM && rewrite.UpdateIndexes) FIM->RecalculateEnumerators(false, nullptr);
  } catch (const std::exception&) {
    result = 3;
  }
  return result;
}
