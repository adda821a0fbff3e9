/*
 * Packs a key into the low byte of a shortcut and the modifiers into its top three bits, unpacks
 * them again, and matches a key against a caption's marked character.
 */
#include "platform/gui/keys.h"

#include "platform/rtl/ansi.h"

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  // A code above 0xFF would run into the modifier bits.
  if ((Key & 0xFF00) != 0) return scNone;
  TShortCut result = Key;
  if (Shift.Contains(ssShift)) result |= scShift;
  if (Shift.Contains(ssCtrl)) result |= scCtrl;
  if (Shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
  Key = ShortCut & 0x00FF;
  Shift = TShiftState();
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

bool IsAccel(uint16_t VK, const AnsiString& Str) {
  for (size_t i = 0; i + 1 < Str.size(); ++i) {
    if (Str[i] != '&') continue;
    // "&&" stands for a literal ampersand, so both are passed over: in "A && &B" the accelerator
    // is B. The first single "&" decides, and one at the very end marks nothing.
    if (Str[i + 1] == '&') {
      ++i;
      continue;
    }
    return AnsiUpperCase(Str.substr(i + 1, 1)) == AnsiUpperCase(AnsiString(1, static_cast<char>(VK)));
  }
  return false;
}
