/*
 * Reads and writes a list of single-precision values behind a count, turning stream and file
 * exceptions into result codes. Reading fills a local list and hands it over only when complete.
 * Writing prepares the bytes in memory, sends them to an atomic file and commits last, so an early
 * return leaves the existing file in place.
 */
#include "analysis/diversityprofile.h"

#include <cstdint>
#include <memory>

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

TProfileResult ReadDiversityProfile(const AnsiString& FileName, std::vector<float>& Values) {
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyNone);
  } catch (const Exception&) {
    return TProfileResult::CannotOpen;
  }
  try {
    const int64_t size = file->Size();
    if (size < 4) return TProfileResult::CannotRead;
    const int32_t count = file->ReadInt32();
    // A 20-byte file has room for (20 - 4) / 4 = 4 values, so a count of 5 is refused; extra bytes
    // at the end are accepted.
    if (count < 0 || int64_t{count} > (size - 4) / 4) return TProfileResult::CannotRead;
    std::vector<float> values;
    values.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) values.push_back(file->ReadSingle());
    Values = std::move(values);
    return TProfileResult::Ok;
  } catch (const Exception&) {
    return TProfileResult::CannotRead;
  }
}

TProfileResult WriteDiversityProfile(const AnsiString& FileName, const std::vector<float>& Values) {
  TMemoryStream bytes;
  bytes.WriteInt32(static_cast<int32_t>(Values.size()));
  for (const float v : Values) bytes.WriteSingle(v);
  std::unique_ptr<TAtomicFile> file;
  TStream* stream = nullptr;
  try {
    file = std::make_unique<TAtomicFile>(FileName);
    stream = &file->Stream();
  } catch (const Exception&) {
    return TProfileResult::CannotCreate;
  }
  try {
    if (stream->Write(bytes.Memory(), bytes.Size()) != bytes.Size()) return TProfileResult::DiskFull;
    // The data is flushed before Commit, so that the rename does not expose contents still waiting
    // to be written.
    if (auto* onDisk = dynamic_cast<TFileStream*>(stream)) onDisk->FlushToDisk();
  } catch (const Exception&) {
    return TProfileResult::DiskFull;
  }
  try {
    file->Commit();
  } catch (const Exception&) {
    return TProfileResult::CannotCreate;
  }
  return TProfileResult::Ok;
}
