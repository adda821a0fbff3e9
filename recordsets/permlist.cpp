// Stored record sets: the records of the ".plm" file and the manager of its sets.
#include "recordsets/permlist.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "core/int32list.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

namespace {

// Reads up to Count bytes (fewer at the end of the stream) into Value's low bytes; the rest stay 0.
template <typename T>
T ReadValue(TStream& SS) {
  // A value cut short keeps its low bytes: an int32 of which just the bytes 05 01 are left reads
  // as 261.
  unsigned char bytes[sizeof(T)] = {};
  SS.Read(bytes, sizeof(T));
  T value{};
  std::memcpy(&value, bytes, sizeof(T));  // the file is little-endian, as the machine
  return value;
}

AnsiString ReadText(TStream& SS, int64_t Count) {
  // The count can come from a damaged file, so it is limited to the bytes left before memory is
  // taken: 1000 with 40 left gives 40, and -5 gives 0. DeleteSet relies on this when it passes the
  // whole file size to get the rest.
  const int64_t left = SS.Size() - SS.Position();
  Count = std::clamp<int64_t>(Count, 0, std::max<int64_t>(left, 0));
  AnsiString text(static_cast<size_t>(Count), '\0');
  const int64_t got = Count > 0 ? SS.Read(text.data(), Count) : 0;
  text.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  return text;
}

void WriteShortString(TStream& SS, const AnsiString& Text) {
  // The length has to fit the one byte in front. Uncut, a text of 300 bytes would be announced as
  // 44, and the reader would take the remaining 256 for the next fields.
  const AnsiString cut = Text.substr(0, 255);
  SS.WriteUInt8(static_cast<uint8_t>(cut.size()));
  SS.WriteBytes(cut);
}

AnsiString JoinLines(const TStrings& AData) {
  AnsiString text;
  // The last line gets its line break too, the form in which CountIdentifiers finds as many lines
  // as were joined.
  for (int32_t i = 0; i < AData.Count(); ++i) text += AData.Strings(i) + "\r\n";
  return text;
}

// Holds an advisory write lock on the whole file until the stream closes.
void LockForWriting(TFileStream& SS) {
  // Zeroed start and length make the lock cover the file to its end, however far it grows. This
  // kind of lock belongs to the open file, not to the process, so closing another handle of the
  // same file does not drop it. The call waits while another holder has the lock and is repeated
  // when a signal breaks the wait.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (fcntl(SS.Handle(), F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
  }
}

}  // namespace

TSinglePermanentList::TSinglePermanentList() = default;
TSinglePermanentList::~TSinglePermanentList() = default;

// LoadFromStream must read the fields in exactly this order, as nothing in a record marks where
// one begins. With set name "New", field name "ID" and 6 bytes of text a record takes 4 + 4 + 3 +
// 8 + 4 + 6 = 29 bytes.
void TSinglePermanentList::SaveToStream(TStream& SS, const AnsiString& DataList) const {
  SS.WriteInt32(1);
  WriteShortString(SS, FSetName);
  WriteShortString(SS, FFieldName);
  SS.WriteDouble(FCreationDate);
  SS.WriteInt32(static_cast<int32_t>(DataList.size()));
  if (!DataList.empty()) SS.WriteBytes(DataList);
}

void TSinglePermanentList::LoadFromStream(TStream& SS, AnsiString& DataList) {
  FDataVersion = ReadValue<int32_t>(SS);
  // The length byte is read while the argument is evaluated, before ReadText looks at the
  // position, so the limit there counts from the text's first byte.
  FSetName = ReadText(SS, ReadValue<uint8_t>(SS));
  FFieldName = ReadText(SS, ReadValue<uint8_t>(SS));
  FCreationDate = ReadValue<double>(SS);
  DataList = ReadText(SS, ReadValue<int32_t>(SS));
}

int32_t CountIdentifiers(const AnsiString& text) {
  if (text.empty()) return 0;
  // Breaks plus one, less one when the text ends with a break: "A\r\nB\r\n" gives 1 + 2 - 1 = 2,
  // and "A\r\nB" gives 1 + 1 = 2.
  int32_t count = 1;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++count;
  if (text.back() == '\n') --count;
  return count;
}

TPermanentListManager::TPermanentListManager(const AnsiString& AFileName, TOnGetPhysicalEN getPhysicalEN)
    : FFileName(AFileName) {
  if (FileExists(FFileName)) ReadHeaders(getPhysicalEN);
}

TPermanentListManager::~TPermanentListManager() = default;

void TPermanentListManager::ReadHeaders(const TOnGetPhysicalEN& getPhysicalEN) {
  TFileStream SS(FFileName, fmOpenRead | fmShareDenyWrite);
  const int64_t size = SS.Size();
  // A record cut short still consumes what is left, so the loop ends; it is kept as a set with the
  // fields that could be read.
  while (SS.Position() < size) {
    auto set = std::make_unique<TSinglePermanentList>();
    const int64_t start = SS.Position();
    AnsiString text;
    set->LoadFromStream(SS, text);
    // DeleteSet cuts the record out of the file by this position and length, and FillData finds it
    // again by the position.
    set->FFilePos = static_cast<int32_t>(start);
    set->FLength = static_cast<int32_t>(SS.Position() - start);
    set->FNumEntries = CountIdentifiers(text);
    // The text is dropped after this round; its count and, when a resolver is given, the record
    // numbers stay in memory.
    if (getPhysicalEN && !text.empty()) {
      set->fDataList = std::make_unique<TInt32List>();
      TStringList lines;
      lines.SetText(text);
      getPhysicalEN(set->FFieldName, lines, *set->fDataList);
      std::sort(set->fDataList->List(), set->fDataList->List() + set->fDataList->Count());
    }
    FManagers.push_back(std::move(set));
  }
}

int32_t TPermanentListManager::NameExists(const AnsiString& Name) const {
  for (int32_t i = 0; i < NumberOfLists(); ++i)
    if (AnsiSameText(FManagers[static_cast<size_t>(i)]->FSetName, Name)) return i;
  return -1;
}

void TPermanentListManager::AddSet(const AnsiString& SetName, const AnsiString& IDFieldName,
                                   const TStrings& AData) {
  auto set = std::make_unique<TSinglePermanentList>();
  set->FFieldName = IDFieldName;
  set->FSetName = SetName;
  set->FCreationDate = Now();
  set->FDataVersion = 1;
  set->FNumEntries = AData.Count();
  const bool fresh = FManagers.empty();
  TFileStream SS(FFileName, fresh ? fmCreate : fmOpenWrite | fmShareExclusive);
  LockForWriting(SS);
  // The end is looked up after the lock is granted, so a record appended by another writer during
  // the wait is not overwritten.
  set->FFilePos = fresh ? 0 : static_cast<int32_t>(SS.Seek(0, soEnd));
  set->SaveToStream(SS, JoinLines(AData));
  set->FLength = static_cast<int32_t>(SS.Size() - set->FFilePos);
  // The set joins the list once its record is written, so an exception above leaves the list
  // unchanged.
  FManagers.push_back(std::move(set));
}

int32_t TPermanentListManager::DeleteSet(int32_t SetNumber) {
  if (SetNumber < 0 || SetNumber >= NumberOfLists()) return 1;
  const TSinglePermanentList& gone = *FManagers[static_cast<size_t>(SetNumber)];
  try {
    AnsiString before, after;
    {
      // The enclosing block closes this stream before the file is replaced.
      TFileStream SS(FFileName, fmOpenRead | fmShareDenyWrite);
      before = ReadText(SS, gone.FFilePos);
      SS.SetPosition(static_cast<int64_t>(gone.FFilePos) + gone.FLength);
      after = ReadText(SS, SS.Size());
    }
    AtomicReplace(FFileName, [&](TStream& out) {
      out.WriteBytes(before);
      out.WriteBytes(after);
    });
  } catch (const Exception&) {
    return 2;
  }
  // Copied out because erase destroys the set that gone refers to.
  const int32_t length = gone.FLength;
  FManagers.erase(FManagers.begin() + SetNumber);
  // Later records move down by the removed length: with records at 0, 29 and 69, deleting the
  // second, 40 bytes long, puts the third at 29.
  for (size_t i = static_cast<size_t>(SetNumber); i < FManagers.size(); ++i) FManagers[i]->FFilePos -= length;
  return 0;
}

void TPermanentListManager::FillSetNames(TStrings& DataList) {
  // release() leaves a null pointer behind, so a second call, or a set without resolved numbers,
  // adds the name with a null object.
  for (auto& set : FManagers) DataList.AddObject(set->FSetName, set->fDataList.release());
}

AnsiString TPermanentListManager::GetFieldName(int32_t Index) const {
  if (Index < 0 || Index >= NumberOfLists()) return AnsiString();
  return FManagers[static_cast<size_t>(Index)]->FFieldName;
}

void TPermanentListManager::FillData(int32_t Index, TStrings& AData) const {
  if (Index < 0 || Index >= NumberOfLists()) return;
  TFileStream SS(FFileName, fmOpenRead | fmShareDenyWrite);
  SS.SetPosition(FManagers[static_cast<size_t>(Index)]->FFilePos);
  // Takes the header fields that precede the text in the record; just the text is wanted here.
  TSinglePermanentList header;
  AnsiString text;
  header.LoadFromStream(SS, text);
  AData.SetText(text);
}

int TPermanentListManager::Compare(int32_t a, int32_t b, int32_t SortKind) const {
  const TSinglePermanentList& x = *FManagers[static_cast<size_t>(a)];
  const TSinglePermanentList& y = *FManagers[static_cast<size_t>(b)];
  switch (SortKind) {
    case 0:
      // The two tests give 1, 0 or -1 without the overflow a subtraction could bring.
      return (x.FNumEntries > y.FNumEntries) - (x.FNumEntries < y.FNumEntries);
    case 1:
      return (x.FCreationDate > y.FCreationDate) - (x.FCreationDate < y.FCreationDate);
    case 2:
      return AnsiCompareText(x.FFieldName, y.FFieldName);
    case 3:
      return AnsiCompareText(x.FSetName, y.FSetName);
    default:
      return 0;
  }
}

void TPermanentListManager::EnumeratorSort(TInt32List& Enumerator, int32_t SortKind, bool IsAscendent) const {
  Enumerator.Clear();
  for (int32_t i = 0; i < NumberOfLists(); ++i) Enumerator.Add(i);
  const auto compare = [&](int32_t a, int32_t b) {
    const int c = Compare(a, b, SortKind);
    return IsAscendent ? c : -c;
  };
  // Quicksort with the middle element as pivot, so that ties keep a repeatable order.
  const std::function<void(int32_t, int32_t)> sort = [&](int32_t lo, int32_t hi) {
    int32_t i = lo, j = hi;
    // Kept as a value, because the exchanges can move the pivot to another place.
    const int32_t pivot = Enumerator.getAsLongint((lo + hi) / 2);
    do {
      while (compare(Enumerator.getAsLongint(i), pivot) < 0) ++i;
      while (compare(Enumerator.getAsLongint(j), pivot) > 0) --j;
      // Equal elements are exchanged and passed too, so both indexes move and the loop ends. Entry
      // counts 30, 10, 20 ascending: pivot 10 gives the order 1, 0, 2, and sorting the right part
      // then gives 1, 2, 0.
      if (i <= j) {
        Enumerator.Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) sort(lo, j);
    if (i < hi) sort(i, hi);
  };
  // An empty list has no middle element to read, and a single one needs no sorting.
  if (Enumerator.Count() > 1) sort(0, Enumerator.Count() - 1);
}
