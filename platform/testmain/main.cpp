#include <gtest/gtest.h>

#include <clocale>

#include "platform/rtl/mainqueue.h"
#include "platform/rtl/programstrings.h"

int main(int argc, char** argv) {
  // Tests start in the "C" locale; a test that needs another one sets it and restores it.
  std::setlocale(LC_ALL, "C");
  InitMainThread();
  RegisterModuleStringTable(&ProgramStringTable());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
