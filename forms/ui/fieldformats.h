#pragma once
// The numbers of the nine field-data clipboard formats, registered once at start-up and kept for
// the rest of the run.

#include <cstdint>
#include <string>

struct TFieldClipboardFormats {
  uint16_t BooleanArray = 0;
  uint16_t RealArray = 0;
  uint16_t EnumeratedArray = 0;
  uint16_t IntegerArray = 0;
  uint16_t AnsiStringArray = 0;
  uint16_t ListArray = 0;
  uint16_t CustomData = 0;
  uint16_t DateArray = 0;
  uint16_t RealSelectedArray = 0;
};

// Registers the nine formats; the program's start-up and the test programs call it once.
void RegisterFieldClipboardFormats();
// The registered numbers; all 0 before RegisterFieldClipboardFormats.
const TFieldClipboardFormats& FieldClipboardFormats();
// The array format of a field type; 0 for a type whose copy is text only.
uint16_t ArrayClipboardFormat(int32_t fieldType);

class TSingleEntry;

// Puts a value on the clipboard as its array block together with its text; false for a field type
// without an array format (nothing is put).
bool CopyArrayToClipboard(TSingleEntry& value, uint16_t columnCount);
