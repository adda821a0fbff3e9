// A format plug-in for the tests: "Test records" (*.trx), both directions. Its file is SD-like: per
// record a molfile written from the structure block, then the two blocks as hexadecimal data items,
// then "$$$$", so that RDKit reads the structures and the import gets the very blocks back. The
// program's molecule and record code come from the program that loads it, as a plug-in takes them.
// The test sets the fields and the misbehaviours through ConfigureTestFormat and reads what the
// program did through TestFormatStats.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/sdfwrite.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/streams.h"
#include "records/singleentry.h"
#include "transfer/ui/tests/formatplugin/testformatconfig.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

TTestFormatConfig gConfig;
TTestFormatStats gStats;
std::string gFileName;
std::ofstream gOut;
std::vector<std::string> gRecords;  // on import: the hexadecimal blocks, two per record
size_t gNext = 0;

std::string BlockBytes(HGLOBAL Block) {
  const size_t size = GlobalSize(Block);
  if (size == 0) return {};
  std::string bytes(static_cast<const char*>(GlobalLock(Block)), size);
  GlobalUnlock(Block);
  return bytes;
}

HGLOBAL NewBlock(const std::string& Bytes) {
  if (Bytes.empty()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
  std::memcpy(GlobalLock(block), Bytes.data(), Bytes.size());
  GlobalUnlock(block);
  return block;
}

std::string Hex(const std::string& Bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char c : Bytes) {
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

std::string FromHex(const std::string& Text) {
  std::string bytes;
  for (size_t i = 0; i + 1 < Text.size(); i += 2)
    bytes += static_cast<char>(std::stoi(Text.substr(i, 2), nullptr, 16));
  return bytes;
}

// The molfile of a structure block (a value in the structure field's stored layout).
std::string MolfileOf(const std::string& Block) {
  TSingleEntry value(nullptr, 1, 0, false, false, nullptr);
  TMemoryStream stream;
  stream.Write(Block.data(), static_cast<int64_t>(Block.size()));
  stream.Seek(0, soBeginning);
  AnsiString molfile;
  if (!Block.empty() && value.LoadFromStream(stream, true, true) >= 0 && value.FMolecule)
    StructureToMolfile(value.FMolecule.get(), nullptr, false, molfile);
  if (molfile.empty()) molfile = "\n  test\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n";
  if (molfile.back() != '\n') molfile += '\n';
  return molfile;
}

// The hostile plug-in's records: blocks that do not hold what the field list declares.
HGLOBAL HostileBlock(size_t Record) {
  switch (Record) {
    case 0:  // one byte of a text field's two-byte length
      return NewBlock(std::string("\x05", 1));
    case 1:  // a length far beyond the block
      return NewBlock(
          std::string("\xFF\x7F"
                      "abc",
                      5));
    case 2:  // a whole text "ok" (length word 2, then the bytes)
      return NewBlock(std::string("\x02\x00ok", 4));
    default:
      return nullptr;
  }
}

}  // namespace

TP_EXPORT void ConfigureTestFormat(const TTestFormatConfig* Config) {
  gConfig = *Config;
  gStats = {};
}

TP_EXPORT void TestFormatStats(TTestFormatStats* Stats) {
  *Stats = gStats;
}

TP_EXPORT ZarnBool GetMultiFormatName(char* Name, char* Ext, int32_t MaxLen, int32_t* FormatType) {
  std::snprintf(Name, static_cast<size_t>(MaxLen) + 1, "%s", "Test records");
  std::snprintf(Ext, static_cast<size_t>(MaxLen) + 1, "%s", "trx");
  *FormatType = -1;
  return 1;
}

TP_EXPORT int32_t GetFieldCount(const char*, int32_t) {
  return gConfig.Hostile == kHostileFieldCount ? 1000000 : gConfig.FieldCount;
}

TP_EXPORT ZarnBool GetFieldInfo(int32_t Index, int32_t BufLen, char* Name, int32_t* FieldType,
                                int32_t* ArraySize, int32_t* AtomValue, int32_t* RangeValue,
                                int32_t* Reserved, ZarnBool* Required) {
  ++gStats.FieldInfoCalls;
  if (Index < 1 || Index > gConfig.FieldCount || Index == gConfig.RefusedField) return 0;
  const TTestFormatField& field = gConfig.Fields[Index - 1];
  if (gConfig.Hostile == kHostileName)
    std::memset(Name, 'N', static_cast<size_t>(BufLen) + 1);
  else
    std::snprintf(Name, static_cast<size_t>(BufLen) + 1, "%s", field.Name);
  *FieldType = field.Type;
  *ArraySize = field.ArraySize;
  *AtomValue = field.AtomAssigned ? 0 : 1;
  *RangeValue = field.Range ? 0 : 1;
  *Reserved = 0;
  *Required = field.Required;
  return 1;
}

TP_EXPORT ZarnBool PrepareFile(const char* FileName, int32_t Mode, int32_t* RecordCount) {
  ++gStats.PrepareCalls;
  if (gConfig.PrepareFails) return 0;
  gFileName = FileName;
  gNext = 0;
  gRecords.clear();
  if (Mode == 0) {
    gOut.open(FileName, std::ios::binary | std::ios::trunc);
    return gOut ? 1 : 0;
  }
  std::ifstream in(FileName, std::ios::binary);
  std::string line, structure, data;
  int32_t count = 0;
  while (std::getline(in, line)) {
    if (line == "> <ZARN_STRUCTURE>") std::getline(in, structure);
    if (line == "> <ZARN_DATA>") std::getline(in, data);
    if (line == "$$$$") {
      gRecords.push_back(structure);
      gRecords.push_back(data);
      structure.clear();
      data.clear();
      ++count;
    }
  }
  *RecordCount = gConfig.NegativeCount ? -1 : count;
  return 1;
}

TP_EXPORT ZarnBool WriteToFile(HGLOBAL* Structure, HGLOBAL* Data) {
  ++gStats.WriteCalls;
  if (!*Structure && !*Data) ++gStats.EmptyWrites;
  const std::string structure = BlockBytes(*Structure);
  gOut << MolfileOf(structure) << "> <ZARN_STRUCTURE>\n"
       << Hex(structure) << "\n\n> <ZARN_DATA>\n"
       << Hex(BlockBytes(*Data)) << "\n\n$$$$\n";
  return gConfig.StopAfter > 0 && gStats.WriteCalls >= gConfig.StopAfter ? 0 : 1;
}

TP_EXPORT ZarnBool ReadFromFile(HGLOBAL* Structure, HGLOBAL* Data) {
  ++gStats.ReadCalls;
  if (gConfig.Hostile == kHostileBlocks) {
    if (gNext >= 3) return 0;
    // The second record's structure is bytes of no molecule.
    if (gNext == 1) *Structure = NewBlock(std::string("\x10\x00\xFF\xFF\xFF\xFFgarbage", 13));
    *Data = HostileBlock(gNext++);
    return 1;
  }
  if (gNext + 1 >= gRecords.size()) return 0;
  *Structure = NewBlock(FromHex(gRecords[gNext]));
  *Data = gConfig.DropDataOf == static_cast<int32_t>(gNext / 2) + 1 ? nullptr
                                                                    : NewBlock(FromHex(gRecords[gNext + 1]));
  gNext += 2;
  return 1;
}

TP_EXPORT ZarnBool FinalizeDataTransfer() {
  ++gStats.FinalizeCalls;
  if (gOut.is_open()) gOut.close();
  return gConfig.FinalizeFails ? 0 : 1;
}
