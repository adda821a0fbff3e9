/*
 * Declares control classes that each put properties and events over one Qt widget held by the base
 * class. The Qt classes are only forward declared here, so the accessors that cast the widget are
 * defined in the source file. A sheet joins a page control through its parent, and the two classes
 * are friends because each updates the other's private links.
 */
#pragma once
// Common controls: progress bars, track bars, spin edits and page controls with tab sheets.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/control.h"

class QProgressBar;
class QSlider;
class QSpinBox;
class QTabWidget;

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };

// The range and position live here and the Qt bar merely shows them, so each change to either must
// end in Apply. SetMin can only raise the position and SetMax only lower it.
class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  int32_t Min() const { return FMin; }
  void SetMin(int32_t v);
  int32_t Max() const { return FMax; }
  void SetMax(int32_t v);
  int32_t Position() const { return FPosition; }
  // Positions outside the range are kept within it.
  void SetPosition(int32_t v);
  int32_t Step() const { return FStep; }
  void SetStep(int32_t v) { FStep = v; }
  void StepIt();
  void StepBy(int32_t delta);
  void SetOrientation(TProgressBarOrientation v);

 private:
  QProgressBar* Bar() const;
  void Apply();
  int32_t FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
};

// Keeps no copies of its values: the getters ask the slider, so a change by the user needs no
// syncing.
class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* AOwner);
  int32_t Min() const;
  void SetMin(int32_t v);
  int32_t Max() const;
  void SetMax(int32_t v);
  int32_t Position() const;
  void SetPosition(int32_t v);
  int32_t Frequency() const;
  void SetFrequency(int32_t v);
  int32_t PageSize() const;
  void SetPageSize(int32_t v);
  void SetOrientation(TTrackBarOrientation v);
  TNotifyEvent OnChange;

 protected:
  // Runs after the slider's value has changed. An override that does not call this one silences
  // OnChange.
  virtual void Changed();
  QSlider* Slider() const;
};

// An edit with up and down buttons for an integer value.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* AOwner);
  int32_t Value() const;
  void SetValue(int32_t v);
  int32_t MinValue() const;
  void SetMinValue(int32_t v);
  int32_t MaxValue() const;
  void SetMaxValue(int32_t v);
  int32_t Increment() const;
  void SetIncrement(int32_t v);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  TNotifyEvent OnChange;

 protected:
  // Reads the widget's text, so it includes what the user has typed; TextChanged goes the other
  // way and turns text set in code into the value.
  AnsiString GetText() const override;
  void TextChanged() override;
  virtual void Change();
  QSpinBox* Spin() const;
};

class TPageControl;

// One page of a page control; its children show while it is the active page.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  // Works through SetParent, so null takes the sheet out of its control.
  void SetPageControl(TPageControl* value);
  // The sheet's place among the tabs, or -1 without a page control.
  int32_t PageIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool v);
  void SetParent(TWinControl* AParent) override;

 protected:
  void TextChanged() override;
  // The page's widget lies in the page control's page stack, whose origin is the page area's.
  void ApplyGeometry() override;

 private:
  friend class TPageControl;
  // Not owned. SetParent sets it; RemovePage and the page control's destructor clear it.
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  // An index out of range throws std::out_of_range; a negative one does too, as it becomes a huge
  // unsigned number.
  TTabSheet* Pages(int32_t index) const { return FPages.at(static_cast<size_t>(index)); }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);
  int32_t ActivePageIndex() const;
  void SetActivePageIndex(int32_t index);
  void SelectNextPage(bool GoForward);
  // AllowChange arrives as true; a handler that sets it to false keeps the old page.
  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  TRect AlignRect() const override;

 private:
  friend class TTabSheet;
  QTabWidget* Tabs() const;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void UpdateTab(TTabSheet* page);
  // Not owned, and kept in the order of Qt's tabs, since positions here are used as tab indexes.
  std::vector<TTabSheet*> FPages;
  // True while code changes the tabs, which makes the handler of Qt's signal return at once.
  bool FSetting = false;
  // The page a refused change returns to; -1 while there is none.
  int32_t FLastIndex = -1;
};
