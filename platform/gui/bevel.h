#pragma once
// A bevel: a lowered box drawn as a frame around a group of controls.

#include "platform/gui/control.h"

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);

 protected:
  void Paint() override;
};
