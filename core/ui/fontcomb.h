#pragma once
// Owner-drawn pickers: a combo box of the installed font families, filtered like the font
// dialog's list, and a combo box of the named colours with a swatch each.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/gui/fontdialog_types_ext.h"
#include "platform/gui/stdctrls.h"

using TCanAddEvent = std::function<void(TObject* Sender, const AnsiString& FontName, bool& CanAdd)>;

// Owner-drawn combo boxes fill their lists when their window comes into being: here when the
// control first gets a parent.
class TOwnerDrawComboBox : public TComboBox {
 public:
  explicit TOwnerDrawComboBox(TComponent* AOwner);
  void SetParent(TWinControl* AParent) override;
  void ItemInserted(int32_t index, bool added) override;

 protected:
  virtual void CreateWnd() {}

 private:
  bool FWindowCreated = false;
};

class TFontComboBox : public TOwnerDrawComboBox {
 public:
  explicit TFontComboBox(TComponent* AOwner);

  TFontDialogDevice Device() const { return FDevice; }
  void SetDevice(TFontDialogDevice value);
  TFontDialogOptions FontOptions() const { return FOptions; }
  void SetFontOptions(TFontDialogOptions value);
  bool OnlyANSI() const { return FOptions.Contains(fdAnsiOnly); }
  void SetOnlyANSI(bool v) { SetOption(fdAnsiOnly, v); }
  bool OnlyTrueT() const { return FOptions.Contains(fdTrueTypeOnly); }
  void SetOnlyTrueT(bool v) { SetOption(fdTrueTypeOnly, v); }
  bool OnlyFixedPitch() const { return FOptions.Contains(fdFixedPitchOnly); }
  void SetOnlyFixedPitch(bool v) { SetOption(fdFixedPitchOnly, v); }
  bool NoOEMShow() const { return FOptions.Contains(fdNoOEMFonts); }
  void SetNoOEMShow(bool v) { SetOption(fdNoOEMFonts, v); }
  bool NoVectorShow() const { return FOptions.Contains(fdNoVectorFonts); }
  void SetNoVectorShow(bool v) { SetOption(fdNoVectorFonts, v); }
  bool OnlyWysiwyg() const { return FOptions.Contains(fdWysiwyg); }
  void SetOnlyWysiwyg(bool v) { SetOption(fdWysiwyg, v); }
  bool OnlyScalable() const { return FOptions.Contains(fdScalableOnly); }
  void SetOnlyScalable(bool v) { SetOption(fdScalableOnly, v); }

  AnsiString FontName();
  void SetFontName(const AnsiString& value);
  const LOGFONTW& LogFont();
  void SetLogFont(const LOGFONTW& value);
  // 2 for a TrueType face, 1 for any other, per item.
  uint8_t TTFlag(int32_t index) const { return FTTFlag.at(static_cast<size_t>(index)); }
  bool IsRunState() const { return FIsRunState; }

  TCanAddEvent OnAddFont;

  virtual void RebuildFontList();

 protected:
  void CreateWnd() override;
  void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;

 private:
  void SetOption(TFontDialogOption option, bool value);
  void DrawTrueTypeMark(TCanvas* canvas, int32_t x, int32_t y);

  TFontDialogOptions FOptions{fdEffects};
  TFontDialogDevice FDevice = fdScreen;
  TBitmap FBitmap;
  std::vector<uint8_t> FTTFlag;
  bool FIsRunState = false;
  AnsiString FDefaultName = "Times New Roman";
  LOGFONTW FLogFont{};
};

class TColorComboBox : public TOwnerDrawComboBox {
 public:
  explicit TColorComboBox(TComponent* AOwner);
  // The selected colour (the control's Color property); white when nothing is selected.
  TColor Color() const { return GetColor(); }
  TColor GetColor() const;
  // Selects the item of the colour, adding a "Custom" item for a colour without a name.
  void SetColor(TColor value);

 protected:
  void CreateWnd() override;
  void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
};
