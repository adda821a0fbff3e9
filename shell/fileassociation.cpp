/*
 * Builds the desktop association of database files from a resource string, the extension and the
 * program path, and passes it to the desktop writer; an empty extension or a failed write changes
 * nothing for the caller.
 */
#include "shell/fileassociation.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t ProductName = 4500;

}  // namespace

TDesktopAssociation DatabaseAssociation(const AnsiString& Extension, const AnsiString& Program) {
  return {"ZarnData", GetResString(ProductName) + " database", {Extension}, Program, ""};
}

void AssociateDatabaseFiles(const AnsiString& Extension, const AnsiString& Program) {
  if (Extension.empty()) return;
  try {
    WriteDesktopAssociations({DatabaseAssociation(Extension, Program)});
  } catch (const Exception&) {
    // Without the association the files still open from the program.
  }
}
