#include <gtest/gtest.h>

#include "platform/graphics/painterdevice.h"

// Measuring text needs a GUI application; without one the screen device is absent instead of
// aborting the program inside the font database.
TEST(HeadlessScreen, NoScreenDeviceWithoutGuiApplication) {
  EXPECT_EQ(CreateScreenDC(), nullptr);
}
