// Builds a module's string table: reads strings.txt files (UTF-8 lines "<number><TAB><text>",
// escapes \t \n \r \\, lines starting with '#' and blank lines ignored), converts the texts to
// Windows-1252 and writes a C++ source that defines the table and a function returning it.
//
//   zarn_strgen <output.cpp> <function name> <strings.txt>...
//
// A number given twice with different texts, a bad line or a character that Windows-1252 cannot
// hold stops the build with the file and line of the fault.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct Entry {
  std::string Text;  // Windows-1252
  std::string Where;
};

// Windows-1252 bytes 0x80..0x9F by code point; the five bytes Windows leaves undefined map to the
// control characters of the same value.
constexpr char32_t kHighTable[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToWindows1252(char32_t c, const std::string& where) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighTable[i] == c) return static_cast<char>(0x80 + i);
  std::ostringstream msg;
  msg << where << ": character U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(c)
      << " has no Windows-1252 form";
  throw std::runtime_error(msg.str());
}

// Decodes UTF-8 and resolves escapes into Windows-1252 bytes.
std::string ConvertText(const std::string& utf8, const std::string& where) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c;
    int extra;
    if (lead < 0x80) {
      c = lead, extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F, extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      c = lead & 0x07, extra = 3;
    } else {
      throw std::runtime_error(where + ": the line is not valid UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size()) throw std::runtime_error(where + ": the line is not valid UTF-8");
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) throw std::runtime_error(where + ": the line is not valid UTF-8");
      c = (c << 6) | (cont & 0x3F);
    }
    i += 1 + extra;
    if (c == '\\') {
      if (i >= utf8.size()) throw std::runtime_error(where + ": the line ends in a lone backslash");
      const char e = utf8[i++];
      switch (e) {
        case 't':
          out += '\t';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case '\\':
          out += '\\';
          break;
        default:
          throw std::runtime_error(where + ": unknown escape \\" + std::string(1, e));
      }
      continue;
    }
    out += ToWindows1252(c, where);
  }
  return out;
}

void ReadSource(const std::string& path, std::map<std::uint16_t, Entry>& entries) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string id = line.substr(0, tab);
    if (tab == std::string::npos || id.empty() || id.size() > 5 ||
        id.find_first_not_of("0123456789") != std::string::npos || std::stoul(id) > 0xFFFF)
      throw std::runtime_error(where + ": expected a number from 0 to 65535, a tab and the text");
    const auto key = static_cast<std::uint16_t>(std::stoul(id));
    Entry entry{ConvertText(line.substr(tab + 1), where), where};
    if (entry.Text.size() > 0xFFFF) throw std::runtime_error(where + ": the text is too long");
    auto [it, added] = entries.emplace(key, entry);
    if (!added && it->second.Text != entry.Text)
      throw std::runtime_error(where + ": string " + id + " was already given another text at " +
                               it->second.Where);
  }
}

std::string CLiteral(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F && c != '?') {  // '?' escaped against trigraphs
      out += ch;
    } else {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    }
  }
  return out + "\"";
}

std::string Generate(const std::map<std::uint16_t, Entry>& entries, const std::string& function) {
  std::ostringstream out;
  out << "// Generated by zarn_strgen from the module's strings.txt files; do not edit.\n"
      << "#include \"platform/rtl/strtable.h\"\n\n";
  if (entries.empty()) {
    out << "const TStringTable& " << function << "() {\n"
        << "  static constexpr TStringTable table{nullptr, 0};\n  return table;\n}\n";
    return out.str();
  }
  out << "namespace {\nconstexpr TStringTableEntry kEntries[] = {\n";
  for (const auto& [id, entry] : entries)
    out << "    {" << id << ", " << entry.Text.size() << ", " << CLiteral(entry.Text) << "},\n";
  out << "};\n}  // namespace\n\n"
      << "const TStringTable& " << function << "() {\n"
      << "  static constexpr TStringTable table{kEntries, sizeof kEntries / sizeof kEntries[0]};\n"
      << "  return table;\n}\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zarn_strgen <output.cpp> <function name> <strings.txt>...\n";
    return 2;
  }
  try {
    std::map<std::uint16_t, Entry> entries;
    for (int i = 3; i < argc; ++i) ReadSource(argv[i], entries);
    const std::string text = Generate(entries, argv[2]);
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == text) return 0;  // unchanged: keep the file's time
    old.close();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error(std::string(argv[1]) + ": cannot write");
  } catch (const std::exception& e) {
    std::cerr << "zarn_strgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
