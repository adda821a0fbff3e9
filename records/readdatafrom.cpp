// A value copied from a field of another type (record copies between databases, database
// comparison, record override): which conversion each pair of source and target types takes.

#include <memory>

#include "platform/graphics/metafile.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

namespace {

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

bool IsRealType(int32_t type) {
  return type == ftv::Real || type == ftv::RealUnits;
}

bool IsTextType(int32_t type) {
  return type == ftv::Text || type == ftv::ResFunction;
}

}  // namespace

// The source's multi-line text becomes this Text or ResFunction value's text.
bool TSingleEntry::ReadAsText(TSingleEntry& S) {
  AnsiString text = S.AsText();
  // Without a zero character find returns npos, the largest size_t, and min keeps the whole
  // length; otherwise the text ends before the first one.
  text.resize(std::min(text.size(), text.find('\0')));
  return SetText(std::make_unique<AnsiString>(std::move(text)));
}

// A number or a date into a List value: through a text value of this field, whose names the
// column lists take (appended when missing); the lists changed are saved.
bool TSingleEntry::NumberToList(TSingleEntry& S) {
  const bool number = S.FFieldType != ftv::Date;
  // The helper takes this value's columns, range and atom flags, so that StringToList sees a value
  // of the same shape. A date is a single text, so it gets array size 0 and no flags.
  TSingleEntry text(FSingleField, ftv::ANSIString, number ? FArraySize : 0, number && FIsRange,
                    number && FIsAtomAssigned, FListContent);
  const bool read = S.FFieldType == ftv::Integer ? text.IntegerToString(S)
                    : number                     ? text.RealToString(S)
                                                 : text.SetStringValue(S.AsString());
  if (!read) return false;
  const bool result = StringToList(text);
  // Runs whatever StringToList returned, so names appended before a failure are saved too.
  if (FListContent != nullptr) FListContent->SaveData();
  return result;
}

// A molecule or a formula into the other value types, through its number, flag and texts.
static bool FromStructureForms(TSingleEntry& D, TSingleEntry& S) {
  // Shared by both sources: ReadDataFrom first handles the targets that need the molecule or
  // formula itself, and what is left goes through the As functions of S. A List, Date or Integer
  // target ends in false.
  switch (D.FFieldType) {
    case ftv::Real:
    case ftv::RealUnits:
      return D.SetSingleValue(S.AsSingle());
    case ftv::ANSIString:
    case ftv::FileLink:
      return D.SetStringValue(S.AsString());
    case ftv::Boolean:
      return D.SetBooleanValue(S.AsBoolean());
    case ftv::Picture:
      return D.SetPictureValue(nullptr);  // values have no picture form
    default:
      return false;
  }
}

// Empties this value, then picks a conversion by the source type and, inside it, by the target
// type. A pair without a conversion gives false, and the value then stays as EntryZero left it,
// empty or holding its default. Source must be another object, because the emptying comes before
// the first read. It is not const, since a conversion may work on it, as the formula one does.
bool TSingleEntry::ReadDataFrom(TSingleEntry* Source, bool IsIncremented, const AnsiString& DefaultValue) {
  EntryZero(IsIncremented, DefaultValue);
  // No source is a success: the value keeps its default, or the incremented one when IsIncremented
  // is set.
  if (Source == nullptr) return true;
  TSingleEntry& S = *Source;
  const int32_t to = FFieldType;
  switch (S.FFieldType) {
    case ftv::Structure:
      if (!S.FMolecule) return false;
      // A single ChemStructure keeps one FMolecule just as Structure does, so both take a direct
      // copy. An array of them has no FMolecule and goes through ChemStructureToArray.
      if (to == ftv::Structure || (to == ftv::ChemStructure && !IsArrayValue())) {
        FMolecule->MoleculeCopy(S.FMolecule.get());
        FL = S.FL;
        return true;
      }
      if (to == ftv::ChemStructure) return ChemStructureToArray(S);
      if (to == ftv::Text) return ReadAsText(S);
      if (to == ftv::BruttoFormula) {
        // The formula is worked out on the source's molecule first, since BFormula hands out what
        // DetermineFormula left there.
        S.FMolecule->DetermineFormula();
        *FFormula = S.FMolecule->BFormula();
        return true;
      }
      return FromStructureForms(*this, S);
    case ftv::BruttoFormula:
      if (!S.FFormula) return false;
      if (to == ftv::BruttoFormula) {
        *FFormula = *S.FFormula;
        return true;
      }
      if (to == ftv::Text) return ReadAsText(S);
      return FromStructureForms(*this, S);
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer: {
      const bool integer = S.FFieldType == ftv::Integer;
      switch (to) {
        case ftv::Real:
        case ftv::RealUnits:
          return integer ? IntegerToReal(S) : RealToReal(S);
        case ftv::Integer:
          return integer ? IntegerToInteger(S) : RealToInteger(S);
        case ftv::ANSIString:
        case ftv::FileLink:
          return integer ? IntegerToString(S) : RealToString(S);
        case ftv::List:
          return NumberToList(S);
        case ftv::Text:
          return ReadAsText(S);
        case ftv::Boolean:
          return DigitToBoolean(S);
        case ftv::Picture:
          return SetPictureValue(nullptr);
        case ftv::PackedArray:
          return DigitToPacked(S);
        case ftv::NMRMultiplets:
          // Integer peaks are turned away here, as the conversion reads its cells as float.
          return !integer && PeaksToMultiplets(S);
        default:
          return false;
      }
    }
    case ftv::ANSIString:
    case ftv::FileLink:
      switch (to) {
        case ftv::Real:
        case ftv::RealUnits:
        case ftv::Integer:
          return StringToDigit(S);
        case ftv::ANSIString:
        case ftv::FileLink:
          return StringToString(S);
        case ftv::List:
          return StringToList(S);
        case ftv::Text:
        case ftv::ResFunction:
          return ReadAsText(S);
        case ftv::Boolean:
          return StringToBoolean(S);
        case ftv::Picture:
          return SetPictureValue(nullptr);
        case ftv::Date:
          return StringToDate(S);
        case ftv::DatabaseLink:
        case ftv::WWWLink:
          return StringToLink(S);
        default:
          return false;
      }
    case ftv::List:
      switch (to) {
        case ftv::ANSIString:
        case ftv::FileLink:
          return ListToString(S);
        case ftv::List:
          return ListToList(S);
        case ftv::Text:
          return ReadAsText(S);
        case ftv::Boolean:
          // List items are integers kept in the same cells as Integer values, so the number
          // conversion serves them too.
          return DigitToBoolean(S);
        case ftv::Picture:
          return SetPictureValue(nullptr);
        default:
          return false;
      }
    case ftv::Text: {
      // A source without text counts as an empty one: nothing is read, the default from EntryZero
      // stays and the copy is done. A ResFunction source without text, in contrast, gives false.
      if (!S.FText) return true;
      const char* text = S.FText->c_str();
      switch (to) {
        case ftv::Structure:
          return TextToStructure(text);
        case ftv::Real:
        case ftv::Integer:
          return TextToDigit(text);
        case ftv::RealUnits:
          return TextToEnumerated(text);
        case ftv::ANSIString:
        case ftv::FileLink:
          // The target's flags decide: with atoms or a range the text goes to TextToString,
          // otherwise to LinesToString, which also serves a ResFunction source.
          return FIsAtomAssigned || FIsRange ? TextToString(text) : LinesToString(text);
        case ftv::List:
          return TextToList(text);
        case ftv::Text:
        case ftv::ResFunction:
          return ReadAsText(S);
        case ftv::Boolean:
          return TextToBoolean(text);
        case ftv::Picture:
          return SetPictureValue(nullptr);
        case ftv::Date:
          return StringToDate(S);
        case ftv::DatabaseLink:
        case ftv::WWWLink:
          return TextToLink(text);
        default:
          return false;
      }
    }
    case ftv::Boolean:
      switch (to) {
        case ftv::Real:
        case ftv::Integer:
          return BooleanToNumber(S);
        case ftv::ANSIString:
        case ftv::FileLink:
          return BooleanToString(S);
        case ftv::Text:
          return ReadAsText(S);
        case ftv::Picture:
          return SetPictureValue(nullptr);
        case ftv::Boolean:
          return BooleanToBoolean(S);
        default:
          return false;
      }
    case ftv::ResFunction:
      if (!S.FText) return false;
      if (IsStringType(to)) return LinesToString(S.FText->c_str());
      if (IsTextType(to)) return ReadAsText(S);
      if (to == ftv::Boolean) return SetBooleanValue(S.AsBoolean());
      if (to == ftv::Picture) return SetPictureValue(nullptr);
      return false;
    case ftv::Calculated:
    case ftv::Function:
      // Nothing is copied from these sources; the value keeps what EntryZero gave it and the
      // caller sees success.
      return true;
    case ftv::Picture:
      // An array of pictures has no FPicture, as only a single value gets one in the constructor,
      // so the null test applies to single sources.
      if (!S.IsArrayValue() && !S.FPicture) return false;
      if (to == ftv::Boolean) return SetBooleanValue(S.AsBoolean());
      if (to == ftv::Picture) return PictureToPicture(S);
      return false;
    case ftv::Object:
      if (to == ftv::Boolean) return SetBooleanValue(S.AsBoolean());
      if (to == ftv::Object) return ObjectToObject(S);
      return false;
    case ftv::Date:
      switch (to) {
        case ftv::Real:
        case ftv::RealUnits:
          return SetSingleValue(S.AsSingle());
        case ftv::Integer:
          return SetIntegerValue(S.AsInteger());
        case ftv::ANSIString:
        case ftv::FileLink:
          return SetStringValue(S.AsString());
        case ftv::List:
          return NumberToList(S);
        case ftv::Text:
          return ReadAsText(S);
        case ftv::Boolean:
          return SetBooleanValue(S.AsBoolean());
        case ftv::Picture:
          return SetPictureValue(nullptr);
        case ftv::Date:
          return DateToDate(S);
        default:
          return false;
      }
    case ftv::Record:
      return to == ftv::Record && RecordToRecord(S);
    case ftv::PackedArray:
      if (IsRealType(to) || to == ftv::Integer) return PackedToDigit(S);
      if (to == ftv::Text) return ReadAsText(S);
      return to == ftv::PackedArray && PackedToPacked(S);
    case ftv::ChemStructure:
      // The target decides: one structure takes ChemStructureToStructure, an array of them
      // ChemStructureToArray, which also serves a Structure source.
      if (to == ftv::Structure || (to == ftv::ChemStructure && !IsArrayValue()))
        return ChemStructureToStructure(S);
      return to == ftv::ChemStructure && ChemStructureToArray(S);
    case ftv::DatabaseLink:
      if (IsStringType(to)) return LinkToString(S);
      if (to == ftv::Text) return ReadAsText(S);
      return to == ftv::DatabaseLink && LinkToLink(S);
    case ftv::WWWLink:
      if (to == ftv::ANSIString) return LinkToString(S);
      if (to == ftv::Text) return ReadAsText(S);
      return to == ftv::WWWLink && LinkToLink(S);
    case ftv::Reaction:
      if (to != ftv::Reaction || !S.FRows || !FRows) return false;
      S.FRows->AssignTo(*FRows);
      return true;
    case ftv::Binary:
    case ftv::NMRMultiplets:
      // Bytes go only between values of the same type, so Binary to NMRMultiplets is refused.
      // EntryZero has already dropped the old block, so a source without one leaves none here.
      if (to != S.FFieldType) return false;
      FL[0] = S.FL[0];
      // The vector is copied, so each value owns its bytes and a later change to one, such as by
      // RewriteMultiplets, does not reach the other.
      if (S.FBlock) FBlock = std::make_unique<std::vector<uint8_t>>(*S.FBlock);
      return true;
    case ftv::PluginData:
      if (to != ftv::PluginData) return false;
      FL[0] = 0;
      FBlock.reset();
      // Bytes are taken only when both fields have the same FDLLID. With different ones, or an
      // entry without a field, the value stays empty and the result is still true.
      if (FSingleField != nullptr && S.FSingleField != nullptr &&
          FSingleField->FDLLID == S.FSingleField->FDLLID) {
        FL[0] = S.FL[0];
        if (S.FBlock) FBlock = std::make_unique<std::vector<uint8_t>>(*S.FBlock);
      }
      return true;
    default:
      return false;
  }
}
