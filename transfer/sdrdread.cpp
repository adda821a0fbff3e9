/*
 * Reads SD and RD records from an open text file into the fields of a record, and works out a
 * field list for an RD file beforehand. ScanRDFile goes over the file once and guesses a type for
 * each data type name, ReadRDFileFields turns these into field definitions, and ReadRDEntry reads
 * a single record per call. Scan and read both form names through DataTypePath, so they agree on a
 * name's last component. The position in the file is the state the readers share: a record's end
 * line is consumed, and the next call goes on behind it.
 */
#include "transfer/sdrdread.h"

#include <algorithm>
#include <string_view>

#include "drawing/drawmolecule.h"
#include "formats/molfiletext.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// substr stops at the end of s, so a line shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// One line, kept in lines when given; false on an input error (the line is then not kept).
bool ReadLine(TextFile& f, AnsiString& line, TStrings* lines) {
  TIOCheckScope quiet(false);
  line.clear();
  Readln(f, line);
  if (IOResult() != 0) return false;
  if (lines != nullptr) lines->Add(line);
  return true;
}

// An input error counts as the end, so that the loops over a file stop instead of asking again.
// IOResult also clears the error.
bool AtEnd(TextFile& f) {
  TIOCheckScope quiet(false);
  const bool end = Eof(f);
  return IOResult() != 0 || end;
}

// Whether the next line, not yet read, begins a new item or ends the record.
bool NextLineEndsValue(TextFile& f) {
  TIOCheckScope quiet(false);
  // The characters are only looked at, not consumed: ReadSDDataItems must still be able to read
  // the header or "$$$$" as a line of its own.
  FillAhead(f, 4);
  IOResult();
  const std::string_view ahead = f.Ahead();
  return StartsWith(ahead, ">  <") || StartsWith(ahead, "$$$$");
}

void AppendError(AnsiString& errorFields, const TSingleEntry& entry) {
  if (!errorFields.empty()) errorFields += ", ";
  if (entry.FSingleField != nullptr) errorFields += entry.FSingleField->FieldName;
}

// The text after the first "<" up to the next ">".
AnsiString HeaderName(const AnsiString& line) {
  const size_t lt = line.find('<');
  if (lt == AnsiString::npos) return {};
  // The search starts behind the "<" because a header line itself begins with ">". For example, ">
  // <ID> (12)" gives "ID"; without a closing ">" the rest of the line is taken.
  const size_t gt = line.find('>', lt + 1);
  return line.substr(lt + 1, gt == AnsiString::npos ? AnsiString::npos : gt - lt - 1);
}

// The components of an RD data type line under the shared naming rule: upper case, the variation
// index cut, everything up to the first ":" dropped, an index-only last component removed and the
// last name cut before "[". A line without ":" is one component.
std::vector<AnsiString> DataTypePath(AnsiString line) {
  // "$DTYPE MOL:PROPS:MW[2]" loses everything up to its first ":" and gives PROPS and MW; "$DTYPE
  // MOL:PROPS:MW:[2]" gives the same, its last component being dropped. The index must be cut
  // first, while it still ends the line.
  CutVariationIndex(line);
  line = UpperCase(line);
  if (const size_t colon = line.find(':'); colon != AnsiString::npos) line.erase(0, colon + 1);
  std::vector<AnsiString> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = line.find(':', start);
    parts.push_back(line.substr(start, colon == AnsiString::npos ? AnsiString::npos : colon - start));
    if (colon == AnsiString::npos) break;
    start = colon + 1;
  }
  // The size test keeps at least one component, which the next line and the callers' back() depend
  // on.
  if (parts.size() > 1 && StartsWith(Trim(parts.back()), "[")) parts.pop_back();
  if (const size_t bracket = parts.back().find('['); bracket != AnsiString::npos) parts.back().erase(bracket);
  return parts;
}

bool IsBooleanWord(const AnsiString& upper) {
  return upper == "T" || upper == "F" || upper == "TRUE" || upper == "FALSE";
}

// Narrows a guessed type by one value: integer, real, date, boolean, text line, each step only
// from the type it names.
void DemoteType(int32_t& type, const AnsiString& value) {
  // The steps run on within one call: for an Integer type, "3.5" stops at Real, while "T" passes
  // Real and Date and stops at Boolean. There is no way back, so a "5" after that "T" makes the
  // type ANSIString. Types outside this chain, such as Text and Structure, stay unchanged.
  int32_t i = 0;
  double d = 0;
  TDateTime date{};
  if (type == ftv::Integer && !TryStrToInt(value, i)) type = ftv::Real;
  if (type == ftv::Real && !TryStrToFloat(value, d)) type = ftv::Date;
  if (type == ftv::Date && !TryStrToDate(value, date)) type = ftv::Boolean;
  if (type == ftv::Boolean && !IsBooleanWord(UpperCase(value))) type = ftv::ANSIString;
}

int32_t FindType(const std::vector<TRDDataType>& types, const AnsiString& name, int32_t parent) {
  // A negative parent matches a name under whatever parent; otherwise the parent must be the same
  // one.
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].Name == name && (parent < 0 || types[i].Parent == parent)) return static_cast<int32_t>(i);
  return -1;
}

int32_t AddType(std::vector<TRDDataType>& types, const AnsiString& name, int32_t parent, int32_t type) {
  types.push_back({name, parent, type});
  return static_cast<int32_t>(types.size()) - 1;
}

// The data type a $DTYPE line names, added with its parents where missing.
int32_t DataTypeItem(std::vector<TRDDataType>& types, const AnsiString& line) {
  const std::vector<AnsiString> path = DataTypePath(line);
  // Parents are stored as index + 1, so 0 can mean top level. For PROPS:MW in an empty list, PROPS
  // gets index 0 and parent 0, then MW gets index 1 and parent 1.
  int32_t parent = 0;  // index + 1
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    AnsiString name = path[k];
    // Cutting at "(" lets numbered groups such as VARIATION(1) and VARIATION(2) share one entry.
    if (const size_t paren = name.find('('); paren != AnsiString::npos) name.erase(paren);
    int32_t item = FindType(types, name, -1);
    if (item < 0) item = AddType(types, name, parent, ftv::Integer);
    parent = item + 1;
  }
  const int32_t item = FindType(types, path.back(), parent);
  return item >= 0 ? item : AddType(types, path.back(), parent, ftv::Integer);
}

// Stores the pending text of an RD record into its field; false when a structure did not read.
bool StorePending(TSingleEntry& entry, const AnsiString& text, std::unique_ptr<TDrawMolecule>& molecule,
                  AnsiString& errorFields) {
  if (entry.FFieldType != ftv::Structure && entry.FFieldType != ftv::ChemStructure) {
    // A value that does not convert is only named in errorFields; the result stays true, since
    // false is kept for structures.
    if (!entry.ContentFromText(text.data(), text.size())) AppendError(errorFields, entry);
    return true;
  }
  // The molecule is used again from call to call, so an old error must be cleared or it would be
  // taken for one of this text.
  molecule->SetLastError("");
  MolfileToStructure(molecule.get(), text, nullptr);
  if (!molecule->GetLastError().empty()) {
    AppendError(errorFields, entry);
    return false;
  }
  if (entry.FArraySize > 0) {
    // The entry takes over the molecule as its next row. A new one has to replace it, because the
    // caller's pointer is null after the move and the next structure is read through it.
    entry.FRowMolecules.push_back(std::move(molecule));
    entry.SetNRow(static_cast<uint16_t>(entry.FRowMolecules.size()));
    molecule = std::make_unique<TDrawMolecule>();
  } else if (entry.FMolecule) {
    entry.FMolecule->MoleculeCopy(molecule.get());
  }
  return true;
}

}  // namespace

// Each round skips to a header line, then gathers its value up to an empty line, the next header
// or "$$$$". The "$$$$" line is read by the skipping loop and ends the work, which leaves the file
// at the next record.
void ReadSDDataItems(TextFile& f, TFullEntryContent& record, TStrings* lines, AnsiString& errorFields) {
  AnsiString line = "?";  // neither empty, nor a header, nor "$$$$"
  bool failed = false;
  while (!failed) {
    while (!AtEnd(f)) {
      if (!ReadLine(f, line, lines)) {
        failed = true;
        break;
      }
      if (!line.empty() && (line[0] == '>' || line == "$$$$")) break;
    }
    if (failed || line.empty() || line[0] != '>') break;
    // A name without a field gives null here; its value is still read, to get past it, and then
    // dropped.
    TSingleEntry* entry = record.ContentFromName(line);
    AnsiString value, valueLine;
    while (!AtEnd(f) && !NextLineEndsValue(f)) {
      if (!ReadLine(f, valueLine, lines)) {
        failed = true;
        break;
      }
      const AnsiString text = Trim(valueLine);
      if (text.empty()) break;
      value += text;
      // A line of exactly 200 characters was split by its writer: it goes on in the next line.
      if (text.size() != 200) value += "\r\n";
    }
    if (entry != nullptr) {
      // The blanks around the dash tell a separator from a minus sign: "-5 - -1" becomes
      // "-5...-1".
      if (entry->FIsRange)
        if (const size_t dash = value.find(" - "); dash != AnsiString::npos) value.replace(dash, 3, "...");
      if (!entry->ContentFromText(value.data(), value.size())) AppendError(errorFields, *entry);
    }
    if (AtEnd(f)) break;
    line = "?";
  }
}

// Reads on through "$$$$" and picks an item to name the record by. A name that starts with "ID"
// beats one that merely contains it, wherever they stand: COMPOUND_ID 17 and IDNUMBER 42 give
// "IDNUMBER=42". Among names of the same kind the last one wins.
void SkipBadSDRecord(TextFile& f, TStrings* lines, AnsiString& idText) {
  AnsiString first, second, line;
  while (!AtEnd(f) && ReadLine(f, line, lines) && line != "$$$$") {
    if (line.empty() || line[0] != '>') continue;
    const AnsiString name = HeaderName(line);
    const AnsiString upper = UpperCase(name);
    const bool startsId = StartsWith(upper, "ID");
    if (!startsId && upper.find("ID") == AnsiString::npos) continue;
    AnsiString value;
    if (!AtEnd(f) && !ReadLine(f, value, lines)) break;
    (startsId ? first : second) = name + "=" + value;
    // The line taken as the value was already the record's end; reading on would swallow the next
    // record.
    if (value == "$$$$") break;
  }
  idText = !first.empty() ? first : second;
}

void CutVariationIndex(AnsiString& line) {
  const AnsiString upper = UpperCase(line);
  for (const char* ending : {":SOLVENT(", ":CATALYST(", ":NON_INDEX("}) {
    const size_t at = upper.find(ending);
    if (at == AnsiString::npos) continue;
    // paren is the place of the "(" that ends the searched text. In "...:CATALYST(2)" the number
    // is what lies between it and the line's last character, and the line becomes "...:CATALYST",
    // upper-cased. "...:CATALYST(2):NAME" stays as it is, because "2):NAM" is no integer.
    const size_t paren = at + std::string_view(ending).size() - 1;
    const size_t from = paren + 1;
    int32_t index = 0;
    if (upper.size() > from && TryStrToInt(std::string_view(upper).substr(from, upper.size() - from - 1), index) &&
        index >= 1) {
      line = upper.substr(0, paren);
      return;
    }
  }
}

// Returns the number of records, 0 also when the file cannot be opened, and -1 after a cancel.
int32_t ScanRDFile(const AnsiString& fileName, std::vector<TRDDataType>& types,
                   const TDisplayRecCancelEvent& progress) {
  TextFile f;
  {
    TIOCheckScope quiet(false);
    AssignFile(f, fileName);
    Reset(f);
    if (IOResult() != 0) return 0;
  }
  SetTextBuf(f, 65500);
  int32_t count = 0, current = -1, lineCount = 0;
  bool cancelled = false;
  AnsiString line;
  while (!cancelled && !AtEnd(f) && ReadLine(f, line, nullptr)) {
    const bool mfmt = StartsWith(line, "$MFMT");
    if (mfmt || line == "$RXN") {
      ++count;
      current = -1;
    }
    // Only a first "$MFMT" that comes before other data types adds STRUCTURE. At later ones
    // current stays -1, so their molfile lines change no type.
    if (mfmt && types.empty()) current = AddType(types, "STRUCTURE", 0, ftv::Structure);
    if (StartsWith(UpperCase(line.substr(0, 6)), "$DTYPE")) {
      current = DataTypeItem(types, line);
      lineCount = 0;
    } else if (current >= 0 && !mfmt) {
      // The reference holds only until the vector grows; nothing in this branch adds a type.
      int32_t& type = types[static_cast<size_t>(current)].Type;
      if (StartsWith(line, "$DATUM")) {
        if (line.find("$MFMT") != AnsiString::npos) {
          type = ftv::Structure;
          ++lineCount;
        } else if (const AnsiString value = Trim(std::string_view(line).substr(6)); !value.empty()) {
          ++lineCount;
          DemoteType(type, value);
        }
      } else {
        ++lineCount;
        // A second value line makes the field Text whatever was guessed, except for a structure,
        // whose molfile naturally takes many lines.
        if (lineCount > 1 && type != ftv::Structure) type = ftv::Text;
      }
    }
    // The total is unknown during the scan, so it is given as 1000 beyond the count: 200 records
    // show as 200 of 1200. The callback sets cancelled, which the loop condition tests.
    if (progress && count % 100 == 0) progress(nullptr, count + 1000, count, cancelled);
  }
  {
    TIOCheckScope quiet(false);
    CloseFile(f);
    IOResult();
  }
  return cancelled ? -1 : count;
}

std::unique_ptr<TFullDBContent> ReadRDFileFields(const AnsiString& fileName, int32_t& recordCount,
                                                 const TDisplayRecCancelEvent& progress) {
  std::vector<TRDDataType> types;
  recordCount = ScanRDFile(fileName, types, progress);
  if (recordCount < 1) return nullptr;
  auto content = std::make_unique<TFullDBContent>();
  for (const TRDDataType& t : types) {
    // ReadRDEntry puts the record's main molfile into entry 0 without a name, so STRUCTURE gets no
    // definition here.
    if (AnsiSameText(t.Name, "STRUCTURE")) continue;
    TSingleBase field;
    field.FieldName = t.Name;
    field.FieldType = t.Type == ftv::Structure ? ftv::ChemStructure : t.Type;
    field.ThisID = content->Count() + 1;
    content->Add(&field);
  }
  return content;
}

// The file must stand just behind a record's "$MFMT" line. The text from there to the next key
// line goes to entry 0, and the following "$MFMT" is consumed, which puts the next call in the
// same position.
bool ReadRDEntry(TextFile& f, TFullEntryContent& record, AnsiString& errorFields, TStrings* lines) {
  bool result = true;
  TSingleEntry* field = record.GetEntryContent(0);
  AnsiString pending, line;
  auto molecule = std::make_unique<TDrawMolecule>();
  auto store = [&] {
    // The early return keeps field: after "$DTYPE" nothing is pending yet when "$DATUM" comes, and
    // its value still needs the field just chosen. Once text was stored the field is reset, so
    // that stray text cannot reach it.
    if (pending.empty()) return;
    if (field != nullptr && !StorePending(*field, pending, molecule, errorFields)) result = false;
    pending.clear();
    field = nullptr;
  };
  while (!AtEnd(f) && ReadLine(f, line, lines)) {
    const AnsiString upper = UpperCase(line);
    const bool dtype = StartsWith(upper, "$DTYPE"), datum = StartsWith(upper, "$DATUM");
    const bool mfmt = StartsWith(upper, "$MFMT");
    if (!dtype && !datum && !mfmt) {
      // Text taken from the "$DATUM" line has no line break yet; it gets one before the first
      // continuation line.
      if (!pending.empty() && pending.back() != '\n') pending += "\r\n";
      pending += line;
      pending += "\r\n";
      continue;
    }
    store();
    if (dtype) {
      field = record.ContentFromName(DataTypePath(line).back());
    } else if (datum) {
      const size_t blank = line.find(' ');
      const AnsiString rest = blank == AnsiString::npos ? AnsiString() : line.substr(blank + 1);
      // For "$DATUM $MFMT" pending stays empty, so the lines that follow make up the molfile
      // alone.
      if (UpperCase(rest).find("$MFMT") == AnsiString::npos) pending = rest;
    } else {
      return result;
    }
  }
  // The last record of a file has no key line after it that would store its pending value.
  store();
  return result;
}
