/*
 * Decodes a lookup answer by moving one position through the buffer: the flag byte, two
 * length-prefixed texts, then whatever is left as a stream for the molecule loader. Each step
 * starts where the one before it stopped, so the order is fixed and the first failure ends the
 * decoding.
 */
#include "shell/casanswer.h"

#include <exception>

#include "molecule/simplemolecule.h"
#include "platform/rtl/streams.h"

namespace {

// The record's bytes in place; a read that the buffer's end cuts short is noted, since the record
// reader itself ends quietly there.
class TAnswerStream : public TMemoryStream {
 public:
  TAnswerStream(const uint8_t* Bytes, size_t Size) {
    // The cast drops const only to suit SetPointer; Write below stores nothing, so it leaves the
    // caller's bytes unchanged.
    SetPointer(const_cast<uint8_t*>(Bytes), static_cast<int64_t>(Size));
  }
  int64_t Read(void* Buffer, int64_t Count) override {
    const int64_t read = TMemoryStream::Read(Buffer, Count);
    if (read < Count) FCut = true;
    return read;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  bool Cut() const { return FCut; }

 private:
  bool FCut = false;
};

bool ReadText(const uint8_t* Buffer, size_t Size, size_t& Pos, AnsiString& Text) {
  if (Size - Pos < 2) return false;
  const size_t length = Buffer[Pos] | size_t{Buffer[Pos + 1]} << 8;
  Pos += 2;
  // Pos never exceeds Size, so the subtraction cannot wrap. Length bytes 05 01 give 5 + 256 = 261.
  if (Size - Pos < length) return false;
  Text.assign(reinterpret_cast<const char*>(Buffer + Pos), length);
  Pos += length;
  return true;
}

}  // namespace

bool ReadCASAnswer(const uint8_t* Buffer, size_t Size, TCASAnswer& Answer, TSimpleMolecule& Molecule) {
  if (Size < 1) return false;
  size_t pos = 1;
  Answer.Confirmed = Buffer[0] != 0;
  if (!ReadText(Buffer, Size, pos, Answer.Name) || !ReadText(Buffer, Size, pos, Answer.CAS)) return false;
  TAnswerStream record(Buffer + pos, Size - pos);
  try {
    // A positive result alone is not enough: a record that ended early may still count as loaded.
    return Molecule.LoadFromStreamEx(record, true, true) > 0 && !record.Cut();
  } catch (const std::exception&) {
    return false;
  }
}
