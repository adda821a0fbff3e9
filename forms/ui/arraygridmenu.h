#pragma once
// The right-click menu that the number grid and the list grid share: its items, the states of the
// items both grids have, and the commands on a whole array value (rows, clearing, files,
// clipboard, the larger windows). Each grid keeps one and adds its own items' states and commands.

#include <cstdint>
#include <functional>
#include <memory>

#include "forms/ui/gridpictures.h"
#include "platform/gui/menus.h"
#include "platform/rtl/types.h"

class TCommonGrid;
class TSingleBase;
class TSingleEntry;
class TWinControl;

// The menu's items, in order.
enum TArrayGridItem : int32_t {
  gmNewRow,
  gmDeleteRow,
  gmLine1,
  gmClearAll,
  gmLine2,
  gmLoad,
  gmSave,
  gmLine3,
  gmCopy,
  gmCopyTable,
  gmPaste,
  gmLine4,
  gmFullScreen,
  gmLine5,
  gmDialogEdit,
  gmSort,
  gmLine6,
  gmCopySelected,
  gmPasteSelected,
  gmCount
};

// The items' tags: string-table numbers, and the two selected-values items.
inline constexpr int32_t kGridTagNewRow = 4740, kGridTagDeleteRow = 4741, kGridTagClearAll = 4743,
                         kGridTagLoad = 4745, kGridTagSave = 4746, kGridTagCopy = 4748, kGridTagPaste = 4749,
                         kGridTagFullScreen = 4751, kGridTagDialogEdit = 4753, kGridTagSort = 4754,
                         kGridTagCopySelected = -1, kGridTagPasteSelected = -2;

// The most data rows "&New row" adds to.
inline constexpr int32_t kGridMaxRows = 65500;

class TArrayGridCommands {
 public:
  using TGetData = std::function<bool(TSingleEntry*)>;
  using TSetData = std::function<void(TSingleEntry*)>;

  // The grid's value goes out through GetData and comes in through SetData.
  TArrayGridCommands(TCommonGrid& Grid, TGetData GetData, TSetData SetData);

  // Makes the grid's menu "Grid": Handler takes the menu's popup and the items' clicks, "Copy
  // &table" goes to the grid's CopyTableClick, and the selected-values items (left out without
  // SelectedHandler) to SelectedHandler.
  TPopupMenu* MakeMenu(const TNotifyEvent& Handler, const TNotifyEvent& SelectedHandler);
  TPopupMenu* Menu() const { return FMenu; }
  TMenuItem* Item(int32_t Index) const;

  // False, after telling the user, for a menu that is not the grid's kind.
  static bool IsGridMenu(const TPopupMenu& Menu);
  // Enables the items both grids have as the grid, its database and the clipboard stand.
  void EnableItems();
  // Runs the command of a shared item; false for another tag.
  bool Run(int32_t Tag);
  // "&Load...": true when a value was loaded and shown.
  bool Load();

  // A new empty value of the grid's field: its list content from the database, its range and
  // atom flags from the field's definition. Nil when the field is gone.
  std::unique_ptr<TSingleEntry> NewEntry() const;
  // The grid's field and its type; nil and -1 when the field is gone.
  TSingleBase* Field() const;
  int32_t FieldType() const;
  // The database grants record data leaving the window.
  bool ExportGranted() const;

 private:
  bool Confirm(const char* Question) const;
  void ClearAll();
  void Save();
  void Copy();
  void Paste();
  // Puts clipboard text into the current cell when the field takes it.
  void PasteText();

  TCommonGrid& FGrid;
  TGetData FGetData;
  TSetData FSetData;
  TPopupMenu* FMenu = nullptr;
};
