#pragma once
// The texts that the registries' query functions hand out. Every buffer holds BufSize + 1 bytes
// and is first filled with zeros; each text is then copied in turn while it fits in BufSize bytes,
// so it is always zero-terminated. The first text that does not fit is not copied, nor are the
// texts after it, and the result is false.

#include <cstdint>
#include <initializer_list>

#include "platform/rtl/types.h"

struct TQueryText {
  char* Buffer;
  const AnsiString& Text;
};

bool CopyQueryTexts(int32_t BufSize, std::initializer_list<TQueryText> Texts);
