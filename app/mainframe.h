#pragma once
// The program's main window as far as it is built: a multi-document frame whose client area holds
// the document windows, the services the document windows use of it, and the opening of the
// database named on the command line.

#include <cstdint>
#include <vector>

#include "docwindow/mainservices.h"
#include "platform/gui/forms.h"

class TMainMenu;
class TMDIChild;

class TMainFrame : public TForm, public TMainWindowServices {
 public:
  explicit TMainFrame(TComponent* AOwner);
  ~TMainFrame() override;

  // Opens the database FileName in a new document window of the default document size; nil when
  // it cannot be opened (the engine told the user why).
  TMDIChild* CreateMDIChild(const AnsiString& FileName);
  // The command-line step of the start-up: the arguments are joined with blanks until they name an
  // existing file (a path with a blank may arrive split), which is opened.
  TMDIChild* OpenCommandLineDatabase(const std::vector<AnsiString>& Arguments);

  // The services of the document windows.
  int32_t ClientWidth() const override { return TForm::ClientWidth(); }
  int32_t ClientHeight() const override { return TForm::ClientHeight(); }
  int32_t ToolPanelHeight() const override { return 0; }
  int32_t StatusBarHeight() const override { return 0; }
  void SetStatusPanel(int32_t, int32_t, const AnsiString&) override {}
  void PostMessage(uint32_t, intptr_t, intptr_t) override {}
  void AddToCash(TObject*) override {}
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return nullptr; }
  bool CannotUpdate() const override { return FCannotUpdate; }
  void SetCannotUpdate(bool Value) override { FCannotUpdate = Value; }
  void Lists1Click(TObject*) override {}

  TMainMenu* MainMenu1;

 private:
  bool FCannotUpdate = false;
  int32_t FDocumentWidth = 600;
  int32_t FDocumentHeight = 400;
};
