/*
 * Holds the items of one list in FListStrings, the name as the string and the ID as its object,
 * with factors or parent IDs in arrays of the same order: the item at position i has cell i + 1.
 * Public lookups take the lock shared and pass the work to PositionOf, FindName or FactorsOf,
 * which expect it to be held. Loading and saving take it alone and show their message after
 * releasing it. Lookups by ID rely on ascending IDs, so whatever adds items has to keep that
 * order.
 */
#include "schema/listmain.h"

#include <cmath>
#include <mutex>

#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/listservices.h"

namespace {

int32_t IDOf(const TStringList& items, int32_t position) {
  return static_cast<int32_t>(ObjToInt(items.Objects(position)));
}

// Blanks trimmed, a to z upper-cased, and (except for references) every blank removed.
AnsiString NormalisedName(const AnsiString& name, bool keepInnerBlanks) {
  AnsiString text = name;
  TrimBlanks(text);
  text = UpperCase(text);
  // Inner blanks do not count in a comparison, so "Sea Water" finds "SEAWATER"; in a reference
  // list they do.
  if (!keepInnerBlanks) std::erase(text, ' ');
  return text;
}

void ShowError(const AnsiString& message) {
  if (!message.empty()) MessageDlg(message, mtError, {mbOK});
}

}  // namespace

TListMain::TListMain(const AnsiString& FileName) : FFileName(FileName) {}

TListMain::TListMain(const AnsiString& FileName, TListType ListType)
    : FListType(ListType), FFileName(FileName.empty() ? FileName : ExpandFileName(FileName)) {
  // When the content shows no type either, the list stays ltAny and LoadLocked returns without
  // reading an item.
  if (FListType == ltAny) FListType = FileType(FFileName);
  MakeArrays();
  LoadFromFile();
}

TListMain::~TListMain() {
  try {
    if (Modified()) SaveToFile();
  } catch (...) {  // nothing may escape a destructor; the write's own box has told the user
  }
}

// Which arrays exist depends on FListType, so the type must be set before this call; other methods
// then test the pointers. Old cells are dropped, and the caller has to append one for each item it
// keeps.
void TListMain::MakeArrays() {
  FAValue.reset(FListType == ltEnumerated ? new TFloatListar(0) : nullptr);
  FBValue.reset(FListType == ltEnumerated ? new TFloatListar(0) : nullptr);
  FParentValue.reset(FListType == ltParent ? new TLongListar(0) : nullptr);
}

void TListMain::AppendItem(const TListLine& line) {
  FListStrings.AddObject(line.Name, IntToObj(line.ID));
  if (FAValue) {
    FAValue->Append(&line.A, 1);
    FBValue->Append(&line.B, 1);
  }
  if (FParentValue) FParentValue->Append(&line.ParentID, 1);
}

void TListMain::AddUndefinedEntry() {
  TListLine undefined;
  undefined.ID = UndefInteger;
  undefined.Name = GetResString(4124);
  AppendItem(undefined);
}

TListType TListMain::FileType(const AnsiString& FileName) {
  AnsiString text;
  if (!ReadWholeFile(FileName, text)) return ltAny;
  return ListTypeOfText(text);
}

bool TListMain::LoadFromFile(const AnsiString& FileName) {
  AnsiString message;
  bool result;
  {
    std::unique_lock lock(FLock);
    result = LoadLocked(FileName, message);
  }
  ShowError(message);
  return result;
}

// The caller holds FLock alone. Nothing in here may call a public method that locks, such as
// ListType, because one thread must not take a std::shared_mutex twice.
bool TListMain::LoadLocked(const AnsiString& FileName, AnsiString& message) {
  const AnsiString name = FileName.empty() ? FFileName : FileName;
  if (name.empty() || FListType == ltAny) return false;
  FListStrings.Clear();
  MakeArrays();
  if (FListType == ltSimple) AddUndefinedEntry();

  TListLine placeholder;
  placeholder.ID = 1;
  placeholder.Name = GetResString(4133);
  AnsiString text;
  if (!ReadWholeFile(name, text)) {
    // A missing list file is made empty; a measure-unit file gets its placeholder main unit.
    text = FListType == ltEnumerated ? FormatListLine(ltEnumerated, placeholder) : AnsiString();
    try {
      AtomicReplace(
          name, [&](TStream& stream) { stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size())); });
    } catch (const EStreamError&) {
      return false;
    }
  }

  TListTextReader reader(text);
  bool badLine = false;
  while (!reader.AtEnd()) {
    TListLine line;
    if (ReadListLine(reader, FListType, line)) {
      AppendItem(line);
    } else {
      // A line whose numbers do not read is left out and the load goes on; the user gets one
      // message for the file, however many lines were bad.
      badLine = true;
    }
  }
  if (FListType == ltEnumerated && FListStrings.Count() == 0) AppendItem(placeholder);
  if (badLine) message = Format(GetResString(4130), name);
  return true;
}

bool TListMain::SaveToFile(const AnsiString& FileName) {
  AnsiString message;
  bool result;
  {
    std::unique_lock lock(FLock);
    result = SaveLocked(FileName, message);
  }
  ShowError(message);
  return result;
}

bool TListMain::SaveLocked(const AnsiString& FileName, AnsiString& message) {
  const AnsiString name = FileName.empty() ? FFileName : FileName;
  // A list built from delivered text is not written to its own file name, but it can be saved
  // under another one.
  if (name.empty() || (FIsRemote && SameFileName(name, FFileName))) return false;
  AnsiString text;
  // Position 0 of a simple list is the undefined entry, which LoadLocked adds by itself; written
  // to the file, it would come back a second time.
  for (int32_t i = FListType == ltSimple ? 1 : 0; i < FListStrings.Count(); ++i) {
    TListLine line;
    line.ID = IDOf(FListStrings, i);
    line.Name = FListStrings[i];
    // Array cells count from 1. An item without a cell is written with the defaults of TListLine:
    // factors 1 and 0, parent 0.
    const uint32_t cell = static_cast<uint32_t>(i) + 1;
    if (FAValue && cell <= FAValue->MaxIndex()) {
      line.A = FAValue->GetData(cell);
      line.B = FBValue->GetData(cell);
    }
    if (FParentValue && cell <= FParentValue->MaxIndex()) line.ParentID = FParentValue->GetData(cell);
    text += FormatListLine(FListType, line);
  }

  FIsModified = false;
  // The new content goes to a file of its own beside the target, which replaces the target only
  // once it is complete on the disk: a failure at any point leaves the old file whole.
  std::unique_ptr<TAtomicFile> file;
  try {
    file = std::make_unique<TAtomicFile>(name);
    auto& stream = dynamic_cast<TFileStream&>(file->Stream());
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    stream.FlushToDisk();
  } catch (const EStreamError&) {
    // file is still null when the temporary file could not be made; the message then names the
    // folder instead.
    message = Format(GetResString(4132), file ? file->TempFileName() : ExtractFilePath(ExpandFileName(name)));
    return false;
  }
  try {
    file->Commit();
  } catch (const EStreamError&) {
    message = Format(GetResString(4134), file->TempFileName(), name);
    return false;
  }
  return true;
}

TListType TListMain::ListType() const {
  std::shared_lock lock(FLock);
  return FListType;
}

void TListMain::SetListType(TListType value) {
  std::unique_lock lock(FLock);
  FListType = value;
}

int32_t TListMain::NumberItems() const {
  std::shared_lock lock(FLock);
  return FListStrings.Count();
}

AnsiString TListMain::ListName() const {
  AnsiString name = ExtractFileName(FFileName);
  const std::size_t dot = name.find('.');
  if (dot != AnsiString::npos) name.resize(dot);
  TrimBlanks(name);
  return UpperCase(name);
}

bool TListMain::Modified() const {
  std::shared_lock lock(FLock);
  return FIsModified;
}

void TListMain::SetModified(bool value) {
  std::unique_lock lock(FLock);
  FIsModified = value;
}

int32_t TListMain::GetContentID(int32_t index) const {
  std::shared_lock lock(FLock);
  if (index < 0 || index >= FListStrings.Count()) return UndefInteger;
  return IDOf(FListStrings, index);
}

AnsiString TListMain::GetContentName(int32_t ItemNo) const {
  std::shared_lock lock(FLock);
  if (ItemNo >= 1 && ItemNo <= FListStrings.Count()) return FListStrings[ItemNo - 1];
  if (FListType == ltEnumerated && FListStrings.Count() > 0) return FListStrings[0];
  return AnsiString();
}

// A binary search, right only while the IDs ascend. With IDs 2, 5 and 9, looking for 9 tests
// position 1, moves low to 2 and finds it there. IDs of 0 and below are not searched for. The
// caller holds the lock.
int32_t TListMain::PositionOf(int32_t ItemID) const {
  if (ItemID <= 0) return UndefInteger;
  int32_t low = 0, high = FListStrings.Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t id = IDOf(FListStrings, middle);
    if (id == ItemID) return middle;
    if (id < ItemID) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return UndefInteger;
}

int32_t TListMain::GetIDPosition(int32_t ItemID) const {
  std::shared_lock lock(FLock);
  return PositionOf(ItemID);
}

AnsiString TListMain::GetIDName(int32_t ItemID) const {
  std::shared_lock lock(FLock);
  const int32_t position = PositionOf(ItemID);
  if (position != UndefInteger) return FListStrings[position];
  // For an unknown ID a measure-unit list gives the name of its first item; the other types give
  // "".
  if (FListType == ltEnumerated && FListStrings.Count() > 0) return FListStrings[0];
  return AnsiString();
}

AnsiString TListMain::GetIDName(const TListMain* list, int32_t ItemID) {
  return list ? list->GetIDName(ItemID) : AnsiString();
}

int32_t TListMain::FindName(const AnsiString& Name) const {
  const bool keepBlanks = FListType == ltDBReference;
  const AnsiString wanted = NormalisedName(Name, keepBlanks);
  for (int32_t i = 0; i < FListStrings.Count(); ++i) {
    if (NormalisedName(FListStrings[i], keepBlanks) == wanted) return i;
  }
  return -1;
}

int32_t TListMain::GetNameID(const AnsiString& Name) const {
  std::shared_lock lock(FLock);
  const int32_t position = FindName(Name);
  return position < 0 ? UndefInteger : IDOf(FListStrings, position);
}

int32_t TListMain::GetParentID(int32_t ItemID) const {
  std::shared_lock lock(FLock);
  const int32_t position = PositionOf(ItemID);
  if (!FParentValue || position == UndefInteger) return UndefInteger;
  return FParentValue->GetData(static_cast<uint32_t>(position) + 1);
}

// Takes no lock of its own: the two calls lock one after the other, and a lock held around them
// would be taken twice by one thread.
AnsiString TListMain::GetParentName(int32_t ItemID) const {
  return GetIDName(GetParentID(ItemID));
}

AnsiString TListMain::GetHierarchy(int32_t ItemID) const {
  std::shared_lock lock(FLock);
  int32_t position = PositionOf(ItemID);
  if (!FParentValue || position == UndefInteger) return AnsiString();
  AnsiString path = FListStrings[position];
  // A hand-edited file may make a parent cycle: the walk ends at an item it has met before.
  std::vector<bool> visited(static_cast<std::size_t>(FListStrings.Count()), false);
  visited[static_cast<std::size_t>(position)] = true;
  // Climbs from the item to the top, putting each parent in front: with Oak under Tree and Tree
  // under Plant the path grows from "Oak" to "Tree--Oak" to "Plant--Tree--Oak". A parent ID that
  // is not in the list ends the walk too.
  for (;;) {
    const int32_t parent = FParentValue->GetData(static_cast<uint32_t>(position) + 1);
    if (parent <= 0) break;
    position = PositionOf(parent);
    if (position == UndefInteger || visited[static_cast<std::size_t>(position)]) break;
    visited[static_cast<std::size_t>(position)] = true;
    path = FListStrings[position] + "--" + path;
  }
  return path;
}

bool TListMain::FactorsOf(int32_t ItemID, float& AV, float& BV) const {
  AV = 1;
  BV = 0;
  if (FListType != ltEnumerated || !FAValue) return false;
  // An undefined unit counts as the main unit, with the factors 1 and 0 set above.
  if (ItemID == UndefInteger) return true;
  const int32_t position = PositionOf(ItemID);
  if (position == UndefInteger) return false;
  AV = FAValue->GetData(static_cast<uint32_t>(position) + 1);
  BV = FBValue->GetData(static_cast<uint32_t>(position) + 1);
  return true;
}

bool TListMain::GetABValue(int32_t ItemID, float& AV, float& BV) const {
  std::shared_lock lock(FLock);
  return FactorsOf(ItemID, AV, BV);
}

double TListMain::Recalculate(double Value, int32_t FromID, int32_t ToID) const {
  if (IsUndefReal(Value)) return UndefReal;
  std::shared_lock lock(FLock);
  float fromA, fromB, toA, toB;
  // An unknown source unit is taken as the main unit, while an unknown target gives UndefReal.
  if (!FactorsOf(FromID, fromA, fromB)) {
    fromA = 1;
    fromB = 0;
  }
  if (!FactorsOf(ToID, toA, toB)) return UndefReal;
  if (fromA == 0) return UndefReal;
  // A unit's value is the main unit's value times A plus B, so this goes back to the main unit and
  // on to the target. With Celsius as main unit and Fahrenheit as A 1.8 and B 32, 100 gives (100 -
  // 0) / 1 * 1.8 + 32, about 212.
  const double result = (Value - double{fromB}) / double{fromA} * double{toA} + double{toB};
  return std::isfinite(result) ? result : double{UndefReal};
}

bool TListMain::SelectValue(TObject* AOwner, int32_t& ItemID) {
  // Without a registered dialog the answer is false and ItemID keeps its value. No lock is held
  // here, because the editors take Lock() themselves.
  const auto& services = ListDialogServices();
  return services.SelectValue && services.SelectValue(*this, AOwner, ItemID);
}
