#pragma once
// Open Babel's InChIKeys of the NCI sample's structures, which the fixture databases take in turn:
// the independent judge of the identifier searches.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/process.h"

// The keys of the first Count structures, one a record.
inline std::vector<std::string> NCISampleOpenBabelKeys(int32_t Count) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf", "-oinchikey", "-l",
                       std::to_string(Count)};
  options.CaptureOutput = true;
  options.CaptureError = true;
  options.TimeoutMs = 60000;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Error;
  std::vector<std::string> keys;
  std::istringstream lines(result.Output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) keys.push_back(line.substr(0, 27));
  return keys;
}
