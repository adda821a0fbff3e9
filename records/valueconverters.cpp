// Converters of numbers, list items and texts between field types: each gives the rule for one cell
// and leaves the shapes (single values, arrays, ranges, atom lists) to ConvertValueCells.

#include <set>

#include "core/fielddelimiter.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "records/convertcells.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

bool IsReal(int32_t type) {
  return type == ftv::Real || type == ftv::RealUnits;
}

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

// The number is kept even when the cell is not defined, so a reader has to look at Defined first.
TCell NumberCell(double value, bool defined) {
  TCell cell;
  cell.Defined = defined;
  cell.Number = value;
  return cell;
}

// An empty text still gives a defined cell, unlike an undefined number.
TCell TextCell(const AnsiString& text) {
  TCell cell;
  cell.Defined = true;
  cell.Text = text;
  return cell;
}

AnsiString Trimmed(AnsiString text) {
  TrimBlanks(text);
  return text;
}

// A Real+units number in the main unit of its column.
double InMainUnit(const TSingleEntry& S, const TCell& cell, uint32_t column) {
  if (S.FFieldType != ftv::RealUnits || !cell.Defined) return cell.Number;
  // A single value has its unit in place 0 whatever column is asked for; an array has one for each
  // column.
  const uint32_t c = S.IsArrayValue() ? column : 0;
  return S.Recalculate(static_cast<float>(cell.Number), S.FUnitMeasure[c], S.FUnitPointer[c]);
}

// Every text of a string list, each after the first preceded by the delimiter.
AnsiString JoinedStrings(const TStringList& strings, const AnsiString& delimiter) {
  AnsiString text;
  for (int32_t k = 0; k < strings.Count(); ++k)
    text += (k > 0 ? delimiter : AnsiString()) + strings.Strings(k);
  return text;
}

// Each of the last rows of D (one a row of S) takes the further non-empty cells of S's row.
void AppendFurtherCells(TSingleEntry& D, const TSingleEntry& S) {
  const uint32_t ends = S.FIsRange ? 2 : 1, perRow = S.FArraySize * ends;
  // With two rows present before and three added, D has 5 and S has 3, so the new rows start at
  // index 2.
  const int32_t first = D.FNRow - S.FNRow;
  for (uint32_t r = 0; r < S.FNRow; ++r) {
    AnsiString text = D.FStrings->Strings(first + static_cast<int32_t>(r));
    for (uint32_t c = 1; c < S.FArraySize; ++c) {
      // Only low ends are taken from a range. Blank cells are left out, so a row of "a", "" and
      // "c" becomes "a c" with a single blank.
      const auto k = static_cast<int32_t>(r * perRow + c * ends);
      const AnsiString further = k < S.FStrings->Count() ? Trimmed(S.FStrings->Strings(k)) : AnsiString();
      if (!further.empty()) text += " " + further;
    }
    D.FStrings->SetStrings(first + static_cast<int32_t>(r), text);
  }
}

// Both values are single numbers without a range, and not both atom-assigned: the cell conversion
// then comes down to its one low end.
bool SingleEnds(const TSingleEntry& D, const TSingleEntry& S) {
  return !D.IsArrayValue() && !S.IsArrayValue() && !D.FIsRange && !S.FIsRange &&
         !(D.FIsAtomAssigned && S.FIsAtomAssigned);
}

}  // namespace

// Handles the four pairings of plain numbers and numbers with units. Units are settled before the
// cells are converted. Between two unit fields the number passes unchanged because its unit comes
// along; into a plain field it is brought to the main unit, since no unit can be kept there.
bool TSingleEntry::RealToReal(const TSingleEntry& S) {
  if (!IsReal(FFieldType) || !IsReal(S.FFieldType)) return false;
  const bool units = FFieldType == ftv::RealUnits;
  // A plain number brings no unit, so every column is set to measure 1 and no earlier unit stays
  // behind.
  if (units && S.FFieldType == ftv::Real) FUnitMeasure.fill(1);
  if (units && S.FFieldType == ftv::RealUnits) {
    FUnitMeasure = S.FUnitMeasure;
    for (size_t c = 0; c < FUnitPointer.size(); ++c) {
      // The measure just copied counts within the source's unit list, so that list must come with
      // it. The field definition changes as a result and is marked modified.
      if (S.FUnitPointer[c] != nullptr && S.FUnitPointer[c] != FUnitPointer[c]) {
        FUnitPointer[c] = S.FUnitPointer[c];
        if (FSingleField != nullptr) FSingleField->FIsModified = true;
      }
      if (FUnitPointer[c] != nullptr && FSingleField != nullptr)
        FSingleField->ListName[c + 1] = FUnitPointer[c]->ListName();
    }
  }
  const bool toMain = !units && S.FFieldType == ftv::RealUnits;
  if (!units && !toMain && SingleEnds(*this, S)) {
    // One number into another of the same form, as the cells below would take it: record copies do
    // this for every number.
    FR[0] = CellReal(NumberCell(S.FR[0], S.FR[0] != UndefReal));
    return true;
  }
  return ConvertValueCells(*this, S, THighEnd::FromSource, [&](const TCell& raw, uint32_t column) {
    return toMain ? NumberCell(InMainUnit(S, raw, column), raw.Defined) : raw;
  });
}

// Numbers with units go through the main unit first, as an integer field keeps no unit. The
// fraction is still present in the cell handed back here; making it an integer is left to the cell
// conversion.
bool TSingleEntry::RealToInteger(const TSingleEntry& S) {
  if (FFieldType != ftv::Integer || !IsReal(S.FFieldType)) return false;
  return ConvertValueCells(*this, S, THighEnd::FromSource, [&](const TCell& raw, uint32_t column) {
    return NumberCell(InMainUnit(S, raw, column), raw.Defined);
  });
}

bool TSingleEntry::IntegerToInteger(const TSingleEntry& S) {
  const bool integers = FFieldType == ftv::Integer && S.FFieldType == ftv::Integer;
  // Item numbers can be copied as they are only when both columns use the same list. Different
  // lists are refused here and handled by ListToList, which goes by name.
  const bool sameList =
      FFieldType == ftv::List && S.FFieldType == ftv::List && FUnitPointer[0] == S.FUnitPointer[0];
  if (!integers && !sameList) return false;
  if (SingleEnds(*this, S)) {
    FL[0] = CellInteger(NumberCell(S.FL[0], S.FL[0] != UndefInteger));  // as the cells below take it
    return true;
  }
  return ConvertValueCells(*this, S, THighEnd::FromSource, [](const TCell& raw, uint32_t) { return raw; });
}

bool TSingleEntry::IntegerToReal(const TSingleEntry& S) {
  if (!IsReal(FFieldType) || S.FFieldType != ftv::Integer) return false;
  FUnitMeasure.fill(1);
  return ConvertValueCells(*this, S, THighEnd::FromSource, [](const TCell& raw, uint32_t) {
    // The cast to float rounds large integers: 16777217 becomes 16777216, because a float holds 24
    // significant bits.
    return NumberCell(static_cast<float>(raw.Number), raw.Defined);
  });
}

bool TSingleEntry::RealToString(const TSingleEntry& S) {
  if (FFieldType != ftv::ANSIString || !IsReal(S.FFieldType)) return false;
  return ConvertValueCells(*this, S, THighEnd::FromSource, [&](const TCell& raw, uint32_t column) {
    // The number is written as stored, not in the main unit, because its unit name follows.
    AnsiString text = raw.Defined ? RealToText(static_cast<float>(raw.Number)) : AnsiString();
    const uint32_t c = S.IsArrayValue() ? column : 0;
    // An undefined number stays an empty text and does not become a bare unit name. The name is
    // added without a blank, so 5 with unit mg reads "5mg".
    if (S.FFieldType == ftv::RealUnits && S.FUnitPointer[c] != nullptr && !text.empty())
      text += S.FUnitPointer[c]->GetIDName(S.FUnitMeasure[c]);
    return TextCell(text);
  });
}

bool TSingleEntry::IntegerToString(const TSingleEntry& S) {
  if (FFieldType != ftv::ANSIString || S.FFieldType != ftv::Integer) return false;
  return ConvertValueCells(*this, S, THighEnd::FromSource, [](const TCell& raw, uint32_t) {
    // The cast matters for the text: std::to_string of an integer gives "5", of a floating-point
    // number "5.000000".
    return TextCell(raw.Defined ? AnsiString(std::to_string(static_cast<int32_t>(raw.Number)))
                                : AnsiString());
  });
}

// The flag tells whether a number is present, not whether it differs from zero: a stored 0 gives
// true and an undefined number gives false. The cell itself is defined in both cases.
bool TSingleEntry::DigitToBoolean(const TSingleEntry& S) {
  const bool digits = IsReal(S.FFieldType) || S.FFieldType == ftv::Integer || S.FFieldType == ftv::List;
  if (FFieldType != ftv::Boolean || !digits) return false;
  return ConvertValueCells(*this, S, THighEnd::SameAsLow, [](const TCell& raw, uint32_t) {
    TCell cell;
    cell.Defined = true;
    cell.Flag = raw.Defined;
    return cell;
  });
}

// Reads texts as numbers. In a single value an unreadable text makes the result false, although
// the value has then already been set from an undefined cell. From array to array such cells just
// become undefined and the conversion still succeeds: "12", "abc" and "" give 12 and two undefined
// cells.
bool TSingleEntry::StringToDigit(const TSingleEntry& S) {
  if (FFieldType == ftv::PackedArray) return StringsToPacked(S);
  if (!(IsReal(FFieldType) || FFieldType == ftv::Integer) || S.FFieldType != ftv::ANSIString) return false;
  if (FFieldType == ftv::RealUnits) FUnitMeasure.fill(1);
  bool read = true;
  const bool integer = FFieldType == ftv::Integer;
  const bool done = ConvertValueCells(*this, S, THighEnd::FromSource, [&](const TCell& raw, uint32_t) {
    const AnsiString text = Trimmed(raw.Text);
    if (text.empty() || text == "???") return TCell{};
    bool ok;
    double value = 0;
    if (integer) {
      int32_t i = UndefInteger;
      ok = TextToInt(text, i);
      value = i;
      // A text that reads as the undefined mark itself is refused, since it would later be taken
      // for a missing number.
      ok = ok && i != UndefInteger;
    } else {
      ok = TextToReal(text, value) && !IsUndefReal(value);
    }
    if (!ok) {
      read = false;
      return TCell{};
    }
    return NumberCell(value, true);
  });
  if (!done) return false;
  return read || (IsArrayValue() && S.IsArrayValue());
}

bool TSingleEntry::StringToBoolean(const TSingleEntry& S) {
  if (FFieldType != ftv::Boolean || S.FFieldType != ftv::ANSIString) return false;
  return ConvertValueCells(*this, S, THighEnd::SameAsLow, [](const TCell& raw, uint32_t) {
    const AnsiString text = Trimmed(raw.Text);
    TCell cell;
    cell.Defined = true;
    // Only the first character after trimming decides: an F in either case or a blank text gives
    // false, and everything else gives true, including "no" and "0".
    cell.Flag = !text.empty() && text[0] != 'F' && text[0] != 'f';
    return cell;
  });
}

// Three ways lead through here: single to single directly, array to single by joining, and the
// rest through ConvertValueCells. Two atom-assigned single values take the last way, because the
// direct copy does not carry the atoms over.
bool TSingleEntry::StringToString(const TSingleEntry& S) {
  if (!IsStringType(FFieldType) || !IsStringType(S.FFieldType)) return false;
  if (!S.IsArrayValue() && !IsArrayValue() && !(FIsAtomAssigned && S.FIsAtomAssigned)) {
    // One text into another, as the cells below would take it (the low end, and the high end or
    // the low one again for a range), trimmed in place: record copies do this for every text.
    FS[0].assign(BlanksTrimmed(S.FS[0]));
    if (FIsRange) FS[1].assign(BlanksTrimmed(S.FS[S.FIsRange ? 1 : 0]));
    return true;
  }
  if (S.IsArrayValue() && !IsArrayValue()) {
    if (!S.FStrings) return false;
    // In a range array the first two strings are the low and high end of the first cell, so that
    // cell becomes the range and the others are dropped.
    if (S.FIsRange && S.FStrings->Count() >= 2) {
      FS = {Trimmed(S.FStrings->Strings(0)), Trimmed(S.FStrings->Strings(1))};
    } else {
      AnsiString text = Trimmed(JoinedStrings(*S.FStrings, FieldDelimiter()));
      // The joined text is limited to 255 characters; from 256 on it is cut.
      if (text.size() >= 256) text.resize(255);
      FS = {text, S.FIsRange ? AnsiString() : text};
    }
    // Without a range both places hold the same text, so no old high end is left behind.
    if (!FIsRange) FS[1] = FS[0];
    // The joined value has a single assignment, which is taken from the first row of the source.
    if (FIsAtomAssigned && S.FIsAtomAssigned && FAAss)
      if (const TRowAssignment atoms = S.ReturnAssignment(1)) FAAss->Assign(*atoms.get());
    return true;
  }
  if (!ConvertValueCells(*this, S, THighEnd::FromSource,
                         [](const TCell& raw, uint32_t) { return TextCell(Trimmed(raw.Text)); }))
    return false;
  // A plain one-column array takes each source row whole: its further cells after blanks.
  if (S.IsArrayValue() && IsArrayValue() && FArraySize == 1 && !FIsRange && !FIsAtomAssigned)
    AppendFurtherCells(*this, S);
  return true;
}

// Turns texts into items of this column's list through SetName, which gives the item number to
// store. A column without a list gets undefined cells. As SetName can change a list, changed ones
// are written to file before returning.
bool TSingleEntry::StringToList(const TSingleEntry& S) {
  if (FFieldType != ftv::List || !IsStringType(S.FFieldType)) return false;
  const bool joined = S.IsArrayValue() && !IsArrayValue();
  const auto itemOf = [this](const AnsiString& text, uint32_t column) {
    TListMain* list = FUnitPointer[IsArrayValue() ? column : 0];
    const int32_t id = list != nullptr ? list->SetName(text, UndefReal, UndefReal, true) : UndefInteger;
    return NumberCell(id, id != UndefInteger);
  };
  bool result;
  if (joined) {
    if (!S.FStrings) return false;
    AnsiString text;
    // An array going into a single value names one item: its strings are joined with blanks, so
    // "acetic" and "acid" look up "acetic acid".
    for (int32_t k = 0; k < S.FStrings->Count(); ++k) text += (k > 0 ? " " : "") + S.FStrings->Strings(k);
    FL = {CellInteger(itemOf(text, 0)), UndefInteger};
    result = true;
  } else {
    result = ConvertValueCells(*this, S, THighEnd::Undefined,
                               [&](const TCell& raw, uint32_t column) { return itemOf(raw.Text, column); });
  }
  // Several columns may share one list; the set makes sure that it is saved once and not once for
  // each column.
  std::set<TListMain*> saved;
  for (TListMain* list : FUnitPointer)
    if (list != nullptr && list->Modified() && saved.insert(list).second) list->SaveToFile();
  return result;
}

// Names come from the source's list, the first of which must exist. A later column without a list
// gives empty texts and does not stop the conversion.
bool TSingleEntry::ListToString(const TSingleEntry& S) {
  if (!IsStringType(FFieldType) || S.FFieldType != ftv::List || S.FUnitPointer[0] == nullptr) return false;
  return ConvertValueCells(*this, S, THighEnd::SameAsLow, [&](const TCell& raw, uint32_t column) {
    const TListMain* list = S.FUnitPointer[S.IsArrayValue() ? column : 0];
    return TextCell(raw.Defined && list != nullptr ? list->GetIDName(static_cast<int32_t>(raw.Number))
                                                   : AnsiString());
  });
}

// Carries items over by name, because the same number stands for different items in two lists. A
// shared list is refused, since IntegerToInteger can then copy the numbers directly.
bool TSingleEntry::ListToList(const TSingleEntry& S) {
  if (FFieldType != ftv::List || S.FFieldType != ftv::List || FUnitPointer[0] == nullptr ||
      S.FUnitPointer[0] == nullptr || FUnitPointer[0] == S.FUnitPointer[0])
    return false;
  float a = UndefReal, b = UndefReal;  // the factors of the last defined item read
  return ConvertValueCells(*this, S, THighEnd::FromSource, [&](const TCell& raw, uint32_t column) {
    const bool array = S.IsArrayValue();
    const TListMain* from = S.FUnitPointer[array ? column : 0];
    TListMain* to = FUnitPointer[IsArrayValue() ? column : 0];
    AnsiString name;
    if (raw.Defined && from != nullptr) {
      const auto id = static_cast<int32_t>(raw.Number);
      name = from->GetIDName(id);
      float av, bv;
      // The factors are read into locals first, so that a and b change only when the item really
      // has them.
      if (from->GetABValue(id, av, bv)) {
        a = av;
        b = bv;
      }
    }
    // The target list gets the name together with the factors and gives back its own number, which
    // may differ from the source's. Without a target list the cell becomes undefined.
    const int32_t id = to != nullptr ? to->SetName(name, a, b, true) : UndefInteger;
    return NumberCell(id, id != UndefInteger);
  });
}
