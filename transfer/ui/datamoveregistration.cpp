/*
 * Puts the "Data copy" form behind the engine's abstract progress window, so the engine can drive
 * it without knowing the form class. RegisterDataMoveWindow installs a factory; each handle it
 * makes forwards calls to one form and releases that form on destruction. SetToModal ends this tie
 * and leaves the form to the user.
 */
#include "transfer/ui/datamoveregistration.h"

#include <memory>
#include <utility>

#include "engine/enginewindows.h"
#include "platform/gui/application.h"
#include "transfer/ui/formdatamove.h"

namespace {

class TDataMoveHandle : public TEngineDataMoveWindow {
 public:
  explicit TDataMoveHandle(TFormDataMove* Form) : FForm(Form) {}
  ~TDataMoveHandle() override {
    if (FForm != nullptr) FForm->Release();
  }
  TDataMoveHandle(const TDataMoveHandle&) = delete;
  TDataMoveHandle& operator=(const TDataMoveHandle&) = delete;

  bool IsCancelled() const override { return FForm != nullptr && FForm->IsCancelled(); }
  void Hide() override {
    if (FForm != nullptr) FForm->Hide();
  }
  void SetCaption(const AnsiString& Caption) override { FForm->SetCaption(Caption); }
  void Show() override { FForm->Show(); }
  void SetCancelVisible(bool Visible) override { FForm->BitCancel->SetVisible(Visible); }
  void SetCurrentEntry(int32_t Current) override { FForm->SetCurrentEntry(Current, 0); }
  void DisplayCurrentEntry() override { FForm->DisplayCurrentEntry(); }
  void ConversionErrorDetected(const AnsiString& Text) override { FForm->ConversionErrorDetected(Text, ""); }
  bool IsErrorDetected() const override { return FForm != nullptr && FForm->IsErrorDetected(); }
  void SetToModal(std::function<void()> OnClose) override {
    // From here the window is the user's: it frees itself when closed.
    TFormDataMove* form = std::exchange(FForm, nullptr);
    form->SetToModal();
    // Assigning OnClose replaces the form's handler, so the new one runs FormClose itself and only
    // then the engine's callback.
    if (OnClose)
      form->OnClose = [form, OnClose](TObject* Sender, TCloseAction& Action) {
        form->FormClose(Sender, Action);
        OnClose();
      };
  }

 private:
  // Null once SetToModal has run; the destructor then releases nothing, and the cancel and error
  // queries answer false.
  TFormDataMove* FForm;
};

}  // namespace

void RegisterDataMoveWindow() {
  EngineWindows().CreateDataMove = [](TObject* Owner, int32_t Total, const AnsiString& Destination,
                                      const AnsiString& Source) -> std::unique_ptr<TEngineDataMoveWindow> {
    auto* owner = dynamic_cast<TComponent*>(Owner);
    // An Owner that is null or no TComponent gives a form owned by Application. The form takes
    // Source before Destination, the reverse of the factory's order.
    return std::make_unique<TDataMoveHandle>(
        new TFormDataMove(owner != nullptr ? owner : Application, Source, Destination, Total));
  };
}
