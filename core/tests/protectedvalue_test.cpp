#include "core/protectedvalue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/rtl/settings.h"

TEST(ProtectedValue, MaskComesFromTheSettingsWithABuiltInDefault) {
  char folder[] = "/tmp/zarn-protected-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const char* old = std::getenv("XDG_CONFIG_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", folder, 1);

  EXPECT_EQ(ReadProtectedValueMask(), DefaultProtectedValueMask);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Norvane\\Vomar", true));
    registry.WriteInteger("ProtectedValueMask", 0x12345678);
  }
  EXPECT_EQ(ReadProtectedValueMask(), 0x12345678u);

  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(folder);
}

TEST(ProtectedValue, ScramblingTwiceRestoresTheValue) {
  uint32_t u = 0xDEADBEEF;
  ScrambleProtectedValue(u);
  EXPECT_EQ(u, 0xDEADBEEFu ^ ProtectedValueMask());
  ScrambleProtectedValue(u);
  EXPECT_EQ(u, 0xDEADBEEFu);
  int32_t i = -5;
  ScrambleProtectedValue(i);
  EXPECT_NE(i, -5);
  ScrambleProtectedValue(i);
  EXPECT_EQ(i, -5);
  float f = 2.5f;
  ScrambleProtectedValue(f);
  ScrambleProtectedValue(f);
  EXPECT_EQ(f, 2.5f);
}
