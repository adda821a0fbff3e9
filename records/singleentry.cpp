/*
 * Builds, empties and describes one field value. The constructor turns the field type, column
 * count and flags into a shape and makes the storage it needs, such as a row table, a string list
 * or a molecule. EntryZero ends the construction, and ReadDataFrom calls it again to empty the
 * value before a copy. IsArrayValue and RowCellSize derive the layout from the same shape fields,
 * so changing one of these later would no longer fit the storage.
 */
#include "records/singleentry.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

namespace {

bool HasListColumns(int32_t type) {
  return type == ftv::RealUnits || type == ftv::List || type == ftv::DatabaseLink;
}

bool HasRowTable(int32_t type) {
  switch (type) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::List:
    case ftv::Boolean:
    case ftv::Date:
      return true;
    default:
      return false;
  }
}

bool HasStringList(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink || type == ftv::DatabaseLink ||
         type == ftv::WWWLink;
}

// Single values that carry an atom list when atom-assigned.
bool SingleTakesAtoms(int32_t type) {
  switch (type) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::ANSIString:
    case ftv::List:
    case ftv::Boolean:
    case ftv::Picture:
    case ftv::Record:
    case ftv::FileLink:
      return true;
    default:
      return false;
  }
}

}  // namespace

TSingleEntry::TSingleEntry(TSingleBase* AOwner, int32_t FieldType, int32_t ArraySize, bool IsRange,
                           bool IsAtomAssigned, TListMaintain* ListContent)
    : FSingleField(AOwner), FListContent(ListContent) {
  FUnitMeasure.fill(UndefInteger);
  FUnitPointer.fill(nullptr);
  if (HasListColumns(FieldType) && AOwner != nullptr && ListContent != nullptr) {
    const int n = AOwner->ArraySize == 0 ? 1 : std::min<int>(AOwner->ArraySize, MaxArrayColumns);
    for (int i = 1; i <= n; ++i) FUnitPointer[i - 1] = ListContent->GetListFromName(AOwner->ListName[i]);
    // Columns without a list of their own share the first column's: with lists A, none and C, the
    // second column uses A.
    for (int i = 2; i <= n; ++i)
      if (FUnitPointer[i - 1] == nullptr) FUnitPointer[i - 1] = FUnitPointer[0];
  }
  FFieldType = FieldType;
  // Clamped before the cast to a byte: -1 gives 0, a single value, and not 255 columns.
  FArraySize = static_cast<uint8_t>(std::clamp<int32_t>(ArraySize, 0, MaxArrayColumns));
  FIsRange = IsRange;
  FIsAtomAssigned = IsAtomAssigned || FieldType == ftv::NMRMultiplets;
  FR = {UndefReal, UndefReal};
  FL = {UndefInteger, UndefInteger};
  FD = Now();

  const bool array = IsArrayValue();
  if (FieldType == ftv::Structure || (FieldType == ftv::ChemStructure && !array)) {
    FMolecule = std::make_unique<TDrawMolecule>();
    FMolecule->KeepTableMemory();
  }
  if (FieldType == ftv::BruttoFormula) {
    FFormula = std::make_unique<TFormula>();
    std::memset(FFormula.get(), 0, sizeof(TFormula));
  }
  if (array && HasRowTable(FieldType)) FRows = std::make_unique<TVirtArray>(0, RowCellSize());
  // ANSIString and FileLink rows may carry atom lists as their objects; the flag makes the string
  // list own and free them.
  if (array && HasStringList(FieldType))
    FStrings = std::make_unique<TStringList>(FieldType == ftv::ANSIString || FieldType == ftv::FileLink);
  if (FieldType == ftv::Picture && !array) FPicture = std::make_unique<TPicture>();
  if (FieldType == ftv::PackedArray) FRows = std::make_unique<TListar>(0);
  if (FieldType == ftv::Reaction) FRows = std::make_unique<TVirtArray>(0, ReactionItemSize);
  if (!array && FIsAtomAssigned && SingleTakesAtoms(FieldType)) FAAss = std::make_unique<TListar>(0);
  // Comes last, because EntryZero uses the molecule, formula or picture made above without a null
  // test.
  EntryZero(false, "");
}

TSingleEntry::~TSingleEntry() = default;

// Types without an array form, such as Text, are single whatever FArraySize says. PackedArray and
// Reaction also give false although they hold rows, so EntryZero names them separately.
bool TSingleEntry::IsArrayValue() const {
  if (FArraySize == 0) return false;
  return HasRowTable(FFieldType) || HasStringList(FFieldType) || FFieldType == ftv::Picture ||
         FFieldType == ftv::Record || FFieldType == ftv::ChemStructure;
}

// Bytes of one row, with four for a number and eight for a date: three Real columns with a range
// take 3 * 2 * 4 = 24. A Boolean takes one byte a column and ignores the range flag.
uint32_t TSingleEntry::RowCellSize() const {
  const uint32_t ends = FIsRange ? 2 : 1;
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::List:
      return FArraySize * ends * 4;
    case ftv::Date:
      return FArraySize * ends * 8;
    case ftv::Boolean:
      return FArraySize;
    default:
      return 0;
  }
}

// Copies the shape but no data: the clone comes out of its constructor empty. The units and lists
// are set afterwards, since the constructor resets the first and looks up the second anew.
std::unique_ptr<TSingleEntry> TSingleEntry::Clone() const {
  auto clone = std::make_unique<TSingleEntry>(FSingleField, FFieldType, FArraySize, FIsRange, FIsAtomAssigned,
                                              FListContent);
  clone->FUnitMeasure = FUnitMeasure;
  clone->FUnitPointer = FUnitPointer;
  return clone;
}

// Compares the shape only; two values with different contents are equal here.
bool TSingleEntry::DataEqual(const TSingleEntry* Value) const {
  return Value != nullptr && Value->FArraySize == FArraySize && Value->FFieldType == FFieldType &&
         Value->FIsRange == FIsRange && Value->FIsAtomAssigned == FIsAtomAssigned;
}

uint16_t TSingleEntry::NRow() const {
  if (FFieldType != ftv::NMRMultiplets) return FNRow;
  if (!FBlock || FBlock->size() < 7) return 0;
  // The count lies in bytes 5 and 6 of the block, low byte first: 44 and 1 give 44 + 256 = 300.
  return static_cast<uint16_t>((*FBlock)[5] | ((*FBlock)[6] << 8));
}

void TSingleEntry::GetPackedData(int32_t N, float& XX, float& YY) const {
  XX = UndefReal;
  YY = UndefReal;
  // With one row the division by FNRow - 1 below would be by zero, so both results stay undefined.
  if (FFieldType != ftv::PackedArray || FNRow <= 1 || !FRows || N < 1 ||
      static_cast<uint32_t>(N) > FRows->MaxIndex())
    return;
  // Points lie evenly between FR[0] and FR[1]: with limits 0 and 10 and 11 rows, point 3 is at 10
  // * 2 / 10 = 2.
  XX = FR[0] + (FR[1] - FR[0]) * static_cast<float>(N - 1) / static_cast<float>(FNRow - 1);
  // The y limits are floats kept as bits in the integers of FL. A stored 0 gives the lowest y and
  // 65500 the highest.
  const float lowest = std::bit_cast<float>(FL[0]);
  const float highest = std::bit_cast<float>(FL[1]);
  const auto p = static_cast<const TListar&>(*FRows).GetData(static_cast<uint32_t>(N));
  YY = lowest + static_cast<float>(p) * (highest - lowest) / 65500.0f;
}

void TSingleEntry::EmptyArray() {
  // The atom lists move to the spare ones before the clear, which would otherwise destroy them.
  // FNRow is left alone here; EntryZero resets it.
  for (auto& atoms : FRowAtoms)
    if (atoms) FSpareRowAtoms.push_back(std::move(atoms));
  FRowAtoms.clear();
  FRowPictures.clear();
  FRowMolecules.clear();
  if (FStrings) FStrings->Clear();  // frees the atom lists of ANSIString and FileLink rows
  if (FRows) FRows->ReDim(0);
}

void TSingleEntry::EntryZero(bool IsIncremented, const AnsiString& DW) {
  // Only a date value shows its date; reading the clock for every other value of every record
  // read would cost more than reading the record.
  if (FFieldType == ftv::Date) FD = Now();
  FUnitMeasure.fill(UndefInteger);
  AnsiString low = DW, high = DW;
  // A default may name both ends of a range: "1...5" gives low 1 and high 5, while "3" sets both
  // to 3.
  if (const size_t dots = DW.find("..."); dots != AnsiString::npos) {
    low = DW.substr(0, dots);
    high = DW.substr(dots + 3);
  }
  // FMaxValue lives on between calls, starting from the field's default if it has one. The step is
  // taken before the array test, so arrays advance it too although they take no default.
  if (IsIncremented) {
    if (FMaxValue == InitialMaxValue && FSingleField != nullptr && !Trim(FSingleField->DefaultValue).empty())
      FMaxValue = FSingleField->DefaultValue;
    IncrementValueText(FMaxValue, FFieldType);
    low = high = FMaxValue;
  }
  if (FAAss) FAAss->ReDim(0);

  if (IsArrayValue() || FFieldType == ftv::PackedArray || FFieldType == ftv::Reaction) {
    EmptyArray();
  } else {
    switch (FFieldType) {
      case ftv::Structure:
        FMolecule->MoleculeZero();
        FL = {0, 0};
        break;
      case ftv::BruttoFormula:
        FFormula->ND = 0;
        break;
      case ftv::Real:
      case ftv::RealUnits:
        // Every record read empties its values without a default: nothing to parse then.
        if (low.empty() && high.empty()) {
          FR = {UndefReal, UndefReal};
        } else {
          ParseDefaultReal(low, FR[0]);
          ParseDefaultReal(high, FR[1]);
        }
        break;
      case ftv::Integer:
        if (low.empty() && high.empty()) {
          FL = {UndefInteger, UndefInteger};
          break;
        }
        ParseDefaultInteger(low, FL[0]);
        ParseDefaultInteger(high, FL[1]);
        break;
      case ftv::List:
        FL = {UndefInteger, UndefInteger};
        if (FUnitPointer[0] != nullptr && (!low.empty() || !high.empty())) {
          FL[0] = FUnitPointer[0]->GetNameID(low);
          FL[1] = FUnitPointer[0]->GetNameID(high);
        }
        break;
      case ftv::ANSIString:
      case ftv::FileLink:
        // Assigned one by one, so that each keeps its room for the next record read.
        FS[0] = low;
        FS[1] = high;
        break;
      case ftv::Text:
      case ftv::ResFunction:
        // No default means a null FText, not an empty string; a given one is cut at its first zero
        // character.
        FText = low.empty() ? nullptr : std::make_unique<AnsiString>(low.substr(0, low.find('\0')));
        break;
      case ftv::Boolean:
        FB = false;  // a Boolean's default text is not applied
        break;
      case ftv::Picture:
        FPicture->SetGraphic(nullptr);
        break;
      case ftv::Object:
        FBlock.reset();
        break;
      case ftv::Date:
        // Without a default the date stays at the present moment set at the top.
        if (!low.empty()) ParseDefaultDate(low, FD);
        break;
      case ftv::ChemStructure:
        FMolecule->MoleculeZero();
        break;
      case ftv::DatabaseLink:
        FL[0] = UndefInteger;
        FS = {AnsiString(), AnsiString()};
        break;
      case ftv::WWWLink:
        FS = {AnsiString(), AnsiString()};
        break;
      case ftv::Binary:
      case ftv::NMRMultiplets:
        FL[0] = 0;
        FBlock.reset();
        break;
      default:
        if (FFieldType == ftv::PluginData) {
          FL[0] = 0;
          FBlock.reset();
        }
        break;
    }
  }
  FNRow = 0;
}
