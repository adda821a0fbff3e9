#pragma once
// A range slider: two thumbs on one track choose a range of integer values, with a scale of tick
// marks and numbers below the track. The query form's similarity range is one.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/control.h"

enum TSlider : uint8_t { esNoChange, esMinimumSlider, esMaximumSlider };

using TOnChange = std::function<void(TObject* Sender, int32_t& lPosition, TSlider tWhichSlider)>;
using TOnChanging =
    std::function<void(TObject* Sender, int32_t& lMinPos, int32_t& lMaxPos, TSlider tWhichSlider)>;
using TOnMinMax = std::function<void(TObject* Sender, int32_t& lPosition)>;

class TBonanza : public TGraphicControl {
 public:
  explicit TBonanza(TComponent* AOwner);
  ~TBonanza() override;

  // Paints at once.
  void ForcePaint();

  bool ShowPanel() const { return fShowPanel; }
  void SetShowPanel(bool value);
  bool ShowText() const { return fShowText; }
  void SetShowText(bool value);
  bool ShowUnits() const { return fShowUnits; }
  void SetShowUnits(bool value);
  TColor SliderMinColor() const { return tMinColor; }
  void SetSliderMinColor(TColor value);
  TColor SliderMaxColor() const { return tMaxColor; }
  void SetSliderMaxColor(TColor value);
  // True: the thumbs take a tenth of the width and a fifth of the height.
  bool AutoSlider() const { return fAutoSlider; }
  void SetAutoSlider(bool value);
  // At most half the control's width (height); turns AutoSlider off.
  uint8_t SliderWidth() const { return bWUnit; }
  void SetSliderWidth(int32_t value);
  uint8_t SliderHeight() const { return bHUnit; }
  void SetSliderHeight(int32_t value);
  // The number of scale intervals; 0 is refused with a message box.
  uint8_t Units() const { return bUnits; }
  void SetUnits(int32_t value);
  // Positions outside the value range are ignored.
  int32_t SliderMinPos() const { return lMinPos; }
  void SetSliderMinPos(int32_t value);
  int32_t SliderMaxPos() const { return lMaxPos; }
  void SetSliderMaxPos(int32_t value);
  // The ends of the value range; the positions follow an end moved past them.
  int32_t MinValue() const { return lMinValue; }
  void SetMinValue(int32_t value);
  int32_t MaxValue() const { return lMaxValue; }
  void SetMaxValue(int32_t value);

  TOnChanging OnChanging;
  TOnChange OnChange;
  TOnMinMax OnMinChanged;
  TOnMinMax OnMaxChanged;

  // A height below 30 becomes 30 and a width below 20 becomes 20; automatic thumbs follow the size.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  // The left x of a thumb at a position.
  int32_t ThumbX(int32_t Position) const;
  // The value a client x stands for (the inverse of ThumbX).
  int32_t ValueAt(int32_t X) const;
  // The texts of the scale's ticks, left to right.
  std::vector<AnsiString> TickTexts() const;

 protected:
  virtual void SetDefaults();
  virtual void CheckPositions();
  void Paint() override;

 private:
  // The width the thumbs' left edges run over.
  int32_t TrackWidth() const { return Width() - bWUnit - 2; }
  int32_t Span() const { return lMaxValue - lMinValue; }
  void DrawScale(TCanvas* C);
  void DrawThumb(TCanvas* C, int32_t x0, TColor Color);

  int32_t lMinValue = 0, lMaxValue = 100;
  int32_t lMinPos = 0, lMaxPos = 100;
  TColor tMinColor = 0, tMaxColor = 0;
  uint8_t bUnits = 10, bWUnit = 8, bHUnit = 15;
  bool fIsLoaded = false;
  bool fShowUnits = true, fShowText = true, fShowPanel = false, fAutoSlider = false;
  bool fMinPressed = false, fMaxPressed = false;
};
