#pragma once
// The list directory: every value list the program has loaded, in a chain in loading order, found
// by folder and list name. It scans the program's folders and each database's folder, loads lists on
// demand, finds or makes lists for imported names, creates, converts and deletes lists and writes
// all modified ones.

#include <cstdint>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"
#include "schema/listmain.h"

class TListMaintain : public TObject {
 public:
  // Scans the program's folder and the per-user data folder, where lists are made when the
  // program's folder is not writable.
  TListMaintain();
  // The same over the given folders (tests).
  TListMaintain(const AnsiString& programFolder, const AnsiString& userFolder);
  ~TListMaintain() override;
  TListMaintain(const TListMaintain&) = delete;
  TListMaintain& operator=(const TListMaintain&) = delete;

  TListMain* ListFirst() const { return FListFirst; }

  // Loads every list file of the folder, once.
  void ScanDirectory(const AnsiString& DirName);
  // The list of the name of DirFileName, loaded from DirName when it is not loaded yet; null when
  // there is no such file.
  TListMain* RescanDirectory(const AnsiString& DirName, const AnsiString& DirFileName);
  // ListName is a list name, optionally after a folder; the list of that folder is preferred,
  // else the list of that name loaded last.
  TListMain* GetListFromName(const AnsiString& ListName) const;
  AnsiString GetItemFromNameID(const AnsiString& ListName, int32_t ItemID) const;
  int32_t GetListNumber() const;
  // The ListName of every list whose type is in ListType (of all with ltAny), each with its list.
  void GetListNames(TStrings& NameList, TListSet ListType) const;
  // The first list holding all names of LContent (each entry's object becomes its ID), or with
  // IsCreate a new list "AUTOnnn" of them.
  TListMain* FindList(TStrings& LContent, TListSet LTypes, bool IsCreate);
  // "Create new list"; the list made there is opened in its editor at once.
  TListMain* CreateNewList(TObject* AOwner, TListSet TypeEnabled);
  void EditList(TObject* AOwner, const AnsiString& ListName);
  // "Tools for lists" over every loaded list.
  void EditAllLists(TObject* AOwner);
  bool ConvertList(const AnsiString& ListName, TListType ToType);
  // "Illegal list" for the field; on OK BadListName becomes the chosen list's folder and name.
  bool ListNotFound(TObject* AOwner, AnsiString& BadListName, int32_t FieldType);
  // Deletes the list's file and frees the list without writing it.
  void deleteList(TListMain* list);
  void SaveData();
  TListMain* AddRemoteList(const AnsiString& DataString, const AnsiString& FileName);

  // The work of "Create new list"'s OK: the name cut from the edit's text, checked, its file made
  // in the folder of new lists and loaded. Null with the message to show when a check fails.
  TListMain* MakeNewList(const AnsiString& EditText, TListType ListType, const AnsiString& MainUnit,
                         AnsiString& Message);
  // The folder where new lists are made: the program's when it is writable, else the user's.
  AnsiString NewListFolder() const;

 private:
  void Append(TListMain* list);
  bool ListNameTaken(const AnsiString& name) const;

  TListMain* FListFirst = nullptr;
  TStringList FDirectoryList;
  AnsiString FProgramFolder;
  AnsiString FUserFolder;
};
