#pragma once
// A list box whose selected items show with a crossed check box or in bold with a check mark, and
// whose texts are laid out in columns at tab stops given in average character widths.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"

class TStringList;

enum TSelectedStyle : uint8_t { psStandard, psCheckbox, psBoldText, psOwnerDraw };

class TPickList : public TListBox {
 public:
  explicit TPickList(TComponent* AOwner);
  ~TPickList() override;

  // Select or deselect every item of a multi-selection list; nothing for a single-selection one.
  void SelectAll();
  void ClearSelection();

  bool UseTabStops() const { return FUseTabs; }
  void SetUseTabStops(bool Value);
  TSelectedStyle SelectedStyle() const { return FSelectedStyle; }
  void SetSelectedStyle(TSelectedStyle Value);
  // The stops joined with ";". Writing splits at ";" (a leading ";" belongs to the first stop);
  // a piece that is no integer raises "<piece> is an invalid tab stop" and leaves no stops.
  AnsiString TabStops() const;
  void SetTabStops(const AnsiString& Value);

  // Fired when a click leaves another item current than the one last reported.
  TNotifyEvent OnChange;

  void Click() override;

 protected:
  void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;

 private:
  // The tab positions in pixels: each stop times the font's average character width.
  std::vector<int32_t> TabPositions();
  void WriteText(int32_t X, int32_t Y, const AnsiString& Text);
  void ApplyStyle();

  bool FUseTabs = true;
  TSelectedStyle FSelectedStyle = psCheckbox;
  int32_t FLastSel = -1;
  std::unique_ptr<TStringList> FTabStops;
  std::unique_ptr<TBitmap> FCheckBMP;
};
