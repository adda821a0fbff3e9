#pragma once
// The agreement text that a maker may put beside the program ("License.txt"), shown at start until
// the user accepts it for good. Lines before the first line beginning with "#" form a title centred
// above the text; that line itself is not shown.

#include <vector>

#include "platform/gui/forms.h"

class TBitBtn;
class TCheckBox;
class TLabel;
class TMemo;

class TFormLicense : public TForm {
 public:
  // Builds the window from FileName; a missing file makes the window close with Cancel once shown.
  TFormLicense(TComponent* AOwner, const AnsiString& FileName);
  // Stores that the agreement is not to show again when asked to; the window closes with OK.
  void BitContinueClick(TObject* Sender);
  void WndProc(TMessage& Message) override;

  TLabel* LabelTitle;
  TMemo* MemoText;
  TBitBtn* BitContinue;
  TBitBtn* BitBtn1;
  TCheckBox* CheckDisplay;

 private:
  void ShowFile(const AnsiString& FileName);
  // The title's height: each line's width divided by the label's width, plus one, times the
  // height of a line of the label's font.
  int32_t TitleHeight(const std::vector<AnsiString>& Title);
};

// The lines of a text file: UTF-8 when the bytes are valid UTF-8, else Windows-1252 as they stand.
std::vector<AnsiString> ReadAgreementLines(const AnsiString& FileName);
