/*
 * Opens or creates one settings section for writing and lends Write a registry object that lives
 * just for that call.
 */
#include "search/ui/queryoptions.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/settings.h"

void WriteQueryOptions(const AnsiString& Section, const std::function<void(TRegistry&)>& Write) {
  try {
    TRegistry registry;
    if (!registry.OpenKey("Software\\Norvane\\Vomar\\" + Section, true)) return;
    Write(registry);
  } catch (const Exception&) {
    // Only storing failed.
  }
}
