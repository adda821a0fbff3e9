#include <gtest/gtest.h>

#include <clocale>

#include "platform/rtl/mainqueue.h"
#include "platform/rtl/programstrings.h"
#include "platform/testmain/sandbox.h"

int main(int argc, char** argv) {
  // Tests start in the "C" locale; a test that needs another one sets it and restores it.
  std::setlocale(LC_ALL, "C");
  InitMainThread();
  RegisterModuleStringTable(&ProgramStringTable());
  TTestSandbox sandbox;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
