#include "recordsets/idlookupfiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "core/filehelpers.h"
#include "core/readfast.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/catalogue.h"

namespace {

constexpr std::array<const char*, 3> kLookupFields = {"CompoundID", "CompoundOld", "CAS_Registry"};

// The values of one field gathered on disk, entry by entry.
struct TLookupField {
  int32_t Index = 0;  // in the field table
  TSingleEntry* Value = nullptr;
  std::unique_ptr<TOutputFile> Text, Addr, Enum;
  int32_t Offset = 0;
};

class TLookupBuild {
 public:
  TLookupBuild(const AnsiString& Base, TDBManager& DB, const TDisplayRecCancelEvent& Progress)
      : FProgress(Progress) {
    RequireExportAccess(DB);
    for (int32_t i = 0; i < static_cast<int32_t>(kLookupFields.size()); ++i)
      if (TSingleEntry* value = DB.FOneEntry->ContentFromName(kLookupFields[i]))
        FFields.push_back({i, value, nullptr, nullptr, nullptr, 0});
    if (FFields.empty())
      throw EInOutError(Format("The database \"%s\" has no field CompoundID, CompoundOld or CAS_Registry.",
                               DB.FullName()));
    for (TLookupField& f : FFields) {
      const AnsiString stem = Base + "_" + kLookupFields[static_cast<size_t>(f.Index)];
      f.Text = std::make_unique<TOutputFile>(stem + ".text");
      f.Addr = std::make_unique<TOutputFile>(stem + ".addr");
      f.Enum = std::make_unique<TOutputFile>(stem + ".enum");
      f.Addr->WriteValue<int32_t>(0);
    }
  }

  // Appends the values the record content holds now (Read) or empty ones.
  void AddEntry(bool Read) {
    for (TLookupField& f : FFields) {
      const AnsiString value = Read ? AnsiUpperCase(TextLineValue(f.Value)) : AnsiString();
      if (f.Offset > INT32_MAX - static_cast<int64_t>(value.size()))
        throw EInOutError(Format("The file \"%s\" would exceed 2 GB.", f.Text->FileName()));
      f.Text->Write(value);
      f.Offset += static_cast<int32_t>(value.size());
      f.Addr->WriteValue(f.Offset);
    }
  }

  bool Report(int32_t Total, int32_t Current) {
    bool cancelled = false;
    if (FProgress) FProgress(nullptr, Total, Current, cancelled);
    return cancelled;
  }

  // Orders and writes each field; after a cancel while reading, only the first.
  void Finish(bool CollectCancelled) {
    for (TLookupField& f : FFields) {
      WriteOrder(f);
      for (TOutputFile* file : {f.Text.get(), f.Addr.get(), f.Enum.get()}) file->Finish();
      f.Text->Commit();
      f.Addr->Commit();
      f.Enum->Commit();
      if (Report(3, f.Index + 1) || CollectCancelled) break;
    }
  }

 private:
  // The entries sorted by value: by the first eight bytes as one number, then by the rest.
  static void WriteOrder(TLookupField& f) {
    const std::string text = f.Text->ReadBack();
    const std::string addrBytes = f.Addr->ReadBack();
    std::vector<int32_t> addr(addrBytes.size() / 4);
    std::memcpy(addr.data(), addrBytes.data(), addr.size() * 4);
    const size_t count = addr.size() - 1;
    struct TKey {
      uint64_t Head;
      int32_t Entry;
    };
    std::vector<TKey> keys(count);
    for (size_t i = 0; i < count; ++i) {
      uint64_t head = 0;
      for (int32_t p = addr[i], k = 0; k < 8; ++k, ++p)
        head = (head << 8) | (p < addr[i + 1] ? static_cast<uint8_t>(text[static_cast<size_t>(p)]) : 0);
      keys[i] = {head, static_cast<int32_t>(i)};
    }
    const auto value = [&](int32_t e) {
      return std::string_view(text).substr(static_cast<size_t>(addr[static_cast<size_t>(e)]),
                                           static_cast<size_t>(addr[static_cast<size_t>(e) + 1] -
                                                               addr[static_cast<size_t>(e)]));
    };
    // Equal heads of values no longer than eight bytes could still differ by trailing zero bytes.
    std::sort(keys.begin(), keys.end(), [&](const TKey& a, const TKey& b) {
      if (a.Head != b.Head) return a.Head < b.Head;
      return value(a.Entry) < value(b.Entry);
    });
    for (const TKey& k : keys) f.Enum->WriteValue(k.Entry);
  }

  TDisplayRecCancelEvent FProgress;
  std::vector<TLookupField> FFields;
};

}  // namespace

void BuildIDLookupFiles(TDBManager& DB, const TDisplayRecCancelEvent& Progress) {
  TLookupBuild build(RemoveFileExt(DB.FullName()), DB, Progress);
  const int32_t total = DB.NTotalPhysical();
  bool cancelled = false;
  for (int32_t n = 1; n <= total && !cancelled; ++n) {
    build.AddEntry(DB.ReadEntry(n));
    if (n % 1000 == 0) cancelled = build.Report(total / 1000, n / 1000);
  }
  build.Finish(cancelled);
}

void BuildFileIDLookupFiles(const AnsiString& Path, const TDisplayRecCancelEvent& Progress) {
  const AnsiString base = RemoveFileExt(Path);
  const int32_t files = CountDataFiles(base);
  const std::unique_ptr<TDBManager> db = OpenDefinition(base);
  TLookupBuild build(base, *db, Progress);
  TReadFast reader;
  bool cancelled = false;
  for (int32_t k = 0; k < files && !cancelled; ++k) {
    ScanDataFile(CatalogueDataFile(base, k), *db->FOneEntry, reader, [&build](int32_t) {
      build.AddEntry(true);
      return true;
    });
    cancelled = build.Report(files, k);
  }
  build.Finish(cancelled);
}
