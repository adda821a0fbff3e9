#pragma once
// Global memory blocks passed to structure-format plug-ins: owned blocks freed in every case, and
// texts copied into and out of blocks without passing their ends.

#include <string_view>

#include "platform/rtl/hostabi.h"
#include "platform/rtl/types.h"

class TPluginBlock {
 public:
  // A moveable, zero-filled block of Size bytes; EOutOfResources when there is none.
  explicit TPluginBlock(size_t Size);
  ~TPluginBlock();
  TPluginBlock(const TPluginBlock&) = delete;
  TPluginBlock& operator=(const TPluginBlock&) = delete;
  HGLOBAL Handle() const { return FHandle; }

 private:
  HGLOBAL FHandle;
};

// The text at the start of the block, up to its first NUL or the block's end.
AnsiString BlockText(HGLOBAL Block);
// Text and its NUL at the start of the block, cut to fit.
void SetBlockText(HGLOBAL Block, std::string_view Text);
// The text at Offset of Bytes[0..Size), up to its first NUL or the end; Offset moves behind the NUL.
AnsiString TextAt(const char* Bytes, size_t Size, size_t& Offset);
