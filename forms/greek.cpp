#include "forms/greek.h"

#include <array>
#include <string_view>

#include "platform/rtl/ansi.h"

namespace {

// The small letters in alphabetical order; each capital is its small letter's code minus 0x20.
// Final sigma (U+03C2) is not among them and passes unchanged.
constexpr std::u16string_view GreekSmall = u"αβγδεζηθικλμνξοπρστυφχψω";
constexpr std::array<std::u16string_view, 24> GreekNames = {
    u"alpha", u"beta",  u"gamma",  u"delta",   u"epsilon", u"zeta", u"eta",     u"theta",
    u"iota",  u"kappa", u"lambda", u"mu",      u"nu",      u"xi",   u"omicron", u"pi",
    u"rho",   u"sigma", u"tau",    u"upsilon", u"phi",     u"chi",  u"psi",     u"omega"};

}  // namespace

AnsiString GreekToNames(const WideString& Text) {
  WideString named;
  named.reserve(Text.size());
  for (char16_t ch : Text) {
    size_t index = GreekSmall.find(ch);
    bool capital = false;
    if (index == std::u16string_view::npos && ch <= 0xFFFF - 0x20) {
      index = GreekSmall.find(static_cast<char16_t>(ch + 0x20));
      capital = index != std::u16string_view::npos;
    }
    if (index == std::u16string_view::npos) {
      named += ch;
      continue;
    }
    WideString name(GreekNames[index]);
    if (capital) name[0] = static_cast<char16_t>(name[0] - ('a' - 'A'));
    named += u'.' + name + u'.';
  }
  return WideToAnsi(named);
}
