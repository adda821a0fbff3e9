#pragma once
// The common dialogs: opening and saving files (with the VCL's "Text files|*.txt" filters),
// choosing a font and choosing a colour.

#include <cstdint>
#include <functional>

#include "platform/graphics/graphics.h"
#include "platform/gui/component.h"
#include "platform/rtl/stringlist.h"

enum TOpenOption : uint32_t {
  ofReadOnly = 1u << 0,
  ofOverwritePrompt = 1u << 1,
  ofHideReadOnly = 1u << 2,
  ofNoChangeDir = 1u << 3,
  ofAllowMultiSelect = 1u << 9,
  ofExtensionDifferent = 1u << 10,
  ofPathMustExist = 1u << 11,
  ofFileMustExist = 1u << 12,
  ofCreatePrompt = 1u << 13,
  ofEnableSizing = 1u << 21,
};
using TOpenOptions = uint32_t;

class TWinControl;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Shows the dialog; true when the user accepted it.
  virtual bool Execute();
  // When set, Execute hands the dialog to it instead of showing it (tests and automation answer
  // dialogs this way); the function's result is Execute's.
  using TExecuteHook = std::function<bool(TCommonDialog* dialog)>;
  static void SetExecuteHook(TExecuteHook hook);

 protected:
  virtual bool ShowDialog() = 0;
};

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& v) { FFileName = v; }
  TStringList* Files() { return &FFiles; }
  // "Description|*.ext;*.ext2|Description|*.*"
  const AnsiString& Filter() const { return FFilter; }
  void SetFilter(const AnsiString& v) { FFilter = v; }
  // 1-based, as the VCL counts filters.
  int32_t FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int32_t v) { FFilterIndex = v; }
  const AnsiString& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const AnsiString& v) { FInitialDir = v; }
  const AnsiString& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const AnsiString& v) { FDefaultExt = v; }
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& v) { FTitle = v; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions v) { FOptions = v; }

  // The filter as Qt's name filters ("Description (*.ext *.ext2)").
  std::vector<AnsiString> NameFilters() const;

  // Room below the file list for the caller's own controls, which take it as their parent: a row
  // of the dialog's layout as wide as the dialog and as high as the room, there only while the room
  // is visible (the dialog grows and shrinks by it as it comes and goes). Made hidden on first use.
  TWinControl* PanelRoom();

  // While the dialog is shown: it has just opened (the panel room is in place), the file under the
  // selection changed (FileName holds it), the user chose another filter (FilterIndex holds it),
  // the dialog closes.
  TNotifyEvent OnShow;
  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnTypeChange;
  TNotifyEvent OnClose;
  // What the shown dialog calls as the user acts; a dialog handed to the execute hook is driven
  // through them.
  void DoShow();
  void DoSelectionChange(const AnsiString& fileName);
  void DoTypeChange(int32_t filterIndex);
  void DoClose();

 protected:
  bool ShowDialog() override;
  virtual bool Saving() const { return false; }
  // Adds the default extension to a name without one.
  AnsiString WithDefaultExt(const AnsiString& name) const;

 private:
  AnsiString FFileName;
  TStringList FFiles;
  AnsiString FFilter;
  int32_t FFilterIndex = 1;
  AnsiString FInitialDir;
  AnsiString FDefaultExt;
  AnsiString FTitle;
  TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
  TWinControl* FPanelRoom = nullptr;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  bool Saving() const override { return true; }
};

class TFontDialog : public TCommonDialog {
 public:
  explicit TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  TFont* Font() { return &FFont; }
  void SetFont(const TFont* v) { FFont.Assign(*v); }

 protected:
  bool ShowDialog() override;

 private:
  TFont FFont;
};

class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }

 protected:
  bool ShowDialog() override;

 private:
  TColor FColor = clBlack;
};
