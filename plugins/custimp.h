#pragma once
// Import and export plug-ins: whole-database transfer formats, recognised by the export
// GetMultiFormatName answering true.

#include <memory>

#include "platform/rtl/dynlib.h"
#include "plugins/custstr.h"
#include "plugins/registry.h"

using TCustomImportExportRecord = TCustomStructureRecord;

class TCustomImportExport : public TPluginRegistry<TCustomImportExportRecord> {};

extern std::unique_ptr<TCustomImportExport> CustomImportExportRegistry;

bool ProbeImportExportPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate);

int32_t CustomImportExportCount();
bool GetCustomImportExportInfo(int32_t Index, int32_t BufSize, char* DLLName, char* FormatName,
                               char* ExtensionName, int32_t& FormatType);
