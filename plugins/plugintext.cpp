/*
 * Copies up to the first zero byte, then frees the original.
 */
#include "plugins/plugintext.h"

#include <cstdlib>

AnsiString TakePluginText(char* Text) {
  if (!Text) return {};
  AnsiString copy(Text);
  std::free(Text);
  return copy;
}
