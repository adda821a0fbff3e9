// The end of loading: the tables must agree with each other, and data files found damaged are
// repaired. Every change here is made only after the user agreed; it leaves the engine's address
// lists behind the files, so the engine turns read-only and its window closes for a reload.
#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/recordparts.h"
#include "engine/repair.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

struct TRepairRecord {
  int32_t File, Record, Offset, Table;
};

// A line break, then the name of each file without its folder on a line of its own.
AnsiString FileLines(const std::vector<AnsiString>& Names) {
  AnsiString text = "\r\n";
  for (const AnsiString& name : Names) text += ExtractFileName(name) + "\r\n";
  return text;
}

constexpr char ReplacedRecordsText[] = "Empty records stand in for the damaged records:";

// The numbers, in rising order, as "1, 4-7, 9".
AnsiString NumberRanges(const std::vector<int32_t>& Numbers) {
  AnsiString text;
  for (size_t i = 0; i < Numbers.size();) {
    size_t last = i;
    while (last + 1 < Numbers.size() && Numbers[last + 1] == Numbers[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += IntToStr(Numbers[i]);
    if (last > i) text += "-" + IntToStr(Numbers[last]);
    i = last + 1;
  }
  return text;
}

// A recovered file and the records of the database that empty ones now stand in for.
struct TRecoveredFile {
  AnsiString Name;
  std::vector<int32_t> Replaced;
};

AnsiString Summary(const std::vector<TRecoveredFile>& Recovered, const std::vector<AnsiString>& Failed) {
  AnsiString text;
  if (!Recovered.empty()) {
    std::vector<AnsiString> names;
    AnsiString replaced;
    for (const TRecoveredFile& file : Recovered) {
      names.push_back(file.Name);
      if (!file.Replaced.empty())
        replaced += "\r\n" + ExtractFileName(file.Name) + ": " + NumberRanges(file.Replaced);
    }
    text = Format(GetResString(sFilesRecovered), FileLines(names));
    if (!replaced.empty()) text += "\r\n\r\n" + AnsiString(ReplacedRecordsText) + replaced;
  }
  if (!Failed.empty()) {
    if (!text.empty()) text += "\r\n\r\n";
    text += Format(GetResString(sFilesNotRecovered), FileLines(Failed));
  }
  return text;
}

std::vector<TRepairRecord> RepairRecords(const TVirtArray& List) {
  std::vector<TRepairRecord> records(List.MaxIndex());
  for (uint32_t i = 1; i <= List.MaxIndex(); ++i) List.GetItem(i, &records[i - 1]);
  return records;
}

}  // namespace

int32_t TDBManager::MaxEntriesInFile(int32_t FileIndex) const {
  const std::vector<TRepairRecord> damaged = RepairRecords(*FRecoverList);
  int32_t most = 0;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t] || FFileList[t]->Items(FileIndex) == nullptr) continue;
    if (std::any_of(damaged.begin(), damaged.end(),
                    [&](const TRepairRecord& r) { return r.Table == t && r.File == FileIndex; }))
      continue;
    most = std::max(most, FFileList[t]->EntryCount(FileIndex));
  }
  return most;
}

int32_t TDBManager::RecordsBeforeFile(int32_t FileIndex) const {
  int32_t records = 0;
  for (int32_t n = 0; n < FileIndex; ++n) records += MaxEntriesInFile(n);
  return records;
}

void TDBManager::ResetRecordBuffer() {
  for (int32_t i = 0; i < FOneEntry->Count(); ++i) {
    TSingleEntry* value = FOneEntry->GetEntryContent(static_cast<uint32_t>(i));
    if (value == nullptr) continue;
    const TSingleBase* field = value->FSingleField;
    value->EntryZero(field != nullptr && (field->TypeFlag & tfAutoIncrement) != 0,
                     field != nullptr ? field->DefaultValue : AnsiString());
  }
}

AnsiString TDBManager::RepairDamagedFiles() {
  std::vector<TRepairRecord> records = RepairRecords(*FRecoverList);
  // From the highest file number down: a file taken out of the numbering moves only later ones.
  std::stable_sort(records.begin(), records.end(),
                   [](const TRepairRecord& a, const TRepairRecord& b) { return a.File > b.File; });
  bool oneTable = true;
  for (int32_t t = 1; t < MaxTables; ++t) oneTable = oneTable && !FFileList[t];
  std::vector<TRecoveredFile> recovered;
  std::vector<AnsiString> failed;
  for (const TRepairRecord& r : records) {
    // Each damaged file is repaired in this one go unless the database is read-only.
    bool blocked = FIsReadOnly;
    const AnsiString name = DataFileName(r.Table, r.File);
    try {
      std::vector<int32_t> replaced;
      const int32_t result = RepairDataFile(*this, r.File, r.Table, blocked, MaxEntriesInFile(r.File),
                                            r.Offset, r.Record, *FOneEntry, oneTable, &replaced);
      if (result != RepairRebuilt) {
        failed.push_back(name);
        continue;
      }
      const int32_t before = RecordsBeforeFile(r.File);
      for (int32_t& number : replaced) number += before;
      recovered.push_back({name, std::move(replaced)});
    } catch (const Exception&) {
      // The file stays as it was; the next open finds it damaged again.
    }
  }
  return Summary(recovered, failed);
}

bool TDBManager::CreateMissingFiles(std::vector<AnsiString>& Created) {
  int32_t most = 0;
  for (int32_t t = 0; t < MaxTables; ++t)
    if (FFileList[t]) most = std::max(most, FFileList[t]->Count());
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    for (int32_t n = FFileList[t]->Count(); n < most; ++n) {
      const AnsiString name = DataFileName(t, n);
      if (FileExists(name)) continue;
      Created.push_back(name);
      try {
        TAtomicFile file(name);
        if (!WriteEmptyRecords(*FOneEntry, t, MaxEntriesInFile(n), file.Stream())) return false;
        file.Commit();
      } catch (const Exception&) {
        return false;
      }
    }
  }
  return true;
}

AnsiString TDBManager::PadShortFiles() {
  std::vector<TRecoveredFile> recovered;
  std::vector<AnsiString> failed;
  for (int32_t t = 0; t < MaxTables; ++t) {
    for (int32_t n = 0; FFileList[t] && n < FFileList[t]->Count(); ++n) {
      const int32_t missing = MaxEntriesInFile(n) - FFileList[t]->EntryCount(n);
      if (FFileList[t]->Items(n) == nullptr || missing <= 0) continue;
      const AnsiString name = DataFileName(t, n);
      const int64_t end = FFileList[t]->FileSize(n);
      TMemoryStream records;
      bool written = WriteEmptyRecords(*FOneEntry, t, missing, records);
      // The records go after the last one listed; a process killed meanwhile has them cut away again.
      TIntentNote note;
      note.Appends.push_back({t, n, end});
      written = written && BeginChange(*this, note);
      if (written) {
        const int handle = FileOpen(name, fmOpenReadWrite);
        written = handle >= 0 && WriteAt(handle, end, records) && FileTruncate(handle, end + records.Size());
        if (handle >= 0) FileClose(handle);
        bool undone = written;
        if (!written) {
          const int cut = FileOpen(name, fmOpenReadWrite);
          undone = cut >= 0 && FileTruncate(cut, end);
          if (cut >= 0) FileClose(cut);
        }
        if (!undone || !EndChange(*this)) LeaveChangeUnfinished(*this);
      }
      if (!written) {
        failed.push_back(name);
        continue;
      }
      const int32_t first = RecordsBeforeFile(n) + FFileList[t]->EntryCount(n) + 1;
      std::vector<int32_t> padded(static_cast<size_t>(missing));
      std::iota(padded.begin(), padded.end(), first);
      recovered.push_back({name, std::move(padded)});
    }
  }
  return Summary(recovered, failed);
}

namespace {

constexpr char DeclinedRepairText[] = "The database %s is damaged and was not repaired: it is read-only.";

}  // namespace

void TDBManager::FinishLoading() {
  // While the engine is being made, the window has not yet given its own way of closing.
  const auto closeWindow = [this] {
    if (FCloseParent)
      FCloseParent();
    else
      PostEngineCloseRequest(FOwner);
  };
  // Anything but No goes ahead; No asks the document window to close.
  const auto agreed = [&] {
    if (MessageDlg(Format(GetResString(sRepairQuestion), BaseName()), mtError, mbYesNo, 0) != mrNo)
      return true;
    // Declined, the damage stays as it is, and so do the files: nothing is written past it.
    FIsReadOnly = true;
    FWriterLock.reset();
    FReadOnlyReason = Format(DeclinedRepairText, BaseName());
    closeWindow();
    return false;
  };
  const auto changed = [&](const AnsiString& Text) {
    FIsReadOnly = true;
    closeWindow();
    throw EBadData(Text);
  };
  if (FRecoverList->MaxIndex() > 0) {
    if (!agreed()) return;
    ResetRecordBuffer();
    changed(RepairDamagedFiles());
  }
  // A read-only database is shown as it is: filling its tables up would write, and a writer
  // elsewhere may be in the middle of an append that only looks like missing records from here.
  if (!FFileList[0] || FIsReadOnly) return;
  bool fewerFiles = false, fewerRecords = false;
  for (int32_t t = 1; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    fewerFiles = fewerFiles || FFileList[t]->Count() != FFileList[0]->Count();
    for (int32_t n = 0; n < std::min(FFileList[t]->Count(), FFileList[0]->Count()); ++n)
      fewerRecords = fewerRecords || FFileList[t]->EntryCount(n) != FFileList[0]->EntryCount(n);
  }
  if (fewerFiles) {
    if (!agreed()) return;
    ResetRecordBuffer();
    std::vector<AnsiString> created;
    changed(CreateMissingFiles(created) ? Format(GetResString(sFilesLost), FileLines(created))
                                        : GetResString(sUnableToRecover));
  }
  if (fewerRecords) {
    if (!agreed()) return;
    ResetRecordBuffer();
    changed(PadShortFiles());
  }
}
