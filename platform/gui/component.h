#pragma once
// The component tree: every component has one owner that frees it, a name unique among its
// owner's components, and a free tag; components may ask to hear when another one goes away.

#include <cstdint>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

ZARN_DECLARE_EXCEPTION(EComponentError, Exception)

enum TOperation : uint8_t { opInsert, opRemove };

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const AnsiString& Name() const { return FName; }
  virtual void SetName(const AnsiString& value);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }

  int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
  TComponent* Components(int32_t index) const;
  int32_t ComponentIndex() const;
  // Finds an owned component by name, ignoring the case of ASCII letters; nullptr when none.
  TComponent* FindComponent(const AnsiString& name) const;
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  // `component` will hear (Notification with opRemove) when this one is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // True once destruction has begun (the VCL's csDestroying).
  bool Destroying() const { return FDestroying; }
  // Components are never designed in this program (the VCL's csDesigning).
  bool Designing() const { return false; }
  // True while stored properties are read into the component (the VCL's csLoading): properties
  // that depend on each other wait for Loaded.
  bool Loading() const { return FLoading; }
  void BeginLoading() { FLoading = true; }
  // Ends reading and lets the component settle what it put off.
  void EndLoading() {
    FLoading = false;
    Loaded();
  }

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void Loaded() {}
  void BeginDestroy();

 private:
  TComponent* FOwner = nullptr;
  AnsiString FName;
  intptr_t FTag = 0;
  bool FDestroying = false;
  bool FLoading = false;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};
