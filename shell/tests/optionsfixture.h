#pragma once
// Each test starts with the option defaults and a settings file of its own.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/fielddelimiter.h"
#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"

class OptionsFixture : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
    ProgramOptions() = TProgramOptions{};
    SetFieldDelimiter("");
  }
  void TearDown() override {
    ProgramOptions() = TProgramOptions{};
    SetFieldDelimiter("");
  }
  ScratchFolder FConfig;
};
