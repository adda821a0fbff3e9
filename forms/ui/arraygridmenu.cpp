/*
 * Builds the right-click menu of an array grid and carries out its commands on the grid's whole
 * value. A click reaches the grid's own handler, and Run turns the item's tag into a command.
 * Loading, saving, copying and pasting a block pass through a temporary TSingleEntry from
 * NewEntry, which FGetData fills from the grid or FSetData shows in it. MakeMenu has to run before
 * EnableItems or Item, as both use the menu it creates.
 */
#include "forms/ui/arraygridmenu.h"

#include "core/undef.h"
#include "engine/dbmanager.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/fieldformats.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/forms.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "records/ui/fielddatadialogs.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Names the menu, starts the item names ("Grid0", "Grid1" and so on) and is what IsGridMenu
// compares.
constexpr char MenuName[] = "Grid";

// The position of an entry in the table below must equal its TArrayGridItem value, because
// MakeMenu and EnableItems address items by index: entry 9, "Copy &table", is gmCopyTable.
struct TItemText {
  const char* Caption;  // nullptr: the string of the tag
  int32_t Tag;
};

// The items in the menu's order.
constexpr TItemText Items[gmCount] = {
    {nullptr, kGridTagNewRow},
    {nullptr, kGridTagDeleteRow},
    {nullptr, 4742},
    {nullptr, kGridTagClearAll},
    {nullptr, 4744},
    {nullptr, kGridTagLoad},
    {nullptr, kGridTagSave},
    {nullptr, 4747},
    {nullptr, kGridTagCopy},
    {"Copy &table", 0},
    {nullptr, kGridTagPaste},
    {nullptr, 4750},
    {nullptr, kGridTagFullScreen},
    {nullptr, 4752},
    {nullptr, kGridTagDialogEdit},
    {nullptr, kGridTagSort},
    {"-", 0},
    {"Copy selected values", kGridTagCopySelected},
    {"Paste selected values", kGridTagPasteSelected},
};

// Whether Text, as a whole, reads as one number of the field's type: any text for text fields,
// nothing for lists and Booleans.
bool TakesText(int32_t FieldType, const AnsiString& Text) {
  const AnsiString s = Trim(Text);
  switch (FieldType) {
    case ftv::ANSIString:
    case ftv::Text:
      return true;
    case ftv::Real:
    case ftv::RealUnits: {
      double value;
      // Only whether the text converts matters here; the number is dropped. Empty text is no
      // number, though text fields accept it.
      return !s.empty() && TextToReal(s, value);
    }
    case ftv::Integer: {
      int32_t value;
      return !s.empty() && TextToInt(s, value);
    }
    default:
      return false;
  }
}

}  // namespace

// Grid is kept by reference, so it must outlive this object.
TArrayGridCommands::TArrayGridCommands(TCommonGrid& Grid, TGetData GetData, TSetData SetData)
    : FGrid(Grid), FGetData(std::move(GetData)), FSetData(std::move(SetData)) {}

TPopupMenu* TArrayGridCommands::MakeMenu(const TNotifyEvent& Handler, const TNotifyEvent& SelectedHandler) {
  FMenu = new TPopupMenu(&FGrid);
  FMenu->SetName(MenuName);
  // Without a handler for the selected values the menu ends before gmLine6, which gives 16 items
  // and leaves no separator at the bottom.
  const int32_t count = SelectedHandler ? gmCount : gmLine6;
  for (int32_t i = 0; i < count; ++i) {
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(Items[i].Caption ? AnsiString(Items[i].Caption) : GetResString(Items[i].Tag));
    item->SetTag(Items[i].Tag);
    item->SetName(MenuName + std::to_string(i));
    // This item has tag 0, which Run does not know, so it gets its own click handler. The lambda
    // holds this object's address, so the object must live as long as the menu can be clicked.
    if (i == gmCopyTable)
      item->OnClick = [this](TObject* Sender) { FGrid.CopyTableClick(Sender); };
    else if (i >= gmCopySelected)
      item->OnClick = SelectedHandler;
    else
      item->OnClick = Handler;
    FMenu->Items()->Add(item);
  }
  // Popup and clicks share one handler, which has to tell them apart by Sender.
  FMenu->OnPopup = Handler;
  FGrid.SetPopupMenu(FMenu);
  return FMenu;
}

TMenuItem* TArrayGridCommands::Item(int32_t Index) const {
  return Index >= 0 && Index < FMenu->Items()->Count() ? FMenu->Items()->Items(Index) : nullptr;
}

bool TArrayGridCommands::IsGridMenu(const TPopupMenu& Menu) {
  if (Menu.Name() == MenuName) return true;
  MessageDlg("Unknown popup menu. Please, contact with supplier.", mtError, {mbOK});
  return false;
}

// The field is looked up by ID at every call instead of being kept, so a field removed from the
// database gives nil and not a stale pointer.
TSingleBase* TArrayGridCommands::Field() const {
  TDBManager* db = FGrid.FManager;
  return db && db->FDBContent ? db->FDBContent->SBFromID(FGrid.SingleForm().FFieldID) : nullptr;
}

int32_t TArrayGridCommands::FieldType() const {
  const TSingleBase* field = Field();
  return field ? field->FieldType : -1;
}

std::unique_ptr<TSingleEntry> TArrayGridCommands::NewEntry() const {
  TSingleBase* field = Field();
  if (!field) return nullptr;
  // FManager is not checked here because Field returns a field only when there is a manager.
  return std::make_unique<TSingleEntry>(field, field->FieldType, FGrid.DataColumns(),
                                        (field->TypeFlag & tfRange) != 0,
                                        (field->TypeFlag & tfAtomAssigned) != 0, FGrid.FManager->FAllList);
}

bool TArrayGridCommands::ExportGranted() const {
  return FGrid.FManager && FGrid.FManager->ExportAccess();
}

void TArrayGridCommands::EnableItems() {
  const bool modify = FGrid.CanModify();
  const bool database = FGrid.FManager != nullptr;
  const bool visible = FGrid.Visible();
  const bool dataRow = FGrid.Row() >= FGrid.FixedRows() && FGrid.Row() < FGrid.RowCount();
  const bool windows = static_cast<bool>(FGrid.OnWindowRequired);
  const uint16_t format = ArrayClipboardFormat(FieldType());
  // A block in the field's own format or plain text will do. Format 0 means the type has no format
  // of its own, so it must not be asked for.
  const bool pasteable = (format != 0 && Clipboard()->HasFormat(format)) || Clipboard()->HasFormat(CF_TEXT);
  bool enabled[gmCount] = {};
  // Unlike deleting, adding a row does not need a visible grid: a hidden one is an empty value
  // that may gain its first row.
  enabled[gmNewRow] = FGrid.RowCount() - FGrid.FixedRows() < kGridMaxRows && modify;
  enabled[gmDeleteRow] = dataRow && visible && modify;
  enabled[gmClearAll] = visible && modify;
  enabled[gmLoad] = database && modify;
  enabled[gmSave] = enabled[gmCopy] = enabled[gmCopyTable] = database && visible;
  enabled[gmPaste] = database && pasteable && modify;
  enabled[gmFullScreen] = windows && visible;
  enabled[gmDialogEdit] = windows && modify;
  // Separators have no entry set in enabled and are kept on by IsLine. Sorting and the
  // selected-values items come after gmDialogEdit and are left to the grid.
  for (int32_t i = 0; i <= gmDialogEdit; ++i) Item(i)->SetEnabled(enabled[i] || Item(i)->IsLine());
}

bool TArrayGridCommands::Confirm(const char* Question) const {
  return MessageDlg(Question, mtWarning, {mbYes, mbNo}) == mrYes;
}

// True means that the tag was known, not that anything changed: a declined question also gives
// true. False lets the grid handle tags of its own, such as sorting.
bool TArrayGridCommands::Run(int32_t Tag) {
  switch (Tag) {
    case kGridTagNewRow:
      FGrid.AddRow();
      break;
    case kGridTagDeleteRow:
      if (FGrid.Row() < FGrid.FixedRows() || FGrid.Row() >= FGrid.RowCount()) break;
      if (Confirm("Selected row will be deleted irrecoverably. Really delete?")) FGrid.DeleteRow(FGrid.Row());
      break;
    case kGridTagClearAll:
      if (Confirm("All data will be deleted irrecoverably. Really delete?")) ClearAll();
      break;
    case kGridTagLoad:
      Load();
      break;
    case kGridTagSave:
      Save();
      break;
    case kGridTagCopy:
      Copy();
      break;
    case kGridTagPaste:
      Paste();
      break;
    case kGridTagFullScreen:
    case kGridTagDialogEdit:
      // The second argument tells the editing dialog (true) from the full-screen window (false).
      if (FGrid.OnWindowRequired) FGrid.OnWindowRequired(&FGrid, Tag == kGridTagDialogEdit);
      break;
    default:
      return false;
  }
  return true;
}

void TArrayGridCommands::ClearAll() {
  const int32_t first = FGrid.FixedRows();
  // The atom lists are freed before the row count shrinks, while all their rows can still be
  // reached. The loop over columns below therefore leaves the object in column 0 alone.
  for (int32_t r = first; r < FGrid.RowCount(); ++r) FGrid.FreeRowAtoms(r);
  if (FGrid.EditorMode()) FGrid.HideEditor();
  // One data row stays even for an empty value; hiding the grid is what marks the value as empty.
  FGrid.SetRowCount(first + 1);
  for (int32_t c = 0; c < FGrid.ColCount(); ++c) {
    FGrid.SetCells(c, first, " ");
    if (c >= FGrid.FixedCols()) FGrid.SetObjects(c, first, nullptr);
  }
  FGrid.SetRow(first);
  FGrid.SetVisible(false);
  FGrid.SetIsModified(true);
}

bool TArrayGridCommands::Load() {
  std::unique_ptr<TSingleEntry> entry = NewEntry();
  // A missing field or an unsuccessful dialog leaves the grid untouched.
  if (!entry || !LoadFieldDataDialog(entry.get())) return false;
  FSetData(entry.get());
  // Set after showing, so that loaded data counts as a change whatever FSetData does to the flag.
  FGrid.SetIsModified(true);
  return true;
}

void TArrayGridCommands::Save() {
  std::unique_ptr<TSingleEntry> entry = NewEntry();
  if (!entry) return;
  FGetData(entry.get());
  // The permission is passed as a question for the dialog to ask, while Copy asks it before
  // reading the grid.
  SaveFieldDataDialog(entry.get(), [this] { return ExportGranted(); });
}

void TArrayGridCommands::Copy() {
  std::unique_ptr<TSingleEntry> entry = NewEntry();
  // The value is record data leaving the document window.
  if (!entry || !ExportGranted()) return;
  FGetData(entry.get());
  // If the value cannot go out as a block, it is copied as text.
  if (!CopyArrayToClipboard(*entry, static_cast<uint16_t>(FGrid.DataColumns())))
    Clipboard()->SetAsText(entry->AsText());
}

void TArrayGridCommands::Paste() {
  const uint16_t format = ArrayClipboardFormat(FieldType());
  // The block has priority over text. If it cannot be read, the command ends with the message and
  // does not try the text.
  if (format != 0 && Clipboard()->HasFormat(format)) {
    std::unique_ptr<TSingleEntry> entry = NewEntry();
    if (!entry) return;
    // A pasted block is outside input: one that does not fit the field changes nothing.
    if (!ReadArrayBlock(Clipboard()->GetAsBytes(format), static_cast<uint16_t>(FGrid.DataColumns()),
                        *entry)) {
      MessageDlg(kDifferentArraysMessage, mtError, {mbOK});
      return;
    }
    FSetData(entry.get());
    FGrid.SetIsModified(true);
    return;
  }
  if (Clipboard()->HasFormat(CF_TEXT)) PasteText();
}

void TArrayGridCommands::PasteText() {
  const AnsiString text = Clipboard()->AsText();
  const int32_t col = FGrid.Col(), row = FGrid.Row();
  // The whole text must suit the field, so "abc" is refused for an integer field, and title cells
  // are never overwritten. The test ignores surrounding blanks, but the cell receives the text as
  // it was copied.
  if (!TakesText(FieldType(), text) || col < FGrid.FixedCols() || row < FGrid.FixedRows()) return;
  // An empty value's kept row takes the text: a hidden grid would drop it.
  FGrid.SetVisible(true);
  FGrid.SetCells(col, row, text);
  FGrid.SetIsModified(true);
}
