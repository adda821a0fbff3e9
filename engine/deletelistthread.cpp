/*
 * After the wait, unloads the listed libraries in list order and frees the list.
 */
#include "engine/deletelistthread.h"

#include <cstdint>

#include "platform/rtl/dynlib.h"

TDeleteListThread::TWait TDeleteListThread::DefaultWait() {
  return [] { Sleep(2000); };
}

TDeleteListThread::TDeleteListThread(TWait Wait) : FWait(std::move(Wait)) {
  SetFreeOnTerminate(true);
}

TDeleteListThread::~TDeleteListThread() = default;

void TDeleteListThread::Execute() {
  // An empty FWait means no delay, since calling it would throw.
  if (FWait) FWait();
  // With no list given, the loop ends at once.
  for (int32_t i = 0; FReference && i < FReference->Count(); ++i) {
    if (void* library = FReference->Items(i)) FreeLibrary(static_cast<HMODULE>(library));
    FReference->SetItems(i, nullptr);
  }
  FReference.reset();
}
