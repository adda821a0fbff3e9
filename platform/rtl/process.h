#pragma once
// Running another program: an argument vector (never a shell), standard input, output and error
// from or to files or captured through pipes, a working folder, the exit code, and a time-out after
// which the program and the processes it started are killed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/exception.h"

ZARN_DECLARE_EXCEPTION(EProcessError, EOSError)

// Program, folder, file names and arguments are program text (Windows-1252) and reach the system
// in its file-name form; input and output are passed as bytes.
struct TProcessOptions {
  AnsiString Program;                 // a path, or a name looked up in PATH
  std::vector<AnsiString> Arguments;  // the arguments after the program name
  AnsiString WorkingFolder;           // empty: the current folder
  // Standard input: InputText through a pipe, else InputFile, else nothing (/dev/null).
  std::optional<std::string> InputText;
  AnsiString InputFile;
  // Standard output and error: captured into the result, else written to the file, else shared
  // with this program.
  bool CaptureOutput = false;
  AnsiString OutputFile;
  bool CaptureError = false;
  AnsiString ErrorFile;
  std::uint32_t TimeoutMs = 0xFFFFFFFF;  // INFINITE: no time-out
};

struct TProcessResult {
  int ExitCode = 0;       // 128 + the signal when a signal ended the program
  int Signal = 0;         // the signal that ended the program, else 0
  bool TimedOut = false;  // the time-out passed and the program was killed
  std::string Output;
  std::string Error;
};

// Runs the program and waits for its end. Raises EProcessError when the program is not found or
// cannot be started, or a redirection file cannot be opened.
TProcessResult RunProcess(const TProcessOptions& options);
