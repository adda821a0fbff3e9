// Format: Delphi's printf-like formatting over a typed argument list.

#include <charconv>

#include "platform/rtl/sysutils.h"

namespace {

[[noreturn]] void InvalidFormat(std::string_view format) {
  throw EConvertError("Format '" + AnsiString(format) + "' invalid or incompatible with argument");
}

[[noreturn]] void MissingArgument(std::string_view format) {
  throw EConvertError("No argument for format '" + AnsiString(format) + "'");
}

void AppendUnsigned(AnsiString& out, uint64_t v, int base, int minDigits) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  for (int k = static_cast<int>(r.ptr - buf); k < minDigits; ++k) out += '0';
  for (const char* c = buf; c != r.ptr; ++c) out += (*c >= 'a') ? static_cast<char>(*c - 32) : *c;
}

// The argument's bits as the unsigned type of its own width.
uint64_t UnsignedBits(const TVarRec& a) {
  return a.wide ? static_cast<uint64_t>(a.i) : static_cast<uint64_t>(static_cast<uint32_t>(a.i));
}

}  // namespace

AnsiString FormatBuf(std::string_view format, const TVarRec* args, size_t count, const TFormatSettings& fs) {
  AnsiString out;
  out.reserve(format.size() + 16 * count);
  size_t argIndex = 0;
  size_t i = 0;
  const size_t n = format.size();

  auto nextArg = [&]() -> const TVarRec& {
    if (argIndex >= count) MissingArgument(format);
    return args[argIndex++];
  };
  // A number in the specifier, or '*' taking it from the next (integer) argument.
  auto readNumber = [&](int& v) {
    if (i < n && format[i] == '*') {
      ++i;
      const TVarRec& a = nextArg();
      if (a.kind != TVarRec::vtInteger) InvalidFormat(format);
      v = static_cast<int>(a.i);
      return true;
    }
    if (i >= n || format[i] < '0' || format[i] > '9') return false;
    v = 0;
    for (; i < n && format[i] >= '0' && format[i] <= '9'; ++i)
      if (v < 100000000) v = v * 10 + (format[i] - '0');
    return true;
  };

  while (i < n) {
    const size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, percent - i));
    i = percent + 1;
    if (i < n && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    bool left = false;
    int width = 0;
    int precision = -1;
    int number = 0;
    bool haveWidth = readNumber(number);
    if (haveWidth && i < n && format[i] == ':') {
      argIndex = static_cast<size_t>(number < 0 ? 0 : number);
      haveWidth = false;
      ++i;
    }
    if (!haveWidth) {
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      haveWidth = readNumber(number);
    }
    if (haveWidth) width = number;
    if (i < n && format[i] == '.') {
      ++i;
      if (!readNumber(precision)) precision = 0;
    }
    if (i >= n) InvalidFormat(format);
    char type = format[i++];
    if (type >= 'a' && type <= 'z') type = static_cast<char>(type - 32);

    const TVarRec& a = nextArg();
    AnsiString text;
    switch (type) {
      case 'D':
        if (a.kind != TVarRec::vtInteger) InvalidFormat(format);
        if (a.isUnsigned && a.wide) {
          AppendUnsigned(text, static_cast<uint64_t>(a.i), 10, precision);
        } else {
          if (a.i < 0) text += '-';
          AppendUnsigned(text, a.i < 0 ? 0 - static_cast<uint64_t>(a.i) : static_cast<uint64_t>(a.i), 10,
                         precision);
        }
        break;
      case 'U':
        if (a.kind != TVarRec::vtInteger) InvalidFormat(format);
        AppendUnsigned(text, UnsignedBits(a), 10, precision);
        break;
      case 'X':
        if (a.kind != TVarRec::vtInteger) InvalidFormat(format);
        AppendUnsigned(text, UnsignedBits(a), 16, precision);
        break;
      case 'P':
        if (a.kind != TVarRec::vtPointer) InvalidFormat(format);
        AppendUnsigned(text, reinterpret_cast<uintptr_t>(a.p), 16, 2 * static_cast<int>(sizeof(void*)));
        break;
      case 'S':
        if (a.kind == TVarRec::vtString) {
          text.assign(
              a.s.substr(0, precision >= 0 ? static_cast<size_t>(precision) : std::string_view::npos));
        } else if (a.kind == TVarRec::vtChar) {
          if (precision != 0) text += static_cast<char>(a.i);
        } else {
          InvalidFormat(format);
        }
        break;
      case 'E':
      case 'F':
      case 'G':
      case 'N':
      case 'M': {
        if (a.kind != TVarRec::vtExtended) InvalidFormat(format);
        switch (type) {
          case 'E':
            text = FloatToStrF(a.d, ffExponent, precision < 0 ? 15 : precision, 3, fs);
            break;
          case 'F':
            text = FloatToStrF(a.d, ffFixed, 18, precision < 0 ? 2 : precision, fs);
            break;
          case 'G':
            text = FloatToStrF(a.d, ffGeneral, precision < 0 ? 15 : precision, 3, fs);
            break;
          case 'N':
            text = FloatToStrF(a.d, ffNumber, 18, precision < 0 ? 2 : precision, fs);
            break;
          default:
            text = FloatToStrF(a.d, ffCurrency, 18, precision < 0 ? fs.CurrencyDecimals : precision, fs);
            break;
        }
        break;
      }
      default:
        InvalidFormat(format);
    }
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
      const size_t pad = static_cast<size_t>(width) - text.size();
      if (left)
        text.append(pad, ' ');
      else
        text.insert(0, pad, ' ');
    }
    out += text;
  }
  return out;
}
