// The stand-alone scroll bar: its kind, its range and the position the user moves.
#include "platform/gui/scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

TEST(ScrollBar, AVerticalBarMovesOneStepForAClickOnItsLowerArrow) {
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(0, 0, 200, 200);
  auto* bar = new TScrollBar(form);
  EXPECT_EQ(bar->Kind(), sbHorizontal);
  bar->SetKind(sbVertical);
  EXPECT_EQ(bar->Width(), 16);  // the new kind's shape: width and height swapped
  EXPECT_EQ(bar->Height(), 121);
  bar->SetParent(form);
  bar->SetBounds(10, 10, 16, 150);
  bar->SetMin(1);
  bar->SetMax(10);
  bar->SetPosition(1);
  std::vector<int32_t> changes;
  bar->OnChange = [&](TObject*) { changes.push_back(bar->Position()); };
  form->Show();
  ProcessEvents();
  Click(bar, 8, 145);
  EXPECT_EQ(bar->Position(), 2);
  bar->SetPosition(50);  // kept within the range
  EXPECT_EQ(bar->Position(), 10);
  EXPECT_EQ(changes, (std::vector<int32_t>{2, 10}));
  delete form;
}

}  // namespace
