#include <gtest/gtest.h>

#include <QGuiApplication>
#include <clocale>
#include <cstdlib>

#include "platform/rtl/mainqueue.h"
#include "platform/rtl/programstrings.h"
#include "platform/testmain/sandbox.h"

// The main() of test programs that paint, measure fonts or load pictures: they need a
// QGuiApplication, headless unless the environment names another platform.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TTestSandbox sandbox;  // before the application, which reads the folders it names
  QGuiApplication app(argc, argv);
  // Tests start in the "C" locale; a test that needs another one sets it and restores it.
  std::setlocale(LC_ALL, "C");
  InitMainThread();
  RegisterModuleStringTable(&ProgramStringTable());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
