/*
 * Matches one column of a delimited text file against one field of the database's records and
 * notes, for each line, the record its value went to. Transfer drives the steps in a fixed order:
 * ReadList parses the values, SortValues orders them, ScanRecords looks up each record's values
 * among them through Assign, WriteErrors lists what stayed without a record, and FinalReport hands
 * over the result. The steps share arrays indexed by value number, which counts the non-empty
 * values from 1 in file order; sorting moves only these numbers, never the values. While the work
 * runs, the window and the index are used inside Synchronize.
 */
#include "transfer/loadlistthread.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/undef.h"
#include "engine/ansistringlist.h"
#include "engine/indexmanager.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "records/importfields.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr int64_t ReadBufferSize = 65500;
constexpr int32_t IndexBlock = 65536;  // records copied from the index per call on the main thread
constexpr size_t PostBlock = 500;      // error texts posted to the window at once

// The way a key is parsed, stored and compared. Transfer refuses kkNone before a value is read, so
// the default branches of the later switches can take the key as text.
enum TKeyKind { kkNone, kkInteger, kkReal, kkText };

TKeyKind KeyKind(int32_t FieldType) {
  switch (FieldType) {
    case ftv::Integer:
      return kkInteger;
    case ftv::Real:
    case ftv::RealUnits:
      return kkReal;
    case ftv::ANSIString:
      return kkText;
    default:
      return kkNone;
  }
}

bool ParseInteger(std::string_view s, int32_t& value) {
  if (!IsImportInteger(s)) return false;
  // from_chars takes no leading plus sign, so "+12" is parsed as "12". It also stops quietly at
  // the first character that is no digit, so the check above has to vouch for the whole text; a
  // number too large for 32 bits fails here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return std::from_chars(s.data(), s.data() + s.size(), value).ec == std::errc();
}

bool ParseReal(std::string_view s, float& value) {
  if (!IsImportReal(s)) return false;
  try {
    // Narrowed to float because the records' reals are floats: "0.1" kept as a double would not
    // equal the same number in a record.
    value = static_cast<float>(StrToFloat(AnsiString(s)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The ColumnNo-th cell (0 the first) of Line, trimmed; empty when the line has fewer delimiters.
AnsiString ColumnValue(std::string_view Line, int32_t ColumnNo, char Delimiter) {
  // Steps over ColumnNo delimiters: for "a;b;c" and column 1, at moves to 2 and the cell found is
  // "b". The last column has no delimiter behind it and runs to the end of the line.
  size_t at = 0;
  for (int32_t c = 0; c < ColumnNo; ++c) {
    const size_t next = Line.find(Delimiter, at);
    if (next == std::string_view::npos) return {};
    at = next + 1;
  }
  const size_t end = Line.find(Delimiter, at);
  return Trim(Line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

// Reads a file line by line through a buffer; a line ends at CR LF, LF or CR, as the edit of
// matched records splits the same file.
class TListReader {
 public:
  // Opened without denying others access, so a list still open in another program can be read if
  // that program allows it.
  explicit TListReader(const AnsiString& FileName)
      : FHandle(FileOpen(FileName, fmOpenRead | fmShareDenyNone)) {}
  ~TListReader() {
    if (FHandle >= 0) FileClose(FHandle);
  }
  // A copy would close the same handle a second time.
  TListReader(const TListReader&) = delete;
  TListReader& operator=(const TListReader&) = delete;
  bool IsOpen() const { return FHandle >= 0; }
  // False at the end of the file.
  bool Next(AnsiString& Line) {
    Line.clear();
    bool any = false;
    for (;;) {
      // At the end of the file, text gathered without a line end still counts as a line, while a
      // file ending in a line end yields no extra empty one.
      if (FAt == FEnd && !Fill()) return any;
      // The LF of a CR LF pair is dropped at the start of the following call, not when the CR is
      // met, because the pair may be split between two buffer fills. This must happen before any
      // is set, or a last LF would count as a line.
      if (FSkipLF) {
        FSkipLF = false;
        if (FBuffer[FAt] == '\n') {
          ++FAt;
          continue;
        }
      }
      any = true;
      const char* start = FBuffer.data() + FAt;
      const char* stop = std::find_if(start, static_cast<const char*>(FBuffer.data() + FEnd),
                                      [](char c) { return c == '\r' || c == '\n'; });
      Line.append(start, stop);
      FAt = static_cast<size_t>(stop - FBuffer.data());
      // The buffer ran out before a line end: the part found is kept in Line and the search goes
      // on in the next fill.
      if (FAt == FEnd) continue;
      FSkipLF = FBuffer[FAt] == '\r';
      ++FAt;
      return true;
    }
  }

 private:
  // Replaces the whole buffer, so it may be called only when all of it has been consumed. A read
  // result of zero or less counts as the end of the file.
  bool Fill() {
    const int64_t read = FileRead(FHandle, FBuffer.data(), static_cast<int64_t>(FBuffer.size()));
    FAt = 0;
    FEnd = read > 0 ? static_cast<size_t>(read) : 0;
    return FEnd > 0;
  }
  int FHandle;
  std::vector<char> FBuffer = std::vector<char>(static_cast<size_t>(ReadBufferSize));
  size_t FAt = 0, FEnd = 0;
  bool FSkipLF = false;
};

}  // namespace

TLoadListThread::TLoadListThread(const AnsiString& AFileName, TDBManager* AManager,
                                 const TInt32List* AListEntries, TDataMoveWindow* AFormMove, int32_t ColumnNo,
                                 int32_t FieldNo, int32_t LineCount, bool IsFloat, bool IsInteger,
                                 bool IsCase, char DelimChar, int32_t LineStart, int32_t LineEnd,
                                 bool RetainDBContent)
    : TExportThread(AFileName, AManager, AListEntries, AFormMove),
      FFieldNo(FieldNo),
      FColumnNo(std::max(ColumnNo, 0)),
      FLineCount(std::max(0, std::min(LineEnd, LineCount) - std::max(LineStart, 1) + 1)),
      FIsFloat(IsFloat),
      FIsInteger(IsInteger),
      FIsCase(IsCase),
      FDelimChar(DelimChar),
      FLineStart(std::max(LineStart, 1)),
      FLineEnd(LineEnd),
      FRetainDBContent(RetainDBContent) {
  // Without a database description or such a field the key type stays 0 and the name empty;
  // whether the type can be matched is decided in Transfer.
  const TSingleBase* field = AManager->FDBContent ? AManager->FDBContent->GetItem(FieldNo) : nullptr;
  FKeyType = field ? field->FieldType : 0;
  FFieldName = field ? field->FieldName : AnsiString();
  FDatabaseName = AManager->DatabaseName();
  FTableDataNeeded = {false, false, false, false};
  if (field && field->FTableIndex >= 0 && field->FTableIndex < MaxTables)
    FTableDataNeeded[field->FTableIndex] = true;
  // The index holds text keys upper-cased: it serves a comparison without case only.
  const TIndexManager* index = AManager->IndexManager();
  const TKeyKind kind = KeyKind(FKeyType);
  // IndexValues copies one integer or text per record, so array fields and real keys are read from
  // the records themselves.
  FAllIndex = index && field && field->ArraySize == 0 && index->GetIsIndexField(FieldNo) &&
              (kind == kkInteger || (kind == kkText && !IsCase));
  // The sort does not see the thread's stop request, so the progress callback passes it on. FIndex
  // serves the sort's progress here and is set to the record position later, in ScanRecords.
  FSortObject.OnProcess = [this](intptr_t Count) {
    FIndex = static_cast<int32_t>(Count / 5);
    ShowProgress();
    if (Terminated()) FSortObject.SetTerminated(true);
  };
}

TLoadListThread::~TLoadListThread() = default;

void TLoadListThread::Transfer() {
  // Closes the source files however the function is left, and only after FinalReport has run.
  struct TCloseSources {
    TLoadListThread& Thread;
    ~TCloseSources() { Thread.CloseSourceFiles(); }
  } closeSources{*this};
  const int32_t expected = std::max(FLineCount, 0);
  if (FFormMove)
    Synchronize([&] { FFormMove->SetListStatus(FFileName, "Load text file...", expected, FTotalNumber); });
  try {
    const TKeyKind kind = KeyKind(FKeyType);
    // The caller's flags must agree with the field's type: an integer key needs IsInteger alone, a
    // real key IsFloat alone, a text key neither. Otherwise the values would be stored in one form
    // and expected in another.
    if ((kind == kkInteger) != FIsInteger || (kind == kkReal) != FIsFloat || kind == kkNone)
      throw std::runtime_error("Bad values");
    // A list that cannot be opened ends the work as a cancel does: nothing is written.
    if (ReadList() && !Terminated()) {
      if (!FValueLines.empty()) SortValues();
      if (!Terminated() && !FValueLines.empty()) ScanRecords();
      // Runs for a list without values too, so that the lines held from before the range still
      // reach the output file.
      if (!Terminated()) WriteErrors();
    }
  } catch (const std::exception&) {
    // The window learns of the failure from the end handler, and the command still ends.
    FFailed = true;
    FErrCode = -2;
  }
  // Reached after success, cancel and failure alike, since the end handler is called from there.
  FinalReport();
}

bool TLoadListThread::ReadList() {
  TListReader in(FFileName);
  if (!in.IsOpen()) return false;
  // The reserve is capped at 4194304 values, so an overlarge line count does not claim memory in
  // advance; longer lists just grow.
  if (FLineCount > 0) FValueLines.reserve(static_cast<size_t>(std::min(FLineCount, 1 << 22)));
  AnsiString line;
  int32_t number = 0;
  while (!Terminated() && number < FLineEnd && in.Next(line)) {
    ++number;
    if (number < FLineStart) {
      // Lines before the range, such as column names, are kept to head the file of unmatched
      // values.
      FHeldLines.push_back(line);
      continue;
    }
    // Counted before the empty check, because the result has a place for each line of the range,
    // even one without a value.
    ++FLinesRead;
    const AnsiString value = ColumnValue(line, FColumnNo, FDelimChar);
    if (value.empty()) continue;
    AddValue(value, number);
    if (FValueLines.size() % 400 == 0 && FFormMove) {
      const auto count = static_cast<int32_t>(FValueLines.size());
      Synchronize([&] { FFormMove->SetListCounts(count, FTotalNumber); });
    }
  }
  FLineCount = static_cast<int32_t>(FValueLines.size());
  return true;
}

// Every call adds one item to each array in use, for a bad value as well, so that value number v
// stays at index v - 1 in all of them. In FEntriesAssigned 0 means free, -1 unreadable, and a
// positive number is the record matched.
void TLoadListThread::AddValue(const AnsiString& Value, int32_t Line) {
  FValueLines.push_back(Line);
  FEntriesAssigned.push_back(0);
  const auto bad = [this] {
    FEntriesAssigned.back() = -1;
    // Unreadable values count as settled; otherwise the scan could never stop early once all the
    // others have a record.
    ++FAssignedCount;
  };
  switch (KeyKind(FKeyType)) {
    case kkInteger: {
      int32_t v = UndefInteger;
      // A readable number equal to the undefined marker is refused too, as a record with that
      // value counts as having none.
      if (!ParseInteger(Value, v) || v == UndefInteger) {
        v = UndefInteger;
        bad();
      }
      FLongValues.push_back(v);
      break;
    }
    case kkReal: {
      float v = UndefReal;
      if (!ParseReal(Value, v) || v == UndefReal) {
        v = UndefReal;
        bad();
      }
      FRealValues.push_back(v);
      break;
    }
    default:
      // Up to the first zero byte, as the sort and the search read the text.
      FStringValues.insert(FStringValues.end(), Value.begin(), std::find(Value.begin(), Value.end(), '\0'));
      FStringValues.push_back('\0');
      // The end of this text is the start of the next: after "AB" and "C" the entries added are 3
      // and 5, so "C" is read at 3. Offsets are kept instead of pointers because the buffer may
      // move as it grows.
      FStringAddresses.push_back(static_cast<int32_t>(FStringValues.size()));
      break;
  }
}

// A and B are value numbers, counted from 1, not sorted positions.
int TLoadListThread::CompareValue(int32_t A, int32_t B) const {
  switch (KeyKind(FKeyType)) {
    case kkInteger:
      return CompareIntegerResult(FLongValues[static_cast<size_t>(A - 1)],
                                  FLongValues[static_cast<size_t>(B - 1)], true);
    case kkReal:
      return CompareFloatResult(FRealValues[static_cast<size_t>(A - 1)],
                                FRealValues[static_cast<size_t>(B - 1)], true);
    default:
      return CompareNullStrings(FStringValues.data() + FStringAddresses[static_cast<size_t>(A - 1)],
                                FStringValues.data() + FStringAddresses[static_cast<size_t>(B - 1)], FIsCase,
                                true);
  }
}

void TLoadListThread::SortValues() {
  const auto n = static_cast<uint32_t>(FValueLines.size());
  if (FFormMove) Synchronize([&] { FFormMove->SetStatus("Sorting..."); });
  TLongListar enumerator(n);
  // The numbers 1 to n are what gets sorted; the keys stay in value order.
  for (uint32_t i = 1; i <= n; ++i) enumerator.PutData(i, static_cast<int32_t>(i));
  const char* texts = nullptr;
  std::unique_ptr<TVirtArray> keys;
  switch (KeyKind(FKeyType)) {
    case kkInteger: {
      auto values = std::make_unique<TLongListar>(n);
      for (uint32_t i = 1; i <= n; ++i) values->PutData(i, FLongValues[i - 1]);
      keys = std::move(values);
      break;
    }
    case kkReal: {
      auto values = std::make_unique<TFloatListar>(n);
      for (uint32_t i = 1; i <= n; ++i) values->PutData(i, FRealValues[i - 1]);
      keys = std::move(values);
      break;
    }
    default: {
      // Offsets by value number from 1; the sort reads item k as value k's offset.
      auto offsets = std::make_unique<TLongListar>(n + 1);
      for (uint32_t i = 1; i <= n + 1; ++i) offsets->PutData(i, FStringAddresses[i - 1]);
      keys = std::move(offsets);
      texts = FStringValues.data();
      break;
    }
  }
  // A true result leaves FEnumerator empty, and Assign then finds no value.
  if (FSortObject.Execute(enumerator, keys.get(), texts, true, FIsCase)) return;
  FEnumerator.resize(n);
  for (uint32_t i = 1; i <= n; ++i) FEnumerator[i - 1] = enumerator.GetData(i);
  // Equal values keep the order of their lines, so that the first line of a repeated key is the one
  // matched and the later ones are reported.
  for (size_t run = 0; run < n;) {
    size_t end = run + 1;
    while (end < n && CompareValue(FEnumerator[run], FEnumerator[end]) == 0) ++end;
    // Value numbers rise with the lines, so sorting a run by number restores file order: numbers 4
    // and 2 holding the same key become 2 and 4.
    std::sort(FEnumerator.begin() + static_cast<std::ptrdiff_t>(run),
              FEnumerator.begin() + static_cast<std::ptrdiff_t>(end));
    run = end;
  }
  FNextFree.resize(n);
  // Each position starts as its own first free one; Assign reads and moves only the entry at the
  // start of a run.
  for (uint32_t i = 0; i < n; ++i) FNextFree[i] = static_cast<int32_t>(i);
}

// The list value is on the left, so a negative result means it sorts before the record's value. It
// has to order values just as SortValues did, or the binary search in Assign goes astray.
int TLoadListThread::CompareWith(int32_t ValueNo) const {
  switch (KeyKind(FKeyType)) {
    case kkInteger:
      return CompareIntegerResult(FLongValues[static_cast<size_t>(ValueNo - 1)], FSearchLong, true);
    case kkReal:
      return CompareFloatResult(FRealValues[static_cast<size_t>(ValueNo - 1)], FSearchReal, true);
    default:
      return CompareNullStrings(FStringValues.data() + FStringAddresses[static_cast<size_t>(ValueNo - 1)],
                                FSearchText, FIsCase, true);
  }
}

// Gives record EN the first free line that holds one of its values; the cells of an array are
// tried in order and the first success ends it. Undefined and empty cells are skipped, so the
// placeholder stored for an unreadable number is never searched for.
void TLoadListThread::Assign(int32_t EN) {
  const auto searchOne = [&]() -> bool {
    // The first sorted position not below the record's value.
    size_t lo = 0, hi = FEnumerator.size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (CompareWith(FEnumerator[mid]) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == FEnumerator.size() || CompareWith(FEnumerator[lo]) != 0) return false;
    // The run's first position remembers where its free lines begin.
    size_t p = static_cast<size_t>(FNextFree[lo]);
    while (p < FEnumerator.size() && CompareWith(FEnumerator[p]) == 0) {
      int32_t& entry = FEntriesAssigned[static_cast<size_t>(FEnumerator[p] - 1)];
      if (entry == 0) {
        entry = EN;
        ++FAssignedCount;
        ++FMatchedCount;
        FNextFree[lo] = static_cast<int32_t>(p + 1);
        return true;
      }
      ++p;
    }
    // The run is used up: the mark now lies past it, so later records with this value stop at
    // once.
    FNextFree[lo] = static_cast<int32_t>(p);
    return false;
  };
  switch (KeyKind(FKeyType)) {
    case kkInteger:
      for (int32_t v : FRecordLongs) {
        if (v == UndefInteger) continue;
        FSearchLong = v;
        if (searchOne()) return;
      }
      break;
    case kkReal:
      for (float v : FRecordReals) {
        if (v == UndefReal) continue;
        FSearchReal = v;
        if (searchOne()) return;
      }
      break;
    default:
      for (const AnsiString& v : FRecordTexts) {
        if (v.empty()) continue;
        FSearchText = v.c_str();
        if (searchOne()) return;
      }
      break;
  }
}

// Copies the index values for positions From to To of the scan, so the main thread is asked once
// per block instead of once per record. When no descriptor fits, both arrays stay empty and
// ScanRecords reads the records.
void TLoadListThread::IndexValues(int32_t From, int32_t To) {
  FIndexFrom = From;
  FIndexLongs.clear();
  FIndexTexts.clear();
  Synchronize([&] {
    const TIndexManager* index = FManagerBase->IndexManager();
    if (!index) return;
    for (int32_t d = 1; d <= index->DescriptorCount(); ++d) {
      const TIndexDescriptor& descriptor = index->Descriptor(d);
      if (descriptor.FieldNo != FFieldNo) continue;
      for (int32_t j = From; j <= To; ++j) {
        const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
        if (descriptor.Integers)
          FIndexLongs.push_back(en >= 1 && en <= descriptor.Integers->Count()
                                    ? descriptor.Integers->AsLongint(en - 1)
                                    : UndefInteger);
        else if (descriptor.Texts)
          FIndexTexts.push_back(descriptor.Texts->getString(en - 1));
      }
      return;
    }
  });
}

// Collects the values of record EN from its stored data. False means only that the record could
// not be read; a record without the field returns true with nothing to match.
bool TLoadListThread::RecordValues(int32_t EN) {
  FRecordLongs.clear();
  FRecordReals.clear();
  FRecordTexts.clear();
  if (!ReadRecordAhead(*FEntry, EN, false)) return false;
  TSingleEntry* value = FEntry->EntryContent(static_cast<uint32_t>(FFieldNo));
  if (!value) return true;
  const TKeyKind kind = KeyKind(FKeyType);
  if (!value->IsArrayValue()) {
    if (kind == kkInteger) FRecordLongs.push_back(value->FL[0]);
    if (kind == kkReal) FRecordReals.push_back(value->FR[0]);
    if (kind == kkText) FRecordTexts.push_back(value->FS[0]);
    return true;
  }
  // An array value has FArraySize cells in each row; all of them are candidates, numbered from 1.
  const int32_t cells = int32_t{value->FArraySize} * value->NRow();
  for (int32_t k = 1; k <= cells; ++k) {
    const Variant cell = value->GetValue(k);
    if (cell.IsEmpty()) continue;
    if (kind == kkInteger) FRecordLongs.push_back(cell.AsInteger());
    if (kind == kkReal) FRecordReals.push_back(static_cast<float>(cell.AsDouble()));
    if (kind == kkText) FRecordTexts.push_back(VarToStr(cell));
  }
  return true;
}

void TLoadListThread::ScanRecords() {
  if (FFormMove) Synchronize([&] { FFormMove->SetStatus("Database scanning..."); });
  const auto valueCount = static_cast<int32_t>(FValueLines.size());
  for (int32_t j = 1; j <= FTotalNumber && !Terminated(); ++j) {
    const int32_t en = FListEntries ? FListEntries->AsLongint(j - 1) : j;
    bool indexed = false;
    if (FAllIndex) {
      // With blocks of 65536 the first call covers positions 1 to 65536 and the next one is due at
      // 65537, where k starts at 0 again.
      if (j == 1 || j >= FIndexFrom + IndexBlock) IndexValues(j, std::min(FTotalNumber, j + IndexBlock - 1));
      const auto k = static_cast<size_t>(j - FIndexFrom);
      FRecordLongs.clear();
      FRecordTexts.clear();
      // FTotalNumber can grow after a block was copied. If the copy ended at 1500, position 1501
      // gives k = 1500, outside the array, and the record is read instead.
      if (k < FIndexLongs.size()) {
        FRecordLongs.push_back(FIndexLongs[k]);
        indexed = true;
      } else if (k < FIndexTexts.size()) {
        FRecordTexts.push_back(FIndexTexts[k]);
        indexed = true;
      }
    }
    if (!indexed && !RecordValues(en)) {
      // An unreadable record ends the scan, but the matches made so far are kept and reported.
      FErrCode = -2;
      break;
    }
    Assign(en);
    FIndex = j;
    // Records may be added to the database while it is scanned, so the end is moved up now and
    // then, never down. A given list of records keeps its length.
    if (!FListEntries && j % 1000 == 0) FTotalNumber = std::max(FTotalNumber, GetPhysicalCount());
    if (j % 100 == 0 && FFormMove) {
      ShowProgress();
      Synchronize([&] {
        FFormMove->SetListCounts(valueCount, FTotalNumber);
        FFormMove->SetListIndex(FIndex);
      });
    }
    // Each record takes at most one line: nothing more to find once every line or every record has
    // its partner.
    if (FAssignedCount >= valueCount || FMatchedCount >= FTotalNumber) break;
  }
}

// The text is rebuilt from the parsed number, so it can differ from the file: "+12" comes out as
// "12".
AnsiString TLoadListThread::ValueText(int32_t ValueNo) const {
  const auto k = static_cast<size_t>(ValueNo - 1);
  switch (KeyKind(FKeyType)) {
    case kkInteger:
      return IntToStr(FLongValues[k]);
    case kkReal:
      return RealToTextStyle(-1, FRealValues[k]);
    default:
      return AnsiString(FStringValues.data() + FStringAddresses[k]);
  }
}

void TLoadListThread::WriteErrors() {
  if (FFormMove) Synchronize([&] { FFormMove->SetStatus("Error output..."); });
  AnsiString text;
  for (const AnsiString& line : FHeldLines) text += line + "\r\n";
  const AnsiString listName = ExtractFileName(FFileName);
  // Walks the values in sorted order, which is also their order in the output file and in the
  // window.
  for (size_t p = 0; p < FEnumerator.size(); ++p) {
    const int32_t v = FEnumerator[p];
    const int32_t entry = FEntriesAssigned[static_cast<size_t>(v - 1)];
    if (entry > 0) continue;
    FUnassignedDetected = true;
    if (entry < 0) {
      // Named by its own line in the file, whatever lines before it were skipped or empty.
      const AnsiString message = Format(sListBadValue, FValueLines[static_cast<size_t>(v - 1)], listName);
      text += message + "\r\n";
      FPending.push_back(message);
    } else {
      const AnsiString value = ValueText(v);
      text += value + "\r\n";
      // Texts are compared without case here even when the matching respects it, so "Abc" next to
      // "abc" is reported as a repeated key.
      const auto same = [&](size_t q) {
        return KeyKind(FKeyType) == kkText
                   ? CompareNullStrings(
                         FStringValues.data() + FStringAddresses[static_cast<size_t>(v - 1)],
                         FStringValues.data() + FStringAddresses[static_cast<size_t>(FEnumerator[q] - 1)],
                         false, true) == 0
                   : CompareValue(v, FEnumerator[q]) == 0;
      };
      // Equal values are neighbours after the sort, so one look to each side is enough. A
      // neighbour that did get a record counts too: of two lines with 7 and one such record, the
      // second line is reported as a duplicate.
      const bool repeated = (p > 0 && same(p - 1)) || (p + 1 < FEnumerator.size() && same(p + 1));
      FPending.push_back(Format(repeated ? sListDuplicateKey : sListUnassigned, value));
    }
    if (FPending.size() >= PostBlock) PostErrors();
  }
  PostErrors();
  // A new file put in place of the old one only once it is complete.
  try {
    TAtomicFile file(FDir + sListBadFile);
    file.Stream().WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    file.Commit();
  } catch (const std::exception&) {
    // Caught here and not in Transfer, where it would mark the whole load as failed and suppress
    // the report of the matches.
    FBadListFailed = true;
  }
  if (FFormMove) Synchronize([&] { FFormMove->SetStatus(""); });
}

// Hands over all waiting messages in a single switch to the main thread. The list is emptied even
// without a window, so it cannot grow beyond a block.
void TLoadListThread::PostErrors() {
  if (FPending.empty()) return;
  if (FFormMove)
    Synchronize([&] {
      for (const AnsiString& text : FPending) FFormMove->ErrorDetected(text);
    });
  FPending.clear();
}

void TLoadListThread::FinalReport() {
  // Per line of the range: the record its value got.
  const int32_t lines = std::max(FLinesRead, 1);
  FResult = std::make_unique<TLongListar>(static_cast<uint32_t>(lines));
  for (size_t v = 0; v < FValueLines.size(); ++v)
    FResult->PutData(static_cast<uint32_t>(FValueLines[v] - FLineStart + 1), FEntriesAssigned[v]);
  const bool any = FMatchedCount > 0;
  Synchronize([&] {
    if (FFormMove && !FFailed) {
      // FUnassignedDetected is set in WriteErrors, which must therefore have run. FAssignedCount
      // includes the unreadable values, unlike FMatchedCount, which alone decides whether the
      // handler gets a result.
      if (FAssignedCount > 0 && FUnassignedDetected)
        FFormMove->ReportListResult(Format(sListNotMatched, FFieldName, sListBadFile), false);
      else if (FAssignedCount == 0)
        FFormMove->ReportListResult(Format(sListNothingMatched, FFileName, FFieldName, FDatabaseName), true);
    }
    // Called after a failure as well, with a null list when no record was matched. The list stays
    // owned by the thread.
    if (OnEndLoad)
      OnEndLoad(any ? FResult.get() : nullptr, FDelimChar, FLineStart, FLineEnd, FRetainDBContent);
  });
}
