#pragma once
// Structure keys made in worker processes. The InChI library keeps global state, so one process
// makes its keys one at a time under one lock; an import of a large file makes them in a pool of
// processes instead, each of which loads the library once. Requests are molfile texts; their keys
// come back in the order the requests were submitted, the same keys CalculateStructureKeys makes
// in this process for the molecule read from the text.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/exception.h"

// Raised by Take for a request whose worker ended or broke the exchange, and by the constructor
// when a worker cannot be started.
ZARN_DECLARE_EXCEPTION(EInChIKeyWorkerError, Exception)

// The keys of one request: the structure's key and its fragment keys, or the text of the error
// that kept the worker from making them (the molfile not read, the library missing).
struct TWorkerStructureKeys {
  bool Made = false;
  AnsiString Key;
  std::vector<AnsiString> Fragments;
  AnsiString Error;
};

class TInChIKeyPool {
 public:
  // Starts Workers processes (at least one) of the worker program.
  TInChIKeyPool(const AnsiString& WorkerProgram, int Workers);
  // Ends the workers: each is told to finish and waited for; one that does not end is killed.
  ~TInChIKeyPool();
  TInChIKeyPool(const TInChIKeyPool&) = delete;
  TInChIKeyPool& operator=(const TInChIKeyPool&) = delete;

  // Hands the molfile text to the next worker. Never waits: what the worker has not read yet is
  // kept and sent on while later calls wait for keys.
  void Submit(const std::string& Molfile);
  // The keys of the oldest request not yet taken, waiting for them when needed; meanwhile every
  // worker is sent what is kept for it and its replies are received. Raises EInChIKeyWorkerError
  // when its worker has ended; the other workers' requests are unaffected.
  TWorkerStructureKeys Take();
  // Whether Take gives the oldest request's keys (or raises) without waiting; receives what its
  // worker has sent meanwhile.
  bool Ready();
  // Submitted requests not yet taken.
  int64_t Pending() const { return FSubmitted - FTaken; }
  int Workers() const { return static_cast<int>(FWorkers.size()); }
  // The process ids of the workers, in the order requests go to them.
  std::vector<int> ProcessIds() const;

 private:
  struct TWorker {
    int Pid = -1;
    int Socket = -1;
    std::string Received;  // reply bytes not yet taken
    size_t ReceivedStart = 0;
    std::string Sending;  // request bytes not yet sent
    size_t SendingStart = 0;
    AnsiString Ended;  // why the worker is gone; empty while it works
  };

  void Receive(TWorker& Worker);
  // Sends what the socket takes at once.
  void Send(TWorker& Worker);
  // Waits until Worker can be read, sending to and receiving from every worker meanwhile.
  void Exchange(TWorker& Worker);
  void WorkerEnded(TWorker& Worker, const AnsiString& Why);

  std::vector<TWorker> FWorkers;
  int64_t FSubmitted = 0, FTaken = 0;
};

// Where the program's worker lies: beside the program.
AnsiString InChIKeyWorkerProgram();

// The descriptor of a worker's socket in the worker process.
constexpr int InChIKeyWorkerSocket = 3;

// The worker's side: reads requests from the socket Socket and answers each until the pool closes
// its end. The library is loaded once, on the first request. Returns the process's exit code.
int RunInChIKeyWorker(int Socket);
