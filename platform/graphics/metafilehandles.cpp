/*
 * Names metafiles by 32-bit numbers in one table that owns them. A single lock guards the table in
 * every call that adds, finds, reads or deletes. Numbers count up from 1, and metafiles still
 * listed are deleted with the static table at program end.
 */
#include "platform/graphics/metafilehandles.h"

#include <map>
#include <mutex>

#include "platform/rtl/hostabi.h"

namespace {

struct TLiveMetafiles {
  std::mutex Lock;
  std::map<int32_t, HENHMETAFILE> Items;
  int32_t Last = 0;
  ~TLiveMetafiles() {
    for (auto& [handle, metafile] : Items) DeleteEnhMetaFile(metafile);
  }
};

TLiveMetafiles& Live() {
  static TLiveMetafiles live;
  return live;
}

}  // namespace

int32_t AddLiveMetafile(HENHMETAFILE Metafile) {
  if (!Metafile) return 0;
  TLiveMetafiles& live = Live();
  const std::lock_guard guard(live.Lock);
  // After the last 32-bit number there are no new handles: the metafile is not handed out.
  if (live.Last == INT32_MAX) {
    DeleteEnhMetaFile(Metafile);
    return 0;
  }
  live.Items.emplace(++live.Last, Metafile);
  return live.Last;
}

HENHMETAFILE LiveMetafile(int32_t Handle) {
  TLiveMetafiles& live = Live();
  const std::lock_guard guard(live.Lock);
  const auto found = live.Items.find(Handle);
  // The lock ends here, so the pointer is good only while no other thread deletes the handle.
  return found == live.Items.end() ? nullptr : found->second;
}

bool DeleteLiveMetafile(int32_t Handle) {
  TLiveMetafiles& live = Live();
  HENHMETAFILE metafile = nullptr;
  {
    const std::lock_guard guard(live.Lock);
    const auto found = live.Items.find(Handle);
    if (found == live.Items.end()) return false;
    metafile = found->second;
    // Removed under the lock, so of two threads deleting the same handle only one frees the
    // metafile.
    live.Items.erase(found);
  }
  return DeleteEnhMetaFile(metafile);
}

extern "C" __attribute__((visibility("default"))) uint32_t ZarnMetafileBits(int32_t Handle, uint32_t Size,
                                                                            uint8_t* Data) {
  TLiveMetafiles& live = Live();
  // Held during the copy, so that a delete on another thread cannot free the bytes midway.
  const std::lock_guard guard(live.Lock);
  const auto found = live.Items.find(Handle);
  return found == live.Items.end() ? 0 : GetEnhMetaFileBits(found->second, Size, Data);
}

extern "C" __attribute__((visibility("default"))) ZarnBool ZarnDeleteMetafile(int32_t Handle) {
  return DeleteLiveMetafile(Handle) ? 1 : 0;
}
