#pragma once
// File associations for the user: a MIME type and a desktop entry per file kind, written under
// $XDG_DATA_HOME (by default ~/.local/share) in place of the registry's file classes. Only files
// named with the program's prefix ("zarn-") are written, and only when missing or different; files of
// other programs are never touched.

#include <vector>

#include "platform/rtl/types.h"

struct TDesktopAssociation {
  AnsiString TypeName;  // the file kind's name without blanks; names the files and the MIME type
  AnsiString Comment;   // the MIME type's description
  std::vector<AnsiString> Extensions;  // without "*." ("hin", "abc")
  AnsiString Program;                  // the program that opens the files (absolute path)
  AnsiString Icon;                     // icon name or path; may be empty
};

// "application/x-zarn-" and the type name, lower-cased, other characters than letters, digits,
// "+", "-" and "." becoming "-".
AnsiString DesktopMimeType(const AnsiString& TypeName);
// The data folder the files go into ($XDG_DATA_HOME, or ~/.local/share), with a trailing "/".
AnsiString DesktopDataFolder();
// Writes mime/packages/zarn-<type>.xml and applications/zarn-<type>.desktop for each association
// whose files are missing or different; after a change runs update-mime-database and
// update-desktop-database on those folders (as programs, failures ignored). True when a file was
// written; false also when a file cannot be written.
bool WriteDesktopAssociations(const std::vector<TDesktopAssociation>& Associations);
