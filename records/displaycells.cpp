// A value as a small table of text cells (printed and viewed forms), as texts beside the atoms of
// the record's structure, and as the one line of a grid cell.

#include <cstring>

#include "core/undef.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/strtable.h"
#include "records/recordstrings.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/plugintypes.h"

namespace {

// Atom n has its text on line n - 1, so this is both the number of lines made and the highest atom
// number that can be placed. A higher one makes CreatePictureStrings return -1.
constexpr int StructureTextLines = 999;

AnsiString StyledReal(int32_t style, float value) {
  return RealToTextStyle(style, value);
}

// An undefined integer becomes an empty text, so a range from 5 with an undefined upper end reads
// "5...".
AnsiString IntegerCell(int32_t value) {
  return value == UndefInteger ? AnsiString() : AnsiString(std::to_string(value));
}

AnsiString DateCell(double value) {
  return IsUndefReal(value) ? AnsiString() : DateToStr(value);
}

// One cell per line: every piece before a CR LF, even empty, and a non-empty rest.
void AddTextLines(TStrings& list, const AnsiString& text) {
  // The search goes on two characters after each CR LF. The text "a", CR LF, CR LF, "b" gives
  // three lines, the middle one empty, while "a" with one closing CR LF gives only "a". A lone CR
  // or LF does not split.
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != AnsiString::npos; start = end + 2)
    list.Add(text.substr(start, end - start));
  if (start < text.size()) list.Add(text.substr(start));
}

// The argument first stands before the first number and a blank before every later one: atoms 3
// and 7 give " 3 7" with a blank and "3 7" with an empty text. A null or empty list gives an empty
// text.
AnsiString JoinedAtoms(const TListar* atoms, const char* first) {
  AnsiString text;
  for (uint32_t i = 1; atoms != nullptr && i <= atoms->MaxIndex(); ++i)
    text += (i == 1 ? first : " ") + std::to_string(atoms->GetData(i));
  return text;
}

// Types whose rows end with a cell of atom numbers. Date is left out on purpose of the row code:
// it shares rowCells but gets no such cell, which is why rowTypes names it separately.
bool TakesAtomCell(int32_t type) {
  switch (type) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::ANSIString:
    case ftv::List:
    case ftv::Boolean:
    case ftv::FileLink:
      return true;
    default:
      return false;
  }
}

// The offset is in bytes and need not suit the alignment of T, hence the copy. Rows count from 1
// and offsets from 0; neither is checked here, so the caller must stay inside the row.
template <class T>
T Cell(const TVirtArray& rows, uint32_t row, size_t offset) {
  T value;
  std::memcpy(&value, rows.ItemPtr(row) + offset, sizeof(T));
  return value;
}

}  // namespace

// For value rows the result is the number of cells per row, by which the flat list can be cut into
// rows: two columns and an atom cell give 3. A null list, an exception or an atom number that
// cannot be placed gives -1, and the list may then be partly filled.
int32_t TSingleEntry::CreatePictureStrings(TStrings* DataList, int32_t RealStyle, bool IsStructureText) {
  if (DataList == nullptr) return -1;
  try {
    const bool array = IsArrayValue();
    const bool structureText = IsStructureText && FIsAtomAssigned;
    DataList->Clear();
    // The texts of one row (0: the single value), without the atom cell.
    const auto rowCells = [&](uint32_t r, TStrings& cells) {
      // The two ends of a range lie side by side, so column c begins at value c * ends. For float
      // ranges, column 1 has its low end at byte 8 and its high end at byte 12.
      const size_t ends = FIsRange ? 2 : 1;
      for (int c = 0; c < (array ? FArraySize : 1); ++c) {
        switch (FFieldType) {
          case ftv::Real:
          case ftv::RealUnits: {
            const float low = array ? Cell<float>(*FRows, r, c * ends * 4) : FR[0];
            const float high = array ? (FIsRange ? Cell<float>(*FRows, r, c * 8 + 4) : UndefReal) : FR[1];
            AnsiString text = StyledReal(RealStyle, low);
            if (FIsRange) text += "..." + StyledReal(RealStyle, high);
            // The unit follows the complete range, so it appears once for both ends.
            if (FFieldType == ftv::RealUnits && FUnitPointer[array ? c : 0] != nullptr)
              text += " " + UnitName(array ? c : 0);
            cells.Add(text);
            break;
          }
          case ftv::Integer: {
            const int32_t low = array ? Cell<int32_t>(*FRows, r, c * ends * 4) : FL[0];
            const int32_t high =
                array ? (FIsRange ? Cell<int32_t>(*FRows, r, c * 8 + 4) : UndefInteger) : FL[1];
            cells.Add(IntegerCell(low) + (FIsRange ? "..." + IntegerCell(high) : AnsiString()));
            break;
          }
          case ftv::ANSIString:
          case ftv::FileLink:
            if (!array) {
              cells.Add(FS[0] + (FIsRange ? "..." + FS[1] : AnsiString()));
            } else {
              // Array strings lie flat, row after row. With three columns of ranges, row 2 and
              // column 1 (from 0) give 1 * 3 * 2 + 1 * 2 = 8 for the low end and 9 for the high
              // end.
              const int32_t k = static_cast<int32_t>((r - 1) * FArraySize * ends + c * ends);
              cells.Add(FStrings->Strings(k) + (FIsRange ? "..." + FStrings->Strings(k + 1) : AnsiString()));
            }
            break;
          case ftv::List: {
            TListMain* list = FUnitPointer[array ? c : 0];
            if (list == nullptr) break;
            const int32_t id = array ? Cell<int32_t>(*FRows, r, c * ends * 4) : FL[0];
            cells.Add(id == UndefInteger ? AnsiString() : list->GetIDName(id));
            break;
          }
          case ftv::Boolean:
            cells.Add((array ? FRows->ItemPtr(r)[c] != 0 : FB) ? "True" : "False");
            break;
          case ftv::Date: {
            if (!array) {
              cells.Add(DateToStr(FD));
              break;
            }
            const double low = Cell<double>(*FRows, r, c * ends * 8);
            cells.Add(DateCell(low) +
                      (FIsRange ? "..." + DateCell(Cell<double>(*FRows, r, c * 16 + 8)) : AnsiString()));
            break;
          }
          default:
            break;
        }
      }
    };
    // String arrays hang the atom list of a row on its first string; with two columns of ranges,
    // row 3 has it on string 8. Other arrays use FRowAtoms, where a row past the end yields null,
    // which JoinedAtoms and the loops below take as no atoms.
    const auto atomsOf = [&](uint32_t r) -> const TListar* {
      if (!array) return FAAss.get();
      if (FFieldType == ftv::ANSIString || FFieldType == ftv::FileLink)
        return FStrings->Objects(static_cast<int32_t>((r - 1) * FArraySize * (FIsRange ? 2 : 1)))
            .As<TListar>();
      return r <= FRowAtoms.size() ? FRowAtoms[r - 1].get() : nullptr;
    };
    const bool rowTypes = TakesAtomCell(FFieldType) || FFieldType == ftv::Date;

    if (structureText) {
      // All lines must exist before SetStrings can address them by atom number; atoms without a
      // value keep an empty line.
      for (int n = 0; n < StructureTextLines; ++n) DataList->Add("");
      if (!array) {
        TStringList cells;
        rowCells(0, cells);
        const TListar* atoms = FAAss.get();
        for (uint32_t i = 1; atoms != nullptr && i <= atoms->MaxIndex(); ++i) {
          const uint16_t atom = atoms->GetData(i);
          if (atom == 0 || atom > StructureTextLines) return -1;
          DataList->SetStrings(atom - 1, cells.Count() > 0 ? cells.Strings(0) : AnsiString());
        }
        return 1;
      }
      for (uint32_t r = 1; r <= FNRow; ++r) {
        TStringList cells;
        rowCells(r, cells);
        AnsiString rowText;
        for (int32_t k = 0; k < cells.Count(); ++k) rowText += (k > 0 ? "  " : "") + cells.Strings(k);
        const TListar* atoms = atomsOf(r);
        for (uint32_t i = 1; atoms != nullptr && i <= atoms->MaxIndex(); ++i) {
          const uint16_t atom = atoms->GetData(i);
          if (atom == 0) continue;
          if (atom > StructureTextLines) return -1;
          // Several rows may name the same atom, so a row is appended after one blank instead of
          // replacing the text. Rows "1  2" and "3  4" on one atom give "1  2 3  4".
          const AnsiString line = DataList->Strings(atom - 1);
          DataList->SetStrings(atom - 1, line + (line.empty() ? "" : " ") + rowText);
        }
      }
      return FArraySize + 1;
    }

    // The headings form a first row of their own and are written only when value rows will follow,
    // so an empty array leaves the list empty.
    if (array && FArraySize > 1 && FSingleField != nullptr && FNRow > 0) {
      for (int c = 1; c <= FArraySize; ++c) DataList->Add(FSingleField->ColomnDescription[c]);
      if (FIsAtomAssigned) DataList->Add(GetResString(sAtomsMark));
    }
    if (array && FNRow == 0) return 0;

    switch (FFieldType) {
      case ftv::Structure:
      case ftv::ChemStructure: {
        if (array || !FMolecule) return 0;
        AnsiString record;
        TextFile file;
        // SDFSave writes to a text file, here bound to the string record. The file is closed
        // before record is split into lines.
        AssignText(file, &record);
        Rewrite(file);
        SDFSave(*FMolecule, file, "", "", nullptr, 0, true);
        CloseFile(file);
        AddTextLines(*DataList, record);
        return 1;
      }
      case ftv::BruttoFormula:
        DataList->Add(FormulaToString(*FFormula));
        return 1;
      case ftv::Text:
      case ftv::ResFunction:
        // The text ends at its first NUL. Without one, find returns npos and substr keeps
        // everything.
        if (FText) AddTextLines(*DataList, FText->substr(0, FText->find('\0')));
        return 1;
      case ftv::Calculated:
      case ftv::Function:
        DataList->Add(RealToText(AsSingle()));
        return 1;
      case ftv::Record:
        if (!FIsAtomAssigned) return array ? 0 : 1;
        if (!array) {
          DataList->Add(JoinedAtoms(FAAss.get(), " "));
          return 1;
        }
        for (uint32_t r = 1; r <= FNRow; ++r) DataList->Add(JoinedAtoms(atomsOf(r), ""));
        return 0;
      // Each point takes two consecutive cells, x and then y, so the row width is 2.
      case ftv::PackedArray:
        for (int32_t n = 1; n <= FNRow; ++n) {
          float x, y;
          GetPackedData(n, x, y);
          DataList->Add(StyledReal(RealStyle, x));
          DataList->Add(StyledReal(RealStyle, y));
        }
        return FNRow > 0 ? 2 : 0;
      case ftv::DatabaseLink: {
        const auto reference = [this](int32_t id) {
          if (FUnitPointer[0] != nullptr) return FUnitPointer[0]->GetIDName(id);
          return IntegerCell(id);
        };
        if (!array) {
          DataList->Add(FS[0]);
          DataList->Add(FS[1]);
          DataList->Add(reference(FL[0]));
          return 3;
        }
        // The object of the first string holds the size of the ID and that of the second its sign:
        // 12 and 1 read as -12. AddRowData stores links in the same way, so both must change
        // together.
        for (int32_t k = 0; k + 1 < FStrings->Count(); k += 2) {
          auto id = static_cast<int32_t>(ObjToInt(FStrings->Objects(k)));
          if (ObjToInt(FStrings->Objects(k + 1)) != 0) id = -id;
          DataList->Add(FStrings->Strings(k));
          DataList->Add(reference(id));
        }
        return 2;
      }
      case ftv::WWWLink:
        if (!array) {
          DataList->Add(FS[0]);
          DataList->Add(FS[1]);
        } else {
          DataList->AddStrings(*FStrings);
        }
        return 2;
      case ftv::Reaction:
        DataList->Add(ReactionText());
        return 1;
      case ftv::PluginData:
        // Only plugin types that have a text form are shown; FL[0] passes the byte length of the
        // block along with its data.
        if (FSingleField == nullptr || !PluginTypeIsText(FSingleField->FDLLID)) return 0;
        if (FBlock) AddTextLines(*DataList, PluginGetText(FSingleField->FDLLID, FL[0], FBlock->data()));
        return 1;
      default:
        break;
    }
    if (!rowTypes) return 0;
    if (!array) {
      rowCells(0, *DataList);
      if (FIsAtomAssigned && TakesAtomCell(FFieldType)) {
        DataList->Add(GetResString(sAtomsMark) + JoinedAtoms(FAAss.get(), " "));
        return 2;
      }
      return 1;
    }
    const bool atomCell = FIsAtomAssigned && TakesAtomCell(FFieldType);
    for (uint32_t r = 1; r <= FNRow; ++r) {
      rowCells(r, *DataList);
      // A single column has no heading row, so the atom mark is repeated in each cell. Wider
      // arrays carry the mark in the heading and list bare numbers here.
      if (atomCell)
        DataList->Add(FArraySize == 1 ? GetResString(sAtomsMark) + JoinedAtoms(atomsOf(r), " ")
                                      : JoinedAtoms(atomsOf(r), ""));
    }
    return atomCell ? FArraySize + 1 : FArraySize;
  } catch (...) {
    return -1;
  }
}

// Arrays do not fit one line and give an empty text. Single values follow the forms of
// CreatePictureStrings but without atom numbers or unit names, and links show only their first
// string.
AnsiString TSingleEntry::GridString(int32_t RealStyle) {
  if (IsArrayValue()) return AnsiString();
  switch (FFieldType) {
    case ftv::Structure:
      FMolecule->DetermineFormula();
      return FormulaToString(FMolecule->BFormula());
    case ftv::BruttoFormula:
      return FormulaToString(*FFormula);
    case ftv::Real:
    case ftv::RealUnits:
      return StyledReal(RealStyle, FR[0]) + (FIsRange ? "..." + StyledReal(RealStyle, FR[1]) : AnsiString());
    case ftv::Integer:
      return IntegerCell(FL[0]) + (FIsRange ? "..." + IntegerCell(FL[1]) : AnsiString());
    case ftv::ANSIString:
    case ftv::FileLink:
      return FS[0] + (FIsRange ? "..." + FS[1] : AnsiString());
    case ftv::List:
      // Without a list there is no name to look up, and an undefined ID names no item; both show
      // as an empty cell.
      if (FUnitPointer[0] == nullptr || FL[0] == UndefInteger) return AnsiString();
      return FUnitPointer[0]->GetIDName(FL[0]);
    case ftv::Text:
    case ftv::ResFunction:
      return FText ? *FText : AnsiString();
    case ftv::Boolean:
      return FB ? "True" : "False";
    case ftv::Calculated:
    case ftv::Function:
      return RealToText(AsSingle());
    case ftv::Date:
      return DateToStr(FD);
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      return FS[0];
    case ftv::Reaction:
      return ReactionText();
    case ftv::PluginData:
      if (FSingleField != nullptr && FBlock && PluginTypeIsText(FSingleField->FDLLID))
        return PluginGetText(FSingleField->FDLLID, FL[0], FBlock->data());
      return AnsiString();
    default:
      return AnsiString();
  }
}
