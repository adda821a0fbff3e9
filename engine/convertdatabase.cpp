// Converting a database written by an older version: every record of the main table's data files
// is read in its old layout and written in the current one with freshly computed structure codes.
// Nothing of the old database changes until every file is converted; then the converted files and
// the new definition are put in place as one change (datachange.h), so that a stop at any moment
// leaves either the old database or the converted one.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/filehelpers.h"
#include "core/story.h"
#include "drawing/drawmolecule.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// The current data version that the converted database gets.
constexpr int32_t ConvertedDataVersion = 11;
// The free space a conversion of empty data files asks for is that of this total.
constexpr int64_t EmptyTotal = 1000000;
// Above this requirement the free space reported may not be trusted: the user is asked.
constexpr double TrustedRequirement = 2000000000.0;

// The record layout that each conversion type reads.
int32_t ReadLayout(int32_t ConvertType) {
  switch (ConvertType) {
    case 1:
      return 1;
    case 2:
    case 4:
      return 2;
    case 6:
      return 3;
    default:
      return 0;
  }
}

// The mount point of the file system holding Folder: the message names it where a drive letter
// would stand.
AnsiString MountPoint(const AnsiString& Folder) {
  AnsiString path = ExcludeTrailingPathDelimiter(ExpandFileName(Folder));
  struct stat st {};
  if (path.empty() || ::stat(OsFileName(path).c_str(), &st) != 0) return "/";
  while (path != "/" && !path.empty()) {
    AnsiString parent = ExtractFileDir(path);
    if (parent.empty()) parent = "/";
    struct stat up {};
    if (::stat(OsFileName(parent).c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    path = parent;
  }
  return path.empty() ? AnsiString("/") : path;
}

// Recomputes the screens, unique codes and fragment codes of a structure; its identity keys are
// emptied, so that the writer computes them again as well.
void RecomputeStructureCodes(TDrawMolecule* Mol) {
  if (Mol == nullptr) return;
  if (const auto& calculate = DrawingServices().CalculateAllIndeces) calculate(*Mol);
  Mol->SetinChIKey("");
}

void RecomputeStructureCodes(TFullEntryContent& Record) {
  for (int32_t i = 0; i < Record.Count(); ++i) {
    TSingleEntry* value = Record.EntryContent(static_cast<uint32_t>(i));
    if (value == nullptr) continue;
    RecomputeStructureCodes(value->FMolecule.get());
    for (auto& row : value->FRowMolecules) RecomputeStructureCodes(row.get());
  }
}

// Indexes the structure field and, when exactly one qualifies, the single integer or text line
// field whose name holds "ID".
void SetIndexFlags(TFullDBContent& Fields) {
  if (Fields.Count() == 0) return;
  if (TSingleBase* structure = Fields.GetItem(0)) structure->TypeFlag |= tfIndex;
  TSingleBase* only = nullptr;
  int32_t found = 0;
  for (int32_t i = 1; i < Fields.Count(); ++i) {
    TSingleBase* field = Fields.GetItem(i);
    if (field == nullptr || (field->FieldType != 5 && field->FieldType != 6) || field->ArraySize != 0 ||
        (field->TypeFlag & tfRange) != 0 || UpperCase(field->FieldName).find("ID") == AnsiString::npos)
      continue;
    only = field;
    ++found;
  }
  if (found == 1) only->TypeFlag |= tfIndex;
}

// A converted file going into a new database: written under a unique name beside its target and
// renamed once every file is converted.
struct TCopiedFile {
  AnsiString Target, Temp;
};

}  // namespace

bool TDBManager::ConvertDatabase(int32_t ConvertType, int32_t CopyRequest, int32_t FileStart) {
  // Survey: the data files from FileStart up to the first missing one.
  int32_t count = 0;
  int64_t total = 0;
  while (FileStart + count <= MaxDataFileCount && FileExists(DataFileName(0, FileStart + count))) {
    total += std::max<int64_t>(0, GetFileSize(DataFileName(0, FileStart + count)));
    ++count;
  }
  if (total == 0) total = EmptyTotal;

  // Every original is kept until all files are converted, so every type needs room for a copy.
  const double required = 1.4 * static_cast<double>(total);
  if (static_cast<double>(DiskFreeForPath(FDir)) < required) {
    const AnsiString size = FormatFloat("0.00", required / 1000000.0) + " MB";
    const AnsiString drive = MountPoint(FDir);
    if (required < TrustedRequirement) {
      MessageDlg(Format(GetResString(sNoDiskSpace), drive, size), mtInformation, {mbOK}, 0);
      return false;
    }
    if (MessageDlg(Format(GetResString(sMaybeNoDiskSpace), drive, size), mtWarning, {mbOK, mbCancel}, 0) !=
        mrOk)
      return false;
  }

  const bool cancellable = ConvertType != 4 && ConvertType != 5;
  const bool intoCopy = CopyRequest != 0;
  const AnsiString copyBase = BaseName() + "_v4";
  bool failed = false, cancelled = false;
  {
    TFullEntryContent record(FDBContent.get(), FAllList, ReadLayout(ConvertType), 0);
    std::unique_ptr<TEngineProcessWindow> progress;
    if (EngineHasMainWindow()) {
      progress = ShowEngineProcess(nullptr, GetResString(sFormatConversion), int64_t{20000} * count);
      if (progress && !cancellable) progress->HideCancel();
    }
    const bool disabled = EngineHasMainWindow();
    if (disabled) EnableEngineMainWindow(false);

    // In place the files go through one change; into a copy they are new files of the new database.
    std::unique_ptr<TDataFileChange> change;
    if (!intoCopy) change = std::make_unique<TDataFileChange>(*this, FileStart);
    std::vector<TCopiedFile> copies;
    TMemoryStream bytes;
    int64_t converted = 0;
    try {
      for (int32_t s = FileStart; s < FileStart + count && !failed && !cancelled; ++s) {
        const AnsiString source = DataFileName(0, s);
        std::unique_ptr<TFileStream> own;
        TStream* target = nullptr;
        if (intoCopy) {
          const AnsiString name = TableFileName(copyBase, 0, DataFileExtension(s));
          const AnsiString temp = CreateTempFile(FDir, "." + ExtractFileName(name) + ".", ".tmp");
          if (temp.empty()) throw EFCreateError("Cannot create a file beside \"" + name + "\".");
          copies.push_back({name, temp});
          own = std::make_unique<TFileStream>(temp, fmOpenReadWrite);
          target = own.get();
        } else {
          target = &change->NewFile(0, s);
        }
        const int handle = FileOpen(source, fmOpenRead);
        if (handle < 0) {
          failed = true;
          break;
        }
        int32_t inFile = 0;
        while (!cancelled && !IsHandleAtEnd(handle)) {
          if (record.LoadFromShareFile(handle, true, false, nullptr, 0) < 0) {
            // A file is never replaced by a copy that lacks records.
            StoryAdd(FOwner,
                     "Conversion: record " + IntToStr(inFile + 1) + " of " + source + " cannot be read.");
            failed = true;
            break;
          }
          RecomputeStructureCodes(record);
          bytes.SetPosition(0);
          bytes.SetSize(0);
          int32_t n = 0;
          bytes.WriteBuffer(&n, 4);
          n = record.SaveToStream(bytes, 0);
          if (n <= 0) {
            failed = true;
            break;
          }
          std::memcpy(bytes.Memory(), &n, 4);
          if (target->Write(bytes.Memory(), n + 4) != n + 4) {
            failed = true;
            break;
          }
          ++inFile;
          ++converted;
          if (converted % 10 == 0) {
            if (progress) progress->SetNTotal(converted);
            EngineProcessMessages();
            cancelled = cancellable && progress && progress->IsCancelled();
          }
        }
        FileClose(handle);
        if (own) {
          own->FlushToDisk();
          own.reset();
        } else if (!failed && !change->FinishNewFiles()) {
          failed = true;
        }
      }

      if (!failed && !cancelled) {
        SetIndexFlags(*FDBContent);
        if (intoCopy) {
          for (const TCopiedFile& file : copies) failed = failed || !ReplaceFileWith(file.Temp, file.Target);
          if (!failed) {
            copies.clear();
            const AnsiString oldName = FName;
            FName += "_v4";
            failed = !SaveDBFile("", ConvertedDataVersion);
            if (failed) FName = oldName;
          }
        } else {
          TMemoryStream definition;
          const TDateTime editDate = Now();
          int32_t namesAt = 0;
          failed = !DefinitionBytes(definition, ConvertedDataVersion, editDate, namesAt);
          if (!failed) {
            TStream& stream = change->NewDefinitionFile();
            definition.SetPosition(0);
            stream.CopyFrom(definition, definition.Size());
            failed = !change->Commit();
          }
          if (!failed)
            DefinitionWritten(BaseName() + "." + DefinitionFileExtension, ConvertedDataVersion, editDate,
                              namesAt);
        }
      }
    } catch (const std::exception&) {
      failed = true;
    }
    for (const TCopiedFile& file : copies) DeleteFile(file.Temp);
    if (disabled) EnableEngineMainWindow(true);
  }
  if (failed) {
    const AnsiString text = GetResString(sConversionWriteError);
    StoryAdd(FOwner, text);
    MessageDlg(text, mtError, {mbOK}, 0);
  }
  return !failed && !cancelled;
}
