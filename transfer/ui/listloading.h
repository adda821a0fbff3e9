#pragma once
// The document window's list load: a set file or a delimited text list is matched against its
// records by a key column ("Fields matching" connects the list's columns with the database's
// fields), in the background; then the matched records become the shown set in the list's order,
// or are marked, or, with the update switch on, take the list's other columns.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"

class TMDIChild;
class TInt32List;
class TLongListar;

// What the end of the load needs besides the thread's result.
struct TListLoadState {
  AnsiString ExtractionFileName;  // the file read (the converted copy, when one was made)
  AnsiString ListFileName;        // the file the user chose
  // Per field of the list file: the database field it was matched to, -1 for none.
  std::unique_ptr<TInt32List> MatchData;
  int32_t ListResult = 0;    // 0 make a subset, 1 mark
  AnsiString TemporaryCopy;  // deleted with the state
  ~TListLoadState();
};

// FN: the list; ListResult: 0 a subset, 1 marks; FilterIndex 3 set file, 9 text file. Nothing is
// loaded without records in the window, without OK in "Fields matching" or when the list has no
// field or line.
void LoadList(TMDIChild& Child, const AnsiString& FN, int32_t ListResult, int32_t FilterIndex);

// The end of the load, on the main thread: Sender per list line the matched record (0 or less for
// none), nil when nothing matched.
void ListLoaded(TMDIChild& Child, TListLoadState& State, const TLongListar* Sender, char DelimChar,
                int32_t LineStart, int32_t LineEnd, bool RetainDBContent);

// A record list file (".bls") becomes the window's set when it reads, is not empty and all its
// numbers lie within 1 .. the database's physical record count; otherwise nothing changes.
// True when it was applied.
bool ApplyRecordListFile(TMDIChild& Child, const AnsiString& FileName);

inline constexpr char sListLoadCaption[] = "Select and sort records by loaded file";
