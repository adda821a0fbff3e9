#pragma once
// A memo's text taken from a file that is still being written, such as a log: a worker thread
// turns the file's lines into the memo's document while the writer adds them, so that showing a
// long file once it is complete costs little more than its last lines (a document of a million
// lines takes seconds to build). The memo then holds exactly what Lines().LoadFromFile gives it.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"

class TMemo;

class TFollowedTextFile {
 public:
  // Follows FileName, which exists, from its start. The writer appends to it; only its first
  // HeadBytes bytes may still change until the file is loaded (they are read then).
  TFollowedTextFile(const AnsiString& FileName, int64_t HeadBytes);
  ~TFollowedTextFile();
  TFollowedTextFile(const TFollowedTextFile&) = delete;
  TFollowedTextFile& operator=(const TFollowedTextFile&) = delete;

  // Once the writer has closed the file: its whole text into Memo, as Memo.Lines().LoadFromFile
  // gives it (which also reports a file that cannot be read). Once only.
  void LoadInto(TMemo& Memo);

 private:
  struct TState;
  std::unique_ptr<TState> FState;
};
