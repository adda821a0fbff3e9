/*
 * Turns an opened package into the sheets of a workbook. ReadPackage, at the end, drives it: the
 * root relationships lead to the workbook part, whose own relationships lead to the styles, the
 * shared strings and the sheets. Styles and strings are loaded before the sheets because cells
 * refer to both by position. Parts are scanned element by element in one forward pass, so the
 * functions carry what they need from earlier elements in local variables. Bad content ends the
 * whole reading through Fail, while optional parts that are absent count as empty.
 */
#include "platform/spreadsheet/xlsxread.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/spreadsheet/numberformats.h"
#include "platform/spreadsheet/xlsxlimits.h"
#include "platform/spreadsheet/xlsxxml.h"
#include "platform/spreadsheet/xlsxzip.h"

namespace xlsx {

namespace {

// Days between the two date systems a workbook may use.
constexpr double Date1904Offset = 1462;

// One link from a part to another part of the package. Links to external targets are left out by
// ReadRelations, so Target can be looked up in the package.
struct TRelation {
  std::string Type;
  std::string Target;  // the part's full name in the package
};
using TRelations = std::map<std::string, TRelation, std::less<>>;

// Compares only the last segment of the type's URI, because the transitional and strict variants
// of the format differ in what precedes it. The slash is checked as well, so a type ending in
// "/chartsheet" does not match "sheet". The size test comes first and keeps the index of that
// slash within the string.
bool TypeIs(const std::string& type, std::string_view kind) {
  return type.size() > kind.size() && type.compare(type.size() - kind.size(), kind.size(), kind) == 0 &&
         type[type.size() - kind.size() - 1] == '/';
}

// Keeps the trailing slash, so a name can be appended directly: "xl/workbook.xml" gives "xl/", and
// a name without a slash gives "".
std::string FolderOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship target relative to the folder of its source part, without "." and "..".
std::string Resolve(const std::string& folder, std::string_view target) {
  // A target with a leading slash counts from the package root, and the slash is dropped because
  // part names are stored without it.
  std::string path =
      !target.empty() && target[0] == '/' ? std::string(target.substr(1)) : folder + std::string(target);
  // With the folder "xl/worksheets/" and the target "../drawings/drawing1.xml", the segments grow
  // to xl, worksheets, lose worksheets at "..", and end as "xl/drawings/drawing1.xml".
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      // A ".." at the root is ignored, so the result cannot climb out of the package.
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& segment : segments) result += (result.empty() ? "" : "/") + segment;
  return result;
}

// Maps relationship ids to their targets. The relationships of "xl/workbook.xml" lie in
// "xl/_rels/workbook.xml.rels", and the empty part name gives "_rels/.rels", those of the package
// itself. A part without such a file simply has no relationships.
TRelations ReadRelations(const TPackage& package, const std::string& part) {
  TRelations relations;
  const std::string name = FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
  if (!package.Has(name)) return relations;
  TXml xml(package, name);
  while (xml.Next()) {
    if (!xml.IsStart() || xml.Name() != "Relationship" || xml.Attribute("TargetMode") == "External") continue;
    relations[std::string(xml.Attribute("Id"))] =
        TRelation{std::string(xml.Attribute("Type")), Resolve(FolderOf(part), xml.Attribute("Target"))};
  }
  return relations;
}

// The result points into the map, which must outlive it. With several matches the first id in text
// order wins, where "rId10" comes before "rId2".
const TRelation* FirstOfType(const TRelations& relations, std::string_view kind) {
  for (const auto& [id, relation] : relations)
    if (TypeIs(relation.Type, kind)) return &relation;
  return nullptr;
}

// The whole text must be a number: an empty text, blanks or trailing characters fail just as a
// value outside low to high does. Callers rely on the range when they narrow the result to
// int32_t.
int64_t ToInt(std::string_view text, int64_t low, int64_t high, const char* what) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    Fail(std::string("a ") + what + " is out of range: " + std::string(text.substr(0, 40)));
  return value;
}

// Uses from_chars because it reads "." as the decimal point whatever the locale. An empty text
// fails, so a cell with an empty value element is refused unless it is a text or an error.
double ToDouble(std::string_view text) {
  // Leading and trailing blanks are allowed in XML values.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
    text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    Fail("a cell holds a bad number: " + std::string(text.substr(0, 40)));
  return value;
}

// "B3" into row 3, column 2; a reference beyond the sheet's limits is refused.
void ParseCellRef(std::string_view ref, int32_t& row, int32_t& column) {
  size_t i = 0;
  int64_t col = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    // Letters are digits in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, and "XFD" gives
    // 16384, the last column. Testing the limit inside the loop stops a long run of letters before
    // col can overflow.
    col = col * 26 + (ref[i++] - 'A' + 1);
    if (col > MaxSheetColumns)
      Fail("a cell reference lies beyond the sheet's limits: " + std::string(ref.substr(0, 40)));
  }
  // Either the letters or the row digits are missing. Small letters and "$" are not accepted.
  if (i == 0 || i == ref.size()) Fail("a cell reference is malformed: " + std::string(ref.substr(0, 40)));
  const int64_t r = ToInt(ref.substr(i), 1, MaxSheetRows, "cell reference");
  row = static_cast<int32_t>(r);
  column = static_cast<int32_t>(col);
}

// Collects names and part names in the workbook's order, which becomes the order of the sheets.
// The parts themselves are read later, once styles and strings are known.
void ReadSheetPartNames(const TPackage& package, const std::string& workbookPart, bool& date1904,
                        std::vector<std::pair<AnsiString, std::string>>& sheets,
                        const TRelations& relations) {
  TXml xml(package, workbookPart);
  while (xml.Next()) {
    if (!xml.IsStart()) continue;
    if (xml.Name() == "workbookPr") {
      const std::string_view flag = xml.Attribute("date1904");
      date1904 = flag == "1" || flag == "true";
    } else if (xml.Name() == "sheet") {
      const auto relation = relations.find(xml.Attribute("id"));
      if (relation == relations.end() || !TypeIs(relation->second.Type, "worksheet"))
        continue;  // chart sheets
      if (static_cast<int32_t>(sheets.size()) >= MaxSheets) Fail("it holds too many sheets");
      sheets.emplace_back(Utf8ToAnsi(xml.Attribute("name")), relation->second.Target);
    }
  }
}

// The number format of each cell style.
std::vector<int32_t> ReadStyles(const TPackage& package, const std::string& part, TWorkbook& book) {
  std::vector<int32_t> styles;
  if (part.empty() || !package.Has(part)) return styles;
  std::map<int64_t, AnsiString> custom;
  std::vector<int64_t> styleFormats;
  // Elements named xf also occur outside cellXfs, and counting those would shift the positions
  // that cells use as style numbers. An empty cellXfs has no end tag to switch the flag off again,
  // so it never switches it on.
  bool inCellXfs = false;
  TXml xml(package, part);
  while (xml.Next()) {
    if (xml.Name() == "cellXfs") inCellXfs = xml.IsStart() && !xml.IsEmpty();
    if (!xml.IsStart()) continue;
    if (xml.Name() == "numFmt") {
      custom[ToInt(xml.Attribute("numFmtId"), 0, INT32_MAX, "number format")] =
          Utf8ToAnsi(xml.Attribute("formatCode"));
    } else if (xml.Name() == "xf" && inCellXfs) {
      const std::string_view id = xml.Attribute("numFmtId");
      styleFormats.push_back(id.empty() ? 0 : ToInt(id, 0, INT32_MAX, "number format"));
    }
  }
  // Codes are looked up after the scan, so a custom format is found wherever it stands in the
  // part. A custom code takes precedence over the built-in one with the same id.
  for (int64_t id : styleFormats) {
    const auto found = custom.find(id);
    styles.push_back(book.FormatIndex(found != custom.end() ? found->second
                                                            : BuiltInFormatCode(static_cast<int32_t>(id))));
  }
  return styles;
}

// Cells name a string by its position, so each si element must add exactly one entry, even when it
// has no text.
std::vector<AnsiString> ReadSharedStrings(const TPackage& package, const std::string& part) {
  std::vector<AnsiString> strings;
  if (part.empty() || !package.Has(part)) return strings;
  const int64_t size = package.Size(part);
  TXml xml(package, part);
  std::string current;
  int phonetic = 0;
  while (xml.Next()) {
    const std::string_view name = xml.Name();
    if (name == "sst" && xml.IsStart()) {
      // Each string takes at least a few bytes: a count beyond the part's size is a lie.
      for (const char* count : {"count", "uniqueCount"})
        if (xml.HasAttribute(count)) ToInt(xml.Attribute(count), 0, size, "string count");
    } else if (name == "si") {
      if (xml.IsStart()) current.clear();
      // An si written as an empty element has no end tag and is stored at its start. For the
      // others the end tag stores what the runs have added up to: runs "ab" and "c" give "abc".
      if (!xml.IsStart() || xml.IsEmpty()) strings.push_back(Utf8ToAnsi(current));
    } else if (name == "rPh") {
      // Counts open phonetic guides: a start tag adds one, an end tag takes one off, and an empty
      // element changes nothing. Texts inside a guide are readings of the string and do not belong
      // to its content.
      phonetic += xml.IsStart() && !xml.IsEmpty() ? 1 : xml.IsStart() ? 0 : -1;
    } else if (name == "t" && xml.IsStart()) {
      const std::string text = xml.Text();
      if (phonetic == 0) current += text;
    }
  }
  return strings;
}

// What ReadCell needs beyond the cell itself. It holds references to locals of ReadPackage and
// must not outlive that call. Cells is one running count for all sheets, so MaxCells limits the
// workbook and not each sheet; being a reference, it can be raised through a const context.
struct TSheetContext {
  TWorkbook& Book;
  const std::vector<int32_t>& Styles;
  const std::vector<AnsiString>& Strings;
  bool Date1904;
  int64_t& Cells;
};

// Maps a style number to a format index of the workbook. A missing style, or a number past the end
// of the list, gives 0 ("General"), while text that is no valid number fails.
int32_t StyleFormat(const TSheetContext& context, std::string_view style) {
  if (style.empty()) return 0;
  const int64_t index = ToInt(style, 0, INT32_MAX, "cell style");
  if (index >= static_cast<int64_t>(context.Styles.size())) return 0;  // a style the styles part lacks
  return context.Styles[static_cast<size_t>(index)];
}

// An ISO 8601 date and time ("2024-03-05T10:30:00") as days from 1899-12-30.
double IsoDate(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double s = 0;
  // At least the three date fields must be read; the time is optional and stays 0:00:00 for
  // "2024-03-05".
  if (std::sscanf(std::string(text).c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s) < 3 || mo < 1 ||
      mo > 12 || d < 1 || d > 31 || y < 1 || y > 9999)
    Fail("a cell holds a bad date: " + std::string(text.substr(0, 40)));
  // Days from the civil date (proleptic Gregorian), counted from 1899-12-30.
  const int yy = mo <= 2 ? y - 1 : y;
  // Years are counted from March, so the leap day falls at a year's end, and grouped into eras of
  // 400 years, or 146097 days. For 2024-03-05, era is 5, yoe 24, doy 4 and doe 8770, which gives
  // 19787 days since 1970-01-01; adding 25569 gives 45356. A time of 10:30 adds 0.4375. The year
  // is at least 1, so no division meets a negative number.
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const double days = era * 146097.0 + doe - 719468 + 25569;
  return days + (h * 3600 + mi * 60 + s) / 86400;
}

// Entered with the reader on the cell's start tag. The attributes are taken before the loop moves
// on to the child elements, and the value is interpreted only after it, when type and text are
// both known.
void ReadCell(TXml& xml, TWorksheet& sheet, const TSheetContext& context, int32_t row, int32_t column) {
  const std::string type(xml.Attribute("t"));
  const int32_t format = StyleFormat(context, xml.Attribute("s"));
  std::string value;
  bool hasValue = false;
  if (!xml.IsEmpty()) {
    const int depth = xml.Depth();
    // Ends at the cell's own end tag, recognised by its depth. An empty cell element has no end
    // tag, so the loop would run on into the following cells without the test above.
    while (xml.Next() && !(xml.IsStart() == false && xml.Depth() == depth)) {
      if (!xml.IsStart()) continue;
      if (xml.Name() == "v") {
        value = xml.Text();
        hasValue = true;
      } else if (xml.Name() == "is") {
        // Inline rich text: the runs' texts, without phonetic guides.
        const int isDepth = xml.Depth();
        int phonetic = 0;
        hasValue = true;
        // An empty inline string has no end tag to stop the inner loop. The cell still counts as
        // having a value, the empty text.
        if (xml.IsEmpty()) continue;
        while (xml.Next() && !(!xml.IsStart() && xml.Depth() == isDepth)) {
          if (xml.Name() == "rPh") phonetic += xml.IsStart() && !xml.IsEmpty() ? 1 : xml.IsStart() ? 0 : -1;
          if (xml.Name() == "t" && xml.IsStart()) {
            const std::string text = xml.Text();
            if (phonetic == 0) value += text;
          }
        }
      } else {
        xml.Skip();  // the formula and extensions
      }
    }
  }
  // A cell with only a style is not stored, so formatted blanks do not widen the used range. For a
  // formula the stored result is kept and the formula is dropped.
  if (!hasValue) return;
  // Counted before the cell is put, so the limit takes effect before more memory is used.
  if (++context.Cells > MaxCells) Fail("it holds too many cells");
  TSheetCell& cell = sheet.PutCell(row, column);
  cell.Format = format;
  if (type == "s") {
    const int64_t index = ToInt(value, 0, INT32_MAX, "shared string number");
    // Unlike a missing style, a missing string has no sensible default and ends the reading.
    if (index >= static_cast<int64_t>(context.Strings.size()))
      Fail("a cell refers to a missing shared string");
    cell.Kind = TCellKind::Text;
    cell.Text = context.Strings[static_cast<size_t>(index)];
  } else if (type == "str" || type == "inlineStr") {
    cell.Kind = TCellKind::Text;
    cell.Text = Utf8ToAnsi(value);
  } else if (type == "b") {
    cell.Kind = TCellKind::Boolean;
    cell.Number = ToDouble(value) != 0 ? 1 : 0;
  } else if (type == "e") {
    cell.Kind = TCellKind::Error;
    cell.Text = Utf8ToAnsi(value);
  } else if (type == "d") {
    cell.Kind = TCellKind::Date;
    cell.Number = IsoDate(value);
    // An ISO date is a calendar date and needs no 1904 offset. Its format may show no date at all,
    // in which case the cell gets one that does.
    if (context.Book.FormatDateParts(format) == dpNone) cell.Format = context.Book.FormatIndex("m/d/yyyy");
  } else {
    cell.Number = ToDouble(value);
    // A plain number and a date look alike in the file; only the cell's format tells them apart.
    // In the 1904 system, 2024-03-05 is stored as 43894, and adding 1462 gives 45356, the count
    // used throughout the workbook.
    const bool date = context.Book.FormatDateParts(format) != dpNone;
    cell.Kind = date ? TCellKind::Date : TCellKind::Number;
    if (date && context.Date1904) cell.Number += Date1904Offset;
  }
}

// Adds the pictures that are anchored to a cell. An anchor's position and image id arrive in
// separate elements, so they are gathered from its start tag on and the picture is made at its end
// tag.
void ReadPictures(const TPackage& package, const std::string& drawingPart, TWorksheet& sheet) {
  if (!package.Has(drawingPart)) return;
  const TRelations relations = ReadRelations(package, drawingPart);
  TXml xml(package, drawingPart);
  int64_t anchorRow = -1, anchorColumn = -1;
  std::string embed;
  int place = 0;  // 1 inside "from"
  while (xml.Next()) {
    const std::string_view name = xml.Name();
    if (name == "twoCellAnchor" || name == "oneCellAnchor") {
      if (xml.IsStart()) {
        // Cleared for each anchor, so an incomplete one cannot take over the position or image of
        // the one before. The value -1 marks a coordinate not yet seen, since 0 is a valid one.
        anchorRow = anchorColumn = -1;
        embed.clear();
      } else if (!embed.empty() && anchorRow >= 0 && anchorColumn >= 0) {
        const auto relation = relations.find(embed);
        if (relation == relations.end() || !TypeIs(relation->second.Type, "image")) continue;
        TSheetPicture picture;
        // Anchors count from 0 and the sheet from 1: row 0, column 2 becomes row 1, column 3, the
        // cell C1.
        picture.Row = static_cast<int32_t>(anchorRow) + 1;
        picture.Column = static_cast<int32_t>(anchorColumn) + 1;
        picture.Bytes = package.ReadAll(relation->second.Target);
        const std::string& b = picture.Bytes;
        // The type is judged by the leading bytes, not by the part's name.
        picture.ImageType = b.rfind("\x89PNG", 0) == 0                           ? "png"
                            : b.rfind("\xff\xd8\xff", 0) == 0                    ? "jpeg"
                            : b.rfind("GIF8", 0) == 0                            ? "gif"
                            : b.rfind("BM", 0) == 0                              ? "bmp"
                            : b.size() > 44 && b.compare(41, 3, "EMF") == 0      ? "emf"
                            : b.rfind("\xd7\xcd\xc6\x9a", 0) == 0                ? "wmf"
                            : b.rfind("II*", 0) == 0 || b.rfind("MM\0*", 0) == 0 ? "tiff"
                                                                                 : "";
        sheet.AddPicture(std::move(picture));
      }
    } else if (name == "from") {
      // A two-cell anchor also has a "to" element with row and col of its own; without this flag
      // the bottom-right corner would overwrite the top-left one.
      place = xml.IsStart() && !xml.IsEmpty() ? 1 : 0;
    } else if (place == 1 && xml.IsStart() && (name == "row" || name == "col")) {
      const int64_t value =
          ToInt(xml.Text(), 0, (name == "row" ? MaxSheetRows : MaxSheetColumns) - 1, "picture anchor");
      (name == "row" ? anchorRow : anchorColumn) = value;
    } else if (name == "blip" && xml.IsStart()) {
      embed = std::string(xml.Attribute("embed"));
    }
  }
}

// A stored column width holds the cell padding; the sheet's width counts characters of the
// default font (7 pixels a digit, 5 pixels of padding), as the writer takes it.
double StoredWidthToCharacters(double stored) {
  // Returns 0, "not set", for widths outside the range. The negated test also catches NaN.
  if (!(stored > 0) || stored > 255) return 0;
  const double pixels = std::floor(stored * 7 + 0.5);
  // One character takes 7 + 5 = 12 pixels, and narrower columns are scaled in proportion, so 6
  // pixels give 0.5. Both formulas give 1 at 12 pixels. A stored 9.140625 becomes 64 pixels, then
  // 59 / 7, rounded to 8.43.
  const double characters = pixels <= 12 ? pixels / 12 : (pixels - 5) / 7;
  return std::round(characters * 100) / 100;
}

// Reads one sheet in a single pass. Unlike styles or strings, a sheet part that the workbook lists
// must exist. Row and column remember the last position, because the position attributes of rows
// and cells are optional.
void ReadSheet(const TPackage& package, const std::string& part, TWorksheet& sheet,
               const TSheetContext& context) {
  if (!package.Has(part)) Fail("the sheet part " + part + " is missing");
  const TRelations relations = ReadRelations(package, part);
  std::string drawing;
  int32_t row = 0, column = 0;
  TXml xml(package, part);
  while (xml.Next()) {
    if (!xml.IsStart()) continue;
    const std::string_view name = xml.Name();
    if (name == "c") {
      const std::string_view ref = xml.Attribute("r");
      if (!ref.empty()) {
        int32_t refRow = 0;
        ParseCellRef(ref, refRow, column);
        if (refRow != row) Fail("a cell lies outside its row");
      } else if (++column > MaxSheetColumns) {
        Fail("a row holds more cells than a sheet has columns");
      }
      if (row == 0) Fail("a cell lies outside any row");
      ReadCell(xml, sheet, context, row, column);
    } else if (name == "row") {
      const std::string_view r = xml.Attribute("r");
      row = r.empty() ? row + 1 : static_cast<int32_t>(ToInt(r, 1, MaxSheetRows, "row number"));
      // Matters for rows without a number, which continue from the previous row; a given number
      // has already been checked by ToInt.
      if (row > MaxSheetRows) Fail("a row lies beyond the sheet's limits");
      column = 0;
    } else if (name == "dimension") {
      // The claimed used range must lie inside the sheet.
      const std::string_view ref = xml.Attribute("ref");
      int32_t r = 0, c = 0;
      // Splits "A1:C10" into "A1" and "C10" and parses each just for its checks; the positions are
      // not used, as the used range follows from the cells put. An empty attribute is passed over.
      for (size_t start = 0; start <= ref.size() && !ref.empty();) {
        size_t end = ref.find(':', start);
        if (end == std::string_view::npos) end = ref.size();
        ParseCellRef(ref.substr(start, end - start), r, c);
        start = end + 1;
      }
    } else if (name == "col") {
      const int64_t first = ToInt(xml.Attribute("min"), 1, MaxSheetColumns, "column number");
      // Using first as the lower bound refuses a reversed range, and the upper bound keeps the
      // loop below to at most 16384 columns.
      const int64_t last = ToInt(xml.Attribute("max"), first, MaxSheetColumns, "column number");
      const std::string_view width = xml.Attribute("width");
      const bool custom = xml.Attribute("customWidth") == "1" || xml.Attribute("customWidth") == "true";
      const int32_t format = StyleFormat(context, xml.Attribute("style"));
      const double characters = width.empty() ? 0 : StoredWidthToCharacters(ToDouble(width));
      for (int64_t c = first; c <= last; ++c) {
        // A width counts only when marked as custom, whereas a column's format is kept regardless
        // of its width. Format 0 is the default and is not recorded.
        if (characters > 0 && custom) sheet.SetColumnWidth(static_cast<int32_t>(c), characters);
        if (format != 0) sheet.SetColumnFormat(static_cast<int32_t>(c), format);
      }
    } else if (name == "drawing") {
      const auto relation = relations.find(xml.Attribute("id"));
      if (relation != relations.end() && TypeIs(relation->second.Type, "drawing"))
        drawing = relation->second.Target;
    }
  }
  // The pictures have a part of their own, read once the sheet's scan is done.
  if (!drawing.empty()) ReadPictures(package, drawing, sheet);
}

}  // namespace

void ReadPackage(zip_t* archive, TWorkbook& book) {
  const TPackage package(archive);
  const TRelations root = ReadRelations(package, "");
  const TRelation* office = FirstOfType(root, "officeDocument");
  // A package that names no main part is tried under the usual name. If that part or the content
  // types are missing, as in an ordinary zip archive, the fault is marked as "not a workbook",
  // which Open reports with its own message.
  const std::string workbookPart = office != nullptr ? office->Target : "xl/workbook.xml";
  if (!package.Has(workbookPart) || !package.Has("[Content_Types].xml")) throw TReadFault{true, ""};
  const TRelations relations = ReadRelations(package, workbookPart);
  bool date1904 = false;
  std::vector<std::pair<AnsiString, std::string>> sheets;
  ReadSheetPartNames(package, workbookPart, date1904, sheets, relations);
  // These point into relations, which stays in scope for the rest of the function.
  const TRelation* styles = FirstOfType(relations, "styles");
  const TRelation* strings = FirstOfType(relations, "sharedStrings");
  const std::vector<int32_t> styleFormats = ReadStyles(package, styles ? styles->Target : "", book);
  const std::vector<AnsiString> sharedStrings = ReadSharedStrings(package, strings ? strings->Target : "");
  int64_t cells = 0;
  const TSheetContext context{book, styleFormats, sharedStrings, date1904, cells};
  for (const auto& [name, part] : sheets) ReadSheet(package, part, book.AddSheet(name), context);
}

}  // namespace xlsx
