#pragma once
// The program's windows made as its start-up makes them (a standalone start), and freed after
// each test.

#include <gtest/gtest.h>

#include "app/startup.h"
#include "editor/ui/sedial.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "recordsets/ui/querystring.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"

class StartedProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterShellServices();
    StartMainBlock(*Application, TStartMode::Standalone, ProgramStartupForms(*Application));
  }
  void TearDown() override {
    delete FormSEDialog;
    delete FormQueryString;
    delete FormSearch;
    delete MainZarnForm;
    gui_test::ProcessEvents();
  }
};
