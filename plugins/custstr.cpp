/*
 * Recognises structure format libraries by GetChemFormatName and keeps their format type, name and
 * extension in a global registry. The library fills one block with three zero-terminated texts,
 * which the probe takes apart in order: type number, name, file pattern. The stream functions save
 * and restore the records, and the info call hands them out by 1-based index.
 */
#include "plugins/custstr.h"

#include <algorithm>

#include "core/textutils.h"
#include "platform/rtl/sysutils.h"
#include "plugins/cachefields.h"
#include "plugins/probing.h"
#include "plugins/querytexts.h"

std::unique_ptr<TCustomStructure> CustomStructureRegistry = std::make_unique<TCustomStructure>();

namespace {

constexpr size_t kNameBlockSize = 65500;
constexpr size_t kMaxTypeLength = 255, kMaxNameLength = 255, kMaxPatternLength = 31;

// The zero-terminated text at Position (the rest of the block when it has no zero), at most
// MaxLength characters of it; Position moves behind the whole text.
AnsiString NextBlockText(const AnsiString& Block, size_t& Position, size_t MaxLength) {
  // After a text without a closing zero, Position is one past the block's size, so later calls
  // return empty texts.
  if (Position >= Block.size()) return {};
  size_t end = Block.find('\0', Position);
  if (end == AnsiString::npos) end = Block.size();
  const AnsiString text = Block.substr(Position, std::min(end - Position, MaxLength));
  // Steps over the zero. For "3", "Mol" and "*.mol", each closed by a zero, the positions run 0,
  // 2, 6 and then 12.
  Position = end + 1;
  return text;
}

}  // namespace

void WriteRecord(TStream& Stream, const TCustomStructureRecord& Record) {
  WriteCacheText(Stream, Record.FDLLName);
  WriteCacheText(Stream, Record.FFormatName);
  WriteCacheText(Stream, Record.FExtensionName);
  Stream.WriteInt32(Record.FDLLSize);
  Stream.WriteDouble(Record.FDLLDate);
  // The format type comes last, after the file date. Import and export records share this type and
  // thus this layout.
  Stream.WriteInt32(Record.FFormatType);
}

void ReadRecord(TStream& Stream, TCustomStructureRecord& Record) {
  Record.FDLLName = ReadCacheText(Stream);
  Record.FFormatName = ReadCacheText(Stream);
  Record.FExtensionName = ReadCacheText(Stream);
  Record.FDLLSize = Stream.ReadInt32();
  Record.FDLLDate = Stream.ReadDouble();
  Record.FFormatType = Stream.ReadInt32();
}

bool ProbeStructurePlugin(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  const AnsiString path = CompletePluginPath(DLLName);
  if (!HLibrary || !CustomStructureRegistry) return false;
  auto getChemFormatName = FindPluginExport<TGetChemFormatNameProc>(HLibrary, "GetChemFormatName");
  if (!getChemFormatName) return false;
  return RunProbeGuarded(
      [&] {
        // Zeroed memory makes a text that the library does not write read as empty.
        TOwnedGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kNameBlockSize));
        if (!block.Get()) throw EOutOfResources("Out of memory");
        // The library receives the block's handle, not an address.
        getChemFormatName(block.Get());
        const AnsiString bytes = block.Bytes();
        size_t position = 0;
        // Each call moves the position on, so the three reads must stay in this order.
        AnsiString typeText = NextBlockText(bytes, position, kMaxTypeLength);
        TCustomStructureRecord record;
        record.FFormatName = NextBlockText(bytes, position, kMaxNameLength);
        const AnsiString pattern = NextBlockText(bytes, position, kMaxPatternLength);
        TrimBlanks(typeText);
        // The type must be a whole number once the blanks are trimmed. Anything else, an empty
        // text included, refuses the library without a message.
        if (!TryStrToInt(typeText, record.FFormatType)) return false;
        const size_t dot = pattern.find('.');
        // The extension is what follows the first dot: "*.mol" gives "mol", "*.tar.gz" gives
        // "tar.gz", and a pattern without a dot is kept whole.
        record.FExtensionName = dot == AnsiString::npos ? pattern : pattern.substr(dot + 1);
        record.FDLLName = path;
        record.FDLLSize = DLLSize;
        record.FDLLDate = DLLDate;
        CustomStructureRegistry->Append(std::move(record));
        return true;
      },
      [] { ShowProbeError("CustStr: Error data access"); });
}

int32_t CustomStructureCount() {
  return CustomStructureRegistry ? static_cast<int32_t>(CustomStructureRegistry->MaxIndex()) : 0;
}

bool GetCustomStructureInfo(int32_t Index, int32_t BufSize, char* DLLName, char* FormatName,
                            char* ExtensionName, int32_t& FormatType) {
  if (!CustomStructureRegistry || !CustomStructureRegistry->ValidIndex(Index)) return false;
  const TCustomStructureRecord record = CustomStructureRegistry->GetRecord(Index);
  // Assigned before the texts are copied, so the caller should use it only when the result is
  // true.
  FormatType = record.FFormatType;
  return CopyQueryTexts(
      BufSize,
      {{DLLName, record.FDLLName}, {FormatName, record.FFormatName}, {ExtensionName, record.FExtensionName}});
}
