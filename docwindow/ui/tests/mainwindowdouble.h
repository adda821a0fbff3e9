#pragma once
// The main window as the document window tests see it: a client area of a settable size, and the
// "Lists" command recorded instead of run.

#include <cstdint>
#include <vector>

#include "docwindow/mainservices.h"

class TMainWindowDouble : public TMainWindowServices {
 public:
  int32_t ClientWidth() const override { return Width; }
  int32_t ClientHeight() const override { return Height; }
  int32_t ToolPanelHeight() const override { return 40; }
  int32_t StatusBarHeight() const override { return 20; }
  void SetStatusPanel(int32_t, int32_t, const AnsiString&) override {}
  void PostMessage(uint32_t, intptr_t, intptr_t) override {}
  void AddToCash(TObject*) override {}
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return nullptr; }
  bool CannotUpdate() const override { return false; }
  void SetCannotUpdate(bool) override {}
  void Lists1Click(TObject* Sender) override { ListsClicked.push_back(Sender); }

  int32_t Width = 1000, Height = 700;
  std::vector<TObject*> ListsClicked;
};
