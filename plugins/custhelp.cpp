/*
 * Recognises help libraries by one export and stores the title and file name it reports in a
 * global registry. The probe appends the records, the stream functions save and restore them, and
 * the count and info calls serve them by 1-based index.
 */
#include "plugins/custhelp.h"

#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomHelp> CustomHelpRegistry = std::make_unique<TCustomHelp>();

namespace {

// Room for 1000 characters and the closing zero.
constexpr size_t kDescriptionBuffer = 1001;

}  // namespace

void WriteRecord(TStream& Stream, const TCustomHelpRecord& Record) {
  // The title goes before the file name, the reverse of the struct's declaration; ReadRecord
  // depends on this order.
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FTitleName);
  WriteCacheText(Stream, Record.FFileName);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
}

void ReadRecord(TStream& Stream, TCustomHelpRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FTitleName = ReadCacheText(Stream);
  Record.FFileName = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
}

bool ProbeHelpPlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomHelpRegistry) return false;
  auto getHelpDescription = FindPluginExport<TGetHelpDescriptionProc>(HLibrary, "GetHelpDescription");
  if (!getHelpDescription) return false;
  return RunProbeGuarded(
      [&] {
        TCustomHelpRecord record;
        // Zero-filled, so a buffer that the library leaves alone holds no stray stack bytes.
        char title[kDescriptionBuffer] = {};
        char fileName[kDescriptionBuffer] = {};
        // No result is examined: a call that returns normally gets a record, even when both texts
        // are empty.
        getHelpDescription(title, fileName);
        record.FTitleName = BufferText(title, sizeof title);
        record.FFileName = BufferText(fileName, sizeof fileName);
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomHelpRegistry->Append(std::move(record));
        return true;
      },
      [] {});
}

int32_t CustomHelpCount() {
  return CustomHelpRegistry ? static_cast<int32_t>(CustomHelpRegistry->MaxIndex()) : 0;
}

bool GetCustomHelpInfo(int32_t Index, int32_t BufSize, char* DLLName, char* Title, char* FileName) {
  if (!CustomHelpRegistry || !CustomHelpRegistry->ValidIndex(Index)) return false;
  // The record is held locally while its texts go to the caller's buffers.
  const TCustomHelpRecord record = CustomHelpRegistry->GetRecord(Index);
  return CopyQueryTexts(
      BufSize, {{DLLName, record.FDLLName}, {Title, record.FTitleName}, {FileName, record.FFileName}});
}
