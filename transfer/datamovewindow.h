#pragma once
// The "Data copy" progress window as the transfer threads see it (the window itself is
// ui/formdatamove.h). Every member but WaitWhileAsking is called on the main thread: a worker
// reaches the window only through synchronized calls.

#include <cstdint>

#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"

class TDataMoveWindow {
 public:
  virtual ~TDataMoveWindow() = default;

  // Stores the current source and destination record numbers; shows nothing.
  virtual void SetCurrentEntry(int32_t CSource, int32_t CDestination) = 0;
  // Shows the current source number and the bar, when it lies within the total.
  virtual void DisplayCurrentEntry() = 0;
  // Adds a conversion error (or the text Source alone) to the error list.
  virtual void ConversionErrorDetected(const AnsiString& Source, const AnsiString& Destination) = 0;
  // Adds a text to the error list.
  virtual void ErrorDetected(const AnsiString& ErrorName) = 0;
  // The finished state: the error list and OK show, the window frees itself when closed.
  virtual void SetToModal() = 0;

  virtual bool IsCancelled() const = 0;
  virtual bool IsErrorDetected() const = 0;
  virtual int32_t TotalEntry() const = 0;
  virtual void SetTotalEntry(int32_t Value) = 0;
  virtual bool ShowPriority() const = 0;
  virtual void SetShowPriority(bool Value) = 0;
  // The priority slider read and written as a thread priority.
  virtual TThreadPriority Priority() const = 0;
  virtual void SetPriority(TThreadPriority Value) = 0;
  // The thread that reports into the window; nil for none.
  virtual void SetThread(TThread* Thread) = 0;

  // The list layout in place of the copy layout: the list group with the file name and the status
  // line, the list and database counts.
  virtual void SetListStatus(const AnsiString& /*FileName*/, const AnsiString& /*ProgramStatus*/,
                             int32_t /*NListEntries*/, int32_t /*NDatabaseEntries*/) {}
  // In the list layout: the status line, the caption of the list count, and the two counts.
  virtual void SetStatus(const AnsiString& /*ProgramStatus*/) {}
  virtual void SetListNumberTitle(const AnsiString& /*Caption*/) {}
  virtual void SetListCounts(int32_t /*NListEntries*/, int32_t /*NDatabaseEntries*/) {}
  // In the list layout: the number of records scanned so far.
  virtual void SetListIndex(int32_t /*Index*/) {}
  // The list's final report in place of the groups, in red for a failure, else in black.
  virtual void ReportListResult(const AnsiString& /*Text*/, bool /*Failure*/) {}

  // Called by a worker before it reports: returns at once unless the window is asking whether to
  // cancel, and then when the question has been answered.
  virtual void WaitWhileAsking() = 0;
};
