// Changing one or a few fields of many records: find-and-replace and value substitution rewrite
// each data file that holds a listed record once (rewritefiles.h); the similarity values are
// written in place.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>

#include "core/int32list.h"
#include "core/story.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "engine/rewritefiles.h"
#include "engine/substitutevalue.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "schema/fielddef.h"

namespace {

// Compares rather than subtracts, since the difference of two distant numbers such as -2000000000
// and 2000000000 overflows int32_t.
int CompareNumbers(int32_t a, int32_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Type 4 steps the value, 2 puts V before a text, 3 puts it after, and the other types replace it.
// Numbers know only stepping and replacing, so types 2 and 3 replace them too; Boolean and Date
// values ignore the type.
void SubstituteEntryValue(TSingleEntry& E, const AnsiString& V, int32_t SubstituteType, int32_t Step) {
  switch (E.FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      // A range has two ends and both get the same change: with a Step of 5, 10 to 20 becomes 15
      // to 25. An undefined end is not stepped, as the sum could pass for a real number.
      for (int i = 0; i < (E.FIsRange ? 2 : 1); ++i) {
        float& F = E.FR[static_cast<size_t>(i)];
        double number = 0;
        if (SubstituteType == 4) {
          if (F != UndefReal) F += static_cast<float>(Step);
        } else if (V.empty()) {
          // Empty text clears the number, while text that is no number leaves the old one
          // standing.
          F = UndefReal;
        } else if (TryStrToFloat(V, number)) {
          F = static_cast<float>(number);
        }
      }
      break;
    }
    case ftv::Integer: {
      for (int i = 0; i < (E.FIsRange ? 2 : 1); ++i) {
        int32_t& F = E.FL[static_cast<size_t>(i)];
        int32_t number = 0;
        if (SubstituteType == 4) {
          if (F != UndefInteger) F += Step;
        } else if (V.empty()) {
          F = UndefInteger;
        } else if (TryStrToInt(V, number)) {
          F = number;
        }
      }
      break;
    }
    case ftv::ANSIString: {
      // Type 4 repeats the increment Step times, so a Step of 0 or below leaves the string as it
      // is.
      AnsiString& F = E.FS[0];
      if (SubstituteType == 2)
        F = V + F;
      else if (SubstituteType == 3)
        F += V;
      else if (SubstituteType == 4)
        for (int32_t i = 0; i < Step; ++i) IncrementValueText(F, ftv::ANSIString);
      else
        F = V;
      break;
    }
    case ftv::Text: {
      AnsiString T = E.FText ? *E.FText : AnsiString();
      // Cutting at the first zero character keeps text added by type 3 from landing behind it.
      // Type 4 has no branch below, so this cut is all it can change.
      if (const size_t zero = T.find('\0'); zero != AnsiString::npos) T.resize(zero);
      if (SubstituteType == 0 || SubstituteType == 1)
        T = V;
      else if (SubstituteType == 2)
        T = V + "\r\n" + T;
      else if (SubstituteType == 3)
        T = T.empty() ? V : (T.back() == '\n' ? T + V : T + "\r\n" + V);
      // An empty text is held as a null pointer, which the start of this case reads back as empty.
      E.FText = T.empty() ? nullptr : std::make_unique<AnsiString>(T);
      break;
    }
    case ftv::Boolean:
      // The first letter alone decides: "true" and "T" set the value, "yes" and empty text clear
      // it.
      E.FB = !V.empty() && (V[0] == 'T' || V[0] == 't');
      break;
    case ftv::Date:
      // A text that is no date raises the conversion error to the caller.
      E.FD = V.empty() ? 0.0 : StrToDateTime(V);
      break;
    default:
      break;
  }
}

// Returns 0 when there is nothing to do, 4 for a missing list, 2 when writing is refused, 3 after
// an exception, and otherwise the result of Run. A read-only database is tested first and gives 0.
int32_t TDBManager::ReplaceData(TInt32List* ListEntries, const TStringList* ListFields,
                                const Variant& VSearch, const Variant& VReplace, bool IsCase, bool IsWord,
                                TEngineProcessWindow* FP, int32_t replaceType) {
  if (NTotalPhysical() == 0 || FIsReadOnly) return 0;
  if (ListEntries == nullptr || ListFields == nullptr) return 4;
  if (ListEntries->Count() == 0 || ListFields->Count() == 0) return 0;
  if (!MayWrite()) return 2;
  // This sorts the caller's own list. Run needs ascending numbers, and std::unique below drops
  // only neighbouring duplicates.
  ListEntries->Sort(CompareNumbers);

  std::vector<const TSingleBase*> fields;
  std::array<bool, MaxTables> tables{};
  for (int32_t i = 0; i < ListFields->Count(); ++i) {
    const TSingleBase* field = FDBContent->SBFromName(ListFields->Strings(i));
    if (field == nullptr) continue;
    fields.push_back(field);
    const int32_t t = field->FTableIndex;
    // Only tables that hold one of the fields are marked; the rewrite passes over the files of the
    // others.
    if (t >= 0 && t < MaxTables && FFileList[t]) tables[static_cast<size_t>(t)] = true;
  }

  // Without a progress window the busy cursor shows the work.
  std::optional<TBusyCursor> busy;
  if (FP == nullptr && EngineHasMainWindow()) busy.emplace();
  int32_t result = 0;
  try {
    std::vector<int32_t> targets(ListEntries->List(), ListEntries->List() + ListEntries->Count());
    // A repeated number would hold up the rewrite's cursor: after record 7 it would wait for 7
    // again while the records go on to 8, and the later targets in that file would be missed.
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    TRecordRewrite rewrite(*this, std::move(targets), tables);
    std::vector<int32_t> positions;
    for (const TSingleBase* field : fields) positions.push_back(FDBContent->GetItemIndex(field));
    rewrite.UpdateIndexes = ChangesIndexedValues(*this, positions);
    int64_t position = 0;
    // Runs once for each listed record and marked table, with that table's part loaded, so fields
    // of other tables are passed over. A record with fields in two tables therefore adds 2 to
    // position.
    rewrite.OnChange = [&](size_t, int32_t Table, TFullEntryContent& Buffer) {
      for (const TSingleBase* field : fields) {
        if (field->FTableIndex != Table) continue;
        if (TSingleEntry* value = Buffer.ContentFromBase(field))
          value->ReplaceData(VSearch, VReplace, IsCase, IsWord, true, replaceType);
      }
      ++position;
      return true;
    };
    rewrite.OnRecord = [&](int32_t P, bool) {
      // The rewrite reports unlisted records as well, so the test is on the record number: the
      // window is updated and asked about a cancel at records 10, 20 and so on.
      if (FP == nullptr || P % 10 != 0) return false;
      FP->SetNTotal(position);
      EngineProcessMessages();
      return FP->IsCancelled();
    };
    result = rewrite.Run();
    if (FIM && rewrite.UpdateIndexes) FIM->RecalculateEnumerators(false, nullptr);
    SetNewEditDate();
  } catch (const std::exception&) {
    result = 3;
  }
  return result;
}

// Values follow the order of the list while files are rewritten in physical order; targets and
// positions link the two. An exception from the conversion of a value passes through Run to the
// caller, before anything of the file number in work is written.
int32_t TDBManager::SubstituteValues(const AnsiString& FieldName, const AnsiString& NewValue,
                                     int32_t SubstituteType, const TInt32List* EntryList,
                                     const TDisplayRecCancelEvent& AOnProgress) {
  const TSingleBase* field = nullptr;
  for (int32_t i = 0; i < FDBContent->Count() && field == nullptr; ++i) {
    const TSingleBase* f = FDBContent->GetItem(i);
    if (f != nullptr && AnsiSameText(f->FieldName, FieldName)) field = f;
  }
  if (field == nullptr) return 4;
  if (EntryList == nullptr || EntryList->Count() == 0) return 0;
  if (!MayWrite() || field->FTableIndex < 0 || field->FTableIndex >= MaxTables ||
      !FFileList[field->FTableIndex])
    return 2;

  AnsiString V = NewValue;
  int32_t step = 1;
  // For type 4 the text is the step itself: " 5 " steps by 5, while empty text or a text that is
  // no integer keeps the step at 1.
  if (SubstituteType == 4) {
    V = Trim(V);
    int32_t number = 0;
    if (!V.empty() && TryStrToInt(V, number)) step = number;
  }
  // The value each list position gets: type 1 counts up in list order.
  const int32_t count = EntryList->Count();
  std::vector<AnsiString> values(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    values[static_cast<size_t>(i)] = V;
    // The increment comes after the value is stored, so the first list position gets the text as
    // it was given.
    if (SubstituteType == 1) IncrementValueText(V, field->FieldType);
  }
  // The records in physical order, each with its list positions in list order.
  std::vector<int32_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // For the list 7, 3, 7 the order becomes 1, 0, 2, which gives targets 3, 7 and positions {1},
  // {0, 2}. The sort must be stable, or the two values for record 7 could be applied in the wrong
  // order.
  std::stable_sort(order.begin(), order.end(), [EntryList](int32_t a, int32_t b) {
    return EntryList->getAsLongint(a) < EntryList->getAsLongint(b);
  });
  std::vector<int32_t> targets;
  std::vector<std::vector<int32_t>> positions;
  for (const int32_t i : order) {
    const int32_t number = EntryList->getAsLongint(i);
    if (targets.empty() || targets.back() != number) {
      targets.push_back(number);
      positions.emplace_back();
    }
    positions.back().push_back(i);
  }

  std::array<bool, MaxTables> tables{};
  tables[static_cast<size_t>(field->FTableIndex)] = true;
  TRecordRewrite rewrite(*this, std::move(targets), tables);
  rewrite.KeepBeforeCancel = true;
  rewrite.UpdateIndexes = ChangesIndexedValues(*this, {FDBContent->GetItemIndex(field)});
  rewrite.OnChange = [&](size_t Index, int32_t, TFullEntryContent& Buffer) {
    TSingleEntry* value = Buffer.ContentFromBase(field);
    // Index is the place in targets and so fits positions. A record listed twice gets both changes
    // in turn: a step of 2 adds 4, and of two replacements the last one stays. Array values are
    // left alone.
    if (value != nullptr && value->FArraySize == 0)
      for (const int32_t i : positions[Index])
        SubstituteEntryValue(*value, values[static_cast<size_t>(i)], SubstituteType, step);
    return true;
  };
  int32_t done = 0;
  rewrite.OnRecord = [&](int32_t, bool Changed) {
    if (!Changed) return false;
    ++done;
    bool cancel = false;
    // Progress is reported at each tenth changed record. The total counts list positions, so with
    // repeated records done ends below it.
    if (done % 10 == 0 && AOnProgress) AOnProgress(this, count, done, cancel);
    return cancel;
  };
  const int32_t result = rewrite.Run();
  if (FIM && rewrite.UpdateIndexes) FIM->RecalculateEnumerators(false, nullptr);
  return result;
}

// Sets one real field in the listed records without changing any part's size, so no addresses
// move. A record that cannot be read or saved is reported and skipped, and the others go on.
void TDBManager::EditRFactors(int32_t FieldNumber, const TInt32List* Enumerator, const TFloatListar* RF) {
  if (Enumerator == nullptr || RF == nullptr || !MayWrite()) return;
  TSingleBase* field = FDBContent->GetItem(FieldNumber);
  if (field == nullptr) return;
  const int32_t t = field->FTableIndex;
  if (t < 0 || t >= MaxTables || !FFileList[t]) return;
  // The records in physical order, so that each data file is written in one change.
  std::vector<std::pair<int32_t, float>> pairs;
  // Enumerator counts from 0 and RF from 1, so position 0 pairs with value 1. The shorter of the
  // two ends the pairing.
  for (int32_t i = 0; i < Enumerator->Count() && static_cast<uint32_t>(i + 1) <= RF->MaxIndex(); ++i)
    pairs.emplace_back(Enumerator->getAsLongint(i), RF->Data(static_cast<uint32_t>(i + 1)));
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  TFullEntryContent record(FDBContent.get(), FAllList, 0, 0);
  TMemoryStream part;
  const auto report = [this](const AnsiString& Text) {
    StoryAdd(FOwner, "The similarity values of " + FName + " could not be written: " + Text);
  };
  // Each pass handles one file number. The inner loop moves i past all pairs of that number, and
  // the first pair belongs to it by definition, so the outer loop needs no increment of its own.
  for (size_t i = 0; i < pairs.size();) {
    int32_t n = -1, k = 0;
    GetSO(pairs[i].first, n, k);
    if (n < 0) {
      ++i;
      continue;
    }
    TDataFileChange change(*this, n);
    bool anyWrite = false;
    const TLongListar* list = FFileList[t]->Items(n);
    const AnsiString name = DataFileName(t, n);
    const int handle = list == nullptr ? -1 : FileOpen(name, fmOpenRead | fmShareDenyNone);
    // A file that cannot be opened is reported once; the inner loop then only steps over its
    // pairs. A null list also gives handle -1, which keeps the list from being used below.
    if (handle < 0) report(name);
    for (; i < pairs.size(); ++i) {
      int32_t n2 = -1, k2 = 0;
      GetSO(pairs[i].first, n2, k2);
      if (n2 != n) break;
      if (handle < 0 || static_cast<uint32_t>(k2 + 1) > list->MaxIndex()) continue;
      const int32_t from = list->Data(static_cast<uint32_t>(k2)),
                    to = list->Data(static_cast<uint32_t>(k2 + 1));
      std::string old(static_cast<size_t>(to - from), '\0');
      // The raw bytes are read first because WriteInPlace is given the old content too. The second
      // seek returns to the start of the part for the load.
      if (FileSeek(handle, from, 0) != from || FileRead(handle, old.data(), to - from) != to - from ||
          FileSeek(handle, from, 0) != from ||
          record.LoadFromShareFile(handle, true, true, nullptr, t) != to - from) {
        report(name + ", record " + IntToStr(pairs[i].first));
        continue;
      }
      TSingleEntry* value = record.ContentFromBase(field);
      if (value == nullptr) continue;
      value->FR[0] = pairs[i].second;
      part.SetPosition(0);
      part.SetSize(0);
      int32_t length = 0;
      // These 4 bytes hold the place of the length, known only after saving. Content of 40 bytes
      // makes a part of 44 whose first 4 bytes say 40.
      part.WriteBuffer(&length, 4);
      length = record.SaveToStream(part, t);
      std::memcpy(part.Memory(), &length, 4);
      // A real value's stored form has a fixed size: the part keeps its size.
      if (length < 0 || part.Size() != to - from) {
        report(name + ", record " + IntToStr(pairs[i].first));
        continue;
      }
      change.WriteInPlace(t, from, std::string_view(static_cast<const char*>(part.Memory()), old.size()),
                          old);
      anyWrite = true;
    }
    if (handle >= 0) FileClose(handle);
    if (anyWrite && !change.Commit()) report(name);
  }
}
