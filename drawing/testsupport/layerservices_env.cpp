// Test programs run with the drawing layer's services registered, as the program does.
#include <gtest/gtest.h>

#include "drawing/layerservices.h"

namespace {

class TLayerServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterDrawingLayerServices(); }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new TLayerServicesEnvironment);

}  // namespace
