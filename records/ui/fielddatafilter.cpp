/*
 * Turns a flat list of name and pattern strings into dialog filter text, and a 1-based filter
 * index back into the format object stored beside the name.
 */
#include "records/ui/fielddatafilter.h"

#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "records/loadsave.h"

AnsiString FieldDataFilter(const TStrings& Formats) {
  AnsiString filter;
  // Steps by pairs; a last name without patterns is left out.
  for (int32_t i = 0; i + 1 < Formats.Count(); i += 2) {
    if (!filter.empty()) filter += '|';
    filter += Formats.Strings(i) + " (" + Formats.Strings(i + 1) + ")|" + Formats.Strings(i + 1);
  }
  return filter;
}

TFormatDescription* FilterFormat(const TStrings& Formats, int32_t FilterIndex) {
  // Each format takes two strings, so entry 2 starts at item 2, and index 0 would give -2, hence
  // the check below.
  const int32_t item = 2 * FilterIndex - 2;
  if (FilterIndex < 1 || item >= Formats.Count()) return nullptr;
  return Formats.Objects(item).As<TFormatDescription>();
}

AnsiString FormatExtension(const TFormatDescription& Format) {
  // Without a ';' find gives npos and substr keeps the whole text.
  const AnsiString first = Format.FExtensionName.substr(0, Format.FExtensionName.find(';'));
  const size_t dot = first.rfind('.');
  return dot == AnsiString::npos ? AnsiString() : first.substr(dot + 1);
}

AnsiString WithFormatExtension(const AnsiString& FileName, const TFormatDescription& Format) {
  return WithExtension(FileName, FormatExtension(Format));
}

AnsiString WithExtension(const AnsiString& FileName, const AnsiString& extension) {
  if (extension.empty() || ExtractFileName(FileName).find('.') != AnsiString::npos) return FileName;
  return FileName + "." + extension;
}

AnsiString& FieldDataLastFolder() {
  static AnsiString folder;
  return folder;
}
