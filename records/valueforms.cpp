// A value as one number, as a yes/no, as a multi-line text and as a one-line text.

#include <cstring>

#include "core/textutils.h"
#include "core/undef.h"
#include "formats/sdfwrite.h"
#include "molecule/elements.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strtable.h"
#include "records/recordstrings.h"
#include "records/singleentry.h"
#include "records/valuetext.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/plugintypes.h"

namespace {

// FillStringList steps over this mark by a fixed 2 characters, so its length must not change on
// its own.
const AnsiString CRLF = "\r\n";

// The number of a range: the midpoint of two defined ends, else the defined low end, else the high end.
float RangeNumber(float low, float high, bool isRange) {
  if (!isRange) return low;
  // Ends 2 and 6 give 4; an undefined low end with a high end of 6 gives 6. With both ends
  // undefined the high one is returned, which is UndefReal again.
  if (low != UndefReal && high != UndefReal) return (low + high) / 2;
  return low != UndefReal ? low : high;
}

template <class T>
T CellAt(const TVirtArray& rows, uint32_t row, uint32_t index) {
  T value;
  std::memcpy(&value, rows.ItemPtr(row) + index * sizeof(T), sizeof(T));
  return value;
}

AnsiString PadLeft(const AnsiString& text, size_t width) {
  // Text that is already too wide is returned whole, so a long number pushes its line out of step
  // rather than losing digits.
  return text.size() >= width ? text : AnsiString(width - text.size(), ' ') + text;
}

AnsiString PadRight(const AnsiString& text, size_t width) {
  return text.size() >= width ? text : text + AnsiString(width - text.size(), ' ');
}

AnsiString RealText(float value) {
  return value == UndefReal ? AnsiString("???") : RealToText(value);
}

AnsiString IntegerText(int32_t value) {
  return value == UndefInteger ? AnsiString("???") : std::to_string(value);
}

AnsiString DateText(double value) {
  return IsUndefReal(value) ? AnsiString("???") : DateToStr(value);
}

// "    ##atoms:" and each atom right-aligned in 6 after two blanks.
AnsiString AtomListText(const TListar* atoms) {
  // A null list still gives the mark, with no atoms after it. Atom 12 adds "  " and "    12",
  // eight characters in all.
  AnsiString text = GetResString(sAtomsMark);
  if (atoms != nullptr)
    for (uint32_t i = 1; i <= atoms->MaxIndex(); ++i)
      text += "  " + PadLeft(std::to_string(atoms->GetData(i)), 6);
  return text;
}

// A cell of numbers: the low end padded to the width, for a range "..." and the high end.
AnsiString NumberCell(const AnsiString& low, const AnsiString& high, bool isRange, size_t width) {
  AnsiString text = PadLeft(low, width);
  if (isRange) text += "..." + PadRight(high, width);
  return text;
}

}  // namespace

float TSingleEntry::Recalculate(float Value, int32_t ItemID, const TListMain* ListID) const {
  // A value without a unit, without a list or without a number passes through unchanged, so the
  // undefined marker is never scaled.
  if (ItemID == UndefInteger || Value == UndefReal || ListID == nullptr) return Value;
  return static_cast<float>(ListID->Recalculate(Value, ItemID, 1));
}

// Arrays answer with the first cell of their first row. Reading is not free of side effects:
// string types overwrite FR, and arrays of booleans and dates overwrite FB and FD, which is why
// the method is not const.
float TSingleEntry::AsSingle() {
  const bool array = IsArrayValue();
  switch (FFieldType) {
    case ftv::Structure:
      FMolecule->DetermineFormula();
      return FMolecule->MolWeight();
    case ftv::ChemStructure:
      if (array || !FMolecule) return UndefReal;
      FMolecule->DetermineFormula();
      return FMolecule->MolWeight();
    case ftv::BruttoFormula: {
      // The sum runs in double and is narrowed once at the end. Two hydrogens and one oxygen give
      // about 2 * 1.008 + 15.999 = 18.015; a formula with no elements gives 0, not UndefReal.
      double mass = 0;
      for (int k = 0; k < FFormula->ND; ++k)
        mass += TAtomTableLookups::MassOfAtom(FFormula->EList[k]) * FFormula->ENumber[k];
      return static_cast<float>(mass);
    }
    case ftv::Real:
    case ftv::RealUnits: {
      float value;
      if (array) {
        // CellAt reads memory directly, so the row count, the buffer and its highest index are all
        // tested before row 1 is touched.
        if (FNRow == 0 || !FRows || FRows->MaxIndex() == 0) return UndefReal;
        // The second item is the high end only in a range; otherwise it would belong to the next
        // column or lie beyond the row.
        value = RangeNumber(CellAt<float>(*FRows, 1, 0), FIsRange ? CellAt<float>(*FRows, 1, 1) : UndefReal,
                            FIsRange);
      } else {
        value = RangeNumber(FR[0], FR[1], FIsRange);
      }
      // The conversion is applied to the one resulting number, after the midpoint is taken, and
      // with the unit of the first column.
      return FFieldType == ftv::RealUnits ? Recalculate(value, FUnitMeasure[0], FUnitPointer[0]) : value;
    }
    case ftv::Integer:
      if (array) {
        if (FNRow == 0 || !FRows || FRows->MaxIndex() == 0) return UndefReal;
        // Both ends are converted before RangeNumber sees them, because it tests against UndefReal
        // and would take a raw integer marker for a number. Ends 3 and 4 give 3.5.
        return RangeNumber(IntToRealUndef(CellAt<int32_t>(*FRows, 1, 0)),
                           FIsRange ? IntToRealUndef(CellAt<int32_t>(*FRows, 1, 1)) : UndefReal, FIsRange);
      }
      return RangeNumber(IntToRealUndef(FL[0]), IntToRealUndef(FL[1]), FIsRange);
    case ftv::ANSIString:
    case ftv::FileLink: {
      AnsiString low = FS[0], high = FS[1];
      if (array) {
        if (FStrings->Count() == 0) return UndefReal;
        low = FStrings->Strings(0);
        // In a range the strings alternate between low and high end, so the high end of the first
        // cell is string 1, if there is one.
        high = FIsRange && FStrings->Count() > 1 ? FStrings->Strings(1) : AnsiString();
      }
      // The parsed numbers are kept in FR, so for string types FR holds whatever the latest
      // reading left there.
      ParseDefaultReal(low, FR[0]);
      ParseDefaultReal(high, FR[1]);
      return RangeNumber(FR[0], FR[1], FIsRange);
    }
    case ftv::List:
      if (array) {
        if (FNRow == 0 || !FRows || FRows->MaxIndex() == 0) return UndefReal;
        return IntToRealUndef(CellAt<int32_t>(*FRows, 1, 0));
      }
      return IntToRealUndef(FL[0]);
    case ftv::Text: {
      float value = UndefReal;
      // Only the first line of the text is parsed; a missing text is treated as an empty one.
      ParseDefaultReal(FText ? FirstLineOfPChar(FText->c_str()) : AnsiString(), value);
      return value;
    }
    case ftv::Boolean:
      if (array) {
        if (FNRow == 0 || !FRows || FRows->MaxIndex() == 0) return UndefReal;
        // The cell is copied into FB, so that the single and the array form share the return
        // below.
        FB = *FRows->ItemPtr(1) != 0;
      }
      return FB ? 1.0f : 0.0f;
    case ftv::Calculated:
    case ftv::Function:
      return FR[0];  // the computed value that the calculated-field machinery keeps
    case ftv::Picture:
      // Both sides must be nonzero before the division. The number is height over width: a picture
      // 200 wide and 100 high gives 0.5.
      if (array || !FPicture || FPicture->Width() == 0 || FPicture->Height() == 0) return UndefReal;
      return static_cast<float>(FPicture->Height()) / static_cast<float>(FPicture->Width());
    case ftv::Date:
      if (array) {
        if (FNRow == 0 || !FRows || FRows->MaxIndex() == 0) return UndefReal;
        FD = CellAt<double>(*FRows, 1, 0);
      }
      return static_cast<float>(FD);
    default:
      return UndefReal;
  }
}

// Everything goes through AsSingle, with its side effects: an integer range 3 to 4 arrives here as
// 3.5 before it is turned into an integer.
int32_t TSingleEntry::AsInteger() {
  return RealToIntUndef(AsSingle());
}

// For most types this tells whether there is a value, not what it is; only Boolean returns the
// value itself. Numbers are compared with the undefined marker, not with zero. Of an array, the
// types that look into cells test just the first cell of row 1, and in a range one defined end is
// enough.
bool TSingleEntry::AsBoolean() {
  const bool array = IsArrayValue();
  // FRows is tested first because the last term dereferences it. The cases below rely on this flag
  // before they read row 1.
  const bool rows = FRows && FNRow > 0 && FRows->MaxIndex() > 0;
  switch (FFieldType) {
    case ftv::Structure:
      return FMolecule && FMolecule->FAtom->NAtoms() > 0;
    case ftv::BruttoFormula:
      return FFormula && FFormula->ND > 0;
    case ftv::Real:
    case ftv::RealUnits:
      if (array)
        return rows && (CellAt<float>(*FRows, 1, 0) != UndefReal ||
                        (FIsRange && CellAt<float>(*FRows, 1, 1) != UndefReal));
      return FR[0] != UndefReal || (FIsRange && FR[1] != UndefReal);
    case ftv::Integer:
    case ftv::List:
      if (array)
        return rows && (CellAt<int32_t>(*FRows, 1, 0) != UndefInteger ||
                        (FIsRange && CellAt<int32_t>(*FRows, 1, 1) != UndefInteger));
      return FL[0] != UndefInteger || (FIsRange && FL[1] != UndefInteger);
    case ftv::ANSIString:
    case ftv::FileLink:
      if (array)
        return FStrings->Count() > 0 &&
               (!FStrings->Strings(0).empty() ||
                (FIsRange && FStrings->Count() > 1 && !FStrings->Strings(1).empty()));
      return !FS[0].empty() || (FIsRange && !FS[1].empty());
    case ftv::Text:
    case ftv::ResFunction:
      return FText && !FText->empty();
    case ftv::Boolean:
      if (array) {
        if (!rows) return false;
        FB = *FRows->ItemPtr(1) != 0;
      }
      return FB;
    case ftv::Picture: {
      const TGraphic* g = FPicture ? FPicture->Graphic() : nullptr;
      // The picture counts only if its graphic is one of these five classes; another kind, or no
      // graphic, gives false.
      return g != nullptr && (dynamic_cast<const TBitmap*>(g) || dynamic_cast<const TIcon*>(g) ||
                              dynamic_cast<const TMetafile*>(g) || dynamic_cast<const TJPEGImage*>(g) ||
                              dynamic_cast<const TGIFImage*>(g));
    }
    case ftv::Object:
      // Only the presence of the block matters, not its content.
      return static_cast<bool>(FBlock);
    case ftv::Date:
      if (array) {
        if (!rows) return false;
        FD = CellAt<double>(*FRows, 1, 0);
        return !IsUndefReal(FD) || (FIsRange && !IsUndefReal(CellAt<double>(*FRows, 1, 1)));
      }
      return !IsUndefReal(FD);
    case ftv::PackedArray:
      return FNRow > 0;
    case ftv::ChemStructure:
      if (array) return FNRow > 0;
      return FMolecule && FMolecule->FAtom->NAtoms() > 0;
    case ftv::Reaction:
      // FNRow is not consulted here: ReactionText also walks the rows by MaxIndex alone, so the
      // two agree.
      return FRows && FRows->MaxIndex() > 0;
    case ftv::Binary:
    case ftv::NMRMultiplets:
    case ftv::PluginData:
      return FL[0] != UndefInteger && FL[0] > 0;
    default:
      return false;
  }
}

// Each row holds a record number in 4 bytes and then a byte of side bits: 1 puts the record on the
// left, 2 on the right, 3 on both. Records 12 and 7 with side 1 and record 30 with side 2 give
// "12+7 -> 30". Without rows only the arrow is left.
AnsiString TSingleEntry::ReactionText() const {
  AnsiString left, right;
  for (uint32_t i = 1; FRows && i <= FRows->MaxIndex(); ++i) {
    int32_t record;
    std::memcpy(&record, FRows->ItemPtr(i), 4);
    const uint8_t side = FRows->ItemPtr(i)[4];
    if (side & 1) left += (left.empty() ? "" : "+") + std::to_string(record);
    if (side & 2) right += (right.empty() ? "" : "+") + std::to_string(record);
  }
  return left + " -> " + right;
}

AnsiString TSingleEntry::UnitName(int Column) const {
  return TListMain::GetIDName(FUnitPointer[Column], FUnitMeasure[Column]);
}

// AsString and FillStringList are built on this text, so a change of layout or line ends shows in
// them too. Tables of numbers, strings, names, booleans and dates end each line with CRLF, while
// web links, reactions and stored texts do not add a closing one.
AnsiString TSingleEntry::AsText() {
  const bool array = IsArrayValue();
  const auto rowAtoms = [this](uint32_t r) -> const TListar* {
    // Rows count from 1 but the vector from 0. A row beyond the vector gives null, which
    // AtomListText prints as a bare mark.
    return r <= FRowAtoms.size() ? FRowAtoms[r - 1].get() : nullptr;
  };
  AnsiString text;
  switch (FFieldType) {
    case ftv::Structure:
    case ftv::ChemStructure:
      if (array || !FMolecule) return text;
      StructureToMolfile(FMolecule.get(), nullptr, true, text);
      return text;
    case ftv::BruttoFormula:
      return FormulaToString(*FFormula) + CRLF;
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer: {
      const bool units = FFieldType == ftv::RealUnits;
      const size_t width = FFieldType == ftv::Integer ? 12 : 15;
      // Works on raw bytes, so that a single value and a cell of a row are printed by the same
      // code.
      const auto cell = [&](const uint8_t* p) {
        if (FFieldType == ftv::Integer) {
          int32_t low, high = UndefInteger;
          std::memcpy(&low, p, 4);
          // Without a range the next 4 bytes belong to the next column, so the high end stays
          // undefined and NumberCell ignores it.
          if (FIsRange) std::memcpy(&high, p + 4, 4);
          return NumberCell(IntegerText(low), IntegerText(high), FIsRange, width);
        }
        float low, high = UndefReal;
        std::memcpy(&low, p, 4);
        if (FIsRange) std::memcpy(&high, p + 4, 4);
        return NumberCell(RealText(low), RealText(high), FIsRange, width);
      };
      if (!array) {
        if (units && FUnitPointer[0] != nullptr) {
          const AnsiString name = UnitName(0);
          text = GetResString(sUnitsLine) + " " + (name.empty() ? AnsiString("???") : name) + " " + CRLF;
        }
        // Eight bytes hold both 4-byte ends, laid out as a range cell of a row is.
        uint8_t bytes[8];
        if (FFieldType == ftv::Integer) {
          std::memcpy(bytes, FL.data(), 8);
        } else {
          std::memcpy(bytes, FR.data(), 8);
        }
        text += cell(bytes);
        if (FIsAtomAssigned) text += AtomListText(FAAss.get());
        return text + CRLF;
      }
      if (!FRows || FNRow == 0) return text;
      if (units) {
        for (int c = 0; c < FArraySize; ++c) {
          AnsiString name = UnitName(c);
          if (name.empty()) name = "???";
          // A range cell is 15 + 3 + 15 = 33 wide, counting the "...". Longer unit names are cut
          // to the cell width, so that the headings stay above their columns.
          const size_t w = FIsRange ? 33 : 15;
          text += "   " + PadRight(name.substr(0, w), w);
        }
        text += CRLF;
      }
      const size_t cellBytes = FIsRange ? 8 : 4;
      // The smaller of FNRow and MaxIndex ends the loop, so no row outside the buffer is read.
      for (uint32_t r = 1; r <= FNRow && r <= FRows->MaxIndex(); ++r) {
        for (int c = 0; c < FArraySize; ++c) text += "   " + cell(FRows->ItemPtr(r) + c * cellBytes);
        if (FIsAtomAssigned) text += AtomListText(rowAtoms(r));
        text += CRLF;
      }
      return text;
    }
    case ftv::ANSIString:
    case ftv::FileLink: {
      if (!array) {
        text = FS[0];
        if (FIsRange) text += "..." + FS[1];
        if (FIsAtomAssigned) text += AtomListText(FAAss.get());
        return text + CRLF;
      }
      // The table is one flat list of strings. With 3 columns and ranges a row takes 6 strings, so
      // the second column of the second row is at 6 + 2 = 8, with its high end at 9. An incomplete
      // row at the end is not printed.
      const int32_t perRow = FArraySize * (FIsRange ? 2 : 1);
      for (int32_t first = 0; first + perRow <= FStrings->Count(); first += perRow) {
        for (int c = 0; c < FArraySize; ++c) {
          const int32_t k = first + c * (FIsRange ? 2 : 1);
          text += "   " + FStrings->Strings(k);
          if (FIsRange) text += "..." + FStrings->Strings(k + 1);
        }
        // For strings the atom list hangs on the first string of the row, not in FRowAtoms.
        if (FIsAtomAssigned) text += AtomListText(FStrings->Objects(first).As<TListar>());
        text += CRLF;
      }
      return text;
    }
    case ftv::List: {
      if (!array) {
        // Without a list no name can be looked up and the text stays empty, without even a line
        // end. An undefined ID, by contrast, still gives a line.
        if (FUnitPointer[0] == nullptr) return text;
        text = FL[0] == UndefInteger ? AnsiString() : FUnitPointer[0]->GetIDName(FL[0]);
        if (FIsAtomAssigned) text += AtomListText(FAAss.get());
        return text + CRLF;
      }
      const size_t cellBytes = FIsRange ? 8 : 4;
      for (uint32_t r = 1; FRows && r <= FNRow && r <= FRows->MaxIndex(); ++r) {
        for (int c = 0; c < FArraySize; ++c) {
          // Columns with no list or an empty name are left out altogether, so later names move
          // left and a position in the line does not identify a column.
          if (FUnitPointer[c] == nullptr) continue;
          int32_t id;
          std::memcpy(&id, FRows->ItemPtr(r) + c * cellBytes, 4);
          const AnsiString name = id == UndefInteger ? AnsiString() : FUnitPointer[c]->GetIDName(id);
          if (!name.empty()) text += "   " + name;
        }
        if (FIsAtomAssigned) text += AtomListText(rowAtoms(r));
        text += CRLF;
      }
      return text;
    }
    case ftv::Text:
    case ftv::ResFunction:
      return FText ? *FText : AnsiString();
    case ftv::Boolean: {
      if (!array)
        return AnsiString(FB ? "True" : "False") + (FIsAtomAssigned ? AtomListText(FAAss.get()) : "") + CRLF;
      for (uint32_t r = 1; FRows && r <= FNRow && r <= FRows->MaxIndex(); ++r) {
        for (int c = 0; c < FArraySize; ++c)
          text += AnsiString("   ") + (FRows->ItemPtr(r)[c] ? "True" : "False");
        if (FIsAtomAssigned) text += AtomListText(rowAtoms(r));
        text += CRLF;
      }
      return text;
    }
    case ftv::Calculated:
    case ftv::Function:
      return RealToText(AsSingle()) + CRLF;
    case ftv::Date: {
      if (!array) return DateToStr(FD) + CRLF;
      // A date is an 8-byte double, so a range cell takes 16 bytes with the high end 8 bytes in.
      const size_t cellBytes = FIsRange ? 16 : 8;
      for (uint32_t r = 1; FRows && r <= FNRow && r <= FRows->MaxIndex(); ++r) {
        for (int c = 0; c < FArraySize; ++c) {
          double low, high = UndefReal;
          std::memcpy(&low, FRows->ItemPtr(r) + c * cellBytes, 8);
          if (FIsRange) std::memcpy(&high, FRows->ItemPtr(r) + c * cellBytes + 8, 8);
          text += "   " + PadLeft(DateText(low), 12);
          if (FIsRange) text += "..." + PadRight(DateText(high), 12);
        }
        text += CRLF;
      }
      return text;
    }
    case ftv::PackedArray:
      for (int32_t n = 1; n <= FNRow; ++n) {
        float x, y;
        GetPackedData(n, x, y);
        text += ExponentText15(x) + "  " + ExponentText15(y) + CRLF;
      }
      return text;
    case ftv::DatabaseLink: {
      const auto reference = [this](int32_t id) {
        // With a list the ID becomes a name; without one the number itself is shown, or nothing if
        // it is undefined.
        if (FUnitPointer[0] != nullptr) return FUnitPointer[0]->GetIDName(id);
        return id == UndefInteger ? AnsiString() : AnsiString(std::to_string(id));
      };
      if (!array) return FS[0] + "\t" + reference(FL[0]);
      for (int32_t k = 0; k + 1 < FStrings->Count(); k += 2) {
        // Each link takes two strings. The object of the first carries the size of the ID and that
        // of the second its sign: 5 with a nonzero second object means -5.
        auto id = static_cast<int32_t>(ObjToInt(FStrings->Objects(k)));
        if (ObjToInt(FStrings->Objects(k + 1)) != 0) id = -id;
        if (k > 0) text += CRLF;
        text += FStrings->Strings(k) + "\t" + reference(id) + CRLF;
      }
      return text;
    }
    case ftv::WWWLink:
      if (!array) return FS[0] + "\t" + FS[1];
      for (int32_t k = 0; k + 1 < FStrings->Count(); k += 2) {
        // The break goes only between links, so the last line has no line end.
        if (k > 0) text += CRLF;
        text += FStrings->Strings(k) + "\t" + FStrings->Strings(k + 1);
      }
      return text;
    case ftv::Reaction:
      return ReactionText();
    case ftv::PluginData:
      // The field supplies the plugin type and the block the data, so both must be present before
      // the plugin is asked for text.
      if (FSingleField != nullptr && FBlock && PluginTypeIsText(FSingleField->FDLLID))
        return PluginGetText(FSingleField->FDLLID, FL[0], FBlock->data());
      return text;
    default:
      return text;
  }
}

// A Structure is shown as its formula, since the first line of a molfile would not describe it.
// Other types show the first line of AsText.
AnsiString TSingleEntry::AsString() {
  AnsiString text;
  if (FFieldType == ftv::Structure) {
    FMolecule->DetermineFormula();
    text = FormulaToString(FMolecule->BFormula());
  } else {
    // The full text is kept in a variable so that the pointer handed on stays valid.
    const AnsiString whole = AsText();
    text = FirstLineOfPChar(whole.c_str());
  }
  // The line feed must go first, because it hides the carriage return before it. At most one of
  // each is removed.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

void TSingleEntry::FillStringList(TStrings& LS) {
  LS.Clear();
  const AnsiString text = AsText();
  size_t start = 0;
  // The last piece sets start beyond the size, which ends the loop. For "a", two CRLFs and "b"
  // (size 6), pieces start at 0, 3 and 5, then start becomes 8; the empty one is dropped.
  while (start <= text.size()) {
    size_t end = text.find(CRLF, start);
    if (end == AnsiString::npos) end = text.size();
    AnsiString piece = text.substr(start, end - start);
    TrimBlanks(piece);
    if (!piece.empty()) LS.AddObject(piece, IntToObj(UndefInteger));
    start = end + 2;
  }
}

// The entry takes over the text. On a wrong type the old text stays and the passed one is
// released. A null pointer clears the text and also returns false, so false does not prove that
// nothing changed.
bool TSingleEntry::SetText(std::unique_ptr<AnsiString> Value) {
  if (FFieldType != ftv::Text && FFieldType != ftv::ResFunction) return false;
  // This must be noted before the move, which leaves Value empty.
  const bool given = static_cast<bool>(Value);
  FText = std::move(Value);
  return given;
}
