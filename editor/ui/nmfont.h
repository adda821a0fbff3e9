#pragma once
// A font chooser built as a panel that sits inside another window, with the controls of the
// standard font dialog (face, style, size, effects, colour, sample, script), and an OnChange event
// after every change so that its owner can apply the font at once.

#include <memory>
#include <string>
#include <vector>

#include "core/ui/combsize.h"
#include "core/ui/fontcomb.h"
#include "platform/graphics/fonts.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

// The styles of the selected face (at most 6), each with its scripts (at most 20).
struct TInfoStyle {
  AnsiString Name;
  std::vector<AnsiString> Scripts;
};
using TInfoArray = std::vector<TInfoStyle>;

// The sample: a lowered panel whose text may hold letters of any script.
class TFontSamplePanel : public TPanel {
 public:
  using TPanel::TPanel;
  const std::u16string& SampleText() const { return FSampleText; }
  void SetSampleText(const std::u16string& Value);

 protected:
  void Paint() override;

 private:
  std::u16string FSampleText = u"AaBbYyZz";
};

// The always-open list of a combo box of the simple style (the face, style and size lists): it
// shows the combo's items and selection, and a click in it chooses the item as a choice in the
// combo does. The platform's combo box has no such style of its own.
class TSimpleComboList : public TListBox {
 public:
  TSimpleComboList(TComponent* AOwner, TComboBox* Combo);
  // Takes over the combo's items and selection.
  void Follow();

 private:
  TComboBox* FCombo;
};

class TNonModalFontDialog : public TPanel {
 public:
  static constexpr int32_t MaxStyles = 6;
  static constexpr int32_t MaxScripts = 20;

  explicit TNonModalFontDialog(TComponent* AOwner);
  ~TNonModalFontDialog() override;

  // The window comes into being when the panel first gets a parent.
  void SetParent(TWinControl* AParent) override;

  TFontDialogOptions EditorOptions() const;
  void SetEditorOptions(TFontDialogOptions Value);
  TFontDialogDevice FontDevice() const { return FontList->Device(); }
  void SetFontDevice(TFontDialogDevice Value) { FontList->SetDevice(Value); }
  int32_t MaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(int32_t Value);
  int32_t MinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(int32_t Value);
  // The font the controls describe (owned by the panel).
  TFont* Font();
  void SetFont(const TFont* Value);
  LOGFONTW LogFont();
  void SetLogFont(const LOGFONTW& Value);
  TColor Color() const;
  void SetColor(TColor Value);
  const TInfoArray& InfoFont() const { return FInfoFont; }

  TNotifyEvent OnChange;

  TLabel *LabelFontList, *LabelFontStyle, *LabelFontSize, *LabelColor, *LabelScript;
  TFontSamplePanel* LabelSample;
  TFontComboBox* FontList;
  TComboScaled *FontStyle, *FontSize, *FontScript;
  TColorComboBox* SelectColor;
  TGroupBox *GroupEffects, *GroupSample;
  TCheckBox *CheckStrikeout, *CheckUnderline;
  TSimpleComboList *FontListItems, *FontStyleItems, *FontSizeItems;

 protected:
  // The (style, script) pairs reported for a face, in order (the installed fonts by default).
  virtual std::vector<TFontStyleScript> EnumerateFace(const AnsiString& Face);
  void Resize() override;

 private:
  void CreateWnd();
  void FitToControls();
  void FillSizeList();
  void FaceChange();
  void StyleChange();
  void FillScripts(const AnsiString& Keep);
  void UpdateSample();
  void FollowLists();
  void Changed();
  int32_t SelectedSize() const;
  void SelectNearestSize(int32_t Size);

  std::unique_ptr<TFont> FFont;
  TInfoArray FInfoFont;
  bool FIsRunState = false;
  bool FIsFirstRun = true;
  int32_t FMaxFontSize = 0, FMinFontSize = 0;
  bool FFitting = false;
};
