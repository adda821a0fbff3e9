/*
 * Keeps two sets of links between components in step: the list of owned components with the owner
 * pointer in each, and the free-notification lists, which are held on both sides. Insertion and
 * removal change list and pointer together and then call Notification, which carries removals down
 * the tree. The destructor relies on this: it cuts the notification links first, then frees what
 * it owns, then leaves its own owner.
 */
#include "platform/gui/component.h"

#include <algorithm>

#include "platform/rtl/exception.h"

namespace {

bool SameAsciiText(const AnsiString& a, const AnsiString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeginDestroy();
  // Those who asked to hear about our end, and those who hear through us, forget each other.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    // The derived parts of this object are gone by now, so a listener may compare the pointer but
    // not use it as its former class.
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeginDestroy() {
  FDestroying = true;
}

void TComponent::SetName(const AnsiString& value) {
  if (value == FName) return;
  if (FOwner && !value.empty()) {
    TComponent* other = FOwner->FindComponent(value);
    // FindComponent ignores case, so renaming button1 to Button1 finds this very component, which
    // is no clash.
    if (other && other != this) throw EComponentError("A component named " + value + " already exists");
  }
  FName = value;
}

TComponent* TComponent::Components(int32_t index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FComponents[static_cast<size_t>(index)];
}

int32_t TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameAsciiText(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  component->FOwner = nullptr;
  // Sent after the erase, so the owner's remaining components hear of the removal and the removed
  // one does not.
  Notification(component, opRemove);
}

void TComponent::DestroyComponents() {
  // Last made, first freed. The others hear of it only when it asked for free notifications.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    if (!c->FFreeNotifies.empty()) {
      RemoveComponent(c);
    } else {
      FComponents.pop_back();
      // With the owner cleared before the delete, the child's destructor does not come back to
      // RemoveComponent on this list.
      c->FOwner = nullptr;
    }
    delete c;
  }
}

// Whichever side asks, the link is stored on both, so either destructor can erase itself from the
// other's list. Repeated calls add nothing.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
  if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
      component->FFreeNotifies.end())
    component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component),
                      FFreeNotifies.end());
  auto& theirs = component->FFreeNotifies;
  theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) {
    // Components owned by this one hear of it as well, as the VCL passes it down.
    for (TComponent* c : FComponents)
      if (c != component) c->Notification(component, operation);
  }
}
