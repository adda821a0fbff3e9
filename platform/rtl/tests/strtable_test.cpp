#include "platform/rtl/strtable.h"

#include <gtest/gtest.h>

#include <string>

const TStringTable& TestStringTable();

namespace {

class StringTable : public testing::Test {
 protected:
  void SetUp() override { FPrevious = RegisterModuleStringTable(&TestStringTable()); }
  void TearDown() override { RegisterModuleStringTable(FPrevious); }

 private:
  const TStringTable* FPrevious = nullptr;
};

TEST_F(StringTable, GivesTextsByNumberInWindows1252) {
  EXPECT_EQ(GetResString(1), "Hello");
  EXPECT_EQ(GetResString(2), "Tab\there\nnew line\\ back\r");
  EXPECT_EQ(GetResString(3), "Caf\xE9 \x80 \x97 \x93quotes\x94");
  EXPECT_EQ(GetResString(65535), "last");
}

TEST_F(StringTable, MissingEntriesGiveTheEmptyText) {
  for (int id : {0, 4, 7, 11, -1, 65536, 1 << 20}) EXPECT_EQ(GetResString(id), "") << id;
}

TEST_F(StringTable, CutsLongTextsTo254Characters) {
  const AnsiString text = GetResString(10);
  ASSERT_EQ(text.size(), 254u);
  EXPECT_EQ(text.substr(0, 3), "abc");
  EXPECT_EQ(text[253], 'a' + 253 % 26);
  const TStringTableEntry* entry = FindStringTableEntry(TestStringTable(), 10);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Length, 300);
}

TEST(StringTableRegistration, NoTableGivesEmptyTexts) {
  const TStringTable* previous = RegisterModuleStringTable(nullptr);
  EXPECT_EQ(GetResString(1), "");
  EXPECT_EQ(RegisterModuleStringTable(previous), nullptr);
}

}  // namespace
