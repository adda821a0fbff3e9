#include "forms/compoundfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FreeSector = 0xFFFFFFFF;
constexpr size_t HeaderSize = 512;
constexpr size_t DirEntrySize = 128;
// Far above any object a form holds; keeps a hostile header from asking for huge tables.
constexpr size_t MaxSectors = 1u << 20;

class TCompoundFile {
 public:
  explicit TCompoundFile(const std::string& bytes) : FBytes(bytes) {}

  std::optional<std::string> Stream(const std::u16string& name) {
    if (!ReadHeader()) return std::nullopt;
    auto dir = Chain(FFirstDirSector, SIZE_MAX);
    if (!dir) return std::nullopt;
    std::string root;
    for (size_t at = 0; at + DirEntrySize <= dir->size(); at += DirEntrySize) {
      std::string entry = dir->substr(at, DirEntrySize);
      uint8_t type = static_cast<uint8_t>(entry[0x42]);
      uint32_t start = U32(entry, 0x74);
      uint32_t size = U32(entry, 0x78);
      if (at == 0) {
        // The root entry holds the mini stream, where the small streams live.
        if (type != 5) return std::nullopt;
        auto mini = Chain(start, size);
        if (!mini) return std::nullopt;
        root = *mini;
        continue;
      }
      if (type != 2 || EntryName(entry) != name) continue;
      if (size < FMiniCutoff) {
        auto miniFat = Chain(FFirstMiniFatSector, SIZE_MAX);
        if (!miniFat) return std::nullopt;
        return ChainIn(root, start, Table(*miniFat), 64, size);
      }
      return Chain(start, size);
    }
    return std::nullopt;
  }

 private:
  static uint32_t U32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
  }
  static uint16_t U16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
  }
  static std::u16string EntryName(const std::string& entry) {
    size_t length = U16(entry, 0x40);
    if (length < 2 || length > 64 || length % 2) return u"";
    std::u16string name;
    for (size_t i = 0; i + 2 < length; i += 2) name += static_cast<char16_t>(U16(entry, i));
    return name;
  }
  static std::vector<uint32_t> Table(const std::string& bytes) {
    std::vector<uint32_t> table;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) table.push_back(U32(bytes, at));
    return table;
  }

  bool ReadHeader() {
    static const char Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (FBytes.size() < HeaderSize || FBytes.compare(0, 8, Signature, 8) != 0) return false;
    uint16_t shift = U16(FBytes, 0x1E);
    if (shift != 9 && shift != 12) return false;
    FSectorSize = size_t{1} << shift;
    FMiniCutoff = U32(FBytes, 0x38);
    FFirstDirSector = U32(FBytes, 0x30);
    FFirstMiniFatSector = U32(FBytes, 0x3C);
    // The sectors of the allocation table: 109 in the header, the rest in a chain of DIFAT sectors.
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < 109; ++i) {
      uint32_t s = U32(FBytes, 0x4C + 4 * i);
      if (s != FreeSector) fatSectors.push_back(s);
    }
    uint32_t difat = U32(FBytes, 0x44);
    for (size_t guard = 0; difat != EndOfChain && difat != FreeSector; ++guard) {
      std::string sector;
      if (guard > FBytes.size() / FSectorSize || !Sector(difat, sector)) return false;
      for (size_t i = 0; i + 1 < FSectorSize / 4; ++i) {
        uint32_t s = U32(sector, 4 * i);
        if (s != FreeSector) fatSectors.push_back(s);
      }
      difat = U32(sector, FSectorSize - 4);
    }
    if (fatSectors.size() > MaxSectors) return false;
    std::string fat;
    for (uint32_t s : fatSectors) {
      std::string sector;
      if (!Sector(s, sector)) return false;
      fat += sector;
    }
    FFat = Table(fat);
    return true;
  }

  bool Sector(uint32_t index, std::string& out) const {
    size_t at = HeaderSize + static_cast<size_t>(index) * FSectorSize;
    if (index >= MaxSectors || at + FSectorSize > FBytes.size()) return false;
    out = FBytes.substr(at, FSectorSize);
    return true;
  }

  // A chain of sectors of the file, cut to size (SIZE_MAX: the whole chain).
  std::optional<std::string> Chain(uint32_t start, size_t size) const {
    const std::vector<uint32_t>& table = FFat;
    std::string data;
    std::vector<bool> seen(table.size());
    for (uint32_t s = start; s != EndOfChain && data.size() < size;) {
      std::string sector;
      if (s >= table.size() || seen[s] || !Sector(s, sector)) return std::nullopt;
      seen[s] = true;
      data += sector;
      s = table[s];
    }
    if (size != SIZE_MAX) {
      if (data.size() < size) return std::nullopt;
      data.resize(size);
    }
    return data;
  }

  // A chain of mini sectors inside the mini stream.
  static std::optional<std::string> ChainIn(const std::string& stream, uint32_t start,
                                            const std::vector<uint32_t>& table, size_t sectorSize,
                                            size_t size) {
    std::string data;
    std::vector<bool> seen(table.size());
    for (uint32_t s = start; s != EndOfChain && data.size() < size;) {
      size_t at = static_cast<size_t>(s) * sectorSize;
      if (s >= table.size() || seen[s] || at + sectorSize > stream.size()) return std::nullopt;
      seen[s] = true;
      data += stream.substr(at, sectorSize);
      s = table[s];
    }
    if (data.size() < size) return std::nullopt;
    data.resize(size);
    return data;
  }

  const std::string& FBytes;
  size_t FSectorSize = 512;
  uint32_t FMiniCutoff = 4096;
  uint32_t FFirstDirSector = EndOfChain;
  uint32_t FFirstMiniFatSector = EndOfChain;
  std::vector<uint32_t> FFat;
};

// A 32-bit length (the terminating zero included) and the characters.
bool ReadLengthPrefixed(const std::string& s, size_t& at, AnsiString& text) {
  if (at + 4 > s.size()) return false;
  uint32_t n = 0;
  for (size_t i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  at += 4;
  if (n > s.size() - at) return false;
  text = s.substr(at, n);
  at += n;
  size_t zero = text.find('\0');
  if (zero != AnsiString::npos) text.resize(zero);
  return true;
}

}  // namespace

AnsiString CompoundFileObjectType(const std::string& bytes) {
  auto compObj = TCompoundFile(bytes).Stream(u"\u0001CompObj");
  if (!compObj) return "";
  // A 28-byte header, the user type, the clipboard format (a length, then a name or, for a
  // negative length, a format number) and the program identifier.
  size_t at = 28;
  AnsiString userType;
  if (!ReadLengthPrefixed(*compObj, at, userType)) return "";
  if (!userType.empty()) return userType;
  if (at + 4 > compObj->size()) return "";
  int32_t marker = 0;
  for (size_t i = 0; i < 4; ++i)
    marker |=
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>((*compObj)[at + i])) << (8 * i));
  AnsiString format;
  if (marker == -1 || marker == -2)
    at += 8;
  else if (!ReadLengthPrefixed(*compObj, at, format))
    return "";
  AnsiString progId;
  if (!ReadLengthPrefixed(*compObj, at, progId)) return "";
  return progId;
}
