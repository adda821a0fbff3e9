#pragma once
// The bookmark file ".bmk" beside a database's definition file keeps the marks of the window's
// record list and the heights of its grid rows between two openings (integers 32-bit
// little-endian): the navigator's W mark words, then n (the grid's data rows), then n heights.
// A file is used only for a list whose word count is W and only when its size is exactly
// 4 W + 4 + 4 n: a file written for another record count would put heights into mark words and
// mark records the user never marked.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "platform/rtl/types.h"

// Heights are taken only for fewer than this many rows.
inline constexpr int32_t BookmarkRowLimit = 20;

struct TBookmarkData {
  std::vector<uint8_t> Marks;       // the mark words' bytes
  std::vector<int32_t> RowHeights;  // rows 1..n; empty when n lies outside 1..19
};

// "<base>.bmk" for a database whose files are "<base>.*".
AnsiString BookmarkFileName(const AnsiString& DatabaseBase);

// The file's marks and heights for a list of RecordCount records; nothing when the file is
// missing, unreadable or does not fit that list.
std::optional<TBookmarkData> ReadBookmarkFile(const AnsiString& FileName, int32_t RecordCount);

// The file is read into a list of every record in physical order, so the marks of the list shown
// (a subset or another order: logical record k + 1 marked in Marks, its physical number in cell k of
// List) are stored over that full list: MarkWordCount(PhysicalCount) words, the bit of each marked
// record's physical number. Stored by logical position they would mark other records next time.
std::unique_ptr<TVirtArray> PhysicalOrderMarks(const TVirtArray& Marks, const TInt32List& List,
                                               int32_t PhysicalCount);

// Replaces the file by the words of Marks and the heights; a failure leaves the old file and
// gives false.
bool WriteBookmarkFile(const AnsiString& FileName, const TVirtArray& Marks,
                       const std::vector<int32_t>& RowHeights);
