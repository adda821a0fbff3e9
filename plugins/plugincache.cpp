/*
 * Moves the nine plug-in registries to and from one cache file. The blocks follow each other with
 * nothing between them to tell them apart, so loading and saving must keep the same order. Loading
 * filters the records by folder and file; an exception on the way empties the registries and
 * removes the file. Saving also empties the registries, so whatever is needed from them must be
 * taken before.
 */
#include "plugins/plugincache.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfind.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"

namespace {

// Reads one block and keeps the records whose library still lies in the plug-in folder.
template <class TRegistry>
void LoadBlock(TStream& Stream, TRegistry& Registry, const AnsiString& PluginFolder) {
  // The whole block is read into a temporary registry first, so the stream stands at the next
  // block however many records are dropped. Of three records with the second one's library gone,
  // two remain, and the third gets index 2.
  TRegistry block;
  block.LoadFromStream(Stream);
  Registry.Clear();
  for (uint32_t i = 1; i <= block.MaxIndex(); ++i) {
    auto record = block.GetRecord(i);
    if (FileExists(record.FDLLName) && SameFileName(ExtractFilePath(record.FDLLName), PluginFolder))
      Registry.Append(std::move(record));
  }
}

}  // namespace

AnsiString PluginCacheFileName() {
  return WritableProgramFileName("DLLDat1.dat");
}

void ClearPluginRegistries() {
  CustomDataRegistry->Clear();
  CustomGraphicRegistry->Clear();
  CustomServiceRegistry->Clear();
  CustomFormatRegistry->Clear();
  CustomHelpRegistry->Clear();
  CustomSearchRegistry->Clear();
  CustomStructureRegistry->Clear();
  CustomImportExportRegistry->Clear();
  CustomWindowRegistry->Clear();
}

void LoadPluginCache(const AnsiString& FileName, const AnsiString& PluginFolder) {
  if (!FileExists(FileName)) return;
  try {
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    if (stream.Size() == 0) return;
    LoadBlock(stream, *CustomDataRegistry, PluginFolder);
    LoadBlock(stream, *CustomGraphicRegistry, PluginFolder);
    LoadBlock(stream, *CustomServiceRegistry, PluginFolder);
    LoadBlock(stream, *CustomFormatRegistry, PluginFolder);
    LoadBlock(stream, *CustomHelpRegistry, PluginFolder);
    LoadBlock(stream, *CustomSearchRegistry, PluginFolder);
    LoadBlock(stream, *CustomStructureRegistry, PluginFolder);
    LoadBlock(stream, *CustomImportExportRegistry, PluginFolder);
    // A file that ends after eight blocks is valid; the dialog registry then keeps what it held.
    if (stream.Position() < stream.Size()) LoadBlock(stream, *CustomWindowRegistry, PluginFolder);
  } catch (...) {
    // The blocks before the damaged one have already replaced their registries, so a failure in
    // the sixth would otherwise leave five filled.
    ClearPluginRegistries();
    DeleteFile(FileName);
  }
}

void SavePluginCache(const AnsiString& FileName) {
  try {
    AtomicReplace(FileName, [](TStream& stream) {
      CustomDataRegistry->SaveToStream(stream);
      CustomGraphicRegistry->SaveToStream(stream);
      CustomServiceRegistry->SaveToStream(stream);
      CustomFormatRegistry->SaveToStream(stream);
      CustomHelpRegistry->SaveToStream(stream);
      CustomSearchRegistry->SaveToStream(stream);
      CustomStructureRegistry->SaveToStream(stream);
      CustomImportExportRegistry->SaveToStream(stream);
      CustomWindowRegistry->SaveToStream(stream);
    });
  } catch (...) {
    // Without the file the next load reads nothing, rather than records from an earlier save.
    DeleteFile(FileName);
  }
  ClearPluginRegistries();
}
