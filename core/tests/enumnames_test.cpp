/*
 * Checks that ListEnumNames replaces a list's contents with the enumeration's names, with ordinals
 * as objects, and empties it for a null type.
 */
#include "core/enumnames.h"

#include <gtest/gtest.h>

TEST(EnumNames, ListsNamesWithTheirOrdinals) {
  const TEnumTypeInfo kinds{0, {"tfNone", "tfBold", "tfItalic"}};
  TStringList list;
  list.Add("stale");
  ListEnumNames(list, &kinds);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[2], "tfItalic");
  EXPECT_EQ(ObjToInt(list.Objects(0)), 0);
  EXPECT_EQ(ObjToInt(list.Objects(2)), 2);

  ListEnumNames(list, nullptr);  // not an enumeration
  EXPECT_EQ(list.Count(), 0);
}
