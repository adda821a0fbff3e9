#include "platform/rtl/settingsdata.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/rtl/ansi.h"

namespace {

// Names compare as the registry compares them: after Windows-1252 upper-casing.
unsigned char FoldByte(unsigned char c) {
  return static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c)));
}

}  // namespace

bool SameName(const AnsiString& a, const AnsiString& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldByte(static_cast<unsigned char>(x)) == FoldByte(static_cast<unsigned char>(y));
         });
}

bool TNameLess::operator()(const AnsiString& a, const AnsiString& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldByte(static_cast<unsigned char>(x)) < FoldByte(static_cast<unsigned char>(y));
  });
}

TRegValue* TRegKey::Find(const AnsiString& name) {
  for (TRegValue& v : Values)
    if (SameName(v.Name, name)) return &v;
  return nullptr;
}

// ---- changes ----

bool IsBelow(const AnsiString& path, const AnsiString& parent) {
  return path.size() > parent.size() + 1 && path[parent.size()] == '\\' &&
         SameName(path.substr(0, parent.size()), parent);
}

namespace {
void CreatePath(TKeys& keys, const AnsiString& path) {
  for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
    const AnsiString prefix = path.substr(0, end);
    keys.try_emplace(prefix, TRegKey{prefix, {}});
    if (end == AnsiString::npos) break;
  }
}

}  // namespace

void ApplyChange(TKeys& keys, const TChange& change) {
  switch (change.Kind) {
    case TChange::CreateKey:
      CreatePath(keys, change.Path);
      break;
    case TChange::DeleteKey: {
      // Every path below the key starts with "key\", so they sort next to each other.
      auto it = keys.lower_bound(change.Path + "\\");
      while (it != keys.end() && IsBelow(it->first, change.Path)) it = keys.erase(it);
      keys.erase(change.Path);
      break;
    }
    case TChange::SetValue: {
      CreatePath(keys, change.Path);
      TRegKey& key = keys.find(change.Path)->second;
      if (TRegValue* old = key.Find(change.Value.Name)) {
        old->Type = change.Value.Type;
        old->Data = change.Value.Data;
      } else {
        key.Values.push_back(change.Value);
      }
      break;
    }
    case TChange::DeleteValue:
      if (auto it = keys.find(change.Path); it != keys.end())
        std::erase_if(it->second.Values,
                      [&](const TRegValue& v) { return SameName(v.Name, change.Value.Name); });
      break;
  }
}

// ---- the text form ----

namespace {

const char kHex[] = "0123456789abcdef";

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at Pos; false when it is malformed.
bool Unquote(const std::string& line, std::size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    switch (line[pos]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        if (pos + 2 >= line.size()) return false;
        const int hi = HexDigit(line[pos + 1]), lo = HexDigit(line[pos + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

// Key lines escape what would end the line or the brackets as %XX.
std::string EncodeKey(const AnsiString& path) {
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '%' || c == '[' || c == ']') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<AnsiString> DecodeKey(const std::string& text) {
  AnsiString out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string FormatValue(const TRegValue& v) {
  std::string line = v.Name.empty() ? "@" : Quote(v.Name);
  line += '=';
  switch (v.Type) {
    case rdString:
      line += Quote(v.Data);
      break;
    case rdExpandString:
      line += "expand:" + Quote(v.Data);
      break;
    case rdInteger: {
      std::uint32_t n = 0;
      for (int i = 3; i >= 0; --i)
        n = n << 8 | static_cast<unsigned char>(v.Data[static_cast<std::size_t>(i)]);
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
      line += buffer;
      break;
    }
    case rdBinary:
    case rdUnknown:
      line += "hex:";
      for (std::size_t i = 0; i < v.Data.size(); ++i) {
        const auto c = static_cast<unsigned char>(v.Data[i]);
        if (i) line += ',';
        line += kHex[c >> 4];
        line += kHex[c & 15];
      }
      break;
  }
  return line;
}

std::optional<TRegValue> ParseValue(const std::string& line) {
  TRegValue v;
  std::size_t pos = 0;
  if (line[0] == '@') {
    pos = 1;
  } else if (!Unquote(line, pos, v.Name)) {
    return std::nullopt;
  }
  if (pos >= line.size() || line[pos++] != '=') return std::nullopt;
  const std::string rest = line.substr(pos);
  std::size_t p = 0;
  if (rest.starts_with("\"")) {
    v.Type = rdString;
    if (!Unquote(rest, p, v.Data) || p != rest.size()) return std::nullopt;
  } else if (rest.starts_with("expand:")) {
    v.Type = rdExpandString;
    p = 7;
    if (!Unquote(rest, p, v.Data) || p != rest.size()) return std::nullopt;
  } else if (rest.starts_with("dword:") && rest.size() == 14) {
    std::uint32_t n = 0;
    for (std::size_t i = 6; i < 14; ++i) {
      const int d = HexDigit(rest[i]);
      if (d < 0) return std::nullopt;
      n = n << 4 | static_cast<std::uint32_t>(d);
    }
    v.Type = rdInteger;
    for (int i = 0; i < 4; ++i) v.Data += static_cast<char>((n >> (8 * i)) & 0xFF);
  } else if (rest.starts_with("hex:")) {
    v.Type = rdBinary;
    for (std::size_t i = 4; i < rest.size(); i += 3) {
      if (i + 1 >= rest.size() || (i + 2 < rest.size() && rest[i + 2] != ',')) return std::nullopt;
      const int hi = HexDigit(rest[i]), lo = HexDigit(rest[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      v.Data += static_cast<char>(hi * 16 + lo);
    }
  } else {
    return std::nullopt;
  }
  return v;
}

}  // namespace

TKeys ParseSettingsText(const std::string& text) {
  TKeys keys;
  std::istringstream in(text);
  std::string line;
  TRegKey* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      current = nullptr;
      if (line.back() != ']') continue;
      if (auto path = DecodeKey(line.substr(1, line.size() - 2)); path && !path->empty())
        current = &keys.try_emplace(*path, TRegKey{*path, {}}).first->second;
    } else if (current) {
      if (auto value = ParseValue(line)) {
        if (TRegValue* old = current->Find(value->Name))
          *old = std::move(*value);
        else
          current->Values.push_back(std::move(*value));
      }
    }
  }
  return keys;
}

std::string SettingsText(const TKeys& keys) {
  std::string out = "; Zarn settings. Keys in brackets, then their values.\n";
  for (const auto& [name, key] : keys) {
    out += "\n[" + EncodeKey(key.Path) + "]\n";
    for (const TRegValue& v : key.Values) out += FormatValue(v) + "\n";
  }
  return out;
}
