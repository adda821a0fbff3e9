// The main() of test programs with windows: the application runs offscreen, message boxes show as
// the GUI shows them, and a modal form or a mouse loop that no test expected fails the test and is
// ended.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/mouseloop.h"
#include "platform/gui/msgdialog.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "platform/testmain/sandbox.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  RegisterModuleStringTable(&ProgramStringTable());
  TTestSandbox sandbox;
  InstallGuiMessageBoxes();
  SetModalFallback([](TForm* form) {
    if (IsMessageDialog(form))
      ADD_FAILURE() << "unexpected message box: " << MessageDialogText(form);
    else
      ADD_FAILURE() << "unexpected modal form: " << form->Caption();
    form->SetModalResult(mrCancel);
  });
  // A drag that no test scripted ends at once where the pointer is.
  SetMouseLoopFallback([] { ADD_FAILURE() << "unexpected mouse loop: the drag was not scripted"; });
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
