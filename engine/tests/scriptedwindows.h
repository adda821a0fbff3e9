#pragma once
// Progress windows of the engine scripted for a test: the program has a main window, whose
// enabling is recorded; the count and percentage windows record what they show and report Cancel
// once the count reaches CancelAt (0: never). The engine's window functions come back at the end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/enginewindows.h"

struct TScriptedWindows {
  TScriptedWindows() : FSaved(EngineWindows()) {
    TEngineWindows& w = EngineWindows();
    w.HasMainWindow = [] { return true; };
    w.EnableMainWindow = [this](bool Enabled) {
      Enabled ? ++Enables : ++Disables;
      MainEnabled = Enabled;
    };
    w.ProcessMessages = [] {};
    w.ShowCount = [this](TObject*, const AnsiString& Caption) -> std::unique_ptr<TEngineCountWindow> {
      Captions.push_back(Caption);
      return std::make_unique<TCount>(*this);
    };
    w.ShowProcess = [this](TObject*, const AnsiString& Caption,
                           int64_t Total) -> std::unique_ptr<TEngineProcessWindow> {
      Captions.push_back(Caption + ":" + std::to_string(Total));
      return std::make_unique<TProcess>(*this);
    };
  }
  ~TScriptedWindows() { EngineWindows() = FSaved; }
  TScriptedWindows(const TScriptedWindows&) = delete;
  TScriptedWindows& operator=(const TScriptedWindows&) = delete;

  int64_t CancelAt = 0;
  std::vector<AnsiString> Captions;
  // "total:current" of the count windows, the counts of the percentage windows.
  std::vector<std::string> Shown;
  int Enables = 0, Disables = 0;
  bool MainEnabled = true;

 private:
  bool Cancels(int64_t Current) const { return CancelAt > 0 && Current >= CancelAt; }
  struct TCount : TEngineCountWindow {
    explicit TCount(TScriptedWindows& S) : FS(S) {}
    bool IsCancelled() const override { return FCancelled; }
    void Hide() override {}
    bool Progress(int32_t Total, int32_t Current) override {
      FS.Shown.push_back(std::to_string(Total) + ":" + std::to_string(Current));
      FCancelled = FS.Cancels(Current);
      return FCancelled;
    }
    void SetCaption(const AnsiString& Caption) override { FS.Captions.push_back(Caption); }
    TScriptedWindows& FS;
    bool FCancelled = false;
  };
  struct TProcess : TEngineProcessWindow {
    explicit TProcess(TScriptedWindows& S) : FS(S) {}
    bool IsCancelled() const override { return FCancelled; }
    void Hide() override {}
    void NewPrepare(const AnsiString& Caption, int64_t Total) override {
      FS.Captions.push_back(Caption + ":" + std::to_string(Total));
    }
    void SetNTotal(int64_t Value) override {
      FS.Shown.push_back(std::to_string(Value));
      FCancelled = FS.Cancels(Value);
    }
    void HideCancel() override {}
    TScriptedWindows& FS;
    bool FCancelled = false;
  };
  TEngineWindows FSaved;
};
