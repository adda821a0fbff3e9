// The multiplet list a multiplet control shows, read from and written to its stored form.
#include "forms/ui/multipletcontrols.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"

// The list is reset first, so empty input leaves nothing of the previous record. Bytes the list
// cannot read are kept in FUnread.
void TShownMultiplets::Load(int32_t Length, const void* Data) {
  FUnread.clear();
  FList.LoadFromStream(nullptr);
  if (Length <= 0 || !Data) return;
  TMyMemoryStream stream;
  stream.IncludePointer(const_cast<void*>(Data), Length);
  if (FList.LoadFromStream(&stream)) return;
  const auto* bytes = static_cast<const uint8_t*>(Data);
  FUnread.assign(bytes, bytes + Length);
}

std::vector<uint8_t> TShownMultiplets::Save(bool IsModified) {
  // Unreadable data goes back byte for byte while the user has changed nothing. Once modified, the
  // list is written in its place.
  if (!FUnread.empty() && !IsModified) return FUnread;
  TMemoryStream stream;
  FList.SaveToStream(stream);
  const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
  return std::vector<uint8_t>(bytes, bytes + stream.Size());
}
