#include "core/programoptions.h"

#include "platform/rtl/files.h"

TProgramOptions& ProgramOptions() {
  static TProgramOptions options;
  return options;
}

AnsiString SupplierDataFolder() {
  const AnsiString& folder = ProgramOptions().SupplierDirectory;
  return folder.empty() ? UserDataFolder() + "supplier-data/" : IncludeTrailingPathDelimiter(folder);
}
