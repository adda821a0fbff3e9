#pragma once
// Read-ahead buffering for readers that take large files in many small pieces: TReadFast keeps a
// 65,500-byte buffer and refills it in place; BufferedBlockRead is the older form on a buffer and
// counters that the caller holds.

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

class File;

inline constexpr int32_t ReadFastBufferSize = 65500;
using TDescrType = std::array<uint8_t, ReadFastBufferSize>;

class TReadFast : public TObject {
 public:
  // 1-based buffer position of the next byte to hand out, and the number of valid bytes held.
  // A caller that repositions the file itself resets CP to 1 and NT to 0.
  int32_t CP() const { return FCP; }
  void SetCP(int32_t value) { FCP = value; }
  int32_t NT() const { return FNT; }
  void SetNT(int32_t value) { FNT = value; }

  // Reads count bytes at the logical position of a file opened for block reading (record size 1)
  // or of an operating-system handle; false when not all count bytes were there (the missing part
  // of buffer is then left as it was). ReadHandle refuses handles below 1.
  bool Read(File& file, void* buffer, int32_t count);
  bool ReadHandle(int handle, void* buffer, int32_t count);

 private:
  template <class Source>
  bool ReadFrom(Source& source, void* buffer, int32_t count);

  int32_t FCP = 1;
  int32_t FNT = 0;
  TDescrType FReadBuffer{};
};

// Reads size bytes through the caller's buffer and counters (count 0 to start). The buffer is
// refilled when it is empty, or when more than 50,000 of a full buffer's bytes were handed out.
// The end of the data is not reported: past it dest receives only the bytes still buffered.
void BufferedBlockRead(File& file, void* dest, uint16_t size, TDescrType& buffer, uint16_t& count,
                       uint16_t& pos);
