#pragma once
// A panel with two edits and a splitter between them for entering a range ("from" and "to") of
// integers or reals.

#include <cstdint>

#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

class TRangeEdit : public TCustomPanel {
 public:
  // The panel is placed on its owner when the owner is a windowed control.
  explicit TRangeEdit(TComponent* AOwner);

  TEdit* EditFrom() const { return FEditFrom; }
  TEdit* EditTo() const { return FEditTo; }
  TSplitter* GrabBar() const { return FGrab; }

  // Shows the values (an undefined one as an empty text) without firing OnModify; both edits
  // count as unmodified afterwards.
  void SetIntegerValues(int32_t AMin, int32_t AMax);
  // Style: -2 general, -1 scientific, n >= 0 fixed with n decimals.
  void SetFloatValues(float AMin, float AMax, int32_t Style);
  // 0 when both ends are good, 1 when only the lower end is bad, 2 when the upper end is bad.
  // An unmodified end gives the value last set; an empty one the undefined value.
  int32_t GetIntegerValues(int32_t& AMin, int32_t& AMax) const;
  int32_t GetFloatValues(float& AMin, float& AMax) const;

  bool IsModified() const { return FEditFrom->Modified() || FEditTo->Modified(); }
  void SetIsModified(bool value);
  bool CanModify() const { return !FEditFrom->ReadOnly() && !FEditTo->ReadOnly(); }
  void SetCanModify(bool value);

  // Fires with the edit as sender on every text change the user or code makes, except those
  // of SetIntegerValues and SetFloatValues. OnExit (inherited) fires with the panel as sender
  // when the focus leaves both edits.
  TNotifyEvent OnModify;

  void Resize() override;

 private:
  void SetTexts(const AnsiString& from, const AnsiString& to);
  void EditExit();

  TEdit* FEditFrom = nullptr;
  TSplitter* FGrab = nullptr;
  TEdit* FEditTo = nullptr;
  float FFromValueR, FToValueR;
  int32_t FFromValueI, FToValueI;
  int32_t FLastWidth = 0;
  bool FSettingValues = false;
};
