#pragma once
// The program's table of live metafiles handed to callers outside it (automation clients, plug-ins):
// each is named by a 32-bit handle, never by a pointer, and a handle is never used again, so that a
// stale or forged handle names nothing. A metafile whose handle the caller never deletes is freed
// when the program ends. Callers reach the bytes and the delete through the host interface's
// ZarnMetafileBits and ZarnDeleteMetafile.

#include <cstdint>

#include "platform/graphics/metafile.h"

// Takes over Metafile (nil gives 0) and names it by a new handle above 0.
int32_t AddLiveMetafile(HENHMETAFILE Metafile);
// The metafile of Handle; nil for a handle of no live metafile. Valid until the handle is deleted.
HENHMETAFILE LiveMetafile(int32_t Handle);
// Deletes the metafile of Handle; false when the handle names no live metafile.
bool DeleteLiveMetafile(int32_t Handle);
