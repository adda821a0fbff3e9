#include "forms/fieldclipboard.h"

#include <cstring>

#include "core/virtarray.h"
#include "platform/rtl/streams.h"
#include "records/singleentry.h"

namespace {

void PutLE(std::string& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLE(const std::string& in, size_t at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint32_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
  return value;
}

}  // namespace

const char* ArrayFormatName(int32_t fieldType) {
  switch (fieldType) {
    case 3:
      return kRealArrayFormat;
    case 4:
      return kEnumeratedArrayFormat;
    case 5:
      return kIntegerArrayFormat;
    case 6:
      return kAnsiStringArrayFormat;
    case 7:
      return kListArrayFormat;
    case 9:
      return kBooleanArrayFormat;
    case 14:
      return kDateArrayFormat;
    default:
      return nullptr;
  }
}

std::string EncodeArrayBlock(const TArrayBlock& block) {
  std::string out;
  out.reserve(block.Stream.size() + 4);
  PutLE(out, block.ColumnCount, 2);
  out.push_back(block.IsRange ? 1 : 0);
  out.push_back(block.IsAtomAssigned ? 1 : 0);
  out += block.Stream;
  return out;
}

std::optional<TArrayBlock> DecodeArrayBlock(const std::string& bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const auto range = static_cast<uint8_t>(bytes[2]);
  const auto atom = static_cast<uint8_t>(bytes[3]);
  if (range > 1 || atom > 1) return std::nullopt;
  TArrayBlock block;
  block.ColumnCount = static_cast<uint16_t>(GetLE(bytes, 0, 2));
  block.IsRange = range == 1;
  block.IsAtomAssigned = atom == 1;
  block.Stream = bytes.substr(4);
  return block;
}

bool ArrayBlockFits(const TArrayBlock& block, uint16_t columnCount, bool isRange, bool isAtomAssigned) {
  return block.ColumnCount == columnCount && block.IsRange == isRange &&
         block.IsAtomAssigned == isAtomAssigned;
}

std::string ArrayBlockOf(TSingleEntry& value, uint16_t columnCount) {
  TMemoryStream stream;
  value.SaveToStream(stream);
  TArrayBlock block{columnCount, value.FIsRange, value.FIsAtomAssigned, {}};
  block.Stream.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  return EncodeArrayBlock(block);
}

bool ReadArrayBlock(const std::string& bytes, uint16_t columnCount, TSingleEntry& value) {
  const auto block = DecodeArrayBlock(bytes);
  if (!block || !ArrayBlockFits(*block, columnCount, value.FIsRange, value.FIsAtomAssigned)) return false;
  TMemoryStream stream;
  stream.Write(block->Stream.data(), static_cast<int64_t>(block->Stream.size()));
  stream.SetPosition(0);
  const int32_t read = value.LoadFromStream(stream, true, true);
  return read >= 0 && read == stream.Size();
}

std::string EncodeSelectedReals(const std::vector<float>& values) {
  std::string out(values.size() * 4, '\0');
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], 4);
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
  }
  return out;
}

std::vector<float> DecodeSelectedReals(const std::string& bytes) {
  std::vector<float> values(bytes.size() / 4);
  for (size_t i = 0; i < values.size(); ++i) {
    const uint32_t bits = GetLE(bytes, i * 4, 4);
    std::memcpy(&values[i], &bits, 4);
  }
  return values;
}

std::string EncodeCustomData(const TCustomDataBlock& block) {
  std::string out(block.TypeID.begin(), block.TypeID.end());
  PutLE(out, static_cast<uint32_t>(block.Data.size()), 4);
  out += block.Data;
  return out;
}

std::optional<TCustomDataBlock> DecodeCustomData(const std::string& bytes) {
  if (bytes.size() < 20) return std::nullopt;
  const auto length = static_cast<int32_t>(GetLE(bytes, 16, 4));
  if (length < 0 || static_cast<uint64_t>(length) > bytes.size() - 20) return std::nullopt;
  TCustomDataBlock block;
  std::memcpy(block.TypeID.data(), bytes.data(), 16);
  block.Data = bytes.substr(20, static_cast<size_t>(length));
  return block;
}

bool CorrectAtomList(TListar& atoms, const TListar& newEnumerator) {
  bool dropped = false;
  uint32_t i = 1;
  while (i <= atoms.MaxIndex()) {
    const uint16_t old = atoms.GetData(i);
    const uint16_t mapped = (old != 0 && old <= newEnumerator.MaxIndex()) ? newEnumerator.GetData(old) : 0;
    if (mapped != 0) {
      atoms.PutData(i, mapped);
      ++i;
    } else {
      atoms.Delete(i, 1);
      dropped = true;
    }
  }
  return dropped;
}

std::string TableText(const std::vector<std::vector<std::string>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      out += row[c];
    }
    out += "\r\n";
  }
  return out;
}
