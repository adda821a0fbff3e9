/*
 * Converts display options to stored indexes and back, using one table per option for both
 * directions. An index is a position in its table, so reordering the entries would change the
 * meaning of settings already stored.
 */
#include "editor/ui/strdisplay.h"

#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr TOption1Flags HydrogenByIndex[] = {hs_On, hs_Off, hs_Hetero};
constexpr TOption3Flags StereoByIndex[] = {st_Color, st_Symbol, st_Off};

template <class T, size_t N>
int32_t IndexOf(const T (&Table)[N], T Value) {
  for (size_t i = 0; i < N; i++)
    if (Table[i] == Value) return static_cast<int32_t>(i);
  // A value missing from the table gets index 0, the same as hs_On or st_Color.
  return 0;
}

template <class T, size_t N>
bool FromIndex(const T (&Table)[N], int32_t Index, T& Value) {
  // On false Value is left untouched, so a caller's default survives.
  if (Index < 0 || static_cast<size_t>(Index) >= N) return false;
  Value = Table[Index];
  return true;
}

}  // namespace

AnsiString StructureDisplayKey() {
  return "Software\\Norvane\\" + ChangeFileExt(ExtractFileName(ProgramFileName()), "");
}

int32_t HydrogenShowIndex(TOption1Flags Value) {
  return IndexOf(HydrogenByIndex, Value);
}

bool HydrogenShowFromIndex(int32_t Index, TOption1Flags& Value) {
  return FromIndex(HydrogenByIndex, Index, Value);
}

int32_t StereoDisplayIndex(TOption3Flags Value) {
  return IndexOf(StereoByIndex, Value);
}

bool StereoDisplayFromIndex(int32_t Index, TOption3Flags& Value) {
  return FromIndex(StereoByIndex, Index, Value);
}
