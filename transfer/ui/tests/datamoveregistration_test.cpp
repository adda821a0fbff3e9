// The engine creates the "Data copy" window through its hook once the window is registered.

#include "transfer/ui/datamoveregistration.h"

#include <gtest/gtest.h>

#include "engine/enginewindows.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "transfer/ui/formdatamove.h"

namespace {

TFormDataMove* OpenDataMove() {
  for (int32_t i = Screen->FormCount() - 1; i >= 0; --i)
    if (auto* form = dynamic_cast<TFormDataMove*>(Screen->Forms(i))) return form;
  return nullptr;
}

TEST(DataMoveRegistrationTest, TheEngineDrivesTheWindowAndFreesItUnlessErrorsAreLeftOpen) {
  RegisterDataMoveWindow();
  auto window = CreateEngineDataMove(nullptr, 3, "", "nci");
  ASSERT_NE(window, nullptr);
  window->SetCaption("Data conversion");
  window->SetCancelVisible(false);
  window->Show();
  TFormDataMove* form = OpenDataMove();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "Data conversion");
  EXPECT_EQ(form->LabelSource->Caption(), "nci");
  EXPECT_FALSE(form->LabelDestination->Visible());
  EXPECT_FALSE(form->BitCancel->Visible());
  window->SetCurrentEntry(2);
  window->DisplayCurrentEntry();
  EXPECT_EQ(form->LabelCurrent->Caption(), "2");
  EXPECT_FALSE(window->IsErrorDetected());
  window->ConversionErrorDetected("Conversion error detected, entry: 2, field: Index.");
  EXPECT_TRUE(window->IsErrorDetected());
  EXPECT_EQ(form->ListError->Items().Strings(0), "Conversion error detected, entry: 2, field: Index.");

  // Left open for the user, with a close handler: the window outlives the engine's handle.
  int closes = 0;
  window->SetToModal([&] { ++closes; });
  window.reset();
  gui_test::ProcessEvents();
  ASSERT_EQ(OpenDataMove(), form);
  EXPECT_TRUE(form->BitOK->Visible());
  gui_test::Click(form->BitOK);
  gui_test::ProcessEvents();
  gui_test::ProcessEvents();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(OpenDataMove(), nullptr);

  // Without errors the engine's handle releases the window.
  window = CreateEngineDataMove(nullptr, 3, "", "nci");
  window->Show();
  ASSERT_NE(OpenDataMove(), nullptr);
  window.reset();
  gui_test::ProcessEvents();
  EXPECT_EQ(OpenDataMove(), nullptr);
}

}  // namespace
