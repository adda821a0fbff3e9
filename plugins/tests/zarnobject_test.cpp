// The application object that the plug-in host hands out comes from the factory the shell
// registers: a double stands in for it here.

#include "plugins/zarnobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TApplicationDouble : public IDispatch {
 public:
  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override {
    if (Name != "Visible") return false;
    DispID = 1;
    return true;
  }
  Variant Invoke(TDispID, std::uint16_t, std::vector<Variant>&) override { return true; }
};

TEST(ZarnObject, ComesNewFromTheRegisteredFactory) {
  RegisterZarnObjectFactory({});
  EXPECT_TRUE(NewZarnObject().IsEmpty());

  int made = 0;
  RegisterZarnObjectFactory([&made] {
    ++made;
    return Variant::FromDispatch(std::make_shared<TApplicationDouble>());
  });
  const Variant first = NewZarnObject();
  const Variant second = NewZarnObject();
  EXPECT_EQ(made, 2);
  auto application = std::dynamic_pointer_cast<IDispatch>(first.AsInterface());
  ASSERT_NE(application, nullptr);
  EXPECT_NE(application, second.AsInterface());
  TDispID id = 0;
  ASSERT_TRUE(application->GetIDsOfNames("Visible", id));
  std::vector<Variant> none;
  EXPECT_TRUE(application->Invoke(id, DISPATCH_PROPERTYGET, none).AsBoolean());
  RegisterZarnObjectFactory({});
}

}  // namespace
