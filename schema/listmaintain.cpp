/*
 * Finds the list files in the program's and the user's folder, loads them as TListMain objects,
 * and looks up, creates, converts, saves and deletes lists by name. The lists form a chain through
 * FNextList that owns them: the destructor and deleteList free them, and pointers handed out
 * earlier end there. The chain's order matters, because FindList takes the first list that fits
 * and GetListFromName prefers the last of a name. A new list's file is written first and then
 * loaded like any other. Dialogs are reached through ListDialogServices, and a service that is not
 * set counts as a cancelled dialog.
 */
#include "schema/listmaintain.h"

#include <unistd.h>

#include <array>
#include <memory>

#include "core/filehelpers.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/listservices.h"

namespace {

// The extensions in the order folders are scanned, with the type each names.
constexpr std::array<TListType, 4> ScanOrder = {ltParent, ltEnumerated, ltSimple, ltDBReference};

// A list file whose content does not fit its extension is reported at most once a day; the date of
// the last report is kept in the user's settings.
bool ListBadWarningDue() {
  TRegIniFile settings("Software\\Norvane\\UserInfo");
  TDateTime last = 0;
  // A stored text that does not read as a date makes the warning due; with nothing stored, the old
  // default date is used.
  if (!TryStrToDate(settings.ReadString("Warnings", "ListBad", "2/2/90"), last)) return true;
  return last < Date();
}

void StoreListBadWarning() {
  TRegIniFile settings("Software\\Norvane\\UserInfo");
  settings.WriteString("Warnings", "ListBad", DateToStr(Date()));
}

bool WriteNewFile(const AnsiString& fileName, const AnsiString& content) {
  try {
    AtomicReplace(fileName, [&](TStream& stream) {
      stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    });
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

// Such entries name no item: FindList lets them fit any list and gives them the undefined ID.
bool IsUnnamed(const AnsiString& entry) {
  return entry.empty() || entry == "???";
}

}  // namespace

TListMaintain::TListMaintain() : TListMaintain(ProgramFolder(), UserDataFolder()) {}

TListMaintain::TListMaintain(const AnsiString& programFolder, const AnsiString& userFolder)
    : FProgramFolder(IncludeTrailingPathDelimiter(programFolder)),
      FUserFolder(IncludeTrailingPathDelimiter(userFolder)) {
  ScanDirectory(FProgramFolder);
  // Lists made while the program's folder was not writable are found again.
  if (!SameFileName(FUserFolder, FProgramFolder) && DirectoryExists(FUserFolder)) ScanDirectory(FUserFolder);
}

TListMaintain::~TListMaintain() {
  while (FListFirst) {
    // The link is read before its list is deleted. Deleting also writes a modified list to its
    // file, through the destructor of TListMain.
    TListMain* next = FListFirst->FNextList;
    delete FListFirst;
    FListFirst = next;
  }
}

void TListMaintain::Append(TListMain* list) {
  list->FNextList = nullptr;
  if (!FListFirst) {
    FListFirst = list;
    return;
  }
  TListMain* last = FListFirst;
  while (last->FNextList) last = last->FNextList;
  last->FNextList = list;
}

AnsiString TListMaintain::NewListFolder() const {
  // The program's folder is preferred; when the process may not write there, the user's folder is
  // used and made if need be.
  if (::access(OsFileName(FProgramFolder).c_str(), W_OK) == 0) return FProgramFolder;
  ForceDirectories(FUserFolder);
  return FUserFolder;
}

void TListMaintain::ScanDirectory(const AnsiString& DirName) {
  // A folder is scanned once; a second pass would append its lists to the chain again.
  for (int32_t i = 0; i < FDirectoryList.Count(); ++i) {
    if (SameFileName(FDirectoryList[i], DirName)) return;
  }
  FDirectoryList.Add(DirName);
  const AnsiString folder = IncludeTrailingPathDelimiter(DirName);
  for (TListType extType : ScanOrder) {
    // The names are gathered first, so that the folder search is closed before any list is loaded
    // or a message box is shown.
    TStringList names;
    TSearchRec rec;
    for (int found = FindFirst(folder + "*." + ListTypeExt(extType), faAnyFile, rec); found == 0;
         found = FindNext(rec)) {
      names.Add(rec.Name);
    }
    FindClose(rec);
    for (int32_t i = 0; i < names.Count(); ++i) {
      const AnsiString fileName = folder + names[i];
      const TListType type = TListMain::FileType(fileName);
      // The extensions for hierarchies and measure units must agree with the content, or the file
      // is left out. A file with the simple or reference extension is loaded as the type its first
      // line shows. Content of no readable type is let through under all four extensions.
      const bool strict = extType == ltParent || extType == ltEnumerated;
      if (strict && type != extType && type != ltAny) {
        if (ListBadWarningDue()) {
          MessageDlg(Format(GetResString(4153), fileName, ListTypeName(type), ListTypeName(extType)), mtError,
                     {mbOK});
        }
        StoreListBadWarning();
        continue;
      }
      try {
        Append(new TListMain(fileName, type));
      } catch (const std::exception&) {
        MessageDlg(Format(GetResString(4158), fileName), mtError, {mbOK});
      }
    }
  }
}

TListMain* TListMaintain::RescanDirectory(const AnsiString& DirName, const AnsiString& DirFileName) {
  const AnsiString name = RemoveFileExt(DirFileName);
  // A loaded list wins, even one from another folder, since GetListFromName falls back on the name
  // alone. Otherwise the first file that exists in ScanOrder is loaded, so a hierarchy is taken
  // before a simple list of the same name.
  if (TListMain* list = GetListFromName(name)) return list;
  const AnsiString base = IncludeTrailingPathDelimiter(DirName) + ExtractFileName(name);
  for (TListType type : ScanOrder) {
    const AnsiString fileName = base + "." + ListTypeExt(type);
    if (!FileExists(fileName)) continue;
    auto* list = new TListMain(fileName, type);
    Append(list);
    return list;
  }
  return nullptr;
}

TListMain* TListMaintain::GetListFromName(const AnsiString& ListName) const {
  const AnsiString folder = ExtractFilePath(ListName);
  AnsiString name = ExtractFileName(ListName);
  TrimBlanks(name);
  // Without a match of the folder the last list of that name is returned. The constructor appends
  // the user's folder after the program's, so the user's list is the one found. A folder that
  // matches nothing does not make the search fail.
  TListMain* result = nullptr;
  for (TListMain* list = FListFirst; list; list = list->FNextList) {
    if (!AnsiSameText(list->ListName(), name)) continue;
    if (!folder.empty() && SameFileName(ExtractFilePath(list->FileName()), folder)) return list;
    result = list;
  }
  return result;
}

AnsiString TListMaintain::GetItemFromNameID(const AnsiString& ListName, int32_t ItemID) const {
  return TListMain::GetIDName(GetListFromName(ListName), ItemID);
}

int32_t TListMaintain::GetListNumber() const {
  int32_t count = 0;
  for (TListMain* list = FListFirst; list; list = list->FNextList) ++count;
  return count;
}

void TListMaintain::GetListNames(TStrings& NameList, TListSet ListType) const {
  NameList.Clear();
  for (TListMain* list = FListFirst; list; list = list->FNextList) {
    if (ListType.Contains(ltAny) || ListType.Contains(list->ListType()))
      NameList.AddObject(list->ListName(), list);
  }
}

bool TListMaintain::ListNameTaken(const AnsiString& name) const {
  for (TListMain* list = FListFirst; list; list = list->FNextList) {
    if (AnsiSameText(list->ListName(), name)) return true;
  }
  return false;
}

// Looks for the first list of the wanted types that knows every named entry, and leaves the IDs in
// the objects of LContent. Failing that, it makes a list from the entries when IsCreate is set.
TListMain* TListMaintain::FindList(TStrings& LContent, TListSet LTypes, bool IsCreate) {
  if (LContent.Count() == 0) return nullptr;
  for (TListMain* list = FListFirst; list; list = list->FNextList) {
    if (!LTypes.Contains(list->ListType())) continue;
    // Clears the IDs that a list fitting only in part has left behind, before the next one is
    // tried.
    for (int32_t i = 0; i < LContent.Count(); ++i) LContent.SetObjects(i, IntToObj(0));
    bool all = true;
    for (int32_t i = 0; i < LContent.Count() && all; ++i) {
      const AnsiString entry = LContent.Strings(i);
      const int32_t id = IsUnnamed(entry) ? UndefInteger : list->GetNameID(entry);
      all = IsUnnamed(entry) || id != UndefInteger;
      if (all) LContent.SetObjects(i, IntToObj(id));
    }
    if (all) return list;
  }
  if (!IsCreate) return nullptr;

  TListType type = ltParent;
  if (LTypes.Contains(ltSimple) || LTypes.Contains(ltAny)) {
    type = ltSimple;
  } else if (LTypes.Contains(ltEnumerated)) {
    type = ltEnumerated;
  } else if (LTypes.Contains(ltDBReference)) {
    type = ltDBReference;
  }
  // A free name: no loaded list has it, and no file of it would be overwritten.
  const AnsiString folder = NewListFolder();
  AnsiString fileName;
  for (int32_t n = 0; n <= 999 && fileName.empty(); ++n) {
    // Gives AUTO000, AUTO001 and so on up to AUTO999; when none of them is free, no list is made.
    const AnsiString name = Format("AUTO%.3d", n);
    const AnsiString candidate = folder + name + "." + ListTypeExt(type);
    if (!ListNameTaken(name) && !FileExists(candidate)) fileName = candidate;
  }
  if (fileName.empty()) return nullptr;

  if (type == ltEnumerated) {
    AnsiString items = "\r\n\r\n";
    for (int32_t i = 0; i < LContent.Count(); ++i) items += LContent.Strings(i) + "\r\n";
    if (MessageDlg(Format(GetResString(4164), items + "\r\n"), mtConfirmation, mbYesNo) != mrYes)
      return nullptr;
  }
  AnsiString content;
  int32_t nextID = 1;
  for (int32_t i = 0; i < LContent.Count(); ++i) {
    const AnsiString entry = LContent.Strings(i);
    if (IsUnnamed(entry)) {
      LContent.SetObjects(i, IntToObj(UndefInteger));
      continue;
    }
    TListLine line;
    line.ID = nextID++;
    line.Name = entry;
    if (type != ltDBReference) content += FormatListLine(type, line);
    LContent.SetObjects(i, IntToObj(line.ID));
  }
  if (!WriteNewFile(fileName, content)) {
    MessageDlg(GetResString(4166), mtError, {mbOK});
    return nullptr;
  }
  auto* list = new TListMain(fileName, type);
  Append(list);
  MessageDlg(GetResString(4165), mtWarning, {mbOK});
  return list;
}

// Shows no message box itself: when it returns nullptr, Message holds the reason for the caller to
// show.
TListMain* TListMaintain::MakeNewList(const AnsiString& EditText, TListType ListType,
                                      const AnsiString& MainUnit, AnsiString& Message) {
  AnsiString name = EditText;
  TrimBlanks(name);
  // The name is cut at its first "." and then to eight characters, so "Temperatures.old" becomes
  // "Temperat". The check for a taken name has to follow, as two long names may shorten to the
  // same one.
  name = name.substr(0, name.find('.')).substr(0, 8);
  if (name.empty()) {
    Message = GetResString(4160);
    return nullptr;
  }
  if (ListNameTaken(name)) {
    Message = Format(GetResString(4161), name);
    return nullptr;
  }
  AnsiString mainUnit = MainUnit;
  TrimBlanks(mainUnit);
  if (ListType == ltEnumerated && mainUnit.empty()) {
    Message = GetResString(4163);
    return nullptr;
  }
  const AnsiString fileName = NewListFolder() + name + "." + ListTypeExt(ListType);
  TListLine mainLine;
  mainLine.ID = 1;
  mainLine.Name = mainUnit;
  const AnsiString content = ListType == ltEnumerated ? FormatListLine(ltEnumerated, mainLine) : AnsiString();
  // An existing file, even one not loaded for its wrong content, is never overwritten.
  if (FileExists(fileName) || !WriteNewFile(fileName, content)) {
    Message = GetResString(4162) + ExtractFileName(fileName);
    return nullptr;
  }
  // The type is passed on rather than recognised, because a new file without any line would show
  // ltAny.
  auto* list = new TListMain(fileName, ListType);
  Append(list);
  return list;
}

TListMain* TListMaintain::CreateNewList(TObject* AOwner, TListSet TypeEnabled) {
  const auto& services = ListDialogServices();
  TListMain* list = services.CreateNewList ? services.CreateNewList(*this, AOwner, TypeEnabled) : nullptr;
  if (list) {
    int32_t itemID = UndefInteger;
    list->SelectValue(AOwner, itemID);
  }
  return list;
}

void TListMaintain::EditList(TObject* AOwner, const AnsiString& ListName) {
  if (TListMain* list = GetListFromName(ListName)) {
    int32_t itemID = UndefInteger;
    list->SelectValue(AOwner, itemID);
  }
}

void TListMaintain::EditAllLists(TObject* AOwner) {
  const auto& services = ListDialogServices();
  if (services.EditAllLists) services.EditAllLists(*this, AOwner);
}

bool TListMaintain::ConvertList(const AnsiString& ListName, TListType ToType) {
  TListMain* list = GetListFromName(ListName);
  if (!list || ToType == ltAny) return false;
  // Comes before the call because TListMain::ConvertList refuses every reference list: asked to
  // turn one into a reference list, this method answers true and that one false.
  if (list->ListType() == ToType) return true;
  return list->ConvertList(ToType);
}

bool TListMaintain::ListNotFound(TObject* AOwner, AnsiString& BadListName, int32_t FieldType) {
  const auto& services = ListDialogServices();
  TListMain* list = services.SelectMissingList
                        ? services.SelectMissingList(*this, AOwner, BadListName, FieldType)
                        : nullptr;
  if (!list) return false;
  // The folder goes in front of the name, so that a later GetListFromName finds this very list
  // even when another folder has one of the same name.
  BadListName = ExtractFilePath(list->FileName()) + list->ListName();
  return true;
}

void TListMaintain::deleteList(TListMain* list) {
  if (!list) return;
  DeleteFile(list->FileName());
  if (FListFirst == list) {
    FListFirst = list->FNextList;
  } else {
    for (TListMain* p = FListFirst; p; p = p->FNextList) {
      if (p->FNextList == list) {
        p->FNextList = list->FNextList;
        break;
      }
    }
  }
  // Without this the destructor would write a changed list back to the file that was just deleted.
  list->SetModified(false);
  delete list;
}

void TListMaintain::SaveData() {
  for (TListMain* list = FListFirst; list; list = list->FNextList) {
    // Lists without changes are not rewritten. A changed remote list is tried too, but SaveLocked
    // turns down its own file name without a message.
    if (list->Modified()) list->SaveToFile();
  }
}

TListMain* TListMaintain::AddRemoteList(const AnsiString& DataString, const AnsiString& FileName) {
  // When the text names no known type, CreateFromString throws and the chain stays as it was.
  // Otherwise release hands the list over to the chain, which frees it later.
  TListMain* list = TListMain::CreateFromString(DataString, FileName).release();
  Append(list);
  return list;
}
