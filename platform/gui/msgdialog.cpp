#include "platform/gui/msgdialog.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/qtconv.h"
#include "platform/gui/stdctrls.h"

namespace {

const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirmation", ""};

struct TButtonFace {
  TMsgDlgBtn Button;
  const char* Caption;
  const char* Name;
};

const TButtonFace kButtons[] = {
    {mbYes, "&Yes", "Yes"},
    {mbNo, "&No", "No"},
    {mbOK, "OK", "OK"},
    {mbCancel, "Cancel", "Cancel"},
    {mbAbort, "&Abort", "Abort"},
    {mbRetry, "&Retry", "Retry"},
    {mbIgnore, "&Ignore", "Ignore"},
    {mbAll, "&All", "All"},
    {mbNoToAll, "N&o to All", "NoToAll"},
    {mbYesToAll, "Yes to &All", "YesToAll"},
    {mbHelp, "&Help", "Help"},
    {mbClose, "&Close", "Close"},
};

class TMessageForm : public TForm {
 public:
  explicit TMessageForm(TComponent* owner) : TForm(owner) {}
  AnsiString Text;
};

class TGuiMessageBoxPresenter : public IMessageBoxPresenter {
 public:
  TModalResult Present(const TMessageBoxRequest& request) override {
    TForm* dialog = CreateMessageDialog(request);
    TModalResult result = mrCancel;
    try {
      result = dialog->ShowModal();
    } catch (...) {
      delete dialog;
      throw;
    }
    delete dialog;
    return result;
  }
};

}  // namespace

TForm* CreateMessageDialog(const TMessageBoxRequest& request) {
  auto* form = new TMessageForm(Application);
  form->AfterConstruction();
  form->Text = request.Text;
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  AnsiString caption = request.Caption;
  if (caption.empty())
    caption =
        request.DlgType == mtCustom ? (Application ? Application->Title() : "") : kCaptions[request.DlgType];
  form->SetCaption(caption);

  // The text wraps at most at two thirds of a 640-pixel screen width, as Windows' dialog does.
  auto* label = new TLabel(form);
  label->SetName("Message");
  label->SetParent(form);
  label->SetShowAccelChar(false);
  QFontMetrics fm(label->Widget()->font());
  QRect textRect = fm.boundingRect(QRect(0, 0, 426, 10000), Qt::TextWordWrap, ToQString(request.Text));
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetBounds(16, 16, std::max(textRect.width(), 1), std::max(textRect.height(), fm.height()));
  label->SetCaption(request.Text);

  std::vector<const TButtonFace*> faces;
  for (const auto& face : kButtons)
    if (request.Buttons.Contains(face.Button)) faces.push_back(&face);
  if (faces.empty()) faces.push_back(&kButtons[2]);
  const int32_t bw = 75, bh = 25, gap = 8;
  int32_t buttonsWidth =
      static_cast<int32_t>(faces.size()) * bw + (static_cast<int32_t>(faces.size()) - 1) * gap;
  int32_t clientWidth = std::max(label->Width() + 32, buttonsWidth + 32);
  int32_t top = label->Top() + label->Height() + 16;
  int32_t x = (clientWidth - buttonsWidth) / 2;
  bool hasCancel = request.Buttons.Contains(mbCancel);
  for (const TButtonFace* face : faces) {
    auto* button = new TButton(form);
    button->SetName(face->Name);
    button->SetParent(form);
    button->SetCaption(face->Caption);
    button->SetModalResult(ModalResultOf(face->Button));
    button->SetBounds(x, top, bw, bh);
    if (face->Button == request.DefaultButton) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    // Esc answers Cancel, or No when there is no Cancel button, or the only button.
    if (face->Button == mbCancel || (!hasCancel && face->Button == mbNo) || faces.size() == 1)
      button->SetCancel(true);
    x += bw + gap;
  }
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(top + bh + 16);
  return form;
}

void InstallGuiMessageBoxes() {
  SetMessageBoxPresenter(std::make_shared<TGuiMessageBoxPresenter>());
}

bool IsMessageDialog(const TForm* form) {
  return dynamic_cast<const TMessageForm*>(form) != nullptr;
}

AnsiString MessageDialogText(const TForm* form) {
  auto* m = dynamic_cast<const TMessageForm*>(form);
  return m ? m->Text : AnsiString();
}
