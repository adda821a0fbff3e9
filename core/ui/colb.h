#pragma once
// A speed button whose face is filled with a colour of its own, and a header control that
// remembers a selected section and marks it with a focus rectangle.

#include "platform/gui/buttons.h"
#include "platform/gui/header.h"

class TColorButton : public TSpeedButton {
 public:
  explicit TColorButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
  // The colour of the face (not the control's background colour).
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

 protected:
  void Paint() override;

 private:
  TColor FColor = clBtnFace;
};

class TFocusHeader : public THeaderControl {
 public:
  explicit TFocusHeader(TComponent* AOwner) : THeaderControl(AOwner) {}
  // The index of the selected section; -1 when none is selected or it was deleted.
  int32_t SelectedSection() const;
  void SetSelectedSection(int32_t value);

 protected:
  void SectionClick(THeaderSection* Section) override;
  void Paint() override;

 private:
  // Only compared with the sections, never followed: the section may be gone.
  THeaderSection* FSelectedSection = nullptr;
};
