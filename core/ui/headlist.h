#pragma once
// A list box under a header control: each item is one text whose delimited values show in the
// columns of the header's sections.

#include <cstdint>
#include <functional>

#include "platform/gui/header.h"
#include "platform/gui/stdctrls.h"

enum THLBStyle : uint8_t { hlbStandard, hlbOwnerDraw };

using THLBDrawCellEvent = std::function<void(TWinControl* Control, int32_t Index, int32_t Col,
                                             const TRect& Rect, TOwnerDrawState State)>;

class THeaderListbox : public TCustomControl {
 public:
  explicit THeaderListbox(TComponent* AOwner);
  ~THeaderListbox() override;

  THeaderControl* HeaderControl() const { return FHeader; }
  TListBox* ListBox() const { return FListbox; }
  // The list box's canvas (it draws while an item paints) and the header's.
  TCanvas* LBCanvas() const { return FListbox->Canvas(); }
  TCanvas* HeaderCanvas() const { return FHeader->Canvas(); }
  HWND LBHandle() const { return FListbox->Handle(); }
  HWND HeaderHandle() const { return FHeader->Handle(); }

  TListItems& Items() { return FListbox->Items(); }
  void SetItems(const TStrings& value) { FListbox->Items().Assign(value); }
  THeaderSections* Sections() { return FHeader->Sections(); }
  void SetSections(const THeaderSections& value);

  bool ExtendedSelect() const { return FListbox->ExtendedSelect(); }
  void SetExtendedSelect(bool v) { FListbox->SetExtendedSelect(v); }
  bool IntegralHeight() const { return FListbox->IntegralHeight(); }
  void SetIntegralHeight(bool v) { FListbox->SetIntegralHeight(v); }
  int32_t ItemHeight() const { return FListbox->ItemHeight(); }
  void SetItemHeight(int32_t v) { FListbox->SetItemHeight(v); }
  int32_t ItemIndex() const { return FListbox->ItemIndex(); }
  void SetItemIndex(int32_t v) { FListbox->SetItemIndex(v); }
  bool MultiSelect() const { return FListbox->MultiSelect(); }
  void SetMultiSelect(bool v) { FListbox->SetMultiSelect(v); }
  bool Sorted() const { return FListbox->Sorted(); }
  void SetSorted(bool v) { FListbox->SetSorted(v); }
  int32_t SelCount() const { return FListbox->SelCount(); }
  int32_t TopIndex() const { return FListbox->TopIndex(); }
  void SetTopIndex(int32_t v) { FListbox->SetTopIndex(v); }
  bool Selected(int32_t index) const { return FListbox->Selected(index); }
  void SetSelected(int32_t index, bool v) { FListbox->SetSelected(index, v); }

  char DelimChar() const { return FDelimChar; }
  void SetDelimChar(char value);
  THLBStyle LBStyle() const { return FLBStyle; }
  void SetLBStyle(THLBStyle value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  // Shared by both parts.
  void SetPopupMenu(TPopupMenu* value);

  // The x of the tracking line in the list box while a section border is dragged, else 0.
  int32_t LastPoint() const { return FLastPoint; }

  THLBDrawCellEvent OnDrawCell;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
  void SectionTrack(THeaderSection* Section, int32_t Width, TSectionTrackState State);
  TPoint PartToClient(TControl* part, int32_t X, int32_t Y) const;
  void InvalidateAll();

  THeaderControl* FHeader = nullptr;
  TListBox* FListbox = nullptr;
  char FDelimChar = ' ';
  THLBStyle FLBStyle = hlbStandard;
  TPopupMenu* FPopupMenu = nullptr;
  int32_t FLastPoint = 0;
};

// Cuts the next delimited value from text at the 1-based position, which moves past it.
AnsiString NextDelimitedValue(const AnsiString& text, char delim, size_t& position);
