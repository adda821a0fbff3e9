#pragma once
// The sheets of one print job on the program's printer. The document starts with the first sheet
// drawn and a new sheet starts only when another page follows, so pages that their source cannot
// make leave no blank sheet, also at the end of the job, and a job without any page writes nothing.

#include <cstdint>
#include <functional>

#include "platform/graphics/metafile.h"
#include "platform/graphics/printer.h"

class TPrintSheets {
 public:
  // Run, on the main thread, each change of the printer's document (start, new sheet, end, abort),
  // so that the printer's device never changes under code that asks it for its device there.
  using TMainCall = std::function<void(const std::function<void()>&)>;

  explicit TPrintSheets(TMainCall MainCall);
  ~TPrintSheets();
  TPrintSheets(const TPrintSheets&) = delete;
  TPrintSheets& operator=(const TPrintSheets&) = delete;

  // Stretches the page over the whole printable area (0, 0, W - 1, H - 1) of a new sheet.
  void Draw(const TMetafile& Page);
  // Whether the printer itself reports the job aborted.
  bool PrinterAborted() const;
  // Aborts the job (the printer drops what was drawn), or ends it unless the printer aborted it.
  void Finish(bool Abort);

 private:
  TMainCall FMainCall;
  TPrinter* FPrinter;
  bool FStarted = false;
  bool FFinished = false;
};
