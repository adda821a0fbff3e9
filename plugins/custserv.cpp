/*
 * Recognises service libraries by InvokeService and records their command texts and optional menu
 * name in a global registry. The probe obtains the command texts by running command 0, which
 * returns them in a global block. Stream functions save and restore the records, and the info call
 * copies their texts out by 1-based index.
 */
#include "plugins/custserv.h"

#include <algorithm>

#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomService> CustomServiceRegistry = std::make_unique<TCustomService>();

namespace {

constexpr int32_t kMenuItemNameBuffer = 1000;
constexpr size_t kMaxStoredMenuItemName = 100;

}  // namespace

void WriteRecord(TStream& Stream, const TCustomServiceRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  // The service data goes before the menu name, unlike in the struct and in GetCustomServiceInfo;
  // ReadRecord must keep to this order.
  WriteCacheText(Stream, Record.FServiceData);
  WriteCacheText(Stream, Record.FMenuItemName);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
}

void ReadRecord(TStream& Stream, TCustomServiceRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FServiceData = ReadCacheText(Stream);
  Record.FMenuItemName = ReadCacheText(Stream);
  if (Record.FMenuItemName.size() > kMaxStoredMenuItemName) throw EReadError("Stream read error");
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
}

bool ProbeServicePlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomServiceRegistry) return false;
  auto invokeService = FindPluginExport<TInvokeServiceProc>(HLibrary, "InvokeService");
  auto getMenuItemName = FindPluginExport<TGetMenuItemNameProc>(HLibrary, "GetMenuItemName");
  // Only InvokeService is required; a library without GetMenuItemName is still accepted and its
  // menu name stays empty.
  if (!invokeService) return false;
  return RunProbeGuarded(
      [&] {
        TCustomServiceRecord record;
        {
          TOwnedGlobalBlock data;
          invokeService(0, data.Address());
          const AnsiString bytes = data.Bytes();
          // A global block can be larger than its text, so the text ends at the first zero:
          // "Edit|Run" followed by zeros keeps 8 characters. Without a zero the whole block is
          // taken.
          record.FServiceData = bytes.substr(0, bytes.find('\0'));
        }
        if (getMenuItemName) {
          char buffer[kMenuItemNameBuffer] = {};
          // The count is the plug-in's word: only what lies inside the buffer is read.
          const int32_t length = std::min(getMenuItemName(buffer, kMenuItemNameBuffer), kMenuItemNameBuffer);
          // A count of 1200 has been cut to 1000 by now. Zero or a negative count leaves the name
          // empty; the test must precede the cast, which would turn -1 into a huge size.
          if (length >= 1) record.FMenuItemName = BufferText(buffer, static_cast<size_t>(length));
        }
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomServiceRegistry->Append(std::move(record));
        return true;
      },
      [] { ShowProbeError("CustServ: Error data access"); });
}

int32_t CustomServiceCount() {
  // Without a registry the count is 0, so a loop from 1 to the count does not run.
  return CustomServiceRegistry ? static_cast<int32_t>(CustomServiceRegistry->MaxIndex()) : 0;
}

bool GetCustomServiceInfo(int32_t Index, int32_t BufSize, char* DLLName, char* MenuItemName,
                          char* ServiceData) {
  if (!CustomServiceRegistry || !CustomServiceRegistry->ValidIndex(Index)) return false;
  const TCustomServiceRecord record = CustomServiceRegistry->GetRecord(Index);
  return CopyQueryTexts(
      BufSize,
      {{DLLName, record.FDLLName}, {MenuItemName, record.FMenuItemName}, {ServiceData, record.FServiceData}});
}
