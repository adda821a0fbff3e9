// Find and replace in the value an element shows: occurrence by occurrence, each marked on screen and
// confirmed by the user, from the start of the value to its end.
#include "core/textsearch.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/ui/listcontrols.h"

namespace {

// A value as the controls show it: Booleans as TRUE or FALSE, undefined numbers empty.
AnsiString ValueText(const Variant& Value) {
  switch (Value.VType()) {
    case varBoolean:
      return Value.AsBoolean() ? "TRUE" : "FALSE";
    case varInteger:
      return Value.AsInteger() == UndefInteger ? AnsiString() : IntToStr(Value.AsInteger());
    case varSingle: {
      const auto number = static_cast<float>(Value.AsDouble());
      return number == UndefReal ? AnsiString() : FloatToStr(number);
    }
    default:
      try {
        return Value.AsString();
      } catch (...) {
        return {};
      }
  }
}

bool ValueFlag(const Variant& Value) {
  try {
    return Value.AsBoolean();
  } catch (...) {
    return false;
  }
}

// The questions of one walk: after All every later occurrence counts as confirmed, unasked.
class TAsker {
 public:
  bool Confirmed() {
    if (FAnswer != mrAll)
      FAnswer = MessageDlg(StrReplaceOccurence, mtConfirmation, {mbYes, mbNo, mbCancel, mbAll}, 0, mbYes);
    return FAnswer == mrYes || FAnswer == mrAll;
  }
  bool Cancelled() const { return FAnswer == mrCancel; }
  int32_t Answer() const { return FAnswer; }
  void Cancel() { FAnswer = mrCancel; }

 private:
  int32_t FAnswer = mrYes;
};

// The occurrences of a search text in one text. The walk never wraps to the start of the text, so it
// ends at the text's end, and a replacement of type 1 or 2 (the record value's own rule: the text up
// to the occurrence and the replacement; the replacement and the text after it) ends it at once.
struct TTextWalk {
  AnsiString Find, Put;
  uint32_t Flags = 0;
  int32_t Type = 0;

  // The 0-based start of the next occurrence from Position, or -1.
  int32_t Next(const AnsiString& Text, int32_t Position) const {
    if (static_cast<size_t>(Position) + Find.size() > Text.size()) return -1;
    const int at = FindTextWithFlags(Find, Text, Position, Flags);
    return at > Position ? at - 1 : -1;
  }
  // Text with the occurrence at Start replaced; Position moves behind the inserted text.
  AnsiString Replaced(const AnsiString& Text, int32_t Start, int32_t& Position) const {
    const auto start = static_cast<size_t>(Start);
    AnsiString result;
    if (Type == 1) {
      result = Text.substr(0, start) + Put;
    } else if (Type == 2) {
      result = Put + Text.substr(start + Find.size());
    } else {
      result = Text.substr(0, start) + Put + Text.substr(start + Find.size());
      Position = static_cast<int32_t>(start + Put.size());
      return result;
    }
    Position = static_cast<int32_t>(result.size());
    return result;
  }
};

// The control painted in the highlight colours while it is asked about.
class THighlighted {
 public:
  explicit THighlighted(TControl* Control, bool WithText = false)
      : FControl(Control), FColor(Control->Color()), FFont(Control->Font()->Color()), FWithText(WithText) {
    FControl->SetColor(clHighlight);
    if (FWithText) FControl->Font()->SetColor(clHighlightText);
    FControl->Repaint();
  }
  ~THighlighted() {
    FControl->SetColor(FColor);
    if (FWithText) FControl->Font()->SetColor(FFont);
    FControl->Repaint();
  }
  THighlighted(const THighlighted&) = delete;
  THighlighted& operator=(const THighlighted&) = delete;

 private:
  TControl* FControl;
  TColor FColor, FFont;
  bool FWithText;
};

// An edit or memo: every occurrence of a text, or the whole text equal to another value. True when
// something was replaced.
template <class Edit>
bool ReplaceInEdit(Edit* edit, const TTextWalk& walk, bool IsText, bool TrimFirst, TAsker& ask) {
  AnsiString text = edit->Text();
  if (!IsText || walk.Find.empty()) {
    // One step: the whole text, an empty one shown by the highlight colour.
    if (IsText ? !text.empty() : text != walk.Find) return false;
    bool yes = false;
    if (text.empty()) {
      const THighlighted shown(edit);
      yes = ask.Confirmed();
    } else {
      edit->SetSelStart(0);
      edit->SetSelLength(static_cast<int32_t>(text.size()));
      yes = ask.Confirmed();
      edit->SetSelLength(0);
    }
    if (yes) edit->SetText(walk.Put);
    return yes;
  }
  // A single text line is replaced trimmed by the types that keep a part of it, as the record
  // value's own replace does.
  if (TrimFirst) TrimBlanks(text);
  bool replaced = false;
  int32_t position = 0;
  for (int32_t at = walk.Next(text, position); at >= 0 && !ask.Cancelled(); at = walk.Next(text, position)) {
    if (edit->Text() != text) edit->SetText(text);
    edit->SetSelStart(at);
    edit->SetSelLength(static_cast<int32_t>(walk.Find.size()));
    if (ask.Confirmed()) {
      text = walk.Replaced(text, at, position);
      edit->SetText(text);
      replaced = true;
    } else {
      position = at + static_cast<int32_t>(walk.Find.size());
    }
    edit->SetSelLength(0);
  }
  return replaced;
}

// The data cells of a grid, row by row: every occurrence of a text in a text cell, or the cells equal
// to the value by the field's type; a Record grid looks only at the columns of sub-field FieldID.
// True when something was replaced.
struct TGridSearch {
  int32_t Type = 0;
  int32_t FieldID = 0;
  int32_t SearchID = 0, ReplaceID = 0;
  const TListMain* List = nullptr;
  Variant ReplaceValue;
};

bool ReplaceInGrid(TCommonGrid* grid, const TGridSearch& s, const TTextWalk& walk, TAsker& ask) {
  auto* record = dynamic_cast<TAllGrid*>(grid);
  if (grid->EditorMode()) grid->SetEditorMode(false);
  bool replaced = false;
  int32_t col = grid->FixedCols(), row = grid->FixedRows(), position = 0;
  const auto nextCell = [&] {
    position = 0;
    if (++col < grid->ColCount()) return;
    col = grid->FixedCols();
    ++row;
  };
  while (row < grid->RowCount() && col < grid->ColCount() && !ask.Cancelled()) {
    if (record && (col < 1 || col > record->ColumnCount() || record->Column(col).FieldID != s.FieldID)) {
      nextCell();
      continue;
    }
    const AnsiString cell = grid->Cells(col, row);
    const bool inText = s.Type == ftv::ANSIString && !walk.Find.empty();
    int32_t at = -1;
    bool match = false;
    switch (s.Type) {
      case ftv::Integer:
        match = Trim(cell) == walk.Find;
        break;
      case ftv::ANSIString:
        at = inText ? walk.Next(cell, position) : -1;
        match = inText ? at >= 0 : cell.empty();
        break;
      case ftv::List:
        match = grid->Objects(col, row).AsInt() == s.SearchID;
        break;
      case ftv::Boolean:
        match = UpperCase(Trim(cell)) == walk.Find;
        break;
      default:
        break;
    }
    if (!match) {
      nextCell();
      continue;
    }
    grid->SetCol(col);
    grid->SetRow(row);
    grid->SetFoundText(col, row, inText ? at : 0, inText ? static_cast<int32_t>(walk.Find.size()) : -1);
    grid->Repaint();
    const bool yes = ask.Confirmed();
    grid->ClearFoundText();
    if (yes) {
      const AnsiString text = inText ? walk.Replaced(cell, at, position) : walk.Put;
      if (record)
        record->SetValue(col, row,
                         s.Type == ftv::Integer || s.Type == ftv::Boolean ? s.ReplaceValue : Variant(text));
      // A list grid keeps its items by their IDs: the cell takes the replacement item.
      else if (s.Type == ftv::List)
        grid->SetObjects(col, row, TObjSlot::FromInt(s.ReplaceID));
      if (!record)
        grid->SetCells(col, row, s.Type == ftv::List ? TListMain::GetIDName(s.List, s.ReplaceID) : text);
      grid->SetIsModified(true);
      replaced = true;
    } else if (inText) {
      position = at + static_cast<int32_t>(walk.Find.size());
    }
    if (!inText) nextCell();
    if (Application) Application->ProcessMessages();
  }
  return replaced;
}

}  // namespace

int32_t TDataControl::ReplaceData(const Variant& SearchValue, const Variant& ReplaceValue, bool IsCase,
                                  bool IsWord, bool /*IsShowDialog*/, int32_t FieldID, int32_t replaceType) {
  TAsker ask;
  TComponent* control = ValueControl();
  if (control == nullptr) return ask.Answer();
  if (CanFocus()) SetFocus();
  if (Application) Application->ProcessMessages();

  const TSingleBase* field =
      FManager && FManager->FDBContent ? FManager->FDBContent->SBFromID(FieldID) : nullptr;
  TListMain* list = nullptr;
  int32_t searchID = 0, replaceID = 0;
  if (field && field->FieldType == ftv::List) {
    if (FManager->FAllList) list = FManager->FAllList->GetListFromName(field->ListName[1]);
    searchID = list ? list->GetNameID(ValueText(SearchValue)) : -1;
    replaceID = list ? list->GetNameID(ValueText(ReplaceValue)) : -1;
  }
  const TVarType kind = SearchValue.VType();
  const bool isText = kind != varBoolean && kind != varInteger && kind != varSingle;
  TTextWalk walk{ValueText(SearchValue), ValueText(ReplaceValue),
                 (IsCase ? frMatchCase : 0u) | (IsWord ? frWholeWord : 0u), replaceType};
  // A long text is replaced occurrence by occurrence whatever the type, as the record value does.
  if (field && field->FieldType == ftv::Text) walk.Type = 0;
  const bool trimFirst =
      walk.Type != 0 && field && field->FieldType == ftv::ANSIString && field->ArraySize == 0;

  bool replaced = false;
  auto* grid = dynamic_cast<TCommonGrid*>(control);
  if (auto* label = dynamic_cast<TListLabel*>(control); label && label->FList) {
    if (label->Selection() == searchID) {
      bool yes = false;
      {
        const THighlighted shown(label, true);
        yes = ask.Confirmed();
      }
      if (yes) label->SetSelection(replaceID);
      replaced = yes;
    }
  } else if (auto* edit = dynamic_cast<TNEdit*>(control)) {
    replaced = ReplaceInEdit(edit, walk, isText, trimFirst, ask);
  } else if (auto* memo = dynamic_cast<TNMemo*>(control)) {
    replaced = ReplaceInEdit(memo, walk, isText, trimFirst, ask);
  } else if (auto* text = dynamic_cast<TTextCustom*>(control)) {
    replaced = ReplaceInEdit(text, walk, isText, trimFirst, ask);
  } else if (auto* check = dynamic_cast<TNCheckBox*>(control)) {
    if (check->Checked() == ValueFlag(SearchValue)) {
      bool yes = false;
      {
        const THighlighted shown(check);
        yes = ask.Confirmed();
      }
      if (yes) check->SetChecked(ValueFlag(ReplaceValue));
      replaced = yes;
    }
  } else if (grid && field) {
    replaced =
        ReplaceInGrid(grid, {field->FieldType, FieldID, searchID, replaceID, list, ReplaceValue}, walk, ask);
  } else {
    MessageDlg(StrUnknownReplaceControl, mtError, {mbOK});
    ask.Cancel();
  }
  if (replaced) MarkModified();
  if (auto* shown = dynamic_cast<TControl*>(control)) shown->Repaint();
  Update();
  DoExit();
  return ask.Answer();
}
