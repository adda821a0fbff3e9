#pragma once
// A stand-alone scroll bar: a position between Min and Max that the user moves with its arrows,
// its track and its thumb; OnChange fires for every change of Position, also when code sets it.

#include <cstdint>

#include "platform/gui/control.h"

class QScrollBar;

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind Kind() const;
  // Turning the bar swaps its width and height, as a new bar of that kind has.
  void SetKind(TScrollBarKind value);
  int32_t Min() const;
  void SetMin(int32_t value);
  int32_t Max() const;
  void SetMax(int32_t value);
  int32_t Position() const;
  // Kept within Min..Max.
  void SetPosition(int32_t value);
  int32_t LargeChange() const;
  void SetLargeChange(int32_t value);

  TNotifyEvent OnChange;

 private:
  QScrollBar* Bar() const;
};
