/*
 * Copies the block's bytes out and builds a metafile from them; the owner frees the block on every
 * return path.
 */
#include "plugins/pluginmetafile.h"

#include <cstdint>

#include "plugins/probing.h"

HENHMETAFILE TakePluginMetafile(HGLOBAL Block) {
  const TOwnedGlobalBlock owned(Block);
  const AnsiString bytes = owned.Bytes();
  if (bytes.empty() || bytes.size() > UINT32_MAX) return nullptr;
  return SetEnhMetaFileBits(static_cast<uint32_t>(bytes.size()),
                            reinterpret_cast<const uint8_t*>(bytes.data()));
}
