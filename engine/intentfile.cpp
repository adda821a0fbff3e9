/*
 * Turns intent notes into checksummed bytes and back, and keeps the current note in a file that
 * stays open between operations. Encoding fills in the length and then the checksum once the items
 * are laid out; decoding verifies the start, length and checksum before it parses an item.
 * TIntentFile encodes into one reused buffer and remembers whether the file is empty or holds a
 * whole note of known length. It drops that knowledge before each write and restores it only on
 * success, so a failed write leads the next one to cut the file first.
 */
#include "engine/intentfile.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/datafiles.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"

namespace {

constexpr char kMagic[] = "ZIN1";
constexpr size_t kHeaderSize = 12;  // magic, length, item count
constexpr size_t kCheckSize = 4;
// A write needs the most: 8 bytes of head, 8 of offset and 4 of length. The value only sizes the
// reservation.
constexpr size_t kItemRoom = 20;  // an item's head and numbers, at most (a write's)
// These numbers are stored in the file, so changing one would make notes already on disk
// unreadable or give them another meaning.
enum : uint8_t { kWrite = 1, kAppend = 2, kReplacement = 3, kDefinition = 4, kRemoval = 5 };
// An in-place write never reaches beyond what a data file's 32-bit addresses can hold.
constexpr uint64_t kMaxOffset = std::numeric_limits<int32_t>::max();

// CRC-32 (the polynomial of zip and PNG), eight bytes a step: a note is checked for every append.
uint32_t Crc32(std::string_view Bytes) {
  // Built once, on first use. table[0] advances the checksum by one byte, and table[n][i] is the
  // effect of byte i followed by n zero bytes, which lets eight lookups be combined in one step.
  static const std::array<std::array<uint32_t, 256>, 8> table = [] {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (size_t n = 1; n < t.size(); ++n)
      for (uint32_t i = 0; i < 256; ++i) t[n][i] = t[0][t[n - 1][i] & 0xFF] ^ (t[n - 1][i] >> 8);
    return t;
  }();
  // The step through uint8_t matters where char is signed: byte 0xFF would otherwise widen to
  // 0xFFFFFFFF.
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(Bytes[i])); };
  uint32_t crc = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= Bytes.size(); i += 8) {
    // The first byte of the group still has seven bytes after it and so uses table 7, while the
    // last uses table 0. Assembling the word from single bytes makes the result independent of the
    // machine's byte order.
    const uint32_t low = crc ^ (byte(i) | (byte(i + 1) << 8) | (byte(i + 2) << 16) | (byte(i + 3) << 24));
    crc = table[7][low & 0xFF] ^ table[6][(low >> 8) & 0xFF] ^ table[5][(low >> 16) & 0xFF] ^
          table[4][low >> 24] ^ table[3][byte(i + 4)] ^ table[2][byte(i + 5)] ^ table[1][byte(i + 6)] ^
          table[0][byte(i + 7)];
  }
  // Handles the up to 7 bytes left over: 20 bytes take two steps of eight and four single ones.
  for (; i < Bytes.size(); ++i) crc = table[0][(crc ^ byte(i)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Writes the low byte first and drops whatever lies above the given width: 0x1234 in 2 bytes
// becomes 34 12. Bytes must not exceed 8.
void Put(std::string& Out, uint64_t Value, int Bytes) {
  char bytes[8];
  for (int i = 0; i < Bytes; ++i) bytes[i] = static_cast<char>((Value >> (8 * i)) & 0xFF);
  Out.append(bytes, static_cast<size_t>(Bytes));
}

void PutHead(std::string& Out, uint8_t Kind, int32_t Table, int32_t FileNumber) {
  Put(Out, Kind, 1);
  Put(Out, static_cast<uint64_t>(Table), 1);
  Put(Out, 0, 2);
  Put(Out, static_cast<uint32_t>(FileNumber), 4);
}

// Reads little-endian numbers from a note, never past its end.
class TNoteReader {
 public:
  explicit TNoteReader(std::string_view Bytes) : FBytes(Bytes) {}
  bool Get(uint64_t& Value, size_t Bytes) {
    // FPos never passes the end, so the subtraction can't wrap, and comparing with the remainder
    // avoids a sum that a huge length could overflow. A failed read leaves Value and the position
    // unchanged.
    if (FBytes.size() - FPos < Bytes) return false;
    Value = 0;
    for (size_t i = 0; i < Bytes; ++i) Value |= uint64_t{static_cast<uint8_t>(FBytes[FPos + i])} << (8 * i);
    FPos += Bytes;
    return true;
  }
  bool Take(std::string& Out, uint64_t Length) {
    if (FBytes.size() - FPos < Length) return false;
    Out.assign(FBytes.substr(FPos, Length));
    FPos += Length;
    return true;
  }
  bool AtEnd() const { return FPos == FBytes.size(); }

 private:
  std::string_view FBytes;
  size_t FPos = 0;
};

// Stops at the first item that doesn't fit, so an inflated count ends when the bytes run out and
// nothing is reserved from it. Note may be partly filled on false; DecodeIntentNote resets it.
// Bytes left after the last item also fail the note.
bool ReadItems(TNoteReader& In, uint64_t Count, TIntentNote& Note) {
  for (uint64_t i = 0; i < Count; ++i) {
    uint64_t kind = 0, table = 0, zero = 0, number = 0;
    if (!In.Get(kind, 1) || !In.Get(table, 1) || !In.Get(zero, 2) || !In.Get(number, 4)) return false;
    if (table >= 4 || zero != 0 || number > static_cast<uint64_t>(MaxDataFileCount)) return false;
    const auto t = static_cast<int32_t>(table);
    const auto n = static_cast<int32_t>(number);
    uint64_t value = 0, length = 0;
    std::string bytes;
    // Each kind carries this 8-byte number: an offset, an end, a file size, or 0 for a removal.
    if (!In.Get(value, 8) || value > kMaxOffset) return false;
    switch (kind) {
      case kWrite:
        // With value capped at 2147483647 and length at 32 bits, the 64-bit sum can't overflow.
        // Offset 2147483640 is accepted with 7 bytes and refused with 10.
        if (!In.Get(length, 4) || value + length > kMaxOffset || !In.Take(bytes, length)) return false;
        Note.Writes.push_back({t, n, static_cast<int64_t>(value), std::move(bytes)});
        break;
      case kAppend:
        Note.Appends.push_back({t, n, static_cast<int64_t>(value)});
        break;
      case kReplacement:
        if (!In.Get(length, 2) || length == 0 || !In.Take(bytes, length)) return false;
        Note.Replacements.push_back({t, n, std::move(bytes), static_cast<int64_t>(value)});
        break;
      case kDefinition:
        // Table and number must be 0, and a second definition fails the whole note.
        if (t != 0 || n != 0 || !Note.Definitions.empty() || !In.Get(length, 2) || length == 0 ||
            !In.Take(bytes, length))
          return false;
        Note.Definitions.push_back({std::move(bytes), static_cast<int64_t>(value)});
        break;
      case kRemoval:
        if (value != 0) return false;
        Note.Removals.push_back({t, n});
        break;
      default:
        return false;
    }
  }
  return In.AtEnd();
}

}  // namespace

std::string EncodeIntentNote(const TIntentNote& Note) {
  std::string out;
  EncodeIntentNote(Note, out);
  return out;
}

// Kinds are written in a fixed order, whatever order the change made them in. A note with a single
// append takes 12 + 16 + 4 = 32 bytes.
void EncodeIntentNote(const TIntentNote& Note, std::string& out) {
  const size_t count = Note.Writes.size() + Note.Appends.size() + Note.Replacements.size() +
                       Note.Definitions.size() + Note.Removals.size();
  size_t bytes = 0;
  for (const TIntentNote::TWrite& w : Note.Writes) bytes += w.Bytes.size();
  for (const TIntentNote::TReplacement& r : Note.Replacements) bytes += r.NewFile.size();
  for (const TIntentNote::TDefinition& d : Note.Definitions) bytes += d.NewFile.size();
  out.clear();
  // Room for the whole note: it is made for every append.
  out.reserve(kHeaderSize + kCheckSize + count * kItemRoom + bytes);
  out.append(kMagic, 4);
  Put(out, 0, 4);  // the length, set below
  Put(out, count, 4);
  for (const TIntentNote::TWrite& w : Note.Writes) {
    PutHead(out, kWrite, w.Table, w.FileNumber);
    Put(out, static_cast<uint64_t>(w.Offset), 8);
    Put(out, w.Bytes.size(), 4);
    out += w.Bytes;
  }
  for (const TIntentNote::TAppend& a : Note.Appends) {
    PutHead(out, kAppend, a.Table, a.FileNumber);
    Put(out, static_cast<uint64_t>(a.End), 8);
  }
  for (const TIntentNote::TReplacement& r : Note.Replacements) {
    PutHead(out, kReplacement, r.Table, r.FileNumber);
    Put(out, static_cast<uint64_t>(r.Size), 8);
    Put(out, r.NewFile.size(), 2);
    out += r.NewFile;
  }
  for (const TIntentNote::TDefinition& d : Note.Definitions) {
    PutHead(out, kDefinition, 0, 0);
    Put(out, static_cast<uint64_t>(d.Size), 8);
    Put(out, d.NewFile.size(), 2);
    out += d.NewFile;
  }
  for (const TIntentNote::TRemoval& r : Note.Removals) {
    PutHead(out, kRemoval, r.Table, r.FileNumber);
    Put(out, 0, 8);
  }
  std::string length;
  // The length includes the checksum not yet appended, and must be in place before Crc32 runs,
  // because the checksum covers it too.
  Put(length, out.size() + kCheckSize, 4);
  out.replace(4, 4, length);
  Put(out, Crc32(out), 4);
}

TNoteReading DecodeIntentNote(std::string_view Bytes, TIntentNote& Note) {
  Note = TIntentNote{};
  if (Bytes.empty()) return TNoteReading::Empty;
  // Only as much of the magic as is present gets compared, so a file cut to "ZI" reads as
  // Incomplete while "ZX" is Damaged.
  const size_t magicSize = std::min<size_t>(Bytes.size(), 4);
  if (Bytes.substr(0, magicSize) != std::string_view(kMagic, magicSize)) return TNoteReading::Damaged;
  TNoteReader head(Bytes);
  uint64_t magic = 0, length = 0, count = 0;
  if (!head.Get(magic, 4) || !head.Get(length, 4) || !head.Get(count, 4)) return TNoteReading::Incomplete;
  // Besides rejecting an impossible length, this keeps length - kCheckSize below from wrapping.
  if (length < kHeaderSize + kCheckSize) return TNoteReading::Damaged;
  if (Bytes.size() < length) return TNoteReading::Incomplete;
  if (Bytes.size() > length) return TNoteReading::Damaged;
  const std::string_view body = Bytes.substr(0, length - kCheckSize);
  TNoteReader check(Bytes.substr(length - kCheckSize));
  uint64_t crc = 0;
  check.Get(crc, 4);
  // Checked before the items are parsed. The length alone doesn't prove a whole note: a Replace
  // cut short can leave a file of the right size with mixed bytes.
  if (crc != Crc32(body)) return TNoteReading::Incomplete;
  TNoteReader items(body.substr(kHeaderSize));
  if (!ReadItems(items, count, Note) || Note.Empty()) {
    Note = TIntentNote{};
    return TNoteReading::Damaged;
  }
  return TNoteReading::Complete;
}

AnsiString IntentFileName(const AnsiString& Base) {
  return Base + ".intent";
}

TIntentFile::~TIntentFile() {
  FileClose(FHandle);
}

// Opens on first need and returns at once afterwards; after a failure the handle stays negative,
// so the next call tries again. The content of a newly opened file counts as unknown, and the
// first Write cuts it.
bool TIntentFile::Open() {
  if (FHandle >= 0) return true;
  FHandle = FileExists(FFileName) ? FileOpen(FFileName, fmOpenReadWrite) : FileCreate(FFileName);
  return FHandle >= 0;
}

bool TIntentFile::Write(const TIntentNote& Note) {
  FNoteSize = -1;
  // Cutting the old note before writing ensures that no tail of a longer one stays behind the new
  // bytes, which decoding would take as Damaged. After a successful Clear the cut is skipped.
  if (!Open() || (!FEmpty && !FileTruncate(FHandle, 0)) || FileSeek(FHandle, 0, 0) != 0) return false;
  FEmpty = false;
  EncodeIntentNote(Note, FBytes);
  const auto size = static_cast<int64_t>(FBytes.size());
  if (FileWrite(FHandle, FBytes.data(), size) != size) return false;
  FNoteSize = size;
  return true;
}

bool TIntentFile::Replace(const TIntentNote& Note) {
  EncodeIntentNote(Note, FBytes);
  const auto size = static_cast<int64_t>(FBytes.size());
  // An unknown length is -1 and never equals size, so this also covers a file not yet opened or a
  // failed write. Equal lengths mean the single write at offset 0 covers the old note entirely.
  if (FNoteSize != size) return Write(Note);
  FNoteSize = -1;
  if (FileWriteAt(FHandle, 0, FBytes.data(), size) != size) return false;
  FNoteSize = size;
  return true;
}

bool TIntentFile::Clear() {
  FNoteSize = -1;
  // A failed cut leaves FEmpty false, so the next Write cuts the file again instead of writing
  // over an old note.
  FEmpty = Open() && FileTruncate(FHandle, 0);
  return FEmpty;
}

bool TIntentFile::Sync() {
  return Open() && FileFlush(FHandle);
}
