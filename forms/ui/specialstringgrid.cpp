#include "forms/ui/specialstringgrid.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

namespace {

constexpr char RangeMark[] = "...";

// Cell texts of a range joined as the grid shows them.
AnsiString JoinRange(const AnsiString& First, const AnsiString& Last) {
  return First + RangeMark + Last;
}

float ReadFloat(const uint8_t* At) {
  float value;
  std::memcpy(&value, At, sizeof value);
  return value;
}

int32_t ReadInt(const uint8_t* At) {
  int32_t value;
  std::memcpy(&value, At, sizeof value);
  return value;
}

void WriteFloat(uint8_t* At, float Value) {
  std::memcpy(At, &Value, sizeof Value);
}
void WriteInt(uint8_t* At, int32_t Value) {
  std::memcpy(At, &Value, sizeof Value);
}

bool IsRealType(int32_t Type) {
  return Type == ftv::Real || Type == ftv::RealUnits;
}

// A Boolean cell: empty false, a leading part of TRUE or FALSE; anything else does not read.
bool ReadBoolean(const AnsiString& Text, bool& Value) {
  const AnsiString s = UpperCase(Trim(Text));
  Value = false;
  if (s.empty()) return true;
  if (AnsiString("TRUE").starts_with(s)) {
    Value = true;
    return true;
  }
  return AnsiString("FALSE").starts_with(s);
}

// An integer cell with ranges: empty gives two undefined ends, "a...b" both ends, "a" one for both.
bool ReadIntegerRange(const AnsiString& Text, int32_t& First, int32_t& Last) {
  const AnsiString s = Trim(Text);
  First = Last = UndefInteger;
  if (s.empty()) return true;
  const size_t mark = s.find(RangeMark);
  if (mark == AnsiString::npos) {
    if (!TextToInt(s, First)) return false;
    Last = First;
    return true;
  }
  return TextToInt(s.substr(0, mark), First) && TextToInt(s.substr(mark + 3), Last);
}

}  // namespace

TSpecialStringGrid::TSpecialStringGrid(TComponent* AOwner, TDBManager* AManager,
                                       const TSingleForm& ASingleForm)
    : TCommonGrid(AOwner, AManager, ASingleForm),
      FCommands(
          *this, [this](TSingleEntry* SEntry) { return GetData(SEntry); },
          [this](TSingleEntry* SEntry) { SetData(SEntry); }) {
  FColN = 0;
  FRowN = 0;
  SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goDrawFocusSelected | goColSizing |
             goRowMoving | goColMoving | goEditing | goTabs | goAlwaysShowEditor);
  // Chosen exact values are copied from reals, and from reals with units of one or two columns.
  const int32_t type = FCommands.FieldType();
  const bool selected = type == ftv::Real || (type == ftv::RealUnits && DataColumns() <= 2);
  FCommands.MakeMenu(
      [this](TObject* Sender) { GridPopupCommand(Sender); },
      selected ? TNotifyEvent([this](TObject* Sender) { SelectedValuesClick(Sender); }) : TNotifyEvent());
}

TSpecialStringGrid::~TSpecialStringGrid() = default;

float TSpecialStringGrid::StoreValue(int64_t Index) const {
  return std::bit_cast<float>(FRealStore->GetData(static_cast<uint32_t>(Index)));
}

float TSpecialStringGrid::ExactEnd(intptr_t Index, float Shown, const TListMain* Units, bool& Changed) const {
  const bool converted = Units && FLastList != FRealStoreList;
  auto convert = [&](float v, int32_t from, int32_t to) {
    return converted && !IsUndefReal(v) ? static_cast<float>(Units->Recalculate(v, from, to)) : v;
  };
  if (FRealStore && Index > 0 && Index <= static_cast<intptr_t>(FRealStore->MaxIndex())) {
    const float stored = StoreValue(Index);
    // Compared in the unit the cell shows: a number that went through another unit's rounded text
    // would otherwise drift from its stored value on every switch.
    if (RealsEqualAsText(FSingleForm.FRealStyle, Shown, convert(stored, FRealStoreList, FLastList)))
      return stored;
  }
  Changed = true;
  return convert(Shown, FLastList, FRealStoreList);
}

void TSpecialStringGrid::SetData(TSingleEntry* SEntry) {
  if (!SEntry) return;
  if (DataColumns() != SEntry->FArraySize) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return;
  }
  const int32_t first = FixedRows();
  for (int32_t r = first; r < RowCount(); ++r) FreeRowAtoms(r);
  SetRowCount(first + 1);
  for (int32_t c = FixedCols(); c < ColCount(); ++c) {
    SetCells(c, first, " ");
    SetObjects(c, first, nullptr);
  }
  const int32_t type = SEntry->FFieldType;
  const int32_t rows = SEntry->FNRow;
  const bool range = SEntry->FIsRange;
  const int32_t columns = DataColumns();
  const bool hasRows = (type == ftv::ANSIString ? SEntry->FStrings != nullptr : SEntry->FRows != nullptr);
  if (hasRows && (type != ftv::List || SEntry->FUnitPointer[0])) {
    if (type == ftv::RealUnits) {
      FSingleForm.FRealStyle = -2;
      FRealStoreList = FLastList = SEntry->FUnitMeasure[0];
    }
    if (IsRealType(type)) {
      const uint64_t size = uint64_t(columns) * uint64_t(std::max(rows, 0)) * (range ? 2 : 1);
      if (!FRealStore) FRealStore = std::make_unique<TLongListar>(0);
      if (size > 0xFFFFFFFFu || !FRealStore->ReDim(static_cast<uint32_t>(size))) FRealStore.reset();
    }
    SetRowCount(first + std::max(rows, 1));
    uint32_t next = 1;  // the next store entry
    int32_t text = 0;   // the next string of a text array
    const uint32_t ends = range ? 2 : 1;
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t gridRow = first + r;
      SetCells(0, gridRow, " ");
      const uint8_t* row = SEntry->FRows ? SEntry->FRows->ItemPtr(static_cast<uint32_t>(r + 1)) : nullptr;
      TListar* atoms = nullptr;
      for (int32_t c = 0; c < columns; ++c) {
        const int32_t gridCol = FixedCols() + c;
        AnsiString cell;
        TObjSlot object;
        switch (type) {
          case ftv::Real:
          case ftv::RealUnits: {
            float low = ReadFloat(row + c * ends * 4);
            float high = range ? ReadFloat(row + (c * 2 + 1) * 4) : low;
            cell = RealToTextStyle(FSingleForm.FRealStyle, low);
            if (range) cell = JoinRange(cell, RealToTextStyle(FSingleForm.FRealStyle, high));
            if (!cell.empty() && FRealStore) {
              object = TObjSlot::FromInt(next);
              FRealStore->PutData(next++, std::bit_cast<int32_t>(low));
              if (range) FRealStore->PutData(next++, std::bit_cast<int32_t>(high));
            }
            break;
          }
          case ftv::Integer: {
            auto show = [](int32_t v) { return v == UndefInteger ? AnsiString() : IntToStr(v); };
            cell = show(ReadInt(row + c * ends * 4));
            if (range) cell = JoinRange(cell, show(ReadInt(row + (c * 2 + 1) * 4)));
            break;
          }
          case ftv::ANSIString: {
            TStringList& strings = *SEntry->FStrings;
            if (c == 0 && text < strings.Count()) atoms = strings.Objects(text).As<TListar>();
            cell = text < strings.Count() ? strings.Strings(text) : AnsiString();
            ++text;
            if (range) {
              cell = JoinRange(cell, text < strings.Count() ? strings.Strings(text) : AnsiString());
              ++text;
            }
            break;
          }
          case ftv::List: {
            const int32_t id = ReadInt(row + c * ends * 4);
            cell = TListMain::GetIDName(SEntry->FUnitPointer[static_cast<size_t>(c)], id);
            if (!cell.empty()) object = TObjSlot::FromInt(id);
            break;
          }
          case ftv::Boolean:
            cell = row[c] != 0 ? "True" : "False";
            break;
          default:
            break;
        }
        SetCells(gridCol, gridRow, cell);
        SetObjects(gridCol, gridRow, object);
      }
      if (SEntry->FIsAtomAssigned && type != ftv::ANSIString &&
          static_cast<size_t>(r) < SEntry->FRowAtoms.size())
        atoms = SEntry->FRowAtoms[static_cast<size_t>(r)].get();
      if (SEntry->FIsAtomAssigned && atoms) {
        auto* copy = new TListar(0);
        copy->Assign(*atoms);
        SetObjects(0, gridRow, copy);
      }
    }
    if (rows == 0)
      for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, first, " ");
  }
  SetVisible(hasRows && rows > 0);
  if (!Visible() && (IsRealType(type) || type == ftv::Integer))
    for (int32_t c = FixedCols(); c < ColCount(); ++c) SetObjects(c, first, nullptr);
  FIsModified = false;
}

bool TSpecialStringGrid::GetData(TSingleEntry* SEntry) {
  if (!SEntry) return false;
  if (DataColumns() != SEntry->FArraySize) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return false;
  }
  bool result = true;
  SEntry->EntryZero(false, "");
  const int32_t first = FixedRows();
  const int32_t rows = RowCount() - first;
  if (!Visible() || rows <= 0) return true;
  const int32_t type = SEntry->FFieldType;
  const bool range = SEntry->FIsRange;
  const int32_t columns = DataColumns();
  const uint32_t ends = range ? 2 : 1;
  const bool atomAssigned = SEntry->FIsAtomAssigned;
  if (type == ftv::ANSIString) {
    if (!SEntry->FStrings) return false;
    SEntry->FStrings->Clear();
  } else {
    if (!SEntry->FRows) SEntry->FRows = std::make_unique<TVirtArray>(0, SEntry->RowCellSize());
    if (!SEntry->FRows->ReDim(static_cast<uint32_t>(rows))) return false;
  }
  if (type == ftv::RealUnits) SEntry->FUnitMeasure[0] = FRealStoreList;
  const TListMain* units = type == ftv::RealUnits ? SEntry->FUnitPointer[0] : nullptr;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t gridRow = first + r;
    uint8_t* row = type == ftv::ANSIString ? nullptr : SEntry->FRows->ItemPtr(static_cast<uint32_t>(r + 1));
    for (int32_t c = 0; c < columns; ++c) {
      const int32_t gridCol = FixedCols() + c;
      const AnsiString cell = Cells(gridCol, gridRow);
      switch (type) {
        case ftv::Real:
        case ftv::RealUnits: {
          double low = UndefReal, high = UndefReal;
          if (!TextToRange(cell, low, high)) {
            result = false;
            low = high = UndefReal;
          }
          const intptr_t index = Objects(gridCol, gridRow).AsInt();
          bool changed = false;
          const float first32 = ExactEnd(index, static_cast<float>(low), units, changed);
          const float last32 =
              range ? ExactEnd(index > 0 ? index + 1 : 0, static_cast<float>(high), units, changed) : first32;
          if (changed) FIsModified = true;
          WriteFloat(row + c * ends * 4, first32);
          if (range) WriteFloat(row + (c * 2 + 1) * 4, last32);
          break;
        }
        case ftv::Integer: {
          int32_t low = UndefInteger, high = UndefInteger;
          if (range) {
            if (!ReadIntegerRange(cell, low, high)) {
              result = false;
              low = high = UndefInteger;
            }
            WriteInt(row + c * 8, low);
            WriteInt(row + c * 8 + 4, high);
          } else {
            if (!TextToInt(cell, low)) {
              result = false;
              low = UndefInteger;
            }
            WriteInt(row + c * 4, low);
          }
          break;
        }
        case ftv::ANSIString: {
          AnsiString low = Trim(cell), high;
          if (range) {
            const size_t mark = low.find(RangeMark);
            if (mark == AnsiString::npos) {
              high = low;
            } else {
              high = Trim(low.substr(mark + 3));
              low = Trim(low.substr(0, mark));
            }
          }
          const int32_t at = SEntry->FStrings->Add(low);
          if (c == 0 && atomAssigned) {
            auto* copy = new TListar(0);
            if (const TListar* atoms = RowAtoms(gridRow)) copy->Assign(*atoms);
            SEntry->FStrings->SetObjects(at, copy);
          }
          if (range) SEntry->FStrings->Add(high);
          break;
        }
        case ftv::List: {
          const auto id = static_cast<int32_t>(Objects(gridCol, gridRow).AsInt());
          WriteInt(row + c * ends * 4, id);
          if (range) WriteInt(row + (c * 2 + 1) * 4, id);
          break;
        }
        case ftv::Boolean: {
          bool value = false;
          if (!ReadBoolean(cell, value)) result = false;
          row[c] = value ? 1 : 0;
          break;
        }
        default:
          break;
      }
    }
    if (atomAssigned && type != ftv::ANSIString) {
      auto copy = std::make_unique<TListar>(0);
      if (const TListar* atoms = RowAtoms(gridRow)) copy->Assign(*atoms);
      SEntry->FRowAtoms.push_back(std::move(copy));
    }
  }
  SEntry->FNRow = static_cast<uint16_t>(rows);
  return result;
}

void TSpecialStringGrid::AssignArrays(TSpecialStringGrid* Source) {
  if (!Source || Source->ColCount() != ColCount()) return;
  FRealStoreList = FLastList = Source->FRealStoreList;
  FManager = Source->FManager;
  FSingleForm = Source->FSingleForm;
  if (Source->FRealStore) {
    if (!FRealStore) FRealStore = std::make_unique<TLongListar>(0);
    FRealStore->Assign(*Source->FRealStore);
  } else {
    FRealStore.reset();
  }
  CopyRowsFrom(*Source);
  SetVisible(true);
  FIsModified = false;
}

bool TSpecialStringGrid::RecalculateList(int32_t NewListItem) {
  if (!FManager) return false;
  bool result = true;
  const TSingleBase* field =
      FManager->FDBContent ? FManager->FDBContent->SBFromID(FSingleForm.FFieldID) : nullptr;
  const TListMain* list = UnitList();
  const bool range = field && (field->TypeFlag & tfRange);
  if (Visible() && RowCount() > FixedRows() && list) {
    const int32_t style = FSingleForm.FRealStyle;
    for (int32_t r = FixedRows(); r < RowCount(); ++r)
      for (int32_t c = FixedCols(); c < ColCount(); ++c) {
        double low = UndefReal, high = UndefReal;
        if (!TextToRange(Cells(c, r), low, high)) {
          result = false;
          continue;
        }
        const intptr_t index = Objects(c, r).AsInt();
        bool changed = false;
        float first = ExactEnd(index, static_cast<float>(low), list, changed);
        float last =
            range ? ExactEnd(index > 0 ? index + 1 : 0, static_cast<float>(high), list, changed) : first;
        auto toNew = [&](float v) {
          return IsUndefReal(v) ? v : static_cast<float>(list->Recalculate(v, FRealStoreList, NewListItem));
        };
        low = toNew(first);
        high = toNew(last);
        AnsiString text = RealToTextStyle(style, static_cast<float>(low));
        if (range) text = JoinRange(text, RealToTextStyle(style, static_cast<float>(high)));
        SetCells(c, r, text);
      }
  } else {
    FRealStoreList = NewListItem;
  }
  FLastList = NewListItem;
  return result;
}

void TSpecialStringGrid::DeleteRow(int32_t ARow) {
  const bool editing = EditorMode();
  if (editing) HideEditor();
  TCommonGrid::DeleteRow(ARow);
  if (Row() >= RowCount()) SetRow(RowCount() - 1);
  if (editing && Visible()) ShowEditor();
}

AnsiString TSpecialStringGrid::GetEditText(int32_t ACol, int32_t ARow) {
  SGetStore = TCommonGrid::GetEditText(ACol, ARow);
  return SGetStore;
}

void TSpecialStringGrid::SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) {
  if (FCanModify) {
    TCommonGrid::SetEditText(ACol, ARow, Value);
    if (Value != SGetStore) FIsModified = true;
  } else {
    TCommonGrid::SetEditText(ACol, ARow, SGetStore);
  }
}

void TSpecialStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbRight) MouseToCell(X, Y, FColStore, FRowStore);
  TCommonGrid::MouseDown(Button, Shift, X, Y);
}
