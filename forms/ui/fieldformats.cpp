/*
 * Holds the registered clipboard format numbers in one static structure and uses them to copy
 * array values. Registration fills the structure, ArrayClipboardFormat picks a number by field
 * type, and CopyArrayToClipboard writes with it. Until registration has run the numbers are 0,
 * which reads as no array format, so nothing is copied.
 */
#include "forms/ui/fieldformats.h"

#include "forms/fieldclipboard.h"
#include "platform/gui/clipbrd.h"
#include "records/singleentry.h"

namespace {

TFieldClipboardFormats& Formats() {
  static TFieldClipboardFormats formats;
  return formats;
}

uint16_t Register(const char* name) {
  return static_cast<uint16_t>(RegisterClipboardFormat(name));
}

}  // namespace

void RegisterFieldClipboardFormats() {
  TFieldClipboardFormats& f = Formats();
  f.BooleanArray = Register(kBooleanArrayFormat);
  f.RealArray = Register(kRealArrayFormat);
  f.EnumeratedArray = Register(kEnumeratedArrayFormat);
  f.IntegerArray = Register(kIntegerArrayFormat);
  f.AnsiStringArray = Register(kAnsiStringArrayFormat);
  f.ListArray = Register(kListArrayFormat);
  f.CustomData = Register(kCustomDataFormat);
  f.DateArray = Register(kDateArrayFormat);
  f.RealSelectedArray = Register(kRealSelectedArrayFormat);
}

const TFieldClipboardFormats& FieldClipboardFormats() {
  return Formats();
}

uint16_t ArrayClipboardFormat(int32_t fieldType) {
  const TFieldClipboardFormats& f = Formats();
  switch (fieldType) {
    case 3:
      return f.RealArray;
    case 4:
      return f.EnumeratedArray;
    case 5:
      return f.IntegerArray;
    case 6:
      return f.AnsiStringArray;
    case 7:
      return f.ListArray;
    case 9:
      return f.BooleanArray;
    case 14:
      return f.DateArray;
    default:
      return 0;
  }
}

bool CopyArrayToClipboard(TSingleEntry& value, uint16_t columnCount) {
  const uint16_t format = ArrayClipboardFormat(value.FFieldType);
  if (format == 0) return false;
  // The block is built before the clipboard is opened and cleared, so a failure in building it
  // leaves the previous content in place.
  const std::string block = ArrayBlockOf(value, columnCount);
  TClipboard* clipboard = Clipboard();
  // Both forms are put between one Open and Close, after a single Clear, so they stand together as
  // one copy: the block for array fields, the text for other programs.
  clipboard->Open();
  clipboard->Clear();
  clipboard->SetAsBytes(format, block);
  clipboard->SetAsText(value.AsText());
  clipboard->Close();
  return true;
}
