#pragma once
// A label whose text runs through it, driven by a timer, when it is wider than the label. The text
// is a list of pieces drawn one after another in two alternating colours; a piece that starts with
// "&" is lowered and one that starts with "^" raised by a third of the height of "H" (the marker
// is not drawn), so a formula shows its counts as subscripts. A click stops and restarts the run.

#include <memory>

#include "platform/gui/control.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/stringlist.h"

// The program-wide "Stop running string" switch: while it is on, a label whose text is too wide
// stands at the start of its text instead of running; a click still starts and stops it.
bool RunningStringStopped();
// Takes effect at once on every label.
void SetRunningStringStopped(bool Value);

enum TRLabelStyle : uint8_t { rlNormal, rlRaised, rlLowered };
enum TRDirection : uint8_t { rdStatic, rdRightToLeft, rdLeftToRight, rdTopToBottom, rdBottomToTop };

class TRString : public TGraphicControl {
 public:
  explicit TRString(TComponent* AOwner);
  ~TRString() override;

  // Starts the timer (when it is not running) at SStep when that lies in 0 to Steps.
  void RLStart(int32_t SStep);
  // Stops the timer; the current step.
  int32_t RLStop();
  // Turns the run round: the step becomes Steps - step and the direction the opposite one.
  void RLReverse();
  int32_t GetCurrentStep() const { return CurrentStep; }

  TRLabelStyle LabelStyle() const { return FLabelStyle; }
  void SetLabelStyle(TRLabelStyle Value);
  int32_t Steps() const { return FSteps; }
  void SetSteps(int32_t Value) { FSteps = Value; }
  int32_t Speed() const { return FSpeed; }
  // Clamped to 1 to 1000 milliseconds.
  void SetSpeed(int32_t Value);
  TColor ColorBackground() const { return FColor; }
  void SetColorBackground(TColor Value);
  TFont* RFont() { return FFont.get(); }
  void SetRFont(const TFont* Value);
  TColor ColorOdd() const { return FOddColor; }
  void SetColorOdd(TColor Value);
  TColor ColorEven() const { return FEvenColor; }
  void SetColorEven(TColor Value);

  TNotifyEvent OnBegin, OnStep, OnEnd;

 protected:
  void Paint() override;
  void Click() override;
  // Recomputes the text size, the centring and whether the text runs; repaints.
  void Layout();

  TRLabelStyle FLabelStyle = rlNormal;
  TRDirection FRunDirection = rdRightToLeft;
  TRDirection FRunDirectionStore = rdRightToLeft;
  std::unique_ptr<TStringList> FRText;
  int32_t FSteps = 66;
  int32_t FSpeed = 50;
  std::unique_ptr<TTimer> FTimer;
  TColor FColor = clBtnFace;
  std::unique_ptr<TFont> FFont;
  int32_t FDepth = 1;
  TColor FOddColor = clBlack, FEvenColor = clBlue;
  int32_t FPositionStore = 0;
  int32_t CurrentStep = 0;
  int32_t RTWidth = 0, RTHeight = 0;
  int32_t CnX = 0, CnY = 0;

 private:
  friend void SetRunningStringStopped(bool Value);
  void TimerStep();
  // The step at which the start of the text stands at the label's start.
  int32_t StartStep() const;
  void MeasureText(TCanvas* Canvas);
  void DrawPieces(TCanvas* Canvas, int32_t X, int32_t Y, bool OneColour, TColor Colour);
};

class TRLabel : public TRString {
 public:
  using TRString::TRString;

  TRDirection Direction() const { return FRunDirectionStore; }
  void SetDirection(TRDirection Value);
  // The direction in force (rdStatic while the text fits).
  TRDirection RunDirection() const { return FRunDirection; }
  const TStrings* RText() const { return FRText.get(); }
  void SetRText(const TStrings* Value);
  TTimer* Timer() const { return FTimer.get(); }
};
