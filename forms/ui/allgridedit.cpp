// Editing the record field grid in place: the editors laid over a clicked cell, the checks while
// typing, the commit when an editor loses the focus, the unit list of a Real+units title, the link
// editor of a selected link cell, structures and pictures through "Edit..." and by dropping
// thumbnails.
#include <algorithm>

#include "core/datafolders.h"
#include "core/ui/rangeedit.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/gridpictures.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/refedit.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "spectra/dataicons.h"
#include "spectra/ui/paintdata.h"

namespace {

// Stands between the two ends of a range in a cell's text, as in "2...5"; CommitRange and
// CommitUnit both build such text.
const char* const RangeMark = "...";
constexpr int32_t ButtonWidth = 40;
constexpr int32_t ButtonHeight = 25;
bool IsNumber(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits || Type == ftv::Integer;
}

bool IsStructure(int32_t Type) {
  return Type == ftv::Structure || Type == ftv::ChemStructure;
}

bool IsLink(int32_t Type) {
  return Type == ftv::DatabaseLink || Type == ftv::WWWLink;
}

AnsiString IntegerText(int32_t Value) {
  // An undefined end of a range is shown as nothing, so a range from 5 with no upper end reads
  // "5...".
  return Value == UndefInteger ? AnsiString() : IntToStr(Value);
}

// A number typed into a cell: empty is the undefined value.
bool ReadReal(const AnsiString& Text, float& Value) {
  const AnsiString trimmed = Trim(Text);
  // Set before parsing, so a text that cannot be read leaves the undefined value and not an old
  // number.
  Value = UndefReal;
  if (trimmed.empty()) return true;
  double read = 0;
  if (!TryStrToFloat(trimmed, read)) return false;
  Value = static_cast<float>(read);
  return true;
}

bool ReadInteger(const AnsiString& Text, int32_t& Value) {
  const AnsiString trimmed = Trim(Text);
  Value = UndefInteger;
  return trimmed.empty() || TryStrToInt(trimmed, Value);
}

}  // namespace

// Creates one editor of each kind, hidden, to be moved over whichever cell is edited. They sit in
// the grid's owner if that is a window, else in the grid itself; PlaceEditor handles both cases.
void TAllGrid::MakeEditors() {
  TComponent* owner = Owner() ? Owner() : this;
  auto* host = dynamic_cast<TWinControl*>(owner);
  if (!host) host = this;
  auto place = [&](TWinControl* editor) {
    editor->SetVisible(false);
    editor->SetParent(host);
    // The owner may destroy an editor before the grid goes. The notice leads to Notification,
    // which then clears the pointer.
    editor->FreeNotification(this);
    // Leaving an editor is what commits it: each of them ends in EditorExit, which tells them
    // apart by Sender.
    editor->OnExit = [this](TObject* Sender) { EditorExit(Sender); };
  };
  EText = new TEdit(owner);
  place(EText);
  EText->OnChange = [this](TObject* Sender) { EditorChange(Sender); };
  ECombo = new TComboBox(owner);
  place(ECombo);
  ECombo->SetStyle(csDropDownList);
  ECheck = new TCheckBox(owner);
  place(ECheck);
  ERange = new TRangeEdit(owner);
  place(ERange);
  ERange->OnModify = [this](TObject*) { EditorChange(ERange); };
  EButton = new TButton(owner);
  place(EButton);
  EButton->SetCaption("Edit...");
  EButton->OnClick = [this](TObject* Sender) { ButtonEditClick(Sender); };
  EDate = new TDateTimePicker(owner);
  place(EDate);
  EDate->OnChange = [this](TObject* Sender) { EditorChange(Sender); };
  ELink = new TRefEdit(owner);
  place(ELink);
  // ELink is passed on instead of the sender received, because EditorChange compares Sender with
  // the editor as a whole.
  ELink->OnModify = [this](TObject*) { EditorChange(ELink); };
  // The focus leaves the link editor from its edit box, unless it goes to the editor's button.
  ELink->Edit()->OnExit = [this](TObject*) {
    // Climbs from the control that now has the focus through its parents. Meeting ELink on the way
    // means the focus is still inside the link editor, so nothing is committed yet.
    for (TControl* c = TWinControl::FindControl(GetFocus()); c; c = c->Parent())
      if (c == ELink) return;
    EditorExit(ELink);
  };
  // Kept hidden: it lends the grid its structure editor, and its clipboard and file commands to
  // the popup menu. A finished edit comes back through StructureEdited.
  FHighlight = new THighlightStructure(owner);
  FHighlight->SetVisible(false);
  FHighlight->SetParent(host);
  FHighlight->FreeNotification(this);
  FHighlight->OnModify = [this](TObject* Sender) { StructureEdited(Sender); };
}

// An editor already destroyed by its owner was set to null in Notification, and deleting null does
// nothing, so no editor is freed twice.
void TAllGrid::FreeEditors() {
  delete EText;
  delete ECombo;
  delete ECheck;
  delete ERange;
  delete EButton;
  delete EDate;
  delete ELink;
  delete FHighlight;
}

void TAllGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCommonGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Clears the pointer only if it is the component now being removed; the other editors stay in
  // use.
  auto forget = [AComponent](auto*& editor) {
    if (editor == AComponent) editor = nullptr;
  };
  forget(EText);
  forget(ECombo);
  forget(ECheck);
  forget(ERange);
  forget(EButton);
  forget(EDate);
  forget(ELink);
  forget(FHighlight);
}

// Tells whether the cell is one that can hold a field value: columns count from 1, and the fixed
// rows at the top are left out. The editing methods ask this first, because ValueItem and Column
// rely on a valid position.
bool TAllGrid::IsDataCell(int32_t ACol, int32_t ARow) const {
  return ACol >= 1 && ACol <= ColumnCount() && ACol < ColCount() && ARow >= FixedRows() && ARow < RowCount();
}

// Returns the stored numbers or link behind a cell, making room if the column has fewer values
// than rows. Row 5 of a column with 3 values grows it to 5 and gives index 4. ARow must be at
// least 1, and a reference held from an earlier call may dangle once a later call has grown the
// column.
TGridValue& TAllGrid::ValueItem(int32_t ACol, int32_t ARow) {
  TColomnInfo& info = Column(ACol);
  if (static_cast<int32_t>(info.Values.size()) < ARow) info.Values.resize(static_cast<size_t>(ARow));
  return info.Values[static_cast<size_t>(ARow - 1)];
}

// Lays an editor over a cell. Inset moves its left top corner inwards, and a MaxWidth or MaxHeight
// of 0 sets no limit.
void TAllGrid::PlaceEditor(TControl* Editor, int32_t ACol, int32_t ARow, int32_t Inset, int32_t MaxWidth,
                           int32_t MaxHeight) {
  const TRect cell = CellRect(ACol, ARow);
  // The cell is known in the grid's coordinates but the editor is placed in its parent's. The way
  // goes through screen coordinates, unless the grid itself is the parent and the cell's position
  // can be used as it is.
  TPoint corner = ClientToScreen(Point(cell.Left + Inset, cell.Top + Inset));
  if (TWinControl* parent = Editor->Parent(); parent && parent != this)
    corner = parent->ScreenToClient(corner);
  else if (parent == this)
    corner = Point(cell.Left + Inset, cell.Top + Inset);
  int32_t width = cell.Right - cell.Left - Inset, height = cell.Bottom - cell.Top - Inset;
  if (MaxWidth > 0) width = std::min(width, MaxWidth);
  if (MaxHeight > 0) height = std::min(height, MaxHeight);
  // A cell narrower than the inset would give a negative size, hence at least 1 pixel.
  Editor->SetBounds(corner.X, corner.Y, std::max(width, 1), std::max(height, 1));
  Editor->BringToFront();
}

void TAllGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbRight) {
    // The popup menu works on the cell under the mouse.
    if (Visible() && Enabled() && CanFocus()) SetFocus();
    int32_t col = -1, row = -1;
    MouseToCell(X, Y, col, row);
    if (col >= FixedCols() && col < ColCount()) SetCol(col);
    if (row >= FixedRows() && row < RowCount()) SetRow(row);
  }
  // Called after the right button has moved the selection, so a menu opened from here already
  // finds the new Col() and Row().
  TCommonGrid::MouseDown(Button, Shift, X, Y);
  // Without a manager a left click selects but opens no editor.
  if (Button != mbLeft || !FManager) return;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  OpenEditor(col, row);
}

void TAllGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCommonGrid::MouseUp(Button, Shift, X, Y);
  // The link editor stays on its cell.
  if (Button != mbLeft || !ELink || !ELink->Visible()) return;
  // Takes a point just inside the link editor and asks which grid cell lies beneath it. The mouse
  // position is not used, as the button may be released over another cell.
  const TPoint at = ScreenToClient(ELink->ClientToScreen(Point(3, 3)));
  int32_t col = -1, row = -1;
  MouseToCell(at.X, at.Y, col, row);
  // Posted, so the editor is shown only after the mouse handling is done. WndProc reads the cell
  // from the attached TGridCoord.
  PostMessage(Handle(), WM_SHOWLINKEDITOR, col, row, TGridCoord{col, row});
}

// Offers the units of a column over its title cell. Nothing is changed here: the choice is taken
// in CommitUnit when the list loses the focus.
void TAllGrid::OpenUnitList(int32_t ACol) {
  TColomnInfo& info = Column(ACol);
  if (!info.List || !ECombo) return;
  ECombo->Items().Clear();
  for (int32_t i = 0; i < info.List->NumberItems(); ++i) {
    const int32_t id = info.List->IDItem(i);
    // List texts are numbered from 1 and their IDs from 0, so entry i pairs ListItem(i + 1) with
    // IDItem(i).
    ECombo->Items().AddObject(info.List->ListItem(i + 1), TObjSlot::FromInt(id));
    if (id == info.ShownUnit) ECombo->SetItemIndex(i);
  }
  PlaceEditor(ECombo, ACol, 0);
  ECombo->SetVisible(true);
  ECombo->SetDroppedDown(true);
  ECombo->SetFocus();
  // Set after SetFocus, because the focus may leave another editor at that moment, and its commit
  // still needs the old cell. Row 0 tells EditorExit that a unit was chosen, not a list value.
  FColEdited = ACol;
  FRowEdited = 0;
}

void TAllGrid::OpenEditor(int32_t ACol, int32_t ARow) {
  // Row 0 is let through for the unit list; IsDataCell shuts the fixed rows out further down.
  if (ACol < 1 || ACol > ColumnCount() || ARow < 0 || ARow >= RowCount()) return;
  TColomnInfo& info = Column(ACol);
  if (ARow == 0 && info.FieldType == ftv::RealUnits) {
    // Also in a grid that cannot be modified: only the shown unit changes there.
    OpenUnitList(ACol);
    // The grid's own mouse tracking ends here: the list has the mouse now.
    TCommonGrid::MouseUp(mbLeft, {}, 0, 0);
    return;
  }
  // False after a failed commit: the faulty entry has to be put right before another cell can be
  // opened.
  if (!FCanEditNew) return;
  FCanScroll = true;
  if (!FCanModify || !IsDataCell(ACol, ARow)) return;
  const AnsiString text = Cells(ACol, ARow);
  TWinControl* editor = nullptr;
  switch (info.FieldType) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::ANSIString:
      // Only numeric columns use the editor with two boxes; a range column of any other type here
      // is edited as plain text.
      if (info.IsRange && IsNumber(info.FieldType)) {
        const TGridValue& v = ValueItem(ACol, ARow);
        if (info.FieldType == ftv::Integer)
          ERange->SetIntegerValues(v.L[0], v.L[1]);
        else
          ERange->SetFloatValues(v.R[0], v.R[1], info.RealStyle);
        PlaceEditor(ERange, ACol, ARow);
        ERange->SetVisible(true);
        ERange->EditFrom()->SetFocus();
        editor = ERange;
        break;
      }
      EText->SetText(text);
      PlaceEditor(EText, ACol, ARow, 2);
      editor = EText;
      break;
    case ftv::List: {
      ECombo->Items().Clear();
      // The slot of a list cell holds the ID of the chosen entry. An empty slot counts as
      // UndefInteger, so an entry is preselected only if the list has one with that ID.
      const int32_t id =
          Objects(ACol, ARow) ? static_cast<int32_t>(Objects(ACol, ARow).AsInt()) : UndefInteger;
      if (info.List)
        for (int32_t i = 0; i < info.List->NumberItems(); ++i) {
          ECombo->Items().AddObject(info.List->ListItem(i + 1), TObjSlot::FromInt(info.List->IDItem(i)));
          if (info.List->IDItem(i) == id) ECombo->SetItemIndex(i);
        }
      PlaceEditor(ECombo, ACol, ARow);
      ECombo->SetVisible(true);
      ECombo->SetDroppedDown(true);
      editor = ECombo;
      break;
    }
    case ftv::Boolean:
      // Any text beginning with T or t counts as true; an empty cell starts unchecked.
      ECheck->SetChecked(UpperCase(text).starts_with("T"));
      PlaceEditor(ECheck, ACol, ARow);
      editor = ECheck;
      break;
    case ftv::Picture:
    case ftv::Structure:
    case ftv::ChemStructure:
      // The button covers at most 40 x 25 pixels, which leaves the rest of a larger picture or
      // structure in view.
      PlaceEditor(EButton, ACol, ARow, 0, ButtonWidth, ButtonHeight);
      editor = EButton;
      break;
    case ftv::Date: {
      TDateTime date = 0;
      // An empty or unreadable date starts the picker at the current day.
      EDate->SetDateTime(TryStrToDate(Trim(text), date) ? date : Now());
      PlaceEditor(EDate, ACol, ARow);
      editor = EDate;
      break;
    }
    // Types without an editor here leave the edited cell unchanged. Links are among them, as
    // ShowLinkEditor opens theirs.
    default:
      return;
  }
  editor->SetVisible(true);
  // The range editor has already given the focus to its first box.
  if (editor != ERange) editor->SetFocus();
  // Set only now, since SetFocus may have made another editor commit to the previous cell and
  // reset both fields.
  FColEdited = ACol;
  FRowEdited = ARow;
  // The editor has the mouse now, so the grid's own tracking is ended as in the unit list's case.
  TCommonGrid::MouseUp(mbLeft, {}, 0, 0);
}

// Runs on each change in an editor and stores nothing in the cell. Its main result is FCanScroll:
// while a number is unreadable, as "1.5x" is, CanScroll refuses to move the grid; emptying the box
// allows it again.
void TAllGrid::EditorChange(TObject* Sender) {
  // A grid of one column edits that column.
  const int32_t col = ColumnCount() == 1 ? 1 : FColEdited;
  if (col < 1 || col > ColumnCount()) return;
  const int32_t type = Column(col).FieldType;
  if (Sender == EText) {
    bool readable = true;
    if (type == ftv::Real || type == ftv::RealUnits) {
      float value = 0;
      readable = ReadReal(EText->Text(), value);
    } else if (type == ftv::Integer) {
      int32_t value = 0;
      readable = ReadInteger(EText->Text(), value);
    }
    FCanScroll = readable;
  } else if (Sender == EDate) {
    TDateTime read = 0;
    FCanScroll = TryStrToDate(DateToStr(EDate->Date()), read);
  } else if (Sender == ELink) {
    // Marked while typing, because CommitLink does not mark the grid itself.
    FIsModified = true;
  }
}

// Sends the editor that lost the focus to its commit method. The Visible() tests matter: hiding an
// editor can make it lose the focus again, and this second call must not commit once more.
void TAllGrid::EditorExit(TObject* Sender) {
  // The unit list over a title may be used in a grid that cannot be modified, so it is recognised
  // before FCanModify can end the method.
  const bool unitTitle = Sender == ECombo && FRowEdited == 0 && FColEdited >= 1 &&
                         FColEdited <= ColumnCount() && Column(FColEdited).FieldType == ftv::RealUnits;
  if (!FCanModify && !unitTitle) return;
  // Both are allowed again in advance; CommitFailed takes them back if the entry is refused.
  FCanEditNew = true;
  FCanScroll = true;
  auto* leaving = dynamic_cast<TWinControl*>(Sender);
  // With no valid column there is nowhere to store the entry, so the editor is just hidden.
  if (FColEdited < 1 || FColEdited > ColumnCount()) {
    if (leaving) leaving->SetVisible(false);
    return;
  }
  if (Sender == EText && EText->Visible()) {
    if (!CommitText()) CommitFailed(EText);
  } else if (unitTitle && ECombo->Visible()) {
    CommitUnit();
  } else if (Sender == ECombo && ECombo->Visible()) {
    CommitList();
  } else if (Sender == ECheck && ECheck->Visible()) {
    CommitCheck();
  } else if (Sender == ERange && ERange->Visible()) {
    if (!CommitRange()) CommitFailed(ERange);
  } else if (Sender == EButton) {
    // The edited cell is kept here, because the dialog opened by the button takes the focus and
    // its result still has to find the cell.
    EButton->SetVisible(false);
  } else if (Sender == EDate && EDate->Visible()) {
    if (!CommitDate()) CommitFailed(EDate);
  } else if (Sender == ELink && ELink->Visible()) {
    CommitLink();
  }
}

// Returns false before anything is stored if the number cannot be read; the editor then stays open
// with the text as typed.
bool TAllGrid::CommitText() {
  const int32_t col = FColEdited, row = FRowEdited;
  const AnsiString text = EText->Text();
  if (IsDataCell(col, row)) {
    // Text left as it was is not parsed again. A stored 1.23456 shown as 1.23 thus keeps its
    // digits when the user only passes through the cell.
    if (text != Cells(col, row)) {
      const int32_t type = Column(col).FieldType;
      if (type == ftv::Real || type == ftv::RealUnits) {
        float value = 0;
        if (!ReadReal(text, value)) return false;
        // A single number is stored as both ends, so code that reads either end finds it.
        ValueItem(col, row).R = {value, value};
      } else if (type == ftv::Integer) {
        int32_t value = 0;
        if (!ReadInteger(text, value)) return false;
        ValueItem(col, row).L = {value, value};
      }
      Modified();
    }
    SetCells(col, row, text);
  }
  EText->SetText("");
  EText->SetVisible(false);
  FColEdited = FRowEdited = 0;
  return true;
}

void TAllGrid::CommitList() {
  // Hidden first, so that a further loss of focus finds it invisible and is ignored by EditorExit.
  ECombo->SetVisible(false);
  const int32_t col = FColEdited, row = FRowEdited;
  const int32_t index = ECombo->ItemIndex();
  // With nothing selected the index is -1 and the cell keeps its value.
  if (IsDataCell(col, row) && index >= 0) {
    const auto id = static_cast<int32_t>(ECombo->Items().Objects(index).AsInt());
    const AnsiString name = ECombo->Items().Strings(index);
    // Compared by ID, not by text, so choosing the same entry again does not mark the grid as
    // modified.
    const int32_t before = Objects(col, row) ? static_cast<int32_t>(Objects(col, row).AsInt()) : UndefInteger;
    if (id != before) Modified();
    SetCells(col, row, id == UndefInteger || name.empty() ? AnsiString(" ") : name);
    SetObjects(col, row, TObjSlot::FromInt(id));
  }
  FColEdited = FRowEdited = 0;
}

// Takes the unit chosen over a title. In a grid that can be modified the numbers stay and get a
// new meaning; otherwise only their display is converted and the record is left alone.
void TAllGrid::CommitUnit() {
  ECombo->SetVisible(false);
  const int32_t col = FColEdited;
  FColEdited = FRowEdited = 0;
  const int32_t index = ECombo->ItemIndex();
  if (index < 0) return;
  TColomnInfo& info = Column(col);
  const auto unit = static_cast<int32_t>(ECombo->Items().Objects(index).AsInt());
  if (FCanModify) {
    // The numbers stay and now mean the chosen unit.
    info.StoredUnit = info.ShownUnit = unit;
    Modified();
  } else {
    info.ShownUnit = unit;
    if (Visible() && DataRows() > 0 && info.List) {
      auto shown = [&](float value) {
        return IsUndefReal(value)
                   ? AnsiString()
                   : RealToTextStyle(info.RealStyle, static_cast<float>(info.List->Recalculate(
                                                         value, info.StoredUnit, info.ShownUnit)));
      };
      // Starts from the stored numbers and StoredUnit, not from the texts shown, so switching
      // units back and forth does not add up rounding errors. The values may be fewer than the
      // rows, hence the second limit.
      for (int32_t r = 1; r <= DataRows() && r <= static_cast<int32_t>(info.Values.size()); ++r) {
        const TGridValue& v = info.Values[static_cast<size_t>(r - 1)];
        SetCells(col, r, info.IsRange ? shown(v.R[0]) + RangeMark + shown(v.R[1]) : shown(v.R[0]));
      }
    }
  }
  // The title is rebuilt in both cases, after ShownUnit has changed.
  SetCells(col, 0, ColumnTitle(col));
}

void TAllGrid::CommitCheck() {
  ECheck->SetVisible(false);
  const int32_t col = FColEdited, row = FRowEdited;
  if (IsDataCell(col, row)) {
    // Read by the same rule as in OpenEditor, so an empty cell left unchecked is no change, though
    // its text becomes "False".
    const bool before = UpperCase(Cells(col, row)).starts_with("T");
    if (ECheck->Checked() != before) Modified();
    SetCells(col, row, ECheck->Checked() ? "True" : "False");
  }
  FColEdited = FRowEdited = 0;
}

// Stores both ends together. If the range editor reports an error the method returns false with
// the cell and its value untouched, and EditorExit calls CommitFailed.
bool TAllGrid::CommitRange() {
  const int32_t col = FColEdited, row = FRowEdited;
  if (IsDataCell(col, row)) {
    TColomnInfo& info = Column(col);
    TGridValue& item = ValueItem(col, row);
    AnsiString text;
    bool changed = false;
    if (info.FieldType == ftv::Integer) {
      std::array<int32_t, 2> pair{};
      if (ERange->GetIntegerValues(pair[0], pair[1]) != 0) return false;
      changed = pair != item.L;
      item.L = pair;
      text = IntegerText(pair[0]) + RangeMark + IntegerText(pair[1]);
    } else {
      std::array<float, 2> pair{};
      if (ERange->GetFloatValues(pair[0], pair[1]) != 0) return false;
      changed = pair != item.R;
      item.R = pair;
      text = RealToTextStyle(info.RealStyle, pair[0]) + RangeMark + RealToTextStyle(info.RealStyle, pair[1]);
    }
    // The text is written only if an end has changed, so leaving the editor untouched does not
    // reformat the cell.
    if (changed) {
      SetCells(col, row, text);
      Modified();
    }
  }
  ERange->SetVisible(false);
  FColEdited = FRowEdited = 0;
  return true;
}

bool TAllGrid::CommitDate() {
  const int32_t col = FColEdited, row = FRowEdited;
  if (IsDataCell(col, row)) {
    const AnsiString text = DateToStr(EDate->Date());
    // Compared as text, since a date cell keeps its date only in that form.
    if (text != Cells(col, row)) {
      TDateTime read = 0;
      if (!Trim(text).empty() && !TryStrToDate(Trim(text), read)) return false;
      Modified();
    }
    SetCells(col, row, text);
  }
  EDate->SetDateTime(Now());
  EDate->SetVisible(false);
  FColEdited = FRowEdited = 0;
  return true;
}

// Stores the link's text in the cell, and the link value and list ID with it in the column's
// values. FColEdited and FRowEdited stay set, as the link editor remains on its cell and may
// commit again.
void TAllGrid::CommitLink() {
  const int32_t col = FColEdited, row = FRowEdited;
  if (IsDataCell(col, row)) {
    const AnsiString text = ELink->Edit()->Text();
    SetCells(col, row, text);
    TGridValue& item = ValueItem(col, row);
    item.ALink = ELink->getLinkValue();
    item.AText = text;
    item.ListID = ELink->propListID();
  }
  ELink->SetVisible(false);
  FCanScroll = true;
}

void TAllGrid::CommitFailed(TWinControl* Editor) {
  // Set before the message appears, so that no other cell can be opened until the entry is
  // accepted.
  FCanEditNew = false;
  MessageDlg(StrIllegalNumericValue, mtInformation, {mbOK});
  // Uses the same inset of 2 for the text box as OpenEditor, so the editor comes back exactly
  // where it was.
  if (IsDataCell(FColEdited, FRowEdited))
    PlaceEditor(Editor, FColEdited, FRowEdited, Editor == EText ? 2 : 0);
  Editor->SetVisible(true);
  if (Editor == ERange) {
    int32_t low = 0, high = 0;
    float lowR = 0, highR = 0;
    // The values are read once more only to learn which end is wrong: 1 sends the focus to the
    // first box, any other result to the second.
    const int32_t failed = Column(FColEdited).FieldType == ftv::Integer ? ERange->GetIntegerValues(low, high)
                                                                        : ERange->GetFloatValues(lowR, highR);
    (failed == 1 ? ERange->EditFrom() : ERange->EditTo())->SetFocus();
  } else {
    Editor->SetFocus();
  }
  // Keeps the grid from scrolling the cell away from under the editor that is waiting for a
  // correction.
  FCanScroll = false;
}

void TAllGrid::SelectCellHandler(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect) {
  TCommonGrid::SelectCellHandler(Sender, ACol, ARow, CanSelect);
  // The link editor follows the selected cell, also one chosen with the keyboard.
  PostMessage(Handle(), WM_SHOWLINKEDITOR, ACol, ARow, TGridCoord{ACol, ARow});
}

void TAllGrid::WndProc(TMessage& Message) {
  if (Message.Msg != WM_SHOWLINKEDITOR) {
    TCommonGrid::WndProc(Message);
    return;
  }
  // Gives null if the message carries something other than a cell, and the message is then
  // dropped.
  const auto* cell = std::any_cast<TGridCoord>(&Message.Data);
  if (cell && Visible()) ShowLinkEditor(cell->X, cell->Y);
}

// Shows the link editor over a link cell, also in a grid that cannot be modified, where it serves
// for viewing. Other cells are ignored, so the callers may post any position.
void TAllGrid::ShowLinkEditor(int32_t ACol, int32_t ARow) {
  if (!ELink || !IsDataCell(ACol, ARow) || !IsLink(Column(ACol).FieldType)) return;
  const TColomnInfo& info = Column(ACol);
  const TGridValue& item = ValueItem(ACol, ARow);
  ELink->SetCanModify(FCanModify);
  ELink->SetData(info.FieldType, item.ListID, FManager, item.ALink, Cells(ACol, ARow), info.List);
  PlaceEditor(ELink, ACol, ARow);
  ELink->SetVisible(true);
  // Only a cell that can be changed becomes the edited one; for viewing, the fields stay as they
  // are.
  if (FCanModify) {
    FColEdited = ACol;
    FRowEdited = ARow;
  }
}

// Asked before the grid scrolls. The link editor is a control of its own and would stay behind
// over the wrong cell, so its entry is stored and it is hidden first.
bool TAllGrid::CanScroll(bool /*Vertical*/) {
  if (ELink && ELink->Visible()) {
    if (FCanModify && IsDataCell(FColEdited, FRowEdited) && IsLink(Column(FColEdited).FieldType))
      CommitLink();
    ELink->SetVisible(false);
  }
  return FCanScroll;
}

TDrawMolecule* TAllGrid::MakeCellMolecule(int32_t ACol, int32_t ARow) {
  return MakeCellObject<TDrawMolecule>(*this, ACol, ARow);
}

TPicture* TAllGrid::MakeCellPicture(int32_t ACol, int32_t ARow) {
  return MakeCellObject<TPicture>(*this, ACol, ARow);
}

void TAllGrid::ButtonEditClick(TObject* /*Sender*/) {
  // Works on the edited cell, not the selected one; LoadColumn sets these two fields before it
  // calls this method.
  const int32_t col = FColEdited, row = FRowEdited;
  if (!IsDataCell(col, row)) return;
  const int32_t type = Column(col).FieldType;
  if (type == ftv::Picture)
    EditPicture(col, row);
  else if (IsStructure(type))
    EditCellStructure(col, row);
}

void TAllGrid::EditPicture(int32_t ACol, int32_t ARow) {
  AnsiString file;
  if (!OpenPictureDialog(file)) return;
  // Has to be asked before MakeCellPicture, after which the cell has a picture in any case.
  const bool made = CellPicture(ACol, ARow) == nullptr;
  TPicture* picture = MakeCellPicture(ACol, ARow);
  try {
    picture->LoadFromFile(file);
  } catch (const std::exception& e) {
    // A picture made for the cell goes again; one the cell had stays.
    if (made) {
      delete picture;
      SetObjects(ACol, ARow, nullptr);
      SetCells(ACol, ARow, "");
    }
    MessageDlg(e.what(), mtError, {mbOK});
    return;
  }
  Modified();
  Invalidate();
}

void TAllGrid::EditCellStructure(int32_t ACol, int32_t ARow) {
  if (!FHighlight) return;
  TDrawMolecule empty;
  TDrawMolecule* molecule = CellMolecule(ACol, ARow);
  // A cell without a structure opens the editor on an empty drawing instead of the last one shown.
  FHighlight->ReadMolecule(molecule ? molecule : &empty);
  // The edit is reported through OnModify once it is taken over.
  FHighlight->SetIsModified(false);
  FHighlight->EditStructure(FHighlight);
}

// The cell's molecule is made only here, once an edit has been taken over, so a cancelled edit
// leaves an empty cell empty.
void TAllGrid::StructureEdited(TObject* /*Sender*/) {
  const int32_t col = FColEdited, row = FRowEdited;
  if (!FHighlight || !IsDataCell(col, row) || !IsStructure(Column(col).FieldType)) return;
  MakeCellMolecule(col, row)->MoleculeCopy(FHighlight->Molecule());
  Modified();
  Invalidate();
}

void TAllGrid::GridDragOver(TObject* /*Sender*/, TObject* Source, int32_t X, int32_t Y, TDragState /*State*/,
                            bool& Accept) {
  Accept = false;
  auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  if (!FCanModify || !thumbnail) return;
  // Each kind of thumbnail counts only if the grid has been set to take it.
  const bool structure = FTestDragStructure && dynamic_cast<TStructureIcon*>(thumbnail->Data());
  const bool picture = FTestDragPicture && dynamic_cast<TPictureIcon*>(thumbnail->Data());
  if (!structure && !picture) return;
  // The drop highlighter asks whether the grid takes such data at all.
  if (X < 0 && Y < 0) {
    Accept = true;
    return;
  }
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (!IsDataCell(col, row)) return;
  const int32_t type = Column(col).FieldType;
  Accept = structure ? IsStructure(type) : type == ftv::Picture;
}

void TAllGrid::GridDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
  bool accept = false;
  // Repeats the test made while dragging, so a drop follows the same rules for type and cell.
  GridDragOver(Sender, Source, X, Y, dsDragMove, accept);
  if (!accept) return;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  // Needed although the drop was accepted, as negative coordinates are accepted without any cell.
  if (!IsDataCell(col, row)) return;
  TObject* data = static_cast<TPaintData*>(Source)->Data();
  if (auto* structure = dynamic_cast<TStructureIcon*>(data)) {
    TDrawMolecule* molecule = MakeCellMolecule(col, row);
    molecule->MoleculeCopy(structure->Molecule());
    molecule->SetFontScaling(true);
  } else if (auto* picture = dynamic_cast<TPictureIcon*>(data)) {
    MakeCellPicture(col, row)->Assign(picture->Picture());
  }
  Modified();
  Invalidate();
}
