#pragma once
// "Speedbar setup": the user chooses up to 200 of the editor's commands for the short speed bar
// and puts them in order. The commands offered are the owner's tagged speed buttons; a command is
// known by its tag, the editor's command number.

#include <array>
#include <memory>
#include <vector>

#include "editor/ui/fmpomek.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/bevel.h"
#include "platform/gui/buttons.h"

constexpr int32_t MaxSpeedBarCommands = 200;
// Command numbers in speed-bar order: position p (1-based) is entry p - 1.
using TSpeedBarArray = std::array<int32_t, MaxSpeedBarCommands>;

// The picture, text and tag of one offered command.
struct TFillRecord {
  TBitmap FBM;
  AnsiString FText;
  int32_t FTag = 0;
};

class TSpeedbarSetup : public TForm {
 public:
  // Edits the caller's count and list in place: the editor passes copies and takes them over
  // after the OK result.
  TSpeedbarSetup(TComponent* AOwner, int32_t& NSpeed, TSpeedBarArray& SpeedList);

  // The offered commands in tag order.
  int32_t OfferedCount() const { return static_cast<int32_t>(FFillArray.size()); }
  const TFillRecord& Offered(int32_t index) const { return *FFillArray.at(static_cast<size_t>(index)); }

  // On the first showing only: at a resolution other than 96 pixels per inch the dialog is fitted
  // to its controls. OnShow calls it with the screen's resolution.
  void FitOnFirstShow(int32_t pixelsPerInch);

  TLabel* Label2;
  TListBox* ProposedItems;
  TLabel* Label1;
  TListBox* SelectedItems;
  TButton* Add;
  TButton* Delete;
  TButton* PositionUp;
  TButton* PositionDown;
  TBevel* Bevel1;
  TBevel* Bevel2;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

 private:
  void CollectOffered(TComponent* owner);
  void Refresh();
  void FillSelectedItems();
  // The record an item of either list shows; nullptr when none matches.
  const TFillRecord* RecordOfItem(const TListBox* list, int32_t index) const;
  void DrawItem(TListBox* list, int32_t index, const TRect& rect);
  void ProposedClick();
  void SelectedClick();
  void AddClick();
  void DeleteClick();
  void MoveSelected(int32_t step);

  int32_t* FNSpeed;
  TSpeedBarArray* FSpeed;
  // Entry i: the tag of offered command i, or 0 while that command is chosen.
  TSpeedBarArray FCurrentlySelected{};
  std::vector<std::unique_ptr<TFillRecord>> FFillArray;
  bool FFirstRun = true;
};
