#pragma once
// "Diversity selection": the non-modal result window of a diversity sorting. It plots how the
// diversity falls as compounds are added, names the databases, the screen count, the time taken and
// the duplicates removed; a click on the curve shows the compound at that point in the sorted
// document window, red dots mark the records the collection flagged and the up-down arrows step
// through them; curves are saved and loaded as diversity profiles (".dcr") to compare runs. It frees
// itself when closed.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/updown.h"
#include "platform/rtl/datetime.h"

class TCanvas;
class TCompareDocument;
class TGlobalSpectrumWindow;
class TInt32List;
class TSplineSpectrum;
class TVirtArray;

// The curve of a diversity sorting as the plot takes it: X = 1 .. n, Y = Values.
std::unique_ptr<TSplineSpectrum> DiversityCurveSpectrum(const std::vector<float>& Values);

class TFormDiversityDemo : public TForm {
 public:
  // ADocument is the sorted document window whose records the curve's points are; the window asks
  // whether it still exists before every use.
  TFormDiversityDemo(TComponent* AOwner, std::shared_ptr<TCompareDocument> ADocument);
  ~TFormDiversityDemo() override;

  TLabel* LabelTwo;
  TLabel* LabelInfo;
  TLabel* LabelScreens;
  TLabel* Label1;
  TLabel* LabelDateTime;
  TLabel* LabelRemoved;
  TLabel* LabelDoubliAbsent;
  TGlobalSpectrumWindow* Plot;
  TBitBtn* BitSaveProfile;
  TBitBtn* BitLoadProfile;
  TBitBtn* BitPrint;
  TUpDown* UpDownError;
  TOpenDialog* OpenProfile;
  TSaveDialog* SaveProfile;

  // The label slots of loaded profiles and their curves' colours (Windows colour values).
  static constexpr int32_t ProfileSlots = 6;
  static constexpr std::array<TColor, ProfileSlots> ProfileColors{clBlue,   clGreen, clRed,
                                                                  clYellow, clAqua,  clMaroon};

  // "$" in every label becomes BaseName (the sorted database), "#" RelativeBaseName (the reference)
  // and "@" ANScreens; the names are put in as they are. For one database sorted against itself
  // LabelTwo says only that it was sorted by diversity.
  void SetDBData(const AnsiString& BaseName, const AnsiString& RelativeBaseName, int32_t ANScreens,
                 bool IsIdentical);
  // The time elapsed since the sorting started at DT, as "0h:03m:25s".
  void SetTime(TDateTime DT);
  // The number of duplicates dropped before the sorting, or that there were none (0 or less).
  void SetRemove(int32_t NRemoved);
  // The collection's flags by physical record number, taken for each record of AEntryList (the
  // sorted window's list) in its order. Without a flag set nothing is kept and the arrows stay hidden.
  void SetErrorList(const TVirtArray* AErrorList, const TInt32List& AEntryList);

  void FormResize(TObject* Sender);
  void PlotMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void PlotAfterPaint(TCanvas* MyCanvas);
  void UpDownErrorClick(TObject* Sender, TUDBtnType Button);
  void BitSaveProfileClick(TObject* Sender);
  void BitLoadProfileClick(TObject* Sender);
  void BitPrintClick(TObject* Sender);

  // The flag of each position of the record list (position k at index k - 1); empty without flags.
  const std::vector<uint8_t>& ErrorList() const { return FErrorList; }
  // The label of a loaded profile by slot (1 .. 6); nil while the slot is free.
  TLabel* ProfileLabel(int32_t Slot) const { return FLabelArray.at(static_cast<size_t>(Slot - 1)); }
  // Where the dot of flagged position k is drawn: the plot's pixel of the first curve at k.
  TPoint FlagPoint(int32_t k) const;

 private:
  void CreateControls();
  bool DocumentAlive() const;
  bool Flagged(int32_t Position) const;
  int32_t FreeSlot() const;

  std::shared_ptr<TCompareDocument> FDocument;
  std::array<TLabel*, ProfileSlots> FLabelArray{};
  std::vector<uint8_t> FErrorList;
  bool FResizing = false;
};
