#pragma once
// The periodic table panel: one coloured button for each of the elements 1 to 116 in the
// short-period arrangement; a click reports the element number. The buttons scale with the panel.

#include <array>
#include <functional>

#include "platform/gui/extctrls.h"

using TMTClickNotifyEvent = std::function<void(TObject* Sender, int32_t ButtonN)>;

class TMTable : public TPanel {
 public:
  static constexpr int32_t ElementCount = 116;
  static constexpr int32_t DesignWidth = 350;
  static constexpr int32_t DesignHeight = 360;

  explicit TMTable(TComponent* AOwner);

  // True: every button in the plain button-face colour; false: coloured by block.
  bool ButtonColor() const { return FButtonColor; }
  void SetButtonColor(bool value);

  TMTClickNotifyEvent OnBtnClick;

  // The design position and block colour of an element's button.
  static TRect DesignRect(int32_t element);
  static TColor BlockColor(int32_t element);

 protected:
  void Resize() override;

 private:
  bool FButtonColor = false;
  // The design rectangle of each child, by child index (two bevels, then the 116 buttons).
  std::array<TRect, ElementCount + 2> FInitialRect{};
  int32_t FInitialWidth = DesignWidth;
  int32_t FInitialHeight = DesignHeight;
  bool FScaling = false;
};
