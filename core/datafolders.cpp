/*
 * Keeps three process-wide texts in function-local statics, created on first use whatever the
 * start-up order; each reads as empty until its setter has run, and the getters return copies.
 */
#include "core/datafolders.h"

namespace {

AnsiString& DataFolder() {
  static AnsiString value;
  return value;
}

AnsiString& LinkFile() {
  static AnsiString value;
  return value;
}

AnsiString& LinkKey() {
  static AnsiString value;
  return value;
}

}  // namespace

AnsiString LastDataFolder() {
  return DataFolder();
}

void SetLastDataFolder(const AnsiString& Value) {
  DataFolder() = Value;
}

AnsiString LinkDatabaseFile() {
  return LinkFile();
}

void SetLinkDatabaseFile(const AnsiString& Value) {
  LinkFile() = Value;
}

AnsiString LinkKeyFieldName() {
  return LinkKey();
}

void SetLinkKeyFieldName(const AnsiString& Value) {
  LinkKey() = Value;
}
