#pragma once
// A status bar: a row of sunken panels along a window's bottom edge, each with its width and text.
// The last panel reaches to the bar's right end.

#include <cstdint>
#include <vector>

#include "platform/gui/control.h"

class TStatusPanel {
 public:
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t value);
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& value);

 private:
  friend class TStatusBar;
  class TStatusBar* FBar = nullptr;
  int32_t FWidth = 50;
  AnsiString FText;
};

class TStatusBar : public TCustomControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;

  int32_t PanelCount() const { return static_cast<int32_t>(FPanels.size()); }
  TStatusPanel* Panels(int32_t index) const { return FPanels.at(static_cast<size_t>(index)); }
  TStatusPanel* AddPanel();

 protected:
  void Paint() override;

 private:
  std::vector<TStatusPanel*> FPanels;
};
