// The evaluator's functions against Python's math module: the committed script prints a few hundred
// cases per function with the value or error Python's rules give.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/rtl/process.h"
#include "records/evaluator.h"

namespace {

TEST(EvaluatorReference, EveryFunctionAgreesWithPythonsMathModule) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {ZARN_TEST_DATA_DIR "/evaluator_reference.py"};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult python = RunProcess(options);
  ASSERT_EQ(python.ExitCode, 0) << python.Error;
  std::istringstream lines(python.Output);
  std::string line;
  int cases = 0;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string expression = line.substr(0, tab), expected = line.substr(tab + 1);
    int32_t error = -1;
    const double value = EvaluateExpression(expression, error);
    ++cases;
    if (expected.starts_with("ERR ")) {
      EXPECT_EQ(error, std::stoi(expected.substr(4))) << expression << " gave " << value;
      continue;
    }
    double reference = 0;
    std::from_chars(expected.data(), expected.data() + expected.size(), reference);
    EXPECT_EQ(error, eeNone) << expression;
    EXPECT_NEAR(value, reference, 1e-12 * std::max(1.0, std::fabs(reference))) << expression;
  }
  EXPECT_GT(cases, 5000);  // the script ran through
}

}  // namespace
