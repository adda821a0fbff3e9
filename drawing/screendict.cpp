/*
 * Turns the built-in hexadecimal texts into bytes and parses a dictionary stream into records that
 * own their molecules. Each entry's size is worked out from its atom and bond counts and compared
 * with the bytes left before the molecule is loaded.
 */
#include "drawing/screendict.h"

#include "drawing/screendictdata.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"

namespace {

constexpr int64_t RawHeaderSize = 6, RawTrailerSize = 24, AtomRecordSize = 120, BondRecordSize = 16;

// Lower-case digits are rejected too.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw EInOutError("Bad stream format");
}

[[noreturn]] void BadFormat() {
  throw EInOutError("Bad stream format");
}

}  // namespace

std::vector<uint8_t> DecodeBuiltinScreenStream() {
  std::vector<uint8_t> out;
  for (const char* text : ScreenDictionaryTexts)
    for (const char* p = text; p[0] != 0 && p[1] != 0; p += 2)
      out.push_back(static_cast<uint8_t>(HexDigit(p[0]) * 16 + HexDigit(p[1])));
  return out;
}

std::vector<TScreenDictionaryRecord> ReadScreenDictionary(TStream& Stream) {
  if (Stream.Size() - Stream.Position() < 8 || Stream.ReadUInt32() != ScreenDictionaryMagic) BadFormat();
  Stream.ReadInt32();  // version
  std::vector<TScreenDictionaryRecord> entries;
  // A single byte left at the end is not taken as an entry.
  while (Stream.Position() < Stream.Size() - 1) {
    // The counts come from the stream: the records they announce must be there.
    const int64_t start = Stream.Position(), remaining = Stream.Size() - start;
    if (remaining < RawHeaderSize) BadFormat();
    const int64_t atoms = Stream.ReadUInt16(), bonds = Stream.ReadUInt16();
    // The counts were only peeked at; the molecule is loaded from the entry's start.
    Stream.SetPosition(start);
    const int64_t size = RawHeaderSize + atoms * AtomRecordSize + bonds * BondRecordSize + RawTrailerSize;
    // The 5 is the key and flag after a molecule with atoms: one atom and no bonds need 6 + 120 +
    // 24 + 5 = 155 bytes.
    if (size + (atoms > 0 ? 5 : 0) > remaining) BadFormat();
    auto mol = std::make_unique<TSimpleMolecule>();
    mol->LoadAllFromStream(Stream);
    // An entry without atoms has no key or flag, so the next one starts right here.
    if (mol->FAtom->NAtoms() == 0) continue;
    TScreenDictionaryRecord e;
    e.Key = Stream.ReadInt32();
    e.StructureOnly = Stream.ReadUInt8() == 1;
    e.Structure = std::move(mol);
    entries.push_back(std::move(e));
  }
  return entries;
}
