#pragma once
// The main window's services as the data forms' and document window's tests need them: a client
// area of a settable size, a record of every message posted to it, and the "Lists" command
// recorded instead of run.

#include <cstdint>
#include <vector>

#include "docwindow/mainservices.h"

class TMainWindowDouble : public TMainWindowServices {
 public:
  struct TPosted {
    uint32_t Msg;
    intptr_t WParam;
    intptr_t LParam;
  };
  int32_t ClientWidth() const override { return Width; }
  int32_t ClientHeight() const override { return Height; }
  int32_t ToolPanelHeight() const override { return 40; }
  int32_t StatusBarHeight() const override { return 20; }
  void SetStatusPanel(int32_t, int32_t, const AnsiString&) override {}
  void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) override {
    Posted.push_back({Msg, WParam, LParam});
  }
  void AddToCash(TObject* Sender) override { Cached.push_back(Sender); }
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return SelectedTemplate; }
  bool CannotUpdate() const override { return false; }
  void SetCannotUpdate(bool) override {}
  void Lists1Click(TObject* Sender) override { ListsClicked.push_back(Sender); }

  int32_t Width = 1000, Height = 700;
  TObject* SelectedTemplate = nullptr;
  std::vector<TPosted> Posted;
  std::vector<TObject*> ListsClicked;
  // What was added to the data cache.
  std::vector<TObject*> Cached;
};
