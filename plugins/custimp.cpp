/*
 * Recognises transfer format libraries by an export that must also answer true, and serves the
 * resulting records by 1-based index. The record type is the structure plug-ins' own under another
 * name, so the stream functions for that type apply here too and none are defined.
 */
#include "plugins/custimp.h"

#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomImportExport> CustomImportExportRegistry = std::make_unique<TCustomImportExport>();

namespace {

constexpr int32_t kMaxNameLength = 1000;

}  // namespace

bool ProbeImportExportPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize,
                             TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomImportExportRegistry) return false;
  auto getMultiFormatName = FindPluginExport<TGetMultiFormatNameProc>(HLibrary, "GetMultiFormatName");
  if (!getMultiFormatName) return false;
  return RunProbeGuarded(
      [&] {
        TCustomImportExportRecord record;
        char name[kMaxNameLength + 1] = {};
        char ext[kMaxNameLength + 1] = {};
        // The library is told 1000 although each array holds 1001, which leaves one place for the
        // closing zero. A false answer ends the probe before Append, so nothing is registered and
        // no error message is shown.
        if (!getMultiFormatName(name, ext, kMaxNameLength, &record.FFormatType)) return false;
        record.FFormatName = BufferText(name, sizeof name);
        record.FExtensionName = BufferText(ext, sizeof ext);
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomImportExportRegistry->Append(std::move(record));
        return true;
      },
      [] { ShowProbeError("CustImp: Error data access"); });
}

int32_t CustomImportExportCount() {
  return CustomImportExportRegistry ? static_cast<int32_t>(CustomImportExportRegistry->MaxIndex()) : 0;
}

bool GetCustomImportExportInfo(int32_t Index, int32_t BufSize, char* DLLName, char* FormatName,
                               char* ExtensionName, int32_t& FormatType) {
  if (!CustomImportExportRegistry || !CustomImportExportRegistry->ValidIndex(Index)) return false;
  const TCustomImportExportRecord record = CustomImportExportRegistry->GetRecord(Index);
  // Set before the texts are copied, so it may have changed even when the result is false.
  FormatType = record.FFormatType;
  return CopyQueryTexts(
      BufSize,
      {{DLLName, record.FDLLName}, {FormatName, record.FFormatName}, {ExtensionName, record.FExtensionName}});
}
