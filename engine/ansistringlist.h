#pragma once
// A list of 8-bit texts of up to 65,535 bytes each, as the text index keeps them: an empty text is an
// empty item, a longer text is kept as its first 65,535 bytes.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

inline constexpr size_t MaxANSIStringLength = 65535;

class TANSIStringList : public TObject {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  int32_t Capacity() const { return static_cast<int32_t>(FItems.capacity()); }
  // Room for at least NewCapacity items; a capacity at or below the count fits the list to its count.
  void SetCapacity(int32_t NewCapacity);

  void add(std::string_view Value);
  // EListError outside 0..Count.
  void insert(int32_t Index, std::string_view Value);
  // EListError outside 0..Count - 1.
  void Delete(int32_t Index);
  // Empty for an empty item or an index out of range.
  AnsiString getString(int32_t Index) const { return AnsiString(View(Index)); }
  std::string_view View(int32_t Index) const {
    return Index >= 0 && Index < Count() ? std::string_view(FItems[static_cast<size_t>(Index)])
                                         : std::string_view();
  }
  // Nothing for an index out of range.
  void setString(int32_t Index, std::string_view Value);
  void Clear() { FItems.clear(); }

  // The buffer form: every item in list order as its 16-bit little-endian length and its bytes.
  int64_t getBufferSize() const;
  // Writes the buffer form into data (getBufferSize bytes); the number of bytes written.
  int64_t fillBuffer(char* data) const;
  // Sets the list to the nData items of a buffer of Size bytes; false, the list empty, when an item
  // runs past the buffer or bytes are left over.
  bool readFromBuffer(int32_t nData, const char* data, int64_t Size);

 private:
  static AnsiString Stored(std::string_view Value) {
    return AnsiString(Value.substr(0, MaxANSIStringLength));
  }
  void CheckIndex(int32_t Index, int32_t Limit) const;

  std::vector<AnsiString> FItems;
};
