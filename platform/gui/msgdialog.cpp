/*
 * Builds message boxes as ordinary forms with an icon, a wrapped text, a centred row of buttons
 * and, on request, a check box below them. CreateMessageDialog measures the text first and derives
 * the client size from it and from the buttons. The installed presenter creates such a form for a
 * request, runs it modally and reads the answer from it. The form's own class keeps the text and
 * marks it as a message dialog, which the query functions at the end rely on.
 */
#include "platform/gui/msgdialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/qtconv.h"
#include "platform/gui/stdctrls.h"

namespace {

// Indexed by the dialog type, so the order must match that type's values, as must the icon list in
// CreateMessageDialog.
const char* const kCaptions[] = {"Warning", "Error", "Information", "Confirmation", ""};

struct TButtonFace {
  TMsgDlgBtn Button;
  const char* Caption;
  const char* Name;
};

// This order, not the request's, is the buttons' order from left to right. CreateMessageDialog
// takes entry 2, OK, when a request names no button, so OK must keep its place.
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
    return PresentWithCheck(request).Result;
  }
  TMessageBoxAnswer PresentWithCheck(const TMessageBoxRequest& request) override {
    // The form lives until the check box has been read, and is freed as well if ShowModal throws.
    std::unique_ptr<TForm> dialog(CreateMessageDialog(request));
    TMessageBoxAnswer answer{dialog->ShowModal()};
    if (TCheckBox* box = MessageDialogCheckBox(dialog.get())) answer.Checked = box->Checked();
    return answer;
  }
};

// The check box below the buttons: 8 pixels under the first button, as wide as its caption and
// the box; the dialog grows to hold it.
void AddCheckBox(TForm* form, const AnsiString& caption) {
  // The buttons share one top edge, so the first one found is enough; 4 is used when there is
  // none.
  int32_t top = 4;
  for (int32_t i = 0; i < form->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(form->Controls(i))) {
      top = button->Top() + button->Height() + 8;
      break;
    }
  auto* box = new TCheckBox(form);
  box->SetName("CheckBox");
  box->SetParent(form);
  box->SetCaption(caption);
  box->SetChecked(false);
  const QFontMetrics fm(form->Widget()->font());
  // A caption 100 pixels wide gives a box of 124 from x 4 to 128, so the client area must be at
  // least 136 wide.
  box->SetBounds(4, top, fm.horizontalAdvance(ToQString(caption)) + 24, box->Height());
  form->SetClientHeight(form->ClientHeight() + box->Height() + 4);
  if (form->ClientWidth() < box->Left() + box->Width() + 8)
    form->SetClientWidth(box->Left() + box->Width() + 8);
}

}  // namespace

// The caller deletes the returned form, as the presenter does through its unique_ptr.
TForm* CreateMessageDialog(const TMessageBoxRequest& request) {
  auto* form = new TMessageForm(Application);
  form->AfterConstruction();
  form->Text = request.Text;
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  AnsiString caption = request.Caption;
  // A request's own caption wins; without one, a custom box shows the application's title and the
  // other kinds their fixed word.
  if (caption.empty())
    caption =
        request.DlgType == mtCustom ? (Application ? Application->Title() : "") : kCaptions[request.DlgType];
  form->SetCaption(caption);

  // The icon of the kind of message, at the top left.
  int32_t textLeft = 16;
  QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                    QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
  // mtCustom has no entry in the icon list, so it must not reach the lookup; its text starts at
  // the left margin instead.
  if (request.DlgType != mtCustom) {
    auto* image = new TImage(form);
    image->SetName("Image");
    image->SetParent(form);
    image->SetBounds(16, 16, 32, 32);
    QImage picture = QApplication::style()->standardIcon(icons[request.DlgType]).pixmap(32, 32).toImage();
    image->Picture()->Bitmap()->SetImage(picture);
    image->SetTransparent(true);
    // The icon's left edge 16, its width 32 and a gap of 16.
    textLeft = 64;
  }

  // The text wraps at most at two thirds of a 640-pixel screen width, as Windows' dialog does.
  auto* label = new TLabel(form);
  label->SetName("Message");
  label->SetParent(form);
  label->SetShowAccelChar(false);
  QFontMetrics fm(label->Widget()->font());
  QRect textRect = fm.boundingRect(QRect(0, 0, 426, 10000), Qt::TextWordWrap, ToQString(request.Text));
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  // An empty text still gets a width of 1 and the height of one line.
  label->SetBounds(textLeft, 16, std::max(textRect.width(), 1), std::max(textRect.height(), fm.height()));
  label->SetCaption(request.Text);

  std::vector<const TButtonFace*> faces;
  for (const auto& face : kButtons)
    if (request.Buttons.Contains(face.Button)) faces.push_back(&face);
  if (faces.empty()) faces.push_back(&kButtons[2]);
  const int32_t bw = 75, bh = 25, gap = 8;
  int32_t buttonsWidth =
      static_cast<int32_t>(faces.size()) * bw + (static_cast<int32_t>(faces.size()) - 1) * gap;
  // With an icon, a text 200 wide ends at 264 and asks for 280; two buttons take 158 and ask for
  // 190. The client is then 280 wide and the first button stands at 61.
  int32_t clientWidth = std::max(label->Left() + label->Width() + 16, buttonsWidth + 32);
  // 48 is the icon's bottom edge, so a short text beside an icon still puts the buttons at 64,
  // clear of the icon.
  int32_t top = std::max(label->Top() + label->Height(), textLeft > 16 ? 48 : 0) + 16;
  int32_t x = (clientWidth - buttonsWidth) / 2;
  bool hasCancel = request.Buttons.Contains(mbCancel);
  for (const TButtonFace* face : faces) {
    auto* button = new TButton(form);
    button->SetName(face->Name);
    button->SetParent(form);
    button->SetCaption(face->Caption);
    button->SetModalResult(ModalResultOf(face->Button));
    button->SetBounds(x, top, bw, bh);
    // If the default button is not among those shown, none is made default or given the focus
    // here.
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
  // Comes last, because AddCheckBox looks for the placed buttons and enlarges the client size set
  // just above.
  if (!request.CheckCaption.empty()) AddCheckBox(form, request.CheckCaption);
  return form;
}

void InstallGuiMessageBoxes() {
  SetMessageBoxPresenter(std::make_shared<TGuiMessageBoxPresenter>());
}

bool IsMessageDialog(const TForm* form) {
  return dynamic_cast<const TMessageForm*>(form) != nullptr;
}

TCheckBox* MessageDialogCheckBox(const TForm* form) {
  if (!IsMessageDialog(form)) return nullptr;
  for (int32_t i = 0; i < form->ControlCount(); ++i)
    if (auto* box = dynamic_cast<TCheckBox*>(form->Controls(i))) return box;
  return nullptr;
}

// A null form or one of another class gives an empty text.
AnsiString MessageDialogText(const TForm* form) {
  auto* m = dynamic_cast<const TMessageForm*>(form);
  return m ? m->Text : AnsiString();
}
