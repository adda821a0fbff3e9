// Property texts of form elements (they come with the database): the component text reader, and
// the writer's text of whatever it read reads back the same.

#include <cstdlib>

#include "fuzz/fuzztarget.h"
#include "platform/gui/componenttext.h"

namespace {

bool SameObject(const TTextObject& a, const TTextObject& b) {
  if (a.Name != b.Name || a.ClassName != b.ClassName || !(a.Properties == b.Properties) ||
      a.Children.size() != b.Children.size())
    return false;
  for (size_t i = 0; i < a.Children.size(); ++i)
    if (!SameObject(a.Children[i], b.Children[i])) return false;
  return true;
}

}  // namespace

ZARN_FUZZ_TARGET(componenttext) {
  InitFuzzing();
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  TTextObject first;
  if (!ParseComponentText(text, first)) return 0;
  TTextObject second;
  if (!ParseComponentText(WriteComponentText(first), second) || !SameObject(first, second)) std::abort();
  return 0;
}
