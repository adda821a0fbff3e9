#pragma once
// What the engine needs of the subsystems above it, declared here and filled in at start-up:
// the print forms of a database (printing registers their store), the automation-open flag (the
// shell sets it while an automation call opens a document) and the request to the main window to
// open a database again.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/types.h"

class TEngineCountWindow;

class TStream;
class TFullDBContent;

// The print forms and print tables of one database, as the engine uses them.
class TPrintFormStore : public TObject {
 public:
  virtual int32_t Count() const = 0;
  virtual AnsiString FormName(int32_t Index) const = 0;
  virtual bool IsTable(int32_t Index) const = 0;
  // The position of the form or table of that name, -1 when none.
  virtual int32_t FindForm(const AnsiString& Name) const = 0;
  // Appends a default print form or print table under that name.
  virtual void AddDefaultForm(const AnsiString& Name) = 0;
  virtual void AddDefaultTable(const AnsiString& Name) = 0;
  // Appends a new print form without fields, or (AsTable) a print table of one column and 30 rows,
  // 0.1 inch apart across and none down, with a border and page numbers.
  virtual void AddNew(bool AsTable) = 0;
  // Appends a copy of the form at Index of Source.
  virtual void AddCopy(const TPrintFormStore& Source, int32_t Index) = 0;
  virtual void Delete(int32_t Index) = 0;
  // Orders every form's elements for drawing.
  virtual void SortForms() = 0;
  virtual void SortForm(int32_t Index) = 0;
  // Removes the elements whose fields DBContent no longer has.
  virtual void RemoveUndefined(const TFullDBContent& DBContent) = 0;
  // All forms in their stored form in the definition file: the bytes read or written, -1 on failure.
  virtual int32_t LoadFromStream(TStream& Stream, int32_t Version) = 0;
  virtual int32_t SaveToStream(TStream& Stream, int32_t Version) const = 0;
};

using TPrintFormStoreFactory = std::function<std::unique_ptr<TPrintFormStore>()>;
void RegisterPrintFormStore(TPrintFormStoreFactory Factory);
// A new empty store; nil while nothing is registered.
std::unique_ptr<TPrintFormStore> CreatePrintFormStore();

// Set by the shell for the duration of an automation call that opens a document.
bool AutomationOpen();
void SetAutomationOpen(bool Value);

// Asks the main window to open the database of that definition file again; nothing happens while
// no main window has set the hook.
using TReopenDatabaseHook = std::function<void(const AnsiString& FullName)>;
void SetReopenDatabaseHook(TReopenDatabaseHook Hook);
void RequestReopenDatabase(const AnsiString& FullName);

// The one-pass build of a database's address cache and index from its data files, registered by
// the record-set utilities: FileName is the database's path without extension; Progress is the
// shared progress window (nil without windows). False when the user cancelled.
using TBuildAddressCacheHook = std::function<bool(const AnsiString& FileName, TEngineCountWindow* Progress)>;
void SetBuildAddressCacheHook(TBuildAddressCacheHook Hook);
const TBuildAddressCacheHook& BuildAddressCacheHook();
