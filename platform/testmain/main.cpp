#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  // Tests start in the "C" locale; a test that needs another one sets it and restores it.
  std::setlocale(LC_ALL, "C");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
