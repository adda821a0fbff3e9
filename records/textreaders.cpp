// Values read from text: delimited text parsed into a text array (TextReader), the readers of each
// group of field types, which go through such a parsed array and a converter, and ContentFromText,
// which chooses the reader by field type. Texts come from outside: nothing is read past their end.

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/textutils.h"
#include "core/undef.h"
#include "formats/sdfread.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "records/recordstrings.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

namespace {

using std::string_view;

// Turns text into an entry's content along two paths. Numbers, flags, list names, unit values and
// string arrays pass through a temporary text array from ParseText; TextReader sets its
// FArraySize, FNRow, FIsRange and FIsAtomAssigned from the text, and these describe the layout of
// FStrings to the converters. Links, structures, dates, reactions and single strings are cut up
// directly. Cells are handled as views into the source text and copied into strings before they
// are stored. Array values drop their old rows before new ones are written.
constexpr char kRangeMark[] = "...";
constexpr char kShortAtomsMark[] = "##atoms:";

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

// Strips blanks only. A leading tab must stay, because it marks an empty first cell.
string_view TrimmedView(string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The lines of a text: each ends at a CR, an LF right after it belongs to the line end.
std::vector<string_view> CrLines(string_view text) {
  // These views point into text and are valid only as long as it is.
  std::vector<string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t cr = text.find('\r', pos);
    if (cr == string_view::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, cr - pos));
    pos = cr + 1;
    // A lone LF ends no line and stays inside it, and a CR at the very end adds no empty last
    // line.
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

// Takes the next cell off rest: rest is trimmed, the cell runs up to the separator (or to the end),
// rest keeps what follows the separator.
string_view NextCell(string_view& rest, char separator) {
  // Trimming before the search makes a run of blanks count as one separator. With tabs an empty
  // cell survives: a tab and 5 give an empty cell, then 5.
  rest = TrimmedView(rest);
  const size_t at = rest.find(separator);
  const string_view cell = rest.substr(0, at);
  // Without the npos test, at + 1 would wrap to 0 and rest would never shrink, so callers would
  // loop forever.
  rest = at == string_view::npos ? string_view() : rest.substr(at + 1);
  return TrimmedView(cell);
}

// A number equal to the undefined marker is refused, since it could not be told from a missing
// value.
bool ParsesAsInteger(string_view text, int32_t& value) {
  return TextToInt(AnsiString(text), value) && value != UndefInteger;
}

// The row's atom numbers after the marker: pieces between separators that are whole numbers.
void ReadAtomNumbers(string_view text, char separator, TListar& atoms) {
  while (!(text = TrimmedView(text)).empty()) {
    const string_view piece = NextCell(text, separator);
    int32_t atom;
    // Atom numbers are stored in 16 bits: without the upper limit, 70000 would be kept as 4464.
    if (ParsesAsInteger(piece, atom) && atom >= 0 && atom <= 0xFFFF) {
      // The array grows first, because PutData writes to the new last index.
      atoms.ReDim(atoms.MaxIndex() + 1);
      atoms.PutData(atoms.MaxIndex(), static_cast<uint16_t>(atom));
    }
  }
}

// Removes one trailing LF and then one trailing CR.
void DropLineEnd(AnsiString& text) {
  // The LF has to go first, since it stands last in a CR LF pair.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

}  // namespace

// Fills a string array and returns the narrowest type that fits all its cells: Integer, Real or
// ANSIString. It returns -1, with the entry untouched, when the entry is no string array or the
// text is null or empty.
int32_t TSingleEntry::TextReader(const char* AText) {
  if (!IsStringType(FFieldType) || !IsArrayValue() || !FStrings || AText == nullptr || *AText == '\0')
    return -1;
  const string_view text(AText);
  // Rows are appended and counted from here on, so the old ones must be gone first.
  EntryZero(false, "");
  FAAss.reset();
  const AnsiString marker = GetResString(sAtomsMark);
  FIsAtomAssigned = text.find(marker) != string_view::npos;
  // One range mark anywhere gives every cell of every row two ends.
  FIsRange = text.find(kRangeMark) != string_view::npos;
  // One tab anywhere makes tab the separator for the whole text, so blanks inside cells survive:
  // 12 kg, tab, 3 are two cells. Without a tab, 12 kg alone is two.
  const char separator = text.find('\t') != string_view::npos ? '\t' : ' ';
  const std::vector<string_view> lines = CrLines(text);
  const auto beforeMarker = [&marker](string_view line) { return line.substr(0, line.find(marker)); };

  // The column count: the cell count of most lines (1 to 9 cells), the smaller on a tie.
  std::array<uint32_t, MaxArrayColumns + 1> tally{};
  for (const string_view line : lines) {
    string_view rest = beforeMarker(line);
    int cells = 0;
    // Counting goes one past the limit, so that a line with too many cells differs from a full one
    // and is left out of the tally.
    while (cells <= MaxArrayColumns && !TrimmedView(rest).empty()) {
      NextCell(rest, separator);
      ++cells;
    }
    if (cells >= 1 && cells <= MaxArrayColumns) ++tally[cells];
  }
  // Starts at 1, so a text of blank lines still gets a valid size. Lines of 3, 2 and 2 cells give
  // two columns, and the third cell of the first line is dropped.
  int columns = 1;
  for (int c = 1; c <= MaxArrayColumns; ++c)
    if (tally[c] > tally[columns]) columns = c;
  FArraySize = static_cast<uint8_t>(columns);

  std::vector<AnsiString> numbers;  // every start and end text, for the type
  for (const string_view line : lines) {
    if (TrimmedView(line).empty()) continue;
    if (FNRow == 0xFFFF) break;  // a value holds no more rows
    std::unique_ptr<TListar> atoms;
    if (FIsAtomAssigned) {
      // Once the marker occurs anywhere, a row without atoms still gets its own, empty list.
      atoms = std::make_unique<TListar>(0);
      if (const size_t at = line.find(marker); at != string_view::npos)
        ReadAtomNumbers(line.substr(at + marker.size()), separator, *atoms);
    }
    string_view rest = beforeMarker(line);
    ++FNRow;
    for (int c = 0; c < columns; ++c) {
      // Short lines are filled up with empty cells, so every row adds the same number of strings.
      // Code that finds a cell by row and column, as TextToList does, relies on this.
      const string_view cell = TrimmedView(rest).empty() ? string_view() : NextCell(rest, separator);
      // In a range text, a cell without the mark stands for both ends: 5 becomes 5 and 5, while
      // 1...3 becomes 1 and 3.
      string_view start = cell, end = cell;
      if (FIsRange)
        if (const size_t dots = cell.find(kRangeMark); dots != string_view::npos) {
          start = cell.substr(0, dots);
          end = cell.substr(dots + 3);
        }
      // The atom list hangs on the row's first string, and release gives up this function's
      // ownership of it.
      if (c == 0 && atoms) {
        FStrings->AddObject(AnsiString(start), atoms.release());
      } else {
        FStrings->Add(AnsiString(start));
      }
      if (!start.empty()) numbers.emplace_back(start);
      if (FIsRange) {
        FStrings->Add(AnsiString(end));
        if (!end.empty()) numbers.emplace_back(end);
      }
    }
  }
  // The type only widens: 1, 2.5, 3 end as Real, and the first text that is no number ends the
  // search with ANSIString. Empty cells aren't tested, so an array without any text counts as
  // Integer.
  int32_t result = ftv::Integer;
  for (const AnsiString& number : numbers) {
    int32_t i;
    double r;
    if (result == ftv::Integer && !TextToInt(number, i)) result = ftv::Real;
    if (result == ftv::Real && !TextToReal(number, r)) return ftv::ANSIString;
  }
  return result;
}

namespace {

// The text of a buffer: up to its first zero byte, else all of it, with its own terminator.
AnsiString BufferText(const char* AText, size_t Length) {
  // A null pointer is paired with length 0, so no byte is read through it.
  const string_view bytes(AText, AText == nullptr ? 0 : Length);
  return AnsiString(bytes.substr(0, bytes.find('\0')));
}

}  // namespace

int32_t TSingleEntry::TextReader(const char* AText, size_t Length) {
  if (AText == nullptr) return TextReader(nullptr);
  // The temporary string lives until the call returns, which is long enough because the cells are
  // copied.
  return TextReader(BufferText(AText, Length).c_str());
}

bool TSingleEntry::ContentFromText(const char* AText, size_t Length) {
  // Null is refused, while a zero Length becomes an empty text that the field type still decides
  // on.
  if (AText == nullptr) return false;
  return ContentFromText(BufferText(AText, Length).c_str());
}

// The text parsed into a text array of this value's field and lists.
std::unique_ptr<TSingleEntry> TSingleEntry::ParseText(const char* AText) {
  // The size and both flags given here are only the widest start; TextReader replaces them with
  // what it finds. A null or empty text leaves them as they are.
  auto parsed = std::make_unique<TSingleEntry>(FSingleField, ftv::ANSIString, MaxArrayColumns, true, true,
                                               FListContent);
  // The returned type is not used, since the caller's own field type decides the conversion.
  parsed->TextReader(AText);
  return parsed;
}

bool TSingleEntry::TextToDigit(const char* AText) {
  if (FFieldType != ftv::Real && FFieldType != ftv::Integer && FFieldType != ftv::PackedArray) return false;
  auto parsed = ParseText(AText);
  // A single number is not cleared here; the converter gets it with its old content.
  if (IsArrayValue() || FFieldType == ftv::PackedArray) EntryZero(false, "");
  return StringToDigit(*parsed);
}

bool TSingleEntry::TextToString(const char* AText) {
  if (!IsStringType(FFieldType)) return false;
  auto parsed = ParseText(AText);
  if (IsArrayValue()) EntryZero(false, "");
  return StringToString(*parsed);
}

bool TSingleEntry::TextToBoolean(const char* AText) {
  if (FFieldType != ftv::Boolean) return false;
  auto parsed = ParseText(AText);
  if (IsArrayValue()) EntryZero(false, "");
  return StringToBoolean(*parsed);
}

// Reads numbers that may follow a line naming one unit per column. With the units mm and kg,
// column 0 takes the list that knows mm and column 1 the one that knows kg.
bool TSingleEntry::TextToEnumerated(const char* AText) {
  if (FFieldType != ftv::RealUnits) return false;
  string_view text = AText != nullptr ? string_view(AText) : string_view();
  const AnsiString marker = GetResString(sUnitsLine);
  string_view units;
  bool hasUnits = false;
  if (text.find(marker) != string_view::npos) {
    const std::vector<string_view> lines = CrLines(text);
    const string_view first = lines.empty() ? string_view() : lines[0];
    if (const size_t at = first.find(marker); at != string_view::npos) {
      units = first.substr(at + marker.size());
      hasUnits = true;
    }
    // The first line begins at offset 0, so its length is also the offset of its line end, which
    // is skipped with it.
    size_t skip = first.size();
    if (skip < text.size() && text[skip] == '\r') ++skip;
    if (skip < text.size() && text[skip] == '\n') ++skip;
    text.remove_prefix(skip);
  }
  const AnsiString rest(text);
  auto parsed = ParseText(rest.c_str());
  if (IsArrayValue()) EntryZero(false, "");
  // The result speaks for the numbers alone; an unknown unit doesn't change it.
  const bool result = StringToDigit(*parsed);
  if (!hasUnits || FListContent == nullptr) return result;
  // A size of 0 means a single value, which still has one unit.
  const int columns = std::max<int>(FArraySize, 1);
  for (int c = 0; c < columns; ++c) {
    units = TrimmedView(units);
    // With fewer units than columns, the remaining columns keep the unit they have.
    if (units.empty()) break;
    const size_t blank = units.find(' ');
    const AnsiString unit(units.substr(0, blank));
    units = blank == string_view::npos ? string_view() : units.substr(blank);
    TStringList names;
    names.Add(unit);
    TListMain* list = FListContent->FindList(names, TListSet{ltEnumerated}, true);
    if (list == nullptr) continue;
    FUnitPointer[c] = list;
    // FindList leaves the ID of the name in its object slot, so this can be read only after the
    // search succeeded.
    FUnitMeasure[c] = static_cast<int32_t>(ObjToInt(names.Objects(0)));
    // List names count from 1, columns from 0. The field is marked as modified only when the name
    // really changes.
    if (FSingleField != nullptr && FSingleField->ListName[c + 1] != list->ListName()) {
      FSingleField->ListName[c + 1] = list->ListName();
      FSingleField->FIsModified = true;
    }
  }
  return result;
}

// Gives each column without a list one that suits its names, then converts the cells. The search
// comes before the conversion because StringToList needs the lists in place.
bool TSingleEntry::TextToList(const char* AText) {
  if (FFieldType != ftv::List) return false;
  auto parsed = ParseText(AText);
  if (parsed->FStrings && FListContent != nullptr) {
    // Strings lie row by row, with two per cell in a range. With two columns of ranges a row takes
    // 4, so row 1, column 1 starts at 1 * 4 + 1 * 2 = 6. Only start texts are collected for the
    // search.
    const uint32_t ends = parsed->FIsRange ? 2 : 1, perRow = parsed->FArraySize * ends;
    for (uint32_t c = 0; c < parsed->FArraySize && c < FUnitPointer.size(); ++c) {
      if (FUnitPointer[c] != nullptr) continue;  // a column keeps the list it has
      TStringList names;
      for (uint32_t r = 0; r < parsed->FNRow; ++r) {
        const auto k = static_cast<int32_t>(r * perRow + c * ends);
        if (k < parsed->FStrings->Count() && !parsed->FStrings->Strings(k).empty())
          names.Add(parsed->FStrings->Strings(k));
      }
      if (names.Count() == 0) continue;
      TListMain* list = FListContent->FindList(names, TListSet{ltSimple, ltParent}, true);
      if (list == nullptr) continue;
      FUnitPointer[c] = list;
      if (FSingleField != nullptr && FSingleField->ListName[c + 1] != list->ListName()) {
        FSingleField->ListName[c + 1] = list->ListName();
        FSingleField->FIsModified = true;
      }
    }
  }
  if (IsArrayValue()) EntryZero(false, "");
  return StringToList(*parsed);
}

// Reads lines of up to three fields parted by tabs: two texts and, for a database link, a name or
// ID.
bool TSingleEntry::TextToLink(const char* AText) {
  EntryZero(false, "");
  if (FFieldType != ftv::DatabaseLink && FFieldType != ftv::WWWLink) return false;
  // The value is already cleared, so a blank text counts as a valid empty link.
  if (AText == nullptr || TrimmedView(AText).empty()) return true;
  string_view text(AText);
  const bool link = FFieldType == ftv::DatabaseLink;
  const bool array = IsArrayValue();
  if (array && !FStrings) return true;
  while (!text.empty()) {
    // Unlike CrLines, this splits only at a full CR LF; a lone CR or LF stays in its field.
    const size_t end = text.find("\r\n");
    string_view line = text.substr(0, end);
    text = end == string_view::npos ? string_view() : text.substr(end + 2);
    const size_t tab = line.find('\t');
    const AnsiString first(line.substr(0, tab));
    line = tab == string_view::npos ? string_view() : line.substr(tab + 1);
    const size_t tab2 = line.find('\t');
    const AnsiString second(line.substr(0, tab2));
    const AnsiString name(tab2 == string_view::npos ? string_view() : line.substr(tab2 + 1));
    int32_t id = UndefInteger;
    if (link && !name.empty()) {
      if (FUnitPointer[0] != nullptr) {
        // With a list the third field is a name, and one the list lacks is appended with a new ID.
        // Without a list it must be the ID itself.
        id = FUnitPointer[0]->SetName(name, UndefReal, UndefReal, true);
      } else if (!TextToInt(name, id)) {
        id = UndefInteger;
      }
    }
    // A single link takes the first line and ignores the rest.
    if (!array) {
      FS = {first, second};
      if (link) FL[0] = id;
      return true;
    }
    // A row is skipped only when it has neither text nor ID; an ID alone keeps it.
    if (first.empty() && second.empty() && id == UndefInteger) continue;
    if (FNRow == 0xFFFF) break;
    if (link) {
      // The ID is split over the row's two objects, magnitude first and sign flag second: -4
      // becomes 4 and 1, 5 becomes 5 and 0. Widening to 64 bits before negating keeps the lowest
      // 32-bit value from overflowing.
      FStrings->AddObject(first, IntToObj(static_cast<intptr_t>(id < 0 ? -int64_t{id} : id)));
      FStrings->AddObject(second, IntToObj(id < 0 ? 1 : 0));
    } else {
      FStrings->Add(first);
      FStrings->Add(second);
    }
    ++FNRow;
  }
  return true;
}

bool TSingleEntry::TextToStructure(const char* AText) {
  if (FFieldType != ftv::Structure || !FMolecule || AText == nullptr || *AText == '\0') return false;
  // The record is read from memory: the reader sees exactly the text's bytes.
  AnsiString text(AText);
  TextFile f;
  AssignText(f, &text);
  Reset(f);
  AnsiString name, comment;
  bool result = false;
  // An exception from the reader becomes a false result, so the file is closed on that path too.
  try {
    result = SDFLoad(*FMolecule, f, name, comment, nullptr, false, nullptr, false);
  } catch (...) {
    result = false;
  }
  CloseFile(f);
  return result;
}

// Takes whole lines as values without splitting them into cells. An array gets one row per line, a
// single value gets all lines joined by blanks. An empty text succeeds and changes nothing.
bool TSingleEntry::LinesToString(const char* AText) {
  if (!IsStringType(FFieldType)) return false;
  if (AText == nullptr || *AText == '\0') return true;
  const std::vector<string_view> lines = CrLines(AText);
  if (IsArrayValue()) {
    if (!FStrings) return false;
    EntryZero(false, "");
    // Each row must add the full number of strings, as in TextReader, or later rows would shift.
    const int32_t cells = FArraySize * (FIsRange ? 2 : 1);
    for (const string_view line : lines) {
      if (line.empty() || FNRow == 0xFFFF) continue;
      // The line is the row's first cell; every other cell, and the first one's end, stay empty.
      for (int32_t k = 0; k < cells; ++k) {
        const AnsiString cell = k == 0 ? AnsiString(line) : AnsiString();
        if (k == 0 && FIsAtomAssigned) {
          FStrings->AddObject(cell, new TListar(0));
        } else {
          FStrings->Add(cell);
        }
      }
      ++FNRow;
    }
    return true;
  }
  AnsiString joined;
  for (const string_view line : lines) {
    const string_view trimmed = TrimmedView(line);
    if (trimmed.empty()) continue;
    // The blank goes only between parts, so the lines a, empty, b give "a b".
    if (!joined.empty()) joined += ' ';
    joined += trimmed;
  }
  FS[0] = joined;
  return true;
}

bool TSingleEntry::ContentFromText(const char* AText) {
  if (AText == nullptr) return false;
  const string_view text(AText);
  switch (FFieldType) {
    case ftv::Structure:
      return TextToStructure(AText);
    case ftv::Real:
    case ftv::Integer:
      return TextToDigit(AText);
    case ftv::RealUnits:
      return TextToEnumerated(AText);
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (IsArrayValue()) return TextToString(AText);
      string_view value = text;
      if (const size_t at = text.find(kShortAtomsMark); at != string_view::npos) {
        value = text.substr(0, at);
        AnsiString atomText(text.substr(at + std::strlen(kShortAtomsMark)));
        // Line ends become blanks, so the atom list may run over several lines.
        std::replace(atomText.begin(), atomText.end(), '\r', ' ');
        std::replace(atomText.begin(), atomText.end(), '\n', ' ');
        // An entry without an atom array still has the marker and the numbers cut from its value.
        if (FAAss) {
          FAAss->ReDim(0);
          string_view rest = TrimmedView(atomText);
          while (!rest.empty()) {
            // A piece ends at a comma, else at a blank, else at a tab.
            size_t end = rest.find(',');
            // Blanks separate only once no comma is left: "3, 5 7" gives 3, 5 and 7. The empty
            // piece between the comma and the 5 is no number and is skipped.
            if (end == string_view::npos) end = rest.find(' ');
            if (end == string_view::npos) end = rest.find('\t');
            AnsiString piece(rest.substr(0, end));
            rest = end == string_view::npos ? string_view() : rest.substr(end + 1);
            TrimBlanks(piece);
            int32_t atom;
            // Only the low 16 bits are stored, so a number whose low bits are all zero is skipped.
            if (TextToInt(piece, atom) && atom != UndefInteger && (atom & 0xFFFF) != 0) {
              FAAss->ReDim(FAAss->MaxIndex() + 1);
              FAAss->PutData(FAAss->MaxIndex(), static_cast<uint16_t>(atom & 0xFFFF));
            }
          }
        }
      }
      AnsiString start(value), end;
      if (const size_t dots = start.find(kRangeMark); dots != AnsiString::npos) {
        // The end is copied before start is cut at the mark, since both come from the same string:
        // 2...4 gives 2 and 4.
        end = start.substr(dots + 3);
        start.resize(dots);
      }
      // The line end sits in start without a range and in end with one, so both are stripped.
      DropLineEnd(start);
      DropLineEnd(end);
      FS = {start, end};
      return true;
    }
    case ftv::List:
      return TextToList(AText);
    case ftv::Text:
    case ftv::ResFunction:
      FText = std::make_unique<AnsiString>(text);
      return true;
    case ftv::Boolean:
      return TextToBoolean(AText);
    case ftv::Date: {
      TDateTime date = UndefReal;
      const bool read = TryStrToDate(text, date);
      // A failed parse gives the undefined date, whatever the call left in the variable.
      if (!read) date = UndefReal;
      if (!IsArrayValue()) {
        FD = date;
        return read;
      }
      if (!FRows) return false;
      EntryZero(false, "");
      if (read) {
        // The row must exist before its cells are written. Rows count from 1 and cells from 0, and
        // a range gets the same date at both ends. A text that is no date leaves the array empty.
        AddEmptyRow();
        PutRowCell(*FRows, 1, 0, static_cast<double>(date));
        if (FIsRange) PutRowCell(*FRows, 1, 1, static_cast<double>(date));
      }
      return read;
    }
    case ftv::Reaction: {
      if (!FRows) return false;
      FRows->ReDim(0);
      // 12+15 -> 20 puts 12 and 15 on side 1 and 20 on side 2. Without an arrow everything belongs
      // to side 1.
      const size_t arrow = text.find("->");
      const string_view sides[2] = {text.substr(0, arrow),
                                    arrow == string_view::npos ? string_view() : text.substr(arrow + 2)};
      for (uint8_t side = 1; side <= 2; ++side) {
        string_view rest = sides[side - 1];
        while (!rest.empty()) {
          const size_t plus = rest.find('+');
          AnsiString piece(rest.substr(0, plus));
          rest = plus == string_view::npos ? string_view() : rest.substr(plus + 1);
          TrimBlanks(piece);
          int32_t record;
          // A piece that is no number is passed over and the others still count; beyond 65535
          // items nothing more is added.
          if (!TextToInt(piece, record) || record == UndefInteger || FRows->MaxIndex() >= 0xFFFF) continue;
          uint8_t item[ReactionItemSize];
          // An item is the record number in four bytes followed by the side, so 12 on side 1 is 0C
          // 00 00 00 01.
          std::memcpy(item, &record, 4);
          item[4] = side;
          FRows->Append(item, 1);
        }
      }
      return true;
    }
    default:
      // Other types can't be read from text here and keep their content.
      return false;
  }
}
