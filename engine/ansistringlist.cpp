/*
 * Edits a list of length-limited texts and converts it to and from one flat buffer. Texts pass
 * through Stored on the way in, so their lengths fit the 16-bit prefix that fillBuffer writes. The
 * buffer does not hold the number of items: whoever keeps it must keep Count() as well and hand it
 * to readFromBuffer.
 */
#include "engine/ansistringlist.h"

#include <cstring>

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

void TANSIStringList::SetCapacity(int32_t NewCapacity) {
  if (NewCapacity <= Count())
    FItems.shrink_to_fit();
  else
    FItems.reserve(static_cast<size_t>(NewCapacity));
}

void TANSIStringList::add(std::string_view Value) {
  FItems.push_back(Stored(Value));
}

void TANSIStringList::insert(int32_t Index, std::string_view Value) {
  // Count() itself is allowed and inserts at the end.
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, Stored(Value));
}

void TANSIStringList::Delete(int32_t Index) {
  // On an empty list the limit is -1, so every index throws.
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
}

void TANSIStringList::setString(int32_t Index, std::string_view Value) {
  if (Index >= 0 && Index < Count()) FItems[static_cast<size_t>(Index)] = Stored(Value);
}

void TANSIStringList::CheckIndex(int32_t Index, int32_t Limit) const {
  if (Index < 0 || Index > Limit) throw EListError(Format("List index out of bounds (%d)", Index));
}

int64_t TANSIStringList::getBufferSize() const {
  int64_t size = 0;
  for (const AnsiString& item : FItems) size += 2 + static_cast<int64_t>(item.size());
  return size;
}

// data must have room for getBufferSize() bytes, taken with the list unchanged since; nothing here
// checks it. A text of 300 bytes gets the prefix 2C 01.
int64_t TANSIStringList::fillBuffer(char* data) const {
  char* p = data;
  for (const AnsiString& item : FItems) {
    const auto length = static_cast<uint16_t>(item.size());
    p[0] = static_cast<char>(length & 0xFF);
    p[1] = static_cast<char>(length >> 8);
    std::memcpy(p + 2, item.data(), length);
    p += 2 + length;
  }
  return p - data;
}

bool TANSIStringList::readFromBuffer(int32_t nData, const char* data, int64_t Size) {
  FItems.clear();
  if (nData < 0) return false;
  // Every item takes at least its two length bytes: a count the buffer cannot hold fails before
  // anything is allocated.
  if (static_cast<int64_t>(nData) * 2 > Size) return false;
  FItems.reserve(static_cast<size_t>(nData));
  int64_t at = 0;
  for (int32_t i = 0; i < nData; ++i) {
    if (Size - at < 2) break;
    // Without the casts a byte above 7F could be read as negative where char is signed. 2C 01
    // gives 44 + 256 = 300.
    const int64_t length = static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8;
    at += 2;
    if (Size - at < length) break;
    FItems.emplace_back(data + at, static_cast<size_t>(length));
    at += length;
  }
  // A break above leaves too few items, and bytes left over leave at short of Size; either way the
  // partial list is dropped. Zero items in zero bytes succeed.
  if (static_cast<int32_t>(FItems.size()) == nData && at == Size) return true;
  FItems.clear();
  return false;
}
