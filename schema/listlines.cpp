/*
 * Turns list-file text into TListLine records and back, and recognises a list's type from its
 * text. TListTextReader keeps a copy of the text and a position that moves forward only;
 * ReadListLine takes the numeric fields from it in the order FormatListLine writes them, then the
 * name. ListTypeOfText tries the same reading with one type after another.
 */
#include "schema/listlines.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "core/textutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IsSpace(char c) {
  // Without the cast, characters above 127 would be negative where char is signed, and accented
  // letters would count as blanks.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

TListTextReader::TListTextReader(std::string_view text) {
  FText.reserve(text.size());
  for (char c : text) {
    if (c != '\r') FText.push_back(c);
  }
}

bool TListTextReader::AtEnd() const {
  for (std::size_t i = FPos; i < FText.size(); ++i) {
    if (!IsSpace(FText[i])) return false;
  }
  return true;
}

std::string_view TListTextReader::NextField() {
  while (FPos < FText.size() && IsSpace(FText[FPos])) ++FPos;
  const std::size_t start = FPos;
  while (FPos < FText.size() && !IsSpace(FText[FPos])) ++FPos;
  return std::string_view(FText).substr(start, FPos - start);
}

bool TListTextReader::ReadInteger(int32_t& value) {
  std::string_view field = NextField();
  // std::from_chars does not accept a leading "+", so it is removed first. The whole field must be
  // a number: "12a" fails and leaves value as it was.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size()) return false;
  value = v;
  return true;
}

bool TListTextReader::ReadReal(float& value) {
  const std::string_view field = NextField();
  double v = 0;
  if (field.empty() || !TryStrToFloat(field, v, TFormatSettings())) return false;
  value = static_cast<float>(v);
  return true;
}

AnsiString TListTextReader::ReadRestOfLine() {
  const std::size_t end = FText.find('\n', FPos);
  AnsiString rest = FText.substr(FPos, end == AnsiString::npos ? AnsiString::npos : end - FPos);
  FPos = end == AnsiString::npos ? FText.size() : end + 1;
  TrimBlanks(rest);
  return rest;
}

bool ReadListLine(TListTextReader& reader, TListType type, TListLine& line) {
  bool ok = reader.ReadInteger(line.ID);
  // The read stands before "&& ok" so that this field is consumed even when the ID before it
  // failed.
  if (type == ltParent) ok = reader.ReadInteger(line.ParentID) && ok;
  if (type == ltEnumerated) {
    ok = reader.ReadReal(line.A) && ok;
    ok = reader.ReadReal(line.B) && ok;
  }
  line.Name = reader.ReadRestOfLine();
  return ok;
}

AnsiString FormatListFactor(float value) {
  const AnsiString digits = FloatToStrF(value, ffExponent, 6, 4, TFormatSettings());
  return digits.starts_with('-') ? digits : " " + digits;
}

AnsiString FormatListLine(TListType type, const TListLine& line) {
  AnsiString text = Format("%11d ", line.ID);
  if (type == ltParent) text += Format("%11d ", line.ParentID);
  if (type == ltEnumerated) text += FormatListFactor(line.A) + " " + FormatListFactor(line.B) + " ";
  return text + line.Name + "\r\n";
}

// The layout with the most numbers is tried first, since a looser one would also accept its lines:
// "5 2 Oak" fails as a measure unit at "Oak", then reads as a hierarchy item. Each try needs a new
// reader, because a failed one has already moved on.
TListType ListTypeOfText(std::string_view text) {
  if (TListTextReader(text).AtEnd()) return ltAny;
  TListLine line;
  {
    TListTextReader reader(text);
    if (ReadListLine(reader, ltEnumerated, line)) return ltEnumerated;
  }
  {
    TListTextReader reader(text);
    if (ReadListLine(reader, ltParent, line)) return ltParent;
  }
  TListTextReader reader(text);
  if (ReadListLine(reader, ltSimple, line)) {
    return line.Name.find('\t') != AnsiString::npos ? ltDBReference : ltSimple;
  }
  return ltAny;
}
