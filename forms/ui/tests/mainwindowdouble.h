#pragma once
// The main window's services as the data forms' tests need them: a fixed client area and a record
// of every message posted to it.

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
  int32_t ClientWidth() const override { return 1000; }
  int32_t ClientHeight() const override { return 700; }
  int32_t ToolPanelHeight() const override { return 40; }
  int32_t StatusBarHeight() const override { return 20; }
  void SetStatusPanel(int32_t, int32_t, const AnsiString&) override {}
  void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) override {
    Posted.push_back({Msg, WParam, LParam});
  }
  void AddToCash(TObject*) override {}
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return nullptr; }
  bool CannotUpdate() const override { return false; }
  void SetCannotUpdate(bool) override {}
  void Lists1Click(TObject*) override {}
  std::vector<TPosted> Posted;
};
