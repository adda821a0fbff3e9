#pragma once
// The place of an embedded document. Embedded objects are kept as bytes and never shown or run
// on this platform: the container draws an empty framed box.

#include "platform/gui/control.h"

class TOleContainer : public TCustomControl {
 public:
  explicit TOleContainer(TComponent* AOwner);
  bool AllowInPlace() const { return FAllowInPlace; }
  void SetAllowInPlace(bool v) { FAllowInPlace = v; }
  bool AutoVerbMenu() const { return FAutoVerbMenu; }
  void SetAutoVerbMenu(bool v) { FAutoVerbMenu = v; }

 protected:
  void Paint() override;

 private:
  bool FAllowInPlace = true;
  bool FAutoVerbMenu = true;
};
