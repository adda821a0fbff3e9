/*
 * Shows an agreement text in a dialog and reports by the modal result whether it was accepted. The
 * constructor builds the controls and ends with ShowFile, which reads the lines, splits off a
 * title and gives the memo the remaining height. The choice not to show the text again is stored
 * only on acceptance.
 */
#include "shell/ui/license.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "shell/mainplace.h"

namespace {

constexpr uint32_t WM_CLOSE = 0x0010;

// Decodes the whole text only to learn whether the decoder met an error; the decoded text is
// dropped. Plain ASCII passes as well.
bool ValidUtf8(const std::string& Bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  (void)decoder.decode(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  return !decoder.hasError();
}

}  // namespace

// A file that cannot be opened gives no lines. Blank lines are kept as empty strings, so the
// layout of the text survives.
std::vector<AnsiString> ReadAgreementLines(const AnsiString& FileName) {
  std::ifstream file(FileName, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The byte order mark would otherwise become part of the first line and hide a "#" at its start.
  // A text shorter than three bytes just compares unequal.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  const AnsiString text = ValidUtf8(bytes) ? Utf8ToAnsi(bytes) : bytes;
  std::vector<AnsiString> lines;
  std::istringstream in(text);
  for (AnsiString line; std::getline(in, line);) {
    // Lines are split at the line feed, which leaves the carriage return of a CR LF pair at the
    // end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TFormLicense::TFormLicense(TComponent* AOwner, const AnsiString& FileName) : TForm(AOwner) {
  SetCaption("License agreement");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(440);
  SetClientHeight(386);
  LabelTitle = new TLabel(this);
  LabelTitle->SetParent(this);
  LabelTitle->SetAutoSize(false);
  LabelTitle->SetBounds(0, 0, 433, 81);
  LabelTitle->SetAlignment(taCenter);
  LabelTitle->SetWordWrap(true);
  LabelTitle->SetVisible(false);
  MemoText = new TMemo(this);
  MemoText->SetParent(this);
  MemoText->SetBounds(0, 88, 433, 265);
  MemoText->SetReadOnly(true);
  MemoText->SetScrollBars(ssVertical);
  MemoText->SetColor(clBtnFace);
  BitContinue = new TBitBtn(this);
  BitContinue->SetParent(this);
  BitContinue->SetCaption("&Accept the license");
  BitContinue->SetBounds(216, 360, 121, 25);
  BitContinue->OnClick = [this](TObject* Sender) { BitContinueClick(Sender); };
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetParent(this);
  BitBtn1->SetKind(bkCancel);
  BitBtn1->SetBounds(352, 360, 75, 25);
  CheckDisplay = new TCheckBox(this);
  CheckDisplay->SetParent(this);
  CheckDisplay->SetCaption("Do not display the license again");
  CheckDisplay->SetBounds(0, 360, 209, 17);
  ShowFile(FileName);
}

void TFormLicense::ShowFile(const AnsiString& FileName) {
  if (!FileExists(FileName)) {
    ::PostMessage(Handle(), WM_CLOSE);
    return;
  }
  std::vector<AnsiString> lines = ReadAgreementLines(FileName);
  size_t separator = 0;
  while (separator < lines.size() && (lines[separator].empty() || lines[separator][0] != '#')) ++separator;
  const int32_t textTop = MemoText->Top();
  const int32_t textBottom = textTop + MemoText->Height();
  // Without a title the memo moves up to 4 and keeps its lower edge: 88 + 265 = 353, so its height
  // becomes 349. All lines stay in the memo.
  if (separator == 0 || separator == lines.size()) {
    MemoText->SetBounds(MemoText->Left(), 4, MemoText->Width(), textBottom - 4);
  } else {
    const std::vector<AnsiString> title(lines.begin(),
                                        lines.begin() + static_cast<std::ptrdiff_t>(separator));
    AnsiString caption;
    for (const AnsiString& line : title) caption += line + "\r\n";
    LabelTitle->SetCaption(caption);
    LabelTitle->SetVisible(true);
    LabelTitle->SetHeight(TitleHeight(title) + 4);
    // The extra one removes the separator too: of "A", "B", "#", "C" the title gets A and B and
    // the memo C.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(separator) + 1);
    // Taken after the label has its final height. The memo's lower edge stays fixed, so a taller
    // title shortens the memo instead of pushing it over the buttons at 360.
    const int32_t top = LabelTitle->Top() + LabelTitle->Height() + 4;
    MemoText->SetBounds(MemoText->Left(), top, MemoText->Width(), textBottom - top);
  }
  for (const AnsiString& line : lines) MemoText->Lines().Add(line);
}

int32_t TFormLicense::TitleHeight(const std::vector<AnsiString>& Title) {
  TBitmap measure;
  measure.SetSize(1, 1);
  TCanvas* canvas = measure.Canvas();
  canvas->Font()->Assign(*LabelTitle->Font());
  const int32_t width = std::max(1, LabelTitle->ClientWidth());
  int32_t lines = 0;
  for (const AnsiString& line : Title) lines += canvas->TextWidth(line) / width + 1;
  return lines * canvas->TextHeight("Wg");
}

// ShowFile posts this message for a missing file. Closing this way never sets mrOk, so the caller
// takes it as a refusal.
void TFormLicense::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE)
    Close();
  else
    TForm::WndProc(Message);
}

void TFormLicense::BitContinueClick(TObject*) {
  // A box checked before cancelling has no effect, because it is read only here.
  if (CheckDisplay->Checked()) StoreLicenseDisplayOff();
  SetModalResult(mrOk);
}
