/*
 * Stores the state of a window's input controls in the settings and reads it back. An event filter
 * on the owner's widget drives both directions: a Show event leads to RestoreStates, a Hide event
 * to SaveStates. Both walk the owner's components and derive each value's name in the same way, so
 * one finds what the other wrote; their type chains must stay in step in kinds and value formats.
 * Restoring goes through Applying, which decides whether a control's own handler sees the change.
 */
#include "analysis/ui/controlstatesave.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/sysutils.h"

namespace {

// Restores when the watched window shows, saves when it hides.
class TStateWatcher : public QObject {
 public:
  TStateWatcher(TControlStateSave* Owner, QObject* Parent) : QObject(Parent), FOwner(Owner) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      FOwner->RestoreStates();
    else if (event->type() == QEvent::Hide)
      FOwner->SaveStates();
    // The base filter returns false, so the widget still gets its own show and hide handling.
    return QObject::eventFilter(watched, event);
  }

 private:
  TControlStateSave* FOwner;
};

// An unnamed component is keyed by its position: Index 3 gives "Control3". Inserting a component
// before it shifts that key, and its stored state is then no longer found under it.
AnsiString ValueName(TComponent* Component, int32_t Index) {
  return Component->Name().empty() ? "Control" + IntToStr(Index) : Component->Name();
}

// Runs Apply with Event detached, unless Notify: then Event stays and fires as a user's change does
// (Fire runs it where setting the value in code does not).
void Applying(TNotifyEvent& Event, bool Notify, const std::function<void()>& Apply, bool Fire,
              TObject* Sender) {
  if (Notify) {
    Apply();
    if (Fire && Event) Event(Sender);
    return;
  }
  // The handler is moved out, so Event is empty while Apply runs; it has to be put back afterwards
  // or the control would no longer react to the user.
  TNotifyEvent kept = std::exchange(Event, nullptr);
  Apply();
  Event = std::move(kept);
}

}  // namespace

TControlStateSave::TControlStateSave(TComponent* AOwner) : TComponent(AOwner) {
  if (!AOwner) return;
  FSaveSection = AOwner->Name();
  // Without a widget there is nothing to filter, and states move only when RestoreStates or
  // SaveStates is called directly.
  if (auto* window = dynamic_cast<TWinControl*>(AOwner); window && window->Widget()) {
    FWatcher = new TStateWatcher(this, window->Widget());
    window->Widget()->installEventFilter(FWatcher);
  }
}

TControlStateSave::~TControlStateSave() {
  // The watcher holds a bare pointer to this object and must not outlive it. If the window went
  // first, the QPointer is already null and the delete does nothing.
  delete FWatcher.data();
}

AnsiString TControlStateSave::SettingsKey() {
  AnsiString name = ExtractFileName(ProgramFileName());
  // The search runs on an upper-cased copy, so the extension's case does not matter while the name
  // keeps its own: "Viewer.exe" matches at 6 and is cut to "Viewer".
  if (const size_t exe = UpperCase(name).find(".EXE"); exe != AnsiString::npos) name.resize(exe);
  return "Software\\Norvane\\" + name;
}

void TControlStateSave::RestoreStates() {
  TComponent* owner = Owner();
  if (!owner) return;
  TRegIniFile ini(SettingsKey());
  for (int32_t i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* component = owner->Components(i);
    const AnsiString name = ValueName(component, i);
    auto* control = dynamic_cast<TControl*>(component);
    const bool notify = FSendNotify && control && control->Enabled();
    if (auto* edit = dynamic_cast<TEdit*>(component)) {
      const AnsiString text = ini.ReadString(FSaveSection, name, "");
      // An empty result leaves the edit's present text in place.
      if (!text.empty())
        Applying(
            edit->OnChange, notify, [&] { edit->SetText(text); }, false, edit);
    } else if (auto* check = dynamic_cast<TCheckBox*>(component)) {
      // Unlike the other kinds, a check box is set in either case: with no stored value it becomes
      // unchecked.
      const bool checked = ini.ReadBool(FSaveSection, name, false);
      Applying(
          check->OnClick, notify, [&] { check->SetChecked(checked); }, false, check);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(component)) {
      const int32_t index = ini.ReadInteger(FSaveSection, name, -1);
      // The default -1 means nothing was stored. An index the group no longer has, such as 4 with
      // four items left, is skipped too.
      if (index >= 0 && index < group->Items()->Count())
        Applying(
            group->OnClick, notify, [&] { group->SetItemIndex(index); }, false, group);
    } else if (auto* radio = dynamic_cast<TRadioButton*>(component)) {
      if (ini.ReadBool(FSaveSection, name, false))
        Applying(
            radio->OnClick, notify, [&] { radio->SetChecked(true); }, false, radio);
    } else if (auto* list = dynamic_cast<TListBox*>(component)) {
      // List and combo boxes are matched by item text, so a choice survives reordering; a text no
      // longer listed gives a negative index and leaves the selection alone.
      const int32_t index = list->Items().IndexOf(ini.ReadString(FSaveSection, name, ""));
      if (index >= 0)
        Applying(
            list->OnClick, notify, [&] { list->SetItemIndex(index); }, true, list);
    } else if (auto* combo = dynamic_cast<TComboBox*>(component)) {
      const int32_t index = combo->Items().IndexOf(ini.ReadString(FSaveSection, name, ""));
      if (index >= 0)
        Applying(
            combo->OnChange, notify, [&] { combo->SetItemIndex(index); }, true, combo);
    }
  }
}

void TControlStateSave::SaveStates() {
  TComponent* owner = Owner();
  if (!owner) return;
  TRegIniFile ini(SettingsKey());
  // ItemIndex may lie outside the list, as when nothing is selected; an empty string is then
  // stored instead of reading an item.
  const auto selected = [](TListItems& Items, int32_t Index) {
    return Index >= 0 && Index < Items.Count() ? Items.Strings(Index) : AnsiString();
  };
  for (int32_t i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* component = owner->Components(i);
    const AnsiString name = ValueName(component, i);
    if (auto* edit = dynamic_cast<TEdit*>(component))
      ini.WriteString(FSaveSection, name, edit->Text());
    else if (auto* check = dynamic_cast<TCheckBox*>(component))
      ini.WriteBool(FSaveSection, name, check->Checked());
    else if (auto* group = dynamic_cast<TRadioGroup*>(component))
      ini.WriteInteger(FSaveSection, name, group->ItemIndex());
    else if (auto* radio = dynamic_cast<TRadioButton*>(component))
      ini.WriteBool(FSaveSection, name, radio->Checked());
    else if (auto* list = dynamic_cast<TListBox*>(component))
      ini.WriteString(FSaveSection, name, selected(list->Items(), list->ItemIndex()));
    else if (auto* combo = dynamic_cast<TComboBox*>(component))
      ini.WriteString(FSaveSection, name, selected(combo->Items(), combo->ItemIndex()));
  }
}
