// The list of texts as an automation object, and the helpers that read and fill any such list.
#include "platform/rtl/stringsdispatch.h"

#include <gtest/gtest.h>

#include "platform/rtl/dispatch.h"

namespace {

TEST(StringsDispatch, CountItemAndAddByNameInAnyLetterCase) {
  auto list = std::make_shared<TStringsDispatch>();
  EXPECT_EQ(DispatchCall(*list, "add", {Variant(AnsiString("alpha"))}).AsInteger(), 0);
  EXPECT_EQ(DispatchCall(*list, "ADD", {Variant(int32_t{42})}).AsInteger(), 1);
  EXPECT_EQ(DispatchCall(*list, "Count").AsInteger(), 2);
  EXPECT_EQ(DispatchCall(*list, "Item", {Variant(int32_t{1})}).AsString(), "42");
  EXPECT_THROW(DispatchCall(*list, "Item", {Variant(int32_t{2})}), EOleSysError);
  EXPECT_THROW(DispatchCall(*list, "Add"), EOleSysError);
  EXPECT_THROW(DispatchCall(*list, "Clear"), EOleSysError);
  EXPECT_EQ(DispatchStrings(list.get()), (std::vector<AnsiString>{"alpha", "42"}));
  AddDispatchString(list.get(), "beta");
  EXPECT_EQ(list->Items.back(), "beta");
  // No list: nothing read, nothing added.
  EXPECT_TRUE(DispatchStrings(nullptr).empty());
  AddDispatchString(nullptr, "lost");
}

}  // namespace
