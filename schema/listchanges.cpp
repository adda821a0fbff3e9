// Changes of a list: appending and renaming names, changing its type, and building a list from
// delivered text.
#include <mutex>

#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/listmain.h"

namespace {

// One item a line: names from imported text lose their line breaks.
AnsiString OneLine(AnsiString name) {
  // A line break left in a name would split the item in two when the list is written, and the next
  // load would read the second half as a line of its own.
  for (char& c : name) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return name;
}

int32_t IDOf(const TStringList& items, int32_t position) {
  return static_cast<int32_t>(ObjToInt(items.Objects(position)));
}

}  // namespace

// Compares without regard to case and appends a missing name when IsAppend is set. Unlike FindName
// it trims only the ends, so "Sea Water" and "SeaWater" are two names here.
int32_t TListMain::SetName(const AnsiString& Name, float ASugg, float BSugg, bool IsAppend) {
  AnsiString name = Name;
  TrimBlanks(name);
  int32_t result = UndefInteger;
  if (!name.empty()) {
    // One exclusive lock covers both the search and the append: with a gap between them two import
    // threads could miss the same name and add it twice.
    std::unique_lock lock(FLock);
    for (int32_t i = 0; i < FListStrings.Count() && result == UndefInteger; ++i) {
      AnsiString item = FListStrings[i];
      TrimBlanks(item);
      if (AnsiSameText(item, name)) result = IDOf(FListStrings, i);
    }
    if (result == UndefInteger && IsAppend) {
      const int32_t count = FListStrings.Count();
      // The next ID follows the last item's, which keeps IDs ascending as PositionOf needs: after
      // 3 and 7 comes 8, in an empty list 1. The sum is made in 64 bits, so at INT32_MAX it does
      // not overflow and the name is not appended.
      const int64_t last = count == 0 ? -1 : IDOf(FListStrings, count - 1);
      const int64_t id = last < 0 ? 1 : last + 1;
      if (id <= INT32_MAX) {
        TListLine line;
        line.ID = static_cast<int32_t>(id);
        line.Name = OneLine(name);
        line.A = IsUndefReal(ASugg) ? 1.0f : ASugg;
        line.B = IsUndefReal(BSugg) ? 0.0f : BSugg;
        line.ParentID = UndefInteger;
        AppendItem(line);
        FIsModified = true;
        result = line.ID;
      }
    }
  }
  // A measure-unit list answers 1 for a name it neither had nor took in. This stays outside the
  // block above because ListType locks FLock again.
  if (result == UndefInteger && ListType() == ltEnumerated) result = 1;
  return result;
}

bool TListMain::ReplaceName(const AnsiString& OldName, const AnsiString& NewName) {
  std::unique_lock lock(FLock);
  const int32_t position = FindName(OldName);
  if (position >= 0) {
    FListStrings.SetStrings(position, OneLine(NewName));
    FIsModified = true;
    return true;
  }
  // A tab as the old name, when no item matches it, asks for a new item instead of a rename.
  if (OldName != "\t") return false;
  int64_t highest = 0;
  for (int32_t i = 0; i < FListStrings.Count(); ++i)
    highest = std::max<int64_t>(highest, IDOf(FListStrings, i));
  if (highest >= INT32_MAX) return false;
  TListLine line;
  line.ID = static_cast<int32_t>(highest + 1);
  line.Name = OneLine(NewName);
  line.ParentID = UndefInteger;
  AppendItem(line);
  FIsModified = true;
  return true;
}

bool TListMain::ConvertList(TListType ToType) {
  const TListType fromType = ListType();
  if (ToType == ltAny || fromType == ltDBReference) return false;
  if (fromType == ToType) return true;

  AnsiString base = ExtractFileName(FFileName);
  base = ExtractFilePath(FFileName) + base.substr(0, base.find('.'));
  const AnsiString newFile = base + "." + ListTypeExt(ToType);
  // The new extension must not take over another list's file.
  if (FileExists(newFile)) {
    MessageDlg(Format(GetResString(60800), ListName(), newFile), mtError, {mbOK});
    return false;
  }
  // Parents and factors do not survive the change, so the user is asked first; a list without
  // items has nothing to lose.
  if ((fromType == ltParent || fromType == ltEnumerated) && NumberItems() > 0) {
    const AnsiString question = Format(GetResString(4159), ListTypeName(fromType), ListTypeName(ToType));
    if (MessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return false;
  }

  {
    std::unique_lock lock(FLock);
    TStringList names;
    // A simple list holds the undefined entry at position 0: it is added here when the list
    // becomes simple, and the loop leaves it behind when the list was simple before.
    if (ToType == ltSimple) names.AddObject(GetResString(4124), IntToObj(UndefInteger));
    for (int32_t i = FListType == ltSimple ? 1 : 0; i < FListStrings.Count(); ++i) {
      names.AddObject(FListStrings[i], FListStrings.Objects(i));
    }
    FListType = ToType;
    FListStrings.Assign(names);
    // Needs the new FListType already set. The arrays start empty, so the loop gives each item a
    // cell again: factors 1 and 0, or parent 0 for the top level.
    MakeArrays();
    for (int32_t i = 0; i < FListStrings.Count(); ++i) {
      const float a = 1, b = 0;
      const int32_t parent = 0;
      if (FAValue) {
        FAValue->Append(&a, 1);
        FBValue->Append(&b, 1);
      }
      if (FParentValue) FParentValue->Append(&parent, 1);
    }
    // The old file stays as the backup.
    const AnsiString backup = base + ".bak";
    DeleteFile(backup);
    RenameFile(FFileName, backup);
    FFileName = newFile;
  }
  // Runs after the block has released the lock, since SaveToFile takes it again, and after
  // FFileName names the new file.
  return SaveToFile();
}

std::unique_ptr<TListMain> TListMain::CreateFromString(const AnsiString& StringData,
                                                       const AnsiString& FileName) {
  std::unique_ptr<TListMain> list(new TListMain(FileName));
  list->FIsRemote = true;
  TStringList lines;
  const std::size_t firstEnd = StringData.find("\r\n");
  if (firstEnd == AnsiString::npos) {
    MessageDlg(Format(GetResString(65096), FileName), mtError, {mbOK});
    list->FListType = ltSimple;
    lines.Add(StringData);
  } else {
    const AnsiString kind = UpperCase(Trim(StringData.substr(0, firstEnd)));
    // The first letter alone decides, in either case: "parent" and "P" both give a hierarchy. An
    // empty first line falls to the default and throws.
    switch (kind.empty() ? '\0' : kind[0]) {
      case 'S':
        list->FListType = ltSimple;
        break;
      case 'P':
        list->FListType = ltParent;
        break;
      case 'E':
        list->FListType = ltEnumerated;
        break;
      case 'R':
        list->FListType = ltDBReference;
        break;
      default:
        throw EListException(GetResString(65095));
    }
    std::size_t start = firstEnd + 2;
    while (start <= StringData.size()) {
      const std::size_t end = StringData.find("\r\n", start);
      lines.Add(StringData.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start));
      if (end == AnsiString::npos) break;
      start = end + 2;
    }
  }
  list->MakeArrays();

  // Fields are separated by single blanks; the rest of the line is the name.
  for (int32_t i = 0; i < lines.Count(); ++i) {
    const AnsiString text = Trim(lines[i]);
    std::size_t pos = 0;
    // Cuts off the next field and moves pos past its blank: in a hierarchy "7 3 Red Oak" gives ID
    // 7, parent 3 and the name "Red Oak". A doubled blank between numbers gives an empty field,
    // and the line is skipped.
    auto field = [&]() {
      const std::size_t end = text.find(' ', pos);
      const AnsiString f = text.substr(pos, end == AnsiString::npos ? AnsiString::npos : end - pos);
      pos = end == AnsiString::npos ? text.size() : end + 1;
      return f;
    };
    TListLine line;
    bool ok = TryStrToInt(field(), line.ID);
    if (list->FListType == ltParent) ok = TryStrToInt(field(), line.ParentID) && ok;
    if (list->FListType == ltEnumerated) {
      double a = 0, b = 0;
      ok = TryStrToFloat(field(), a, TFormatSettings()) && ok;
      ok = TryStrToFloat(field(), b, TFormatSettings()) && ok;
      line.A = static_cast<float>(a);
      line.B = static_cast<float>(b);
    }
    if (!ok) continue;
    line.Name = Trim(text.substr(pos));
    list->AppendItem(line);
  }
  return list;
}
