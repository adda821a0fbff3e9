/*
 * Merges several databases into one, either by converting records into a newly built layout or by
 * appending the data files of databases with equal structure. The folder merge goes over its
 * sources twice: the first pass builds the field list and checks rights, the second maps each
 * source's fields to that list and sends its records through the target's record buffer. The
 * matching merge copies a definition when the target is missing, hands sources with the target's
 * structure to AppendDatabaseParts and gathers refusals and errors into one message. Both report
 * through Progress; a cancel leaves the records already appended in place.
 */
#include "recordsets/mergedatabases.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "core/readfast.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/opendatabases.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "recordsets/catalogue.h"
#include "schema/fielddef.h"

namespace {

constexpr char kNoDatabase[] = "No one *.zov file was found";
constexpr int32_t kFixedFields = 3;  // structure, gross formula, molecular weight

// The position of the field named Name from the fourth on, -1 when none.
int32_t UserFieldNamed(const TFullDBContent& Content, const AnsiString& Name) {
  // The first three fields are matched by position elsewhere, so the search skips them. Of two
  // user fields with equal names the first is found.
  for (int32_t i = kFixedFields; i < Content.Count(); ++i)
    if (const TSingleBase* f = Content.GetItem(i); f != nullptr && AnsiCompareText(f->FieldName, Name) == 0)
      return i;
  return -1;
}

int32_t LargestID(const TFullDBContent& Content) {
  // Starting at 0 makes an empty list give 0, so the first ID handed out after it is 1.
  int32_t id = 0;
  for (int32_t i = 0; i < Content.Count(); ++i)
    if (const TSingleBase* f = Content.GetItem(i)) id = std::max(id, f->ThisID);
  return id;
}

// The definition files "*.zov" of the folder itself, but the result's, by name.
std::vector<AnsiString> FolderDatabases(const AnsiString& Folder) {
  std::vector<AnsiString> names;
  TSearchRec found;
  // faAnyFile lets folders through as well, hence the attribute test. The result of an earlier
  // merge is left out, or its records would be copied into the new one.
  for (int r = FindFirst(Folder + "*." + DefinitionFileExtension, faAnyFile, found); r == 0;
       r = FindNext(found))
    if ((found.Attr & faDirectory) == 0 && AnsiCompareText(found.Name, "CommonDatabase.zov") != 0)
      names.push_back(found.Name);
  FindClose(found);
  // The order decides the outcome: the first name supplies the starting field list and later ones
  // add their new fields in turn. Sorting makes this independent of the order in which the system
  // lists files.
  std::sort(names.begin(), names.end(),
            [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

}  // namespace

AnsiString MergeFolderDatabases(const AnsiString& Folder, const TDisplayRecCancelEvent& Progress) {
  const AnsiString folder = IncludeTrailingPathDelimiter(Folder);
  const std::vector<AnsiString> names = FolderDatabases(folder);
  if (names.empty()) throw EInOutError(kNoDatabase);
  const AnsiString result = folder + "CommonDatabase";
  if (DatabaseOpenInFull(result))
    throw EInOutError(Format("The database \"%s.zov\" is open; close it first.", result));

  // First pass: the merged field list, the rights and the work.
  auto merged = std::make_unique<TFullDBContent>();
  int32_t fileNameField = 0, nextID = 0, work = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::unique_ptr<TDBManager> db = OpenDefinition(folder + names[i]);
    RequireExportAccess(*db);
    const TFullDBContent& content = *db->FDBContent;
    if (i == 0) {
      merged->Assign(content);
      TSingleBase fileName;
      fileName.ZeroData();
      fileName.FieldName = "FileName";
      fileName.FieldType = ftv::ANSIString;
      // IDs go on from the largest in use, so no added field shares one with a field of the first
      // database. With a largest ID of 12, FileName gets 13 and the next new field 14.
      fileName.ThisID = LargestID(content) + 1;
      nextID = fileName.ThisID + 1;
      fileNameField = merged->Count();
      merged->Add(&fileName);
    }
    for (int32_t k = kFixedFields; k < content.Count(); ++k) {
      const TSingleBase* field = content.GetItem(k);
      if (field == nullptr) continue;
      // The first database finds its names in the list just assigned from it, so new fields come
      // from later databases alone.
      const int32_t at = UserFieldNamed(*merged, field->FieldName);
      if (at < 0) {
        merged->Add(field);
        // The field arrives with its source's ID, which may already be taken here, so it gets a
        // fresh one.
        merged->GetItem(merged->Count() - 1)->ThisID = nextID++;
      } else if (merged->GetItem(at)->FieldType != field->FieldType) {
        merged->GetItem(at)->FieldType = ftv::ANSIString;
      }
    }
    // One unit of work is 100 records and a data file holds up to 20,000, so it counts 200; three
    // files make 600. Partly filled files make this an upper estimate.
    work += 200 * CountDataFiles(db->BaseName());
  }

  // Nothing of an earlier result is deleted until the first pass has gone through every source, so
  // a source that cannot be opened or refuses export leaves it whole.
  DeleteDataFiles(result);
  for (const char* ext : {".adb", ".idx"}) DeleteFile(result + ext);
  // The field list moves into target here: from now on merged is null and the fields are reached
  // through target.FDBContent.
  TDBManager target(nullptr, nullptr, result, std::move(merged), "", false, false);
  TSingleEntry* fileNameValue = target.FOneEntry->ContentFromBase(target.FDBContent->GetItem(fileNameField));

  // Second pass: every record converted into the merged layout and appended.
  TReadFast reader;
  int64_t copied = 0;
  bool cancelled = false;
  const TErrorNotify ignore = [](const AnsiString&, const AnsiString&) {};
  for (const AnsiString& name : names) {
    const std::unique_ptr<TDBManager> source = OpenDefinition(folder + name);
    TInt32List match;
    for (int32_t k = 0; k < source->FDBContent->Count(); ++k) {
      const TSingleBase* field = source->FDBContent->GetItem(k);
      // If the first database has five fields, FileName sits at 5 and a new fourth field of the
      // second database at 6, so the second one's map is 0, 1, 2, 6. A position without a
      // counterpart gets -2.
      const int32_t at = k < kFixedFields   ? k
                         : field == nullptr ? -1
                                            : UserFieldNamed(*target.FDBContent, field->FieldName);
      match.Add(at < 0 ? -2 : at);
    }
    const AnsiString label = ChangeFileExt(name, "");
    const int32_t files = CountDataFiles(source->BaseName());
    for (int32_t f = 0; f < files && !cancelled; ++f) {
      int32_t inFile = 0;
      ScanDataFile(
          CatalogueDataFile(source->BaseName(), f), *source->FOneEntry, reader,
          [&](int32_t) {
            // The buffer is reused for every record; fields the current source lacks would
            // otherwise carry over values from the record before.
            for (int32_t j = 0; j < target.FOneEntry->Count(); ++j)
              target.FOneEntry->EntryContent(static_cast<uint32_t>(j))->EntryZero(false, "");
            target.FOneEntry->SafeCopyContent(source->FOneEntry.get(), &match, ignore);
            // Set after the copy, so the source's file name wins even when a source field is
            // mapped to this position.
            fileNameValue->FS[0] = label;
            if (target.AppendEntry(true) == 0)
              throw EInOutError(Format("Cannot append a record to the database \"%s\".", target.FullName()));
            ++copied;
            // Progress is called, and a cancel can take effect, at each hundredth record of a data
            // file. The min keeps the reported position within the total.
            if (++inFile % 100 == 0 && Progress)
              Progress(nullptr, work, static_cast<int32_t>(std::min<int64_t>(copied / 100, work)), cancelled);
            return !cancelled;
          },
          true);
    }
    if (cancelled) return "";
  }
  return target.FullName();
}

AnsiString MergeMatchingDatabases(const AnsiString& Target, const AnsiString& Folder,
                                  const AnsiString& NameText, const TDisplayRecCancelEvent& Progress,
                                  int32_t Rename) {
  // Both "base" and "base.zov" lead to "base.zov".
  const AnsiString target = RemoveFileExt(Target) + "." + DefinitionFileExtension;
  TStringList found;
  FindFilesRecursive(ExcludeTrailingPathDelimiter(Folder), DefinitionFileExtension, found);
  const AnsiString text = AnsiUpperCase(NameText);
  std::vector<AnsiString> listed;
  for (int32_t i = 0; i < found.Count(); ++i) {
    const AnsiString name = found.Strings(i);
    // The text is looked for in the file name alone; a match in the folder path does not count.
    if (!text.empty() && AnsiUpperCase(ExtractFileName(name)).find(text) == AnsiString::npos) continue;
    if (AnsiCompareText(name, target) == 0 || SameFileName(name, target)) continue;
    listed.push_back(name);
  }
  // MergeFolderDatabases raises this text as an error; here it is the returned message.
  if (listed.empty()) return kNoDatabase;
  // Just the definition is copied, so the first database's records still arrive through the loop
  // below like the others'.
  if (!FileExists(target) && !CopyFileBlocks(listed.front(), target))
    throw EInOutError(Format("Cannot create the file \"%s\".", target));

  AnsiString refused, failures;
  int32_t merged = 0;
  for (size_t k = 0; k < listed.size(); ++k) {
    const AnsiString& name = listed[k];
    // One database that fails does not stop the rest: its message is kept and the loop goes on.
    try {
      if (SameDatabaseStructure(target, name)) {
        AppendDatabaseParts(target, name, Progress);
        ++merged;
        // "/data/west.zov" becomes "/data/+west.zov".
        const AnsiString marked = ExtractFilePath(name) + "+" + ExtractFileName(name);
        if (Rename != 0 && !RenameFile(name, marked))
          failures += Format("\r\nCannot rename \"%s\" to \"%s\".", name, marked);
      } else {
        refused += "\r\n" + name;
      }
    } catch (const Exception& e) {
      failures += "\r\n" + e.Message();
    }
    bool cancelled = false;
    if (Progress)
      Progress(nullptr, static_cast<int32_t>(listed.size()), static_cast<int32_t>(k + 1), cancelled);
    if (cancelled) return "Cancelled by user";
  }
  if (refused.empty() && failures.empty())
    return Format(
        "Operation was performed successfully. Data from %d databases were collected in \"%s\" database.",
        static_cast<int32_t>(listed.size()), target);
  // A single refusal decides the wording, with failures added behind it; the counted message below
  // is for failures alone.
  if (!refused.empty())
    return Format(
               "Cannot merge nelow databases because of they have other datastructure, than main base "
               "\"%s\":%s",
               target, refused) +
           failures;
  return Format("Data from %d of %d databases were collected in \"%s\" database; these were not:", merged,
                static_cast<int32_t>(listed.size()), target) +
         failures;
}
