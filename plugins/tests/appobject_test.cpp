// The application object for code in the program and in plug-ins: a new object at every call
// from the registered factory, the host's object for a plug-in, and the automation error without
// either.

#include "plugins/appobject.h"

#include <gtest/gtest.h>

#include <memory>

#include "plugins/tests/testlibraries.h"
#include "plugins/zarnobject.h"

namespace {

// Answers no names and does nothing when invoked; the tests need only its type and its address.
class TApplicationDouble : public IDispatch {
 public:
  bool GetIDsOfNames(const AnsiString&, TDispID&) override { return false; }
  Variant Invoke(TDispID, std::uint16_t, std::vector<Variant>&) override { return Variant(); }
};

class AppObject : public testing::Test {
 protected:
  void SetUp() override {
    RegisterZarnObjectFactory([this] {
      ++made;
      return Variant::FromDispatch(std::make_shared<TApplicationDouble>());
    });
  }
  // The factory captures the fixture, so it must be unregistered before the fixture is destroyed.
  void TearDown() override { RegisterZarnObjectFactory({}); }
  int made = 0;
};

TEST_F(AppObject, EveryCallInTheProgramGivesANewObject) {
  Variant first, second;
  GetAppObject(first);
  GetAppObject(second);
  // The count shows that the factory ran for each call, and the differing addresses below that
  // neither call reused an object.
  EXPECT_EQ(made, 2);
  ASSERT_NE(first.AsInterface(), nullptr);
  EXPECT_NE(first.AsInterface(), second.AsInterface());
}

TEST_F(AppObject, APlugInGetsTheHostsObjectThroughItsExport) {
  TLoadedTestPlugin plugin("tp_appobject");
  ASSERT_NE(plugin.Handle(), nullptr);
  auto ask = plugin.Export<int (*)(void*)>("TestGetAppObject");
  ASSERT_NE(ask, nullptr);
  Variant result;
  EXPECT_EQ(ask(&result), 1);
  EXPECT_EQ(made, 1);
  // The cast succeeds only for the double made by this fixture's factory, which proves that the
  // plug-in was given the host's object.
  EXPECT_NE(std::dynamic_pointer_cast<TApplicationDouble>(result.AsInterface()), nullptr);
}

TEST_F(AppObject, WithoutAFactoryItIsTheAutomationError) {
  RegisterZarnObjectFactory({});
  // Starts with a value, so that the check after the error shows the variant was emptied.
  Variant v = 5;
  try {
    GetAppObject(v);
    FAIL() << "no error";
  } catch (const EOleSysError& e) {
    EXPECT_STREQ(e.what(), "Class not registered");
  }
  EXPECT_TRUE(v.IsEmpty());

  TLoadedTestPlugin plugin("tp_appobject");
  Variant fromPlugin;
  // Through the plug-in the failure arrives as the result 0, where the test with a factory gets 1.
  EXPECT_EQ(plugin.Export<int (*)(void*)>("TestGetAppObject")(&fromPlugin), 0);
}

}  // namespace
