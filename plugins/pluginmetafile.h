#pragma once
// The enhanced metafile that a plug-in's GetMetafile hands over: a global block holding the bytes
// of an EMF file, which the program turns into a metafile of its own.

#include "platform/graphics/metafile.h"
#include "platform/rtl/hostabi.h"

// A new metafile handle with the block's bytes (the caller deletes it); nullptr for no block or
// bytes that are no metafile. The block is freed in every case.
HENHMETAFILE TakePluginMetafile(HGLOBAL Block);
