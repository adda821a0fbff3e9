/*
 * Keeps one process-wide log file behind a mutex and appends a timed line for each action.
 * StoryInitialize names and empties the file, StoryClose releases it, StoryOpen takes it up again,
 * and StoryAdd writes only while it is open. Errors of the file routines are read as codes or
 * caught, so that logging does not disturb the caller.
 */
#include "core/story.h"

#include <memory>
#include <mutex>

#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t kStoryBufferSize = 4096;

struct Story {
  std::mutex lock;
  TextFile file;
  AnsiString fileName;
  bool open = false;
  bool failed = false;  // the start-up could not make the file: closed for good
  TStoryPropertyReader reader;
};

// Created on the first call, so it is ready even for callers that run during static
// initialisation.
Story& TheStory() {
  static Story story;
  return story;
}

AnsiString LabelOf(const TObject* sender, const TStoryPropertyReader& reader) {
  if (sender == nullptr || !reader) return AnsiString();
  AnsiString label = reader(*sender, "Caption");
  return label.empty() ? reader(*sender, "Hint") : label;
}

// Opens the assigned file by Rewrite or Append with I/O errors as codes; false when that failed.
bool OpenLog(Story& s, void (*open)(TextFile&)) {
  try {
    TIOCheckScope noChecks(false);
    // The name has to be assigned before the buffer is set, and the buffer before the file is
    // opened.
    AssignFile(s.file, s.fileName);
    SetTextBuf(s.file, kStoryBufferSize);
    open(s.file);
    s.open = IOResult() == 0;
  } catch (const std::exception&) {
    s.open = false;
  }
  return s.open;
}

void CloseLog(Story& s) {
  if (!s.open) return;
  // Cleared first, so that the log counts as closed even when closing fails.
  s.open = false;
  try {
    TIOCheckScope noChecks(false);
    CloseFile(s.file);
    IOResult();
  } catch (const std::exception&) {
  }
}

}  // namespace

void SetStoryPropertyReader(TStoryPropertyReader reader) {
  Story& s = TheStory();
  std::lock_guard guard(s.lock);
  s.reader = std::move(reader);
}

void StoryAdd(const TObject* sender, const AnsiString& text) {
  Story& s = TheStory();
  std::lock_guard guard(s.lock);
  if (!s.open) return;
  try {
    // The reader runs with the lock held and must not call back into the log, because the mutex is
    // not recursive.
    const AnsiString label = LabelOf(sender, s.reader);
    AnsiString line = FormatDateTime(FormatSettings.LongTimeFormat, Now()) + "  ";
    if (label.empty())
      line += text;
    else if (text.empty())
      line += label;
    else
      line += label + ": " + text;
    TIOCheckScope noChecks(false);
    Writeln(s.file, line);
    IOResult();
  } catch (const std::exception&) {
  }
}

void StoryClose() {
  Story& s = TheStory();
  std::lock_guard guard(s.lock);
  CloseLog(s);
}

void StoryOpen() {
  Story& s = TheStory();
  std::lock_guard guard(s.lock);
  // A failed Append leaves failed unset, so a later call tries again.
  if (!s.open && !s.failed && !s.fileName.empty()) OpenLog(s, &Append);
}

AnsiString StoryFileName() {
  return WritableProgramFileName("PSTORY.TXT");
}

void StoryInitialize(const AnsiString& fileName) {
  Story& s = TheStory();
  std::lock_guard guard(s.lock);
  CloseLog(s);
  s.fileName = fileName;
  s.failed = !OpenLog(s, &Rewrite);
}

void StoryFinalize() {
  StoryClose();
}

bool StoryIsOpen() {
  Story& s = TheStory();
  std::lock_guard guard(s.lock);
  return s.open;
}
