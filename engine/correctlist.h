#pragma once
// The correction worker: the list of database definition files awaiting correction and the data file
// being worked on, kept from one run of the program to the next in "DBList.cnv", and the databases
// opened in this run. The main window makes one with itself and frees it at shut-down. Its worker
// body never runs, so it makes no thread: reading and writing the list file and recording the opened
// databases are all it does.

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

// "DBList.cnv" in the program folder when that folder is writable, else in the per-user data folder.
AnsiString CorrectListFileName();

class TCorrectThread {
 public:
  // Reads the list file: its last line is the data file being worked on, the lines before it the
  // definition files awaiting correction, less those whose file no longer exists.
  explicit TCorrectThread(const AnsiString& ListFileName = CorrectListFileName());
  // Writes the list file: the awaiting files, then the current data file's name (an empty line when
  // none), each line ending with CR LF; the file is replaced whole. A folder that cannot be written
  // leaves it as it was, without a message.
  ~TCorrectThread();
  TCorrectThread(const TCorrectThread&) = delete;
  TCorrectThread& operator=(const TCorrectThread&) = delete;

  // Records that the definition file AFileName is being opened; a database opened again, also
  // through another path to the same file, is recorded once.
  void SetOpenFileName(const AnsiString& AFileName);
  // Whether a database may be opened now: always, since the worker never runs.
  bool CanOpen() const { return FCanOpen; }

  const TStringList& OpenedList() const { return FOpenedList; }
  const TStringList& DataFileList() const { return FDataFileList; }
  const AnsiString& CurrentFileName() const { return FCurrentFileName; }

 private:
  AnsiString FListFileName;
  TStringList FOpenedList;
  TStringList FDataFileList;
  AnsiString FCurrentFileName;
  bool FCanOpen = true;
};
