#pragma once
// The structure open dialog: a file-open dialog that shows, in a picture hint below the pointer,
// the structure of the file under the selection in the chosen format. THintOpenDialog is the
// general part (a hint drawn by OnPaint for each newly selected file); TStructureOpenDialog lists
// every readable structure format and draws the preview.

#include <cstdint>
#include <memory>

#include "editor/ui/ghint.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"

class TDrawMolecule;

class THintOpenDialog : public TOpenDialog {
 public:
  explicit THintOpenDialog(TComponent* AOwner);
  ~THintOpenDialog() override;

  // Keeps the selection-change, type-change and close handlers assigned since creation, which then
  // run after the dialog's own, and installs its own again.
  void Loaded();

  const AnsiString& SelectedFileName() const { return FOldFileName; }
  int32_t SelectedFilter() const { return FOldFilterIndex; }
  uint16_t HintSize() const { return FHintSize; }
  void SetHintSize(uint16_t value) { FHintSize = value; }
  // The hint's painter, given the hint window's canvas.
  TGraphicDrawNotify OnPaint;
  // Fired when the selected file (or the filter) changes.
  TNotifyEvent FileChange;

  // The hint shown; nullptr when none.
  TGraphHintWindow* GraphicHint() const { return FGraphicHint.get(); }
  TTimer* Timer() const { return FTimer; }
  // The timer's handler: closes the hint once the pointer moved more than 10 pixels.
  void HintTimer();

 private:
  struct THandler;
  void InstallHandlers();
  void SelectionChange();
  void TypeChange();
  void DialogClose();
  void UpdateHint();
  void CloseHint();

  std::unique_ptr<TGraphHintWindow> FGraphicHint;
  TTimer* FTimer;
  AnsiString FOldFileName;
  uint16_t FHintSize = 150;
  int32_t FOldFilterIndex = -1;
  TNotifyEvent FOldSelectionChange;
  TNotifyEvent FOldTypeChange;
  TNotifyEvent FOldOnClose;
  TPoint FCursorPos{};
};

class TStructureOpenDialog : public THintOpenDialog {
 public:
  explicit TStructureOpenDialog(TComponent* AOwner);

  // Draws the selected file's structure in the selected format on the hint's canvas; nothing when
  // the file cannot be read that way.
  void PaintPreview(TObject* Sender, TCanvas* Canvas);
};

// The open dialog's filter: the six built-in formats (MOL also with "*.sdf"), then the readable
// plug-in formats in list order, so that the filter index is the format number.
AnsiString StructureOpenFilter();
// The structure of a file read as format Number for a preview; nullptr when it holds none.
std::unique_ptr<TDrawMolecule> ReadPreviewStructure(const AnsiString& FileName, int32_t Number);
