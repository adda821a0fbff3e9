/*
 * Brings the data files back to a consistent state from the intent file before the database is
 * used. The note is read and decoded, its items are compared with the files on disk, and only when
 * all of them fit is it applied. Applying can be repeated: writes put the same bytes at the same
 * offsets, and replacements, cuts and removals already done are passed over. The intent file is
 * then emptied, or kept when applying failed so that the next open tries again. Last, temporary
 * files are deleted, except those that a kept note still needs.
 */
#include "engine/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <set>

#include "core/story.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/streams.h"

namespace {

// A note larger than this is no note of ours: four record parts and file names.
constexpr int64_t kMaxNoteSize = int64_t{1} << 32;

AnsiString NewFilePath(const TDBManager& DB, const TIntentNote::TReplacement& R) {
  return DB.FDir + R.NewFile;
}

AnsiString DefinitionFilePath(const TDBManager& DB) {
  return DB.BaseName() + "." + DefinitionFileExtension;
}

// Every item fits the files as they are: data files hold what a write or a cut reaches, and each new
// file is present whole or already in place.
bool FitsTheFiles(const TDBManager& DB, const TIntentNote& Note) {
  // A write must lie wholly inside its file: 20 bytes at offset 100 need a size of at least 120.
  for (const TIntentNote::TWrite& w : Note.Writes)
    if (GetFileSize(DB.DataFileName(w.Table, w.FileNumber)) < w.Offset + static_cast<int64_t>(w.Bytes.size()))
      return false;
  // A file longer than the noted end is expected here, for the surplus is what Apply cuts off; a
  // shorter one has lost bytes that a cut cannot bring back.
  for (const TIntentNote::TAppend& a : Note.Appends)
    if (GetFileSize(DB.DataFileName(a.Table, a.FileNumber)) < a.End) return false;
  for (const TIntentNote::TReplacement& r : Note.Replacements) {
    const AnsiString target = DB.DataFileName(r.Table, r.FileNumber);
    // The name is taken from the note and joined to the folder, so it has to be a temporary name
    // belonging to this very target before it may be renamed over it.
    if (!IsUniqueNameFor(r.NewFile, ExtractFileName(target))) return false;
    const AnsiString newFile = NewFilePath(DB, r);
    // When the new file is gone, an earlier run may already have renamed it over the target, so
    // the target itself must then have the noted size.
    const int64_t size = FileExists(newFile) ? GetFileSize(newFile) : GetFileSize(target);
    if (size != r.Size) return false;
  }
  for (const TIntentNote::TDefinition& d : Note.Definitions) {
    const AnsiString target = DefinitionFilePath(DB);
    if (!IsUniqueNameFor(d.NewFile, ExtractFileName(target))) return false;
    const AnsiString newFile = DB.FDir + d.NewFile;
    if ((FileExists(newFile) ? GetFileSize(newFile) : GetFileSize(target)) != d.Size) return false;
  }
  return true;
}

// Cut: the data files cut back.
bool Apply(const TDBManager& DB, const TIntentNote& Note, size_t& Cut) {
  // A failed item does not stop the later ones; it holds back the removals and makes the caller
  // keep the note.
  bool ok = true;
  for (const TIntentNote::TWrite& w : Note.Writes) {
    const auto size = static_cast<int64_t>(w.Bytes.size());
    const int handle = FileOpen(DB.DataFileName(w.Table, w.FileNumber), fmOpenReadWrite);
    // The old value of ok stands last in the condition, so this write is still tried after an
    // earlier one failed.
    ok = handle >= 0 && FileSeek(handle, w.Offset, 0) == w.Offset &&
         FileWrite(handle, w.Bytes.data(), size) == size && ok;
    FileClose(handle);
  }
  for (const TIntentNote::TAppend& a : Note.Appends) {
    const AnsiString name = DB.DataFileName(a.Table, a.FileNumber);
    if (GetFileSize(name) == a.End) continue;  // the note of appends that returned
    const int handle = FileOpen(name, fmOpenReadWrite);
    const bool cut = handle >= 0 && FileTruncate(handle, a.End);
    FileClose(handle);
    ok = cut && ok;
    if (cut) ++Cut;
  }
  for (const TIntentNote::TReplacement& r : Note.Replacements) {
    const AnsiString newFile = NewFilePath(DB, r);
    // A missing new file counts as done, since FitsTheFiles found the target at the noted size.
    if (FileExists(newFile)) ok = ReplaceFileWith(newFile, DB.DataFileName(r.Table, r.FileNumber)) && ok;
  }
  for (const TIntentNote::TDefinition& d : Note.Definitions) {
    const AnsiString newFile = DB.FDir + d.NewFile;
    if (FileExists(newFile)) ok = ReplaceFileWith(newFile, DefinitionFilePath(DB)) && ok;
  }
  // Only once every replacement is in place: a file removed never held the last copy of a record.
  for (const TIntentNote::TRemoval& r : Note.Removals) {
    const AnsiString name = DB.DataFileName(r.Table, r.FileNumber);
    if (ok && FileExists(name)) ok = DeleteFile(name);
  }
  // The renames and deletions live in the folder's entries, which are flushed here before the
  // caller empties the note that could repeat them.
  const int folder = ::open(OsFileName(DB.FDir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return ok;
}

}  // namespace

// True when Name is a unique-named file of the database: "." and one of its file names, "<name>" or
// "<name>_t" with an extension, then "." and a random part and ".tmp".
bool IsUniqueNameOfDatabase(const TDBManager& DB, const AnsiString& Name) {
  if (!Name.starts_with(".") || !Name.ends_with(".tmp")) return false;
  // The 5 characters are the leading dot and ".tmp". With a database named "data",
  // ".data_1.idx.x7.tmp" gives "data_1.idx.x7" here, then the file "data_1.idx" and the stem
  // "data_1".
  const AnsiString inner = Name.substr(1, Name.size() - 5);
  const size_t random = inner.rfind('.');
  if (random == AnsiString::npos) return false;
  const AnsiString file = inner.substr(0, random);
  const size_t dot = file.rfind('.');
  if (dot == AnsiString::npos || dot + 1 == file.size()) return false;
  const AnsiString stem = file.substr(0, dot);
  bool ours = stem == DB.FName;
  // Table 0 has no suffix, so the numbered stems start at 1.
  for (int32_t t = 1; t < MaxTables && !ours; ++t) ours = stem == DB.FName + "_" + std::to_string(t);
  return ours && IsUniqueNameFor(Name, file);
}

namespace {

// Names are gathered first and deleted after the search is closed, so the folder does not change
// while it is being listed.
void DeleteStrayFiles(const TDBManager& DB, const std::set<AnsiString>& Named) {
  std::vector<AnsiString> strays;
  TSearchRec found;
  for (int r = FindFirst(DB.FDir + ".*.tmp", faHidden, found); r == 0; r = FindNext(found))
    if (IsUniqueNameOfDatabase(DB, found.Name) && Named.count(found.Name) == 0) strays.push_back(found.Name);
  FindClose(found);
  for (const AnsiString& name : strays)
    if (DeleteFile(DB.FDir + name))
      StoryAdd(DB.FOwner, "Deleted the unfinished file " + DB.FDir + name + ".");
}

}  // namespace

void RecoverInterruptedChange(TDBManager& DB) {
  const AnsiString name = IntentFileName(DB.BaseName());
  const int64_t size = FileExists(name) ? GetFileSize(name) : 0;
  // Returns before the stray files are looked at as well, so nothing on disk changes.
  if (DB.FIsReadOnly) {
    if (size != 0)
      StoryAdd(DB.FOwner, "The database " + DB.FName + " is read-only: its intent file was not applied.");
    return;
  }
  std::set<AnsiString> named;
  // Stays true for a note that was completed or ignored; only a failed Apply resets it.
  bool clear = size != 0;
  // Checked before loading, so that an oversized file is not read into memory.
  if (size > kMaxNoteSize) {
    StoryAdd(DB.FOwner, "The intent file " + name + " is damaged and was ignored.");
  } else if (size > 0) {
    TMemoryStream bytes;
    try {
      bytes.LoadFromFile(name);
    } catch (const std::exception&) {
      StoryAdd(DB.FOwner, "The intent file " + name + " cannot be read.");
      // Leaves without the sweep: the names in the note are unknown, and its new files would be
      // deleted as strays.
      return;
    }
    TIntentNote note;
    switch (DecodeIntentNote({static_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size())},
                             note)) {
      case TNoteReading::Empty:
        break;
      case TNoteReading::Incomplete:
        StoryAdd(DB.FOwner,
                 "The intent file " + name + " holds an unfinished note: its change had not begun.");
        break;
      case TNoteReading::Damaged:
        StoryAdd(DB.FOwner, "The intent file " + name + " is damaged and was ignored.");
        break;
      case TNoteReading::Complete:
        // An ignored note adds nothing to named, so the new files it lists are swept below as
        // strays.
        if (!FitsTheFiles(DB, note)) {
          StoryAdd(DB.FOwner, "The intent file " + name + " does not fit the data files and was ignored.");
        } else if (size_t cut = 0; Apply(DB, note, cut)) {
          StoryAdd(DB.FOwner, "An interrupted change of " + DB.FName +
                                  " was completed: " + std::to_string(note.Writes.size()) +
                                  " writes in place, " + std::to_string(note.Replacements.size()) +
                                  " data files replaced, " + std::to_string(cut) + " data files cut back" +
                                  (note.Removals.empty() ? AnsiString(".")
                                                         : ", " + std::to_string(note.Removals.size()) +
                                                               " data files removed."));
        } else {
          // Tried again at the next open: the note and its files stay.
          StoryAdd(DB.FOwner, "An interrupted change of " + DB.FName + " could not be completed.");
          // The next attempt needs these files, so the sweep has to spare them.
          for (const TIntentNote::TReplacement& r : note.Replacements) named.insert(r.NewFile);
          for (const TIntentNote::TDefinition& d : note.Definitions) named.insert(d.NewFile);
          clear = false;
        }
        break;
    }
  }
  // A finished note must not survive: applied again after later appends, it would cut those
  // records off. Emptying comes before the sweep, so a process killed in between leaves only
  // strays, which the next open deletes, and no note naming files that are gone.
  if (clear) {
    const int handle = FileOpen(name, fmOpenReadWrite);
    if (handle >= 0) FileTruncate(handle, 0);
    FileClose(handle);
  }
  DeleteStrayFiles(DB, named);
}
