/*
 * Searches for one text in another under the find dialog's flags, upper-casing both first unless
 * case matters.
 */
#include "core/textsearch.h"

#include <algorithm>
#include <string_view>

#include "platform/rtl/ansi.h"

namespace {

bool IsWordChar(char c) {
  // The range also takes in the punctuation between '9' and 'a', such as ':' and '_'. The cast
  // keeps bytes above 127 out of it.
  return static_cast<unsigned char>(c) >= '0' && static_cast<unsigned char>(c) <= 'z';
}

}  // namespace

int FindTextWithFlags(const AnsiString& sub, const AnsiString& text, int start, uint32_t flags) {
  if (sub.empty() || start < 0 || static_cast<size_t>(start) >= text.size()) return 0;
  const bool matchCase = (flags & frMatchCase) != 0;
  const AnsiString s = matchCase ? sub : AnsiUpperCase(sub);
  const AnsiString t = matchCase ? text : AnsiUpperCase(text);
  size_t offset = static_cast<size_t>(start);
  if (offset + s.size() > t.size()) {
    // Searching "abc" in "abcde" from offset 3 needs 6 characters of 5, so the search starts again
    // at 0 and returns 1.
    if (offset == 0 || (flags & frWholeWord) != 0) return 0;
    offset = 0;
    if (s.size() > t.size()) return 0;
  }
  // The search stops at the first zero byte, as a search in zero-terminated text does.
  const size_t end = std::min(t.size(), t.find('\0', offset));
  const std::string_view region(t.data(), end);
  for (size_t at = region.find(s, offset); at != std::string_view::npos; at = region.find(s, at + 1)) {
    if ((flags & frWholeWord) == 0) return static_cast<int>(at) + 1;
    bool wordBefore = at > 0 && IsWordChar(t[at - 1]);
    bool wordAfter = at + s.size() < t.size() && IsWordChar(t[at + s.size()]);
    if (!wordBefore && !wordAfter) return static_cast<int>(at) + 1;
  }
  return 0;
}
