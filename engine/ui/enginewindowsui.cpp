/*
 * Connects the engine's window hooks to real dialogs, so that engine code can show progress or ask
 * a question without knowing a form class. Registration only stores callables in the shared
 * EngineWindows and FormEditors objects; a window appears when the engine calls one of them. The
 * two adapter classes pass the engine's abstract progress calls on to a form they own. Hooks that
 * touch the main window look for it at call time, so they can be registered before it exists.
 */
#include "engine/ui/enginewindowsui.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/ui/showprocess.h"
#include "engine/enginewindows.h"
#include "engine/formeditors.h"
#include "engine/ui/oldformat.h"
#include "engine/ui/passwordinput.h"
#include "engine/ui/processform.h"
#include "platform/gui/application.h"
#include "schema/ui/edittable.h"

namespace {

// The windows belong to the object that shows them: it frees them when the pass ends.
class TProcessWindow : public TEngineProcessWindow {
 public:
  // Show returns at once, unlike ShowModal, so the caller's work goes on while the window is up.
  TProcessWindow(const AnsiString& Caption, int64_t Total) : FForm(new TFormProcess(nullptr, Total)) {
    FForm->NewPrepare(Caption, Total);
    FForm->Show();
  }
  bool IsCancelled() const override { return FForm->IsCancelled(); }
  void Hide() override { FForm->Hide(); }
  void NewPrepare(const AnsiString& Caption, int64_t Total) override { FForm->NewPrepare(Caption, Total); }
  void SetNTotal(int64_t Value) override { FForm->SetNTotal(Value); }
  void HideCancel() override { FForm->BitCancel->SetVisible(false); }

 private:
  std::unique_ptr<TFormProcess> FForm;
};

class TCountWindow : public TEngineCountWindow {
 public:
  explicit TCountWindow(const AnsiString& Caption) : FForm(CreateForm<TFormShowProcess>(nullptr)) {
    FForm->SetCaption(Caption);
    FForm->Show();
  }
  bool IsCancelled() const override { return FForm->IsCancelled(); }
  void Hide() override { FForm->Hide(); }
  bool Progress(int32_t Total, int32_t Current) override { return FForm->Progress(Total, Current); }
  void SetCaption(const AnsiString& Caption) override { FForm->SetCaption(Caption); }

 private:
  std::unique_ptr<TFormShowProcess> FForm;
};

// A form stands for itself and a control gives the form it sits on. The result is null for a null
// Owner, since dynamic_cast passes null through, and for an object that is neither.
TForm* FormOf(TObject* Owner) {
  if (auto* form = dynamic_cast<TForm*>(Owner)) return form;
  if (auto* control = dynamic_cast<TControl*>(Owner)) return GetParentForm(control);
  return nullptr;
}

}  // namespace

void RegisterEngineWindows() {
  TEngineWindows& w = EngineWindows();
  // The owner argument is ignored: the form is created without one, and the returned pointer alone
  // decides how long it lives.
  w.ShowProcess = [](TObject*, const AnsiString& Caption,
                     int64_t Total) -> std::unique_ptr<TEngineProcessWindow> {
    return std::make_unique<TProcessWindow>(Caption, Total);
  };
  w.ShowCount = [](TObject*, const AnsiString& Caption) -> std::unique_ptr<TEngineCountWindow> {
    return std::make_unique<TCountWindow>(Caption);
  };
  w.AskOldFormatConversion = AskOldFormatConversionWindow;
  w.AskPassword = AskPasswordWindow;
  w.HasMainWindow = [] { return Application != nullptr && Application->MainForm() != nullptr; };
  w.EnableMainWindow = [](bool Enabled) {
    if (Application != nullptr && Application->MainForm() != nullptr)
      Application->MainForm()->SetEnabled(Enabled);
  };
  w.SaveFocus = []() -> std::function<void()> {
    // QPointer becomes null when its widget is destroyed, so the returned function does nothing if
    // the widget has gone or nothing had the focus.
    QPointer<QWidget> focused = QApplication::focusWidget();
    return [focused] {
      if (focused) focused->setFocus();
    };
  };
  // The owner's window closes after the current event, unless it is gone by then.
  w.PostCloseRequest = [](TObject* Owner) {
    TForm* form = FormOf(Owner);
    if (form == nullptr) return;
    // The widget passed as context guards the raw form pointer: Qt drops the call once that widget
    // is destroyed.
    QTimer::singleShot(0, form->Widget(), [form] { form->Close(); });
  };
  w.ProcessMessages = [] {
    if (Application != nullptr) Application->ProcessMessages();
  };
  // The table-view editor of the field schema; the view-form and print editors are registered by
  // their own libraries.
  FormEditors().EditTableView = [](TObject* Owner, TFullDBContent& Fields, TTableDescription& Table) {
    // An Owner that is null or no component is replaced by Application.
    auto* owner = dynamic_cast<TComponent*>(Owner);
    std::unique_ptr<TFormEditTable> editor(
        CreateForm<TFormEditTable>(owner ? owner : Application, &Fields, &Table));
    return editor->ShowModal() == mrOk;
  };
}
