#pragma once
// A navigator on a form with a test owner that records what it is asked and allows moves unless
// told otherwise.

#include <gtest/gtest.h>

#include <vector>

#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

class NavigatorTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 400, 120);
    nav = new TZOVNavigator(form);
    nav->SetParent(form);
    nav->SetBounds(0, 0, 10, 10);
    nav->RecordChanged = [this](int32_t record) {
      asked.push_back(record);
      return allow;
    };
    nav->OnBookmarkCountChange = [this](int32_t count) { counts.push_back(count); };
  }
  void TearDown() override { delete form; }

  // A list of `count` records at record `current` (the owner allowing), with the asks forgotten.
  void Show(int32_t count, int32_t current = 1, int32_t pageSize = 10) {
    nav->SetPageSize(pageSize);
    nav->SetRecordCount(count);
    if (current != nav->CurrentRecord()) nav->Clickulator(current);
    asked.clear();
    counts.clear();
  }
  void Mark(const std::vector<int32_t>& records) {
    for (int32_t n : records) nav->SetBookmark(n, true);
  }
  std::vector<int32_t> Marked() const {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= nav->RecordCount(); ++n)
      if (nav->GetBookmark(n)) out.push_back(n);
    return out;
  }

  TForm* form = nullptr;
  TZOVNavigator* nav = nullptr;
  bool allow = true;
  std::vector<int32_t> asked;
  std::vector<int32_t> counts;
};
