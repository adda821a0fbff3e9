/*
 * Throws a derived stream exception and checks that a base-class handler still reads its message.
 */
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

TEST(Exception, DerivedClassesCarryTheirMessage) {
  try {
    throw EReadError("Stream read error");
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
    EXPECT_STREQ(e.what(), "Stream read error");
  }
}
