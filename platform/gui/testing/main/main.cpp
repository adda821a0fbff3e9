// The main() of test programs with windows: the application runs offscreen (built with
// ZARN_TEST_DESKTOP: on a virtual desktop of its own with a window manager), message boxes show as
// the GUI shows them, and a modal form or a mouse loop that no test expected fails the test and is
// ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/mouseloop.h"
#include "platform/gui/msgdialog.h"
#ifdef ZARN_TEST_DESKTOP
#include "platform/gui/testing/desktop.h"
#endif
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "platform/testmain/sandbox.h"

int main(int argc, char** argv) {
#ifdef ZARN_TEST_DESKTOP
  // Qt's X11 platform has libxkbcommon-x11 copy key names with strndup from buffers that end
  // without a zero, which AddressSanitizer's strict string checks take for an overflow: the
  // program starts again without them.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) {
    std::string options = asan;
    if (const size_t at = options.find("strict_string_checks=1"); at != std::string::npos) {
      options.replace(at, std::strlen("strict_string_checks=1"), "strict_string_checks=0");
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      execv("/proc/self/exe", argv);
    }
  }
#endif
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TTestSandbox sandbox;  // before the application, which reads the folders it names
#ifdef ZARN_TEST_DESKTOP
  // The desktop outlives the application, which ends when its display goes; listing the tests
  // needs none.
  std::optional<gui_test::TTestDesktop> desktop;
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::string_view(argv[i]) == "--gtest_list_tests";
  try {
    if (!listing) desktop.emplace();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
#endif
  TApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  RegisterModuleStringTable(&ProgramStringTable());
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
