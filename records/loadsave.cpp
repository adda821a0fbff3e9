/*
 * Loads values from files and saves them through a linked chain of format descriptions that starts
 * at FormatListHead. The chain begins with three built-in formats, for text tables, infrared and
 * mass spectra, and grows as further descriptions are constructed behind one of its members. A
 * caller lists the formats that suit a value or finds one by name, then calls LoadFromFile or
 * SaveToFile on it. Those two pass the work to a plugin if FDLLName is set, and otherwise pick the
 * built-in reader or writer by format name. Loading clears the value first, while saving replaces
 * the target only after a complete write.
 */
#include "records/loadsave.h"

#include <exception>
#include <functional>
#include <memory>

#include "core/filehelpers.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/jcampfiles.h"
#include "records/recordstrings.h"
#include "records/singleentry.h"
#include "spectra/spectrum.h"

namespace {

// Owns the list: frees it from the last format back to the first at the end of the run.
struct TFormatList {
  TFormatDescription* Head = nullptr;
  TFormatList() {
    // With -1 in every rule this format accepts values of any type and shape, for loading and
    // saving alike.
    Head = new TFormatDescription(nullptr, GetResString(sAsciiFormat), GetResString(sAsciiPatterns), "", -1,
                                  -1, -1, -1, -1, stAny);
    // The results of new need no keeping, because the constructor hooks each description in behind
    // its owner. The 1s for range and atom assignment admit only values without either; see Fits.
    auto* ir = new TFormatDescription(Head, GetResString(sIRFormat), GetResString(sIRPatterns), "", ftv::Real,
                                      2, 1, 1, -1, stSpline);
    new TFormatDescription(ir, GetResString(sMassFormat), GetResString(sMassPatterns), "", ftv::Integer, 2, 1,
                           1, -1, stPeak);
  }
  ~TFormatList() {
    // Each pass deletes the tail, whose destructor unlinks it from the one before. Head has to be
    // cleared before the last delete, or the loop would go on with a freed pointer. Whatever is
    // still in the chain gets deleted here, so descriptions added to it must come from new.
    while (Head != nullptr) {
      TFormatDescription* last = Head->LastFormat();
      if (last == Head) Head = nullptr;
      delete last;
    }
  }
  TFormatList(const TFormatList&) = delete;
  TFormatList& operator=(const TFormatList&) = delete;
};

constexpr char kNoSpectrum[] = "No spectrum could be read from file %s.";

void ReportFile(int Message, const AnsiString& FileName) {
  MessageDlg(Format(GetResString(Message), FileName), mtError, {mbOK});
}

// The empty library name matters: a plugin format that shares a built-in name must not be taken
// for the built-in one.
bool IsBuiltIn(const TFormatDescription& Format, int Name) {
  return Format.FDLLName.empty() && Format.FFormatName == GetResString(Name);
}

// Shows a message only if the file cannot be read. Text that does not suit the value just returns
// false.
bool LoadAscii(TSingleEntry& SEntry, const AnsiString& FileName) {
  AnsiString text;
  if (!ReadWholeFile(FileName, text)) {
    ReportFile(sCannotOpenFile, FileName);
    return false;
  }
  // The value's own field type picks the reader, not the contents of the file. Types without a
  // case, such as links, cannot be loaded from text.
  switch (SEntry.FFieldType) {
    case ftv::Real:
    case ftv::Integer:
    case ftv::PackedArray:
      return SEntry.TextToDigit(text.c_str());
    case ftv::RealUnits:
      return SEntry.TextToEnumerated(text.c_str());
    case ftv::ANSIString:
      return SEntry.TextToString(text.c_str());
    case ftv::List:
      return SEntry.TextToList(text.c_str());
    case ftv::Boolean:
      return SEntry.TextToBoolean(text.c_str());
    default:
      return false;
  }
}

// The text table of a value. A Real+units array's text opens with a line of its unit names; the
// units marker in front of them makes the table load back with its units rather than with a first
// row of undefined numbers.
AnsiString TableText(TSingleEntry& SEntry) {
  const AnsiString text = SEntry.AsText();
  if (SEntry.FFieldType == ftv::RealUnits && SEntry.IsArrayValue() && SEntry.NRow() > 0)
    return GetResString(sUnitsLine) + text;
  return text;
}

bool LoadJcamp(TSingleEntry& SEntry, const AnsiString& FileName, bool IsMass) {
  // With I/O checks off, a failed Reset is picked up through IOResult below.
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, FileName);
  Reset(f);
  if (IOResult() != 0) {
    ReportFile(sCannotOpenFile, FileName);
    return false;
  }
  const bool read = ReadJcampSpectrumFile(f, SEntry, IsMass);
  CloseFile(f);
  // Called for its side effect: it clears an error left by reading or closing, so that later I/O
  // does not inherit it.
  IOResult();
  // A file that opens but gives no rows (damaged, empty, or of a kind the value cannot hold) is said
  // so, or the load would seem to have done nothing.
  if (!read) MessageDlg(Format(kNoSpectrum, FileName), mtError, {mbOK});
  return read;
}

// Writes the file through a fresh file beside it, which replaces the old one once complete.
void SaveText(const AnsiString& FileName, const std::function<bool(TextFile&)>& Write, int FailMessage) {
  // Every way of failing ends in one message: sCannotCreateFile if the fresh file cannot be set
  // up, FailMessage if writing, closing or committing goes wrong. Write must return false on
  // failure, since its result decides whether the old file is replaced.
  std::unique_ptr<TAtomicFile> target;
  try {
    target = std::make_unique<TAtomicFile>(FileName);
  } catch (const Exception&) {
    ReportFile(sCannotCreateFile, FileName);
    return;
  }
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, target->TempFileName());
  Rewrite(f);
  if (IOResult() != 0) {
    ReportFile(sCannotCreateFile, FileName);
    return;
  }
  bool written = Write(f);
  CloseFile(f);
  // Closing can flush the last buffered text, so an error may show up only now. It also has to
  // come before Commit, which needs the finished file.
  if (IOResult() != 0) written = false;
  if (written) {
    try {
      target->Commit();
    } catch (const Exception&) {
      written = false;
    }
  }
  if (!written) ReportFile(FailMessage, FileName);
}

}  // namespace

TFormatDescription* FormatListHead() {
  // Built on the first call, when the resource strings are read, and destroyed at program end.
  // Later calls return the same head.
  static TFormatList list;
  return list.Head;
}

// Inserts the new description directly behind Owner, not at the end: one made with the text format
// as owner lands between it and the infrared format. Without an owner it is linked to nothing.
TFormatDescription::TFormatDescription(TFormatDescription* Owner, const AnsiString& AFormatName,
                                       const AnsiString& AExtensionName, const AnsiString& ADLLName,
                                       int32_t AFieldType, int32_t AArraySize, int32_t ARangeFlag,
                                       int32_t AAtomAssigned, int32_t AFormatType, TSpectrumType APictureType)
    : FFormatName(AFormatName),
      FExtensionName(AExtensionName),
      FDLLName(ADLLName),
      FFieldType(AFieldType),
      FArraySize(AArraySize),
      FRangeFlag(ARangeFlag),
      FAtomAssigned(AAtomAssigned),
      FFormatType(AFormatType),
      FPreviousFormat(Owner),
      FPictureType(APictureType) {
  if (Owner != nullptr) {
    FNextFormat = Owner->FNextFormat;
    if (FNextFormat != nullptr) FNextFormat->FPreviousFormat = this;
    Owner->FNextFormat = this;
  }
}

// Joins the two neighbours, so a description can be deleted from any place and the chain stays
// whole.
TFormatDescription::~TFormatDescription() {
  if (FPreviousFormat != nullptr) FPreviousFormat->FNextFormat = FNextFormat;
  if (FNextFormat != nullptr) FNextFormat->FPreviousFormat = FPreviousFormat;
}

TFormatDescription* TFormatDescription::LastFormat() {
  TFormatDescription* format = this;
  while (format->FNextFormat != nullptr) format = format->FNextFormat;
  return format;
}

// A rule of -1 accepts anything. Type and column count must both match, except that a packed array
// passes for any format of two or unspecified columns, whatever type the format names. The range
// and atom rules apply in both cases.
bool TFormatDescription::Fits(const TSingleEntry& Entry) const {
  const bool shape = (FFieldType == -1 || FFieldType == Entry.FFieldType) &&
                     (FArraySize == -1 || FArraySize == Entry.FArraySize);
  const bool packed = Entry.FFieldType == ftv::PackedArray && (FArraySize == 2 || FArraySize == -1);
  // Reads the rules the opposite way from a Boolean: 0 demands that the property is set and 1 that
  // it is not.
  const auto flag = [](int32_t rule, bool value) { return rule == -1 || (rule == 0) == value; };
  return (shape || packed) && flag(FRangeFlag, Entry.FIsRange) && flag(FAtomAssigned, Entry.FIsAtomAssigned);
}

// Walks from this description onward, so it has to be called on the head to cover the whole chain.
// A null SingleEntry skips the test for fit.
void TFormatDescription::GetCompartibleFormats(TStrings& Description, const TSingleEntry* SingleEntry,
                                               bool IsLoad) {
  for (TFormatDescription* format = this; format != nullptr; format = format->FNextFormat) {
    if (SingleEntry != nullptr && !format->Fits(*SingleEntry)) continue;
    // Type 0 is for loading only, -1 for both directions, and other values for saving only.
    if (format->FFormatType != -1 && (format->FFormatType == 0) != IsLoad) continue;
    // Each format adds two strings, name and then file patterns, both carrying the description as
    // object. The format at position i therefore has strings 2i and 2i + 1.
    Description.AddObject(format->FFormatName, format);
    Description.AddObject(format->FExtensionName, format);
  }
}

// Searches from the head of the chain, whichever description it is called on. Case and outer
// blanks are ignored, the first match wins, and null means that no format of that name works in
// the wanted direction.
TFormatDescription* TFormatDescription::GetFormatFromName(const AnsiString& FormatName, bool IsLoad) {
  const AnsiString name = Trim(FormatName);
  for (TFormatDescription* format = FormatListHead(); format != nullptr; format = format->FNextFormat)
    if ((format->FFormatType == -1 || (format->FFormatType == 0) == IsLoad) &&
        AnsiSameText(Trim(format->FFormatName), name))
      return format;
  return nullptr;
}

// The old contents are gone even when loading fails. Standard exceptions from the readers or a
// plugin end here and become a plain false.
bool TFormatDescription::LoadFromFile(TSingleEntry& SEntry, const AnsiString& FileName) {
  SEntry.EntryZero(false, "");
  try {
    if (!FDLLName.empty()) return LoadFromPlugin(SEntry, FileName);
    if (IsBuiltIn(*this, sAsciiFormat)) return LoadAscii(SEntry, FileName);
    if (IsBuiltIn(*this, sIRFormat)) return LoadJcamp(SEntry, FileName, false);
    if (IsBuiltIn(*this, sMassFormat)) return LoadJcamp(SEntry, FileName, true);
  } catch (const std::exception&) {
  }
  return false;
}

// Returns nothing, so for the built-in formats the message shown by SaveText is the only sign of
// failure. A format that is neither plugin nor built-in writes nothing.
void TFormatDescription::SaveToFile(TSingleEntry& SEntry, const AnsiString& FileName) {
  if (!FDLLName.empty()) {
    SaveToPlugin(SEntry, FileName);
  } else if (IsBuiltIn(*this, sAsciiFormat)) {
    // The text is made before SaveText creates anything, so an exception here leaves the disk as
    // it was.
    const AnsiString text = TableText(SEntry);
    SaveText(
        FileName,
        [&](TextFile& f) {
          Write(f, text);
          return IOResult() == 0;
        },
        sCannotOpenFile);
  } else if (IsBuiltIn(*this, sIRFormat) || IsBuiltIn(*this, sMassFormat)) {
    const bool mass = IsBuiltIn(*this, sMassFormat);
    SaveText(
        FileName,
        [&](TextFile& f) {
          // Both writers return false for a value of the wrong shape, and SaveText then keeps the
          // old file and shows the message.
          return mass ? WriteJcampMassSpectrum(f, SEntry) : WriteJcampIRSpectrum(f, SEntry);
        },
        sCannotCreateFile);
  }
}

// Works out from a text table what kind of value could hold it; for other formats it returns
// false. The output arguments may already be set when the result is false, so use them only after
// true.
bool TFormatDescription::GetConcreteData(const AnsiString& FileName, int32_t& FieldType, int32_t& ArraySize,
                                         bool& IsRange, bool& IsAtomAssigned, TSpectrumType& PictureType) {
  if (!IsBuiltIn(*this, sAsciiFormat)) return false;
  try {
    AnsiString text;
    if (!ReadWholeFile(FileName, text)) return false;
    // A throwaway value: TextReader returns the field type, and the column count and flags are
    // then read from the probe.
    TSingleEntry probe(nullptr, ftv::ANSIString, 9, false, false, nullptr);
    FieldType = probe.TextReader(text.data(), text.size());
    ArraySize = probe.FArraySize;
    IsRange = probe.FIsRange;
    IsAtomAssigned = probe.FIsAtomAssigned;
    // Two real columns give a spline and two integer columns peaks, the same pairing as in the
    // built-in spectrum formats. Shapes not listed, such as three integer columns, return false.
    if (ArraySize == 1 && (FieldType == ftv::Real || FieldType == ftv::Integer)) {
      PictureType = stHistogram;
    } else if (ArraySize == 2 && FieldType == ftv::Real) {
      PictureType = stSpline;
    } else if (ArraySize == 2 && FieldType == ftv::Integer) {
      PictureType = stPeak;
    } else if (ArraySize == 3 && FieldType == ftv::Real) {
      PictureType = stContour;
    } else {
      return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
