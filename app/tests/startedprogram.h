#pragma once
// The program's windows made as its start-up makes them (a standalone start), and freed after
// each test.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <string>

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
  // The whole screen, when a screenshot folder is given and the platform can grab it (run under a
  // virtual X server with the xcb platform to see the real windows).
  static void Shot(const std::string& Name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    if (!dir) return;
    gui_test::ProcessEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap pixmap = screen ? screen->grabWindow(0) : QPixmap();
    if (!pixmap.isNull()) pixmap.save(QString::fromStdString(std::string(dir) + "/" + Name));
  }
};
