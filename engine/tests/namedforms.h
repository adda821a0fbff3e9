#pragma once
// A print-form store of the engine tests: names only, stored as a count and the names; a table's
// name is kept as a form's. A write can be made to fail.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/lpstring.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "platform/rtl/streams.h"

class TNamedForms : public TPrintFormStore {
 public:
  int32_t Count() const override { return static_cast<int32_t>(Names.size()); }
  AnsiString FormName(int32_t Index) const override { return Names[static_cast<size_t>(Index)]; }
  bool IsTable(int32_t Index) const override {
    return std::find(Tables.begin(), Tables.end(), Names[static_cast<size_t>(Index)]) != Tables.end();
  }
  int32_t FindForm(const AnsiString& Name) const override {
    for (size_t k = 0; k < Names.size(); ++k)
      if (Names[k] == Name) return static_cast<int32_t>(k);
    return -1;
  }
  void AddDefaultForm(const AnsiString& Name) override { Names.push_back(Name); }
  void AddDefaultTable(const AnsiString& Name) override { Names.push_back(Name); }
  // A new table is named "new table" until its editor names it.
  void AddNew(bool AsTable) override {
    Names.emplace_back(AsTable ? "new table" : "");
    if (AsTable) Tables.push_back(Names.back());
  }
  void AddCopy(const TPrintFormStore& Source, int32_t Index) override {
    Names.push_back(Source.FormName(Index));
    if (Source.IsTable(Index)) Tables.push_back(Names.back());
  }
  void Delete(int32_t Index) override { Names.erase(Names.begin() + Index); }
  void SortForms() override {}
  void SortForm(int32_t Index) override { Sorted.push_back(Names[static_cast<size_t>(Index)]); }
  void RemoveUndefined(const TFullDBContent&) override {}
  int32_t LoadFromStream(TStream& Stream, int32_t) override {
    int32_t count = 0;
    if (Stream.Read(&count, 4) != 4 || count < 0 || count > Stream.Size() - Stream.Position()) return -1;
    Names.clear();
    int32_t bytes = 4;
    for (int32_t k = 0; k < count; ++k) {
      AnsiString name;
      const int n = ReadStr8Stream(Stream, name);
      if (n < 0) return -1;
      Names.push_back(name);
      bytes += n;
    }
    return bytes;
  }
  int32_t SaveToStream(TStream& Stream, int32_t) const override {
    if (FailWrite) return -1;
    const int32_t count = Count();
    int32_t bytes = static_cast<int32_t>(Stream.Write(&count, 4));
    for (const auto& name : Names) bytes += WriteStr8Stream(Stream, name);
    return bytes;
  }
  std::vector<AnsiString> Names;
  std::vector<AnsiString> Tables;  // the names that are print tables
  std::vector<AnsiString> Sorted;  // the forms SortForm ordered, in call order
  bool FailWrite = false;
};

// Registers this kind of store for the engines that tests open and gives Db empty view-form and
// table lists and a store of its own; the store.
inline TNamedForms* UseNamedForms(TDBManager& Db) {
  RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  Db.FDBFormContent = std::make_unique<TFullFormContent>();
  Db.FDBTableContent = std::make_unique<TFullTableContent>();
  auto store = std::make_unique<TNamedForms>();
  TNamedForms* forms = store.get();
  Db.FDBPrintFormContent = std::move(store);
  return forms;
}
