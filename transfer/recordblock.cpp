#include "transfer/recordblock.h"

#include <cstdint>

#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"

namespace {

// A stream that reads a block in place.
class TBlockStream : public TMemoryStream {
 public:
  explicit TBlockStream(const std::string& Block) {
    SetPointer(const_cast<char*>(Block.data()), static_cast<int64_t>(Block.size()));
  }
  ~TBlockStream() override { SetPointer(nullptr, 0); }
};

// The count word of a field list that some database wrote: at least one field, and no bits above
// the version bit (a list holds fewer fields than the version bit's value).
bool PlausibleFieldCount(const std::string& Block) {
  if (Block.size() < 2) return false;
  const auto word =
      static_cast<uint16_t>(static_cast<uint8_t>(Block[0]) | static_cast<uint8_t>(Block[1]) << 8);
  const auto count = static_cast<uint16_t>(word & ~SchemaVersionBit);
  return count > 0 && count < SchemaVersionBit;
}

}  // namespace

bool WriteRecordBlock(const TFullDBContent& Fields, TFullEntryContent& Record, std::string& Block) {
  TMemoryStream stream;
  if (Fields.SaveToStream(stream, -1, RecordBlockDataVersion) < 0 || Record.SaveToStream(stream, -1) < 0)
    return false;
  Block.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  return true;
}

bool ReadRecordBlock(const std::string& Block, TListMaintain* Lists, TRecordBlock& Result) {
  if (!PlausibleFieldCount(Block)) return false;
  TBlockStream stream(Block);
  auto fields = std::make_unique<TFullDBContent>();
  if (fields->LoadFromStream(stream, RecordBlockDataVersion) < 0) return false;
  auto record = std::make_unique<TFullEntryContent>(fields.get(), Lists, 0, 0);
  if (record->LoadFromStream(stream, true, true, -1) < 0) return false;
  Result.Fields = std::move(fields);
  Result.Record = std::move(record);
  return true;
}
