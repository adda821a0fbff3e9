#pragma once
// What the picture-box tests share: the bar-chart plug-in registered as a plug-in field type, with
// the gate through which a test holds its drawings back; a form that counts the drawing threads
// its boxes report, as the document window will; and a wait that runs the main thread's work
// until a condition holds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "forms/ui/metapaintbox.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/mainqueue.h"
#include "plugins/custdata.h"
#include "schema/plugintypes.h"

namespace chart_test {

// {5A4E0107-3333-4444-0102-030405060708}: the type of tp_formschart.
inline const TGUID kChartType{0x5A4E0107u, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

// The plug-in loaded and registered as the only plug-in field type for the life of the object.
class TChartPlugin {
 public:
  TChartPlugin() {
    CustomDataRegistry->Clear();
    FLibrary = LoadLibrary(ZARN_FORMS_CHART_PLUGIN);
    if (!FLibrary || !ProbeDataPlugin(FLibrary, ZARN_FORMS_CHART_PLUGIN, 1, 1.0)) return;
    RegisterPluginFieldTypes();
    FHold = Export<void (*)(ZarnBool)>("TestHold");
    FPass = Export<void (*)(int32_t)>("TestPass");
    FStarted = Export<int32_t (*)()>("TestStarted");
    FFinished = Export<int32_t (*)()>("TestFinished");
    FLastDrawn = Export<void (*)(char*, int32_t)>("TestLastDrawn");
    FBase = {FStarted(), FFinished()};
  }
  ~TChartPlugin() {
    if (FHold) FHold(0);
    ClearPluginFieldTypes();
    CustomDataRegistry->Clear();
    if (FLibrary) FreeLibrary(FLibrary);
  }
  TChartPlugin(const TChartPlugin&) = delete;
  TChartPlugin& operator=(const TChartPlugin&) = delete;

  bool Loaded() const { return FHold && FPass && FStarted && FFinished && FLastDrawn; }
  // While held, drawings wait at the gate until passed one by one.
  void Hold(bool Held) const { FHold(Held ? 1 : 0); }
  void Pass(int32_t Count = 1) const { FPass(Count); }
  // Drawings begun and ended since the object was made.
  int32_t Started() const { return FStarted() - FBase[0]; }
  int32_t Finished() const { return FFinished() - FBase[1]; }
  std::string LastDrawn() const {
    char text[128] = {};
    FLastDrawn(text, sizeof text);
    return text;
  }

 private:
  template <class T>
  T Export(const char* Name) {
    return reinterpret_cast<T>(GetProcAddress(FLibrary, Name));
  }
  HMODULE FLibrary = nullptr;
  void (*FHold)(ZarnBool) = nullptr;
  void (*FPass)(int32_t) = nullptr;
  int32_t (*FStarted)() = nullptr;
  int32_t (*FFinished)() = nullptr;
  void (*FLastDrawn)(char*, int32_t) = nullptr;
  std::vector<int32_t> FBase{0, 0};
};

// Stands in for the document window: keeps the changes its boxes post.
class TWaitCountForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<LPARAM> Changes;
  LPARAM WaitCount() const { return std::accumulate(Changes.begin(), Changes.end(), LPARAM{0}); }
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_METAFILEWAIT) {
      Changes.push_back(Message.LParam);
      Message.Result = 0;
      return;
    }
    TForm::WndProc(Message);
  }
};

// Runs the main thread's work (synchronized calls, posted messages, events) until Done holds;
// false when it does not within half a minute.
inline bool WaitUntil(const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    RunMainThreadWork(false, std::chrono::milliseconds(50), Done);
    gui_test::ProcessEvents();
  }
  return true;
}

}  // namespace chart_test
