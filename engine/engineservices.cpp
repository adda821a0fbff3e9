/*
 * Keeps one automation flag and three replaceable hooks, and forwards the engine's calls to them.
 * Each hook sits in a function's static, built at first use, so it can be registered even during
 * static initialisation.
 */
#include "engine/engineservices.h"

#include <atomic>
#include <utility>

namespace {

TPrintFormStoreFactory& Factory() {
  static TPrintFormStoreFactory factory;
  return factory;
}

std::atomic<bool> gAutomationOpen{false};

TReopenDatabaseHook& ReopenHook() {
  static TReopenDatabaseHook hook;
  return hook;
}

TBuildAddressCacheHook& BuildHook() {
  static TBuildAddressCacheHook hook;
  return hook;
}

}  // namespace

void RegisterPrintFormStore(TPrintFormStoreFactory Factory_) {
  Factory() = std::move(Factory_);
}

std::unique_ptr<TPrintFormStore> CreatePrintFormStore() {
  return Factory() ? Factory()() : nullptr;
}

bool AutomationOpen() {
  return gAutomationOpen.load();
}

void SetAutomationOpen(bool Value) {
  gAutomationOpen.store(Value);
}

void SetReopenDatabaseHook(TReopenDatabaseHook Hook) {
  ReopenHook() = std::move(Hook);
}

void RequestReopenDatabase(const AnsiString& FullName) {
  if (ReopenHook()) ReopenHook()(FullName);
}

void SetBuildAddressCacheHook(TBuildAddressCacheHook Hook) {
  BuildHook() = std::move(Hook);
}

// The hook may be empty, so test it before calling; RequestReopenDatabase and CreatePrintFormStore
// make that test themselves.
const TBuildAddressCacheHook& BuildAddressCacheHook() {
  return BuildHook();
}
