#include "platform/gui/followedtext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/qtconv.h"
#include "platform/gui/stdctrls.h"

namespace {

// The bytes read and turned into document text at a time.
constexpr size_t kChunk = size_t{1} << 20;
// How long the worker waits for the writer before it looks again.
constexpr auto kPoll = std::chrono::milliseconds(20);

// Bytes [Offset, Offset + Count) of the file, all of them; false when they cannot be read.
bool ReadAt(int Fd, char* Data, size_t Count, int64_t Offset) {
  while (Count > 0) {
    const ssize_t got = ::pread(Fd, Data, Count, Offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    Data += got;
    Count -= static_cast<size_t>(got);
    Offset += got;
  }
  return true;
}

}  // namespace

struct TFollowedTextFile::TState {
  AnsiString FileName;
  int64_t HeadBytes = 0;
  QThread* Home = nullptr;  // the thread that loads the document into the memo

  std::mutex Lock;
  std::condition_variable Wake;
  bool Complete = false;  // the writer has closed the file
  bool Stop = false;      // the document is not wanted

  // The worker's results, read once it has ended.
  QTextDocument* Document = nullptr;  // the file's text from HeadEnd on
  int64_t HeadEnd = -1;               // where the document's text begins in the file
  int64_t Length = 0;                 // the bytes read
  dev_t Device = 0;                   // the file read
  ino_t Inode = 0;
  char Last = '\0';  // the last of them
  bool Failed = false;

  std::thread Worker;

  void Run();
};

void TFollowedTextFile::TState::Run() {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat facts {};
  if (fd < 0 || ::fstat(fd, &facts) != 0) {
    if (fd >= 0) ::close(fd);
    Failed = true;
    return;
  }
  Device = facts.st_dev;
  Inode = facts.st_ino;
  auto* document = new QTextDocument();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document);
  // Bytes read and not yet in the document: from the file's start while HeadEnd is unknown.
  std::string pending;
  std::vector<char> buffer(kChunk);
  QTextBlock laid;  // the last block given its layout object
  auto take = [&](size_t count) {
    const QString text = ToEditorText(pending.substr(0, count));
    pending.erase(0, count);
    // One edit block: the cursor does not measure its place after the insertion.
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    // The editor gives every block a layout object when it first lays the document out; made
    // here, they cost it nothing then.
    for (QTextBlock b = laid.isValid() ? laid.next() : document->begin(); b.isValid(); b = b.next()) {
      static_cast<void>(b.layout());
      laid = b;
    }
  };
  // Up to the last line end read, or everything once the file is complete.
  auto takeLines = [&](bool all) {
    const size_t end = pending.rfind('\n');
    const size_t count = all ? pending.size() : end == std::string::npos ? 0 : end + 1;
    if (count > 0) take(count);
  };
  bool complete = false;
  while (!complete) {
    {
      std::unique_lock<std::mutex> lock(Lock);
      Wake.wait_for(lock, kPoll, [this] { return Complete || Stop; });
      if (Stop) break;
      complete = Complete;
    }
    for (;;) {
      ssize_t got = ::pread(fd, buffer.data(), buffer.size(), Length);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Failed = true;
      if (got <= 0) break;
      pending.append(buffer.data(), static_cast<size_t>(got));
      Length += got;
      Last = buffer[static_cast<size_t>(got) - 1];
      // The head ends with the first line end at or after HeadBytes: bytes from HeadBytes on do
      // not change, so the line ends there stay.
      if (HeadEnd < 0 && pending.size() > static_cast<size_t>(HeadBytes)) {
        const size_t end = pending.find('\n', static_cast<size_t>(HeadBytes));
        if (end != std::string::npos) {
          HeadEnd = static_cast<int64_t>(end) + 1;
          pending.erase(0, end + 1);
        }
      }
      if (HeadEnd >= 0 && pending.size() >= kChunk) takeLines(false);
    }
    if (Failed) break;
    if (HeadEnd >= 0) takeLines(complete);
  }
  ::close(fd);
  if (Stop || Failed) {
    delete document;
    return;
  }
  if (HeadEnd < 0) HeadEnd = Length;  // all of it is head
  document->moveToThread(Home);
  Document = document;
}

TFollowedTextFile::TFollowedTextFile(const AnsiString& FileName, int64_t HeadBytes)
    : FState(std::make_unique<TState>()) {
  FState->FileName = FileName;
  FState->HeadBytes = HeadBytes;
  FState->Home = QThread::currentThread();
  FState->Worker = std::thread([state = FState.get()] { state->Run(); });
}

TFollowedTextFile::~TFollowedTextFile() {
  if (FState->Worker.joinable()) {
    {
      std::lock_guard<std::mutex> lock(FState->Lock);
      FState->Stop = true;
    }
    FState->Wake.notify_all();
    FState->Worker.join();
  }
  delete FState->Document;
}

void TFollowedTextFile::LoadInto(TMemo& Memo) {
  TState& s = *FState;
  {
    std::lock_guard<std::mutex> lock(s.Lock);
    s.Complete = true;
  }
  s.Wake.notify_all();
  if (s.Worker.joinable()) s.Worker.join();
  std::unique_ptr<QTextDocument> document(std::exchange(s.Document, nullptr));
  // The head as the writer left it, and the same file unchanged since the worker's last read.
  std::string head(static_cast<size_t>(document ? s.HeadEnd : 0), '\0');
  bool whole = false;
  if (document) {
    const int fd = ::open(s.FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat facts {};
      whole = ::fstat(fd, &facts) == 0 && facts.st_dev == s.Device && facts.st_ino == s.Inode &&
              facts.st_size == s.Length && ReadAt(fd, head.data(), head.size(), 0);
      ::close(fd);
    }
  }
  // A text that SetText would leave as it is (an empty one, or one the memo already shows)
  // changes nothing; the memo then loads the file itself, which also reports the file's errors.
  if (!whole || s.Length == 0 || !Memo.Text().empty()) {
    Memo.Lines().LoadFromFile(s.FileName);
    return;
  }
  QTextCursor cursor(document.get());
  cursor.insertText(ToEditorText(head));
  // As the memo's lines drop the text's last line end.
  const char last = s.Length > s.HeadEnd ? s.Last : head.back();
  if (last == '\n') {
    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
  }
  if (document->isEmpty()) {
    Memo.Lines().LoadFromFile(s.FileName);
    return;
  }
  document->setUndoRedoEnabled(true);
  document->setModified(false);
  Memo.TakeDocument(document.release());
}
