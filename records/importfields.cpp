/*
 * Works out the fields of an import file by reading it once and widening a guessed type whenever a
 * value does not fit it. A type moves from integer to real to text and never back, so one odd
 * value decides for the whole field. The table reader collects a TColumn per column and builds the
 * list at the end. The SD reader adds fields as their names turn up, keeps a TSDField beside each,
 * and settles leading zeros and oversized whole numbers only after the last record. Both take
 * their lines from TLineReader and turn a std::exception into nullptr.
 */
#include "records/importfields.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"

namespace {

constexpr int32_t SAtomsMark = 4300;
constexpr int32_t SCannotOpenSD = 4914;
constexpr int32_t SNotSDFile = 4916;
constexpr int32_t SCannotOpen = 64934;
constexpr int32_t SFileEmpty = 64935;
constexpr int32_t SColumn = 64959;

constexpr int32_t ftReal = 3;
constexpr int32_t ftInteger = 5;
constexpr int32_t ftTextLine = 6;
constexpr int32_t ftLongText = 8;

constexpr int32_t ReadBufferSize = 32001;

void ShowFileError(int32_t message, const AnsiString& FileName) {
  MessageDlg(Format(GetResString(message), ExtractFileName(FileName)), mtError, {mbOK});
}

// A text file read line by line into one buffer that every line reuses (no allocation per line),
// with the last line read able to be handed back.
class TLineReader {
 public:
  bool Open(const AnsiString& FileName) {
    AssignFile(FFile, FileName);
    // With I/O checks off a failed Reset shows up in IOResult instead of raising. FOpen then stays
    // false, and the destructor leaves the file alone.
    TIOCheckScope noChecks(false);
    Reset(FFile);
    if (IOResult() != 0) return false;
    SetTextBuf(FFile, ReadBufferSize);
    FOpen = true;
    return true;
  }
  ~TLineReader() {
    if (FOpen) {
      TIOCheckScope noChecks(false);
      CloseFile(FFile);
      // Fetching the result clears an error left by the close, so that it does not surface at a
      // later I/O check.
      IOResult();
    }
  }
  // The next line, valid until the next call; nullptr at the end of the file.
  const AnsiString* Next() {
    // Clears the flag as it tests it, so a line handed back is delivered once more and reading
    // then goes on.
    if (std::exchange(FPending, false)) return &FLine;
    if (Eof(FFile)) return nullptr;
    Readln(FFile, FLine);
    return &FLine;
  }
  // The line Next returned last comes again from the next call.
  void Unread() { FPending = true; }

 private:
  TextFile FFile;
  bool FOpen = false;
  AnsiString FLine;
  bool FPending = false;
};

// S without the characters up to ' ' at both ends, as Trim cuts them.
std::string_view TrimmedView(std::string_view s) {
  // The result points into the memory of s and must not outlive it. The unsigned casts below keep
  // characters from 0x80 up from counting as blanks where char is signed.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool StartsWith(const AnsiString& s, std::string_view prefix) {
  // compare cuts the count at the end of s, so a line shorter than the prefix simply does not
  // match.
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The cells of a line between delimiters, each trimmed; at most MaxImportFields.
std::vector<AnsiString> SplitCells(const AnsiString& line, char delimiter) {
  std::vector<AnsiString> cells;
  size_t start = 0;
  // Empty cells are kept so that positions match the columns: "a;;b" gives "a", "" and "b". Cells
  // past the limit are dropped.
  while (static_cast<int32_t>(cells.size()) < MaxImportFields) {
    const size_t end = line.find(delimiter, start);
    cells.push_back(Trim(
        std::string_view(line).substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return cells;
}

void AddField(TFullDBContent& content, const AnsiString& name, int32_t type, uint8_t flags, int32_t id) {
  TSingleBase f;
  f.FieldName = name;
  f.FieldType = type;
  f.TypeFlag = flags;
  f.ThisID = id;
  content.Add(&f);
}

struct TColumn {
  int32_t Type = ftInteger;
  bool Range = false;
};

// Widens the column just enough for this cell. For "1...2.5" the column becomes a range; "1" fits
// an integer, "2.5" does not, so the type turns real. A part that is no number makes the column
// text and clears the range mark, and later cells are then ignored.
void TypeCell(TColumn& column, const AnsiString& cell) {
  if (column.Type == ftTextLine) return;
  std::vector<AnsiString> parts;
  const size_t dots = cell.find("...");
  if (dots != std::string::npos) {
    column.Range = true;
    parts = {Trim(std::string_view(cell).substr(0, dots)), Trim(std::string_view(cell).substr(dots + 3))};
  } else {
    parts = {cell};
  }
  for (const AnsiString& part : parts) {
    // A range open at one end, such as "...5", is typed by the end that is there.
    if (part.empty()) continue;
    if (column.Type == ftInteger && !IsImportInteger(part)) column.Type = ftReal;
    if (column.Type == ftReal && !IsImportReal(part)) {
      column.Type = ftTextLine;
      column.Range = false;
    }
  }
}

// What the SD reader notes of a field of the file beside its type and flags.
struct TSDField {
  bool LeadingZero = false;
  bool Decimals = false;
};

bool IsSDNumber(std::string_view value) {
  // The first letter E in either case (as upper case would show it) has at most two digits after it.
  size_t e = 0;
  while (e < value.size() && AnsiUpperChar(value[e]) != 'E') ++e;
  // Counts characters after the E, a sign included: "1E-5" has two and passes, "1E-05" has three
  // and does not.
  if (e < value.size() && value.size() - e - 1 > 2) return false;
  return IsImportReal(value);
}

// Value: the item's lines joined and trimmed; AtomsMark: the text that starts its atom list.
void TypeSDValue(TSingleBase& field, TSDField& notes, std::string_view value, int nonEmptyLines,
                 std::string_view AtomsMark) {
  // Only a note for now: "007" and "0.5" both set it, and the end of the scan tells them apart by
  // the Decimals note. A lone "0" does not count.
  if (value.size() > 1 && value[0] == '0') notes.LeadingZero = true;
  const size_t atoms = value.find(AtomsMark);
  if (atoms != std::string::npos) {
    field.TypeFlag |= tfAtomAssigned;
    value = TrimmedView(value.substr(0, atoms));
  }
  if (field.FieldType == ftInteger && !value.empty() && !IsImportInteger(value)) field.FieldType = ftReal;
  // An empty value says nothing about the type (as for integers).
  if (field.FieldType == ftReal && !value.empty()) {
    if (IsSDNumber(value)) {
      if (value.find_first_of(".Ee") != std::string::npos) notes.Decimals = true;
    } else {
      // A value like "10 - 20" keeps the field real and marks it as a range; the blanks around the
      // dash keep it apart from a minus sign.
      const size_t dash = value.find(" - ");
      if (dash != std::string::npos && IsImportReal(TrimmedView(value.substr(0, dash))) &&
          IsImportReal(TrimmedView(value.substr(dash + 3)))) {
        field.TypeFlag |= tfRange;
      } else {
        field.FieldType = ftTextLine;
      }
    }
  }
  // Comes last so that several lines outweigh whatever the joined text looked like. The checks
  // above leave a long text as it is from then on.
  if (nonEmptyLines > 1) field.FieldType = ftLongText;
}

}  // namespace

bool IsImportInteger(std::string_view s) {
  size_t i = s.empty() || (s[0] != '+' && s[0] != '-') ? 0 : 1;
  // Covers both the empty text and a sign with no digits.
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stopping here keeps a long row of digits from overflowing v. The bound is one above the
    // largest int32_t because -2147483648 is valid; the return line refuses the same digits
    // without a minus.
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  return s[0] == '-' ? true : v <= std::numeric_limits<int32_t>::max();
}

bool IsImportReal(std::string_view s) {
  if (s.empty() || s.front() <= ' ' || s.back() <= ' ') return false;
  double value = 0;
  return TryStrToFloat(s, value);
}

std::unique_ptr<TFullDBContent> ReadTextTableFields(const AnsiString& FileName, int32_t& LineCount,
                                                    char& Delimiter, int32_t HeaderLine) {
  LineCount = 0;
  try {
    TLineReader in;
    if (!in.Open(FileName)) {
      ShowFileError(SCannotOpen, FileName);
      return nullptr;
    }
    AnsiString header;
    // The last line read serves as the header, so a file shorter than HeaderLine uses its final
    // line.
    for (int32_t k = 1; k <= std::max(HeaderLine, 1); ++k) {
      auto line = in.Next();
      if (!line) break;
      ++LineCount;
      header = Trim(*line);
    }
    if (Delimiter == '\0') {
      Delimiter = '\t';
      // The order decides when several occur: a header "a;b,c" is split at ';'.
      for (char c : {'\t', ';', ','})
        if (header.find(c) != std::string::npos) {
          Delimiter = c;
          break;
        }
    }
    std::vector<TColumn> columns;
    while (auto line = in.Next()) {
      const AnsiString text = Trim(*line);
      if (text.empty()) continue;
      ++LineCount;
      const std::vector<AnsiString> cells = SplitCells(text, Delimiter);
      // The widest data line sets the number of fields. Header names beyond it are not used, and
      // columns without a name get a numbered one.
      if (cells.size() > columns.size()) columns.resize(cells.size());
      for (size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].empty()) TypeCell(columns[c], cells[c]);
    }
    if (LineCount == 0) {
      ShowFileError(SFileEmpty, FileName);
      return nullptr;
    }
    const std::vector<AnsiString> names = SplitCells(header, Delimiter);
    auto content = std::make_unique<TFullDBContent>();
    for (size_t c = 0; c < columns.size(); ++c) {
      const int32_t number = static_cast<int32_t>(c) + 1;
      AnsiString name = c < names.size() ? names[c] : AnsiString();
      if (name.empty()) name = GetResString(SColumn) + IntToStr(number);
      AddField(*content, name, columns[c].Type, columns[c].Range ? tfRange : 0, number);
    }
    return content;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TFullDBContent> ReadSDFileFields(const AnsiString& FileName, int32_t& RecordCount,
                                                 bool ShowErrors, const TImportProgress& Progress) {
  RecordCount = 0;
  try {
    TLineReader in;
    if (!in.Open(FileName)) {
      if (ShowErrors) ShowFileError(SCannotOpenSD, FileName);
      return nullptr;
    }
    auto content = std::make_unique<TFullDBContent>();
    // Taken before any field is added: item fixed + k of the list and notes[k] describe the same
    // field. That holds because append extends both together, so new fields must go through it.
    const int32_t fixed = content->Count();
    std::vector<TSDField> notes;  // by position among the file's fields
    auto fileField = [&](int32_t k) { return content->GetItem(fixed + k); };
    auto findField = [&](std::string_view name, bool ignoreCase) -> int32_t {
      for (int32_t k = 0; k < static_cast<int32_t>(notes.size()); ++k)
        if (ignoreCase ? AnsiSameText(fileField(k)->FieldName, name) : fileField(k)->FieldName == name)
          return k;
      return -1;
    };
    auto append = [&](std::string_view name, int32_t type) {
      // Views and records name fields by their identifier: each new one gets the next.
      AddField(*content, AnsiString(name), type, 0, content->Count() + 1);
      notes.emplace_back();
      return static_cast<int32_t>(notes.size()) - 1;
    };
    auto endsHead = [](const AnsiString& s) { return StartsWith(s, ">  <") || StartsWith(s, "$$$$"); };
    bool anyName = false, anyComment = false, cancel = false;
    const AnsiString atomsMark = GetResString(SAtomsMark) + " ";
    AnsiString value;  // of the current item, reused by every item
    while (!cancel) {
      // The molfile head: name, program and comment lines, counts line.
      bool any = false;
      for (int k = 1; k <= 4; ++k) {
        auto line = in.Next();
        if (!line) break;
        any = true;
        // A head may have fewer than four lines. The line that cuts it short is handed back, since
        // the item loop below has to see it.
        if (endsHead(*line)) {
          in.Unread();
          break;
        }
        if (k == 1 && !TrimmedView(*line).empty()) anyName = true;
        if (k == 3 && !TrimmedView(*line).empty()) anyComment = true;
        if (k == 4 && line->size() > 15) {
          int32_t texts = 0;
          // Characters 16 to 18 of the counts line hold the number of structure texts. For "  6  6
          // 0  0  0  2" that is 2, which gives a long text; a count of 1 gives a text line,
          // widened if a later record has more.
          if (TryStrToInt(TrimmedView(std::string_view(*line).substr(15, 3)), texts) && texts > 0) {
            const int32_t k2 = findField("Structure comment", false);
            if (k2 < 0) {
              append("Structure comment", texts == 1 ? ftTextLine : ftLongText);
            } else if (texts > 1) {
              fileField(k2)->FieldType = ftLongText;
            }
          }
        }
      }
      if (!any) break;
      // The rest of the record: data items up to "$$$$".
      bool ended = false;
      while (auto line = in.Next()) {
        if (*line == "$$$$") {
          ended = true;
          break;
        }
        if (line->empty() || (*line)[0] != '>') continue;
        const size_t open = line->find('<');
        const size_t close = open == std::string::npos ? open : line->find('>', open + 1);
        if (close == std::string::npos) continue;
        // The name lies in the line's buffer, which the value's lines below reuse.
        const std::string_view name = std::string_view(*line).substr(open + 1, close - open - 1);
        int32_t k = findField(name, true);
        // New fields start as integer, the narrowest type. Once the list is full k stays -1, and
        // the value lines are still read so that they are passed over.
        if (k < 0 && content->Count() < MaxImportFields) k = append(name, ftInteger);
        value.clear();
        int nonEmpty = 0;
        while (auto v = in.Next()) {
          if (StartsWith(*v, ">  <") || StartsWith(*v, "$$$$")) {
            // The line belongs to the outer loop: swallowing it would lose the next item or the
            // end of the record.
            in.Unread();
            break;
          }
          const std::string_view part = TrimmedView(*v);
          if (part.empty()) break;
          // Lines are joined without a separator, so "12" and "34" read as "1234"; the line count
          // then makes the field a long text anyway.
          value += part;
          ++nonEmpty;
        }
        if (k >= 0)
          TypeSDValue(*fileField(k), notes[static_cast<size_t>(k)], TrimmedView(value), nonEmpty, atomsMark);
      }
      // The file ended inside a record, which is not counted. Blank lines after the last "$$$$"
      // also end the scan here.
      if (!ended) break;
      ++RecordCount;
      if (Progress) Progress(RecordCount, cancel);
    }
    if (cancel) return nullptr;
    if (anyName) append("$MNAME", ftTextLine);
    if (anyComment) append("$MCOMMENT", ftTextLine);
    if (RecordCount == 0) {
      if (ShowErrors) ShowFileError(SNotSDFile, FileName);
      return nullptr;
    }
    // Codes with leading zeros and whole numbers too large for an integer end up as texts.
    for (int32_t k = 0; k < static_cast<int32_t>(notes.size()); ++k) {
      TSingleBase& field = *fileField(k);
      TSDField& n = notes[static_cast<size_t>(k)];
      // This test comes first: "0.5" has decimals, loses the leading-zero note and stays real.
      // "007" keeps the note and becomes text. "3000000000" went from integer to real without
      // decimals, so the last test makes it text.
      if (field.FieldType == ftReal && n.Decimals) n.LeadingZero = false;
      if ((field.FieldType == ftReal || field.FieldType == ftInteger) && n.LeadingZero &&
          field.ArraySize == 0)
        field.FieldType = ftTextLine;
      if (field.FieldType == ftReal && !n.Decimals) field.FieldType = ftTextLine;
    }
    return content;
  } catch (const std::exception&) {
    return nullptr;
  }
}
