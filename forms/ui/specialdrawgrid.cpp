/*
 * Edits the rows of a picture field in a grid whose data cells each may own a TPicture, kept in
 * the cell's object slot, with a row's atom list in the slot of column 0. SetData copies an entry
 * into the grid and GetData copies the grid back into an entry. One data row is kept even without
 * data, so a hidden grid stands for no rows. The popup menu and its items share the handler
 * OnPopup, which enables the items or passes the chosen one to RunCommand. Loading, pasting and
 * dropping a picture set FIsModified and repaint.
 */
#include "forms/ui/specialdrawgrid.h"

#include <cmath>
#include <memory>

#include "core/datafolders.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/gridpictures.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "records/singleentry.h"
#include "spectra/dataicons.h"
#include "spectra/ui/paintdata.h"

namespace {

constexpr char MenuName[] = "Multi_Image";
// The items' captions are the strings of these numbers, in order.
constexpr int32_t FirstTag = 4720;
// The menu offers a new row only below this number of data rows, which keeps the count within the
// 16 bits GetData stores it in.
constexpr int32_t MaxRows = 65500;
// The order matters: an item's caption number and tag are FirstTag plus its value, and RunCommand
// gets the value back by subtraction. An entry inserted in the middle would shift the captions of
// those after it.
enum TDrawGridItem : int32_t {
  diNewRow,
  diDeleteRow,
  diLine1,
  diClearCell,
  diClearAll,
  diLine2,
  diLoad,
  diSave,
  diLine3,
  diCopy,
  diPaste,
  diLine4,
  diFullScreen,
  diLine5,
  diDialogEdit,
  diCount
};

// A TPicture may exist in a cell and still be empty, so a non-null pointer alone does not make a
// picture cell.
bool HasGraphic(const TPicture* picture) {
  return picture && picture->Graphic();
}

// A copy of a picture; an empty picture for none.
std::unique_ptr<TPicture> CopyOf(const TPicture* picture) {
  auto copy = std::make_unique<TPicture>();
  if (picture) copy->Assign(picture);
  return copy;
}

}  // namespace

// Fits a picture into a cell without distorting it. A smaller picture keeps its size and is
// centred: 20 by 10 in a 100 by 50 cell starts at 40, 20. One too large in either direction is
// scaled down and placed at the top left corner. A cell or picture without area gives an empty
// rectangle.
TRect PictureRectInCell(const TRect& Cell, int32_t PictureWidth, int32_t PictureHeight) {
  const int32_t cw = Cell.Right - Cell.Left;
  const int32_t ch = Cell.Bottom - Cell.Top;
  if (cw <= 0 || ch <= 0 || PictureWidth <= 0 || PictureHeight <= 0)
    return {Cell.Left, Cell.Top, Cell.Left, Cell.Top};
  if (PictureWidth > cw || PictureHeight > ch) {
    const double rw = static_cast<double>(PictureWidth) / cw;
    const double rh = static_cast<double>(PictureHeight) / ch;
    // The larger ratio belongs to the side that limits the scale. A 200 by 50 picture in a 100 by
    // 50 cell has ratios 2 and 1, so the width becomes 100 and the height 25.
    if (rw > rh) {
      const auto h =
          static_cast<int32_t>(std::lround(static_cast<double>(PictureHeight) * cw / PictureWidth));
      return {Cell.Left, Cell.Top, Cell.Left + cw, Cell.Top + h};
    }
    // Here the height limits: a 50 by 200 picture in the same cell becomes 50 high and 13 wide,
    // rounded from 12.5.
    const auto w = static_cast<int32_t>(std::lround(static_cast<double>(PictureWidth) * ch / PictureHeight));
    return {Cell.Left, Cell.Top, Cell.Left + w, Cell.Top + ch};
  }
  const int32_t left = Cell.Left + (cw - PictureWidth) / 2;
  const int32_t top = Cell.Top + (ch - PictureHeight) / 2;
  return {left, top, left + PictureWidth, top + PictureHeight};
}

TSpecialDrawGrid::TSpecialDrawGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm)
    : TCommonGrid(AOwner, AManager, ASingleForm) {
  SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing | goColSizing |
             goRowMoving | goColMoving);
  SetDefaultDrawing(true);
  SetDefaultRowHeight(50);
  for (int32_t r = 0; r < FixedRows(); ++r) SetRowHeights(r, 19);
  for (int32_t r = 0; r < RowCount(); ++r)
    for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, r, " ");

  FPopup = new TPopupMenu(this);
  FPopup->SetName(MenuName);
  for (int32_t i = 0; i < diCount; ++i) {
    auto* item = new TMenuItem(FPopup);
    item->SetCaption(GetResString(FirstTag + i));
    // The tag carries the command: diLoad is 6, so its item has tag 4726.
    item->SetTag(FirstTag + i);
    item->SetName(MenuName + std::to_string(i));
    item->OnClick = [this](TObject* Sender) { OnPopup(Sender); };
    FPopup->Items()->Add(item);
  }
  FPopup->OnPopup = [this](TObject* Sender) { OnPopup(Sender); };
  SetPopupMenu(FPopup);

  OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                      bool& Accept) { PictureDragOver(Sender, Source, X, Y, State, Accept); };
  OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
    PictureDragDrop(Sender, Source, X, Y);
  };
}

TSpecialDrawGrid::~TSpecialDrawGrid() {
  // The object slots do not own the pictures, so the grid must delete them while its rows still
  // exist.
  for (int32_t r = FixedRows(); r < RowCount(); ++r) FreeRowPictures(r);
  // The menu is detached before it is deleted, so that the control does not keep a pointer to it.
  SetPopupMenu(nullptr);
  delete FPopup;
}

bool TSpecialDrawGrid::IsDataCell(int32_t ACol, int32_t ARow) const {
  return ACol >= FixedCols() && ACol < ColCount() && ARow >= FixedRows() && ARow < RowCount();
}

TPicture* TSpecialDrawGrid::CellPicture(int32_t ACol, int32_t ARow) const {
  // Gives null outside the data cells, so callers can ask for any position, including the current
  // one, without a check of their own.
  return IsDataCell(ACol, ARow) ? Objects(ACol, ARow).As<TPicture>() : nullptr;
}

bool TSpecialDrawGrid::IsPictureCell() const {
  return HasGraphic(CellPicture(Col(), Row()));
}

void TSpecialDrawGrid::FreeCellPicture(int32_t ACol, int32_t ARow) {
  delete CellPicture(ACol, ARow);
  // Clearing the slot keeps a later draw or free from using the deleted picture.
  SetObjects(ACol, ARow, nullptr);
}

void TSpecialDrawGrid::FreeRowPictures(int32_t ARow) {
  for (int32_t c = FixedCols(); c < ColCount(); ++c) FreeCellPicture(c, ARow);
}

TPicture* TSpecialDrawGrid::MakeCellPicture(int32_t ACol, int32_t ARow) {
  return MakeCellObject<TPicture>(*this, ACol, ARow);
}

void TSpecialDrawGrid::DeleteRow(int32_t ARow) {
  if (ARow < FixedRows() || ARow >= RowCount()) return;
  // The pictures go first: once the base class has removed the row, this index no longer leads to
  // them.
  FreeRowPictures(ARow);
  TCommonGrid::DeleteRow(ARow);
}

void TSpecialDrawGrid::AddRow() {
  // A hidden grid shows its kept row as the new one: it must come without pictures.
  if (!Visible()) FreeRowPictures(RowCount() - 1);
  TCommonGrid::AddRow();
}

// Empties the grid down to one blank, hidden row. It leaves FIsModified alone, so the caller
// decides: SetData clears it afterwards, the clear-all command sets it.
void TSpecialDrawGrid::ZeroData() {
  // Pictures and atom lists are freed before the row count shrinks, since afterwards their rows
  // can no longer be reached.
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    FreeRowPictures(r);
    FreeRowAtoms(r);
  }
  SetRowCount(FixedRows() + 1);
  for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, FixedRows(), " ");
  SetVisible(false);
}

void TSpecialDrawGrid::SetData(TSingleEntry* SEntry) {
  if (!SEntry) return;
  // The pictures are stored row after row, so a different column count would put them in the wrong
  // cells. The check comes before ZeroData, and a mismatch leaves the grid unchanged.
  if (DataColumns() != SEntry->FArraySize) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return;
  }
  ZeroData();
  const size_t columns = SEntry->FArraySize;
  // Only complete rows that are really stored count: with FNRow 5, two columns and 8 pictures, 4
  // rows are shown.
  const int32_t rows =
      std::min<int32_t>(SEntry->FNRow, static_cast<int32_t>(SEntry->FRowPictures.size() / columns));
  const int32_t first = FixedRows();
  // At least one data row stays even for an empty entry; the grid is then hidden below.
  SetRowCount(first + std::max(rows, 1));
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t gridRow = first + r;
    for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, gridRow, " ");
    for (size_t c = 0; c < columns; ++c) {
      // With 3 columns, row 2 and column 1, both from 0, give index 7.
      const TPicture* picture = SEntry->FRowPictures[static_cast<size_t>(r) * columns + c].get();
      if (HasGraphic(picture))
        MakeCellPicture(FixedCols() + static_cast<int32_t>(c), gridRow)->Assign(picture);
    }
    const auto index = static_cast<size_t>(r);
    if (SEntry->FIsAtomAssigned && index < SEntry->FRowAtoms.size() && SEntry->FRowAtoms[index]) {
      // The grid gets its own copy of the list, so editing it does not touch the entry.
      auto* atoms = new TListar(0);
      atoms->Assign(*SEntry->FRowAtoms[index]);
      SetObjects(0, gridRow, atoms);
    }
  }
  SetVisible(rows > 0);
  // Filling the grid is not an edit by the user.
  FIsModified = false;
}

bool TSpecialDrawGrid::GetData(TSingleEntry* SEntry) {
  if (!SEntry) return false;
  // Checked before the entry is emptied, so a mismatch does not cost it its data.
  if (DataColumns() != SEntry->FArraySize) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return false;
  }
  SEntry->EntryZero(false, "");
  // The row of a hidden grid is only a placeholder; the entry stays without rows, and that counts
  // as success.
  if (!Visible()) return true;
  const int32_t first = FixedRows();
  const int32_t rows = RowCount() - first;
  for (int32_t r = first; r < RowCount(); ++r) {
    // Each data cell adds a picture, an empty one if need be; skipping a cell would shift all
    // later pictures against SetData's row and column index.
    for (int32_t c = FixedCols(); c < ColCount(); ++c)
      SEntry->FRowPictures.push_back(CopyOf(CellPicture(c, r)));
    if (SEntry->FIsAtomAssigned) {
      // A row without atoms adds an empty list, so that list number and row number stay equal.
      auto atoms = std::make_unique<TListar>(0);
      if (const TListar* row = RowAtoms(r)) atoms->Assign(*row);
      SEntry->FRowAtoms.push_back(std::move(atoms));
    }
  }
  SEntry->FNRow = static_cast<uint16_t>(rows);
  return true;
}

// Makes this grid's data rows a copy of Source's. Pictures and atom lists are duplicated, so each
// grid goes on owning its own. Grids with different column counts are left as they are.
void TSpecialDrawGrid::AssignArrays(TSpecialDrawGrid* Source) {
  if (!Source || Source->ColCount() != ColCount()) return;
  // Rows about to disappear give up their objects first: going from 5 rows to 3 frees rows 3 and
  // 4.
  for (int32_t r = Source->RowCount(); r < RowCount(); ++r) {
    FreeRowPictures(r);
    FreeRowAtoms(r);
  }
  const int32_t oldRows = RowCount();
  SetRowCount(Source->RowCount());
  for (int32_t r = oldRows; r < RowCount(); ++r)
    for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, r, " ");
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    for (int32_t c = FixedCols(); c < ColCount(); ++c) {
      if (const TPicture* picture = Source->CellPicture(c, r))
        MakeCellPicture(c, r)->Assign(picture);
      else
        FreeCellPicture(c, r);
      if (!Source->Cells(c, r).empty()) SetCells(c, r, Source->Cells(c, r));
    }
    if (const TListar* atoms = Source->RowAtoms(r)) {
      // An existing list is reused; a new one is made only when the slot is empty.
      auto* list = Objects(0, r).As<TListar>();
      if (!list) {
        list = new TListar(0);
        SetObjects(0, r, list);
      }
      list->Assign(*atoms);
    } else {
      // A list left from earlier content would otherwise stay attached to a row whose source has
      // none.
      FreeRowAtoms(r);
    }
  }
  SetVisible(true);
  FIsModified = false;
}

void TSpecialDrawGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  // The base class paints the cell first, so the picture lies on top of its background and text.
  TCommonGrid::DrawCell(ACol, ARow, ARect, AState);
  const TPicture* picture = CellPicture(ACol, ARow);
  if (!HasGraphic(picture)) return;
  const TGraphic* graphic = picture->Graphic();
  const int32_t w = graphic->Width(), h = graphic->Height();
  const TRect place = PictureRectInCell(ARect, w, h);
  // An unchanged size means the picture fitted, so it is drawn as it is; otherwise it is stretched
  // into the scaled rectangle.
  if (place.Right - place.Left == w && place.Bottom - place.Top == h)
    Canvas()->Draw(place.Left, place.Top, graphic);
  else
    Canvas()->StretchDraw(place, graphic);
  // The picture may cover the focus mark, so it is drawn again, 2 pixels inside the cell.
  if (AState & gdFocused)
    Canvas()->DrawFocusRect({ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2});
}

bool TSpecialDrawGrid::Confirm(const AnsiString& Question) const {
  return MessageDlg(Question, mtWarning, {mbYes, mbNo}) == mrYes;
}

void TSpecialDrawGrid::OnPopup(TObject* Sender) {
  auto* menu = dynamic_cast<TPopupMenu*>(Sender);
  // The sender tells the two uses apart: the menu itself is about to show, or one of its items was
  // chosen.
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (menu && menu->Name() != MenuName) {
    MessageDlg("Unknown popup menu. Please, contact with supplier.", mtError, {mbOK});
    return;
  }
  if (!menu && !item) return;
  const TCommandRestore restore(this);
  if (menu) {
    const bool dataCell = IsDataCell(Col(), Row());
    const bool picture = IsPictureCell();
    // Either a bitmap or a metafile on the clipboard makes pasting possible.
    const bool paste = Clipboard()->HasFormat(CF_BITMAP) || Clipboard()->HasFormat(CF_ENHMETAFILE);
    bool enabled[diCount] = {};
    enabled[diNewRow] = FCanModify && RowCount() - FixedRows() < MaxRows;
    enabled[diDeleteRow] = Row() >= FixedRows() && Row() < RowCount() && FCanModify;
    enabled[diClearCell] = picture && FCanModify;
    enabled[diClearAll] = FCanModify;
    enabled[diLoad] = dataCell && FCanModify;
    enabled[diSave] = picture;
    enabled[diCopy] = picture;
    enabled[diPaste] = dataCell && paste && FCanModify;
    enabled[diFullScreen] = static_cast<bool>(OnWindowRequired);
    enabled[diDialogEdit] = OnWindowRequired && FCanModify;
    // Separators have no entry of their own in the array and would be false, so IsLine keeps them
    // enabled.
    for (int32_t i = 0; i < diCount; ++i) MenuItem(i)->SetEnabled(enabled[i] || MenuItem(i)->IsLine());
  } else {
    // Tag 4726 less 4720 gives 6, diLoad.
    RunCommand(static_cast<int32_t>(item->Tag()) - FirstTag);
  }
}

void TSpecialDrawGrid::RunCommand(int32_t Index) {
  const int32_t col = Col(), row = Row();
  switch (Index) {
    case diNewRow:
      AddRow();
      break;
    case diDeleteRow:
      // Tested before the question, so the user is not asked about a row that cannot be deleted.
      if (row < FixedRows() || row >= RowCount()) break;
      if (Confirm("Selected row will be deleted irrecoverably. Really delete?")) DeleteRow(row);
      break;
    case diClearCell:
      if (!IsPictureCell()) break;
      if (Confirm("Selected picture will be deleted irrecoverably. Really delete?")) {
        FreeCellPicture(col, row);
        FIsModified = true;
        Invalidate();
      }
      break;
    case diClearAll:
      if (Confirm("All pictures will be deleted irrecoverably. Really delete?")) {
        ZeroData();
        FIsModified = true;
      }
      break;
    case diLoad:
      LoadPicture();
      break;
    case diSave:
      SavePicture();
      break;
    case diCopy:
      CopyPicture();
      break;
    case diPaste:
      PastePicture();
      break;
    case diFullScreen:
    case diDialogEdit:
      // The second argument tells the receiver which window is wanted: true for the editing
      // dialog, false for the full screen.
      if (OnWindowRequired) OnWindowRequired(this, Index == diDialogEdit);
      break;
    default:
      break;
  }
}

void TSpecialDrawGrid::LoadPicture() {
  const int32_t col = Col(), row = Row();
  if (!IsDataCell(col, row)) return;
  TPicture* picture = MakeCellPicture(col, row);
  AnsiString file;
  if (!OpenPictureDialog(file)) return;
  picture->LoadFromFile(file);
  FIsModified = true;
  Invalidate();
}

void TSpecialDrawGrid::SavePicture() {
  // This also guarantees that the picture dereferenced below exists and has a graphic.
  if (!IsPictureCell()) return;
  // A saved picture is record data leaving the document window.
  if (FManager && !FManager->ExportAccess()) return;
  SavePictureDialog(*CellPicture(Col(), Row()));
}

void TSpecialDrawGrid::CopyPicture() {
  if (!IsPictureCell()) return;
  const TGraphic* graphic = CellPicture(Col(), Row())->Graphic();
  // Icons are not copied; the command ends here without asking for export access.
  if (dynamic_cast<const TIcon*>(graphic)) return;
  // A copied picture is record data leaving the document window.
  if (FManager && !FManager->ExportAccess()) return;
  CopyPictureToClipboard(graphic);
}

void TSpecialDrawGrid::PastePicture() {
  const int32_t col = Col(), row = Row();
  if (!IsDataCell(col, row)) return;
  std::unique_ptr<TGraphic> pasted = ClipboardPicture();
  // The cell's picture is requested only after this test, so a clipboard without a usable picture
  // leaves the cell as it was.
  if (!pasted) return;
  // The graphic is handed over, not copied; pasted is empty afterwards.
  MakeCellPicture(col, row)->TakeGraphic(std::move(pasted));
  FIsModified = true;
  Invalidate();
}

void TSpecialDrawGrid::PictureDragOver(TObject* /*Sender*/, TObject* Source, int32_t X, int32_t Y,
                                       TDragState /*State*/, bool& Accept) {
  auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  Accept = false;
  // Only a thumbnail that stands for a picture can be dropped, and only while the grid may be
  // modified.
  if (!FCanModify || !thumbnail || !dynamic_cast<TPictureIcon*>(thumbnail->Data())) return;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  Accept = IsDataCell(col, row) || (X < 0 && Y < 0);
}

void TSpecialDrawGrid::PictureDragDrop(TObject* /*Sender*/, TObject* Source, int32_t X, int32_t Y) {
  auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  auto* icon = thumbnail ? dynamic_cast<TPictureIcon*>(thumbnail->Data()) : nullptr;
  if (!FCanModify || !icon) return;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  // The drop checks the target for itself: the accepted drag position may lie outside the data
  // cells.
  if (!IsDataCell(col, row)) return;
  // Assigning copies the picture, so the thumbnail keeps its own and the cell's can be freed
  // independently.
  MakeCellPicture(col, row)->Assign(icon->Picture());
  FIsModified = true;
  Invalidate();
}
