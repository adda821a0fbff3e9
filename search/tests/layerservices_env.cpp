// Every search test runs with the drawing layer's services registered and the InChI library loaded,
// as the program does at start.
#include <gtest/gtest.h>

#include "drawing/layerservices.h"
#include "formats/inchiintf.h"

namespace {

class TLayerServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterDrawingLayerServices();
    ASSERT_TRUE(LoadInChILibrary());
  }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new TLayerServicesEnvironment);

}  // namespace
