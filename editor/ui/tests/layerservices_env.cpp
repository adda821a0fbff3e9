// Every structure window test runs with its real services registered, as the program does.
#include <gtest/gtest.h>

#include "drawing/layerservices.h"
#include "editor/ui/structrecordtarget.h"

namespace {

class TLayerServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterDrawingLayerServices();
    RegisterStructureWindowRecordTarget();
  }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new TLayerServicesEnvironment);

}  // namespace
