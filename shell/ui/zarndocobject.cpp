#include "shell/ui/zarndocobject.h"

#include <optional>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "shell/automationinvoke.h"
#include "shell/ui/zarnapp.h"

namespace {

// What a member does with the window's message switch.
enum class TSwitchRule {
  OffThenOn,           // off for the call, on again when it ends
  Alone,               // neither off nor on
  AsWritten,           // off for the call, then at the value the member wrote
  LeftOff,             // off, and left off (the window is closing)
  AloneOutsideUpdate,  // Alone while the window is not in update mode, else OffThenOn
};

TSwitchRule SwitchRuleOf(const TAutoMember& Member) {
  const AnsiString name = Member.Name;
  // A set deletion refused outside update mode leaves the switch as it was.
  if (SameText(name, "DeleteSet")) return TSwitchRule::AloneOutsideUpdate;
  if (SameText(name, "AutomationWarning") && Member.Kind == TMemberKind::Put) return TSwitchRule::AsWritten;
  if (SameText(name, "Close")) return TSwitchRule::LeftOff;
  if (SameText(name, "DisplayProgress") || SameText(name, "LockVisualUpdates") ||
      SameText(name, "modified") || SameText(name, "maxFieldValue") || SameText(name, "reReadSet") ||
      SameText(name, "LogicalRecordCount") || SameText(name, "DeleteRecord") ||
      SameText(name, "MultiStructureSearch") || SameText(name, "CollectSortedStrCodes") ||
      SameText(name, "CollectDigitalFields") || SameText(name, "EditDigitalFields") ||
      SameText(name, "PerformOperation") || (SameText(name, "EditDate") && Member.Kind == TMemberKind::Put))
    return TSwitchRule::Alone;
  // Record streams, the table members and the members that switch for part of their work only.
  for (const char* alone :
       {"GetAllData", "SetAllData", "addRecord", "ExportSDFISIS", "ExportListISIS", "ImportSDFISIS",
        "InsertFields", "InsertTableColumns", "EditTableRealStyle", "PrintTemplateInfo", "ForceLoadPrintDLL"})
    if (SameText(name, alone)) return TSwitchRule::Alone;
  return TSwitchRule::OffThenOn;
}

// How a call of a member treats the window's switch and the boxes, by the member's position.
struct TCallRule {
  TSwitchRule Switch;
  // The engine's boxes and prompts do not read the switch: they are silenced for the call. Only the
  // export password is asked for on purpose, since that is how a client gets the right.
  bool Silenced;
};

// Worked out from the names once, since it is asked for on every call; what depends on the window
// is decided by the call (SwitchRuleFor).
const TCallRule& CallRuleAt(int Index) {
  static const std::vector<TCallRule> rules = [] {
    std::vector<TCallRule> found;
    for (const TAutoMember& member : ZarnDocInterface().Members)
      found.push_back({SwitchRuleOf(member), !SameText(member.Name, "ExportProtection")});
    return found;
  }();
  return rules[static_cast<size_t>(Index)];
}

TSwitchRule SwitchRuleFor(const TCallRule& Rule, const TMDIChild& Window) {
  if (Rule.Switch != TSwitchRule::AloneOutsideUpdate) return Rule.Switch;
  return Window.UpdateEnable() ? TSwitchRule::OffThenOn : TSwitchRule::Alone;
}

}  // namespace

TZarnDocObject::TZarnDocObject() {
  AutomationObjectMade();
}

TZarnDocObject::~TZarnDocObject() {
  AutomationObjectGone();
}

bool TZarnDocObject::GetIDsOfNames(const AnsiString& Name, TDispID& DispID) {
  return FindAutoMember(ZarnDocInterface(), Name, DispID);
}

Variant TZarnDocObject::Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) {
  return InvokeAutoMember(ZarnDocInterface(), DispID, Flags, Args,
                          [this](int Index, std::vector<Variant>& A) {
                            TMDIChild* window = FDataBase;
                            if (!window) return CallZarnDocMember(*this, Index, A);
                            const TCallRule& call = CallRuleAt(Index);
                            const TSwitchRule rule = SwitchRuleFor(call, *window);
                            std::optional<TMessageBoxSilencer> silencer;
                            if (call.Silenced) silencer.emplace();
                            if (rule != TSwitchRule::Alone) window->SetDisplayMessage(false);
                            // The switch comes back also when the member fails: a window left without its
                            // boxes would drop the user's next error without a word.
                            struct TSwitchBack {
                              TZarnDocObject& Self;
                              TSwitchRule Rule;
                              ~TSwitchBack() {
                                if (Rule == TSwitchRule::OffThenOn && Self.FDataBase)
                                  Self.FDataBase->SetDisplayMessage(true);
                              }
                            } back{*this, rule};
                            return CallZarnDocMember(*this, Index, A);
                          });
}

TZarnDocObject::TSwitchOff::TSwitchOff(TZarnDocObject& Self) : FSelf(Self) {
  if (FSelf.FDataBase) FSelf.FDataBase->SetDisplayMessage(false);
}

TZarnDocObject::TSwitchOff::~TSwitchOff() {
  if (FSelf.FDataBase) FSelf.FDataBase->SetDisplayMessage(true);
}

TDBManager* TZarnDocObject::Engine() const {
  return FDataBase ? FDataBase->Manager() : nullptr;
}

bool TZarnDocObject::CurrentRecordValid() const {
  const TZOVNavigator* navigator = FDataBase ? FDataBase->DBNavigator() : nullptr;
  return navigator && Engine() && navigator->CurrentRecord() >= 1 &&
         navigator->CurrentRecord() <= navigator->RecordCount();
}

int32_t TZarnDocObject::Get_DataFieldCount() {
  return FieldCount();
}

AnsiString TZarnDocObject::Get_DataFieldName(int32_t DataFieldIndex) {
  return FieldName(DataFieldIndex);
}

// The window's dispatcher decides the rights and the progress window.
int32_t TZarnDocObject::PerformOperation(int32_t operatonCode, const AnsiString& StringData1,
                                         const AnsiString& StringData2, int32_t IntData1, int32_t IntData2,
                                         int32_t IntData3) {
  if (!FDataBase) return -2;
  return FDataBase->performOperation(operatonCode, StringData1, StringData2, IntData1, IntData2, IntData3);
}
