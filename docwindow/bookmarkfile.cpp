#include "docwindow/bookmarkfile.h"

#include <cstring>

#include "forms/navmarks.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

namespace {

int32_t LittleEndian32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

void PutLittleEndian32(std::vector<uint8_t>& bytes, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

AnsiString BookmarkFileName(const AnsiString& DatabaseBase) {
  return DatabaseBase + ".bmk";
}

std::optional<TBookmarkData> ReadBookmarkFile(const AnsiString& FileName, int32_t RecordCount) {
  try {
    TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = file.Size();
    const int64_t markBytes = int64_t{4} * MarkWordCount(RecordCount);
    if (size < markBytes + 4) return std::nullopt;
    TBookmarkData data;
    data.Marks.resize(static_cast<size_t>(markBytes));
    uint8_t count[4];
    if (file.Read(data.Marks.data(), markBytes) != markBytes || file.Read(count, 4) != 4) return std::nullopt;
    const int64_t rows = LittleEndian32(count);
    if (rows < 0 || size != markBytes + 4 + 4 * rows) return std::nullopt;
    if (rows > 0 && rows < BookmarkRowLimit) {
      std::vector<uint8_t> heights(static_cast<size_t>(4 * rows));
      if (file.Read(heights.data(), static_cast<int64_t>(heights.size())) !=
          static_cast<int64_t>(heights.size()))
        return std::nullopt;
      for (size_t i = 0; i < heights.size(); i += 4) data.RowHeights.push_back(LittleEndian32(&heights[i]));
    }
    return data;
  } catch (const Exception&) {
    return std::nullopt;  // the file is optional
  }
}

std::unique_ptr<TVirtArray> PhysicalOrderMarks(const TVirtArray& Marks, const TInt32List& List,
                                               int32_t PhysicalCount) {
  auto stored = std::make_unique<TVirtArray>(MarkWordCount(PhysicalCount), 4);
  for (int32_t k = 1; k <= List.Count(); ++k) {
    const int32_t physical = List.AsLongint(k - 1);
    if (physical >= 1 && physical <= PhysicalCount && GetVirtArrayBit(&Marks, static_cast<uint64_t>(k)))
      SetVirtArrayBit(stored.get(), static_cast<uint64_t>(physical), true);
  }
  return stored;
}

bool WriteBookmarkFile(const AnsiString& FileName, const TVirtArray& Marks,
                       const std::vector<int32_t>& RowHeights) {
  std::vector<uint8_t> bytes;
  for (uint32_t i = 1; i <= Marks.MaxIndex(); ++i) {
    uint32_t word = 0;
    std::memcpy(&word, Marks.ItemPtr(i), 4);
    PutLittleEndian32(bytes, word);
  }
  PutLittleEndian32(bytes, static_cast<uint32_t>(RowHeights.size()));
  for (int32_t h : RowHeights) PutLittleEndian32(bytes, static_cast<uint32_t>(h));
  try {
    AtomicReplace(FileName,
                  [&](TStream& s) { s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); });
    return true;
  } catch (const Exception&) {
    return false;
  }
}
