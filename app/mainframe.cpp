/*
 * Builds the main window with its menus and opens databases in document windows inside it. The
 * window registers itself as the services object for those documents while it exists.
 */
#include "app/mainframe.h"

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"

TMainFrame::TMainFrame(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Zarn");
  SetBounds(0, 0, 1024, 700);
  SetPosition(poScreenCenter);
  // The document windows' Edit, Search and View menus go between File and Window.
  MainMenu1 = new TMainMenu(this);
  TMenuItem* file = NewItem("&File", scNone, false, true, nullptr, "File1");
  file->Add(NewItem(
      "E&xit", scNone, false, true, [this](TObject*) { Close(); }, "Exit1"));
  MainMenu1->Items()->Add(file);
  TMenuItem* window = NewItem("&Window", scNone, false, true, nullptr, "Window1");
  // Menus are merged in the order of their group indexes; 6 leaves lower numbers free for the
  // document menus.
  window->SetGroupIndex(6);
  MainMenu1->Items()->Add(window);
  SetMenu(MainMenu1);
  SetFormStyle(fsMDIForm);
  RegisterMainWindowServices(this);
}

TMainFrame::~TMainFrame() {
  // Withdraws the pointer so that it does not outlive the window.
  RegisterMainWindowServices(nullptr);
}

TMDIChild* TMainFrame::CreateMDIChild(const AnsiString& FileName) {
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  TMDIChild* child = nullptr;
  try {
    std::unique_ptr<TDBManager> engine =
        OpenOrCreateDatabase(this, nullptr, FileName, "", false, false, nullptr);
    // The document window takes over the engine; without an engine the result stays null.
    if (engine) child = new TMDIChild(std::move(engine), FDocumentWidth, FDocumentHeight, false);
  } catch (const Exception& e) {
    // Handled here so that the cursor is still restored below.
    Application->ShowException(e);
  }
  Screen->SetCursor(cursor);
  return child;
}

TMDIChild* TMainFrame::OpenCommandLineDatabase(const std::vector<AnsiString>& Arguments) {
  if (Arguments.empty()) return nullptr;
  AnsiString name = Arguments[0];
  // For "my", "data.x" it tries "my", then "my data.x", and stops at the first existing file.
  for (size_t next = 1; !FileExists(name) && next < Arguments.size(); ++next) name += " " + Arguments[next];
  return FileExists(name) ? CreateMDIChild(name) : nullptr;
}
