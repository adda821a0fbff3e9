#include "editor/ui/sbsetup.h"

#include <algorithm>

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t ItemHeight = 22;

TListBox* MakeList(TForm* form, int32_t left) {
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetStyle(lbOwnerDrawFixed);
  list->SetMultiSelect(true);
  list->SetItemHeight(ItemHeight);
  list->SetBounds(left, 28, 193, 201);
  return list;
}

TButton* MakeButton(TForm* form, const AnsiString& caption, const AnsiString& hint, int32_t top) {
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  button->SetBounds(213, top, 63, 25);
  button->SetEnabled(false);
  return button;
}

TBitBtn* MakeBitBtn(TForm* form, TBitBtnKind kind, int32_t left) {
  auto* button = new TBitBtn(form);
  button->SetParent(form);
  button->SetKind(kind);
  button->SetBounds(left, 246, 87, 25);
  return button;
}

// The hint's short part (up to the first "|"), and the caption of the tab sheet the button lies on.
AnsiString OfferedText(const TSpeedButton* button) {
  const AnsiString& hint = button->Hint();
  const size_t bar = hint.find('|');
  const auto* page = dynamic_cast<const TTabSheet*>(button->Parent());
  return "Icon: " + hint.substr(0, bar) + " " + (page != nullptr ? page->Caption() : AnsiString());
}

}  // namespace

TSpeedbarSetup::TSpeedbarSetup(TComponent* AOwner, int32_t& NSpeed, TSpeedBarArray& SpeedList)
    : TForm(AOwner), FNSpeed(&NSpeed), FSpeed(&SpeedList) {
  SetCaption("Speedbar setup");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(489);
  SetClientHeight(279);

  Bevel1 = new TBevel(this);
  Bevel1->SetParent(this);
  Bevel1->SetBounds(4, 4, 481, 233);
  Bevel2 = new TBevel(this);
  Bevel2->SetParent(this);
  Bevel2->SetBounds(4, 240, 481, 35);
  Label2 = new TLabel(this);
  Label2->SetParent(this);
  Label2->SetCaption("All available commands");
  Label2->SetBounds(12, 10, 193, 13);
  ProposedItems = MakeList(this, 12);
  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetCaption("Selected commands");
  Label1->SetBounds(284, 10, 193, 13);
  SelectedItems = MakeList(this, 284);
  Add = MakeButton(this, ">>", "Move selected items to speedbar", 48);
  Delete = MakeButton(this, "<<", "Delete selected items from speedbar", 80);
  PositionUp = MakeButton(this, "Up", "Change position of selected items in speedbar to upper", 144);
  PositionDown = MakeButton(this, "Down", "Change position of selected items to down", 176);
  BitOK = MakeBitBtn(this, bkOK, 206);
  BitCancel = MakeBitBtn(this, bkCancel, 298);
  BitHelp = MakeBitBtn(this, bkHelp, 390);

  for (TListBox* list : {ProposedItems, SelectedItems})
    list->OnDrawItem = [this, list](TWinControl*, int32_t index, const TRect& rect, TOwnerDrawState) {
      DrawItem(list, index, rect);
    };
  ProposedItems->OnClick = [this](TObject*) { ProposedClick(); };
  SelectedItems->OnClick = [this](TObject*) { SelectedClick(); };
  Add->OnClick = [this](TObject*) { AddClick(); };
  Delete->OnClick = [this](TObject*) { DeleteClick(); };
  PositionUp->OnClick = [this](TObject*) { MoveSelected(-1); };
  PositionDown->OnClick = [this](TObject*) { MoveSelected(1); };
  OnShow = [this](TObject*) { FitOnFirstShow(Screen->PixelsPerInch()); };

  if (dynamic_cast<TForm*>(AOwner) != nullptr) CollectOffered(AOwner);
  Refresh();
}

void TSpeedbarSetup::FitOnFirstShow(int32_t pixelsPerInch) {
  if (!FFirstRun) return;
  FitFormToControls(this, pixelsPerInch);
  FFirstRun = false;
}

void TSpeedbarSetup::CollectOffered(TComponent* owner) {
  for (int32_t i = 0; i < owner->ComponentCount() && OfferedCount() < MaxSpeedBarCommands; ++i) {
    auto* button = dynamic_cast<TSpeedButton*>(owner->Components(i));
    if (button == nullptr || button->Tag() == 0) continue;
    const auto tag = static_cast<int32_t>(button->Tag());
    if (std::any_of(FFillArray.begin(), FFillArray.end(), [tag](const auto& r) { return r->FTag == tag; }))
      continue;
    auto record = std::make_unique<TFillRecord>();
    record->FBM.Assign(*button->Glyph());
    record->FText = OfferedText(button);
    record->FTag = tag;
    FFillArray.push_back(std::move(record));
  }
  // Tags are unique here, so any sort gives the one order.
  std::sort(FFillArray.begin(), FFillArray.end(),
            [](const auto& a, const auto& b) { return a->FTag < b->FTag; });
}

void TSpeedbarSetup::Refresh() {
  FCurrentlySelected.fill(0);
  for (int32_t i = 0; i < OfferedCount(); ++i) FCurrentlySelected[static_cast<size_t>(i)] = Offered(i).FTag;
  const auto offeredEnd = FCurrentlySelected.begin() + OfferedCount();
  for (int32_t p = 0; p < *FNSpeed; ++p) {
    const auto hit = std::find(FCurrentlySelected.begin(), offeredEnd, (*FSpeed)[static_cast<size_t>(p)]);
    if (hit != offeredEnd) *hit = 0;
  }
  ProposedItems->Items().Clear();
  for (auto it = FCurrentlySelected.begin(); it != offeredEnd; ++it)
    if (*it != 0) ProposedItems->Items().Add(IntToStr(*it));
  Add->SetEnabled(false);
  FillSelectedItems();
  Delete->SetEnabled(false);
  PositionUp->SetEnabled(false);
  PositionDown->SetEnabled(false);
}

void TSpeedbarSetup::FillSelectedItems() {
  SelectedItems->Items().Clear();
  for (int32_t p = 0; p < *FNSpeed; ++p) SelectedItems->Items().Add("1");
}

const TFillRecord* TSpeedbarSetup::RecordOfItem(const TListBox* list, int32_t index) const {
  if (list == ProposedItems) {
    for (int32_t i = 0, k = -1; i < OfferedCount(); ++i)
      if (FCurrentlySelected[static_cast<size_t>(i)] != 0 && ++k == index) return &Offered(i);
    return nullptr;
  }
  if (index < 0 || index >= *FNSpeed) return nullptr;
  const int32_t tag = (*FSpeed)[static_cast<size_t>(index)];
  for (const auto& r : FFillArray)
    if (r->FTag == tag) return r.get();
  return nullptr;
}

void TSpeedbarSetup::DrawItem(TListBox* list, int32_t index, const TRect& rect) {
  TCanvas* canvas = list->Canvas();
  canvas->FillRect(rect);
  const TFillRecord* record = RecordOfItem(list, index);
  if (record == nullptr) return;
  canvas->Draw(rect.Left + 2, rect.Top + 1, &record->FBM);
  canvas->TextOut(rect.Left + record->FBM.Width() + 4,
                  rect.Top + (ItemHeight - canvas->TextHeight("H")) / 2 + 1, record->FText);
}

void TSpeedbarSetup::ProposedClick() {
  Add->SetEnabled(ProposedItems->SelCount() > 0);
}

void TSpeedbarSetup::SelectedClick() {
  const int32_t count = SelectedItems->Items().Count();
  const bool any = SelectedItems->SelCount() > 0;
  Delete->SetEnabled(any);
  PositionUp->SetEnabled(any && !SelectedItems->Selected(0));
  PositionDown->SetEnabled(any && !SelectedItems->Selected(count - 1));
}

void TSpeedbarSetup::AddClick() {
  for (int32_t k = 0; k < ProposedItems->Items().Count(); ++k) {
    int32_t tag = 0;
    if (!ProposedItems->Selected(k) || !TryStrToInt(ProposedItems->Items().Strings(k), tag)) continue;
    if (*FNSpeed < MaxSpeedBarCommands) (*FSpeed)[static_cast<size_t>((*FNSpeed)++)] = tag;
  }
  Refresh();
}

void TSpeedbarSetup::DeleteClick() {
  for (int32_t k = SelectedItems->Items().Count() - 1; k >= 0; --k) {
    if (!SelectedItems->Selected(k) || k >= *FNSpeed) continue;
    std::copy(FSpeed->begin() + k + 1, FSpeed->begin() + *FNSpeed, FSpeed->begin() + k);
    --*FNSpeed;
  }
  Refresh();
}

// Each selected item swaps with its neighbour in the direction of the step, in the order that moves
// a block of selected items by one as a whole; the moved items stay selected.
void TSpeedbarSetup::MoveSelected(int32_t step) {
  const int32_t count = std::min(*FNSpeed, SelectedItems->Items().Count());
  std::vector<bool> selected(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) selected[static_cast<size_t>(k)] = SelectedItems->Selected(k);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t k = step < 0 ? i : count - 1 - i;
    const int32_t other = k + step;
    if (selected[static_cast<size_t>(k)] && other >= 0 && other < count)
      std::swap((*FSpeed)[static_cast<size_t>(k)], (*FSpeed)[static_cast<size_t>(other)]);
  }
  FillSelectedItems();
  for (int32_t k = 0; k < count; ++k)
    if (selected[static_cast<size_t>(k)] && k + step >= 0 && k + step < count)
      SelectedItems->SetSelected(k + step, true);
  SelectedClick();
}
