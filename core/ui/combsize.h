#pragma once
// List controls that size themselves to their longest item: a combo box whose drop-down list
// widens to show it, and a list box whose horizontal scroll range follows it. Both keep at most
// 32,000 items.

#include <cstdint>

#include "platform/gui/stdctrls.h"

// The most items either control keeps; further additions are dropped.
inline constexpr int32_t MaxScaledItems = 32000;

class TComboScaled : public TComboBox {
 public:
  explicit TComboScaled(TComponent* AOwner);
  // Extra pixels added to the measured width of the drop-down list.
  int32_t Offset() const { return FOffset; }
  void SetOffset(int32_t value) { FOffset = value; }
  // The pixel width of the widest item text added so far.
  int32_t MaxWidth() const { return FMaxWidth; }

  bool ItemAdding(const AnsiString& text) override;
  void DropDown() override;
  void CloseUp() override;
  void Resize() override;

 private:
  int32_t MeasureText(const AnsiString& text);
  void FontChanged();

  int32_t FWidthStore = 0;
  int32_t FMaxWidth = 0;
  int32_t FOffset = 0;
  bool FAcceptWidth = true;
};

class TListScaled : public TListBox {
 public:
  explicit TListScaled(TComponent* AOwner);
  int32_t Offset() const { return FOffset; }
  void SetOffset(int32_t value) { FOffset = value; }
  // The width in pixels over which the list scrolls horizontally.
  int32_t HorizontalExtent() const { return FHorizontalExtent; }
  void SetHorizontalExtent(int32_t value);

  virtual int32_t GetTextWidth(const AnsiString& text);
  bool ItemAdding(const AnsiString& text) override;
  void ItemDeleted(int32_t index) override;

 protected:
  void MakeItem(int32_t index) override;

 private:
  void FontChanged();
  int32_t FOffset = 0;
  int32_t FHorizontalExtent = 0;
};

// The width of a text in a control's font.
int32_t ControlTextWidth(TControl* control, const AnsiString& text);
