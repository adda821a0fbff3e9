/*
 * Packs font dialog options into one 32-bit word, one bit per option, so that a set can be built,
 * tested and compared in constant expressions; a separate enum names the device choice.
 */
#pragma once
// The option set and device choice of the font dialog, which the font pickers share.

#include <cstdint>
#include <initializer_list>

enum TFontDialogOption : uint8_t {
  fdAnsiOnly,
  fdTrueTypeOnly,
  fdEffects,
  fdFixedPitchOnly,
  fdForceFontExist,
  fdNoFaceSel,
  fdNoOEMFonts,
  fdNoSimulations,
  fdNoSizeSel,
  fdNoStyleSel,
  fdNoVectorFonts,
  fdShowHelp,
  fdWysiwyg,
  fdLimitSize,
  fdScalableOnly,
  fdApplyButton
};

class TFontDialogOptions {
 public:
  constexpr TFontDialogOptions() = default;
  constexpr TFontDialogOptions(std::initializer_list<TFontDialogOption> options) {
    for (auto o : options) FBits |= Bit(o);
  }
  constexpr bool Contains(TFontDialogOption o) const { return (FBits & Bit(o)) != 0; }
  constexpr TFontDialogOptions& Include(TFontDialogOption o) {
    FBits |= Bit(o);
    return *this;
  }
  constexpr TFontDialogOptions& Exclude(TFontDialogOption o) {
    FBits &= ~Bit(o);
    return *this;
  }
  constexpr TFontDialogOptions& Set(TFontDialogOption o, bool on) { return on ? Include(o) : Exclude(o); }
  constexpr bool operator==(const TFontDialogOptions&) const = default;

 private:
  // An option's value is its bit position: fdEffects is 2 and gives 4, fdApplyButton is 15 and
  // gives 32768. Values must stay below 32, the width of FBits.
  static constexpr uint32_t Bit(TFontDialogOption o) { return 1u << o; }
  uint32_t FBits = 0;
};

enum TFontDialogDevice : uint8_t { fdScreen, fdPrinter, fdBoth };
