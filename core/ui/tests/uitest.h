#pragma once
// A form for each test of the core controls, freed after it.

#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

class CoreUiTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 500, 400);
  }
  void TearDown() override { delete form; }

  template <class T>
  T* Make(int32_t l, int32_t t, int32_t w, int32_t h) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    return c;
  }

  TForm* form = nullptr;
};
