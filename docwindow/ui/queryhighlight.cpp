#include "docwindow/ui/queryhighlight.h"

#include <memory>
#include <utility>

#include "forms/ui/highlightstructure.h"
#include "search/ui/queryservices.h"

namespace {

// The query form's view of a highlighting structure control made on its parent, which owns it.
class TQueryHighlightControl : public TQueryHighlightStructure {
 public:
  explicit TQueryHighlightControl(TWinControl* Parent) : FWindow(new THighlightStructure(Parent)) {
    FWindow->SetParent(Parent);
  }
  TStructureWindow* Window() const override { return FWindow; }
  TListar* Highlight() const override { return &FWindow->Highlight(); }
  bool QueryVisible() const override { return FWindow->QueryVisible(); }
  void SetQueryVisible(bool value) override {
    FWindow->SetQueryVisible(value);
    FWindow->Invalidate();
  }
  void SetNewSelection(TNewSelectionEvent event) override {
    // The form trims the marks it is given, so it gets the control's own list.
    FWindow->NewSelection = [window = FWindow, event = std::move(event)](TObject* Sender, const TListar*) {
      if (event) event(Sender, &window->Highlight());
    };
  }
  void EditStructure() override { FWindow->EditStructure(FWindow); }

 private:
  THighlightStructure* FWindow;
};

}  // namespace

void RegisterQueryHighlightStructures() {
  RegisterHighlightStructureFactory([](TWinControl* Parent) -> std::unique_ptr<TQueryHighlightStructure> {
    return std::make_unique<TQueryHighlightControl>(Parent);
  });
}
