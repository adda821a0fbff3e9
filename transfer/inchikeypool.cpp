/*
 * Spreads requests over worker processes in turn and takes the replies in the same turn, which
 * alone keeps them in order: no request carries a number. Each worker has a socket pair on which
 * both sides exchange length-prefixed frames. Submit queues a frame and sends what fits, Take
 * blocks in Exchange until the oldest request's frame is complete, and Ready looks without
 * blocking. Once a worker is gone, its Ended text is set and every later step checks it. The
 * worker's side, RunInChIKeyWorker, is a plain loop of blocking reads and writes that ends with
 * the stream.
 */
#include "transfer/inchikeypool.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "formats/molfiletext.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/sysutils.h"
#include "records/structurekeys.h"

extern char** environ;

namespace {

// How long an ending worker is given before it is killed.
constexpr auto EndWait = std::chrono::seconds(5);

// A frame: a 4-byte length, least significant byte first, then that many bytes.
void AppendFrame(std::string& To, const std::string& Body) {
  const auto n = static_cast<uint32_t>(Body.size());
  // A body of 258 bytes gets the head 2, 1, 0, 0; BodyLength puts it together again as 2 + 1 *
  // 256.
  const char head[] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)};
  To.append(head, sizeof head).append(Body);
}

std::string Frame(const std::string& Body) {
  std::string frame;
  AppendFrame(frame, Body);
  return frame;
}

uint32_t BodyLength(const char* Head) {
  // Read as unsigned, since a plain char of 128 or more could be negative and spoil the sum; the
  // top byte is widened before its shift so that it does not reach the sign bit of an int.
  const auto* b = reinterpret_cast<const unsigned char*>(Head);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// The body length of the frame at Data, or -1 while the Size bytes there do not hold it completely.
int64_t FrameLength(const char* Data, size_t Size) {
  if (Size < 4) return -1;
  const uint32_t n = BodyLength(Data);
  // Size is unsigned, so the subtraction is right only after the test for 4 bytes above.
  return Size - 4 >= n ? static_cast<int64_t>(n) : -1;
}

// Reads exactly Size bytes; false at the end of the stream or on an error.
bool ReadAll(int Fd, char* Data, size_t Size) {
  while (Size > 0) {
    const ssize_t n = ::read(Fd, Data, Size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    Data += n;
    Size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int Fd, const std::string& Data) {
  size_t sent = 0;
  while (sent < Data.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
    // process.
    const ssize_t n = ::send(Fd, Data.data() + sent, Data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The reply body: "K", the key, then "\n" and each fragment key; or "E" and the error text.
std::string MakeKeys(const std::string& Molfile) {
  // A molecule that raises becomes an "E" reply, so the worker lives on and the pool still gets
  // one reply for each request.
  try {
    TSimpleMolecule mol;
    if (!MolfileToStructure(&mol, Molfile, nullptr)) return "E" + mol.GetLastError();
    CalculateStructureKeys(mol);
    std::string reply = "K" + mol.inChIKey();
    // The fragment keys end at the first empty one.
    for (int i = 0; !mol.fragCodeView(i).empty(); ++i) (reply += '\n') += mol.fragCodeView(i);
    return reply;
  } catch (const std::exception& e) {
    return std::string("E") + e.what();
  }
}

TWorkerStructureKeys ParseKeys(std::string_view Body) {
  TWorkerStructureKeys keys;
  if (Body.empty() || (Body[0] != 'K' && Body[0] != 'E')) throw EInChIKeyWorkerError("Unreadable reply of an InChIKey worker");
  if (Body[0] == 'E') {
    keys.Error = AnsiString(Body.substr(1));
    return keys;
  }
  keys.Made = true;
  Body.remove_prefix(1);
  const size_t end = Body.find('\n');
  keys.Key = AnsiString(Body.substr(0, end));
  // With "Kabc\nf1\nf2" the key is "abc"; each round then drops the text up to and including the
  // next line feed and adds what follows, first "f1", then "f2". Without a line feed there are no
  // fragments.
  while (end != std::string_view::npos && !Body.empty()) {
    Body.remove_prefix(std::min(Body.size(), Body.find('\n') + 1));
    const size_t next = Body.find('\n');
    keys.Fragments.emplace_back(Body.substr(0, next));
    if (next == std::string_view::npos) break;
  }
  return keys;
}

int StartWorker(const AnsiString& Program, int& Socket) {
  int sv[2];
  // Both ends close on exec, so that a worker started later does not inherit this one's sockets
  // and keep the connection open. The copy made by dup2 below stays open in the worker.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
    throw EInChIKeyWorkerError("Cannot connect an InChIKey worker: " + AnsiString(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, sv[1], InChIKeyWorkerSocket);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals survive an exec, so the worker is given an empty mask and default
  // handling whatever this process has set.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  const std::string program = OsFileName(Program);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(sv[1]);
  if (error != 0) {
    ::close(sv[0]);
    throw EInChIKeyWorkerError("Cannot start the InChIKey worker " + Program + ": " + std::strerror(error));
  }
  Socket = sv[0];
  return pid;
}

// Waits up to EndWait for the process; kills it when it is still there. Its wait status.
int Reap(int Pid, bool Kill) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + EndWait;
  while (::waitpid(Pid, &status, WNOHANG) == 0) {
    if (Kill && std::chrono::steady_clock::now() > deadline) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status;
}

}  // namespace

TInChIKeyPool::TInChIKeyPool(const AnsiString& WorkerProgram, int Workers) {
  FWorkers.resize(static_cast<size_t>(std::max(Workers, 1)));
  try {
    for (TWorker& w : FWorkers) w.Pid = StartWorker(WorkerProgram, w.Socket);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the workers already started are
    // ended here. Closing the socket ends their input; entries not reached still have Pid -1.
    for (TWorker& w : FWorkers)
      if (w.Pid > 0) {
        ::close(w.Socket);
        Reap(w.Pid, true);
      }
    throw;
  }
}

TInChIKeyPool::~TInChIKeyPool() {
  // All are told first, so that they finish side by side.
  for (TWorker& w : FWorkers) ::shutdown(w.Socket, SHUT_WR);
  for (TWorker& w : FWorkers) {
    // A worker with Ended set has been reaped already, and its process number may by now belong to
    // another process.
    if (w.Ended.empty()) Reap(w.Pid, true);
    ::close(w.Socket);
  }
}

std::vector<int> TInChIKeyPool::ProcessIds() const {
  std::vector<int> ids;
  for (const TWorker& w : FWorkers) ids.push_back(w.Pid);
  return ids;
}

void TInChIKeyPool::WorkerEnded(TWorker& Worker, const AnsiString& Why) {
  // The first reason stands, and the process is reaped only once.
  if (!Worker.Ended.empty()) return;
  // The process may still be on its way out after closing its socket; it is not waited for long.
  const int status = Reap(Worker.Pid, true);
  // How the process ended says more than the socket error, so Why is kept only when the wait
  // status tells neither a signal nor an exit code.
  AnsiString how = Why;
  if (WIFSIGNALED(status))
    how = Format("was ended by signal %d", WTERMSIG(status));
  else if (WIFEXITED(status))
    how = Format("ended with exit code %d", WEXITSTATUS(status));
  Worker.Ended = Format("The InChIKey worker process %d %s", Worker.Pid, how.c_str());
}

void TInChIKeyPool::Receive(TWorker& Worker) {
  char buffer[65536];
  for (;;) {
    // Takes at most one buffer a call and returns at once when nothing is there; callers come back
    // for more. Zero bytes mean that the worker closed its end.
    const ssize_t n = ::recv(Worker.Socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      Worker.Received.append(buffer, static_cast<size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    WorkerEnded(Worker, n == 0 ? "closed its connection" : std::strerror(errno));
    return;
  }
}

void TInChIKeyPool::Send(TWorker& Worker) {
  // A full socket returns from inside the loop and keeps the rest from SendingStart on. The loop's
  // own end means that all is sent or the worker is gone, and in both cases the queue can be
  // emptied.
  while (Worker.SendingStart < Worker.Sending.size() && Worker.Ended.empty()) {
    const ssize_t n = ::send(Worker.Socket, Worker.Sending.data() + Worker.SendingStart,
                             Worker.Sending.size() - Worker.SendingStart, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0)
      Worker.SendingStart += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      return;
    else
      WorkerEnded(Worker, std::strerror(errno));
  }
  Worker.Sending.clear();
  Worker.SendingStart = 0;
}

void TInChIKeyPool::Exchange(TWorker& Worker) {
  // A worker may be waiting to hand over replies before it reads on, so every worker's replies are
  // received while requests are sent.
  std::vector<pollfd> polls;
  std::vector<TWorker*> polled;
  for (TWorker& w : FWorkers) {
    if (!w.Ended.empty()) continue;
    const bool sending = w.SendingStart < w.Sending.size();
    // Other workers matter only while requests for them are queued; the replies of the rest can
    // wait in their sockets. Worker itself is always polled, since Take has just found it not
    // ended, so the list is not empty and the endless poll has something to wait for.
    if (&w != &Worker && !sending) continue;
    polls.push_back({w.Socket, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0});
    polled.push_back(&w);
  }
  if (::poll(polls.data(), polls.size(), -1) < 0) {
    // An interrupted poll is no failure: Take loops and calls again.
    if (errno != EINTR) WorkerEnded(Worker, std::strerror(errno));
    return;
  }
  for (size_t i = 0; i < polls.size(); ++i) {
    TWorker& w = *polled[i];
    if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) Receive(w);
    // Receive may just have found the worker gone, hence the second look at Ended.
    if ((polls[i].revents & POLLOUT) && w.Ended.empty()) Send(w);
  }
}

void TInChIKeyPool::Submit(const std::string& Molfile) {
  // With 3 workers, requests 0 to 5 go to workers 0, 1, 2, 0, 1, 2. Take and Ready find the worker
  // from FTaken by the same rule, so the number of workers must stay fixed.
  TWorker& w = FWorkers[static_cast<size_t>(FSubmitted % static_cast<int64_t>(FWorkers.size()))];
  ++FSubmitted;
  // A request for a worker that is gone is counted but not queued; Take raises when its turn
  // comes.
  if (w.Ended.empty()) AppendFrame(w.Sending, Molfile);
  // What a worker could not take before may fit now.
  for (TWorker& other : FWorkers)
    if (other.SendingStart < other.Sending.size()) Send(other);
}

bool TInChIKeyPool::Ready() {
  if (Pending() <= 0) return false;
  TWorker& w = FWorkers[static_cast<size_t>(FTaken % static_cast<int64_t>(FWorkers.size()))];
  const auto complete = [&] {
    return FrameLength(w.Received.data() + w.ReceivedStart, w.Received.size() - w.ReceivedStart) >= 0;
  };
  if (complete() || !w.Ended.empty()) return true;
  // The request may still be partly queued here, so it is sent on before a reply is looked for.
  Send(w);
  Receive(w);
  return complete() || !w.Ended.empty();
}

TWorkerStructureKeys TInChIKeyPool::Take() {
  if (Pending() <= 0) throw EInChIKeyWorkerError("No InChIKey request is pending");
  TWorker& w = FWorkers[static_cast<size_t>(FTaken % static_cast<int64_t>(FWorkers.size()))];
  // Counted before anything can raise, so a failed request is used up and the next Take turns to
  // the next worker.
  ++FTaken;
  for (;;) {
    const char* data = w.Received.data() + w.ReceivedStart;
    const int64_t length = FrameLength(data, w.Received.size() - w.ReceivedStart);
    // Complete frames come before the test of Ended, so replies that arrived before a worker died
    // are still handed out.
    if (length >= 0) {
      // The view points into Received, so the keys are made from it before the buffer is cleared
      // below.
      TWorkerStructureKeys keys = ParseKeys(std::string_view(data + 4, static_cast<size_t>(length)));
      w.ReceivedStart += 4 + static_cast<size_t>(length);
      if (w.ReceivedStart == w.Received.size()) {
        w.Received.clear();
        w.ReceivedStart = 0;
      }
      return keys;
    }
    if (!w.Ended.empty()) throw EInChIKeyWorkerError(w.Ended);
    Exchange(w);
  }
}

AnsiString InChIKeyWorkerProgram() {
  return ProgramFolder() + "zarn_inchikeyworker";
}

int RunInChIKeyWorker(int Socket) {
  for (;;) {
    char head[4];
    if (!ReadAll(Socket, head, sizeof head)) return 0;  // the pool closed its end
    std::string molfile(BodyLength(head), '\0');
    // A stream that ends inside a request gives exit code 1, unlike an end between two requests.
    if (!ReadAll(Socket, molfile.data(), molfile.size())) return 1;
    if (!WriteAll(Socket, Frame(MakeKeys(molfile)))) return 1;
  }
}
