#pragma once
// Helpers of the tests of the engine's searches and collections: Python run as the reference, and
// code lists as text.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "platform/rtl/process.h"

// Runs Script with Debian's Python, Input on its standard input; its output, or a failed test.
inline std::string RunPython(const std::string& Script, const std::string& Input) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c", Script};
  options.InputText = Input;
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  EXPECT_EQ(r.ExitCode, 0) << r.Error;
  return r.Output;
}

// The numbers of Python's output, one a line or separated by blanks.
inline std::vector<double> Numbers(const std::string& Text) {
  std::istringstream in(Text);
  std::vector<double> values;
  for (double x; in >> x;) values.push_back(x);
  return values;
}

// A code list as "first,second first,second ...".
inline std::string CodesText(const TVirtArray* Codes) {
  std::string text;
  for (uint32_t i = 1; Codes && i <= Codes->MaxIndex(); ++i) {
    int32_t pair[2];
    Codes->GetItem(i, pair);
    text += (i > 1 ? " " : "") + std::to_string(pair[0]) + "," + std::to_string(pair[1]);
  }
  return text;
}

#include "core/int32list.h"
#include "engine/dbmanager.h"

// The position of the field Name in an open database's definition, which lists the main table's
// fields before the sub-tables'.
inline int32_t FieldNo(const TDBManager& Db, const char* Name) {
  for (int32_t i = 0; i < Db.FDBContent->Count(); ++i)
    if (Db.FDBContent->GetItem(i)->FieldName == Name) return i;
  ADD_FAILURE() << "no field " << Name;
  return -1;
}

// A record or field list with the given items.
struct TListOf : TInt32List {
  explicit TListOf(const std::vector<int32_t>& Items) {
    for (const int32_t x : Items) Add(x);
  }
};
