// The text description of a field list, "#Database_content", at the end of view form and table view
// files.
#include <vector>

#include "core/numbercolumns.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"

namespace {

constexpr char kHeader[] = "#Database_content";
constexpr int32_t ftList = 4;
constexpr int32_t ftListArray = 7;

// Types 4 and 7 have a line for the list of column 1, even when the field is no array. Writer and
// reader both ask here, so their line counts agree.
bool HasListLine(int32_t fieldType) {
  return fieldType == ftList || fieldType == ftListArray;
}

// The lines of a text, cut at CR LF, CR or LF; a line end at the very end starts no further line.
std::vector<AnsiString> SplitLines(const AnsiString& text) {
  std::vector<AnsiString> lines;
  size_t start = 0;
  // "a\r\nb\r\n" gives "a" and "b", and "a\n\nb" gives "a", an empty line and "b". Empty text
  // gives no lines at all.
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == AnsiString::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// ArraySize is a byte and can exceed the nine columns held in memory. Such columns get an empty
// text, so that the number of lines still follows ArraySize.
AnsiString ColumnName(const TSingleBase& field, int32_t column) {
  return column <= MaxArrayColumns ? field.ColomnDescription[static_cast<size_t>(column)] : AnsiString();
}
AnsiString ColumnList(const TSingleBase& field, int32_t column) {
  return column <= MaxArrayColumns ? ListFileName(field.ListName[static_cast<size_t>(column)]) : AnsiString();
}

// The description has no labels: a line is known only by its position. Each line and the condition
// under which it is written must match ReadField, or all later fields are read out of step.
void WriteField(TextFile& t, const TSingleBase& field) {
  // The name comes last on the line because it may contain blanks; the reader takes everything
  // behind the seventh number as the name.
  TNumberColumns(t)
      .Number(field.FieldType, 5)
      .Number(field.TypeFlag, 5)
      .Number(field.ArraySize, 5)
      .Number(field.ThisID, 10)
      .Number(field.ParentID, 10)
      .Number(field.ExportFlags, 5)
      .Number(field.ImportFlags, 5)
      .Text(" " + field.FieldName);
  WriteLineEnd(t);
  for (int32_t c = 1; c <= field.ArraySize; ++c) Writeln(t, "   ", ColumnName(field, c));
  if (HasListLine(field.FieldType)) Writeln(t, ListFileName(field.ListName[1]));
  if (field.ArraySize >= 2)
    for (int32_t c = 2; c <= field.ArraySize; ++c) Writeln(t, "   ", ColumnList(field, c));
  if (field.FieldType == ftPluginType) Writeln(t, GUIDToString(field.FDLLID));
  if (field.FieldType == ftCalculated) Writeln(t, field.Equation);
  if (field.FieldType == ftFunction) {
    const std::vector<AnsiString> parts = SplitLines(field.Equation);
    // The number of lines goes first, since nothing else marks where the equation ends and the
    // next field begins.
    Writeln(t, static_cast<int64_t>(parts.size()));
    for (const AnsiString& part : parts) Writeln(t, part);
  }
}

// Reads the description with I/O checks off; the first failure (an error, a number that does not
// read, the end of the file) makes every later read fail too.
class TDescriptionReader {
 public:
  explicit TDescriptionReader(TextFile& f) : F(f) {}
  bool Failed() const { return FFailed; }

  AnsiString Line() {
    AnsiString line;
    // The order of the tests matters: after a failure the file is not touched again, and IOResult
    // comes after Eof so that it also catches an error raised by Eof itself.
    if (FFailed || Eof(F) || IOResult() != 0) {
      FFailed = true;
      return line;
    }
    Readln(F, line);
    Check();
    return line;
  }
  int64_t Number() {
    int64_t value = 0;
    // SeekEof skips blanks and line ends before it tests for the end, so a number is also found
    // when empty lines precede it.
    if (FFailed || SeekEof(F) || IOResult() != 0) {
      FFailed = true;
      return value;
    }
    Read(F, value);
    Check();
    return value;
  }

 private:
  void Check() {
    if (IOResult() != 0) FFailed = true;
  }
  TextFile& F;
  bool FFailed = false;
};

void ReadField(TDescriptionReader& in, TSingleBase& field) {
  // The caller reuses one field object. Without this, names and lists of the previous field would
  // remain, and the equation below would be appended to the old one.
  field.ZeroData();
  field.FieldType = static_cast<int32_t>(in.Number());
  field.TypeFlag = static_cast<uint8_t>(in.Number());
  field.ArraySize = static_cast<uint8_t>(in.Number());
  field.ThisID = static_cast<int32_t>(in.Number());
  field.ParentID = static_cast<int32_t>(in.Number());
  field.ExportFlags = static_cast<uint16_t>(in.Number());
  field.ImportFlags = static_cast<uint16_t>(in.Number());
  // Reads the rest of the number line; Trim removes the blank that the writer put before the name.
  field.FieldName = Trim(in.Line());
  for (int32_t c = 1; c <= field.ArraySize; ++c) {
    // Lines beyond the ninth column are still read, to keep the position right, and then dropped.
    const AnsiString name = Trim(in.Line());
    if (c <= MaxArrayColumns) field.ColomnDescription[static_cast<size_t>(c)] = name;
  }
  if (HasListLine(field.FieldType)) field.ListName[1] = Trim(in.Line());
  if (field.ArraySize >= 2)
    for (int32_t c = 2; c <= field.ArraySize; ++c) {
      const AnsiString list = Trim(in.Line());
      if (c <= MaxArrayColumns) field.ListName[static_cast<size_t>(c)] = list;
    }
  // A plug-in type that names no readable GUID is a damaged description, not a field of no type.
  if (field.FieldType == ftPluginType && !TryStringToGUID(Trim(in.Line()), field.FDLLID))
    throw EFullContent("");
  // Unlike the other texts, the equation is kept untrimmed.
  if (field.FieldType == ftCalculated) field.Equation = in.Line();
  if (field.FieldType == ftFunction) {
    int32_t parts = 0;
    if (!TryStrToInt(Trim(in.Line()), parts)) throw EFullContent("");
    // Testing Failed here ends the loop at the end of the file, even if a damaged count promises
    // millions of lines.
    for (int32_t i = 0; i < parts && !in.Failed(); ++i) {
      const AnsiString part = in.Line();
      field.Equation += field.Equation.empty() ? part : "\r\n" + part;
    }
  }
}

}  // namespace

// Items 0 to 2 are left out, and so are empty slots. The counting loop and the writing loop must
// use the same start and test, because the reader trusts the number in the header. With I/O checks
// off nothing raises; an error stays pending until IOResult fetches it at the end.
bool TFullDBContent::SaveAsText(TextFile& T) const {
  TIOCheckScope checks(false);
  int64_t fields = 0;
  for (int32_t i = 3; i < Count(); ++i)
    if (GetItem(i)) ++fields;
  Writeln(T, kHeader, " ", fields);
  for (int32_t i = 3; i < Count(); ++i)
    if (const TSingleBase* field = GetItem(i)) WriteField(T, *field);
  return IOResult() == 0;
}

std::unique_ptr<TFullDBContent> TFullDBContent::CreateFromFile(const AnsiString& FileName) {
  TIOCheckScope checks(false);
  TextFile f;
  // If the file does not exist, it is never opened, its mode is not fmInput, and the test below
  // reports it like a file that cannot be opened.
  if (FileExists(FileName)) {
    AssignFile(f, FileName);
    Reset(f);
  }
  if (f.Mode() != fmInput || IOResult() != 0) throw EFullContent(Format(GetResString(4213), FileName));

  TDescriptionReader in(f);
  AnsiString header;
  // The description follows other content, so lines are skipped until one begins with the header
  // text. Reaching the end of the file first counts as a failure.
  while (!in.Failed()) {
    header = in.Line();
    if (!in.Failed() && header.starts_with(kHeader)) break;
  }
  if (in.Failed()) {
    CloseFile(f);
    throw EFullContent(Format(GetResString(4214), FileName));
  }

  auto content = std::make_unique<TFullDBContent>();
  const size_t blank = header.find(' ');
  int32_t count = 0;
  // "#Database_content 12" gives 12. A header without a readable number gives 0 and thus an empty
  // list, not an error.
  if (blank == AnsiString::npos || !TryStrToInt(Trim(header.substr(blank + 1)), count)) count = 0;
  try {
    TSingleBase field;
    // All damage inside a field ends in the handler below, which closes the file and raises one
    // message with the file name. The empty texts thrown on the way are never shown, and the
    // partly filled list is released.
    for (int32_t i = 0; i < count; ++i) {
      ReadField(in, field);
      if (in.Failed()) throw EFullContent("");
      content->Add(&field);
    }
  } catch (const EFullContent&) {
    CloseFile(f);
    // Fetching the result clears a pending error, which would otherwise surface at the next
    // unrelated file operation.
    IOResult();
    throw EFullContent(Format(GetResString(4215), FileName));
  }
  CloseFile(f);
  IOResult();
  return content;
}
