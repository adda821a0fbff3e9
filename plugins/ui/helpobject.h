#pragma once
// The help files that help plug-ins announce, offered as entries of the Help menu: each title's
// object is its entry's tag, which leads to its help file.

#include "platform/rtl/dynlib.h"
#include "platform/rtl/stringlist.h"

class THelpObject : public TObject {
 public:
  THelpObject() = default;
  // Adds the help files of every record of the help registry.
  void ReadExternalCustomHelpFromObject();
  // Adds the help file of one loaded library; true when its help file exists (also when it was
  // already listed).
  bool RegisterCustomHelpDll(HMODULE HLibrary, const AnsiString& DLLName);
  // The Help menu entries' click: opens the help whose title carries the sender's tag.
  void HelpClick(TObject* Sender);
  // The titles, sorted so that inserting each at one place of the menu shows them in ascending
  // order; each title's object is its entry's tag.
  TStringList& TitleList();

 private:
  void AddHelpFile(const AnsiString& DLLName, const AnsiString& Title, const AnsiString& FileName);
  TStringList FTitleList;
  // Folder and base name of each help file; object 1 when a contents file lies beside it, else 2.
  TStringList FHelpFileList;
};
